/*
 * Reads and changes the settings of selected adjustment or filter layers for automation clients.
 * One template runs both tools; a small struct per tool supplies the message texts, the test for
 * the layer kind and the update operation. A "get" turns each matching layer's record into its
 * stored JSON form and lists it. A "set" checks its arguments, reads the settings back through
 * that same JSON form, applies them and answers with a fresh list.
 */
#include "automation/NiltAutomationArguments.h"
#include "automation/NiltAutomationLayerTools.h"

#include "adjustments/ImageEditorAdjustmentLayerUpdate.h"
#include "document/ImageEditorDocument.h"
#include "document/adjustments/ImageEditorAdjustmentSettings.h"
#include "document/filters/ImageEditorFilterSettings.h"
#include "document/filters/ImageEditorFilterSettingsKeys.h"
#include "editor/ImageEditorViewModel.h"
#include "filters/ImageEditorFilterLayers.h"
#include "platform/JsonParsing.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <cmath>
#include <set>

namespace nilt {
namespace {

using namespace Qt::StringLiterals;

// The words of a tool's arguments and messages, made from the layer kind it
// lists and the name of its value.
struct LayerSettingsToolTexts {
    // Builds the texts once from two words: "filter" and "intensity" give "Filter layer settings
    // set action requires intensity or settings". The texts ending in a colon and a space are
    // prefixes; the caller appends the detail.
    LayerSettingsToolTexts(const QString& kind, const QString& value)
        : kindKey(kind),
          valueKey(value),
          badValue(value + u" must be a finite number"_s),
          nothingToSet(title(kind) + u" layer settings set action requires "_s + value + u" or settings"_s),
          nothingChanged(title(kind) + u" layer settings require a changed editable selected "_s + kind + u" layer"_s),
          unknownAction(u"Unknown "_s + kind + u" layer settings action: "_s),
          badSettings(u"Invalid "_s + kind + u" layer settings: "_s),
          encodingFailure(u"Could not encode "_s + kind + u" layer settings: "_s)
    {}

    // Both keys are part of the JSON interface: kindKey names a member of each listed layer, and
    // valueKey names a listed member as well as the argument "set" reads.
    QString kindKey;
    QString valueKey;
    QString badValue;
    QString nothingToSet;
    QString nothingChanged;
    QString unknownAction;
    QString badSettings;
    QString encodingFailure;

private:
    static QString title(const QString& word) { return word.left(1).toUpper() + word.mid(1); }
};

// What tells the two tools apart: their words, the layer kind they list and
// the operation that writes it.
struct AdjustmentTool {
    using Settings = ImageEditorAdjustmentSettings;
    static inline const LayerSettingsToolTexts texts{u"adjustment"_s, u"amount"_s};

    // Gives the kind's name and its strength, or nothing for a layer of another kind, which is how
    // the list tells which layers to skip.
    static std::optional<std::pair<QString, double>> kindOf(const ImageEditorLayer& layer)
    {
        if (const auto adjustment = layer.adjustment())
            return std::pair(toString(adjustment->adjustment), adjustment->amount);
        return std::nullopt;
    }
    static const Settings& settingsOf(const ImageEditorLayer& layer) { return layer.adjustmentSettings; }
    // The record writes every field, so nothing may be left out.
    static const QStringList& optionalKeys()
    {
        // Static because the function returns a reference, which must outlive the call.
        static const QStringList none;
        return none;
    }
    static int update(ImageEditorViewModel& viewModel, std::optional<double> value,
                      const std::optional<Settings>& settings)
    {
        return updateSelectedAdjustmentLayers(viewModel, value, settings);
    }
};

struct FilterTool {
    using Settings = ImageEditorFilterSettings;
    static inline const LayerSettingsToolTexts texts{u"filter"_s, u"intensity"_s};

