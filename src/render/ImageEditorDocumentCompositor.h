#pragma once

#include "document/ImageEditorColorSamplerOptions.h"
#include "document/ImageEditorDocument.h"
#include "platform/PlatformImage.h"
#include "render/ImageEditorLayerIDs.h"

#include <QRect>
#include <QUuid>

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace nilt {

// The layer stack of a document rendered into one image of `canvasSize`:
// bottom layer first, isolated groups (any blend mode but passThrough) as a
// unit on a canvas of their own, pass-through groups straight into the
// backdrop, adjustment and filter layers changing the backdrop, content
// layers placed with their group masks, clipping, background blur,
// blend-if underlying range, blend mode and opacity. No state, no cache: every
// call renders again. A canvas side that is not positive gives an image of
// that size without a bitmap.
//
// An id set (ImageEditorLayerIDs) limits the layers that take part.

[[nodiscard]] PlatformImage renderedImage(const ImageEditorDocument& document);
[[nodiscard]] PlatformImage renderedImageLimitedTo(const ImageEditorDocument& document, const ImageEditorLayerIDs& ids);
// Whether `composite`, made of `document`, is one memory refused: no bitmap
// for a canvas that has pixels the limits allow. Its size alone reads as a
// clear document.
[[nodiscard]] bool compositeWasRefused(const ImageEditorDocument& document, const PlatformImage& composite);
// renderedImage for a reader that takes the picture for the document's
// pixels (a histogram, a copy, a script's reading): memory refused, it
// throws std::bad_alloc rather than hand a clear canvas on as the content.
[[nodiscard]] PlatformImage wholeRenderedImage(const ImageEditorDocument& document);
// The calls of the two above so far, on any thread: the whole-canvas
// composites an interaction costs, for tests.
[[nodiscard]] std::int64_t wholeCanvasCompositesMade();
// The same on the calling thread alone: the window's own, whatever workers
// make meanwhile.
[[nodiscard]] std::int64_t wholeCanvasCompositesMadeHere();
// The content of the group `groupID` names, composited on a canvas of its own
// and limited to the set (its own mask, opacity and blend mode not applied);
// the limited composite when the id names no group.
[[nodiscard]] PlatformImage renderedImageLimitedTo(const ImageEditorDocument& document, const ImageEditorLayerIDs& ids,
                                                   const std::optional<QUuid>& groupID);

// Whether the layer draws its own pixels where they lie: a pixel layer at
// one pixel a point on a whole-pixel frame, without a mask, effects, smart
// filters, clipping or a group, and not dissolved (whose pattern hangs on
// the canvas position).
[[nodiscard]] bool isPlainPixelLayer(const ImageEditorLayer& layer);
// The same but for a raster mask on the layer's own pixel grid, linked,
// at full density and unfeathered: the mask then shows or hides each pixel
// of the layer alone, and a part of the layer composites as the whole does
// there.
[[nodiscard]] bool isPlainMaskedPixelLayer(const ImageEditorLayer& layer);
// Whether `layers` may be drawn apart and laid between the composite of the
// layers below the lowest of them and that of the layers above: they are
// plain pixel layers with one parent, none between them stays, and nothing
// visible above them reads what lies beneath it (a blend mode, an
// adjustment, blend-if, a backdrop blur, a clipping to them or below); a
// mask, effects, text, shapes, and groups composited normally or passed
// through to such layers do not. Their parent may be a group passed through
// (whose opacity they carry, and whose mask, staying where it is, lies over
// their picture), or one composited as a unit (see ImageEditorApartPlace).
[[nodiscard]] bool laysApartFromItsBackdrop(const ImageEditorDocument& document, const ImageEditorLayerIDs& layers);
// The same for a move, whose layers are carried whole rather than drawn
// again: they may also be text, shapes, layers whose masks are linked to
// them and layers with effects, each drawn apart as the compositor draws it,
// or a group moved with all its layers, composited as a unit in the normal
// mode or passed through to layers that each lay over (its own mask moved
// with it when linked to it; left where it is otherwise, for a group
// composited as a unit).
[[nodiscard]] bool movesApartFromItsBackdrop(const ImageEditorDocument& document, const ImageEditorLayerIDs& layers);
// The same for a scale, or with `turns` a turn, which draws its layers' own
// pictures again transformed: text, shapes, layers whose masks are linked
// to them, layers with effects and pixel layers drawn scaled (from their own
// pixels). Effects are drawn in the canvas's
// directions around a layer, and a turned text layer lays its type out
// upright again in its turned frame: the picture draws those layers again
// from the transformed layer. A group scaled or turned with all its layers,
// as a move may carry it, is drawn as its picture transformed: nothing in it
// may keep to the canvas's directions (effects, and for a turn text).
[[nodiscard]] bool transformsApartFromItsBackdrop(const ImageEditorDocument& document,
                                                  const ImageEditorLayerIDs& layers, bool turns);
// Where such layers' picture goes between their backdrop's parts: onto the
// canvas (`group` empty), or onto the canvas of the group they lie in, at
// index `group`, composited as a unit (not passed through, not dissolved, in
// groups passed through alone), perhaps through groups passed through (whose
// opacity they carry there, and whose masks lie over them as `underMasks`
// says). Its members below them and above them are
// composited there apart, and its content is then put over what lies
// beneath the group with its mask (and those of the groups around it), its
// opacity and theirs and its blend mode, which reads only the layers below
// the group: they do not move. With `underMasks`, under the masks of the
// groups passed through around them (within that group), which stay where
// they are: their picture is drawn without those masks and laid under them;
// so too under a group's own mask that stays where it is as the group
// moves whole (see keepsItsMaskWhereItIs).
// That group may lie in others composited as a unit, at `outerGroups`
// (nearest first), each put onto the next one's canvas as it is onto the
// document's, its members below and above it composited there apart.
// Nothing when they do not lay apart.
struct ImageEditorApartPlace {
    std::optional<std::size_t> group;
    bool underMasks = false;
    std::vector<std::size_t> outerGroups;
};
enum class ImageEditorDrawnApart { pixels, move, scale, turn };
// Whether the layer is a group whose own mask is not linked to it: moved,
// scaled or turned whole, its content goes and the mask stays.
[[nodiscard]] bool keepsItsMaskWhereItIs(const ImageEditorLayer& group);
[[nodiscard]] std::optional<ImageEditorApartPlace>
apartPlace(const ImageEditorDocument& document, const ImageEditorLayerIDs& layers, ImageEditorDrawnApart drawn);
// Whether every visible layer the ids take (every one without ids) is
// plain. Then the composite of a part of the canvas is the whole
// composite's pixels there, and a pixel changed in one layer changes only
// that pixel.
[[nodiscard]] bool compositesPixelByPixel(const ImageEditorDocument& document,
                                          const std::optional<ImageEditorLayerIDs>& ids);
// Whether the layer changes the composite only where it lies, through its
// own pixels there, whatever groups it is in: a hidden layer, a plain pixel
// layer but for its group, or a group without masks that does not dissolve
// (an isolated group composites its content pixel by pixel too).
[[nodiscard]] bool compositesInPlace(const ImageEditorLayer& layer);
// Whether every layer composites in place: then, as for compositesPixelByPixel,
// the composite of a part of the canvas is the whole composite's pixels there.
[[nodiscard]] bool compositesInPlace(const ImageEditorDocument& document);
// The composite of `region` (canvas pixels) alone, as an image of its size:
// the layers moved so that the region is the canvas, so the compositor
// visits only what lies there. For a document that composites pixel by
// pixel, or in place, the whole composite's pixels in the region.
[[nodiscard]] PlatformImage renderedRegion(const ImageEditorDocument& document,
                                           const std::optional<ImageEditorLayerIDs>& ids, const QRect& region);
// renderedRegion of each region, handed to `take` with the region's index
// on the helper thread that made it (the regions spread over them in
// bands, the layers copied once a band), so a caller that writes each
// into a bitmap of its own shares that work out too.
void renderRegions(const ImageEditorDocument& document, const std::optional<ImageEditorLayerIDs>& ids,
                   std::span<const QRect> regions, const std::function<void(std::size_t, PlatformImage)>& take);
// renderRegions of a document its caller knows composites in place: its
// layers are not all asked again.
void renderRegionsInPlace(const ImageEditorDocument& document, std::span<const QRect> regions,
                          const std::function<void(std::size_t, PlatformImage)>& take);
// The canvas pixels renderRegionsInPlace made so far, on any thread, for tests.
[[nodiscard]] std::int64_t inPlaceRegionPixelsMade();
// renderRegions gathered, in the regions' order.
[[nodiscard]] std::vector<PlatformImage> renderedRegions(const ImageEditorDocument& document,
                                                         const std::optional<ImageEditorLayerIDs>& ids,
                                                         std::span<const QRect> regions);

[[nodiscard]] PlatformImage compositeLayers(const ImageEditorDocument& document,
                                            const std::optional<ImageEditorLayerIDs>& ids);
[[nodiscard]] PlatformImage compositeGroup(const ImageEditorDocument& document, const ImageEditorLayer& group,
                                           const std::optional<ImageEditorLayerIDs>& ids);
// The backdrop after the layer at `index` (a valid index) is composited onto
// it, counting the groups below `stopGroupID` only.
[[nodiscard]] PlatformImage compositeLayer(const ImageEditorDocument& document, qsizetype index,
                                           const PlatformImage& backdrop, const std::optional<QUuid>& stopGroupID);

[[nodiscard]] bool rendersGroupInIsolation(const ImageEditorDocument& document, const ImageEditorLayer& layer,
                                           const std::optional<ImageEditorLayerIDs>& ids);
// The nearest enclosing group below the stop group that is visible in its
// hierarchy and not passThrough, or nullptr.
[[nodiscard]] const ImageEditorLayer* isolatingGroup(const ImageEditorDocument& document, const ImageEditorLayer& layer,
                                                     const std::optional<QUuid>& stopGroupID);
[[nodiscard]] bool rendersLayer(const ImageEditorDocument& document, const ImageEditorLayer& layer,
                                const std::optional<ImageEditorLayerIDs>& ids);
[[nodiscard]] bool isLayerIncluded(const ImageEditorDocument& document, const ImageEditorLayer& layer,
                                   const ImageEditorLayerIDs& ids);

// The masks of the enclosing groups below the stop group intersected on a
// canvas-size white image; nothing when none of them has a mask.
[[nodiscard]] std::optional<PlatformImage> enclosingGroupMaskImage(const ImageEditorDocument& document,
                                                                   const ImageEditorLayer& layer,
                                                                   const std::optional<QUuid>& stopGroupID);
[[nodiscard]] double enclosingGroupsOpacity(const ImageEditorDocument& document, const ImageEditorLayer& layer);

// Clipping. The index-based queries give nothing for an index out of range.
[[nodiscard]] const ImageEditorLayer* clippingBaseLayer(const ImageEditorDocument& document, qsizetype index);
[[nodiscard]] std::optional<PlatformImage> clippingBaseImage(const ImageEditorDocument& document, qsizetype index);
[[nodiscard]] std::optional<PlatformImage> clippedLayerImage(const ImageEditorDocument& document, qsizetype index);
[[nodiscard]] std::optional<PlatformImage> effectMaskImage(const ImageEditorDocument& document, qsizetype index,
                                                           const std::optional<PlatformImage>& ownMask,
                                                           const std::optional<PlatformImage>& groupMask);
[[nodiscard]] std::optional<PlatformImage> clippedLayerMaskImage(const ImageEditorDocument& document, qsizetype index);

// The ids a sampling tool reads for a source, groups and adjustment layers
// left out when asked; nothing when the source needs a selected layer and
// there is none.
[[nodiscard]] std::optional<ImageEditorLayerIDs> sampledLayerIDs(const ImageEditorDocument& document,
                                                                 ImageEditorColorSamplerSource source,
                                                                 bool leavesOutGroupsAndAdjustments);
[[nodiscard]] std::optional<ImageEditorLayerIDs> currentAndBelowLayerIDs(const ImageEditorDocument& document);

} // namespace nilt
