/*
 * Answers requests about the editor's foreground and background colours and its colour samplers.
 * Adding and moving a sampler parse the arguments, run the editor's own command, then read the
 * sampler list again and answer with a readout built by colorSamplerValue. The handlers share one
 * view model, and clients name samplers by id because a position holds only while the list stays
 * as it is. Arguments are parsed before anything is changed, so one that cannot be read leaves
 * colours and samplers alone.
 */
#include "automation/NiltAutomationSelectionAndPaintTools.h"

#include "automation/NiltAutomationArguments.h"
#include "document/ImageEditorColorSamplerReading.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/panels/ImageEditorSampleCaches.h"
#include "panels/ImageEditorColorCommands.h"
#include "panels/ImageEditorColorSamplerOptions.h"
#include "panels/ImageEditorColorSampling.h"
#include "platform/JsonFields.h"

namespace nilt {

using namespace Qt::StringLiterals;

namespace {

NiltAutomationCallError colorToolsInvalid(const QString& message)
{
    return NiltAutomationCallError::invalidArgument(message);
}

NiltJSONObject pointObject(QPointF point) { return {{u"x"_s, point.x()}, {u"y"_s, point.y()}}; }

// The readout of the sampler at `position` with the editor's sampling
// options as they are now.
NiltJSONObject currentColorSamplerValue(const ImageEditorViewModel& viewModel, std::size_t position)
{
    // at() throws for a position past the end, so callers pass one taken from the list as it
    // stands now. The sample size, source and adjustment setting come from the editor, not from
    // the sampler.
    return colorSamplerValue(viewModel.colors.colorSamplerPoints.get().at(position), position,
                             viewModel.readouts.selectedColorSamplerSampleSize.get(),
                             effectiveColorSamplerSource(viewModel),
                             viewModel.readouts.colorSamplerIgnoresAdjustmentLayers.get());
}

// Searches from the front for the sampler with this id. The position can be stale once the list
// changes, so colorSamplerMoveTool searches again after its change.
std::optional<std::size_t> colorSamplerPosition(const ImageEditorViewModel& viewModel, const QUuid& id)
{
    const auto& samplers = viewModel.colors.colorSamplerPoints.get();
    const auto found = std::find_if(samplers.begin(), samplers.end(), [&](const auto& s) { return s.id == id; });
    if (found == samplers.end())
        return std::nullopt;
    return std::size_t(found - samplers.begin());
}

// The position of the sampler the "id" argument names; a text that is no
// UUID names none.
NiltAutomationResult<std::size_t> colorSamplerPositionArgument(const NiltJSONObject& arguments,
                                                               const ImageEditorViewModel& viewModel)
{
    NILT_TRY(text, requiredStringArgument(u"id"_s, arguments));
    const std::optional<QUuid> id = uuidFromText(text);
    // A malformed id and a well-formed one with no sampler both end as an empty position, so they
    // share one error that quotes the client's text.
    const std::optional<std::size_t> position = id ? colorSamplerPosition(viewModel, *id) : std::nullopt;
    if (!position)
        return std::unexpected(colorToolsInvalid(u"Unknown color sampler id: "_s + text));
    return *position;
}

} // namespace

// Formats without sampling: the colour is the one stored in the sampler, and the size, source and
// adjustment arguments are only reported beside it. A caller has to pass the settings that belong
// to that colour, or the readout describes it wrongly.
NiltJSONObject colorSamplerValue(const ImageEditorColorSamplerPoint& sampler, std::size_t position,
                                 ImageEditorColorSamplerSampleSize sampleSize, ImageEditorColorSamplerSource source,
                                 bool ignoresAdjustmentLayers)
{
    // One reading feeds the byte, HSB, CMYK and hexadecimal forms, so they describe the same
    // colour.
    const auto reading = ImageEditorColorSamplerReading::fromColor(sampler.color);
    const NiltJSONObject rgb8{{u"red"_s, reading.redByte()},
                              {u"green"_s, reading.greenByte()},
                              {u"blue"_s, reading.blueByte()},
                              {u"alpha"_s, reading.alphaByte()}};
    const NiltJSONObject hsb{{u"hueDegrees"_s, reading.hueDegrees()},
                             {u"saturation"_s, reading.saturation},
                             {u"brightness"_s, reading.brightness},
                             {u"alpha"_s, reading.alpha}};
    const NiltJSONObject cmyk{{u"cyan"_s, reading.cyan},     {u"magenta"_s, reading.magenta},
                              {u"yellow"_s, reading.yellow}, {u"key"_s, reading.key},
                              {u"alpha"_s, reading.alpha},   {u"conversion"_s, u"deviceRGB"_s}};
    return {{u"id"_s, automationUUIDText(sampler.id)},
            // Numbered from 1, as the info panel labels its markers.
            {u"index"_s, double(position + 1)},
            {u"sampleSize"_s, toString(sampleSize)},
            {u"sampleSource"_s, toString(source)},
            {u"ignoresAdjustmentLayers"_s, ignoresAdjustmentLayers},
            {u"point"_s, pointObject(sampler.point)},
            {u"color"_s, automationColorObject(sampler.color)},
            {u"rgb8"_s, rgb8},
            {u"hsb"_s, hsb},
            {u"cmyk"_s, cmyk},
            {u"hexRGBA"_s, reading.hexadecimal()}};
}

NiltAutomationToolOutcome colorGetTool(const NiltJSONObject&, ImageEditorViewModel& viewModel)
{
    return NiltJSONValue(
        NiltJSONObject{{u"foreground"_s, automationColorObject(viewModel.colors.foregroundColor.get())},
                       {u"background"_s, automationColorObject(viewModel.colors.backgroundColor.get())}});
}

// A missing alpha, or one that is not a number, means 1.0, and a missing or non-text target means
// foreground; red, green and blue are required. An unknown target is reported only after the
// numbers have been read, and before either colour is assigned.
NiltAutomationToolOutcome colorSetTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel)
{
    const auto targetValue = optionalArgument(u"target"_s, arguments);
    const QString target = targetValue ? targetValue->stringValue().value_or(u"foreground"_s) : u"foreground"_s;
    NILT_TRY(red, requiredNumberArgument(u"red"_s, arguments));
    NILT_TRY(green, requiredNumberArgument(u"green"_s, arguments));
    NILT_TRY(blue, requiredNumberArgument(u"blue"_s, arguments));
    const auto alphaValue = optionalArgument(u"alpha"_s, arguments);
    const double alpha = alphaValue ? alphaValue->numberValue().value_or(1.0) : 1.0;
    // Stored as sent: the components are the client's own to keep in range.
    const RGBAColor color{red, green, blue, alpha};
    if (target == u"foreground"_s)
        viewModel.colors.foregroundColor = color;
    else if (target == u"background"_s)
        viewModel.colors.backgroundColor = color;
    else
        return std::unexpected(colorToolsInvalid(u"Color target must be foreground or background"_s));
    return std::nullopt;
}

