/*
 * Builds gradient stops, rectangle content and a small document for shape tests. Shapes gather in
 * a draft copied from the view model's document, and reach the view model only when the draft is
 * written back. The readers look at the view model, not the draft, so a shape has to be committed
 * before its content can be read.
 */
#pragma once

#include "document/ImageEditorDocument.h"
#include "document/ImageEditorShapeContent.h"
#include "editor/ImageEditorViewModel.h"
#include "support/ViewModelTestSupport.h"

#include <QUuid>

#include <algorithm>
#include <memory>
#include <vector>

namespace nilt::test {

// Stops at the given positions, black at the start and white at the end.
inline std::vector<ImageEditorGradientColorStop> stopsAt(std::vector<double> positions)
{
    std::vector<ImageEditorGradientColorStop> stops;
    for (std::size_t i = 0; i < positions.size(); ++i) {
        // Three positions give greys 0, 0.5 and 1. A single position gets 0, because the division
        // would otherwise be 0 / 0.
        const double grey = positions.size() > 1 ? double(i) / double(positions.size() - 1) : 0;
        stops.push_back(ImageEditorGradientColorStop::fromColor(positions[i], RGBAColor{grey, grey, grey, 1}));
    }
    return stops;
}

inline ImageEditorShapeContent rectangleWithGradient(const std::vector<ImageEditorGradientColorStop>& stops)
{
    ImageEditorShapeContent content;
    content.kind = ImageEditorShapeKind::rectangle;
    content.strokeWidth = 2;
    ImageEditorGradientFillContent gradient;
    gradient.preset = ImageEditorGradientFillPreset::custom;
    gradient.colorStops = stops;
    content.fillGradient = normalized(gradient);
    return content;
}

// A 400 × 300 document holding shapes added straight into its draft.
struct ShapeDocument {
    std::shared_ptr<ImageEditorViewModel> viewModel = makeViewModel(QSizeF(400, 300));
    // Initialised from viewModel, so it must be declared after it. It is a copy: edits made
    // through the view model do not reach it, and a test refreshes it before writing it back.
    ImageEditorDocument draft = viewModel->document.get();

    QUuid shape(const ImageEditorShapeContent& content, bool locked = false)
    {
        ImageEditorLayer layer = ImageEditorLayer::shape(QStringLiteral("Shape"), content, QRectF(20, 20, 200, 100));
        layer.isLocked = locked;
        draft.layers.push_back(layer);
        return layer.id;
    }
    void commit(const QUuid& selected)
    {
        draft.selectedLayerID = selected;
        draft.selectedLayerIDs = {selected};
        viewModel->document = draft;
    }
    [[nodiscard]] ImageEditorShapeContent content(const QUuid& id) const
    {
        const auto& layers = viewModel->document.get().layers;
        // The search result is dereferenced unchecked, so the ID must belong to a committed shape
        // layer.
        return *std::ranges::find(layers, id, &ImageEditorLayer::id)->shapeContent();
    }
    [[nodiscard]] std::vector<ImageEditorGradientColorStop> stops(const QUuid& id) const
    {
        // Needs a gradient with explicit stops; both optionals are dereferenced unchecked.
        return *content(id).fillGradient->colorStops;
    }
    [[nodiscard]] std::size_t steps() const { return viewModel->undoStack.size(); }
    [[nodiscard]] QString status() const { return viewModel->workspace.statusText.get(); }
    [[nodiscard]] QString lastHistory() const
    {
        const auto& history = viewModel->document.get().history;
        return history.empty() ? QString() : history.back().title;
    }
};

} // namespace nilt::test
