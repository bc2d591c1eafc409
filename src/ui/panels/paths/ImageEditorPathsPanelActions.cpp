/*
 * Builds a row of text buttons that act on the document's selected saved path, and keeps their
 * enabled states in step with the document and the clipboard. Four buttons come from one local
 * builder, whose click handler looks up the selected path and hands its id to a command. Paste is
 * wired separately because it needs no selection. Clicks and clipboard changes both end in
 * refresh(), which uses all the button pointers and so may run only once they exist.
 */
#include "ui/panels/paths/ImageEditorPathsPanelActions.h"

#include "editor/ImageEditorViewModel.h"
#include "platform/L10n.h"
#include "selection/ImageEditorSavedPathUses.h"
#include "ui/workspace/ImageEditorView.h"
#include "vector/ImageEditorSavedPathClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QToolButton>

#include <functional>

namespace nilt {

ImageEditorPathsPanelActions::ImageEditorPathsPanelActions(ImageEditorView& editorView, QWidget* parent)
    : QWidget(parent),
      editorView_(editorView)
{
    setObjectName(QStringLiteral("image-editor-paths-actions"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 4, 8, 4);
    layout->setSpacing(4);
    const auto button = [&](const char* name, const char* key,
                            std::function<void(ImageEditorViewModel&, const QUuid&)> run) {
        auto* b = new QToolButton;
        b->setObjectName(QStringLiteral("image-editor-paths-action-") + QLatin1String(name));
        b->setText(L10n::string(QString::fromLatin1(key)));
        b->setAutoRaise(true);
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QToolButton::clicked, this, [this, run] {
            ImageEditorViewModel& viewModel = editorView_.viewModel();
            // The id is read at the click, so a button acts on whatever path is selected then.
            // With no selection the command is skipped and only the refresh runs.
            if (const auto id = viewModel.document.get().selectedSavedPathID)
                run(viewModel, *id);
            refresh();
        });
        layout->addWidget(b);
        return b;
    };
    selection_ = button("selection", "imageEditor.paths.action.selection",
                        [](ImageEditorViewModel& m, const QUuid& id) { selectionFromSavedPath(m, id); });
    fill_ = button("fill", "imageEditor.paths.action.fill",
                   [](ImageEditorViewModel& m, const QUuid& id) { fillSavedPath(m, id); });
    stroke_ = button("stroke", "imageEditor.paths.action.stroke",
                     [](ImageEditorViewModel& m, const QUuid& id) { strokeSavedPath(m, id); });
    copy_ = button("copy", "imageEditor.paths.action.copy",
                   [](ImageEditorViewModel& m, const QUuid& id) { copySavedPath(m, id); });
    paste_ = new QToolButton;
    paste_->setObjectName(QStringLiteral("image-editor-paths-action-paste"));
    paste_->setText(L10n::string(QStringLiteral("imageEditor.paths.action.paste")));
    paste_->setAutoRaise(true);
    paste_->setFocusPolicy(Qt::NoFocus);
    connect(paste_, &QToolButton::clicked, this, [this] {
        // The pasted path's stored name is entered in the drafts under its id. A paste that yields
        // no path leaves the drafts untouched.
        if (const auto pasted = pasteSavedPath(editorView_.viewModel()))
            editorView_.updateState(
                [&](ImageEditorViewState& state) { state.savedPathNameDrafts[pasted->id] = pasted->name; });
        refresh();
    });
    layout->addWidget(paste_);
    layout->addStretch(1);
    // Another program may put a path on the clipboard at any time.
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        connect(clipboard, &QClipboard::dataChanged, this, &ImageEditorPathsPanelActions::refresh);
    // This has to stay after the buttons are made: the pointers have no initial value before that,
    // and refresh() dereferences them.
    refresh();
}

void ImageEditorPathsPanelActions::refresh()
{
    const ImageEditorViewModel& viewModel = editorView_.viewModel();
    const bool selected = viewModel.document.get().selectedSavedPathID.has_value();
    selection_->setEnabled(canMakeSelectionFromSelectedSavedPath(viewModel));
    fill_->setEnabled(canFillSelectedSavedPath(viewModel));
    stroke_->setEnabled(canStrokeSelectedSavedPath(viewModel));
    copy_->setEnabled(selected);
    // Paste needs both a path on the clipboard and room in the document: one path below
    // maximumCount it is still enabled, at maximumCount it is not.
    paste_->setEnabled(hasSavedPathOnClipboard()
                       && qsizetype(viewModel.document.get().savedPaths.size()) < ImageEditorSavedPath::maximumCount);
}

} // namespace nilt
