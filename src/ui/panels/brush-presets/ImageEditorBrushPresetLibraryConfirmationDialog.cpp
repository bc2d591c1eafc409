/*
 * Asks the user to confirm a brush preset import or replacement and hands the picked presets back
 * through a callback. Prompts builds the dialog over the current sheet or editor window and opens
 * it without blocking. The dialog owns the selection view and both buttons, and the view's
 * selection decides whether the confirming button is enabled. When the dialog finishes, the picked
 * indexes go to the completion, or nullopt if the user declined. installBrushPresetLibraryPrompts
 * must run before library flows can reach these prompts through the shared pointer.
 */
#include "ui/panels/brush-presets/ImageEditorBrushPresetLibraryConfirmationDialog.h"

#include "ui/panels/brush-presets/ImageEditorBrushPresetImportSelectionView.h"
#include "ui/workspace/EditorFonts.h"
#include "ui/workspace/NiltPanelHost.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <memory>
#include <utility>

namespace nilt {
namespace {

using namespace Qt::StringLiterals;

// The dialog sits over what the user is in: a sheet when one is up, else
// the editor window.
QWidget* promptParent()
{
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal->isVisible())
        return modal;
    return NiltPanelHost::window();
}

class Prompts : public ImageEditorBrushPresetLibraryPrompts {
public:
    void confirmInstallation(ImageEditorViewModel&, const ImageEditorBrushPresetLibraryConfirmation& confirmation,
                             std::function<void(std::optional<std::vector<qint64>>)> completion) override
    {
        QWidget* parent = promptParent();
        auto* dialog = new ImageEditorBrushPresetLibraryConfirmationDialog(confirmation, parent);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
        auto done = std::make_shared<bool>(false);
        // The answer arrives through finished, which covers both buttons as well as Escape. The
        // shared flag lets the completion run once, even if finished were emitted again.
        QObject::connect(dialog, &QDialog::finished, dialog,
                         [dialog, completion = std::move(completion), done](int result) {
                             if (std::exchange(*done, true))
                                 return;
                             if (result != QDialog::Accepted)
                                 return completion(std::nullopt);
                             // Reads the selection while the dialog still exists: delete on close
                             // is deferred, so the view can be used inside this handler.
                             const auto& chosen = dialog->selectionView().selectedIndexes();
                             completion(std::vector<qint64>(chosen.begin(), chosen.end()));
                         });
        // open() returns at once, so confirmInstallation ends before there is an answer. The
        // completion has to own whatever it needs later.
        dialog->open();
    }
};

} // namespace

ImageEditorBrushPresetLibraryConfirmationDialog::ImageEditorBrushPresetLibraryConfirmationDialog(
    const ImageEditorBrushPresetLibraryConfirmation& confirmation, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(u"image-editor-brush-preset-library-confirmation"_s);
    setWindowTitle(confirmation.messageText);
    auto* root = new QHBoxLayout(this);
    root->setContentsMargins(20, 20, 20, 16);
    root->setSpacing(16);
    auto* icon = new QLabel(this);
    const QIcon symbol = style()->standardIcon(confirmation.isDestructive ? QStyle::SP_MessageBoxWarning
                                                                          : QStyle::SP_MessageBoxInformation);
    icon->setPixmap(symbol.pixmap(48, 48));
    root->addWidget(icon, 0, Qt::AlignTop);
    auto* column = new QVBoxLayout;
    column->setSpacing(10);
    auto* message = new QLabel(confirmation.messageText, this);
    message->setFont(editorSystemFont(13, QFont::Bold));
    auto* informative = new QLabel(confirmation.informativeText, this);
    informative->setObjectName(u"image-editor-brush-preset-library-confirmation-message"_s);
    informative->setWordWrap(true);
    informative->setMaximumWidth(420);
    column->addWidget(message);
    column->addWidget(informative);
    selectionView_ = new ImageEditorBrushPresetImportSelectionView(confirmation.inspection, this);
    column->addWidget(selectionView_);

    auto* buttons = new QDialogButtonBox(this);
    confirmButton_ = buttons->addButton(confirmation.confirmButtonTitle, confirmation.isDestructive
                                                                             ? QDialogButtonBox::DestructiveRole
                                                                             : QDialogButtonBox::AcceptRole);
    confirmButton_->setObjectName(u"image-editor-brush-preset-library-confirm"_s);
    QPushButton* cancel = buttons->addButton(confirmation.cancelButtonTitle, QDialogButtonBox::RejectRole);
    cancel->setObjectName(u"image-editor-brush-preset-library-cancel"_s);
    confirmButton_->setDefault(true);
    // Connected to the button itself because a button with DestructiveRole does not make the
    // button box emit accepted().
    connect(confirmButton_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    column->addWidget(buttons);
    root->addLayout(column);

    // Sets the starting state by hand, since the callback below is registered only afterwards and
    // reports later changes. With nothing picked, the dialog opens with the button disabled.
    confirmButton_->setEnabled(!selectionView_->selectedIndexes().empty());
    selectionView_->setOnSelectionChange(
        [button = confirmButton_](const auto& selection) { button->setEnabled(!selection.empty()); });
}

void installBrushPresetLibraryPrompts()
{
    // A function static, so the pointer given to setShared stays valid after this function
    // returns. Calling it again installs the same object.
    static Prompts prompts;
    ImageEditorBrushPresetLibraryPrompts::setShared(&prompts);
}

} // namespace nilt