    static std::optional<std::pair<QString, double>> kindOf(const ImageEditorLayer& layer)
    {
        if (const auto filter = layer.filter())
            return std::pair(toString(filter->filter), filter->amount);
        return std::nullopt;
    }
    static const Settings& settingsOf(const ImageEditorLayer& layer) { return layer.filterSettings; }
    // Unlike adjustments, filters have keys that a client may send or leave out; parseSettings
    // accepts them without requiring them.
    static const QStringList& optionalKeys() { return optionalFilterSettingsKeys(); }
    static int update(ImageEditorViewModel& viewModel, std::optional<double> value,
                      const std::optional<Settings>& settings)
    {
        return setFilterLayerSettings(viewModel, value, settings);
    }
};

// The platform writer turns a non-finite number into null without a word;
// here that is an encoding failure, named by its key.
std::optional<QString> nonFiniteKey(const QJsonValue& value, const QString& key)
{
    // The path is returned as soon as one bad number is found, so an error names a single place
    // even if there are several.
    if (value.isDouble() && !std::isfinite(value.toDouble()))
        return key;
    if (value.isArray()) {
        const QJsonArray array = value.toArray();
        for (qsizetype i = 0; i < array.size(); ++i) {
            // The index is added to the path: a bad second element under "a" is reported as
            // "a[1]".
            if (auto found = nonFiniteKey(array.at(i), key + u'[' + QString::number(i) + u']'))
                return found;
        }
    }
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it) {
            // The top level starts with an empty path, so its keys get no leading dot; deeper ones
            // are joined, as in "a.b".
            if (auto found = nonFiniteKey(it.value(), key.isEmpty() ? it.key() : key + u'.' + it.key()))
                return found;
        }
    }
    return std::nullopt;
}

// The record's own stored form, as an automation value: the keys and value
// forms a client sees are exactly those of a saved document.
template <typename Tool>
NiltAutomationResult<NiltJSONValue> settingsValue(const typename Tool::Settings& settings)
{
    const QJsonObject object = toJson(settings);
    // This has to come before the text is written, because afterwards a non-finite number is a
    // plain null and can't be told from a real one.
    if (const auto key = nonFiniteKey(object, QString()))
        return std::unexpected(NiltAutomationCallError::operationFailed(
            Tool::texts.encodingFailure + u"the number under "_s + *key + u" is not finite"_s));
    // Going through compact text converts Qt's JSON type to the automation one with no
    // field-by-field code, so a new field in the record needs no change here.
    auto value = decodeJSONText(QJsonDocument(object).toJson(QJsonDocument::Compact));
    if (!value)
        return std::unexpected(NiltAutomationCallError::operationFailed(Tool::texts.encodingFailure + value.error()));
    return *value;
}

// Lists the selected layers of the tool's kind. A selection without such layers gives an empty
// list, not an error, while one layer that can't be encoded fails the whole call.
template <typename Tool>
NiltAutomationResult<NiltJSONArray> layerSettingsList(const ImageEditorViewModel& viewModel)
{
    const ImageEditorDocument& document = viewModel.document.get();
    NiltJSONArray list;
    for (const std::size_t index : document.layers.indicesOf(document.selectedLayerIDs)) {
        const ImageEditorLayer& layer = document.layers[index];
        const auto kind = Tool::kindOf(layer);
        if (!kind)
            continue;
        // Normalised for the answer, as parseSettings does for input, so a client can send back
        // what it was given.
        NILT_TRY(settings, settingsValue<Tool>(normalized(Tool::settingsOf(layer))));
        list.emplace_back(NiltJSONObject{
            {u"id"_s, automationUUIDText(layer.id)},
            {u"name"_s, layer.name},
            {u"locked"_s, document.arePixelsLockedInHierarchy(layer)},
            {Tool::texts.kindKey, kind->first},
            {Tool::texts.valueKey, kind->second},
            {u"settings"_s, std::move(settings)},
        });
    }
    return list;
}

