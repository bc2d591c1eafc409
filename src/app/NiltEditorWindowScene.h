#pragma once

#include <QString>

namespace nilt::NiltEditorWindowScene {

// The identifier of the editor's one window group: every document window
// is opened under it.
inline const QString id = QStringLiteral("nilt-editor-window");

} // namespace nilt::NiltEditorWindowScene