NiltAutomationToolOutcome colorSamplerListTool(const NiltJSONObject&, ImageEditorViewModel& viewModel)
{
    // Runs before the loop so that the readouts come from the list as revalidation leaves it; with
    // no samplers the answer is an empty array.
    revalidateColorSamplerPoints(viewModel);
    NiltJSONArray samplers;
    for (std::size_t position = 0; position < viewModel.colors.colorSamplerPoints.get().size(); ++position)
        samplers.emplace_back(currentColorSamplerValue(viewModel, position));
    return NiltJSONValue(std::move(samplers));
}

NiltAutomationToolOutcome colorSamplerAddTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel)
{
    NILT_TRY(x, requiredCoordinateArgument(u"x"_s, arguments));
    NILT_TRY(y, requiredCoordinateArgument(u"y"_s, arguments));

    std::optional<ImageEditorColorSamplerSampleSize> sampleSize;
    // An absent or non-text value leaves the option empty, and addColorSampler receives it that
    // way; a text that names no case is an error. The source below follows the same rule.
    if (const auto text = optionalArgument(u"sampleSize"_s, arguments).and_then(&NiltJSONValue::stringValue)) {
        sampleSize = fromString<ImageEditorColorSamplerSampleSize>(*text);
        if (!sampleSize)
            return std::unexpected(colorToolsInvalid(u"Unsupported color sampler sample size: "_s + *text));
    }
    std::optional<ImageEditorColorSamplerSource> source;
    if (const auto text = optionalArgument(u"sampleSource"_s, arguments).and_then(&NiltJSONValue::stringValue)) {
        source = fromString<ImageEditorColorSamplerSource>(*text);
        if (!source)
            return std::unexpected(colorToolsInvalid(u"Unsupported color sampler source: "_s + *text));
        if (!isColorSamplerSourceAvailable(viewModel, *source))
            return std::unexpected(colorToolsInvalid(u"The selected layer cannot be sampled"_s));
    }
    std::optional<bool> ignoresAdjustmentLayers;
    if (const auto value = optionalArgument(u"ignoresAdjustmentLayers"_s, arguments)) {
        // Stricter than the two options above: a value that is present but not a boolean is
        // refused instead of being treated as absent.
        ignoresAdjustmentLayers = value->boolValue();
        if (!ignoresAdjustmentLayers)
            return std::unexpected(colorToolsInvalid(u"ignoresAdjustmentLayers must be a boolean"_s));
    }

    const auto& before = viewModel.colors.colorSamplerPoints.get();
    // The id is copied now, before the call below can change the list. With samplers A and B it
    // holds B; with none it is empty, which equals no id.
    const std::optional<QUuid> lastBefore = before.empty() ? std::nullopt : std::optional(before.back().id);
    const bool added = addColorSampler(viewModel, QPointF(x, y), sampleSize, source, ignoresAdjustmentLayers);
    const auto& after = viewModel.colors.colorSamplerPoints.get();
    // Success needs a new last entry as well as a true result: if B is still last, nothing was
    // appended. When A, B become A, B, C, the new sampler is at position 2 and its readout says
    // index 3.
    if (!added || after.empty() || after.back().id == lastBefore)
        return std::unexpected(colorToolsInvalid(u"Color sampler point must be inside the canvas"_s));
    return NiltJSONValue(currentColorSamplerValue(viewModel, after.size() - 1));
}

