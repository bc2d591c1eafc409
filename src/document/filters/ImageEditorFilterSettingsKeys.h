#pragma once

#include <QStringList>

namespace nilt {

// The keys of the stored form of ImageEditorFilterSettings that are written
// only when their field is set, in writing order: a client sending a record
// back may leave them out.
const QStringList& optionalFilterSettingsKeys();

} // namespace nilt
