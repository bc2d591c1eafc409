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

namespace nilt {

bool nudgeSelectedLayers(ImageEditorViewModel& viewModel, double dx, double dy)
{
    const ImageEditorDocument& current = viewModel.document.get();
    if (current.selectedLayerIDs.empty() || !std::isfinite(dx) || !std::isfinite(dy) || (dx == 0 && dy == 0))
        return false;
    std::set<QUuid> moving;
    for (const ImageEditorLayer& layer : current.layers) {
        const bool selected =
            current.selectedLayerIDs.contains(layer.id)
            || std::ranges::any_of(current.enclosingGroups(layer), [&](const ImageEditorLayer& group) {
                   return current.selectedLayerIDs.contains(group.id);
               });
        if (selected && !current.isPositionLockedInHierarchy(layer))
            moving.insert(layer.id);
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
    const bool reachable = std::ranges::all_of(current.layers, [&](const ImageEditorLayer& layer) {
        return !moving.contains(layer.id) || withinReach(layer.frame.translated(dx, dy));
    });
    if (!reachable) {
        setStatus(viewModel, "imageEditor.status.operationFailed");
        return false;
    }

    ImageEditorEdit edit(viewModel);
    ImageEditorDocument document = current;
    for (ImageEditorLayer& layer : document.layers.editAll()) {
        if (moving.contains(layer.id))
            layer.frame.translate(dx, dy);
    }
    viewModel.document = std::move(document);
    edit.commit(L10n::string(QStringLiteral("imageEditor.history.layerNudge")),
                L10n::format(QStringLiteral("imageEditor.status.layerNudged"), clampedIntegral<qint64>(std::round(dx)),
                             clampedIntegral<qint64>(std::round(dy))));
    return true;
}

} // namespace nilt
