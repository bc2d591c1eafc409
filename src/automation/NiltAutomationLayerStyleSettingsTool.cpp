#include "automation/NiltAutomationLayerStyleTools.h"

#include "automation/NiltAutomationArguments.h"
#include "document/ImageEditorDocument.h"
#include "document/styles/ImageEditorBlendMode.h"
#include "editor/ImageEditorViewModel.h"
#include "styles/ImageEditorLayerStyleCommands.h"
#include "styles/ImageEditorLayerStyleSetters.h"

#include <algorithm>
#include <cmath>
#include <functional>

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
    QString failurePhrase;
    std::function<NiltAutomationResult<int>(const NiltJSONObject&, VM&)> apply;
    SettingKind kind = SettingKind::plain;
};

NiltAutomationResult<double> requiredStyleSettingNumber(const NiltJSONObject& arguments)
{
    const std::optional<NiltJSONValue> value = optionalArgument(u"value"_s, arguments);
    const std::optional<double> number = value ? value->numberValue() : std::nullopt;
    if (!number || !std::isfinite(*number))
        return std::unexpected(NiltAutomationCallError::invalidArgument(u"Style setting requires numeric value"_s));
    return *number;
}

Setting number(QString property, QString phrase, int (*setter)(VM&, double))
{
    return {std::move(property), std::move(phrase),
            [setter](const NiltJSONObject& arguments, VM& viewModel) -> NiltAutomationResult<int> {
                NILT_TRY(value, requiredStyleSettingNumber(arguments));
                return setter(viewModel, value);
            }};
}

template <NamedEnum E>
Setting choice(QString property, QString argument, QString phrase, QString unknownMessage, int (*setter)(VM&, E))
{
    return {std::move(property), std::move(phrase),
            [=](const NiltJSONObject& arguments, VM& viewModel) -> NiltAutomationResult<int> {
                NILT_TRY(text, requiredStringArgument(argument, arguments));
                const std::optional<E> value = fromString<E>(text);
                if (!value)
                    return std::unexpected(NiltAutomationCallError::invalidArgument(unknownMessage));
                return setter(viewModel, *value);
            }};
}

enum class Source { foreground, background };

Setting color(QString property, QString phrase, Source source, int (*setter)(VM&, const RGBAColor&))
{
    return {std::move(property), std::move(phrase),
            [=](const NiltJSONObject&, VM& viewModel) -> NiltAutomationResult<int> {
                const RGBAColor color = source == Source::foreground ? viewModel.colors.foregroundColor.get()
                                                                     : viewModel.colors.backgroundColor.get();
                return setter(viewModel, color);
            }};
}

Setting flag(QString property, QString phrase, std::function<int(VM&, bool)> setter)
{
    return {std::move(property), std::move(phrase),
            [setter = std::move(setter)](const NiltJSONObject& arguments, VM& viewModel) -> NiltAutomationResult<int> {
                NILT_TRY(value, requiredBoolArgument(u"enabled"_s, arguments));
                return setter(viewModel, value);
            }};
}

Setting lightAngle(QString property, QString phrase, ImageEditorLayerLightEffect effect)
{
    Setting setting = number(std::move(property), std::move(phrase), nullptr);
    setting.apply = [effect](const NiltJSONObject& arguments, VM& viewModel) -> NiltAutomationResult<int> {
        NILT_TRY(value, requiredStyleSettingNumber(arguments));
        return setLayerStyleLightAngle(viewModel, value, effect);
    };
    setting.kind = SettingKind::lightAngle;
    return setting;
}

Setting linkage(QString property, QString effectName, ImageEditorLayerLightEffect effect)
{
    return flag(std::move(property), effectName + u" global-light linkage"_s,
                [effect](VM& viewModel, bool uses) { return setLayerStyleUsesGlobalLight(viewModel, uses, effect); });
}

int setGradientOverlayBlendMode(VM& viewModel, ImageEditorBlendMode mode)
{
    return setLayerStyleGradientOverlayBlendMode(viewModel, mode);
}

