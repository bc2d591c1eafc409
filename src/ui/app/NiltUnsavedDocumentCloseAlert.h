#pragma once

#include <QString>

#include <functional>

class QAbstractButton;
class QMessageBox;
class QWidget;

namespace nilt {

class ImageEditorViewModel;

// The one Save / Don't Save / Cancel question that closing a window,
// replacing its document and quitting all ask, as a sheet on the window
// (window-modal, never application-modal).
namespace NiltUnsavedDocumentCloseAlert {

inline const QString objectName = QStringLiteral("nilt.unsavedDocumentAlert");
inline const QString saveButtonName = QStringLiteral("nilt.unsavedDocumentAlert.save");
inline const QString discardButtonName = QStringLiteral("nilt.unsavedDocumentAlert.discard");
inline const QString cancelButtonName = QStringLiteral("nilt.unsavedDocumentAlert.cancel");

enum class Response { save, discard, cancel };

// Shows the sheet and returns it (it deletes itself when answered). The
// answer is handled on a later turn of the event loop: Discard proceeds,
// Save proceeds only once the project was written, anything else does not.
QMessageBox* present(QWidget* window, ImageEditorViewModel& viewModel,
                     const QString& titleKey = QStringLiteral("imageEditor.confirmation.unsavedCloseTitle"),
                     std::function<void(bool proceed)> completion = {});

void handleResponse(Response response, ImageEditorViewModel* viewModel, std::function<void(bool proceed)> completion);

} // namespace NiltUnsavedDocumentCloseAlert
} // namespace nilt
