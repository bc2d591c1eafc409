/*
 * Converts a plan's flat item list into a bottom-to-top run of layers plus a list of slices.
 * materialize indexes the items by source ID and by parent and gives group items their IDs, then
 * walks the tree depth first from the root and sweeps up what that walk did not reach. The working
 * state carries the indexes, the visited set and the growing result, while one placement, computed
 * up front, maps design positions to the canvas. A failed allocation discards the partial result.
 */
#include "figma/NiltFigmaNodeMaterialization.h"

#include "figma/NiltFigmaLayerBuilders.h"
#include "document/layers/LayerContentImages.h"
#include "figma/NiltFigmaNodeIdentityValidation.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <new>
#include <set>

namespace nilt::NiltFigmaNodeMaterializer {

namespace {

bool hasPositiveFrame(const NiltFigmaNodeImportItem& item)
{
    return item.frame && item.frame->width > 0 && item.frame->height > 0;
}

// An image of some size whose pixels could not be had: the allocation
// failed (a layer of no size has no pixels to miss).
bool lacksPixels(const std::optional<PlatformImage>& image)
{
    return image && image->bitmap.isNull() && image->size.width() >= 1 && image->size.height() >= 1;
}

bool lacksPixels(const ImageEditorLayer& layer)
{
    return lacksPixels(std::optional(layer.image)) || lacksPixels(layer.mask);
}

// The working state of one materialisation.
struct Materialization {
    const NiltFigmaNodeImportPlan& plan;
    NiltFigmaPlacement placement;
    QSizeF canvasSize;
    // The indexes hold pointers into plan.items, so the item list must stay alive and unchanged
    // during the walk.
    std::map<QString, const NiltFigmaNodeImportItem*> itemsBySourceID;
    std::map<std::optional<QString>, std::vector<const NiltFigmaNodeImportItem*>> childrenByParent;
    // Filled before the walk starts, because children are built ahead of their group's layer and
    // already have to name it.
    std::map<QString, QUuid> groupIDsBySourceID;
    std::map<QString, QUuid> layerIDsBySourceID;
    std::set<QString> visited;
    NiltFigmaNodeMaterializationResult result;
    // Made with the first group.
    std::optional<PlatformImage> groupImage;

    const std::vector<const NiltFigmaNodeImportItem*>& childrenOf(const QString& sourceID) const
    {
        // A shared empty list lets a leaf return a reference without adding a key to the map.
        static const std::vector<const NiltFigmaNodeImportItem*> none;
        const auto found = childrenByParent.find(sourceID);
        return found == childrenByParent.end() ? none : found->second;
    }

    void markSubtreeVisited(const QString& sourceID)
    {
        // Iterative, so that a deep boolean operation cannot exhaust the stack.
        std::vector<QString> pending{sourceID};
        while (!pending.empty()) {
            const QString id = pending.back();
            pending.pop_back();
            // An ID already in the set is not expanded again, which also ends the loop on a parent
            // cycle.
            if (!visited.insert(id).second)
                continue;
            for (const NiltFigmaNodeImportItem* child : childrenOf(id))
                pending.push_back(child->sourceID);
        }
    }

    // The nearest ancestor that becomes a group; nothing past a broken link
    // or a cycle.
    std::optional<QUuid> enclosingGroupID(const NiltFigmaNodeImportItem& item) const
    {
        std::set<QString> seen;
        std::optional<QString> current = item.parentSourceID;
        // For a shape whose parent is not a group but whose grandparent is, the first pass moves
        // up one link and the second returns the grandparent's ID.
        while (current && seen.insert(*current).second) {
            if (const auto group = groupIDsBySourceID.find(*current); group != groupIDsBySourceID.end())
                return group->second;
            const auto parent = itemsBySourceID.find(*current);
            if (parent == itemsBySourceID.end())
                return std::nullopt;
            current = parent->second->parentSourceID;
        }
        return std::nullopt;
    }

