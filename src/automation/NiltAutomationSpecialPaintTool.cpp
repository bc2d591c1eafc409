/*
 * Runs one named retouch or paint action from a JSON call: the name becomes an enumerator, the
 * arguments are checked and written into the view model, and then the matching paint function is
 * run. The paint functions are handed points but few options, so the options travel through the
 * brush, selection and colour settings, and storing must come before applying. Pattern values,
 * stroke samples and source points are read before the shared settings are written. The helpers
 * fall into two families: one passes over a value of the wrong JSON type, the other insists on a
 * valid value once the key is present.
 */
#include "automation/NiltAutomationComponentAndSpecialPaintTools.h"

#include "automation/NiltAutomationArguments.h"
#include "automation/NiltAutomationConversions.h"
#include "document/ImageEditorPatchMode.h"
#include "document/adjustments/ImageEditorPatternOverlayKind.h"
#include "document/adjustments/ImageEditorPatternRepeatMode.h"
#include "document/styles/ImageEditorBlendMode.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/canvas/ImageEditorCanvasGeometry.h"
#include "editor/paint/ImageEditorCloneSampleSource.h"
#include "editor/paint/ImageEditorCloneSourceSlotState.h"
#include "editor/paint/ImageEditorCloneStampOverlayBlendMode.h"
#include "editor/paint/ImageEditorHealingBrushMode.h"
#include "editor/paint/ImageEditorSpongeMode.h"
#include "editor/paint/ImageEditorToneRange.h"
#include "paint/ImageEditorBrushSettingsOperations.h"
#include "paint/ImageEditorCloneSourceSlots.h"
#include "paint/ImageEditorCloneStampCommit.h"
#include "paint/ImageEditorHealingCommit.h"
#include "paint/ImageEditorPaintBucket.h"
#include "paint/ImageEditorRedEyeTool.h"
#include "paint/ImageEditorRetouchStrokeCommits.h"
#include "platform/EnumNames.h"
#include "selection/ImageEditorPatchTool.h"
#include "selection/ImageEditorPatternPatch.h"

#include <algorithm>
#include <cmath>

