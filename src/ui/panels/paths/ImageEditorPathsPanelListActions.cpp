/*
 * Builds a row of small glyph buttons that duplicate the selected saved path or change its place
 * in the list. One local builder makes them and binds each to a command, which receives the view
 * model and the id of the path selected at the moment of the click. refresh() asks the view model
 * which moves are possible and enables the buttons accordingly; the constructor calls it once the
 * buttons exist.
 */
#include "ui/panels/paths/ImageEditorPathsPanelListActions.h"

#include "editor/ImageEditorViewModel.h"
#include "platform/L10n.h"
#include "ui/workspace/ImageEditorView.h"
#include "vector/ImageEditorSavedPathOperations.h"

#include <QHBoxLayout>
#include <QToolButton>

namespace nilt {

ImageEditorPathsPanelListActions::ImageEditorPathsPanelListActions(ImageEditorView& editorView, QWidget* parent)
    : QWidget(parent),
      editorView_(editorView)
{
    setObjectName(QStringLiteral("image-editor-paths-list-actions"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 4, 8, 4);
    layout->setSpacing(6);
    // `run` has a deduced type, so the builder takes both the lambdas and the functions passed by
    // name below.
    const auto button = [&](const QString& glyph, const char* name, const char* key, auto run) {
        auto* b = new QToolButton;
        b->setObjectName(QStringLiteral("image-editor-paths-action-") + QLatin1String(name));
        b->setText(glyph);
        // The button itself shows only a glyph, so the localized text goes into the tooltip and,
        // for screen readers, into the accessible name.
        b->setToolTip(L10n::string(QLatin1String(key)));
        b->setAccessibleName(b->toolTip());
        b->setAutoRaise(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setFixedSize(24, 28);
        // A click runs the command without calling refresh() here, so the enabled states follow a
        // change only when refresh() is called afterwards. With nothing selected the click does
        // nothing.
        connect(b, &QToolButton::clicked, this, [this, run] {
            ImageEditorViewModel& viewModel = editorView_.viewModel();
            if (const auto id = viewModel.document.get().selectedSavedPathID)
                run(viewModel, *id);
        });
        layout->addWidget(b);
        return b;
    };
    // The copy's name field starts from its stored name, as after every path this panel makes.
    duplicate_ = button(QStringLiteral("❐"), "duplicate", "imageEditor.action.savedPathDuplicate",
                        [this](ImageEditorViewModel& m, const QUuid& id) {
                            // A duplicate that yields no path writes no draft.
                            if (const auto copy = duplicateSavedPath(m, id))
                                editorView_.updateState([&](ImageEditorViewState& state) {
                                    state.savedPathNameDrafts[copy->id] = copy->name;
                                });
                        });
    toTop_ = button(QStringLiteral("⤒"), "move-to-top", "imageEditor.action.savedPathMoveToTop",
                    [](ImageEditorViewModel& m, const QUuid& id) { moveSavedPathToTop(m, id); });
    up_ = button(QStringLiteral("↑"), "move-up", "imageEditor.action.savedPathMoveUp", moveSavedPathUp);
    down_ = button(QStringLiteral("↓"), "move-down", "imageEditor.action.savedPathMoveDown", moveSavedPathDown);
    toBottom_ = button(QStringLiteral("⤓"), "move-to-bottom", "imageEditor.action.savedPathMoveToBottom",
                       [](ImageEditorViewModel& m, const QUuid& id) { moveSavedPathToBottom(m, id); });
    layout->addStretch(1);
    refresh();
}

void ImageEditorPathsPanelListActions::refresh()
{
    const ImageEditorViewModel& viewModel = editorView_.viewModel();
    duplicate_->setEnabled(canDuplicateSelectedSavedPath(viewModel));
    // Each far move shares the test of its one-step move, so the top and up buttons turn on and
    // off together, as do the down and bottom ones.
    toTop_->setEnabled(canMoveSelectedSavedPathUp(viewModel));
    up_->setEnabled(canMoveSelectedSavedPathUp(viewModel));
    down_->setEnabled(canMoveSelectedSavedPathDown(viewModel));
    toBottom_->setEnabled(canMoveSelectedSavedPathDown(viewModel));
}

} // namespace nilt
