/*
 * Turns JSON arguments of the filter and smart filter tools into writes to the view model's filter
 * panel and calls on the editor's filter operations. The panel, viewModel.filterControls, is the
 * shared state: handlers store the chosen filter, intensity and settings there first, and the
 * operations then receive the view model rather than those values. Choosing the filter has to come
 * before writing its settings, because a new choice resets the panel. Bad arguments come back as
 * invalid-argument errors. Operations that count layers reply with that count, or with an error
 * when it is below one; others return an empty outcome.
 */
#include "automation/NiltAutomationFilterTools.h"

#include "automation/NiltAutomationArguments.h"
#include "automation/NiltAutomationConversions.h"
#include "document/filters/ImageEditorFilter.h"
#include "document/filters/ImageEditorSmartFilter.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/state/ImageEditorFilterControlTable.h"
#include "filters/ImageEditorDestructiveFilters.h"
#include "filters/ImageEditorFilterLayers.h"
#include "filters/ImageEditorSmartFilterEditing.h"
#include "filters/ImageEditorSmartFilterMasks.h"
#include "filters/ImageEditorSmartFilterStack.h"

#include <QUuid>

#include <algorithm>
#include <cmath>
#include <optional>
#include <type_traits>

namespace nilt {

using namespace Qt::StringLiterals;

namespace {

using FilterControls = ImageEditorFilterControlsState;

// The key differs per operation, so a reply says what was counted: two layers gaining a filter
// give {"addedLayerCount": 2}.
NiltJSONObject countObject(const QString& key, int count) { return NiltJSONObject{{key, count}}; }

// The number member `name` when present as a number; anything else counts
// as absent.
std::optional<double> optionalNumber(const QString& name, const NiltJSONObject& arguments)
{
    // Absence and a wrong type both end as none, so the caller's fallback covers both: an opacity
    // sent as the text "0.5" makes smartFilterAddTool use 1.0.
    const std::optional<NiltJSONValue> value = optionalArgument(name, arguments);
    return value ? value->numberValue() : std::nullopt;
}

// The required "filter" argument by its exact case name; `naming` decides
// whether the message repeats the text.
NiltAutomationResult<ImageEditorFilter> filterArgument(const NiltJSONObject& arguments, bool naming)
{
    // NILT_TRY leaves with the reader's error when the argument is missing, so the lookup below
    // has a text to work on.
    NILT_TRY(text, requiredStringArgument(u"filter"_s, arguments));
    if (const std::optional<ImageEditorFilter> filter = fromString<ImageEditorFilter>(text))
        return *filter;
    // The apply and add tools pass true and get the rejected text back in the message; the
    // configure tool passes false.
    return std::unexpected(
        NiltAutomationCallError::invalidArgument(naming ? u"Unknown filter: "_s + text : u"Unknown filter"_s));
}

// --- the filter panel's settings ---------------------------------------------

// Works for plain values and for the optional overrides alike: a value
// written here is never none.
template <typename Number>
requires std::is_same_v<Number, double> || std::is_same_v<Number, std::optional<double>> NiltAutomationResult<void>
writeFilterSetting(Published<Number>& control, const NiltJSONValue& value, const QString& key)
{
    // The value is checked before the control is touched, so a rejected number leaves the earlier
    // setting in place.
    NILT_TRY(number, numericSettingValue(value, key));
    // For an optional override the double becomes an engaged optional, so 0 is stored as an
    // override of 0 and not as "no override".
    control.set(number);
    return {};
}

// The numeric template is constrained to double and optional double, so a bool control can only
// land here and a number is not taken for a flag.
NiltAutomationResult<void> writeFilterSetting(Published<bool>& control, const NiltJSONValue& value, const QString& key)
{
    NILT_TRY(flag, booleanSettingValue(value, key));
    control.set(flag);
    return {};
}

// Covers controls whose value is a named enumeration. The text has to match a case name that
// fromString knows.
template <NamedEnum E>
NiltAutomationResult<void> writeFilterSetting(Published<E>& control, const NiltJSONValue& value, const QString& key)
{
    // A value that is not a string and a string naming no case both leave choice empty, so they
    // share one message.
    const std::optional<QString> text = value.stringValue();
    const std::optional<E> choice = text ? fromString<E>(*text) : std::nullopt;
    if (!choice)
        return std::unexpected(NiltAutomationCallError::invalidArgument(key + u" must be a supported string"_s));
    control.set(*choice);
    return {};
}

// The strength, then every settings control under its key; none when the
// key names nothing.
std::optional<NiltAutomationResult<void>> writeFilterSetting(FilterControls& controls, const QString& key,
                                                             const NiltJSONValue& value)
{
    // The strength is tested ahead of the table walk and is written to its own control,
    // filterIntensity.
    if (key == "intensity"_L1)
        return writeFilterSetting(controls.filterIntensity, value, key);
    // Holds three states: none while no key matched, a success, or the error of a matched key
    // whose value was refused. The caller needs the first apart from the last to report an unknown
    // key.
    std::optional<NiltAutomationResult<void>> written;
    // The generic lambda is compiled per control, so the type of the member picks the double, bool
    // or enum overload above.
    forEachFilterSettingControl([&](auto, const ImageEditorFilterSettingField& field, const auto& control) {
        // The walk goes on after a hit; testing written first makes the first matching key win and
        // keeps later fields from replacing its result.
        if (!written && key == field.automationKey())
            written = writeFilterSetting(controls.*control.member, value, key);
    });
    return written;
}

// --- smart filter management --------------------------------------------------

bool isLayerBlendMode(ImageEditorBlendMode mode)
{
    // Kept in a local so that the iterator found and the end it is compared with belong to the
    // same vector.
    const std::vector<ImageEditorBlendMode> modes = layerBlendModes();
    return std::ranges::find(modes, mode) != modes.end();
}

// For fixed messages only; errors that quote the caller's text build their string themselves.
NiltAutomationCallError refused(QLatin1StringView message)
{
    return NiltAutomationCallError::invalidArgument(QString(message));
}

// A count below one means the operation changed no layer.
NiltAutomationToolOutcome countReply(int count, QLatin1StringView failure, const QString& key)
{
    // With 0 the caller gets the failure text as an error; with 3 it gets an object holding 3
    // under the given key.
    if (count < 1)
        return std::unexpected(refused(failure));
    return NiltJSONValue(countObject(key, count));
}

} // namespace

// --- readers ----------------------------------------------------------------------

NiltAutomationResult<double> numericSettingValue(const NiltJSONValue& value, const QString& name)
{
    const std::optional<double> number = value.numberValue();
    // Presence is tested first because the finiteness check reads the number. Infinity and NaN are
    // refused like a missing number.
    if (!number || !std::isfinite(*number))
        return std::unexpected(NiltAutomationCallError::invalidArgument(u"Setting "_s + name + u" must be numeric"_s));
    return *number;
}

NiltAutomationResult<bool> booleanSettingValue(const NiltJSONValue& value, const QString& name)
{
    const std::optional<bool> flag = value.boolValue();
    // Tests whether a flag is present, not its value: false is a valid setting and must pass.
    if (!flag)
        return std::unexpected(NiltAutomationCallError::invalidArgument(u"Setting "_s + name + u" must be boolean"_s));
    return *flag;
}

NiltAutomationResult<ImageEditorBlendMode> smartFilterBlendModeArgument(const NiltJSONObject& arguments)
{
    const std::optional<NiltJSONValue> value = optionalArgument(u"blendMode"_s, arguments);
    const std::optional<QString> text = value ? value->stringValue() : std::nullopt;
    // A missing or non-string value means normal, while a string has to name a mode: 5 gives
    // normal, but an unknown name gives an error.
    if (!text)
        return ImageEditorBlendMode::normal;
    const std::optional<ImageEditorBlendMode> mode = fromString<ImageEditorBlendMode>(*text);
    // A mode that exists but is not offered to layers falls through to the same error as an
    // unknown name.
    if (mode && isLayerBlendMode(*mode))
        return *mode;
    return std::unexpected(NiltAutomationCallError::invalidArgument(u"Unknown smart filter blend mode: "_s + *text));
}

NiltJSONObject smartFilterObject(const ImageEditorSmartFilter& filter)
{
    // Opacity, mask density and mask feather go through the clamping accessors and the blend mode
    // through its effective form, so these can differ from the stored fields; intensity is given
    // as stored. Of the mask only its presence is told.
    return NiltJSONObject{
        {u"id"_s, automationUUIDText(filter.id)},
        {u"filter"_s, toString(filter.kind)},
        {u"intensity"_s, filter.intensity},
        {u"opacity"_s, filter.clampedOpacity()},
        {u"blendMode"_s, toString(filter.effectiveBlendMode())},
        {u"enabled"_s, filter.isEnabled},
        {u"hasMask"_s, filter.mask.has_value()},
        {u"maskDensity"_s, filter.clampedMaskDensity()},
        {u"maskFeather"_s, filter.clampedMaskFeather()},
        {u"isMaskInverted"_s, filter.isMaskInverted},
    };
}

// --- filters --------------------------------------------------------------------

NiltAutomationToolOutcome filterListTool(const NiltJSONObject&, ImageEditorViewModel&)
{
    // Lists the same enumeration that filterArgument parses; the arguments and the view model play
    // no part.
    return NiltJSONValue(caseNameValues<ImageEditorFilter>());
}

NiltAutomationToolOutcome filterApplyTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel)
{
    // Parsed before anything is written, so an unknown filter leaves the panel untouched.
    NILT_TRY(filter, filterArgument(arguments, true));
    // Set ahead of the intensity, since switching filters resets the panel and would discard a
    // strength written earlier.
    viewModel.filterControls.selectedFilter = filter;
    if (const std::optional<double> intensity = optionalNumber(u"intensity"_s, arguments))
        viewModel.filterControls.filterIntensity = *intensity;
    // Run where the window runs it (on a large layer, on the document's
    // worker); the dispatcher answers once it has landed.
    applySelectedFilter(viewModel);
    return std::nullopt;
}

