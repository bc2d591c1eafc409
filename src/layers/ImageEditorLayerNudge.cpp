#include "layers/ImageEditorLayerNudge.h"

#include "document/ImageEditorDocument.h"
#include "document/ImageEditorRetainedDocument.h"
#include "editor/ImageEditorEdit.h"
#include "editor/ImageEditorMemoryShortage.h"
#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/work/ImageEditorReleasedWorkLanding.h"
#include "layers/ImageEditorLayerMove.h"
#include "layers/ImageEditorLayerScaling.h"
#include "platform/L10n.h"
#include "platform/Numeric.h"

#include <QPointF>
#include <QUuid>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace nilt {

namespace {

// The layers a nudge of the selection by (dx, dy) moves, beyond `already`
// (how far a run of nudges still to land has carried them): nothing, with
// the status set, when none can move or one would go out of reach.
std::optional<std::set<QUuid>> selectedLayersToNudge(ImageEditorViewModel& viewModel, double dx, double dy,
                                                     QPointF already)
{
    const ImageEditorDocument& current = viewModel.document.get();
    if (current.selectedLayerIDs.empty() || !std::isfinite(dx) || !std::isfinite(dy) || (dx == 0 && dy == 0))
        return std::nullopt;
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
        return std::nullopt;
    }
    // However many nudges add up, no layer is taken where its position stops
    // being a number every reader and writer can hold.
    const auto withinReach = [](const QRectF& frame) {
        return std::fabs(frame.left()) <= maximumCanvasCoordinate && std::fabs(frame.top()) <= maximumCanvasCoordinate;
    };
    const std::vector<std::size_t> movingIndices = layers.indicesOf(moving);
    const QPointF by = already + QPointF(dx, dy);
    if (!std::ranges::all_of(movingIndices,
                             [&](std::size_t i) { return withinReach(layers[i].frame.translated(by)); })) {
        setStatus(viewModel, "imageEditor.status.layerNudgeOutOfReach");
        return std::nullopt;
    }
    return moving;
}

// Whether any of `ids` is a group whose linked mask is a bitmap, redrawn
// whole (the size of the canvas) where the group goes.
bool movesAGroupsLinkedBitmapMask(const ImageEditorDocument& document, const std::set<QUuid>& ids)
{
    const ImageEditorDocumentLayers& layers = document.layers;
    return std::ranges::any_of(layers.indicesOf(ids), [&](std::size_t i) {
        const ImageEditorLayer& layer = layers[i];
        return layer.isGroup() && layer.isMaskLinked && layer.mask;
    });
}

// The nudge of `moving` as one edit, masks and all.
bool nudgeLayersInOneEdit(ImageEditorViewModel& viewModel, const std::set<QUuid>& moving, double dx, double dy)
{
    ImageEditorEdit edit(viewModel);
    // Found again: opening the edit lands any live edit first.
    ImageEditorDocumentLayers& edited = edit.document().layers;
    // A layer with a mask moves as a drag of the same distance moves it: an
    // unlinked mask stays where it is on the canvas, and a group's linked
    // masks, which lie over the canvas, are redrawn where the group goes.
    // The rest only need their frames moved, placed anew rather than edited
    // so that the history keeps the rest of their records as it retained it.
    std::map<QUuid, QRectF> masked;
    for (const std::size_t i : edited.indicesOf(moving)) {
        const ImageEditorLayer& layer = edited[i];
        if (layer.mask || layer.vectorMask || layer.postFilterCutoutMask)
            masked.emplace(layer.id, layer.frame.translated(dx, dy));
        else
            placeLayer(edited, i, layer.frame.translated(dx, dy), layer.isVisible);
    }
    if (!masked.empty()) {
        // A translation is the bounds mapping of a unit square onto itself moved.
        const std::optional<std::map<QUuid, ImageEditorLayer>> moved =
            layersWithFrames(edited, masked, edited, QRectF(0, 0, 1, 1), QRectF(dx, dy, 1, 1));
        if (!moved) {
            setStatus(viewModel, "imageEditor.status.layerTransformOutOfMemory");
            return false;
        }
        std::set<QUuid> ids;
        for (const auto& [id, frame] : masked)
            ids.insert(id);
        for (const std::size_t i : edited.indicesOf(ids)) {
            if (const auto it = moved->find(edited[i].id); it != moved->end())
                edited.assign(i, it->second);
        }
    }
    edit.commit(L10n::string(QStringLiteral("imageEditor.history.layerNudge")),
                L10n::format(QStringLiteral("imageEditor.status.layerNudged"), clampedIntegral<qint64>(std::round(dx)),
                             clampedIntegral<qint64>(std::round(dy))));
    return true;
}

} // namespace

namespace {

bool nudgeSelectedLayersOnce(ImageEditorViewModel& viewModel, double dx, double dy)
{
    const std::optional<std::set<QUuid>> moving = selectedLayersToNudge(viewModel, dx, dy, QPointF());
    return moving && nudgeLayersInOneEdit(viewModel, *moving, dx, dy);
}

} // namespace

// Refused memory for the masks that follow, the nudge is made again once
// the history's oldest steps have gone.
bool nudgeSelectedLayers(ImageEditorViewModel& viewModel, double dx, double dy)
{
    return ImageEditorMemoryShortage::triedAsRoomIsMade(viewModel,
                                                        [&] { return nudgeSelectedLayersOnce(viewModel, dx, dy); });
}

bool nudgeSelectedLayersMappingMasksLater(ImageEditorViewModel& viewModel, double dx, double dy)
{
    // A drag released or a turn still landing lands first, but not an
    // earlier nudge of these layers, which this one carries further.
    if (!isLayerNudgeRunning(viewModel))
        finishLayerTurnBeingMade(viewModel);
    const QPointF already = isLayerNudgeRunning(viewModel) ? layerMoveOffset(viewModel).value_or(QPointF()) : QPointF();
    std::optional<std::set<QUuid>> moving = selectedLayersToNudge(viewModel, dx, dy, already);
    if (moving && isLayerNudgeRunning(viewModel) && *moving != viewModel.liveEdit.movingLayerIDs) {
        // Other layers now: the run lands where it went, and this nudge
        // starts from there.
        finishLayerTurnBeingMade(viewModel);
        moving = selectedLayersToNudge(viewModel, dx, dy, QPointF());
    }
    if (!moving)
        return false;
    if (movesAGroupsLinkedBitmapMask(viewModel.document.get(), *moving)
        && nudgeLayersMappingMasksLater(viewModel, *moving, dx, dy))
        return true;
    return nudgeLayersInOneEdit(viewModel, *moving, dx, dy);
}

} // namespace nilt