Setting gradientOverlayBlendMode()
{
    return {u"gradientOverlayBlendMode"_s, u"gradient overlay blend mode"_s,
            [](const NiltJSONObject& arguments, VM& viewModel) -> NiltAutomationResult<int> {
                NILT_TRY(text, requiredStringArgument(u"blendMode"_s, arguments));
                const std::optional<ImageEditorBlendMode> mode = fromString<ImageEditorBlendMode>(text);
                const std::vector<ImageEditorBlendMode> allowed = layerBlendModes();
                // Pass-through is a blend mode of groups, never of an effect.
                if (!mode || std::ranges::find(allowed, *mode) == allowed.end())
                    return std::unexpected(
                        NiltAutomationCallError::invalidArgument(u"Unknown gradient overlay blend mode"_s));
                return setGradientOverlayBlendMode(viewModel, *mode);
            }};
}

Setting gradientOverlayStops()
{
    return {u"gradientOverlayStops"_s, u"gradient overlay stops"_s,
            [](const NiltJSONObject& arguments, VM& viewModel) -> NiltAutomationResult<int> {
                const std::optional<NiltJSONValue> stops = optionalArgument(u"stops"_s, arguments);
                if (!stops)
                    return std::unexpected(NiltAutomationCallError::invalidArgument(u"stops is required"_s));
                NILT_TRY(colorStops, gradientStopsArgument(*stops, u"stops"_s));
                return setLayerStyleGradientOverlayColorStops(viewModel, colorStops);
            }};
}

