/*
 * Keeps a clone source slot's transform inside its limits and works out the offset at which a
 * sampled stroke reads. The scale setters go through one clamp; when the axes are linked, they
 * first take the ratio of the two scales, limit the requested axis so that the other one fits as
 * well, and derive that other one from it. The offset resolution is separate and touches no slot:
 * it takes the stored offset as an argument and hands back the one to store.
 */
#include "editor/paint/ImageEditorCloneSourceSlotState.h"

#include <algorithm>
#include <cmath>

namespace nilt {
namespace {

// A ratio that is not a number (scales of 0/0 stored from outside) acts as
// the smallest one, so every bound derived from it stays finite.
double usableRatio(double ratio) { return std::isnan(ratio) ? 0.0001 : std::max(ratio, 0.0001); }

} // namespace

bool ImageEditorCloneSourceSlotState::resetTransform()
{
    if (hasIdentityTransform())
        return false;
    flipsHorizontally = false;
    flipsVertically = false;
    horizontalScalePercent = 100;
    verticalScalePercent = 100;
    rotationDegrees = 0;
    return true;
}

void ImageEditorCloneSourceSlotState::setUniformScalePercent(double percent)
{
    horizontalScalePercent = clampedScalePercent(percent);
    verticalScalePercent = horizontalScalePercent;
}

void ImageEditorCloneSourceSlotState::setHorizontalScalePercent(double percent)
{
    if (!scalesLinked) {
        horizontalScalePercent = clampedScalePercent(percent);
        return;
    }
    // The ratio has to be taken before the horizontal scale is overwritten. With 100 and 200 the
    // ratio is 2, so a request for 300 is limited to 200 and the vertical scale becomes 400.
    const double ratio = verticalScalePercent / horizontalScalePercent;
    horizontalScalePercent = linkedScalePercent(percent, ratio);
    // Clamped again only against rounding: the linked value already keeps
    // the follower inside the range.
    verticalScalePercent = clampedScalePercent(usableRatio(ratio) * horizontalScalePercent);
}

void ImageEditorCloneSourceSlotState::setVerticalScalePercent(double percent)
{
    if (!scalesLinked) {
        verticalScalePercent = clampedScalePercent(percent);
        return;
    }
    // The ratio is the other way round here, follower over the axis being set, as
    // linkedScalePercent expects.
    const double ratio = horizontalScalePercent / verticalScalePercent;
    verticalScalePercent = linkedScalePercent(percent, ratio);
    horizontalScalePercent = clampedScalePercent(usableRatio(ratio) * verticalScalePercent);
}

void ImageEditorCloneSourceSlotState::setScale(std::optional<double> horizontalPercent,
                                               std::optional<double> verticalPercent, std::optional<bool> linked)
{
    // Set before the scales, because the single-axis setters below read it.
    if (linked)
        scalesLinked = *linked;
    // Written directly rather than through the two setters: with the link on, the second call
    // would move the axis that the first had just set.
    if (horizontalPercent && verticalPercent) {
        horizontalScalePercent = clampedScalePercent(*horizontalPercent);
        verticalScalePercent = clampedScalePercent(*verticalPercent);
    } else if (horizontalPercent) {
        setHorizontalScalePercent(*horizontalPercent);
    } else if (verticalPercent) {
        setVerticalScalePercent(*verticalPercent);
    }
}

void ImageEditorCloneSourceSlotState::setRotationDegrees(double degrees)
{
    // std::clamp would let NaN through, hence the test first; it also sends an infinity to 0
    // instead of to a limit.
    rotationDegrees = std::isfinite(degrees) ? std::clamp(degrees, minimumRotationDegrees, maximumRotationDegrees) : 0;
}

double ImageEditorCloneSourceSlotState::clampedScalePercent(double percent)
{
    return std::isfinite(percent) ? std::clamp(percent, minimumScalePercent, maximumScalePercent) : 100;
}

double ImageEditorCloneSourceSlotState::linkedScalePercent(double requested, double ratio)
{
    const double r = usableRatio(ratio);
    // These bounds are the range of this axis for which the follower stays in range too. At a
    // ratio of 0.5 they are 50 and 400, so a request for 30 gives 50 and the follower gets 25. Two
    // scales inside 25...400 have a ratio from 1/16 to 16, and for those the lower bound does not
    // pass the upper.
    const double lower = std::max(minimumScalePercent / r, minimumScalePercent);
    const double upper = std::min(maximumScalePercent / r, maximumScalePercent);
    return std::min(std::max(clampedScalePercent(requested), lower), upper);
}

ImageEditorSampledBrushOffsetResolution::ImageEditorSampledBrushOffsetResolution(
    bool isAligned, std::optional<QSizeF> storedAlignedOffset, QPointF sourcePoint, QPointF strokeStartPoint)
{
    // A source at (10, 10) and a stroke starting at (50, 30) give (-40, -20), which added to the
    // start point leads back to the source.
    const QSizeF fromStart(sourcePoint.x() - strokeStartPoint.x(), sourcePoint.y() - strokeStartPoint.y());
    if (!isAligned) {
        canvasOffset = fromStart;
        return;
    }
    // A stored offset wins wherever this stroke starts. It is also handed back unchanged, so a
    // caller can store the result after the first stroke and after later ones alike.
    canvasOffset = storedAlignedOffset.value_or(fromStart);
    nextAlignedOffset = canvasOffset;
}

} // namespace nilt
