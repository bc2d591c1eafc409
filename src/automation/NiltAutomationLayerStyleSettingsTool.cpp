/*
 * Changes one layer style setting, or the document's global light angle, per call, chosen by the
 * text of "property". A table built on first use turns each automated descriptor from
 * forEachLayerStyleSetting into a Setting through the styleSetting overloads. The tool finds the
 * row by key, runs its closure on the arguments and view model, and turns the returned count into
 * a result or a failure. Global light rows skip the closure and answer with counts of their own.
 * The list of property names comes from the same table, so the names offered are the names
 * accepted.
 */
#include "automation/NiltAutomationLayerStyleTools.h"

#include "automation/NiltAutomationArguments.h"
#include "document/ImageEditorDocument.h"
#include "document/styles/ImageEditorBlendMode.h"
#include "editor/ImageEditorViewModel.h"
#include "styles/ImageEditorLayerStyleCommands.h"
#include "styles/ImageEditorLayerStyleSettingEdits.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <type_traits>

namespace nilt {

using namespace Qt::StringLiterals;

namespace {

using VM = ImageEditorViewModel;

// How a setting reads its value decides its extra result members too.
enum class SettingKind { plain, lightAngle, globalLight };

// One setting: its key, the phrase its failure names, and the code that
// reads its one value and runs its setter (answering the changed-layer
// count). Arguments are read before the setter runs, so a bad one changes
// nothing.
struct Setting {
    QString property;
    // An empty phrase is allowed: the tool then falls back to its effect scale message.
    QString failurePhrase;
    std::function<NiltAutomationResult<int>(const NiltJSONObject&, VM&)> apply;
    // Defaults to plain because all styleSetting overloads but the number one leave it out of
    // their initialiser.
    SettingKind kind = SettingKind::plain;
};

// A missing value, a value of another type, NaN and infinity all give the same error. No range is
// checked here, so any finite number goes on to the setter.
NiltAutomationResult<double> requiredStyleSettingNumber(const NiltJSONObject& arguments)
{
    const std::optional<NiltJSONValue> value = optionalArgument(u"value"_s, arguments);
    const std::optional<double> number = value ? value->numberValue() : std::nullopt;
    if (!number || !std::isfinite(*number))
        return std::unexpected(NiltAutomationCallError::invalidArgument(u"Style setting requires numeric value"_s));
    return *number;
}

// Latin-1 makes one character of each byte, so descriptor texts must stay within it: a UTF-8 "é"
// would come out as two characters and no longer match as a key.
QString styleSettingText(const char* text) { return QString::fromLatin1(text); }

Setting styleSetting(const ImageEditorLayerStyleNumber& n)
{
    const SettingKind kind = n.rule == ImageEditorLayerStyleNumberRule::lightAngle    ? SettingKind::lightAngle
                             : n.rule == ImageEditorLayerStyleNumberRule::globalLight ? SettingKind::globalLight
                                                                                      : SettingKind::plain;
    // The closure holds a reference to the descriptor, not a copy. The table lives until the
    // program ends, so the descriptor must live as long; the choice, colour and flag overloads
    // rely on this too.
    return {styleSettingText(n.key), styleSettingText(n.phrase),
            [&n](const NiltJSONObject& arguments, VM& viewModel) -> NiltAutomationResult<int> {
                NILT_TRY(value, requiredStyleSettingNumber(arguments));
                return setLayerStyleNumber(viewModel, n, value);
            },
            kind};
}

// Reads a text from the argument the descriptor names, instead of the fixed "value" of the number
// settings, and converts it to the enum.
template <NamedEnum E>
Setting styleSetting(const ImageEditorLayerStyleChoice<E>& choice)
{
    const QString unknown = u"Unknown "_s + styleSettingText(choice.phrase);
    return {styleSettingText(choice.key), styleSettingText(choice.phrase),
            [&choice, unknown](const NiltJSONObject& arguments, VM& viewModel) -> NiltAutomationResult<int> {
                NILT_TRY(text, requiredStringArgument(styleSettingText(choice.argument), arguments));
                const std::optional<E> value = fromString<E>(text);
                // Starts as "the text names an enum value" and is narrowed for blend modes only;
                // for other enums the block is not compiled in.
                bool offered = value.has_value();
                if constexpr (std::is_same_v<E, ImageEditorBlendMode>) {
                    // Pass-through is a blend mode of groups, never of an effect.
                    const std::vector<ImageEditorBlendMode> allowed = layerBlendModes();
                    offered = offered && std::ranges::find(allowed, *value) != allowed.end();
                }
                // This must stay ahead of the setter call, which dereferences the optional.
                if (!offered)
                    return std::unexpected(NiltAutomationCallError::invalidArgument(unknown));
                return setLayerStyleChoice(viewModel, choice, *value);
            }};
}

// Takes no argument for the colour. The closure reads the foreground or background colour when it
// runs, so each call uses the colour current at that moment.
Setting styleSetting(const ImageEditorLayerStyleColor& color)
{
    return {styleSettingText(color.key), styleSettingText(color.phrase),
            [&color](const NiltJSONObject&, VM& viewModel) -> NiltAutomationResult<int> {
                return setLayerStyleColor(viewModel, color,
                                          color.fromBackground ? viewModel.colors.backgroundColor.get()
                                                               : viewModel.colors.foregroundColor.get());
            }};
}

Setting styleSetting(const ImageEditorLayerStyleFlag& flag)
{
    return {styleSettingText(flag.key), styleSettingText(flag.phrase),
            [&flag](const NiltJSONObject& arguments, VM& viewModel) -> NiltAutomationResult<int> {
                NILT_TRY(value, requiredBoolArgument(u"enabled"_s, arguments));
                return setLayerStyleFlag(viewModel, flag, value);
            }};
}

// The descriptor supplies only the key and phrase. The closure captures nothing and calls one
// fixed setter, so a second descriptor of this type would need a way to choose its own. The name
// "stops" inside the closure is the argument, not the descriptor.
Setting styleSetting(const ImageEditorLayerStyleStops& stops)
{
    return {styleSettingText(stops.key), styleSettingText(stops.phrase),
            [](const NiltJSONObject& arguments, VM& viewModel) -> NiltAutomationResult<int> {
                const std::optional<NiltJSONValue> stops = optionalArgument(u"stops"_s, arguments);
                if (!stops)
                    return std::unexpected(NiltAutomationCallError::invalidArgument(u"stops is required"_s));
                NILT_TRY(colorStops, gradientStopsArgument(*stops, u"stops"_s));
                return setLayerStyleGradientOverlayColorStops(viewModel, colorStops);
            }};
}

// Overload resolution prefers the plain function below for numbers, so only a number descriptor
// can opt out of the table.
template <typename T>
bool automatedStyleSetting(const T&)
{
    return true;
}

bool automatedStyleSetting(const ImageEditorLayerStyleNumber& n) { return n.automated; }

const std::vector<Setting>& settings()
{
    static const std::vector<Setting> table = [] {
        std::vector<Setting> t;
        // The lambda is instantiated for each descriptor type, so a new type does not compile
        // until it has a styleSetting overload. Rows keep the order of the visit.
        forEachLayerStyleSetting([&](const auto& setting) {
            if (automatedStyleSetting(setting))
                t.push_back(styleSetting(setting));
        });
        return t;
    }();
    return table;
}

// Success is judged by didUpdate, not by a count, so a new angle is a success even when
// updatedLayerCount is 0.
NiltAutomationToolOutcome globalLightSetting(const NiltJSONObject& arguments, VM& viewModel)
{
    NILT_TRY(angle, requiredStyleSettingNumber(arguments));
    const ImageEditorGlobalLightUpdateResult result = setGlobalLightAngle(viewModel, angle);
    if (!result.didUpdate)
        return std::unexpected(
            NiltAutomationCallError::operationFailed(u"The document already uses the requested global light angle"_s));
    return NiltJSONValue(NiltJSONObject{
        {u"globalLightUpdated"_s, true},
        {u"updatedLayerCount"_s, result.affectedLayerCount},
        {u"affectedEffectCount"_s, result.affectedEffectCount},
        {u"shadowLayerCount"_s, result.shadowLayerCount},
        {u"innerShadowLayerCount"_s, result.innerShadowLayerCount},
        {u"bevelLayerCount"_s, result.bevelLayerCount},
    });
}

} // namespace

const std::vector<QString>& layerStyleSettingProperties()
{
    static const std::vector<QString> properties = [] {
        std::vector<QString> keys;
        for (const Setting& setting : settings())
            keys.push_back(setting.property);
        return keys;
    }();
    return properties;
}

NiltAutomationToolOutcome layerStyleSettingsTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel)
{
    NILT_TRY(property, requiredStringArgument(u"property"_s, arguments));
    const std::vector<Setting>& table = settings();
    // The match is exact and case-sensitive, and the first row wins if two share a key.
    const auto setting = std::ranges::find(table, property, &Setting::property);
    if (setting == table.end())
        return std::unexpected(NiltAutomationCallError::invalidArgument(u"Unknown layer style setting"_s));
    if (setting->kind == SettingKind::globalLight)
        return globalLightSetting(arguments, viewModel);

    // Read before the setter runs, because the comparison below needs the angle from before the
    // change.
    const double lightBefore = viewModel.document.get().globalLightAngle;
    NILT_TRY(count, setting->apply(arguments, viewModel));
    // By now the setter has run; a count of zero or less means no layer changed and is answered as
    // a failure.
    if (count <= 0) {
        const QString message = setting->failurePhrase.isEmpty()
                                    ? u"No editable styled layer needs the requested effect scale"_s
                                    : u"No editable layer needs the requested "_s + setting->failurePhrase;
        return std::unexpected(NiltAutomationCallError::operationFailed(message));
    }
    NiltJSONObject result{{u"updatedLayerCount"_s, count}};
    // Only light angle rows carry this member. A move from 120 to 121 reports true; one from 120
    // to 120.0005 is within the tolerance and reports false.
    if (setting->kind == SettingKind::lightAngle)
        result.emplace(u"globalLightUpdated"_s,
                       std::abs(viewModel.document.get().globalLightAngle - lightBefore) > 0.001);
    return NiltJSONValue(std::move(result));
}

} // namespace nilt
