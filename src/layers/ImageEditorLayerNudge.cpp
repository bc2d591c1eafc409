#include "layers/ImageEditorLayerNudge.h"

#include "document/ImageEditorDocument.h"
#include "editor/ImageEditorEdit.h"
#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "platform/L10n.h"
#include "platform/Numeric.h"

#include <QUuid>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

namespace nilt {

bool nudgeSelectedLayers(ImageEditorViewModel& viewModel, double dx, double dy)
{
    const ImageEditorDocument& current = viewModel.document.get();
    if (current.selectedLayerIDs.empty() || !std::isfinite(dx) || !std::isfinite(dy) || (dx == 0 && dy == 0))
        return false;
    // The selected layers and, when a group is among them, what lies inside
    // it, marked by index: a nudge of a few layers visits those layers only.
    const ImageEditorDocumentLayers& layers = current.layers;
    const std::vector<std::size_t> selectedIndices = layers.indicesOf(current.selectedLayerIDs);
    std::set<QUuid> moving;
    const auto take = [&](std::size_t i) {
        if (!current.isPositionLockedInHierarchy(layers[i]))
            moving.insert(layers[i].id);
    };
    if (std::ranges::none_of(selectedIndices, [&](std::size_t i) { return layers[i].isGroup(); })) {
        std::ranges::for_each(selectedIndices, take);
    } else {
        std::vector<bool> selected(layers.size(), false);
        for (const std::size_t i : selectedIndices)
            selected[i] = true;
        for (std::size_t i = 0; i < layers.size(); ++i) {
            if (selected[i] || std::ranges::any_of(current.enclosingGroupIndices(layers[i]), [&](qsizetype group) {
                    return selected[std::size_t(group)];
                }))
                take(i);
        }
    }
    if (moving.empty()) {
        setStatus(viewModel, "imageEditor.status.layerLocked");
        return false;
    }
    // However many nudges add up, no layer is taken where its position stops
    // being a number every reader and writer can hold.
    const auto withinReach = [](const QRectF& frame) {
        return std::fabs(frame.left()) <= maximumCanvasCoordinate && std::fabs(frame.top()) <= maximumCanvasCoordinate;
    };
    const std::vector<std::size_t> movingIndices = layers.indicesOf(moving);
    if (!std::ranges::all_of(movingIndices,
                             [&](std::size_t i) { return withinReach(layers[i].frame.translated(dx, dy)); })) {
        setStatus(viewModel, "imageEditor.status.operationFailed");
        return false;
    }

    ImageEditorEdit edit(viewModel);
    // Found again: opening the edit lands any live edit first.
    ImageEditorDocumentLayers& edited = edit.document().layers;
    for (const std::size_t i : edited.indicesOf(moving))
        edited.edit(i).frame.translate(dx, dy);
    edit.commit(L10n::string(QStringLiteral("imageEditor.history.layerNudge")),
                L10n::format(QStringLiteral("imageEditor.status.layerNudged"), clampedIntegral<qint64>(std::round(dx)),
                             clampedIntegral<qint64>(std::round(dy))));
    return true;
}

} // namespace nilt
