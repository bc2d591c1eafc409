#include "automation/NiltAutomationFilterTools.h"

#include "adjustments/ImageEditorAdjustmentLayerOperations.h"
#include "adjustments/ImageEditorDestructiveAdjustments.h"
#include "automation/NiltAutomationArguments.h"
#include "automation/NiltAutomationConversions.h"
#include "document/ImageEditorAdjustment.h"
#include "document/adjustments/ImageEditorCurveControlPointRules.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/work/ImageEditorBackgroundWork.h"

#include <QUuid>

#include <algorithm>
#include <functional>
#include <optional>

namespace nilt {

using namespace Qt::StringLiterals;

namespace {

using AdjustmentControls = ImageEditorAdjustmentControlsState;
// An assignment checked and waiting: nothing is written until every setting
// of the call has been read.
using PendingAssignment = std::function<void(AdjustmentControls&)>;
using SettingReader = NiltAutomationResult<PendingAssignment> (*)(const NiltJSONValue&, const QString&);

template <auto member>
NiltAutomationResult<PendingAssignment> readNumber(const NiltJSONValue& value, const QString& key)
{
    NILT_TRY(number, numericSettingValue(value, key));
    return PendingAssignment([number](AdjustmentControls& controls) { (controls.*member).set(number); });
}

template <auto member>
NiltAutomationResult<PendingAssignment> readBoolean(const NiltJSONValue& value, const QString& key)
{
    NILT_TRY(flag, booleanSettingValue(value, key));
    return PendingAssignment([flag](AdjustmentControls& controls) { (controls.*member).set(flag); });
}

template <auto member>
NiltAutomationResult<PendingAssignment> readCurvePoints(const NiltJSONValue& value, const QString& key)
{
    NILT_TRY(points, curvePointsSetting(value, key));
    return PendingAssignment([points = std::move(points)](AdjustmentControls& controls) { (controls.*member).set(points); });
}

struct AdjustmentSetting {
    QLatin1StringView key;
    SettingReader read;
};

#define NILT_NUMBER(key, member) AdjustmentSetting{QLatin1StringView(key), &readNumber<&AdjustmentControls::member>}
#define NILT_BOOLEAN(key, member) AdjustmentSetting{QLatin1StringView(key), &readBoolean<&AdjustmentControls::member>}
#define NILT_CURVE(key, member) AdjustmentSetting{QLatin1StringView(key), &readCurvePoints<&AdjustmentControls::member>}
#define NILT_SAME(member) NILT_NUMBER(#member, member)

// The keys in the order they are matched; the other controls of the panel
// have no key and keep their values.
constexpr AdjustmentSetting adjustmentSettings[] = {
    NILT_NUMBER("amount", adjustmentValue),
    NILT_SAME(levelsBlackPoint),
    NILT_SAME(levelsGamma),
    NILT_SAME(levelsWhitePoint),
    NILT_SAME(levelsOutputBlackPoint),
    NILT_SAME(levelsOutputWhitePoint),
    NILT_SAME(levelsRedBlackPoint),
    NILT_SAME(levelsRedGamma),
    NILT_SAME(levelsRedWhitePoint),
    NILT_SAME(levelsRedOutputBlackPoint),
    NILT_SAME(levelsRedOutputWhitePoint),
    NILT_SAME(levelsGreenBlackPoint),
    NILT_SAME(levelsGreenGamma),
    NILT_SAME(levelsGreenWhitePoint),
    NILT_SAME(levelsGreenOutputBlackPoint),
    NILT_SAME(levelsGreenOutputWhitePoint),
    NILT_SAME(levelsBlueBlackPoint),
    NILT_SAME(levelsBlueGamma),
    NILT_SAME(levelsBlueWhitePoint),
    NILT_SAME(levelsBlueOutputBlackPoint),
    NILT_SAME(levelsBlueOutputWhitePoint),
    NILT_SAME(curvesShadows),
    NILT_SAME(curvesMidtones),
    NILT_SAME(curvesHighlights),
    NILT_SAME(curvesRedShadows),
    NILT_SAME(curvesRedMidtones),
    NILT_SAME(curvesRedHighlights),
    NILT_SAME(curvesGreenShadows),
    NILT_SAME(curvesGreenMidtones),
    NILT_SAME(curvesGreenHighlights),
    NILT_SAME(curvesBlueShadows),
    NILT_SAME(curvesBlueMidtones),
    NILT_SAME(curvesBlueHighlights),
    NILT_CURVE("curvesRGBControlPoints", curvesRGBControlPoints),
    NILT_CURVE("curvesRedControlPoints", curvesRedControlPoints),
    NILT_CURVE("curvesGreenControlPoints", curvesGreenControlPoints),
    NILT_CURVE("curvesBlueControlPoints", curvesBlueControlPoints),
    NILT_NUMBER("hue", hueSaturationHue),
    NILT_NUMBER("saturation", hueSaturationSaturation),
    NILT_NUMBER("lightness", hueSaturationLightness),
    NILT_BOOLEAN("colorize", hueSaturationColorize),
    NILT_NUMBER("brightness", brightnessContrastBrightness),
    NILT_NUMBER("contrast", brightnessContrastContrast),
    NILT_SAME(exposureEV),
    NILT_SAME(exposureOffset),
    NILT_SAME(exposureGamma),
    NILT_NUMBER("shadows", shadowsHighlightsShadows),
    NILT_NUMBER("highlights", shadowsHighlightsHighlights),
    NILT_NUMBER("vibrance", vibranceAmount),
    NILT_SAME(vibranceSaturation),
    NILT_BOOLEAN("gradientReverse", gradientMapReverse),
    NILT_BOOLEAN("gradientDither", gradientMapDither),
    NILT_SAME(photoFilterDensity),
    NILT_BOOLEAN("preserveLuminosity", photoFilterPreserveLuminosity),
};

#undef NILT_SAME
#undef NILT_CURVE
#undef NILT_BOOLEAN
#undef NILT_NUMBER

static_assert(std::size(adjustmentSettings) == 54);

const AdjustmentSetting* findAdjustmentSetting(const QString& key)
{
    const auto it =
        std::ranges::find_if(adjustmentSettings, [&key](const AdjustmentSetting& entry) { return entry.key == key; });
    return it == std::end(adjustmentSettings) ? nullptr : it;
}

NiltAutomationResult<ImageEditorAdjustment> adjustmentArgument(const NiltJSONObject& arguments, bool naming)
{
    NILT_TRY(text, requiredStringArgument(u"adjustment"_s, arguments));
    if (const std::optional<ImageEditorAdjustment> adjustment = fromString<ImageEditorAdjustment>(text))
        return *adjustment;
    return std::unexpected(NiltAutomationCallError::invalidArgument(naming ? u"Unknown adjustment: "_s + text
                                                                           : u"Unknown adjustment"_s));
}

} // namespace

NiltAutomationResult<std::vector<ImageEditorCurveControlPoint>> curvePointsSetting(const NiltJSONValue& value,
                                                                                  const QString& key)
{
    namespace Rules = ImageEditorCurveControlPointRules;
    const NiltJSONArray* array = value.arrayValue();
    if (!array || array->size() > Rules::maximumPointCount)
        return std::unexpected(NiltAutomationCallError::invalidArgument(
            u"Setting %1 must be an array with at most %2 points"_s.arg(key).arg(Rules::maximumPointCount)));
    std::vector<ImageEditorCurveControlPoint> points;
    points.reserve(array->size());
    for (std::size_t index = 0; index < array->size(); ++index) {
        NILT_TRY(point, curvePointSetting((*array)[index], int(index), key));
        points.push_back(point);
    }
    std::vector<ImageEditorCurveControlPoint> kept = Rules::normalized(points);
    // The rules drop a point silently; a client asked for each one.
    if (kept.size() != points.size())
        return std::unexpected(NiltAutomationCallError::invalidArgument(
            u"Setting "_s + key + u" contains points that overlap fixed anchors or each other"_s));
    return kept;
}

NiltAutomationResult<ImageEditorCurveControlPoint> curvePointSetting(const NiltJSONValue& value, int index,
                                                                     const QString& key)
{
    const QString name = u"%1[%2]"_s.arg(key).arg(index);
    const NiltJSONObject* object = value.objectValue();
    if (!object || object->size() != 2 || !object->contains(u"input"_s) || !object->contains(u"output"_s))
        return std::unexpected(
            NiltAutomationCallError::invalidArgument(u"Setting "_s + name + u" must contain numeric input and output"_s));
    NILT_TRY(input, numericSettingValue(object->at(u"input"_s), name + u".input"_s));
    NILT_TRY(output, numericSettingValue(object->at(u"output"_s), name + u".output"_s));
    return ImageEditorCurveControlPoint{.id = QUuid::createUuid(), .input = input, .output = output};
}

NiltAutomationToolOutcome adjustmentListTool(const NiltJSONObject&, ImageEditorViewModel&)
{
    return NiltJSONValue(caseNameValues<ImageEditorAdjustment>());
}

NiltAutomationToolOutcome adjustmentApplyTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel)
{
    NILT_TRY(adjustment, adjustmentArgument(arguments, true));
    viewModel.adjustmentControls.selectedAdjustment = adjustment;
    const std::optional<NiltJSONValue> amount = optionalArgument(u"amount"_s, arguments);
    if (const std::optional<double> number = amount ? amount->numberValue() : std::nullopt)
        viewModel.adjustmentControls.adjustmentValue = *number;
    const ImageEditorBackgroundWork::ForegroundScope replyWithTheResult(viewModel);
    applySelectedAdjustment(viewModel);
    return std::nullopt;
}

