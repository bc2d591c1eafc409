/*
 * Turns or mirrors the whole document in one undoable edit. The five commands at the end pass a
 * transform and a history title to applyCanvasOrthogonalTransform, which maps slices, hotspots and
 * layers onto copies and replaces the document only when all of them have succeeded. Two
 * coordinate spaces are in play: frames are mapped against the old canvas size, while shape and
 * mask points are mapped against the layer image's own size. Both mappings need the sizes from
 * before the transform.
 */
#include "canvas/rotation/ImageEditorCanvasRotation.h"

#include "document/ImageEditorSliceTransforms.h"
#include "document/ImageEditorTextContent.h"
#include "editor/ImageEditorEdit.h"
#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/export/ImageEditorSliceExportSync.h"
#include "editor/import/ImageEditorResizeTargets.h"
#include "editor/layers/ImageEditorShapePointMapping.h"
#include "platform/L10n.h"

#include <QImage>
#include <QRectF>
#include <QTransform>

#include <cmath>
#include <utility>
#include <vector>

namespace nilt {
namespace {

using Transform = ImageEditorCanvasOrthogonalTransform;

// True for the quarter turns, where width and height change places.
bool swapsSides(Transform transform)
{
    return transform == Transform::clockwise90 || transform == Transform::counterclockwise90;
}

QRectF transformedRect(const QRectF& rect, Transform transform, QSizeF canvas)
{
    // The formulas below read right and bottom as the larger edges, which holds only for a
    // normalised rect.
    const QRectF r = rect.normalized();
    const double w = canvas.width();
    const double h = canvas.height();
    switch (transform) {
    case Transform::clockwise90:
        // The old bottom edge becomes the new left edge. On a 100 x 50 canvas, the rect at (10, 5)
        // sized 20 x 10 has its bottom at 15, so it lands at (35, 10) sized 10 x 20.
        return {h - r.bottom(), r.left(), r.height(), r.width()};
    case Transform::counterclockwise90:
        return {r.top(), w - r.right(), r.height(), r.width()};
    case Transform::rotate180:
        return {w - r.right(), h - r.bottom(), r.width(), r.height()};
    case Transform::flipHorizontal:
        return {w - r.right(), r.top(), r.width(), r.height()};
    case Transform::flipVertical:
        return {r.left(), h - r.bottom(), r.width(), r.height()};
    }
    return r;
}

// A point of an image of `size` where the transform takes it in the
// transformed image.
QPointF transformedPoint(QPointF p, Transform transform, QSizeF size)
{
    // Points are positions on a continuous plane, not pixel indices, so a mirror takes x = 0 to w
    // and not to w - 1. The cases must agree with transformedRect, or content would drift from its
    // frame.
    const double w = size.width();
    const double h = size.height();
    switch (transform) {
    case Transform::clockwise90:
        return {h - p.y(), p.x()};
    case Transform::counterclockwise90:
        return {p.y(), w - p.x()};
    case Transform::rotate180:
        return {w - p.x(), h - p.y()};
    case Transform::flipHorizontal:
        return {w - p.x(), p.y()};
    case Transform::flipVertical:
        return {p.x(), h - p.y()};
    }
    return p;
}

// The turn of a text layer composed with the canvas's: the new turn is the
// canvas transform after the old one (a mirror reverses the turn).
void turnText(ImageEditorTextContent& content, Transform transform)
{
    const int turns = content.normalizedQuarterTurns();
    switch (transform) {
    case Transform::clockwise90:
        content.quarterTurns = (turns + 1) % 4;
        return;
    case Transform::counterclockwise90:
        // Adding 3 is one turn back modulo 4, without a negative operand for the remainder.
        content.quarterTurns = (turns + 3) % 4;
        return;
    case Transform::rotate180:
        content.quarterTurns = (turns + 2) % 4;
        return;
    case Transform::flipHorizontal:
        // Mirroring reverses the direction of the turn: one quarter turn becomes three, and none
        // stays none.
        content.quarterTurns = (4 - turns) % 4;
        content.isMirrored = !content.isMirrored;
        return;
    case Transform::flipVertical:
        // A vertical flip is a horizontal flip plus a half turn, hence 4 - turns + 2. An upright
        // text gets two turns and the mirror flag, and a text with one turn keeps one.
        content.quarterTurns = (6 - turns) % 4;
        content.isMirrored = !content.isMirrored;
        return;
    }
}

// The points a layer is drawn from follow its pixels: a shape's path and
// the vector mask are redrawn from them at the transformed image's size.
void transformContent(ImageEditorLayer& layer, Transform transform, QSizeF imageSize)
{
    const auto map = [&](QPointF p) { return transformedPoint(p, transform, imageSize); };
    if (layer.vectorMask)
        mapShapePoints(layer.vectorMask.edit(), map);
    if (const auto* shape = layer.kind.get<ImageEditorLayerKind::Shape>()) {
        // The content is changed on a copy and then put back as a new kind, since the pointer
        // gives read-only access.
        ImageEditorShapeContent content = shape->content;
        mapShapePoints(content, map);
        layer.kind = ImageEditorLayerKind::Shape{std::move(content)};
    }
    if (const auto* text = layer.kind.get<ImageEditorLayerKind::Text>()) {
        // Text keeps its words and layout and is shown turned, rather than
        // laid out again in the turned box.
        ImageEditorTextContent content = text->content;
        turnText(content, transform);
        layer.kind = ImageEditorLayerKind::Text{std::move(content)};
    }
}

// NaN, infinite and empty frames are all refused.
bool isValidFrame(const QRectF& frame)
{
    return std::isfinite(frame.x()) && std::isfinite(frame.y()) && std::isfinite(frame.width())
           && std::isfinite(frame.height()) && frame.width() > 0 && frame.height() > 0;
}

// Tells a bitmap that should have been transformable from one that was unusable to begin with, so
// that callers can choose the right status message.
bool hasSoundBitmap(const PlatformImage& image)
{
    return image.hasBitmap() && image.size.width() > 0 && image.size.height() > 0;
}

} // namespace

std::optional<PlatformImage> orthogonallyTransformedImage(const PlatformImage& image, Transform transform)
{
    // The size is stored apart from the bitmap, so it has to be transposed along with the pixels.
    const QSizeF size = swapsSides(transform) ? image.size.transposed() : image.size;
    // The negated comparison also catches NaN, which a plain <= 0 would let through.
    if (!(size.width() > 0) || !(size.height() > 0))
        return std::nullopt;
    // An image without a bitmap is not a failure: it stays empty and only its size is turned.
    if (image.bitmap.isNull())
        return PlatformImage(size, QImage());
    // Quarter and half turns and mirrors move whole pixels: QImage's
    // dedicated paths copy them exactly, without resampling.
    QImage bitmap;
    switch (transform) {
    case Transform::clockwise90:
        // Positive angles turn clockwise because y points down.
        bitmap = image.bitmap.transformed(QTransform().rotate(90));
        break;
    case Transform::counterclockwise90:
        bitmap = image.bitmap.transformed(QTransform().rotate(-90));
        break;
    case Transform::rotate180:
        // Mirroring on both axes equals a half turn.
        bitmap = image.bitmap.mirrored(true, true);
        break;
    case Transform::flipHorizontal:
        bitmap = image.bitmap.mirrored(true, false);
        break;
    case Transform::flipVertical:
        bitmap = image.bitmap.mirrored(false, true);
        break;
    }
    // QImage returns a null image when it cannot allocate the result.
    if (bitmap.isNull())
        return std::nullopt;
    return PlatformImage(size, std::move(bitmap));
}

bool applyCanvasOrthogonalTransform(ImageEditorViewModel& viewModel, Transform transform, const QString& historyTitle)
{
    const ImageEditorDocument& current = viewModel.document.get();
    const auto fail = [&] {
        setStatus(viewModel, "imageEditor.status.operationFailed");
        return false;
    };
    // A bitmap of a sound size that does not turn is one there was no memory
    // for.
    const auto failToTurn = [&](const PlatformImage& image) {
        if (!hasSoundBitmap(image))
            return fail();
        setStatus(viewModel, "imageEditor.status.canvasTransformOutOfMemory");
        return false;
    };
    const QSizeF oldCanvas = current.canvasSize;
    const auto newCanvas = transformedCanvasSize(transform, oldCanvas);
    if (!newCanvas)
        return fail();

    // Everything is carried on copies first: a failure anywhere leaves the
    // document, the histories and the editor state as they were.
    std::vector<ImageEditorSlice> slices;
    slices.reserve(current.slices.size());
    for (const ImageEditorSlice& slice : current.slices) {
        // Slices and hotspots are mapped against the old canvas; one that cannot be mapped stops
        // the whole operation.
        auto moved = orthogonallyTransformed(slice, transform, oldCanvas);
        if (!moved)
            return fail();
        slices.push_back(std::move(*moved));
    }
    std::vector<ImageEditorHotspot> hotspots;
    hotspots.reserve(current.hotspots.size());
    for (const ImageEditorHotspot& hotspot : current.hotspots) {
        auto moved = orthogonallyTransformed(hotspot, transform, oldCanvas);
        if (!moved)
            return fail();
        hotspots.push_back(std::move(*moved));
    }
    // The selection is kept if its id is still among the moved hotspots; otherwise it falls to the
    // first one, or to none when the list is empty. With nothing selected, nothing becomes
    // selected.
    std::optional<QUuid> selectedHotspot = viewModel.workspace.selectedHotspotID.get();
    if (selectedHotspot) {
        bool kept = false;
        for (const ImageEditorHotspot& hotspot : hotspots)
            kept = kept || hotspot.id == *selectedHotspot;
        if (!kept)
            selectedHotspot = hotspots.empty() ? std::nullopt : std::optional<QUuid>(hotspots.front().id);
    }

    std::vector<ImageEditorLayer> layers;
    layers.reserve(current.layers.size());
    for (const ImageEditorLayer& layer : current.layers) {
        if (!isValidFrame(layer.frame))
            return fail();
        auto image = orthogonallyTransformedImage(layer.image, transform);
        if (!image)
            return failToTurn(layer.image);
        // Starting from a full copy carries over every layer property that is not replaced below.
        ImageEditorLayer next = layer;
        next.image = std::move(*image);
        next.frame = transformedRect(layer.frame, transform, oldCanvas);
        if (layer.mask) {
            // A mask with an empty side is dropped; one there is no memory
            // to turn fails the whole turn rather than be lost.
            auto mask = orthogonallyTransformedImage(*layer.mask, transform);
            // Only a mask with a sound bitmap fails the turn; any other untransformable mask
            // reaches setMask as an empty optional.
            if (!mask && hasSoundBitmap(*layer.mask)) {
                setStatus(viewModel, "imageEditor.status.canvasTransformOutOfMemory");
                return false;
            }
            next.setMask(std::move(mask));
        }
        // Must be the size of the old image. The image in next has already been turned, and its
        // swapped sides would misplace the points on a quarter turn.
        transformContent(next, transform, layer.image.size);
        // Checked a second time because the new frame comes from arithmetic with the canvas size.
        if (!isValidFrame(next.frame))
            return fail();
        layers.push_back(std::move(next));
    }

    ImageEditorDocument next = current;
    next.canvasSize = *newCanvas;
    next.layers = std::move(layers);
    next.slices = std::move(slices);
    next.hotspots = std::move(hotspots);
    // The selection is cleared rather than transformed.
    next.selection.reset();
    // The edit is opened before the document is replaced and committed after the last sync, so the
    // new document and the state that depends on it change within one edit. Every failure returns
    // earlier, before an edit exists.
    ImageEditorEdit edit(viewModel);
    viewModel.document = std::move(next);
    // Both sync calls take only the view model, so they must come after the assignment to work
    // from the new canvas and slices.
    syncExportSettingsWithSelectedSlice(viewModel);
    viewModel.workspace.selectedHotspotID = selectedHotspot;
    syncResizeTargetsToCanvas(viewModel);
    edit.commit(historyTitle);
    return true;
}

// Like the four commands below, returns false after setting a status message when the transform
// could not be carried out.
bool rotateCanvasClockwise(ImageEditorViewModel& viewModel)
{
    return applyCanvasOrthogonalTransform(viewModel, Transform::clockwise90,
                                          L10n::string(QStringLiteral("imageEditor.history.rotateClockwise")));
}

bool rotateCanvasCounterclockwise(ImageEditorViewModel& viewModel)
{
    return applyCanvasOrthogonalTransform(viewModel, Transform::counterclockwise90,
                                          L10n::string(QStringLiteral("imageEditor.history.rotateCounterclockwise")));
}

// Done as one transform with a single commit, not as two quarter turns, so it is one history step.
bool rotateCanvas180(ImageEditorViewModel& viewModel)
{
    return applyCanvasOrthogonalTransform(viewModel, Transform::rotate180,
                                          L10n::string(QStringLiteral("imageEditor.history.rotate180")));
}

// Exchanges left and right and leaves vertical positions alone; a second call puts frames and
// points back, though the cleared selection does not return.
bool flipCanvasHorizontal(ImageEditorViewModel& viewModel)
{
    return applyCanvasOrthogonalTransform(viewModel, Transform::flipHorizontal,
                                          L10n::string(QStringLiteral("imageEditor.history.flipHorizontal")));
}

// Exchanges top and bottom. Text layers take part through their turn and mirror flag, so their
// words stay editable.
bool flipCanvasVertical(ImageEditorViewModel& viewModel)
{
    return applyCanvasOrthogonalTransform(viewModel, Transform::flipVertical,
                                          L10n::string(QStringLiteral("imageEditor.history.flipVertical")));
}

} // namespace nilt
