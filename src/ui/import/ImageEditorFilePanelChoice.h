#pragma once

#include <QDialog>
#include <QFileDialog>
#include <QList>
#include <QUrl>

#include <utility>

namespace nilt {

// Runs `completion` with the chosen URLs when `dialog` is accepted. Qt's own
// (non-native) panel never emits urlsSelected, only the native ones do, so a
// panel listening for it alone would import nothing; acceptance is the one
// signal both kinds give.
template <typename Completion>
void onFilePanelAccepted(QFileDialog* dialog, Completion completion)
{
    QObject::connect(dialog, &QDialog::accepted, dialog,
                     [dialog, completion = std::move(completion)] { completion(dialog->selectedUrls()); });
}

} // namespace nilt