NiltAutomationToolOutcome filterConfigureTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel)
{
    NILT_TRY(filter, filterArgument(arguments, false));
    FilterControls& controls = viewModel.filterControls;
    // Choosing another filter resets the panel first, so the settings of
    // this call win.
    controls.selectedFilter = filter;
    // Kept in a named local because members points into it throughout the loop. A missing or
    // non-object value skips the loop, and the action then runs with the panel as it stands.
    const std::optional<NiltJSONValue> settings = optionalArgument(u"settings"_s, arguments);
    if (const NiltJSONObject* members = settings ? settings->objectValue() : nullptr) {
        // Settings are written one at a time, and the first bad one ends the call; those before it
        // stay in the panel.
        for (const auto& [key, value] : *members) {
            std::optional<NiltAutomationResult<void>> written = writeFilterSetting(controls, key, value);
            if (!written)
                return std::unexpected(NiltAutomationCallError::invalidArgument(u"Unknown filter setting: "_s + key));
            // The key was known here, so what is left to pass on is a refusal of its value.
            NILT_TRY_CHECK(std::move(*written));
        }
    }
    const std::optional<NiltJSONValue> actionValue = optionalArgument(u"action"_s, arguments);
    // Missing or non-string means "apply"; any other text has to match a branch below.
    const QString action = (actionValue ? actionValue->stringValue() : std::nullopt).value_or(u"apply"_s);
    if (action == "apply"_L1) {
        applySelectedFilter(viewModel);
        return std::nullopt;
    }
    if (action == "addLayer"_L1) {
        newFilterLayer(viewModel);
        return std::nullopt;
    }
    if (action == "updateLayer"_L1) {
        updateFilterLayer(viewModel);
        return std::nullopt;
    }
    // This path takes no blend mode or opacity from the arguments; smartFilterAddTool is the one
    // that reads them.
    if (action == "addSmartFilter"_L1) {
        const int count = addSmartFilter(viewModel, ImageEditorBlendMode::normal, addSmartFilterDefaultOpacity);
        return countReply(count, "No selected layers can accept a smart filter"_L1, u"addedLayerCount"_s);
    }
    // The action is judged last, so the filter and settings of this call are already in the panel
    // when it is refused.
    return std::unexpected(refused("Unknown filter configure action"_L1));
}