const std::vector<Setting>& settings()
{
    using Light = ImageEditorLayerLightEffect;
    static const std::vector<Setting> table = [] {
        std::vector<Setting> t;
        t.push_back(number(u"effectScale"_s, {}, scaleLayerEffects));
        t.push_back(number(u"strokeWidth"_s, u"stroke width"_s, setLayerStyleStrokeWidth));
        t.push_back(choice(u"strokePosition"_s, u"position"_s, u"stroke position"_s, u"Unknown stroke position"_s,
                           setLayerStyleStrokePosition));
        t.push_back(choice(u"strokeFillType"_s, u"fillType"_s, u"stroke fill type"_s, u"Unknown stroke fill type"_s,
                           setLayerStyleStrokeFillType));
        t.push_back(color(u"strokeGradientStartColor"_s, u"stroke gradient start color"_s, Source::foreground,
                          setLayerStyleStrokeGradientStartColor));
        t.push_back(color(u"strokeGradientEndColor"_s, u"stroke gradient end color"_s, Source::background,
                          setLayerStyleStrokeGradientEndColor));
        t.push_back(choice(u"strokeGradientStyle"_s, u"gradientStyle"_s, u"stroke gradient style"_s,
                           u"Unknown stroke gradient style"_s, setLayerStyleStrokeGradientStyle));
        t.push_back(number(u"strokeGradientAngle"_s, u"stroke gradient angle"_s, setLayerStyleStrokeGradientAngle));
        t.push_back(choice(u"strokePatternKind"_s, u"patternKind"_s, u"stroke pattern kind"_s,
                           u"Unknown stroke pattern kind"_s, setLayerStyleStrokePatternKind));
        t.push_back(color(u"strokePatternColor"_s, u"stroke pattern color"_s, Source::foreground,
                          setLayerStyleStrokePatternColor));
        t.push_back(number(u"strokePatternScale"_s, u"stroke pattern scale"_s, setLayerStyleStrokePatternScale));
        t.push_back(number(u"strokePatternOffsetX"_s, u"stroke pattern X offset"_s, setLayerStyleStrokePatternOffsetX));
        t.push_back(number(u"strokePatternOffsetY"_s, u"stroke pattern Y offset"_s, setLayerStyleStrokePatternOffsetY));
        t.push_back(number(u"strokeOpacity"_s, u"stroke opacity"_s, setLayerStyleStrokeOpacity));
        t.push_back(color(u"strokeColor"_s, u"stroke color"_s, Source::foreground, setLayerStyleStrokeColor));

        t.push_back(number(u"shadowOpacity"_s, u"shadow opacity"_s, setLayerStyleShadowOpacity));
        t.push_back(color(u"shadowColor"_s, u"shadow color"_s, Source::foreground, setLayerStyleShadowColor));
        t.push_back(number(u"shadowBlur"_s, u"shadow blur"_s, setLayerStyleShadowBlur));
        t.push_back(number(u"shadowSpread"_s, u"shadow spread"_s, setLayerStyleShadowSpread));
        t.push_back(number(u"shadowNoise"_s, u"shadow noise"_s, setLayerStyleShadowNoise));
        t.push_back(choice(u"shadowContour"_s, u"shadowContour"_s, u"shadow contour"_s, u"Unknown shadow contour"_s,
                           setLayerStyleShadowContour));
        t.push_back(number(u"shadowDistance"_s, u"shadow distance"_s, setLayerStyleShadowDistance));
        t.push_back(lightAngle(u"shadowAngle"_s, u"shadow angle"_s, Light::shadow));
        t.push_back(linkage(u"shadowUsesGlobalLight"_s, u"shadow"_s, Light::shadow));
        Setting global = number(u"globalLightAngle"_s, {}, nullptr);
        global.kind = SettingKind::globalLight;
        t.push_back(std::move(global));

        t.push_back(number(u"innerShadowOpacity"_s, u"inner shadow opacity"_s, setLayerStyleInnerShadowOpacity));
        t.push_back(number(u"innerShadowBlur"_s, u"inner shadow blur"_s, setLayerStyleInnerShadowBlur));
        t.push_back(number(u"innerShadowChoke"_s, u"inner shadow choke"_s, setLayerStyleInnerShadowChoke));
        t.push_back(number(u"innerShadowNoise"_s, u"inner shadow noise"_s, setLayerStyleInnerShadowNoise));
        t.push_back(choice(u"innerShadowContour"_s, u"innerShadowContour"_s, u"inner shadow contour"_s,
                           u"Unknown inner shadow contour"_s, setLayerStyleInnerShadowContour));
        t.push_back(number(u"innerShadowDistance"_s, u"inner shadow distance"_s, setLayerStyleInnerShadowDistance));
        t.push_back(lightAngle(u"innerShadowAngle"_s, u"inner shadow angle"_s, Light::innerShadow));
        t.push_back(linkage(u"innerShadowUsesGlobalLight"_s, u"inner shadow"_s, Light::innerShadow));

        t.push_back(number(u"outerGlowOpacity"_s, u"outer glow opacity"_s, setLayerStyleOuterGlowOpacity));
        t.push_back(color(u"outerGlowColor"_s, u"outer glow color"_s, Source::foreground, setLayerStyleOuterGlowColor));
        t.push_back(number(u"outerGlowBlur"_s, u"outer glow blur"_s, setLayerStyleOuterGlowBlur));
        t.push_back(number(u"outerGlowSpread"_s, u"outer glow spread"_s, setLayerStyleOuterGlowSpread));
        t.push_back(choice(u"outerGlowTechnique"_s, u"outerGlowTechnique"_s, u"outer glow technique"_s,
                           u"Unknown outer glow technique"_s, setLayerStyleOuterGlowTechnique));
        t.push_back(number(u"outerGlowNoise"_s, u"outer glow noise"_s, setLayerStyleOuterGlowNoise));
        t.push_back(choice(u"outerGlowContour"_s, u"outerGlowContour"_s, u"outer glow contour"_s,
                           u"Unknown outer glow contour"_s, setLayerStyleOuterGlowContour));
        t.push_back(number(u"outerGlowRange"_s, u"outer glow range"_s, setLayerStyleOuterGlowRange));
        t.push_back(number(u"outerGlowJitter"_s, u"outer glow jitter"_s, setLayerStyleOuterGlowJitter));

        t.push_back(number(u"innerGlowOpacity"_s, u"inner glow opacity"_s, setLayerStyleInnerGlowOpacity));
        t.push_back(color(u"innerGlowColor"_s, u"inner glow color"_s, Source::foreground, setLayerStyleInnerGlowColor));
        t.push_back(number(u"innerGlowBlur"_s, u"inner glow blur"_s, setLayerStyleInnerGlowBlur));
        t.push_back(number(u"innerGlowChoke"_s, u"inner glow choke"_s, setLayerStyleInnerGlowChoke));
        t.push_back(choice(u"innerGlowTechnique"_s, u"innerGlowTechnique"_s, u"inner glow technique"_s,
                           u"Unknown inner glow technique"_s, setLayerStyleInnerGlowTechnique));
        t.push_back(number(u"innerGlowNoise"_s, u"inner glow noise"_s, setLayerStyleInnerGlowNoise));
        t.push_back(choice(u"innerGlowSource"_s, u"source"_s, u"inner glow source"_s, u"Unknown inner glow source"_s,
                           setLayerStyleInnerGlowSource));
        t.push_back(choice(u"innerGlowContour"_s, u"innerGlowContour"_s, u"inner glow contour"_s,
                           u"Unknown inner glow contour"_s, setLayerStyleInnerGlowContour));
        t.push_back(number(u"innerGlowRange"_s, u"inner glow range"_s, setLayerStyleInnerGlowRange));
        t.push_back(number(u"innerGlowJitter"_s, u"inner glow jitter"_s, setLayerStyleInnerGlowJitter));

        t.push_back(number(u"colorOverlayOpacity"_s, u"color overlay opacity"_s, setLayerStyleColorOverlayOpacity));
        t.push_back(color(u"colorOverlayColor"_s, u"color overlay color"_s, Source::foreground,
                          setLayerStyleColorOverlayColor));

        t.push_back(
            number(u"gradientOverlayOpacity"_s, u"gradient overlay opacity"_s, setLayerStyleGradientOverlayOpacity));
        t.push_back(gradientOverlayBlendMode());
        t.push_back(color(u"gradientOverlayStartColor"_s, u"gradient overlay start color"_s, Source::foreground,
                          setLayerStyleGradientOverlayStartColor));
        t.push_back(color(u"gradientOverlayEndColor"_s, u"gradient overlay end color"_s, Source::background,
                          setLayerStyleGradientOverlayEndColor));
        t.push_back(gradientOverlayStops());
        t.push_back(number(u"gradientOverlayScale"_s, u"gradient overlay scale"_s, setLayerStyleGradientOverlayScale));
        t.push_back(number(u"gradientOverlayAngle"_s, u"gradient overlay angle"_s, setLayerStyleGradientOverlayAngle));
        t.push_back(
            number(u"gradientOverlayCenterX"_s, u"gradient overlay center X"_s, setLayerStyleGradientOverlayCenterX));
        t.push_back(
            number(u"gradientOverlayCenterY"_s, u"gradient overlay center Y"_s, setLayerStyleGradientOverlayCenterY));
        t.push_back(choice(u"gradientOverlayStyle"_s, u"gradientOverlayStyle"_s, u"gradient overlay style"_s,
                           u"Unknown gradient overlay style"_s, setLayerStyleGradientOverlayStyle));
        t.push_back(flag(u"gradientOverlayReverse"_s, u"gradient overlay reverse setting"_s,
                         setLayerStyleGradientOverlayReverse));
        t.push_back(
            flag(u"gradientOverlayDither"_s, u"gradient overlay dither setting"_s, setLayerStyleGradientOverlayDither));

        t.push_back(choice(u"patternOverlayKind"_s, u"patternOverlayKind"_s, u"pattern overlay kind"_s,
                           u"Unknown pattern overlay kind"_s, setLayerStylePatternOverlayKind));
        t.push_back(color(u"patternOverlayColor"_s, u"pattern overlay color"_s, Source::foreground,
                          setLayerStylePatternOverlayColor));
        t.push_back(
            number(u"patternOverlayOpacity"_s, u"pattern overlay opacity"_s, setLayerStylePatternOverlayOpacity));
        t.push_back(number(u"patternOverlayScale"_s, u"pattern overlay scale"_s, setLayerStylePatternOverlayScale));
        t.push_back(
            number(u"patternOverlayOffsetX"_s, u"pattern overlay X offset"_s, setLayerStylePatternOverlayOffsetX));
        t.push_back(
            number(u"patternOverlayOffsetY"_s, u"pattern overlay Y offset"_s, setLayerStylePatternOverlayOffsetY));

        t.push_back(number(u"satinOpacity"_s, u"satin opacity"_s, setLayerStyleSatinOpacity));
        t.push_back(color(u"satinColor"_s, u"satin color"_s, Source::foreground, setLayerStyleSatinColor));
        t.push_back(number(u"satinDistance"_s, u"satin distance"_s, setLayerStyleSatinDistance));
        t.push_back(number(u"satinSize"_s, u"satin size"_s, setLayerStyleSatinSize));
        t.push_back(number(u"satinAngle"_s, u"satin angle"_s, setLayerStyleSatinAngle));
        t.push_back(flag(u"satinInvert"_s, u"satin invert"_s, setLayerStyleSatinInvert));
        t.push_back(choice(u"satinContour"_s, u"satinContour"_s, u"satin contour"_s, u"Unknown satin contour"_s,
                           setLayerStyleSatinContour));

        t.push_back(number(u"bevelSize"_s, u"bevel size"_s, setLayerStyleBevelSize));
        t.push_back(number(u"bevelOpacity"_s, u"bevel opacity"_s, setLayerStyleBevelOpacity));
        t.push_back(color(u"bevelHighlightColor"_s, u"bevel highlight color"_s, Source::foreground,
                          setLayerStyleBevelHighlightColor));
        t.push_back(
            color(u"bevelShadowColor"_s, u"bevel shadow color"_s, Source::foreground, setLayerStyleBevelShadowColor));
        t.push_back(number(u"bevelSoften"_s, u"bevel soften value"_s, setLayerStyleBevelSoften));
        t.push_back(lightAngle(u"bevelAngle"_s, u"bevel angle"_s, Light::bevel));
        t.push_back(linkage(u"bevelUsesGlobalLight"_s, u"bevel"_s, Light::bevel));
        t.push_back(choice(u"bevelDirection"_s, u"bevelDirection"_s, u"bevel direction"_s, u"Unknown bevel direction"_s,
                           setLayerStyleBevelDirection));
        return t;
    }();
    return table;
}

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
    const auto setting = std::ranges::find(table, property, &Setting::property);
    if (setting == table.end())
        return std::unexpected(NiltAutomationCallError::invalidArgument(u"Unknown layer style setting"_s));
    if (setting->kind == SettingKind::globalLight)
        return globalLightSetting(arguments, viewModel);

    const double lightBefore = viewModel.document.get().globalLightAngle;
    NILT_TRY(count, setting->apply(arguments, viewModel));
    if (count <= 0) {
        const QString message = setting->property == u"effectScale"
                                    ? u"No editable styled layer needs the requested effect scale"_s
                                    : u"No editable layer needs the requested "_s + setting->failurePhrase;
        return std::unexpected(NiltAutomationCallError::operationFailed(message));
    }
    NiltJSONObject result{{u"updatedLayerCount"_s, count}};
    if (setting->kind == SettingKind::lightAngle)
        result.emplace(u"globalLightUpdated"_s,
                       std::abs(viewModel.document.get().globalLightAngle - lightBefore) > 0.001);
    return NiltJSONValue(std::move(result));
}

} // namespace nilt
