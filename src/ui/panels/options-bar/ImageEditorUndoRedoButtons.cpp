/*
 * Puts a pair of history buttons at the end of a bar row and ties them to the editor view in both
 * directions. Clicks go out through performHistoryCommand, while the enabled state comes back
 * through a closure handed to the caller's updates, which reads the view model each time it runs.
 */
#include "ui/panels/options-bar/ImageEditorUndoRedoButtons.h"

#include "editor/ImageEditorViewModel.h"
#include "platform/L10n.h"
#include "ui/icons/NiltSymbolIcons.h"
#include "ui/workspace/EditorButtonSurface.h"
#include "ui/workspace/ImageEditorView.h"
#include "workspace/ImageEditorTheme.h"

#include <QBoxLayout>

namespace nilt {
namespace {

EditorButtonSurface* historyButton(QWidget* parent, const QString& symbol, const QString& key,
                                   const QString& identifier)
{
    auto* button = new EditorButtonSurface(EditorIconButtonStyle{}, parent);
    button->setObjectName(identifier);
    button->setIcon(niltSymbolIcon(symbol, ImageEditorTheme::qColor(ImageEditorTheme::primaryText())));
    button->setIconSize(QSize(14, 14));
    button->setFixedSize(28, 28);
    button->setToolTip(L10n::string(key));
    // The button shows an icon and no text, so the translated tooltip also serves as its name for
    // screen readers.
    button->setAccessibleName(button->toolTip());
    return button;
}

} // namespace

void addUndoRedoButtons(QBoxLayout& row, QWidget* parent, ImageEditorView& editorView,
                        ImageEditorOptionControlUpdates& updates)
{
    row.addStretch(1);
    // Test and automation handles only: the buttons carry no identifier of
    // the accessibility kind.
    auto* undo = historyButton(parent, QStringLiteral("arrow.uturn.backward"),
                               QStringLiteral("imageEditor.action.undo"), QStringLiteral("image-editor-options-undo"));
    auto* redo = historyButton(parent, QStringLiteral("arrow.uturn.forward"), QStringLiteral("imageEditor.action.redo"),
                               QStringLiteral("image-editor-options-redo"));
    // The button is its own connection context, so the handler ends with it; editorView is held by
    // reference and must outlive both buttons.
    QObject::connect(undo, &QAbstractButton::clicked, undo,
                     [&editorView] { editorView.performHistoryCommand(ImageEditorView::HistoryCommand::undo); });
    QObject::connect(redo, &QAbstractButton::clicked, redo,
                     [&editorView] { editorView.performHistoryCommand(ImageEditorView::HistoryCommand::redo); });
    row.addWidget(undo);
    row.addWidget(redo);
    // The closure holds raw pointers to both buttons, so it must not run after they are deleted.
    updates.add([undo, redo, &editorView] {
        const ImageEditorViewModel& viewModel = editorView.viewModel();
        undo->setEnabled(viewModel.canUndo());
        redo->setEnabled(viewModel.canRedo());
    });
}

} // namespace nilt
