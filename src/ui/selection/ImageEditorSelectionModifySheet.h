#pragma once

#include <QtGlobal>

#include <functional>

class QDialog;
class QWidget;

namespace nilt {

class ImageEditorViewModel;

// The sheet of an amount-taking modify command (Expand, Contract, Feather,
// Border, Smooth, Remove Speckles): one amount in pixels, started from the
// options bar's amount; OK runs the command with it, Cancel changes nothing.
// The sheet is window modal and deletes itself when closed.
QDialog* presentSelectionModifySheet(QWidget* window, ImageEditorViewModel& viewModel, const char* titleKey,
                                     int maximum,
                                     std::function<void(ImageEditorViewModel&, qint64 amount)> command);

} // namespace nilt
