/*
 * Builds test documents for stack layout cases on a private draft and hands them to a real view
 * model in one write. Groups and children are pushed onto the draft, may be adjusted there by id,
 * and reach the view model when the draft is committed with a selection. After that the read
 * helpers look at the view model's document, undo stack and status, not at the draft. The two
 * sides do not stay in step: changes the view model makes later are not copied back.
 */
#pragma once

#include "document/ImageEditorDocument.h"
#include "editor/ImageEditorViewModel.h"
#include "support/ViewModelTestSupport.h"

#include <QUuid>

#include <algorithm>
#include <memory>

namespace nilt::test {

// A view model on a 400 × 300 canvas and helpers that build stack groups
// straight into its document.
struct StackDocument {
    // Must stay declared above the draft, whose initialiser reads this view model's document.
    std::shared_ptr<ImageEditorViewModel> viewModel = makeViewModel(QSizeF(400, 300));

    ImageEditorDocument& edit() { return draft; }

    // A group with `layout` (none: a plain group) at `frame`.
    QUuid group(const QString& name, const QRectF& frame, std::optional<ImageEditorStackLayout> layout,
                std::optional<QUuid> parent = std::nullopt)
    {
        ImageEditorLayer layer = ImageEditorLayer::group(name, QSizeF(400, 300));
        layer.frame = frame;
        layer.stackLayout = layout;
        layer.groupID = parent;
        draft.layers.push_back(layer);
        return layer.id;
    }
    QUuid child(const QString& name, const QRectF& frame, std::optional<QUuid> parent)
    {
        ImageEditorLayer layer = ImageEditorLayer::make(name, frame.size());
        layer.frame = frame;
        layer.groupID = parent;
        draft.layers.push_back(layer);
        return layer.id;
    }
    ImageEditorLayer& draftLayer(const QUuid& id)
    {
        // The id must be one already in the draft; the result of the search is not checked.
        return draft.layers.edit(std::ranges::find(draft.layers, id, &ImageEditorLayer::id));
    }
    // Writes the draft into the view model with `selected` selected.
    void commit(std::optional<QUuid> selected)
    {
        draft.selectedLayerID = selected;
        draft.selectedLayerIDs.clear();
        if (selected)
            draft.selectedLayerIDs.insert(*selected);
        // Replaces the whole document, so a second commit also discards what the view model
        // changed in between.
        viewModel->document = draft;
    }
    [[nodiscard]] ImageEditorLayer layer(const QUuid& id) const
    {
        const auto& layers = viewModel->document.get().layers;
        return *std::ranges::find(layers, id, &ImageEditorLayer::id);
    }
    [[nodiscard]] size_t steps() const { return viewModel->undoStack.size(); }
    [[nodiscard]] QString status() const { return viewModel->workspace.statusText.get(); }
    [[nodiscard]] QString lastHistory() const
    {
        const auto& history = viewModel->document.get().history;
        return history.empty() ? QString() : history.back().title;
    }

    // Copied once at construction, so canvas and defaults come from the view model's own document.
    ImageEditorDocument draft = viewModel->document.get();
};

// Minimum and maximum sizes, unset where not given.
inline NiltFigmaSizeConstraints limits(std::optional<double> minWidth, std::optional<double> maxWidth = std::nullopt,
                                       std::optional<double> minHeight = std::nullopt,
                                       std::optional<double> maxHeight = std::nullopt)
{
    NiltFigmaSizeConstraints constraints;
    constraints.minWidth = minWidth;
    constraints.maxWidth = maxWidth;
    constraints.minHeight = minHeight;
    constraints.maxHeight = maxHeight;
    return constraints;
}

// Apart from the spacing, the layout keeps the defaults of its type.
inline ImageEditorStackLayout rowLayout(double spacing = 10)
{
    ImageEditorStackLayout layout;
    layout.spacing = spacing;
    return layout;
}

} // namespace nilt::test