NiltAutomationToolOutcome configureAdjustment(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel)
{
    NILT_TRY(adjustment, adjustmentArgument(arguments, false));

    enum class Action { apply, addLayer, updateLayer };
    const std::optional<NiltJSONValue> actionValue = optionalArgument(u"action"_s, arguments);
    const QString actionText = (actionValue ? actionValue->stringValue() : std::nullopt).value_or(u"apply"_s);
    Action action;
    if (actionText == "apply"_L1)
        action = Action::apply;
    else if (actionText == "addLayer"_L1)
        action = Action::addLayer;
    else if (actionText == "updateLayer"_L1)
        action = Action::updateLayer;
    else
        return std::unexpected(NiltAutomationCallError::invalidArgument(u"Unknown adjustment configure action"_s));

    std::vector<PendingAssignment> pending;
    const std::optional<NiltJSONValue> settings = optionalArgument(u"settings"_s, arguments);
    if (const NiltJSONObject* members = settings ? settings->objectValue() : nullptr) {
        for (const auto& [key, value] : *members) {
            const AdjustmentSetting* setting = findAdjustmentSetting(key);
            if (!setting)
                return std::unexpected(NiltAutomationCallError::invalidArgument(u"Unknown adjustment setting: "_s + key));
            NILT_TRY(assignment, setting->read(value, key));
            pending.push_back(std::move(assignment));
        }
    }

    AdjustmentControls& controls = viewModel.adjustmentControls;
    controls.selectedAdjustment = adjustment;
    for (const PendingAssignment& assign : pending)
        assign(controls);
    // A refusal shows in the status the state summary carries.
    switch (action) {
    case Action::apply: {
        const ImageEditorBackgroundWork::ForegroundScope replyWithTheResult(viewModel);
        applySelectedAdjustment(viewModel);
        break;
    }
    case Action::addLayer: newAdjustmentLayer(viewModel); break;
    case Action::updateLayer: updateAdjustmentLayer(viewModel); break;
    }
    return std::nullopt;
}

} // namespace nilt
