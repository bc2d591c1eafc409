/*
 * Lists the adjustments by name, applies one with an amount, or configures one with a set of named
 * settings. The configure path reads its whole call first, turning each setting into a checked
 * closure, and then writes to the view model's adjustmentControls, so a refused call leaves the
 * panel as it was. The reader for a setting is picked by the type of the control it goes to. The
 * apply and configure tools return no value of their own, since the work they start may end later,
 * while the list is answered at once.
 */
#include "automation/NiltAutomationFilterTools.h"

#include "adjustments/ImageEditorAdjustmentLayerOperations.h"
#include "adjustments/ImageEditorDestructiveAdjustments.h"
#include "automation/NiltAutomationArguments.h"
#include "automation/NiltAutomationConversions.h"
#include "document/ImageEditorAdjustment.h"
#include "document/adjustments/ImageEditorAdjustmentSettingFields.h"
#include "document/adjustments/ImageEditorCurveControlPointRules.h"
#include "editor/ImageEditorViewModel.h"

#include <QUuid>

#include <functional>
#include <optional>
#include <type_traits>

namespace nilt {

using namespace Qt::StringLiterals;

namespace {

using AdjustmentControls = ImageEditorAdjustmentControlsState;
// An assignment checked and waiting: nothing is written until every setting
// of the call has been read.
using PendingAssignment = std::function<void(AdjustmentControls&)>;

// The checked value of a setting, by the type of the control it goes to.
NiltAutomationResult<double> checkedAdjustmentSetting(std::type_identity<double>, const NiltJSONValue& value,
                                                      const QString& key)
{
    return numericSettingValue(value, key);
}

NiltAutomationResult<bool> checkedAdjustmentSetting(std::type_identity<bool>, const NiltJSONValue& value,
                                                    const QString& key)
{
    return booleanSettingValue(value, key);
}

NiltAutomationResult<std::vector<ImageEditorCurveControlPoint>>
checkedAdjustmentSetting(std::type_identity<std::vector<ImageEditorCurveControlPoint>>, const NiltJSONValue& value,
                         const QString& key)
{
    return curvePointsSetting(value, key);
}

// Takes part in overload resolution just for control types that have a checkedAdjustmentSetting
// overload, here numbers, flags and curve point lists. readAdjustmentSetting relies on this
// constraint to pass over the other controls, so a new kind of setting needs an overload above to
// become reachable.
template <typename T>
requires requires(const NiltJSONValue& value, const QString& key)
{
    checkedAdjustmentSetting(std::type_identity<T>(), value, key);
}
NiltAutomationResult<PendingAssignment> pendingAdjustmentSetting(Published<T> AdjustmentControls::*control,
                                                                 const NiltJSONValue& value, const QString& key)
{
    // The value is checked now and written later. The closure owns the checked value and refers to
    // neither the JSON nor the key, so it may outlive both.
    NILT_TRY(checked, checkedAdjustmentSetting(std::type_identity<T>(), value, key));
    return PendingAssignment(
        [control, checked = std::move(checked)](AdjustmentControls& controls) { (controls.*control).set(checked); });
}

// The amount, then every settings control a script sets by a key; the other
// controls of the panel keep their values. None when the key names nothing.
std::optional<NiltAutomationResult<PendingAssignment>> readAdjustmentSetting(const QString& key,
                                                                             const NiltJSONValue& value)
{
    if (key == "amount"_L1)
        return pendingAdjustmentSetting(&AdjustmentControls::adjustmentValue, value, key);
    std::optional<NiltAutomationResult<PendingAssignment>> read;
    // Walks the panel's controls at run time, but the body is compiled just for types that
    // pendingAdjustmentSetting accepts. The first matching control wins, because a filled `read`
    // stops later ones from matching. A control with an empty script key cannot be reached from a
    // script, not even by an empty setting name.
    forEachAdjustmentSettingControl([&](auto member, auto control) {
        if constexpr (requires { pendingAdjustmentSetting(control, value, key); }) {
            const QLatin1StringView scriptKey = adjustmentSettingField(member).scriptKey();
            if (!read && !scriptKey.isEmpty() && key == scriptKey)
                read = pendingAdjustmentSetting(control, value, key);
        }
    });
    return read;
}

// `naming` decides whether the error repeats the text that was sent: adjustmentApplyTool asks for
// it, configureAdjustment does not. A missing, non-string or empty argument gets
// requiredStringArgument's error instead.
NiltAutomationResult<ImageEditorAdjustment> adjustmentArgument(const NiltJSONObject& arguments, bool naming)
{
    NILT_TRY(text, requiredStringArgument(u"adjustment"_s, arguments));
    if (const std::optional<ImageEditorAdjustment> adjustment = fromString<ImageEditorAdjustment>(text))
        return *adjustment;
    return std::unexpected(
        NiltAutomationCallError::invalidArgument(naming ? u"Unknown adjustment: "_s + text : u"Unknown adjustment"_s));
}

} // namespace

NiltAutomationResult<std::vector<ImageEditorCurveControlPoint>> curvePointsSetting(const NiltJSONValue& value,
                                                                                   const QString& key)
{
    namespace Rules = ImageEditorCurveControlPointRules;
    // The size is checked before an element is read or memory reserved, so an oversized array
    // costs nothing more than this test.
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
    // The list that went through the rules is returned, not the one that was read. If three points
    // are sent and the rules keep two, the sizes differ and the whole setting is refused.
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
    // Names the element in errors: for key `k` and index 2 the messages speak of `k[2]`,
    // `k[2].input` and `k[2].output`.
    const QString name = u"%1[%2]"_s.arg(key).arg(index);
    const NiltJSONObject* object = value.objectValue();
    // Two members, of which one is input and one is output, means exactly these and no others, so
    // a point with an extra member is refused. It also guarantees that both lookups below find
    // their key.
    if (!object || object->size() != 2 || !object->contains(u"input"_s) || !object->contains(u"output"_s))
        return std::unexpected(NiltAutomationCallError::invalidArgument(u"Setting "_s + name
                                                                        + u" must contain numeric input and output"_s));
    NILT_TRY(input, numericSettingValue(object->at(u"input"_s), name + u".input"_s));
    NILT_TRY(output, numericSettingValue(object->at(u"output"_s), name + u".output"_s));
    // The client sends no identity for a point, so each one read gets a new id, and sending the
    // same curve twice gives different ids.
    return ImageEditorCurveControlPoint{.id = QUuid::createUuid(), .input = input, .output = output};
}

NiltAutomationToolOutcome adjustmentListTool(const NiltJSONObject&, ImageEditorViewModel&)
{
    return NiltJSONValue(caseNameValues<ImageEditorAdjustment>());
}

NiltAutomationToolOutcome adjustmentApplyTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel)
{
    // Comes before the first write, so an unknown adjustment leaves the selection in the panel
    // unchanged.
    NILT_TRY(adjustment, adjustmentArgument(arguments, true));
    viewModel.adjustmentControls.selectedAdjustment = adjustment;
    const std::optional<NiltJSONValue> amount = optionalArgument(u"amount"_s, arguments);
    // An amount that is absent or not a number leaves adjustmentValue alone, and the adjustment
    // then runs with the value the panel already holds.
    if (const std::optional<double> number = amount ? amount->numberValue() : std::nullopt)
        viewModel.adjustmentControls.adjustmentValue = *number;
    // Run where the window runs it (on the document's worker); the
    // dispatcher answers once it has landed.
    applySelectedAdjustment(viewModel);
    return std::nullopt;
}