namespace nilt {

using namespace Qt::StringLiterals;

namespace {

using Slot = ImageEditorCloneSourceSlotState;

// Upper limit for the airbrushPulses argument. The range check and its error message both read it,
// so the two stay in step when it changes.
constexpr qint64 maximumAirbrushPulses = 80;

// Gives the checks in these helpers one kind of error, an invalid argument, so a bad value differs
// in kind from a valid request that could not be carried out.
NiltAutomationCallError specialPaintToolInvalid(const QString& message)
{
    return NiltAutomationCallError::invalidArgument(message);
}

// Drops the fraction, so it suits only limits that are whole numbers. It keeps a limit held as a
// double from being shown with a decimal part or an exponent in an error message.
QString wholeNumberText(double value) { return QString::number(qint64(value)); }

// Settings are taken only when sent with their own JSON type; anything else
// is passed over as if absent, without an error.
std::optional<double> numberSetting(const NiltJSONObject& arguments, const QString& name)
{
    const std::optional<double> number = optionalArgument(name, arguments).and_then(&NiltJSONValue::numberValue);
    // The finite test matters to the callers that clamp: std::clamp hands NaN back unchanged, so
    // without this test a NaN could end up stored as an opacity or a hardness.
    return number && std::isfinite(*number) ? number : std::nullopt;
}

// A checked setting: any number is looked at, so a non-finite one fails.
std::optional<double> anyNumberSetting(const NiltJSONObject& arguments, const QString& name)
{
    // The caller has to do the finite test itself, either through isWhole or through a range test
    // that NaN cannot pass. A value that is not a number still reads as absent here.
    return optionalArgument(name, arguments).and_then(&NiltJSONValue::numberValue);
}

std::optional<bool> boolSetting(const NiltJSONObject& arguments, const QString& name)
{
    return optionalArgument(name, arguments).and_then(&NiltJSONValue::boolValue);
}

std::optional<QString> stringSetting(const NiltJSONObject& arguments, const QString& name)
{
    return optionalArgument(name, arguments).and_then(&NiltJSONValue::stringValue);
}

// Infinity equals its own rounding, so the finite test is what rejects it. 3.0 is whole and 3.5 is
// not; negative whole numbers pass, so callers test the range as well.
bool isWhole(double value) { return std::isfinite(value) && value == std::round(value); }

// A sent name must be one of the enumeration's; an absent one is nothing.
template <NamedEnum E>
NiltAutomationResult<std::optional<E>> enumSetting(const NiltJSONObject& arguments, const QString& name,
                                                   const QString& message)
{
    // A value that is not a string leaves this empty and so counts as absent, which is a success
    // with no value. Only a string that names no enumerator is an error.
    const std::optional<QString> text = stringSetting(arguments, name);
    if (!text)
        return std::optional<E>();
    if (const std::optional<E> value = fromString<E>(*text))
        return value;
    return std::unexpected(specialPaintToolInvalid(message));
}

// A sent diffusion must be a whole number from 1 through 7.
NiltAutomationResult<std::optional<qint64>> diffusionSetting(const NiltJSONObject& arguments, const QString& message)
{
    const std::optional<double> value = anyNumberSetting(arguments, u"diffusion"_s);
    if (!value)
        return std::optional<qint64>();
    // The whole-number test comes first and also rejects NaN and infinity, so the cast below only
    // ever sees 1 through 7. 7 passes, while 7.5, 0 and 8 fail.
    if (!isWhole(*value) || *value < 1 || *value > 7)
        return std::unexpected(specialPaintToolInvalid(message));
    return std::optional<qint64>(qint64(*value));
}

// The actions a call can name. The value unknown stands for a name outside the table; it belongs
// to none of the action groups below, so it falls through to the error at the end of
// specialPaintTool.
enum class SpecialPaintAction {
    setCloneSource,
    clearCloneSource,
    resetCloneSourceTransform,
    cloneStamp,
    setHealingSource,
    healing,
    patch,
    patchPattern,
    dodge,
    burn,
    sponge,
    blur,
    sharpen,
    smudge,
    redEye,
    paintBucket,
    unknown,
};

SpecialPaintAction specialPaintAction(const QString& name)
{
    // Built once, on the first call. The comparison is exact, including case, so "Dodge" does not
    // match "dodge". A new action needs an entry here as well as an enumerator, or its name will
    // come out as unknown.
    static const std::pair<QString, SpecialPaintAction> names[] = {
        {u"setCloneSource"_s, SpecialPaintAction::setCloneSource},
        {u"clearCloneSource"_s, SpecialPaintAction::clearCloneSource},
        {u"resetCloneSourceTransform"_s, SpecialPaintAction::resetCloneSourceTransform},
        {u"cloneStamp"_s, SpecialPaintAction::cloneStamp},
        {u"setHealingSource"_s, SpecialPaintAction::setHealingSource},
        {u"healing"_s, SpecialPaintAction::healing},
        {u"patch"_s, SpecialPaintAction::patch},
        {u"patchPattern"_s, SpecialPaintAction::patchPattern},
        {u"dodge"_s, SpecialPaintAction::dodge},
        {u"burn"_s, SpecialPaintAction::burn},
        {u"sponge"_s, SpecialPaintAction::sponge},
        {u"blur"_s, SpecialPaintAction::blur},
        {u"sharpen"_s, SpecialPaintAction::sharpen},
        {u"smudge"_s, SpecialPaintAction::smudge},
        {u"redEye"_s, SpecialPaintAction::redEye},
        {u"paintBucket"_s, SpecialPaintAction::paintBucket},
    };
    for (const auto& [text, action] : names)
        if (text == name)
            return action;
    return SpecialPaintAction::unknown;
}

// Membership has two effects: the samples are read and checked before settings are stored, and the
// pressure settings are accepted. An action added here also needs its own case in the last switch
// of specialPaintTool.
bool isStrokeAction(SpecialPaintAction action)
{
    using enum SpecialPaintAction;
    return action == cloneStamp || action == healing || action == dodge || action == burn || action == sponge
           || action == blur || action == sharpen || action == smudge;
}

bool isToneAction(SpecialPaintAction action)
{
    return action == SpecialPaintAction::dodge || action == SpecialPaintAction::burn;
}

// The key whose value the action stores as its strength, if it has one.
std::optional<QString> strengthKey(SpecialPaintAction action)
{
    using enum SpecialPaintAction;
    // Clone stamp and healing are strokes too but have no key of their own, so storeSharedSettings
    // falls back to the plain opacity argument for them, as it does for the actions that are not
    // strokes.
    switch (action) {
    case dodge:
    case burn:
        return u"exposure"_s;
    case blur:
    case sharpen:
    case smudge:
        return u"strength"_s;
    case sponge:
        return u"flow"_s;
    default:
        return std::nullopt;
    }
}

// --- the patch pattern ------------------------------------------------------

// The pattern values of one call, checked before anything is stored.
struct PatternArguments {
    // An empty optional in this struct means the key was not sent, and the stored setting then
    // keeps its value. That is why false and 0 have to be kept apart from absent.
    std::optional<ImageEditorPatternOverlayKind> kind;
    std::optional<ImageEditorPatternRepeatMode> repeatMode;
    // This scale is a size in pixels, from 6 through 64. The two axis scales below are factors,
    // already divided by 100, so 25 through 400 percent is held as 0.25 through 4.
    std::optional<double> scale;
    std::optional<double> scaleX;
    std::optional<double> scaleY;
    std::optional<bool> linked;
    // A plain bool rather than an optional, because sending false and not sending the key mean the
    // same thing: no reset.
    bool resetTransform = false;
    std::optional<double> opacity;
    std::optional<double> offsetX;
    std::optional<double> offsetY;
    std::optional<double> angle;
    std::optional<ImageEditorBlendMode> blendMode;
    std::optional<bool> alignsWithCanvas;
    std::optional<bool> preservesTransparency;
    std::optional<bool> invertsCoverage;
    std::optional<bool> flipsHorizontally;
    std::optional<bool> flipsVertically;
    std::optional<double> red;
    std::optional<double> green;
    std::optional<double> blue;
};

// Looks only at whether the key is there, whatever its value. The pattern helpers use it so that a
// present value must go through a required reader, unlike the settings helpers above, which treat
// a wrong type as absent.
bool has(const NiltJSONObject& arguments, const QString& name) { return arguments.contains(name); }

// A present pattern number within `low`...`high`, else `message`.
NiltAutomationResult<std::optional<double>> patternNumber(const NiltJSONObject& arguments, const QString& name,
                                                          double low, double high, const QString& message)
{
    if (!has(arguments, name))
        return std::optional<double>();
    NILT_TRY(value, requiredNumberArgument(name, arguments));
    // Both ends are allowed: with limits of 6 and 64, the values 6 and 64 pass and 5.9 fails. The
    // test is made in the unit the caller sent, before any conversion.
    if (value < low || value > high)
        return std::unexpected(specialPaintToolInvalid(message));
    return std::optional<double>(value);
}

NiltAutomationResult<std::optional<double>> patchPatternPercentArgument(const QString& name,
                                                                        const NiltJSONObject& arguments)
{
    NILT_TRY(percent,
             patternNumber(arguments, name, 25, 400, u"Patch "_s + name + u" must be from 25 through 400 percent"_s));
    // The range was tested in percent, and only then is the value turned into a factor: 150
    // becomes 1.5. An absent value stays absent, since transform does nothing to an empty
    // optional.
    return percent.transform([](double value) { return value / 100; });
}

NiltAutomationResult<std::optional<double>> patchPatternOffsetArgument(const QString& name,
                                                                       const NiltJSONObject& arguments)
{
    // The offset is kept in pixels as sent, with no conversion. The argument name goes into the
    // message, so one helper serves both axes.
    return patternNumber(arguments, name, -128, 128, u"Patch "_s + name + u" must be from -128 through 128 pixels"_s);
}

NiltAutomationResult<std::optional<double>> patchPatternUnitArgument(const QString& name,
                                                                     const NiltJSONObject& arguments)
{
    return patternNumber(arguments, name, 0, 1, u"Patch "_s + name + u" must be from 0 through 1"_s);
}

NiltAutomationResult<std::optional<bool>> patternBool(const NiltJSONObject& arguments, const QString& name)
{
    if (!has(arguments, name))
        return std::optional<bool>();
    NILT_TRY(value, requiredBoolArgument(name, arguments));
    return std::optional<bool>(value);
}

template <NamedEnum E>
NiltAutomationResult<std::optional<E>> patternEnum(const NiltJSONObject& arguments, const QString& name,
                                                   const QString& message)
{
    if (!has(arguments, name))
        return std::optional<E>();
    // Once the key is present a string is required, so an error from the reader ends the call. A
    // string that names no enumerator gets the caller's message, which lists the accepted names.
    NILT_TRY(text, requiredStringArgument(name, arguments));
    if (const std::optional<E> value = fromString<E>(text))
        return value;
    return std::unexpected(specialPaintToolInvalid(message));
}

NiltAutomationResult<PatternArguments> patternArguments(const NiltJSONObject& arguments,
                                                        const ImageEditorViewModel& viewModel)
{
    // Values are gathered here and the view model is only read, so an error at any point below
    // returns before a pattern setting has been changed. Checks run in the order written, and the
    // first failure decides the message.
    PatternArguments pattern;
    NILT_TRY(kind,
             patternEnum<ImageEditorPatternOverlayKind>(
                 arguments, u"patternKind"_s, u"Patch patternKind must be checkerboard, diagonalStripes, or dots"_s));
    pattern.kind = kind;
    NILT_TRY(repeatMode, patternEnum<ImageEditorPatternRepeatMode>(
                             arguments, u"patternRepeatMode"_s,
                             u"Patch patternRepeatMode must be tile, mirror, brick, halfDrop, or quarterDrop"_s));
    pattern.repeatMode = repeatMode;
    NILT_TRY(scale, patternNumber(arguments, u"patternScale"_s, 6, 64,
                                  u"Patch patternScale must be from 6 through 64 pixels"_s));
    pattern.scale = scale;
    NILT_TRY(scaleX, patchPatternPercentArgument(u"patternScaleXPercent"_s, arguments));
    pattern.scaleX = scaleX;
    NILT_TRY(scaleY, patchPatternPercentArgument(u"patternScaleYPercent"_s, arguments));
    pattern.scaleY = scaleY;
    NILT_TRY(linked, patternBool(arguments, u"patternScaleLinked"_s));
    pattern.linked = linked;
    // The link flag sent in this call outranks the stored one. If linking is stored as on and the
    // call sends 50 and 200 percent, it fails; the same call with patternScaleLinked false passes.
    // Sending a single axis is accepted either way.
    const bool linkedInForce = linked.value_or(viewModel.selectionSettings.patchPatternContent.get().linksAxisScales);
    if (linkedInForce && scaleX && scaleY && *scaleX != *scaleY)
        return std::unexpected(
            specialPaintToolInvalid(u"Linked patch pattern axis scales must use the same percentage"_s));
    NILT_TRY(reset, patternBool(arguments, u"patternResetTransform"_s));
    pattern.resetTransform = reset.value_or(false);
    NILT_TRY(opacity, patternNumber(arguments, u"patternOpacity"_s, 0.05, 1,
                                    u"Patch patternOpacity must be from 0.05 through 1"_s));
    pattern.opacity = opacity;
    NILT_TRY(offsetX, patchPatternOffsetArgument(u"patternOffsetX"_s, arguments));
    pattern.offsetX = offsetX;
    NILT_TRY(offsetY, patchPatternOffsetArgument(u"patternOffsetY"_s, arguments));
    pattern.offsetY = offsetY;
    NILT_TRY(angle, patternNumber(arguments, u"patternAngle"_s, -180, 180,
                                  u"Patch patternAngle must be from -180 through 180 degrees"_s));
    pattern.angle = angle;
    const QString blendMessage = u"Patch patternBlendMode must be a supported non-pass-through blend mode"_s;
    NILT_TRY(blendMode, patternEnum<ImageEditorBlendMode>(arguments, u"patternBlendMode"_s, blendMessage));
    // A known blend mode name is not enough: the mode must also be in the list for layers. Both
    // failures give the same message, so the caller sees one rule.
    const std::vector<ImageEditorBlendMode> layerModes = layerBlendModes();
    if (blendMode && std::ranges::find(layerModes, *blendMode) == layerModes.end())
        return std::unexpected(specialPaintToolInvalid(blendMessage));
    pattern.blendMode = blendMode;
    NILT_TRY(aligns, patternBool(arguments, u"patternAlignsWithCanvas"_s));
    pattern.alignsWithCanvas = aligns;
    NILT_TRY(preserves, patternBool(arguments, u"patternPreservesTransparency"_s));
    pattern.preservesTransparency = preserves;
    NILT_TRY(inverts, patternBool(arguments, u"patternInvertsCoverage"_s));
    pattern.invertsCoverage = inverts;
    NILT_TRY(flipsH, patternBool(arguments, u"patternFlipsHorizontally"_s));
    pattern.flipsHorizontally = flipsH;
    NILT_TRY(flipsV, patternBool(arguments, u"patternFlipsVertically"_s));
    pattern.flipsVertically = flipsV;
    NILT_TRY(red, patchPatternUnitArgument(u"patternRed"_s, arguments));
    pattern.red = red;
    NILT_TRY(green, patchPatternUnitArgument(u"patternGreen"_s, arguments));
    pattern.green = green;
    NILT_TRY(blue, patchPatternUnitArgument(u"patternBlue"_s, arguments));
    pattern.blue = blue;
    return pattern;
}

// The target may be a plain field of the pattern content or a setting of the view model; the only
// need is that it can be assigned from the value. An empty optional leaves it untouched.
template <typename Target, typename T>
void assignIfGiven(Target& target, const std::optional<T>& value)
{
    if (value)
        target = *value;
}

void storePatternArguments(const PatternArguments& pattern, ImageEditorViewModel& viewModel)
{
    auto& settings = viewModel.selectionSettings;
    // The reset has to come first so that the values sent in the same call land on top of it. With
    // patternResetTransform true and patternAngle 30, the angle ends at 30; in the other order the
    // reset would run after the new value was stored.
    if (pattern.resetTransform)
        resetPatchPatternTransform(viewModel);
    // Works on a fresh copy and writes it back only if something differs, so a call that repeats
    // the current values makes no assignment. The copy must be taken anew for each group of edits,
    // because the setters called in between may change the same content and an older copy would
    // overwrite that.
    const auto editContent = [&](const auto& edit) {
        ImageEditorPatternFillContent content = settings.patchPatternContent.get();
        edit(content);
        if (content != settings.patchPatternContent.get())
            settings.patchPatternContent = content;
    };
    editContent([&](ImageEditorPatternFillContent& content) {
        assignIfGiven(content.kind, pattern.kind);
        assignIfGiven(content.repeatMode, pattern.repeatMode);
        assignIfGiven(content.scale, pattern.scale);
    });
    // The link flag is stored before the scales, so that they are set under the same linking that
    // patternArguments checked them against. When linking is on and both scales were sent they are
    // equal, so the second setter asks for nothing different from the first.
    if (pattern.linked)
        setPatchPatternLinksAxisScales(viewModel, *pattern.linked);
    if (pattern.scaleX)
        setPatchPatternScaleX(viewModel, *pattern.scaleX);
    if (pattern.scaleY)
        setPatchPatternScaleY(viewModel, *pattern.scaleY);
    // Read again only after the scale setters have run, so writing the content back keeps what
    // they did.
    editContent([&](ImageEditorPatternFillContent& content) {
        assignIfGiven(content.opacity, pattern.opacity);
        assignIfGiven(content.offsetX, pattern.offsetX);
        assignIfGiven(content.offsetY, pattern.offsetY);
        assignIfGiven(content.angle, pattern.angle);
    });
    if (pattern.blendMode)
        settings.patchPatternBlendMode = *pattern.blendMode;
    if (pattern.alignsWithCanvas)
        settings.patchPatternAlignsWithCanvas = *pattern.alignsWithCanvas;
    if (pattern.preservesTransparency)
        settings.patchPatternPreservesTransparency = *pattern.preservesTransparency;
    if (pattern.invertsCoverage)
        settings.patchPatternInvertsCoverage = *pattern.invertsCoverage;
    editContent([&](ImageEditorPatternFillContent& content) {
        assignIfGiven(content.flipsHorizontally, pattern.flipsHorizontally);
        assignIfGiven(content.flipsVertically, pattern.flipsVertically);
        assignIfGiven(content.red, pattern.red);
        assignIfGiven(content.green, pattern.green);
        assignIfGiven(content.blue, pattern.blue);
    });
}

// --- settings groups --------------------------------------------------------

// Size, one strength value, hardness, the tone options and the feather.
// Gives the dwell pulse count of a dodge or burn stroke.
NiltAutomationResult<qint64> storeSharedSettings(SpecialPaintAction action, const NiltJSONObject& arguments,
                                                 ImageEditorViewModel& viewModel)
{
    auto& brush = viewModel.brush;
    if (const auto size = numberSetting(arguments, u"size"_s))
        brush.brushSize = *size;
    // Finds the action's own key and then its number; either step may come up empty. For a dodge
    // with exposure 0.4 and opacity 0.9 the result is 0.4 and opacity is ignored. Without a usable
    // exposure, the opacity of 0.9 is taken instead.
    const std::optional<double> strength =
        strengthKey(action).and_then([&](const QString& key) { return numberSetting(arguments, key); });
    // Exposure, strength and flow share the brush opacity setting, so the last action to send one
    // of them also changes the opacity that later calls start from. An exposure of 1.5 is stored
    // as 1.
    if (strength)
        brush.opacity = std::clamp(*strength, 0.0, 1.0);
    else if (const auto opacity = numberSetting(arguments, u"opacity"_s))
        brush.opacity = *opacity;
    if (const auto hardness = numberSetting(arguments, u"hardness"_s))
        brush.hardness = std::clamp(*hardness, 0.0, 1.0);

    // Stays 0 for actions other than dodge and burn, and for those two when no count was sent;
    // specialPaintTool then builds no dwell samples.
    qint64 pulses = 0;
    if (isToneAction(action)) {
        NILT_TRY(range,
                 enumSetting<ImageEditorToneRange>(
                     arguments, u"toneRange"_s, u"Dodge or burn toneRange must be shadows, midtones, or highlights"_s));
        assignIfGiven(brush.toneRange, range);
        if (const auto protect = boolSetting(arguments, u"protectTones"_s))
            brush.protectToneBrushTones = *protect;
        if (const auto airbrush = boolSetting(arguments, u"airbrush"_s))
            brush.toneBrushAirbrushEnabled = *airbrush;
        if (const auto count = anyNumberSetting(arguments, u"airbrushPulses"_s)) {
            // Compared as a double before the cast, so an oversized or non-finite number never
            // reaches the conversion to an integer. 80 is accepted; 80.5, 81 and -1 are refused.
            if (!isWhole(*count) || *count < 0 || *count > double(maximumAirbrushPulses))
                return std::unexpected(
                    specialPaintToolInvalid(u"Dodge or burn airbrushPulses must be an integer from 0 to "_s
                                            + QString::number(maximumAirbrushPulses)));
            // A count of 0 is still a sent count and also switches the airbrush on. The test below
            // looks for the key alone, so an airbrush value of any type stops the implied switch.
            pulses = qint64(*count);
            // Asking for dwell pulses implies the airbrush unless the call
            // says otherwise.
            if (!has(arguments, u"airbrush"_s))
                brush.toneBrushAirbrushEnabled = true;
        }
    }
    // Read for any action that gets this far, though it lives with the selection settings rather
    // than the brush. A negative feather is raised to 0 instead of being refused, so -3 is stored
    // as 0.
    if (const auto feather = numberSetting(arguments, u"feather"_s))
        viewModel.selectionSettings.feather = std::max(*feather, 0.0);
    return pulses;
}

NiltAutomationResult<void> storePatchSettings(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel)
{
    auto& settings = viewModel.selectionSettings;
    // The checks of diffusion, the source and the conflict between the two source keys come before
    // the first assignment, so a failure among them leaves the settings handled here as they were.
    NILT_TRY(diffusion, diffusionSetting(arguments, u"Patch diffusion must be an integer from 1 through 7"_s));
    NILT_TRY(source, enumSetting<ImageEditorCloneSampleSource>(
                         arguments, u"sampleSource"_s,
                         u"Patch sampleSource must be currentLayer, currentAndBelow, or allVisible"_s));
    // A valid sampleSource conflicts with the older key whatever that key holds, even false. If
    // sampleSource is not a string it counts as absent, and the older key is then read on its own.
    if (source && has(arguments, u"sampleAllLayers"_s))
        return std::unexpected(
            specialPaintToolInvalid(u"Patch sampleSource cannot be combined with legacy sampleAllLayers"_s));
    if (const auto transparent = boolSetting(arguments, u"transparent"_s))
        settings.patchTransparentEnabled = *transparent;
    // The older flag knows just two of the three sources: true means allVisible and false means
    // currentLayer. Sampling the current layer and those below can be asked for only through
    // sampleSource.
    if (source)
        settings.patchSampleSource = *source;
    else if (const auto sampleAll = boolSetting(arguments, u"sampleAllLayers"_s))
        settings.patchSampleSource =
            *sampleAll ? ImageEditorCloneSampleSource::allVisible : ImageEditorCloneSampleSource::currentLayer;
    if (const auto ignores = boolSetting(arguments, u"ignoresAdjustmentLayers"_s))
        settings.patchIgnoresAdjustmentLayers = *ignores;
    assignIfGiven(settings.patchDiffusion, diffusion);
    return {};
}

NiltAutomationResult<void> storeCloneSettings(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel)
{
    // Every checked value first, so a bad one stores no clone setting.
    NILT_TRY(slot, cloneSourceSlotArgument(arguments));
    NILT_TRY(uniform, cloneScalePercentArgument(u"scalePercent"_s, arguments));
    NILT_TRY(horizontal, cloneScalePercentArgument(u"scaleXPercent"_s, arguments));
    NILT_TRY(vertical, cloneScalePercentArgument(u"scaleYPercent"_s, arguments));
    const std::optional<double> rotation = anyNumberSetting(arguments, u"rotationDegrees"_s);
    // Written as a negated in-range test because comparisons with NaN are false: NaN is not in
    // range and so fails, whereas a test for below or above the limits would let it through. The
    // overlay opacity test uses the same form.
    if (rotation && !(*rotation >= Slot::minimumRotationDegrees && *rotation <= Slot::maximumRotationDegrees))
        return std::unexpected(specialPaintToolInvalid(u"Clone rotationDegrees must be from "_s
                                                       + wholeNumberText(Slot::minimumRotationDegrees) + u" through "_s
                                                       + wholeNumberText(Slot::maximumRotationDegrees)));
    const std::optional<double> overlayOpacity = anyNumberSetting(arguments, u"overlayOpacityPercent"_s);
    if (overlayOpacity && !(*overlayOpacity >= 0 && *overlayOpacity <= 100))
        return std::unexpected(specialPaintToolInvalid(u"Clone overlayOpacityPercent must be from 0 through 100"_s));
    NILT_TRY(overlayBlend, enumSetting<ImageEditorCloneStampOverlayBlendMode>(
                               arguments, u"overlayBlendMode"_s,
                               u"Clone overlayBlendMode must be normal, darken, lighten, or difference"_s));
    // One scale for both axes and a scale for one axis would contradict each other, so the mix is
    // refused even when the numbers agree. It is tested before the slot is selected, so the
    // current slot does not change on this error.
    if (uniform && (horizontal || vertical))
        return std::unexpected(
            specialPaintToolInvalid(u"Clone scalePercent cannot be combined with scaleXPercent or scaleYPercent"_s));

    auto& colors = viewModel.colors;
    // Selection must come before the scale, flip and rotation setters: they are given no slot, so
    // a sourceSlot sent in the same call has to be current by then.
    if (slot)
        selectCloneSourceSlot(viewModel, *slot);
    const std::optional<bool> linked = boolSetting(arguments, u"scaleLinked"_s);
    // A uniform scale is set first and the link flag after it. Otherwise the axis scales and the
    // flag go over in one call, with the unsent ones left empty, so that they can be weighed
    // together; sending only scaleLinked also takes that path.
    if (uniform) {
        setCloneSourceScalePercent(viewModel, *uniform);
        if (linked)
            setCloneSourceScalesLinked(viewModel, *linked);
    } else if (horizontal || vertical || linked) {
        setCloneSourceScales(viewModel, horizontal, vertical, linked);
    }
    if (const auto flips = boolSetting(arguments, u"flipHorizontal"_s))
        setCloneSourceFlipsHorizontally(viewModel, *flips);
    if (const auto flips = boolSetting(arguments, u"flipVertical"_s))
        setCloneSourceFlipsVertically(viewModel, *flips);
    if (rotation)
        setCloneSourceRotationDegrees(viewModel, *rotation);
    if (const auto shows = boolSetting(arguments, u"showOverlay"_s))
        colors.cloneStampShowsOverlay = *shows;
    if (const auto clips = boolSetting(arguments, u"clipOverlayToBrush"_s))
        colors.cloneStampOverlayClipsToBrush = *clips;
    if (const auto hides = boolSetting(arguments, u"autoHideOverlay"_s))
        colors.cloneStampOverlayAutoHidesWhilePainting = *hides;
    if (const auto inverts = boolSetting(arguments, u"invertOverlay"_s))
        colors.cloneStampOverlayInvertsColors = *inverts;
    assignIfGiven(colors.cloneStampOverlayBlendMode, overlayBlend);
    if (overlayOpacity)
        setCloneStampOverlayOpacityPercent(viewModel, *overlayOpacity);
    if (const auto aligned = boolSetting(arguments, u"aligned"_s))
        colors.isCloneStampAligned = *aligned;
    NILT_TRY(source, enumSetting<ImageEditorCloneSampleSource>(
                         arguments, u"sampleSource"_s,
                         u"Clone sampleSource must be currentLayer, currentAndBelow, or allVisible"_s));
    assignIfGiven(colors.cloneStampSampleSource, source);
    if (const auto ignores = boolSetting(arguments, u"ignoresAdjustmentLayers"_s))
        colors.cloneStampIgnoresAdjustmentLayers = *ignores;
    return {};
}

NiltAutomationResult<void> storeHealingSettings(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel)
{
    auto& colors = viewModel.colors;
    // Diffusion is checked here though it is stored last, so a bad value ends the call before the
    // first healing setting is written.
    NILT_TRY(diffusion, diffusionSetting(arguments, u"Healing diffusion must be an integer from 1 through 7"_s));
    NILT_TRY(mode, enumSetting<ImageEditorHealingBrushMode>(arguments, u"healingMode"_s,
                                                            u"Healing mode must be source or spot"_s));
    assignIfGiven(colors.healingBrushMode, mode);
    if (const auto aligned = boolSetting(arguments, u"aligned"_s))
        colors.isHealingBrushAligned = *aligned;
    NILT_TRY(source, enumSetting<ImageEditorCloneSampleSource>(
                         arguments, u"sampleSource"_s,
                         u"Healing sampleSource must be currentLayer, currentAndBelow, or allVisible"_s));
    assignIfGiven(colors.healingBrushSampleSource, source);
    if (const auto ignores = boolSetting(arguments, u"ignoresAdjustmentLayers"_s))
        colors.healingBrushIgnoresAdjustmentLayers = *ignores;
    assignIfGiven(colors.healingBrushDiffusion, diffusion);
    return {};
}

NiltAutomationResult<void> storeActionSettings(SpecialPaintAction action, const NiltJSONObject& arguments,
                                               ImageEditorViewModel& viewModel)
{
    auto& brush = viewModel.brush;
    // The keys for sponge and smudge are read only for their own action; sent with another one
    // they are not looked at here. For smudge, sampleAllLayers is a plain switch on the brush and
    // has no tie to the sample source used by patch.
    if (action == SpecialPaintAction::sponge) {
        NILT_TRY(mode, enumSetting<ImageEditorSpongeMode>(arguments, u"spongeMode"_s,
                                                          u"Sponge mode must be saturate or desaturate"_s));
        assignIfGiven(brush.spongeMode, mode);
        if (const auto vibrance = boolSetting(arguments, u"spongeVibrance"_s))
            brush.spongeVibranceEnabled = *vibrance;
    } else if (action == SpecialPaintAction::smudge) {
        if (const auto finger = boolSetting(arguments, u"fingerPainting"_s))
            brush.smudgeFingerPaintingEnabled = *finger;
        if (const auto sampleAll = boolSetting(arguments, u"sampleAllLayers"_s))
            brush.smudgeSampleAllLayersEnabled = *sampleAll;
    }
    // Reached by sponge and smudge as well, since both are strokes. Sensitivity is limited to 0
    // through 100 rather than refused, so 130 is stored as 100.
    if (isStrokeAction(action)) {
        if (const auto controlsSize = boolSetting(arguments, u"pressureSize"_s))
            setRetouchPressureControlsSize(viewModel, *controlsSize);
        if (const auto sensitivity = numberSetting(arguments, u"pressureSensitivity"_s))
            setRetouchPressureSensitivity(viewModel, std::clamp(*sensitivity, 0.0, 100.0));
    }
    return {};
}

NiltAutomationResult<QPointF> requiredPoint(const NiltJSONObject& arguments)
{
    // Both coordinates are needed, and x is reported first when both are bad. The point is not
    // limited to the canvas here; specialPaintTool does that for clone and healing sources, while
    // paint bucket and red eye get the point as read.
    NILT_TRY(x, requiredCoordinateArgument(u"x"_s, arguments));
    NILT_TRY(y, requiredCoordinateArgument(u"y"_s, arguments));
    return QPointF(x, y);
}

NiltAutomationToolOutcome runPatch(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel)
{
    NILT_TRY(points, requiredPointArrayArgument(arguments));
    // The test must precede the indexing below, which has no bounds check of its own. Order
    // matters as well, since the two points are handed to commitPatch as its first and second.
    if (points.size() != 2)
        return std::unexpected(specialPaintToolInvalid(u"Patch requires exactly two points"_s));
    NILT_TRY(mode,
             enumSetting<ImageEditorPatchMode>(arguments, u"mode"_s, u"Patch mode must be source or destination"_s));
    // commitPatch is given the points but not the mode, so a mode sent with this call must be in
    // the settings before the commit.
    assignIfGiven(viewModel.selectionSettings.patchMode, mode);
    commitPatch(viewModel, points[0], points[1]);
    return std::nullopt;
}

} // namespace

NiltAutomationResult<std::optional<double>> cloneScalePercentArgument(const QString& name,
                                                                      const NiltJSONObject& arguments)
{
    const std::optional<double> value = anyNumberSetting(arguments, name);
    if (!value)
        return std::optional<double>();
    // The limits come from the slot state type and are repeated in the message. The negated form
    // makes NaN fail. The result stays a percentage, so 150 is returned as 150, unlike the pattern
    // scales, which become factors.
    if (!(*value >= Slot::minimumScalePercent && *value <= Slot::maximumScalePercent))
        return std::unexpected(specialPaintToolInvalid(u"Clone "_s + name + u" must be from "_s
                                                       + wholeNumberText(Slot::minimumScalePercent) + u" through "_s
                                                       + wholeNumberText(Slot::maximumScalePercent)));
    return value;
}

NiltAutomationResult<std::optional<qint64>> cloneSourceSlotArgument(const NiltJSONObject& arguments)
{
    const std::optional<double> value = anyNumberSetting(arguments, u"sourceSlot"_s);
    if (!value)
        return std::optional<qint64>();
    // The cast below relies on this test having removed fractions, NaN and numbers outside the
    // slots.
    if (!isWhole(*value) || *value < 1 || *value > Slot::slotCount)
        return std::unexpected(specialPaintToolInvalid(u"Clone sourceSlot must be an integer from 1 through "_s
                                                       + QString::number(Slot::slotCount)));
    // Callers count slots from 1, while the selection function is given an index from 0:
    // sourceSlot 1 becomes 0, and the highest slot becomes the count less one.
    return std::optional<qint64>(qint64(*value) - 1);
}

std::vector<ImageEditorBrushStrokeSample> repeatedStrokeSamples(const ImageEditorBrushStrokeSample& sample,
                                                                std::size_t count)
{
    // The copies are identical, in position as in everything else, so they stand for a brush held
    // still. A count of 0 gives an empty list.
    return std::vector<ImageEditorBrushStrokeSample>(count, sample);
}

NiltAutomationToolOutcome specialPaintTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel)
{
    using enum SpecialPaintAction;
    NILT_TRY(actionName, requiredStringArgument(u"action"_s, arguments));
    const SpecialPaintAction action = specialPaintAction(actionName);

    // The source slot commands read nothing else.
    if (action == clearCloneSource || action == resetCloneSourceTransform) {
        // A bad slot ends the call before anything is selected or cleared. Without a slot, the
        // command acts on the current one.
        NILT_TRY(slot, cloneSourceSlotArgument(arguments));
        if (slot)
            selectCloneSourceSlot(viewModel, *slot);
        // The nilt prefix is needed here and in the source cases further down: using enum brings
        // enumerators with the same names into this function, and they would hide the functions.
        if (action == clearCloneSource)
            nilt::clearCloneSource(viewModel);
        else
            nilt::resetCloneSourceTransform(viewModel);
        return std::nullopt;
    }

    std::optional<PatternArguments> pattern;
    if (action == patchPattern) {
        // Checked ahead of storeSharedSettings so that a bad pattern value leaves the size,
        // opacity, hardness and feather alone. The values are held until those shared settings
        // have been stored.
        NILT_TRY(checked, patternArguments(arguments, viewModel));
        pattern = std::move(checked);
    }
    const QSizeF canvasSize = viewModel.document.get().canvasSize;
    std::optional<std::vector<ImageEditorBrushStrokeSample>> samples;
    if (isStrokeAction(action)) {
        // Read before any setting is stored, so a stroke with bad samples changes nothing in the
        // view model. The canvas size is passed along for the reader's use.
        NILT_TRY(read, requiredBrushSampleArrayArgument(arguments, canvasSize));
        samples = std::move(read);
    }
    std::optional<QPointF> sourcePoint;
    if (action == setCloneSource || action == setHealingSource) {
        NILT_TRY(point, requiredPoint(arguments));
        sourcePoint = ImageEditorCanvasGeometry::clampedPoint(point, canvasSize);
    }

    NILT_TRY(pulses, storeSharedSettings(action, arguments, viewModel));
    if (pattern) {
        storePatternArguments(*pattern, viewModel);
        // The arguments have already been found valid, so a false result is reported as a failed
        // operation and not as an invalid argument.
        if (!patchSelectionWithPattern(viewModel))
            return std::unexpected(NiltAutomationCallError::operationFailed(
                u"Patch pattern requires an editable pixel selection that changes the active layer"_s));
        return std::nullopt;
    }
    if (action == patch)
        NILT_TRY_CHECK(storePatchSettings(arguments, viewModel));
    // setCloneSource takes the clone settings too, so a sourceSlot sent along with the point is
    // selected before the source is set. Healing follows the same pattern below.
    if (action == setCloneSource || action == cloneStamp)
        NILT_TRY_CHECK(storeCloneSettings(arguments, viewModel));
    if (action == setHealingSource || action == healing)
        NILT_TRY_CHECK(storeHealingSettings(arguments, viewModel));
    NILT_TRY_CHECK(storeActionSettings(action, arguments, viewModel));

    switch (action) {
    case paintBucket: {
        auto& settings = viewModel.selectionSettings;
        // Tolerance and the contiguous flag go into the selection settings first because
        // applyPaintBucket is given only the point. A tolerance of 1.2 is stored as 1.
        if (const auto tolerance = numberSetting(arguments, u"tolerance"_s))
            settings.tolerance = std::clamp(*tolerance, 0.0, 1.0);
        if (const auto contiguous = boolSetting(arguments, u"contiguous"_s))
            settings.isPaintBucketContiguous = *contiguous;
        NILT_TRY(point, requiredPoint(arguments));
        applyPaintBucket(viewModel, point);
        return std::nullopt;
    }
    case redEye: {
        NILT_TRY(point, requiredPoint(arguments));
        applyRedEye(viewModel, point);
        return std::nullopt;
    }
    case setCloneSource:
        nilt::setCloneSource(viewModel, sourcePoint);
        return std::nullopt;
    case setHealingSource:
        nilt::setHealingSource(viewModel, sourcePoint);
        return std::nullopt;
    case patch:
        return runPatch(arguments, viewModel);
    default:
        break;
    }

    if (!samples) {
        NILT_TRY(points, requiredPointArrayArgument(arguments));
        samples = strokeSamples(points);
    }
    // Dwell samples repeat the last sample of the stroke: with 3 pulses and a stroke ending at
    // (40, 20), there are three copies at that spot. Testing for an empty stroke first keeps
    // back() from being called with nothing there. If the call sends airbrush false, the pulses
    // are dropped even though a count was given.
    const std::vector<ImageEditorBrushStrokeSample> dwell =
        viewModel.brush.toneBrushAirbrushEnabled.get() && !samples->empty()
            ? repeatedStrokeSamples(samples->back(), std::size_t(pulses))
            : std::vector<ImageEditorBrushStrokeSample>();
    switch (action) {
    case cloneStamp:
        applyCloneStampStroke(viewModel, *samples);
        return std::nullopt;
    case dodge:
    case burn:
        // Dodge and burn share one function and differ only in the flag. It is also the only
        // stroke that receives the dwell samples, which are passed apart from the stroke itself.
        applyDodgeBurnStroke(viewModel, *samples, action == burn, dwell);
        return std::nullopt;
    case sponge:
        applySpongeStroke(viewModel, *samples);
        return std::nullopt;
    case blur:
        applyBlurStroke(viewModel, *samples);
        return std::nullopt;
    case sharpen:
        applySharpenStroke(viewModel, *samples);
        return std::nullopt;
    case smudge:
        applySmudgeStroke(viewModel, *samples);
        return std::nullopt;
    case healing:
        applyHealingStroke(viewModel, *samples);
        return std::nullopt;
    default:
        // Each named action has returned by this point, so only a name missing from the table gets
        // here.
        return std::unexpected(specialPaintToolInvalid(u"Unknown special paint action"_s));
    }
}

} // namespace nilt
