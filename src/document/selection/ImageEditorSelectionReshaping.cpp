/*
 * Reshapes a selection in three steps: it is drawn into a mask at the canvas pixel size, one mask
 * operation runs on that mask, and the outcome becomes a raster selection again. Two helpers hold
 * these steps and differ in what a failure gives: replacingMask returns nothing, keepingOnFailure
 * returns the selection it was given. The public functions bind their parameters into a lambda for
 * one of them, while scaling runs the steps itself because it also needs the boxes before and
 * after.
 */
#include "document/selection/ImageEditorSelectionReshaping.h"

#include "document/selection/ImageEditorSelectionCombining.h"
#include "document/selection/ImageEditorSelectionMaskOperations.h"
#include "document/selection/ImageEditorSelectionRasterization.h"

#include <cmath>
#include <functional>

namespace nilt {
namespace {

namespace Ops = ImageEditorSelectionMaskOperations;
using MaskOperation = std::function<std::optional<ImageEditorSelectionMask>(const ImageEditorSelectionMask&)>;

// Gives nothing from three points: no mask at this canvas size, no result from the operation, or
// no selection from the resulting mask. The caller cannot tell a failure from an emptied
// selection.
std::optional<ImageEditorSelection> replacingMask(const ImageEditorSelection& selection, QSizeF canvasSize,
                                                  const MaskOperation& operation)
{
    const std::optional<ImageEditorSelectionMask> mask = rasterizedMask(selection, canvasSize);
    if (!mask)
        return std::nullopt;
    std::optional<ImageEditorSelectionMask> result = operation(*mask);
    if (!result)
        return std::nullopt;
    return rasterSelection(std::move(*result), canvasSize);
}

// The frame of the operations that fall back to the selection as it was
// when they cannot work, though an empty result still means no selection.
std::optional<ImageEditorSelection> keepingOnFailure(const ImageEditorSelection& selection, qint64 amount,
                                                     QSizeF canvasSize, const MaskOperation& operation)
{
    // Tested before the mask is made, so an outline selection comes back as an outline, and the
    // operation never sees an amount below 1.
    if (amount <= 0)
        return selection;
    const std::optional<ImageEditorSelectionMask> mask = rasterizedMask(selection, canvasSize);
    if (!mask)
        return selection;
    std::optional<ImageEditorSelectionMask> result = operation(*mask);
    if (!result)
        return selection;
    // Passed on even when it is nothing: a selection contracted away is a valid outcome, unlike
    // the failures above.
    return rasterSelection(std::move(*result), canvasSize);
}

// Converts mask pixels to canvas units, with a factor for each axis because the mask sides are
// rounded. A canvas 99.5 wide has a mask 100 wide, so sx is 0.995 and a box at x 20, 40 wide,
// becomes 19.9 and 39.8. The divisions rely on mask sides of at least 1, which rasterizedMask
// gives.
QRectF toCanvas(const QRect& box, const ImageEditorSelectionMask& mask, QSizeF canvasSize)
{
    const double sx = canvasSize.width() / double(mask.width);
    const double sy = canvasSize.height() / double(mask.height);
    return QRectF(box.x() * sx, box.y() * sy, box.width() * sx, box.height() * sy);
}

} // namespace

std::optional<ImageEditorSelection> expanded(const ImageEditorSelection& selection, qint64 radius, QSizeF canvasSize)
{
    return keepingOnFailure(selection, radius, canvasSize,
                            [radius](const ImageEditorSelectionMask& m) { return Ops::dilated(m, radius); });
}

std::optional<ImageEditorSelection> contracted(const ImageEditorSelection& selection, qint64 radius, QSizeF canvasSize)
{
    return keepingOnFailure(selection, radius, canvasSize,
                            [radius](const ImageEditorSelectionMask& m) { return Ops::eroded(m, radius); });
}

std::optional<ImageEditorSelection> feathered(const ImageEditorSelection& selection, qint64 radius, QSizeF canvasSize)
{
    return keepingOnFailure(selection, radius, canvasSize,
                            [radius](const ImageEditorSelectionMask& m) { return Ops::boxBlurred(m, radius); });
}

std::optional<ImageEditorSelection> bordered(const ImageEditorSelection& selection, qint64 width, QSizeF canvasSize)
{
    return keepingOnFailure(selection, width, canvasSize,
                            [width](const ImageEditorSelectionMask& m) { return Ops::borderRing(m, width); });
}

std::optional<ImageEditorSelection> smoothed(const ImageEditorSelection& selection, qint64 radius, QSizeF canvasSize)
{
    // A radius of 40 runs as 16. The cap leaves values of 0 or less alone, and keepingOnFailure
    // returns for those before r is used.
    const qint64 r = std::min<qint64>(radius, 16);
    return keepingOnFailure(selection, radius, canvasSize,
                            [r](const ImageEditorSelectionMask& m) { return Ops::smoothed(m, r); });
}

std::optional<ImageEditorSelection> holesFilled(const ImageEditorSelection& selection, QSizeF canvasSize)
{
    return replacingMask(selection, canvasSize, [](const ImageEditorSelectionMask& m) { return Ops::holesFilled(m); });
}

// Unlike the amounts given to keepingOnFailure, a threshold of 0 or less is not caught here; it
// reaches the operation as given.
std::optional<ImageEditorSelection> speckleRemoved(const ImageEditorSelection& selection, qint64 threshold,
                                                   QSizeF canvasSize)
{
    return replacingMask(selection, canvasSize,
                         [threshold](const ImageEditorSelectionMask& m) { return Ops::speckleRemoved(m, threshold); });
}

std::optional<ImageEditorSelection> translated(const ImageEditorSelection& selection, double dx, double dy,
                                               QSizeF canvasSize)
{
    const double w = canvasSize.width();
    const double h = canvasSize.height();
    // Finiteness has to be tested separately, because comparisons with NaN are false and would let
    // it through. On a canvas 100 wide, a dx of 100 or -100 gives nothing and 99.5 goes on.
    if (!std::isfinite(dx) || !std::isfinite(dy) || !std::isfinite(w) || !std::isfinite(h) || w <= 0 || h <= 0
        || std::abs(dx) >= w || std::abs(dy) >= h)
        return std::nullopt;
    // Both axes must be this small: a move of 0.01 by 0.5 is carried out on both. Returning here
    // also keeps an outline from being turned into pixels.
    if (std::abs(dx) <= 0.01 && std::abs(dy) <= 0.01)
        return selection;
    // Capturing by reference relies on replacingMask running the operation before it returns.
    return replacingMask(selection, canvasSize,
                         [&](const ImageEditorSelectionMask& m) { return Ops::translated(m, dx, dy, w, h); });
}

std::optional<ImageEditorSelection> flipped(const ImageEditorSelection& selection, bool horizontal, QSizeF canvasSize)
{
    return replacingMask(selection, canvasSize,
                         [horizontal](const ImageEditorSelectionMask& m) { return Ops::flipped(m, horizontal); });
}

std::optional<ImageEditorSelection> rotatedQuarterTurns(const ImageEditorSelection& selection, qint64 quarterTurns,
                                                        QSizeF canvasSize)
{
    return replacingMask(selection, canvasSize, [quarterTurns](const ImageEditorSelectionMask& m) {
        return Ops::rotatedQuarterTurns(m, quarterTurns);
    });
}

std::optional<ImageEditorSelectionScaleGeometry> scaleGeometry(const ImageEditorSelection& selection, double factor,
                                                               QSizeF canvasSize)
{
    // The negated comparisons also refuse a NaN side or factor, since NaN > 0 is false.
    if (!(canvasSize.width() > 0) || !(canvasSize.height() > 0) || !std::isfinite(factor) || !(factor > 0))
        return std::nullopt;
    const std::optional<ImageEditorSelectionMask> mask = rasterizedMask(selection, canvasSize);
    if (!mask)
        return std::nullopt;
    std::optional<Ops::ScaledMask> result = Ops::scaledAboutCenter(*mask, factor);
    if (!result)
        return std::nullopt;
    // Both boxes are scaled by the size of the input mask, so neither depends on result->mask,
    // which is moved from below.
    const QRectF source = toCanvas(result->sourceBox, *mask, canvasSize);
    const QRectF destination = toCanvas(result->destinationBox, *mask, canvasSize);
    std::optional<ImageEditorSelection> scaledSelection = rasterSelection(std::move(result->mask), canvasSize);
    if (!scaledSelection)
        return std::nullopt;
    return ImageEditorSelectionScaleGeometry{std::move(*scaledSelection), source, destination};
}

std::optional<ImageEditorSelection> scaled(const ImageEditorSelection& selection, double factor, QSizeF canvasSize)
{
    // NaN takes this path too, while an infinite factor passes and gets nothing from
    // scaleGeometry.
    if (!(factor > 0))
        return selection;
    std::optional<ImageEditorSelectionScaleGeometry> geometry = scaleGeometry(selection, factor, canvasSize);
    if (!geometry)
        return std::nullopt;
    return std::move(geometry->selection);
}

std::optional<ImageEditorSelection> fittedToCanvas(const ImageEditorSelection& selection, QSizeF canvasSize)
{
    return replacingMask(selection, canvasSize,
                         [](const ImageEditorSelectionMask& m) { return Ops::fittedToCanvas(m); });
}

} // namespace nilt