NiltAutomationToolOutcome configureAdjustment(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel)
{
    NILT_TRY(adjustment, adjustmentArgument(arguments, false));

    enum class Action { apply, addLayer, updateLayer };
    const std::optional<NiltJSONValue> actionValue = optionalArgument(u"action"_s, arguments);
    // An absent action, or one that is not a string, means apply. A string has to match one of the
    // three names exactly, case included, so "Apply" is refused.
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
    // Without a settings object nothing is pending, and the action runs with the panel's present
    // values.
    if (const NiltJSONObject* members = settings ? settings->objectValue() : nullptr) {
        for (const auto& [key, value] : *members) {
            // Two layers of failure: an empty optional means that no control has this key, while
            // an error inside it means that the key is known but its value was refused. Either one
            // ends the call before a control has been touched.
            std::optional<NiltAutomationResult<PendingAssignment>> read = readAdjustmentSetting(key, value);
            if (!read)
                return std::unexpected(
                    NiltAutomationCallError::invalidArgument(u"Unknown adjustment setting: "_s + key));
            NILT_TRY(assignment, std::move(*read));
            pending.push_back(std::move(assignment));
        }
    }

    // Writing starts here. No argument error can be returned past this point, so a new check
    // belongs above it.
    AdjustmentControls& controls = viewModel.adjustmentControls;
    controls.selectedAdjustment = adjustment;
    for (const PendingAssignment& assign : pending)
        assign(controls);
    // A refusal shows in the status the state summary carries.
    switch (action) {
    case Action::apply:
        applySelectedAdjustment(viewModel);
        break;
    case Action::addLayer:
        newAdjustmentLayer(viewModel);
        break;
    case Action::updateLayer:
        updateAdjustmentLayer(viewModel);
        break;
    }
    return std::nullopt;
}

} // namespace nilt