NiltAutomationToolOutcome colorSamplerMoveTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel)
{
    NILT_TRY(position, colorSamplerPositionArgument(arguments, viewModel));
    NILT_TRY(x, requiredCoordinateArgument(u"x"_s, arguments));
    NILT_TRY(y, requiredCoordinateArgument(u"y"_s, arguments));
    // Copied before the move, since it is the key for finding the sampler again afterwards.
    const QUuid id = viewModel.colors.colorSamplerPoints.get().at(position).id;
    // A drag by hand pins a marker to the edge; a call names an exact point,
    // so one off the canvas is refused rather than moved somewhere else.
    const QSizeF canvasSize = viewModel.document.get().canvasSize;
    // The left and top edges count as inside and the right and bottom ones do not: on a canvas 100
    // wide, x = 99.5 passes and x = 100 fails. The && below then skips the move, so the sampler
    // stays put.
    const bool onCanvas = x >= 0 && y >= 0 && x < canvasSize.width() && y < canvasSize.height();
    const bool moved = onCanvas && moveColorSampler(viewModel, id, QPointF(x, y));
    const std::optional<std::size_t> movedPosition = colorSamplerPosition(viewModel, id);
    if (!moved || !movedPosition)
        return std::unexpected(colorToolsInvalid(u"Color sampler point must be inside the canvas"_s));
    return NiltJSONValue(currentColorSamplerValue(viewModel, *movedPosition));
}

NiltAutomationToolOutcome colorSamplerRemoveTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel)
{
    NILT_TRY(position, colorSamplerPositionArgument(arguments, viewModel));
    // The readout is taken first, while the position still refers to the sampler that is about to
    // go.
    const NiltJSONObject removed = currentColorSamplerValue(viewModel, position);
    removeColorSampler(viewModel, viewModel.colors.colorSamplerPoints.get().at(position).id);
    return NiltJSONValue(NiltJSONObject{
        {u"removed"_s, removed}, {u"remainingCount"_s, double(viewModel.colors.colorSamplerPoints.get().size())}});
}

NiltAutomationToolOutcome colorSamplerClearTool(const NiltJSONObject&, ImageEditorViewModel& viewModel)
{
    // Clearing an empty set is reported as a failed operation, not as a bad argument.
    const int cleared = clearColorSamplers(viewModel);
    if (cleared == 0)
        return std::unexpected(NiltAutomationCallError::operationFailed(u"No color samplers to clear"_s));
    return NiltJSONValue(NiltJSONObject{{u"clearedCount"_s, cleared}});
}

} // namespace nilt
