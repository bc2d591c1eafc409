/*
 * Builds the localized lines that describe the pointer, the selection and the colour samplers. The
 * values are read from the view model, made into whole numbers and handed to a format string
 * looked up by key. The colour lines share two steps, both switched by the readout mode: one picks
 * the format key, the other the colour numbers that follow the position. Where there is no point,
 * colour or visible selection, a fixed text takes the line's place.
 */
#include "panels/ImageEditorInfoReadouts.h"

#include "document/ImageEditorColorSamplerPoint.h"
#include "document/ImageEditorColorSamplerReading.h"
#include "document/selection/ImageEditorSelectionRasterization.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/panels/ImageEditorSampleCaches.h"
#include "layers/ImageEditorTransformInspector.h"
#include "platform/L10n.h"
#include "platform/RectMath.h"

#include <QStringList>

#include <cmath>

namespace nilt {
namespace {

using Mode = ImageEditorColorSamplerReadoutMode;

// The mode's numbers after the leading arguments, in the order its format
// takes them.
std::vector<L10n::Argument> readingArguments(const RGBAColor& color, Mode mode)
{
    // The list must match the mode's format in count and order. After the pointer's x and y, the
    // rgb line gets six arguments in all, cmyk seven and hexadecimal three.
    const ImageEditorColorSamplerReading r = ImageEditorColorSamplerReading::fromColor(color);
    switch (mode) {
    case Mode::rgb:
        return {r.redByte(), r.greenByte(), r.blueByte(), r.alphaByte()};
    case Mode::hsb:
        return {r.hueDegrees(), r.saturationPercent(), r.brightnessPercent(), r.alphaPercent()};
    case Mode::cmyk:
        return {r.cyanPercent(), r.magentaPercent(), r.yellowPercent(), r.keyPercent(), r.alphaPercent()};
    case Mode::hexadecimal:
        return {r.hexadecimal()};
    }
    return {};
}

// Keys for the pointer line. A mode added here also needs its numbers in readingArguments and a
// key in samplerKey.
QString pointerKey(Mode mode)
{
    switch (mode) {
    case Mode::rgb:
        return QStringLiteral("imageEditor.info.pointer.rgb");
    case Mode::hsb:
        return QStringLiteral("imageEditor.info.pointer.hsb");
    case Mode::cmyk:
        return QStringLiteral("imageEditor.info.pointer.cmyk");
    case Mode::hexadecimal:
        return QStringLiteral("imageEditor.info.pointer.hexadecimal");
    }
    return {};
}

// The rgb key is the bare stem without a suffix, unlike the pointer's keys, where each mode has
// one.
QString samplerKey(Mode mode)
{
    switch (mode) {
    case Mode::rgb:
        return QStringLiteral("imageEditor.info.colorSampler");
    case Mode::hsb:
        return QStringLiteral("imageEditor.info.colorSampler.hsb");
    case Mode::cmyk:
        return QStringLiteral("imageEditor.info.colorSampler.cmyk");
    case Mode::hexadecimal:
        return QStringLiteral("imageEditor.info.colorSampler.hexadecimal");
    }
    return {};
}

// Cuts towards zero, so 12.9 gives 12 and -0.5 gives 0. Infinity and NaN become 0 first, because
// converting them to int is undefined.
int truncated(double value) { return std::isfinite(value) ? int(std::trunc(value)) : 0; }
// Halves go away from zero: 2.5 gives 3 and -2.5 gives -3.
int infoReadoutsRounded(double value) { return std::isfinite(value) ? int(std::round(value)) : 0; }

} // namespace

QString selectionBoundsText(const ImageEditorViewModel& viewModel)
{
    const ImageEditorDocument& document = viewModel.document.get();
    const QString empty = L10n::string(QStringLiteral("imageEditor.info.selection.empty"));
    if (!document.selection)
        return empty;
    const std::optional<QRectF> bounds = boundsInCanvas(*document.selection, document.canvasSize);
    if (!bounds)
        return empty;
    // The bounds are clipped to the canvas, so a selection hanging over the edge reports only its
    // inner part: on a canvas 100 wide, x 90 with width 30 reads as x 90, width 10.
    const std::optional<QRectF> visible = RectMath::intersection(RectMath::integral(RectMath::standardized(*bounds)),
                                                                 QRectF(QPointF(0, 0), document.canvasSize));
    // A rectangle without area is reported like no selection at all.
    if (!visible || visible->isEmpty())
        return empty;
    return L10n::format(QStringLiteral("imageEditor.info.selection.bounds"), infoReadoutsRounded(visible->x()),
                        infoReadoutsRounded(visible->y()), infoReadoutsRounded(visible->width()),
                        infoReadoutsRounded(visible->height()));
}

QString pointerCoordinatesText(const ImageEditorViewModel& viewModel)
{
    const std::optional<QPointF> point = viewModel.workspace.pointerCanvasPoint.get();
    if (!point)
        return L10n::string(QStringLiteral("imageEditor.info.pointer.coordinates.empty"));
    // Truncation names the pixel the pointer is in: at x 12.9 that is pixel 12, where rounding
    // would name its neighbour.
    return L10n::format(QStringLiteral("imageEditor.info.pointer.coordinates"), truncated(point->x()),
                        truncated(point->y()));
}

QString pointerColorReadoutText(ImageEditorViewModel& viewModel)
{
    const std::optional<QPointF> point = viewModel.workspace.pointerCanvasPoint.get();
    // No sampling takes place without a pointer position. A failed sample and a missing pointer
    // then give the same empty text.
    const std::optional<RGBAColor> color =
        point ? sampledColor(
            viewModel, viewModel.readouts.selectedColorSamplerSampleSize.get(),
            effectiveColorSamplerSource(viewModel.document.get(), viewModel.readouts.selectedColorSamplerSource.get()),
            std::nullopt, *point)
              : std::nullopt;
    if (!color)
        return L10n::string(QStringLiteral("imageEditor.info.pointer.empty"));
    const Mode mode = viewModel.readouts.selectedColorSamplerReadoutMode.get();
    // A colour exists only if there was a point, so point can be dereferenced from here on.
    std::vector<L10n::Argument> arguments{truncated(point->x()), truncated(point->y())};
    for (L10n::Argument& argument : readingArguments(*color, mode))
        arguments.push_back(std::move(argument));
    return L10n::formatList(pointerKey(mode), arguments);
}

QString colorSamplerReadoutText(const ImageEditorViewModel& viewModel, int index,
                                const ImageEditorColorSamplerPoint& sampler, std::optional<Mode> mode)
{
    const Mode used = mode.value_or(viewModel.readouts.selectedColorSamplerReadoutMode.get());
    // People see samplers counted from 1, so index 0 reads as 1. The position is rounded here, so
    // x 12.6 shows as 13, while the pointer line would show 12.
    std::vector<L10n::Argument> arguments{index + 1, infoReadoutsRounded(sampler.point.x()),
                                          infoReadoutsRounded(sampler.point.y())};
    for (L10n::Argument& argument : readingArguments(sampler.color, used))
        arguments.push_back(std::move(argument));
    return L10n::formatList(samplerKey(used), arguments);
}

QString infoPanelSummary(ImageEditorViewModel& viewModel)
{
    // All four parts are joined even if one has nothing to report, so the line has the same three
    // separators each time.
    return QStringList{pointerColorReadoutText(viewModel), selectionBoundsText(viewModel), transformInfoText(viewModel),
                       viewModel.canvasSizeText()}
        .join(QStringLiteral(" | "));
}

} // namespace nilt