    void addSlice(const NiltFigmaNodeImportItem& item)
    {
        // The frame test guards the dereference below. A refused request counts as omitted even
        // when the same item, having export presets, still goes on to give a layer.
        if (int(result.slices.size()) >= ImageEditorSlice::maximumCount || !hasPositiveFrame(item)) {
            ++result.omittedCount;
            return;
        }
        const ImageEditorSlice slice(QUuid::createUuid(), item.sourceName, placement.placed(*item.frame),
                                     item.exportPresets);
        if (std::optional<ImageEditorSlice> sanitized = slice.sanitized(canvasSize))
            result.slices.push_back(std::move(*sanitized));
        else
            ++result.omittedCount;
    }

    void materializeItem(const NiltFigmaNodeImportItem& item)
    {
        // Plan-order items reached again, and children swallowed by a
        // boolean operation, are handled once. Nesting follows the Figma
        // tree, which the node limit keeps shallow enough to recurse.
        if (!visited.insert(item.sourceID).second)
            return;
        std::optional<QUuid> groupID;
        if (item.targetKind == NiltFigmaNodeTargetKind::group) {
            groupID = groupIDsBySourceID.at(item.sourceID);
            // Pushed ahead of the children so that it lies beneath them: a group G with a
            // background and plain children A and B comes out as background, A, B, G.
            if (auto background = makeFrameBackgroundLayer(item, placement, groupID))
                result.layers.push_back(std::move(*background));
        }
        const bool isBooleanOperation = item.sourceType == u"BOOLEAN_OPERATION";
        // Children of a boolean operation get no layers of their own. Marking their whole subtrees
        // keeps the final sweep in materialize from picking them up, and they are not counted as
        // omitted.
        for (const NiltFigmaNodeImportItem* child : childrenOf(item.sourceID)) {
            if (isBooleanOperation)
                markSubtreeVisited(child->sourceID);
            else
                materializeItem(*child);
        }
        if (item.targetKind == NiltFigmaNodeTargetKind::slice || !item.exportPresets.empty()) {
            addSlice(item);
            if (item.targetKind == NiltFigmaNodeTargetKind::slice)
                return;
        }
        if (item.targetKind == NiltFigmaNodeTargetKind::group && !groupImage)
            groupImage = makeClearImage(canvasSize);
        std::optional<ImageEditorLayer> layer =
            makeLayer(item, placement, groupID, enclosingGroupID(item), plan.imageAssets, canvasSize,
                      groupImage ? &*groupImage : nullptr);
        if (!layer) {
            ++result.omittedCount;
            return;
        }
        // The walk goes on after this; materialize reads the flag once at the end and drops the
        // whole result.
        if (lacksPixels(*layer))
            result.outOfMemory = true;
        layer->niltFigma.edit().niltFigmaSourceURL = plan.sourceCanonicalURL;
        layerIDsBySourceID[item.sourceID] = layer->id;
        result.layers.push_back(std::move(*layer));
    }
};

// The root's own frame wins. Without a usable one, frames (0, 0, 100, 50) and (200, 0, 100, 50)
// unite to 300 by 50; with no positive frame there are no bounds.
std::optional<QRectF> designBounds(const NiltFigmaNodeImportPlan& plan)
{
    const auto root = std::find_if(plan.items.begin(), plan.items.end(), [&](const NiltFigmaNodeImportItem& item) {
        return item.sourceID == plan.rootSourceID;
    });
    if (root != plan.items.end() && hasPositiveFrame(*root))
        return QRectF(root->frame->x, root->frame->y, root->frame->width, root->frame->height);
    std::optional<QRectF> bounds;
    for (const NiltFigmaNodeImportItem& item : plan.items) {
        if (!hasPositiveFrame(item))
            continue;
        const QRectF frame(item.frame->x, item.frame->y, item.frame->width, item.frame->height);
        bounds = bounds ? bounds->united(frame) : frame;
    }
    return bounds;
}

} // namespace

NiltFigmaPlacement placement(const NiltFigmaNodeImportPlan& plan, std::optional<QPointF> placementPoint,
                             QSizeF canvasSize)
{
    const QRectF bounds = designBounds(plan).value_or(QRectF(0, 0, 1, 1));
    const double fitWidth = std::max(0.9 * canvasSize.width(), 1.0);
    const double fitHeight = std::max(0.9 * canvasSize.height(), 1.0);
    // The floors of 1 prevent a division by zero. A 2000 by 1000 design on a 1000 by 1000 canvas
    // gives min(1, 900/2000, 900/1000) = 0.45, and centred its offset is (500 - 450, 500 - 225) =
    // (50, 275).
    const double scale =
        std::min({1.0, fitWidth / std::max(bounds.width(), 1.0), fitHeight / std::max(bounds.height(), 1.0)});
    QPointF centre(canvasSize.width() / 2, canvasSize.height() / 2);
    // A NaN or infinite point falls back to the canvas centre, and a point off the canvas is
    // pulled to its edge. The inner max keeps clamp's upper bound from dropping below its lower
    // one.
    if (placementPoint && std::isfinite(placementPoint->x()) && std::isfinite(placementPoint->y()))
        centre = QPointF(std::clamp(placementPoint->x(), 0.0, std::max(canvasSize.width(), 0.0)),
                         std::clamp(placementPoint->y(), 0.0, std::max(canvasSize.height(), 0.0)));
    const QPointF offset = centre - QPointF(bounds.width(), bounds.height()) * scale / 2;
    return {bounds.topLeft(), offset, scale};
}

NiltFigmaNodeMaterializationResult materialize(const NiltFigmaNodeImportPlan& plan,
                                               std::optional<QPointF> placementPoint, QSizeF canvasSize)
{
    if (NiltFigmaNodeIdentityValidation::validationError(plan.items)) {
        NiltFigmaNodeMaterializationResult empty;
        empty.omittedCount = int(plan.items.size());
        return empty;
    }
    const auto outOfMemory = [&] {
        NiltFigmaNodeMaterializationResult nothing;
        nothing.omittedCount = int(plan.items.size());
        nothing.outOfMemory = true;
        return nothing;
    };
    NiltFigmaNodeMaterializationResult result;
    std::map<QString, QUuid> layerIDs;
    try {
        Materialization work{plan, placement(plan, placementPoint, canvasSize), canvasSize, {}, {}, {}, {}, {}, {}, {}};
        for (const NiltFigmaNodeImportItem& item : plan.items) {
            work.itemsBySourceID.emplace(item.sourceID, &item);
            work.childrenByParent[item.parentSourceID].push_back(&item);
            if (item.targetKind == NiltFigmaNodeTargetKind::group)
                work.groupIDsBySourceID.emplace(item.sourceID, QUuid::createUuid());
        }
        if (const auto root = work.itemsBySourceID.find(plan.rootSourceID); root != work.itemsBySourceID.end())
            work.materializeItem(*root->second);
        // Items outside the root's tree follow in plan order and so end up above it.
        for (const NiltFigmaNodeImportItem& item : plan.items)
            if (!work.visited.contains(item.sourceID))
                work.materializeItem(item);
        // A missing bitmap is noticed through this flag and not through an exception, so the catch
        // below does not cover it.
        if (work.result.outOfMemory)
            return outOfMemory();
        result = std::move(work.result);
        layerIDs = std::move(work.layerIDsBySourceID);
    } catch (const std::bad_alloc&) {
        return outOfMemory();
    }

    // The root has no layer if it is a slice or was omitted; the topmost layer is selected then.
    if (const auto root = layerIDs.find(plan.rootSourceID); root != layerIDs.end())
        result.selectedLayerID = root->second;
    else if (!result.layers.empty())
        result.selectedLayerID = result.layers.back().id;
    // Counts products, not items: a group with a background and one plain child is two items but
    // three layers.
    result.importedCount = int(result.layers.size() + result.slices.size());
    return result;
}

} // namespace nilt::NiltFigmaNodeMaterializer
