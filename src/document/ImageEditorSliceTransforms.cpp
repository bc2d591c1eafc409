/*
 * Computes the new frame of a slice or hotspot when the canvas is scaled, resized or turned, and
 * returns a changed copy, an error or, for a canvas resize, possibly nothing. The public functions
 * read the frame as four edges, transform these, make the result integral and then fit it to, or
 * test it against, the new canvas. Slices take a stricter path than hotspots: they must first meet
 * the old canvas with usable presets, and the presets are tested again on the new frame. The
 * inputs are not modified, so a caller can drop the results if one item fails.
 */
#include "document/ImageEditorSliceTransforms.h"

#include "platform/RectMath.h"

#include <cmath>

namespace nilt {
namespace {

// A rectangle held as its four sides, so that scaling and moving treat each side alone and the
// size is derived from them. Nothing in the type keeps the minimum below the maximum; the
// functions that build one have to test that.
struct Edges {
    double minX;
    double minY;
    double maxX;
    double maxY;

    double width() const { return maxX - minX; }
    double height() const { return maxY - minY; }
    bool isFinite() const
    {
        return std::isfinite(minX) && std::isfinite(minY) && std::isfinite(maxX) && std::isfinite(maxY);
    }
    QRectF rect() const { return QRectF(minX, minY, maxX - minX, maxY - minY); }
};

// An infinite side would pass the comparison with zero, so finiteness is tested as well.
bool isUsableCanvas(QSizeF size)
{
    return std::isfinite(size.width()) && std::isfinite(size.height()) && size.width() > 0 && size.height() > 0;
}

// Zero and negative factors are refused, so scaling never mirrors a frame.
bool isUsableScale(double scale) { return std::isfinite(scale) && scale > 0; }

// Negative offsets are valid: cutting 20 off the left of a canvas moves its content by -20.
bool isUsableOffset(double dx, double dy) { return std::isfinite(dx) && std::isfinite(dy); }

// The edges of the standardised frame: every stored number and edge finite,
// with a positive width and height.
std::optional<Edges> frameEdges(const QRectF& frame)
{
    if (!RectMath::isFinite(frame))
        return std::nullopt;
    const QRectF standard = RectMath::standardized(frame);
    const Edges edges{standard.x(), standard.y(), standard.x() + standard.width(), standard.y() + standard.height()};
    // Position and size can each be finite while their sum overflows to infinity, so the edges are
    // tested as well as the stored numbers.
    if (!edges.isFinite() || !(standard.width() > 0) || !(standard.height() > 0))
        return std::nullopt;
    return edges;
}

// Made integral and clipped to the canvas; nothing when the clip is null, not
// finite or has no positive width and height.
std::optional<QRectF> integralClip(const QRectF& rect, QSizeF canvasSize)
{
    // The clip comes last so that the result cannot reach past the canvas. On a canvas of
    // fractional size the far edge can therefore be fractional again.
    const auto clip = RectMath::intersection(RectMath::integral(rect), QRectF(QPointF(0, 0), canvasSize));
    if (!clip || !RectMath::isFinite(*clip) || !(clip->width() > 0) || !(clip->height() > 0))
        return std::nullopt;
    return clip;
}

// An absent list counts as an empty one, which passes the preset checks. The result is a
// reference, either into the slice or to one shared empty list, so it must not outlive the slice.
const std::vector<ImageEditorSliceExportPreset>& presetsOf(const ImageEditorSlice& slice)
{
    static const std::vector<ImageEditorSliceExportPreset> none;
    return slice.exportPresets ? *slice.exportPresets : none;
}

// Asks each preset for a scale at the given frame and stops at the first that has none. The format
// is checked only from slicePrelude: a transform changes the frame but not the formats, so the
// second check on the new frame can leave them out.
bool presetsFit(const ImageEditorSlice& slice, const QRectF& frame, bool checkFormat)
{
    for (const ImageEditorSliceExportPreset& preset : presetsOf(slice)) {
        if ((checkFormat && !isSupportedFormat(preset.format)) || !preset.exportScale(frame))
            return false;
    }
    return true;
}

// A neutral error for the shared steps, because the three slice functions each report their own
// enum; errorFor translates it.
enum class PreludeFailure { invalidGeometry, invalidExportPreset };

// Steps shared by the three slice functions: the slice must meet its current
// canvas, and carry at most 16 presets that are all usable there.
std::expected<Edges, PreludeFailure> slicePrelude(const ImageEditorSlice& slice, QSizeF canvasSize)
{
    const auto edges = frameEdges(slice.frame);
    if (!edges)
        return std::unexpected(PreludeFailure::invalidGeometry);
    const auto current = integralClip(RectMath::standardized(slice.frame), canvasSize);
    if (!current)
        return std::unexpected(PreludeFailure::invalidGeometry);
    // The count is tested first, so an overlong list is refused without walking through it.
    if (presetsOf(slice).size() > ImageEditorSlice::maximumExportPresetCount || !presetsFit(slice, *current, true))
        return std::unexpected(PreludeFailure::invalidExportPreset);
    // The edges of the whole frame are returned, although the presets were judged on the visible
    // part. A slice from x 90 to 110 on a canvas 100 wide has its presets tested at width 10, but
    // is then scaled or moved at its full width of 20.
    return *edges;
}

// Error needs both enumerators, as the three slice enums have. For the orthogonal transform the
// result then converts into the first alternative of the failure variant.
template <typename Error>
Error errorFor(PreludeFailure failure)
{
    return failure == PreludeFailure::invalidGeometry ? Error::invalidGeometry : Error::invalidExportPreset;
}

// The frame scaled and clipped to whole pixels of the new canvas.
std::optional<QRectF> scaledClip(const Edges& edges, double sx, double sy, QSizeF newCanvasSize)
{
    // Both edges are multiplied, not the origin and the size: x 10 to 30 with a factor of 0.5
    // becomes 5 to 15. Two frames that share an edge value get the same product for it.
    const Edges scaled{edges.minX * sx, edges.minY * sy, edges.maxX * sx, edges.maxY * sy};
    // A huge factor can overflow an edge and a tiny one can bring two edges to the same number;
    // both end here.
    if (!scaled.isFinite() || scaled.minX >= scaled.maxX || scaled.minY >= scaled.maxY)
        return std::nullopt;
    return integralClip(scaled.rect(), newCanvasSize);
}

// The moved frame made integral; nothing when an edge is not finite or the
// rectangle collapses.
std::optional<QRectF> movedIntegralRect(const Edges& edges, double dx, double dy)
{
    const Edges moved{edges.minX + dx, edges.minY + dy, edges.maxX + dx, edges.maxY + dy};
    // A large offset can swallow a small size: edges 0 and 1 moved by 1e17 both become 1e17 in a
    // double.
    if (!moved.isFinite() || !(moved.minX < moved.maxX) || !(moved.minY < moved.maxY))
        return std::nullopt;
    const QRectF integral = RectMath::integral(moved.rect());
    if (!RectMath::isFinite(integral) || !(integral.width() > 0) || !(integral.height() > 0))
        return std::nullopt;
    return integral;
}

// The moved frame clipped to the new canvas: nothing inside when the two no
// longer overlap (not an error); an error only for non-finite numbers or a
// collapsed frame.
std::expected<std::optional<QRectF>, bool> movedClip(const Edges& edges, double dx, double dy, QSizeF canvasSize)
{
    const std::optional<QRectF> rect = movedIntegralRect(edges, dx, dy);
    // The bool in the error carries no meaning; callers only look at whether there is a value.
    if (!rect)
        return std::unexpected(false);
    const auto clip = RectMath::intersection(*rect, QRectF(QPointF(0, 0), canvasSize));
    // Touching is not overlapping: a frame moved to start at x 100 on a canvas 100 wide counts as
    // gone. Callers have to test twice, first for the error and then for the empty optional.
    if (!clip || !(clip->width() > 0) || !(clip->height() > 0))
        return std::optional<QRectF>();
    if (!RectMath::isFinite(*clip))
        return std::unexpected(false);
    return clip;
}

// The table of the five transforms, from the standardised frame and the
// canvas size before the transform.
QRectF transformedRect(const Edges& edges, ImageEditorCanvasOrthogonalTransform transform, QSizeF canvasSize)
{
    // These must be the sizes before the transform, since the mirrored coordinates are distances
    // from the old right or bottom side.
    const double canvasWidth = canvasSize.width();
    const double canvasHeight = canvasSize.height();
    const double w = edges.width();
    const double h = edges.height();
    switch (transform) {
    case ImageEditorCanvasOrthogonalTransform::clockwise90:
        // On a canvas 100 by 50, a frame with x 10 to 30 and y 20 to 45 goes to x 50 - 45 = 5 and
        // y 10, now 25 wide and 20 high. The old bottom side has become the left one.
        return QRectF(canvasHeight - edges.maxY, edges.minX, h, w);
    case ImageEditorCanvasOrthogonalTransform::counterclockwise90:
        // The same frame goes to x 20 and y 100 - 30 = 70, because the old right side becomes the
        // top.
        return QRectF(edges.minY, canvasWidth - edges.maxX, h, w);
    case ImageEditorCanvasOrthogonalTransform::rotate180:
        return QRectF(canvasWidth - edges.maxX, canvasHeight - edges.maxY, w, h);
    case ImageEditorCanvasOrthogonalTransform::flipHorizontal:
        return QRectF(canvasWidth - edges.maxX, edges.minY, w, h);
    case ImageEditorCanvasOrthogonalTransform::flipVertical:
        return QRectF(edges.minX, canvasHeight - edges.maxY, w, h);
    }
    // Reached only by a value without a case above; the frame then stays as it is.
    return edges.rect();
}

bool hasFiniteEdgesAndArea(const QRectF& rect)
{
    return RectMath::isFinite(rect) && std::isfinite(rect.x() + rect.width()) && std::isfinite(rect.y() + rect.height())
           && rect.width() > 0 && rect.height() > 0;
}

// Edges exactly on the border count as inside, and there is no tolerance beyond it.
bool liesWithin(const QRectF& rect, QSizeF canvasSize)
{
    return rect.x() >= 0 && rect.y() >= 0 && rect.x() + rect.width() <= canvasSize.width()
           && rect.y() + rect.height() <= canvasSize.height();
}

// The slice is taken by value, so the caller's object stays as it was and the other fields are
// carried over.
ImageEditorSlice withFrame(ImageEditorSlice slice, const QRectF& frame)
{
    slice.frame = frame;
    return slice;
}

ImageEditorHotspot withFrame(ImageEditorHotspot hotspot, const QRectF& frame)
{
    hotspot.frame = frame;
    return hotspot;
}

} // namespace

std::expected<ImageEditorSlice, ImageEditorSliceImageSizeScalingError>
scaledForImageResize(const ImageEditorSlice& slice, double sx, double sy, QSizeF oldCanvasSize, QSizeF newCanvasSize)
{
    using Error = ImageEditorSliceImageSizeScalingError;
    // The factors are taken as given and are not compared with the ratio of the two canvas sizes.
    if (!isUsableCanvas(oldCanvasSize) || !isUsableCanvas(newCanvasSize) || !isUsableScale(sx) || !isUsableScale(sy))
        return std::unexpected(Error::invalidGeometry);
    const auto edges = slicePrelude(slice, oldCanvasSize);
    if (!edges)
        return std::unexpected(errorFor<Error>(edges.error()));
    const auto frame = scaledClip(*edges, sx, sy, newCanvasSize);
    // A preset broken by the new size refuses the resize as a geometry failure.
    if (!frame || !presetsFit(slice, *frame, false))
        return std::unexpected(Error::invalidGeometry);
    return withFrame(slice, *frame);
}

std::expected<std::optional<ImageEditorSlice>, ImageEditorSliceCanvasResizeError>
resizedForCanvas(const ImageEditorSlice& slice, double dx, double dy, QSizeF oldCanvasSize, QSizeF newCanvasSize)
{
    using Error = ImageEditorSliceCanvasResizeError;
    if (!isUsableCanvas(oldCanvasSize) || !isUsableCanvas(newCanvasSize) || !isUsableOffset(dx, dy))
        return std::unexpected(Error::invalidGeometry);
    const auto edges = slicePrelude(slice, oldCanvasSize);
    if (!edges)
        return std::unexpected(errorFor<Error>(edges.error()));
    const auto clip = movedClip(*edges, dx, dy, newCanvasSize);
    if (!clip)
        return std::unexpected(Error::invalidGeometry);
    // Reported as success without a slice, and before the presets are tested, since there is no
    // frame left to test them on.
    if (!*clip)
        return std::optional<ImageEditorSlice>();
    // Clipping can shorten the constrained side and so push the scale out of range. Unlike in the
    // image resize, this is reported as a preset error.
    if (!presetsFit(slice, **clip, false))
        return std::unexpected(Error::invalidExportPreset);
    return std::optional(withFrame(slice, **clip));
}

std::expected<ImageEditorSlice, ImageEditorSliceOrthogonalTransformFailure>
orthogonallyTransformed(const ImageEditorSlice& slice, ImageEditorCanvasOrthogonalTransform transform,
                        QSizeF canvasSize)
{
    using Error = ImageEditorSliceOrthogonalTransformError;
    // Runs before the slice is looked at, so a failure here takes precedence over a bad slice. Its
    // error passes through unchanged.
    const auto newCanvasSize = transformedCanvasSize(transform, canvasSize);
    if (!newCanvasSize)
        return std::unexpected(newCanvasSize.error());
    const auto edges = slicePrelude(slice, canvasSize);
    if (!edges)
        return std::unexpected(errorFor<Error>(edges.error()));
    const QRectF rotated = transformedRect(*edges, transform, canvasSize);
    if (!hasFiniteEdgesAndArea(rotated))
        return std::unexpected(Error::invalidGeometry);
    // A slice that hung over the old canvas comes back cut to the part inside, so turning it back
    // does not restore the rest.
    const auto frame = integralClip(rotated, *newCanvasSize);
    if (!frame)
        return std::unexpected(Error::invalidGeometry);
    // A quarter turn swaps the sides: a preset for width 200 on a slice 100 by 50 goes from scale
    // 2 to scale 4.
    if (!presetsFit(slice, *frame, false))
        return std::unexpected(Error::invalidExportPreset);
    return withFrame(slice, *frame);
}

std::expected<ImageEditorHotspot, ImageEditorHotspotImageSizeScalingError>
scaledForImageResize(const ImageEditorHotspot& hotspot, double sx, double sy, QSizeF newCanvasSize)
{
    using Error = ImageEditorHotspotImageSizeScalingError;
    if (!isUsableCanvas(newCanvasSize) || !isUsableScale(sx) || !isUsableScale(sy))
        return std::unexpected(Error::invalidGeometry);
    const auto edges = frameEdges(hotspot.frame);
    if (!edges)
        return std::unexpected(Error::invalidGeometry);
    // A hotspot that ends up outside the new canvas is an error here, whereas resizedForCanvas
    // returns an empty success for it.
    const auto frame = scaledClip(*edges, sx, sy, newCanvasSize);
    if (!frame)
        return std::unexpected(Error::invalidGeometry);
    return withFrame(hotspot, *frame);
}

std::expected<std::optional<ImageEditorHotspot>, ImageEditorHotspotCanvasResizeError>
resizedForCanvas(const ImageEditorHotspot& hotspot, double dx, double dy, QSizeF newCanvasSize)
{
    using Error = ImageEditorHotspotCanvasResizeError;
    if (!isUsableCanvas(newCanvasSize) || !isUsableOffset(dx, dy))
        return std::unexpected(Error::invalidGeometry);
    const auto edges = frameEdges(hotspot.frame);
    if (!edges)
        return std::unexpected(Error::invalidGeometry);
    const auto clip = movedClip(*edges, dx, dy, newCanvasSize);
    if (!clip)
        return std::unexpected(Error::invalidGeometry);
    if (!*clip)
        return std::optional<ImageEditorHotspot>();
    return std::optional(withFrame(hotspot, **clip));
}

std::expected<ImageEditorHotspot, ImageEditorHotspotOrthogonalTransformError>
orthogonallyTransformed(const ImageEditorHotspot& hotspot, ImageEditorCanvasOrthogonalTransform transform,
                        QSizeF canvasSize)
{
    using Error = ImageEditorHotspotOrthogonalTransformError;
    const auto newCanvasSize = transformedCanvasSize(transform, canvasSize);
    if (!newCanvasSize)
        return std::unexpected(newCanvasSize.error());
    const auto edges = frameEdges(hotspot.frame);
    if (!edges
        || !(edges->minX >= 0 && edges->minY >= 0 && edges->maxX <= canvasSize.width()
             && edges->maxY <= canvasSize.height()))
        return std::unexpected(Error::invalidGeometry);
    // Not clipped, hence the second containment test: making the frame integral could move an edge
    // past a canvas of fractional size, and such a hotspot is refused rather than cut.
    const QRectF frame = RectMath::integral(transformedRect(*edges, transform, canvasSize));
    if (!hasFiniteEdgesAndArea(frame) || !liesWithin(frame, *newCanvasSize))
        return std::unexpected(Error::invalidGeometry);
    return withFrame(hotspot, frame);
}

} // namespace nilt
