#include "render/ImageEditorDocumentCompositor.h"

#include "document/layers/LayerTreeIndex.h"

#include <algorithm>
#include <cmath>

namespace nilt {

namespace {

// A plain pixel layer but for the group it may be in (and, when allowed,
// for its raster mask).
bool isPlainPixelContent(const ImageEditorLayer& layer, bool allowsMask = false)
{
    const QRectF frame = layer.frame;
    return layer.kind.get<ImageEditorLayerKind::Pixel>() && !layer.isClippingMask && (allowsMask || !layer.mask)
           && !layer.postFilterCutoutMask && !layer.vectorMask && layer.smartFilters.empty()
           && !hasEnabledEffect(layer.style) && !layer.stackLayout && !layer.niltFigma->niltFigmaImageFill
           && layer.blendMode != ImageEditorBlendMode::dissolve && std::floor(frame.x()) == frame.x()
           && std::floor(frame.y()) == frame.y() && frame.size() == QSizeF(layer.image.bitmap.size())
           && layer.image.size == frame.size();
}

} // namespace

bool isPlainPixelLayer(const ImageEditorLayer& layer) { return !layer.groupID && isPlainPixelContent(layer); }

bool isPlainMaskedPixelLayer(const ImageEditorLayer& layer)
{
    if (layer.groupID || !layer.mask || !layer.isMaskLinked || layer.maskDensity != 1 || layer.maskFeather != 0)
        return false;
    const PlatformImage& mask = *layer.mask;
    if (mask.bitmap.size() != layer.image.bitmap.size() || mask.size != layer.image.size)
        return false;
    return isPlainPixelContent(layer, true);
}

namespace {

bool takesAllOfWhatLiesBeneath(const ImageEditorLayer& layer)
{
    const auto full = [](double v, double fallback) { return std::isnan(v) ? fallback : std::clamp(v, 0.0, 1.0); };
    return full(layer.blendIfUnderlyingBlack, 0) == 0 && full(layer.blendIfUnderlyingWhite, 1) == 1;
}

bool blursWhatLiesBeneath(const ImageEditorLayer& layer)
{
    return std::ranges::any_of(layer.smartFilters, [](const ImageEditorSmartFilter& filter) {
        return filter.isEnabled && filter.appliesToBackdrop;
    });
}

// Whether the layer at `index`, above the moving layers (the highest at
// `highest`), composites as a picture of its own put "over" what lies
// beneath it, so that the layers above, composited alone on clear pixels
// and laid over the moving ones, give what compositing them there does. Its
// masks, effects, fill opacity and drawing are its own pixels; its blend
// mode, blend-if of what lies beneath, backdrop blur, an adjustment or a
// filter layer, and clipping to a moving layer or one below read what lies
// beneath. A group not passed through composites its content on a canvas of
// its own, so its own blend alone reads beneath it; inside a pass-through
// group each layer is composited straight onto what lies beneath. The
// groups `around` the moving layers too, and those from `stop` out, are
// not asked: the split is made within them.
bool isLaidOverWhatLiesBeneath(const ImageEditorDocument& document, const LayerTreeIndex& tree, std::size_t index,
                               std::size_t highest, const std::vector<qsizetype>& around,
                               const std::optional<QUuid>& stop)
{
    const ImageEditorLayer& layer = document.layers[index];
    std::vector<qsizetype> groups = tree.enclosingGroupIndices(layer, stop);
    std::erase_if(groups, [&](qsizetype g) { return std::ranges::find(around, g) != around.end(); });
    // A group under the moving layers around one above them (a crafted
    // stack): its content lands under them, not over.
    if (std::ranges::any_of(groups, [&](qsizetype g) { return std::size_t(g) <= highest; }))
        return false;
    if (std::ranges::any_of(groups, [&](qsizetype g) {
            return document.layers[std::size_t(g)].blendMode != ImageEditorBlendMode::passThrough;
        }))
        return true;
    if (!tree.isVisibleInHierarchy(layer))
        return true;
    if (layer.isGroup())
        return layer.blendMode == ImageEditorBlendMode::normal || layer.blendMode == ImageEditorBlendMode::passThrough;
    if (layer.isAdjustmentLayer() || layer.isFilterLayer() || layer.blendMode != ImageEditorBlendMode::normal
        || !takesAllOfWhatLiesBeneath(layer) || blursWhatLiesBeneath(layer))
        return false;
    if (layer.isClippingMask) {
        const std::optional<qsizetype> base = document.clippingBaseIndex(qsizetype(index));
        if (base && std::size_t(*base) <= highest)
            return false;
    }
    return true;
}

// Whether the layer's own picture, drawn on clear pixels wherever its frame
// lies, is carried unchanged by a move of a whole pixel: its text, shape or
// pixels drawn in its frame (resampled there when it is scaled or lies
// between pixels, unless `resampledToo` is false), its masks with it when
// they are linked to it, its effects drawn in its own space around it. An
// unlinked mask stays where it was, a clipping reads the base below, and a
// dissolve's pattern hangs on the canvas position. Smart filters and
// cutouts are left to a whole composite for now.
bool isCarriedWholeByAMove(const ImageEditorLayer& layer, bool baseMovesAlong, bool resampledToo)
{
    if (isPlainPixelContent(layer))
        return true;
    if ((layer.isClippingMask && !baseMovesAlong) || layer.postFilterCutoutMask || !layer.smartFilters.empty()
        || layer.stackLayout || layer.niltFigma->niltFigmaImageFill
        || layer.blendMode == ImageEditorBlendMode::dissolve)
        return false;
    if ((layer.mask || layer.vectorMask) && !layer.isMaskLinked)
        return false;
    if (layer.isTextLayer() || layer.isShapeLayer())
        return true;
    const QRectF frame = layer.frame;
    if (!layer.kind.get<ImageEditorLayerKind::Pixel>())
        return false;
    if (resampledToo)
        return std::isfinite(frame.x()) && std::isfinite(frame.y()) && std::isfinite(frame.width())
               && std::isfinite(frame.height());
    return std::floor(frame.x()) == frame.x() && std::floor(frame.y()) == frame.y()
           && frame.size() == QSizeF(layer.image.bitmap.size()) && layer.image.size == frame.size();
}

bool isCarriedWholeByAMove(const ImageEditorLayer& layer) { return isCarriedWholeByAMove(layer, false, true); }

// Whether the group at `group`, moved with every layer in it (those up to
// `end`), is carried unchanged by the move, composited alone on clear pixels
// as the compositor composites it: a group composited as a unit in the
// normal mode, whose content is drawn on a canvas of its own (its layers may
// blend and clip there, on what moves with them), or one passed through
// whose layers are each laid over what lies beneath; nothing in it that
// stays where it was or hangs on the canvas position. Its own mask goes
// with its picture when it is linked to the group, and otherwise stays
// where it is over the picture drawn without it (see
// ImageEditorApartPlace::underMasks). With `transforms`, the same for a scale or a turn of the group
// whole, whose picture is drawn again transformed: nothing in it may keep
// to the canvas's directions as the transform goes (effects, and a turned
// text layer's type, laid out upright again).
bool isGroupCarriedWholeByAMove(const ImageEditorDocument& document, std::size_t group, std::size_t end,
                                bool transforms = false, bool turns = false)
{
    const ImageEditorLayer& moved = document.layers[group];
    const bool isolated = moved.blendMode == ImageEditorBlendMode::normal;
    const auto keepsItsMasks = [](const ImageEditorLayer& layer) {
        return !(layer.mask || layer.vectorMask) || layer.isMaskLinked;
    };
    if (!moved.isVisible || moved.isClippingMask || moved.postFilterCutoutMask || !moved.smartFilters.empty()
        || moved.stackLayout || moved.niltFigma->niltFigmaImageFill || !takesAllOfWhatLiesBeneath(moved)
        || blursWhatLiesBeneath(moved))
        return false;
    if (!isolated && moved.blendMode != ImageEditorBlendMode::passThrough)
        return false;
    // Passed through, each of its layers goes under the mask that stays:
    // their picture laid over one another first and then under it differs
    // where the mask is partly open.
    if (!isolated && keepsItsMaskWhereItIs(moved))
        return false;
    if (transforms && hasEnabledEffect(moved.style))
        return false;
    for (std::size_t i = group + 1; i < end; ++i) {
        const ImageEditorLayer& layer = document.layers[i];
        if (layer.blendMode == ImageEditorBlendMode::dissolve)
            return false;
        if (transforms && (hasEnabledEffect(layer.style) || (turns && layer.isTextLayer())))
            return false;
        if (layer.isGroup()) {
            if (!isolated || layer.postFilterCutoutMask || !layer.smartFilters.empty() || !keepsItsMasks(layer))
                return false;
            continue;
        }
        if (!isCarriedWholeByAMove(layer, isolated, !transforms))
            return false;
        if (!isolated
            && (layer.blendMode != ImageEditorBlendMode::normal || !takesAllOfWhatLiesBeneath(layer)
                || blursWhatLiesBeneath(layer)))
            return false;
    }
    return true;
}

// The same for a scale or a turn, which draw the layer's picture again in
// its new frame; its effects, which keep to the canvas's directions (a
// shadow's fall, a stroke's width) rather than scale or turn with it, and a
// turned text layer's type, laid out upright again in its turned frame, are
// drawn again from the transformed layer alone. A pixel layer drawn
// resampled (scaled before, or between pixels) is drawn so too: its picture
// is its own pixels, drawn into each step's frame (turned with it) as the
// composite resamples them there, never a resampled picture scaled again.
bool isDrawnWholeByATransform(const ImageEditorLayer& layer) { return isCarriedWholeByAMove(layer, false, true); }

bool hasOwnMask(const ImageEditorLayer& group) { return group.mask || group.vectorMask || group.postFilterCutoutMask; }

} // namespace

bool keepsItsMaskWhereItIs(const ImageEditorLayer& group)
{
    return group.isGroup() && (group.mask || group.vectorMask) && !group.isMaskLinked;
}

namespace {

std::optional<ImageEditorApartPlace> apartPlaceWhenDrawnAs(const ImageEditorDocument& document,
                                                           const ImageEditorLayerIDs& layers,
                                                           bool (*drawnApart)(const ImageEditorLayer&),
                                                           ImageEditorDrawnApart drawn)
{
    // A move carries a group whole, and a scale or a turn draws its picture
    // again transformed.
    const bool carriesGroupsWhole = drawn != ImageEditorDrawnApart::pixels;
    const bool transforms = drawn == ImageEditorDrawnApart::scale || drawn == ImageEditorDrawnApart::turn;
    const std::vector<std::size_t> indices = document.layers.indicesOf(layers);
    if (indices.empty())
        return std::nullopt;
    const auto [lowest, highest] = std::ranges::minmax(indices);
    const LayerTreeIndex tree(document);
    // A group moved with all its layers, and nothing else.
    const bool wholeGroup = carriesGroupsWhole && document.layers[lowest].isGroup();
    if (wholeGroup) {
        std::size_t end = lowest + 1;
        while (end < document.layers.size()) {
            const std::vector<qsizetype> groups = tree.enclosingGroupIndices(document.layers[end]);
            if (std::ranges::find(groups, qsizetype(lowest)) == groups.end())
                break;
            ++end;
        }
        if (highest + 1 != end
            || !isGroupCarriedWholeByAMove(document, lowest, end, transforms, drawn == ImageEditorDrawnApart::turn))
            return std::nullopt;
        for (std::size_t i = lowest; i < end; ++i)
            if (!layers.contains(document.layers[i].id))
                return std::nullopt;
    }
    const std::optional<QUuid> parent = document.layers[lowest].groupID;
    // A group's own mask that is not linked to it stays over its picture,
    // which is drawn without it.
    bool underMasks = wholeGroup && keepsItsMaskWhereItIs(document.layers[lowest]);
    // The groups around the moving layers, nearest first: passed through,
    // they add their opacity to each layer alone, and their masks, which
    // stay where they are, lie over the moving picture; one may be
    // composited as a unit, on a canvas of its own.
    const std::vector<qsizetype> around = tree.enclosingGroupIndices(document.layers[lowest]);
    std::optional<std::size_t> isolated;
    std::vector<std::size_t> outerUnits;
    for (std::size_t k = 0; k < around.size(); ++k) {
        const ImageEditorLayer& group = document.layers[std::size_t(around[k])];
        if (!group.isVisible || group.isClippingMask || group.postFilterCutoutMask)
            return std::nullopt;
        if (group.blendMode != ImageEditorBlendMode::passThrough) {
            // Another one around it takes its result onto a canvas of its
            // own, as it takes the layers'; a dissolve's pattern hangs on
            // the canvas position.
            if (group.blendMode == ImageEditorBlendMode::dissolve)
                return std::nullopt;
            if (isolated)
                outerUnits.push_back(std::size_t(around[k]));
            else
                isolated = std::size_t(around[k]);
        } else if (!isolated && hasOwnMask(group)) {
            underMasks = true;
        }
    }
    for (std::size_t i = wholeGroup ? highest + 1 : lowest; i <= highest; ++i) {
        const ImageEditorLayer& layer = document.layers[i];
        if (layer.isGroup() || layer.groupID != parent)
            return std::nullopt;
        if (!layer.isVisible)
            continue;
        // Drawn alone on clear pixels and laid over its backdrop, the layer
        // gives what compositing it onto that backdrop does.
        const bool laysOver =
            drawnApart(layer) && layer.blendMode == ImageEditorBlendMode::normal && takesAllOfWhatLiesBeneath(layer);
        if (!laysOver || !layers.contains(layer.id))
            return std::nullopt;
    }
    // The first layer the moving picture's place takes: the group holding
    // them, or the lowest of them.
    const std::size_t from = isolated.value_or(lowest);
    const std::optional<QUuid> stop = isolated ? std::optional(document.layers[*isolated].id) : std::nullopt;
    const std::vector<qsizetype> beyond =
        isolated ? tree.enclosingGroupIndices(document.layers[*isolated]) : std::vector<qsizetype>();
    const auto isMember = [&](const ImageEditorLayer& layer) {
        if (!isolated)
            return false;
        const std::vector<qsizetype> groups = tree.enclosingGroupIndices(layer);
        return std::ranges::find(groups, qsizetype(*isolated)) != groups.end();
    };
    for (std::size_t i = 0; i < document.layers.size(); ++i) {
        if (i >= lowest && i <= highest)
            continue;
        const ImageEditorLayer& layer = document.layers[i];
        const bool member = i > from && isMember(layer);
        if (i < (member ? lowest : from)) {
            // A layer below in a group above (a crafted stack) would be
            // composited with the layers above as well as under the moving
            // ones.
            if (layer.groupID
                && std::ranges::any_of(tree.enclosingGroupIndices(layer, member ? stop : std::nullopt),
                                       [&](qsizetype g) { return std::size_t(g) >= (member ? lowest : from); }))
                return std::nullopt;
            continue;
        }
        if (i <= from)
            continue;
        if (member ? !isLaidOverWhatLiesBeneath(document, tree, i, highest, around, stop)
                   : !isLaidOverWhatLiesBeneath(document, tree, i, isolated ? from : highest,
                                                isolated ? beyond : around, std::nullopt))
            return std::nullopt;
    }
    return ImageEditorApartPlace{isolated, underMasks, std::move(outerUnits)};
}

} // namespace

std::optional<ImageEditorApartPlace> apartPlace(const ImageEditorDocument& document, const ImageEditorLayerIDs& layers,
                                                ImageEditorDrawnApart drawn)
{
    switch (drawn) {
    case ImageEditorDrawnApart::pixels:
        return apartPlaceWhenDrawnAs(
            document, layers, [](const ImageEditorLayer& layer) { return isPlainPixelContent(layer); }, drawn);
    case ImageEditorDrawnApart::move:
        return apartPlaceWhenDrawnAs(document, layers, isCarriedWholeByAMove, drawn);
    case ImageEditorDrawnApart::scale:
    case ImageEditorDrawnApart::turn:
        return apartPlaceWhenDrawnAs(document, layers, isDrawnWholeByATransform, drawn);
    }
    return std::nullopt;
}

bool laysApartFromItsBackdrop(const ImageEditorDocument& document, const ImageEditorLayerIDs& layers)
{
    return apartPlace(document, layers, ImageEditorDrawnApart::pixels).has_value();
}

bool movesApartFromItsBackdrop(const ImageEditorDocument& document, const ImageEditorLayerIDs& layers)
{
    return apartPlace(document, layers, ImageEditorDrawnApart::move).has_value();
}

bool transformsApartFromItsBackdrop(const ImageEditorDocument& document, const ImageEditorLayerIDs& layers, bool turns)
{
    return apartPlace(document, layers, turns ? ImageEditorDrawnApart::turn : ImageEditorDrawnApart::scale).has_value();
}

bool compositesInPlace(const ImageEditorLayer& layer)
{
    if (layer.isGroup())
        return !layer.mask && !layer.vectorMask && !layer.postFilterCutoutMask && !layer.isClippingMask
               && layer.blendMode != ImageEditorBlendMode::dissolve;
    return !layer.isVisible || isPlainPixelContent(layer);
}

bool compositesInPlace(const ImageEditorDocument& document)
{
    return std::ranges::all_of(document.layers, [](const ImageEditorLayer& layer) { return compositesInPlace(layer); });
}

} // namespace nilt
