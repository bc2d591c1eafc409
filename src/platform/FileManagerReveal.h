#pragma once

#include <QList>
#include <QUrl>

namespace nilt {

// Shows the files selected in the desktop's file manager through the
// freedesktop FileManager1 service; where no file manager answers, opens
// the folder of the first file instead. Returns at once: the request is
// asynchronous.
void revealFilesInFileManager(const QList<QUrl>& urls);

} // namespace nilt