// --- smart filters ------------------------------------------------------------------

NiltAutomationToolOutcome smartFilterAddTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel)
{
    NILT_TRY(filter, filterArgument(arguments, true));
    viewModel.filterControls.selectedFilter = filter;
    if (const std::optional<double> intensity = optionalNumber(u"intensity"_s, arguments))
        viewModel.filterControls.filterIntensity = *intensity;
    // Read after the panel writes: an unknown mode adds no smart filter, yet the selected filter
    // and intensity remain changed.
    NILT_TRY(blendMode, smartFilterBlendModeArgument(arguments));
    const double opacity = optionalNumber(u"opacity"_s, arguments).value_or(1.0);
    // Only blend mode and opacity are passed along; the filter and its strength travel through the
    // panel.
    const int count = addSmartFilter(viewModel, blendMode, opacity);
    return countReply(count, "No selected layers can accept a smart filter"_L1, u"addedLayerCount"_s);
}

NiltAutomationToolOutcome smartFilterToggleTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel)
{
    // Without a valid id the call ends here, before any layer is touched.
    NILT_TRY(id, requiredUUIDArgument(arguments));
    return countReply(toggleSmartFilter(viewModel, id), "Smart filter cannot be toggled"_L1, u"toggledLayerCount"_s);
}

NiltAutomationToolOutcome smartFilterClearTool(const NiltJSONObject&, ImageEditorViewModel& viewModel)
{
    return countReply(clearSmartFilters(viewModel), "No smart filters can be cleared"_L1, u"clearedLayerCount"_s);
}

NiltAutomationToolOutcome smartFilterListTool(const NiltJSONObject&, ImageEditorViewModel& viewModel)
{
    // Stays empty when no layer is selected, so the caller gets an empty array and not an error.
    NiltJSONArray list;
    // The optional holds its own layer, so the loop reads from this local.
    if (const std::optional<ImageEditorLayer> layer = viewModel.document.get().selectedLayer()) {
        list.reserve(layer->smartFilters.size());
        for (const ImageEditorSmartFilter& filter : layer->smartFilters)
            list.emplace_back(smartFilterObject(filter));
    }
    return NiltJSONValue(std::move(list));
}

