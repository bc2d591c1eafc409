/*
 * Answers from the layer records and the bitmaps whether a group has a pixel whose alpha passes a
 * threshold, so that a caller can often do without compositing. The answer has three states: false
 * when nothing in the group is shown, true when one plain pixel layer proves it, and nothing when
 * neither can be settled. The group's layers are gathered first, then sifted by cheap record
 * checks, and bitmaps are scanned last because that costs the most. Each helper errs towards
 * refusing, since a refusal merely leaves the question open while a wrong acceptance would give a
 * false answer.
 */
#include "selection/ImageEditorGroupTransparency.h"

#include "document/layers/ImageEditorLayerLookup.h"
#include "platform/WorkingFormat.h"

#include <QImage>

#include <algorithm>
#include <cmath>
#include <vector>

namespace nilt {
namespace {

// Deeper chains than this the compositor may leave undrawn: the composite
// answers them.
constexpr int deepestKnownChain = 60;

bool laysOverInTheNormalMode(const ImageEditorLayer& layer)
{
    // A group may also be passed through; its smart filters are not looked at here, as this
    // returns first.
    if (layer.isGroup())
        return layer.blendMode == ImageEditorBlendMode::normal || layer.blendMode == ImageEditorBlendMode::passThrough;
    if (layer.isAdjustmentLayer() || layer.isFilterLayer() || layer.blendMode != ImageEditorBlendMode::normal)
        return false;
    // A disabled filter, or one that does not apply to the backdrop, leaves the layer acceptable.
    return std::ranges::none_of(layer.smartFilters, [](const ImageEditorSmartFilter& filter) {
        return filter.isEnabled && filter.appliesToBackdrop;
    });
}

bool fullRange(double black, double white, double blackFallback, double whiteFallback)
{
    // NaN stands for a limit that was not set and takes the fallback; other values are clamped
    // first. So black -0.2 and white 1.3 still count as the full range, while black 0.1 does not.
    return (std::isnan(black) ? blackFallback : std::clamp(black, 0.0, 1.0)) == 0
           && (std::isnan(white) ? whiteFallback : std::clamp(white, 0.0, 1.0)) == 1;
}

// A pixel layer whose bitmap's pixels land as they are, one to one, on the
// canvas pixels under its frame, at full opacity.
bool drawsItsBitmapAsItIs(const ImageEditorLayer& layer)
{
    // The whole-number and size checks make bitmap pixel (0, 0) fall exactly on one canvas pixel
    // with no resampling. A NaN position fails them, since NaN never equals itself, and the 1e8
    // bound keeps the later conversion to int in range.
    const QRectF frame = layer.frame;
    const QImage& bitmap = layer.image.bitmap;
    const double fill = layer.fillOpacity;
    return layer.kind.get<ImageEditorLayerKind::Pixel>() && !layer.isClippingMask && !layer.mask && !layer.vectorMask
           && !layer.postFilterCutoutMask && layer.smartFilters.empty() && !hasEnabledEffect(layer.style)
           && !layer.stackLayout && !layer.niltFigma->niltFigmaImageFill
           && layer.blendMode == ImageEditorBlendMode::normal && layer.opacity == 1 && (std::isnan(fill) || fill >= 1)
           && fullRange(layer.blendIfSourceBlack, layer.blendIfSourceWhite, 0, 1)
           && fullRange(layer.blendIfUnderlyingBlack, layer.blendIfUnderlyingWhite, 0, 1)
           && bitmap.format() == workingFormat && std::abs(frame.x()) < 1e8 && std::abs(frame.y()) < 1e8
           && std::floor(frame.x()) == frame.x() && std::floor(frame.y()) == frame.y()
           && frame.size() == QSizeF(bitmap.size()) && layer.image.size == frame.size();
}

// Whether every group around the layer, out to the document's top, passes
// its pixels on as they are: shown, at full opacity, unmasked, in the
// normal mode or passed through.
bool groupsAroundPassItOn(const ImageEditorDocument& document, const ImageEditorLayer& layer)
{
    // The depth limit also ends a chain of groups that loops back on itself: 60 groups may pass,
    // and the next one gives false.
    int depth = 0;
    for (std::optional<QUuid> id = layer.groupID; id; ++depth) {
        const ImageEditorLayer* group = findGroup(document.layers, *id);
        // An id that names no group ends the chain as the top of the document does.
        if (!group)
            return true;
        if (depth >= deepestKnownChain || !group->isVisible || group->opacity != 1 || group->mask || group->vectorMask
            || !laysOverInTheNormalMode(*group))
            return false;
        id = group->groupID;
    }
    return true;
}

bool hasAlphaPast(int threshold, const QImage& bitmap, const QRect& part)
{
    // QRect's right() and bottom() are the last pixels inside it, hence the inclusive bounds.
    for (int y = part.top(); y <= part.bottom(); ++y) {
        const uchar* row = bitmap.constScanLine(y);
        for (int x = part.left(); x <= part.right(); ++x) {
            // Alpha is the fourth byte of a pixel, which relies on the caller having checked for
            // workingFormat. The comparison is strict: with threshold 127, alpha 127 fails and 128
            // passes.
            if (row[4 * x + 3] > threshold)
                return true;
        }
    }
    return false;
}

} // namespace

// Walks the groups breadth first, with the result doubling as the queue. `groupIndex` must be a
// valid position, as it is used unchecked.
std::vector<std::size_t> groupAndEnclosedLayerIndices(const ImageEditorDocumentLayers& layers, std::size_t groupIndex)
{
    // Marks by position what is already listed, so no layer appears twice and groups that enclose
    // each other cannot keep the walk going.
    std::vector<bool> met(layers.size());
    std::vector<std::size_t> members{groupIndex};
    met[groupIndex] = true;
    // The list grows during the loop, so it is walked by index: push_back would invalidate
    // iterators.
    for (std::size_t next = 0; next < members.size(); ++next) {
        // Only a group holds members.
        if (!layers[members[next]].isGroup())
            continue;
        for (const std::size_t member : layers.indicesInGroup(layers[members[next]].id)) {
            if (!met[member]) {
                met[member] = true;
                members.push_back(member);
            }
        }
    }
    return members;
}

std::optional<bool> groupSurelyHasPixelAbove(int threshold, const ImageEditorDocument& document, std::size_t index)
{
    const ImageEditorDocumentLayers& layers = document.layers;
    if (index >= layers.size() || !layers[index].isGroup())
        return std::nullopt;
    const std::vector<std::size_t> members = groupAndEnclosedLayerIndices(layers, index);
    bool showsAny = false;
    bool laidOverNormally = true;
    std::vector<std::size_t> candidates;
    for (const std::size_t i : members) {
        const ImageEditorLayer& layer = layers[i];
        if (layer.isGroup() || !document.isLayerVisibleInHierarchy(layer))
            continue;
        showsAny = true;
        // One shown layer of another kind is enough to spoil the answer, even if a candidate is
        // opaque, because it may change what the candidate laid down.
        laidOverNormally = laidOverNormally && laysOverInTheNormalMode(layer);
        if (drawsItsBitmapAsItIs(layer))
            candidates.push_back(i);
    }
    // Nothing shown draws nothing.
    if (!showsAny)
        return false;
    const QSizeF canvas = document.canvasSize;
    // A canvas 800.5 wide rounds to another size and is refused, since its edge would cut through
    // a pixel.
    if (!laidOverNormally || canvas.isEmpty() || QSizeF(canvas.toSize()) != canvas)
        return std::nullopt;
    const QRect canvasPixels(QPoint(0, 0), canvas.toSize());
    for (const std::size_t i : candidates) {
        const ImageEditorLayer& layer = layers[i];
        if (!groupsAroundPassItOn(document, layer))
            continue;
        const QPoint origin = layer.frame.topLeft().toPoint();
        // The canvas is moved into the bitmap's own coordinates. With a 100 x 80 canvas and a 50 x
        // 50 bitmap at (-10, 20), it becomes x 10 to 109 and y -20 to 59, leaving columns 10 to 49
        // and rows 0 to 49 to scan.
        const QRect part = canvasPixels.translated(-origin).intersected(layer.image.bitmap.rect());
        if (!part.isEmpty() && hasAlphaPast(threshold, layer.image.bitmap, part))
            return true;
    }
    // Finding no such pixel is not a false: layers that were not candidates, such as scaled or
    // masked ones, may still have one.
    return std::nullopt;
}

} // namespace nilt
