#include "ui/panels/layers/ImageEditorLayerList.h"

#include "editor/ImageEditorViewModel.h"
#include "editor/layers/ImageEditorLayerPanelRows.h"
#include "platform/L10n.h"
#include "ui/panels/layers/ImageEditorLayerRow.h"
#include "ui/panels/layers/ImageEditorLayerSmartFilterRows.h"
#include "ui/workspace/EditorFonts.h"
#include "ui/workspace/ImageEditorView.h"
#include "workspace/ImageEditorLayerRowPresentation.h"
#include "workspace/ImageEditorTheme.h"

#include <QLabel>
#include <QVBoxLayout>

#include <set>

namespace nilt {

ImageEditorLayerList::ImageEditorLayerList(ImageEditorView& editorView, QWidget* parent)
    : QScrollArea(parent)
    , editorView_(editorView)
{
    setObjectName(QStringLiteral("image-editor-layer-list"));
    setMinimumHeight(150);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setFrameShape(QFrame::NoFrame);
    // Clicks on rows leave the keyboard focus where it was.
    setFocusPolicy(Qt::NoFocus);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setAutoFillBackground(false);

    column_ = new QWidget;
    column_->setAutoFillBackground(false);
    auto* outer = new QVBoxLayout(column_);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(6);
    rowsLayout_ = new QVBoxLayout;
    rowsLayout_->setContentsMargins(0, 0, 0, 0);
    rowsLayout_->setSpacing(6);
    outer->addLayout(rowsLayout_);

    emptyMessage_ = new QLabel(L10n::string(QStringLiteral("imageEditor.layer.searchEmpty")), column_);
    emptyMessage_->setObjectName(QStringLiteral("image-editor-layer-search-empty"));
    emptyMessage_->setFont(editorSystemFont(11, QFont::DemiBold));
    emptyMessage_->setStyleSheet(QStringLiteral("QLabel { color: %1; }")
                                     .arg(ImageEditorTheme::qColor(ImageEditorTheme::secondaryText()).name()));
    emptyMessage_->setContentsMargins(0, 8, 0, 8);
    emptyMessage_->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    emptyMessage_->hide();
    outer->addWidget(emptyMessage_);
    outer->addStretch(1);
    setWidget(column_);
    smartFilterRows_ = new ImageEditorLayerSmartFilterRowsHost(editorView_, column_);
    // The rows draw their own backgrounds over the panel's.
    column_->setAutoFillBackground(false);
}

ImageEditorLayerRow* ImageEditorLayerList::row(const QUuid& layerID) const
{
    const auto found = rows_.find(layerID);
    return found == rows_.end() ? nullptr : found->second;
}

void ImageEditorLayerList::refresh()
{
    const ImageEditorViewModel& viewModel = editorView_.viewModel();
    const ImageEditorViewState& state = editorView_.state();
    const ImageEditorDocument& document = viewModel.document.get();
    std::vector<ImageEditorLayerPanelRow> listed =
        listedLayerRows(viewModel, ImageEditorLayerRowPresentation::panelFilter(state));
    const bool isEditingMask = viewModel.readouts.isEditingLayerMask.get();

    std::vector<QUuid> ids;
    ids.reserve(listed.size());
    for (ImageEditorLayerPanelRow& listedRow : listed) {
        ImageEditorLayer& layer = listedRow.layer;
        ImageEditorLayerRow*& row = rows_[layer.id];
        if (!row)
            row = new ImageEditorLayerRow(editorView_, layer.id, column_);
        const QUuid id = layer.id;
        const double indentation = double(listedRow.depth) * ImageEditorLayerRowPresentation::indentationPerDepth;
        const bool isLockedInHierarchy = listedRow.isLockedInHierarchy;
        const bool hasLinks = listedRow.hasLinks;
        // The listed copy moves into the row: a refresh of many rows is
        // mostly spent copying layers.
        ImageEditorLayerRowModel model{
            .layer = std::move(layer),
            .indentation = indentation,
            .isSelected = document.selectedLayerIDs.contains(id),
            .isActive = document.selectedLayerID == id,
            .isEditingLayerMask = isEditingMask,
            .isLockedInHierarchy = isLockedInHierarchy,
            .hasLinks = hasLinks,
            .isRenaming = state.renamingLayerID == id,
            .isRenameFocused = state.focusedInlineLayerNameID == id,
        };
        if (state.targetedLayerDropTarget && state.targetedLayerDropTarget->layerID == id)
            model.dropPlacement = state.targetedLayerDropTarget->placement;
        row->apply(std::move(model));
        ids.push_back(id);
    }

    // Rows of layers no longer listed go; the others keep their widgets.
    const std::set<QUuid> kept(ids.begin(), ids.end());
    for (auto it = rows_.begin(); it != rows_.end();) {
        if (kept.contains(it->first)) {
            ++it;
            continue;
        }
        it->second->hide();
        it->second->deleteLater();
        it = rows_.erase(it);
    }
    if (ids != shownIDs_) {
        while (rowsLayout_->count() > 0)
            delete rowsLayout_->takeAt(0);
        for (const QUuid& id : ids) {
            rowsLayout_->addWidget(rows_[id]);
            rows_[id]->show();
        }
        shownIDs_ = std::move(ids);
    }
    smartFilterRows_->place(*rowsLayout_, shownIDs_, [this](const QUuid& id) -> QWidget* { return row(id); });
    emptyMessage_->setVisible(shownIDs_.empty());
}

} // namespace nilt