// Dispatches on the action text; each branch returns, so reaching the end means the action is
// unknown. The id is required whatever the action is.
NiltAutomationToolOutcome manageSmartFilter(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel)
{
    NILT_TRY(id, requiredUUIDArgument(arguments));
    NILT_TRY(action, requiredStringArgument(u"action"_s, arguments));
    // Shared by the branches that change a smart filter in place; duplicating, removing and moving
    // count under keys of their own.
    const QString updated = u"updatedLayerCount"_s;

    if (action == "load"_L1) {
        if (!loadSmartFilterSettings(viewModel, id))
            return std::unexpected(refused("Smart filter cannot be loaded"_L1));
        return std::nullopt;
    }
    // Only the id is passed to updateSmartFilter, so the new values have to be in the view model
    // by then, which is why the intensity is stored first.
    if (action == "update"_L1) {
        // Stays in the panel even when the update then changes nothing.
        if (const std::optional<double> intensity = optionalNumber(u"intensity"_s, arguments))
            viewModel.filterControls.filterIntensity = *intensity;
        return countReply(updateSmartFilter(viewModel, id), "Smart filter cannot be updated"_L1, updated);
    }
    // The number is required here, whereas adding a smart filter falls back to 1.0 without it.
    if (action == "setOpacity"_L1) {
        NILT_TRY(opacity, requiredNumberArgument(u"opacity"_s, arguments));
        return countReply(setSmartFilterOpacity(viewModel, id, opacity), "Smart filter opacity cannot be updated"_L1,
                          updated);
    }
    if (action == "setBlendMode"_L1) {
        // Read as a required string and not through smartFilterBlendModeArgument, which would turn
        // a missing mode into normal and so change the filter unasked.
        NILT_TRY(text, requiredStringArgument(u"blendMode"_s, arguments));
        const std::optional<ImageEditorBlendMode> mode = fromString<ImageEditorBlendMode>(text);
        if (!mode || !isLayerBlendMode(*mode))
            return std::unexpected(
                NiltAutomationCallError::invalidArgument(u"Unknown smart filter blend mode: "_s + text));
        return countReply(setSmartFilterBlendMode(viewModel, id, *mode), "Smart filter blend mode cannot be updated"_L1,
                          updated);
    }
    // The message names the selection because a count below one is reported as a missing or empty
    // one.
    if (action == "maskFromSelection"_L1)
        return countReply(setSmartFilterMaskFromSelection(viewModel, id),
                          "Smart filter mask requires a non-empty selection"_L1, updated);
    if (action == "clearMask"_L1)
        return countReply(clearSmartFilterMask(viewModel, id), "Smart filter has no mask to clear"_L1, updated);
    if (action == "setMaskDensity"_L1) {
        NILT_TRY(density, requiredNumberArgument(u"maskDensity"_s, arguments));
        return countReply(setSmartFilterMaskDensity(viewModel, id, density),
                          "Smart filter mask density cannot be updated"_L1, updated);
    }
    if (action == "setMaskFeather"_L1) {
        NILT_TRY(feather, requiredNumberArgument(u"maskFeather"_s, arguments));
        return countReply(setSmartFilterMaskFeather(viewModel, id, feather),
                          "Smart filter mask feather cannot be updated"_L1, updated);
    }
    if (action == "invertMask"_L1)
        return countReply(invertSmartFilterMask(viewModel, id), "Smart filter mask cannot be inverted"_L1, updated);
    if (action == "duplicate"_L1) {
        const std::optional<ImageEditorSmartFilterDuplication> duplication = duplicateSmartFilter(viewModel, id);
        // Failure is a missing result here, not a low count, so this branch does not go through
        // countReply.
        if (!duplication)
            return std::unexpected(refused("Smart filter cannot be duplicated"_L1));
        return NiltJSONValue(countObject(u"duplicatedLayerCount"_s, duplication->layerCount));
    }
    if (action == "remove"_L1)
        return countReply(removeSmartFilter(viewModel, id), "Smart filter cannot be removed"_L1,
                          u"removedLayerCount"_s);
    // Moving up and down share one operation; the offset is -1 for up and +1 for down.
    if (action == "moveUp"_L1)
        return countReply(moveSmartFilter(viewModel, id, -1), "Smart filter cannot be moved up"_L1,
                          u"movedLayerCount"_s);
    if (action == "moveDown"_L1)
        return countReply(moveSmartFilter(viewModel, id, +1), "Smart filter cannot be moved down"_L1,
                          u"movedLayerCount"_s);
    return std::unexpected(refused("Unknown smart filter management action"_L1));
}

} // namespace nilt
