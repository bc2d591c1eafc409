/*
 * Turns single style values into edits of the selected shapes, each handed to
 * editSelectedShapeStyles as a small function that writes one field. Plain numbers pass through
 * setNumber, which rejects or clamps them first, while colours, enums and dash lengths go through
 * setField as given. Gradient values take a longer path: editGradient reads the primary shape's
 * gradient, changes and normalises it, then stores the whole result. No state is kept here between
 * calls.
 */
#include "vector/ImageEditorShapeStyleSetters.h"

#include "document/ImageEditorShapeContent.h"
#include "document/adjustments/ImageEditorGradientFillContent.h"
#include "vector/ImageEditorShapeStyleEditing.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace nilt {
namespace {

using Content = ImageEditorShapeContent;

void setNumber(ImageEditorViewModel& viewModel, double value, double minimum, double maximum, double Content::*field)
{
    // Must come before the clamp, which would pass NaN through and turn an infinity into one of
    // the limits.
    if (!std::isfinite(value))
        return;
    // With limits 0 and 1, an opacity of 1.4 is stored as 1 and -0.2 as 0.
    const double clamped = std::clamp(value, minimum, maximum);
    // The lambda holds references to locals, so it may only run before this call returns.
    editSelectedShapeStyles(viewModel, [&](Content& content) { content.*field = clamped; });
}

template <typename T>
void setField(ImageEditorViewModel& viewModel, const T& value, T Content::*field)
{
    editSelectedShapeStyles(viewModel, [&](Content& content) { content.*field = value; });
}

// The gradient is read and normalised once, before any layer is edited, so all targets receive the
// same one. A target with its own colour stops loses them, even when only the angle was meant to
// change.
void editGradient(ImageEditorViewModel& viewModel, const std::function<void(ImageEditorGradientFillContent&)>& change)
{
    ImageEditorGradientFillContent gradient = selectedShapeGradientFill(viewModel);
    change(gradient);
    const ImageEditorGradientFillContent stored = normalized(gradient);
    editSelectedShapeStyles(viewModel, [&](Content& content) { content.fillGradient = stored; });
}

} // namespace

void setSelectedShapeFillOpacity(ImageEditorViewModel& viewModel, double opacity)
{
    setNumber(viewModel, opacity, 0, 1, &Content::fillOpacity);
}

void setSelectedShapeStrokeColor(ImageEditorViewModel& viewModel, const RGBAColor& color)
{
    setField(viewModel, color, &Content::strokeColor);
}

void setSelectedShapeStrokeOpacity(ImageEditorViewModel& viewModel, double opacity)
{
    setNumber(viewModel, opacity, 0, 1, &Content::strokeOpacity);
}

void setSelectedShapeStrokeWidth(ImageEditorViewModel& viewModel, double width)
{
    // The huge maximum leaves any finite width above the minimum as it is.
    setNumber(viewModel, width, Content::minimumStrokeWidth, std::numeric_limits<double>::max(), &Content::strokeWidth);
}

void setSelectedShapeStrokePosition(ImageEditorViewModel& viewModel, ImageEditorStrokePosition position)
{
    setField(viewModel, position, &Content::strokePosition);
}

void setSelectedShapeStrokeCap(ImageEditorViewModel& viewModel, ImageEditorStrokeCap cap)
{
    setField(viewModel, cap, &Content::strokeCap);
}

void setSelectedShapeStrokeJoin(ImageEditorViewModel& viewModel, ImageEditorStrokeJoin join)
{
    setField(viewModel, join, &Content::strokeJoin);
}

void setSelectedShapeStrokeStartDecoration(ImageEditorViewModel& viewModel, ImageEditorStrokeDecoration decoration)
{
    setField(viewModel, decoration, &Content::strokeStartDecoration);
}

void setSelectedShapeStrokeEndDecoration(ImageEditorViewModel& viewModel, ImageEditorStrokeDecoration decoration)
{
    setField(viewModel, decoration, &Content::strokeEndDecoration);
}

void setSelectedShapeStrokeMiterLimit(ImageEditorViewModel& viewModel, double limit)
{
    setNumber(viewModel, limit, Content::minimumStrokeMiterLimit, Content::maximumStrokeMiterLimit,
              &Content::strokeMiterLimit);
}

void setSelectedShapeStrokeDashPreset(ImageEditorViewModel& viewModel, ImageEditorStrokeDashPreset preset)
{
    // `custom` stands for lengths that match no preset, so it names no pattern to store.
    if (preset == ImageEditorStrokeDashPreset::custom)
        return;
    setField(viewModel, pattern(preset), &Content::strokeDashPattern);
}

void setSelectedShapeStrokeDashPattern(ImageEditorViewModel& viewModel, const std::vector<double>& lengths)
{
    setField(viewModel, lengths, &Content::strokeDashPattern);
}

void setSelectedShapeStrokeDashOffset(ImageEditorViewModel& viewModel, double offset)
{
    setNumber(viewModel, offset, Content::minimumStrokeDashOffset, Content::maximumStrokeDashOffset,
              &Content::strokeDashOffset);
}

void setSelectedShapeGradientAngle(ImageEditorViewModel& viewModel, double degrees)
{
    // Returning before editGradient also keeps a bad number from giving solid-filled targets a
    // gradient.
    if (!std::isfinite(degrees))
        return;
    // Clamped, not wrapped: 270 becomes 180, not -90.
    editGradient(viewModel, [&](ImageEditorGradientFillContent& g) { g.angle = std::clamp(degrees, -180.0, 180.0); });
}

void setSelectedShapeGradientScale(ImageEditorViewModel& viewModel, double scale)
{
    if (!std::isfinite(scale))
        return;
    // A scale of 0.1 becomes 0.25, and 10 becomes 4.
    editGradient(viewModel, [&](ImageEditorGradientFillContent& g) { g.scale = std::clamp(scale, 0.25, 4.0); });
}

void setSelectedShapeGradientDither(ImageEditorViewModel& viewModel, bool dither)
{
    editGradient(viewModel, [&](ImageEditorGradientFillContent& g) { g.dither = dither; });
}

} // namespace nilt