// A complete settings object as "get" gives it, read with the record's own
// decoding and normalised: out-of-range values are clamped, not refused.
template <typename Tool>
NiltAutomationResult<typename Tool::Settings> parseSettings(const NiltJSONValue& value)
{
    const NiltJSONObject* given = value.objectValue();
    if (!given)
        return std::unexpected(
            NiltAutomationCallError::invalidArgument(u"settings must be the complete object returned by get"_s));

    // A default record serves as the template for the required keys: whatever its JSON form writes
    // must be present in the client's object, so the check follows the record by itself.
    NILT_TRY(reference, settingsValue<Tool>(typename Tool::Settings()));
    std::set<QString> required;
    for (const auto& [key, member] : *reference.objectValue())
        required.insert(key);
    const QStringList& optional = Tool::optionalKeys();
    // Two checks make one verdict. With required keys a and b, {a} fails here because b is
    // missing, and {a, b, x} fails in the loop below unless x is optional. Only top-level keys are
    // compared; nested content is left to the decoding.
    bool complete = std::ranges::all_of(required, [&](const QString& key) { return given->contains(key); });
    for (const auto& [key, member] : *given)
        complete = complete && (required.contains(key) || optional.contains(key));
    if (!complete)
        return std::unexpected(NiltAutomationCallError::invalidArgument(
            u"settings must contain every field returned by get and no unknown fields"_s));

    // The value goes back to text because the record's decoder takes a Qt JSON object. Each step
    // that fails is reported as an invalid argument with its own detail.
    const auto text = encodeJSONText(value);
    if (!text)
        return std::unexpected(NiltAutomationCallError::invalidArgument(Tool::texts.badSettings + u"not finite"_s));
    QJsonParseError error;
    const QJsonDocument document = JsonParsing::parse(*text, &error);
    if (error.error != QJsonParseError::NoError)
        return std::unexpected(NiltAutomationCallError::invalidArgument(Tool::texts.badSettings + error.errorString()));
    auto settings = fromJson<typename Tool::Settings>(document.object());
    if (!settings)
        return std::unexpected(NiltAutomationCallError::invalidArgument(Tool::texts.badSettings + settings.error()));
    return normalized(*settings);
}

// Shared body of both tools. For "set", every argument is checked before the update runs, so a
// refused argument leaves the document untouched.
template <typename Tool>
NiltAutomationResult<NiltJSONValue> layerSettingsTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel)
{
    NILT_TRY(action, requiredStringArgument(u"action"_s, arguments));
    if (action == u"get") {
        NILT_TRY(list, layerSettingsList<Tool>(viewModel));
        return NiltJSONValue(std::move(list));
    }
    if (action != u"set")
        return std::unexpected(NiltAutomationCallError::invalidArgument(Tool::texts.unknownAction + action));

    // Left empty when the client didn't give it, which keeps "not given" apart from a given 0.
    std::optional<double> value;
    if (const auto given = optionalArgument(Tool::texts.valueKey, arguments)) {
        const auto number = given->numberValue();
        if (!number || !std::isfinite(*number))
            return std::unexpected(NiltAutomationCallError::invalidArgument(Tool::texts.badValue));
        value = *number;
    }
    std::optional<typename Tool::Settings> settings;
    if (const auto given = optionalArgument(u"settings"_s, arguments)) {
        NILT_TRY(parsed, parseSettings<Tool>(*given));
        settings = std::move(parsed);
    }
    // Either argument is enough, and both may come together; they are then passed to one update
    // call.
    if (!value && !settings)
        return std::unexpected(NiltAutomationCallError::invalidArgument(Tool::texts.nothingToSet));

    const int count = Tool::update(viewModel, value, settings);
    // A count of zero is reported as a failure, so a client never takes a "set" that changed
    // nothing for a success.
    if (count < 1)
        return std::unexpected(NiltAutomationCallError::operationFailed(Tool::texts.nothingChanged));
    // Read again after the update, so the answer shows what the layers now hold instead of echoing
    // the arguments.
    NILT_TRY(list, layerSettingsList<Tool>(viewModel));
    return NiltJSONValue(NiltJSONObject{{u"updatedLayerCount"_s, count}, {u"layers"_s, std::move(list)}});
}

} // namespace

// The templates and tool structs are local to this source, so this function and the next are the
// ways in from outside.
NiltAutomationResult<NiltJSONValue> adjustmentLayerSettings(const NiltJSONObject& arguments,
                                                            ImageEditorViewModel& viewModel)
{
    return layerSettingsTool<AdjustmentTool>(arguments, viewModel);
}

NiltAutomationResult<NiltJSONValue> filterLayerSettings(const NiltJSONObject& arguments,
                                                        ImageEditorViewModel& viewModel)
{
    return layerSettingsTool<FilterTool>(arguments, viewModel);
}

} // namespace nilt
