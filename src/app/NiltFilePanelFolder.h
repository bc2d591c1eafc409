#pragma once

#include <QString>

class QObject;

namespace nilt {

class ImageEditorViewModel;

// Where every file panel of a window starts: the folder of the window's
// project file, else the folder last used with its document (the file it was
// opened from, or the last folder chosen in one of its panels), else the
// user's Pictures folder, else the home folder. Never the process's working
// folder, which for a program started from a menu is wherever the desktop
// happened to be.
namespace NiltFilePanelFolder {

[[nodiscard]] QString forDocument(const ImageEditorViewModel& viewModel);
// For a panel that belongs to no document: Pictures, else home.
[[nodiscard]] QString withoutDocument();
// Notes the folder of `path` (a file, or a folder itself) as the document's
// last used; one that does not exist is not noted.
void remember(const ImageEditorViewModel& viewModel, const QString& path);
// The document shown in `window`, when it is an editor window.
[[nodiscard]] ImageEditorViewModel* documentOfWindow(const QObject* window);

} // namespace NiltFilePanelFolder
} // namespace nilt
