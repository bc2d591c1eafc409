/*
 * Drives the nilt.layer.style_settings tool with JSON arguments and checks three things: the
 * answer or error text, the style stored on the layer, and the document's history. Tests prepare
 * layers by editing the document directly through the fixture, then send a call and read the model
 * again. A style read before a call is a snapshot and does not follow later changes. The last test
 * works differently: it runs each listed property through the tool on its own fixture and compares
 * the collected results with a stored JSON file.
 */
#include "automation/styles/AutomationStylesSupport.h"

#include "automation/NiltAutomationLayerStyleTools.h"
#include "document/project/ImageEditorProjectLayerStyle.h"
#include "platform/L10n.h"
#include "support/SourcePaths.h"
#include "support/ViewModelTestSupport.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

#include <set>
#include <tuple>

namespace nilt {
namespace {

using namespace Qt::StringLiterals;
using test::callError;
using test::callTool;
using test::historyCount;
using test::object;

// GoogleTest builds a new instance for each TEST_F, so the view model, its document and its
// history start fresh, and no test sees edits made by another.
struct StyleSettingsTest : ::testing::Test {
    test::ViewModelFixture fixture{u"Card.png"_s, 40, 30};
    ImageEditorViewModel& model() { return fixture.model(); }

    // Hands back the tool's result untouched, so a caller can either assert success before
    // dereferencing it or compare the whole result with an expected value.
    NiltAutomationResult<NiltJSONValue> set(NiltJSONObject arguments)
    {
        return callTool(u"nilt.layer.style_settings"_s, arguments, model());
    }
    QString setError(NiltJSONObject arguments) { return callError(u"nilt.layer.style_settings"_s, arguments, model()); }

    // Returns a reference into the document passed in, so that document must outlive its use. The
    // search result is used directly, which requires the selected id to name a layer in that
    // document.
    ImageEditorLayer& selected(ImageEditorDocument& document)
    {
        return document.layers.edit(
            std::ranges::find(document.layers, document.selectedLayerID, &ImageEditorLayer::id));
    }
    // Copies the current document and returns the style by value, so each call shows the state at
    // that moment. The local copy also supplies the mutable document that selected() asks for.
    ImageEditorLayerStyle style()
    {
        ImageEditorDocument document = model().document.get();
        return selected(document).style;
    }
    // Changes the layer without going through the tool. This lets a test set up states such as a
    // locked layer or an enabled effect before the call under test.
    void editSelected(const std::function<void(ImageEditorLayer&)>& change)
    {
        fixture.editDocument([&](ImageEditorDocument& document) { change(selected(document)); });
    }
};

TEST_F(StyleSettingsTest, EveryArgumentErrorComesBeforeAnyChange)
{
    const auto notText = NiltJSONValue(5);
    // Property and choice names are matched exactly: stroke_width and Outside are refused where
    // strokeWidth and outside are known. The argument that is read depends on the property, so
    // strokePosition complains about position and satinInvert about enabled. A wrong JSON type is
    // reported like a missing argument, except for stops, which has a message of its own for each.
    const std::pair<NiltJSONObject, QString> cases[] = {
        {{}, u"Invalid argument: Missing string argument: property"_s},
        {{{u"property"_s, u""_s}}, u"Invalid argument: Missing string argument: property"_s},
        {{{u"property"_s, u"stroke_width"_s}, {u"value"_s, 3}}, u"Invalid argument: Unknown layer style setting"_s},
        {{{u"property"_s, u"strokeWidth"_s}}, u"Invalid argument: Style setting requires numeric value"_s},
        {{{u"property"_s, u"strokeWidth"_s}, {u"value"_s, u"5"_s}},
         u"Invalid argument: Style setting requires numeric value"_s},
        {{{u"property"_s, u"strokePosition"_s}}, u"Invalid argument: Missing string argument: position"_s},
        {{{u"property"_s, u"strokePosition"_s}, {u"position"_s, u"Outside"_s}},
         u"Invalid argument: Unknown stroke position"_s},
        {{{u"property"_s, u"bevelDirection"_s}, {u"bevelDirection"_s, notText}},
         u"Invalid argument: Missing string argument: bevelDirection"_s},
        {{{u"property"_s, u"gradientOverlayBlendMode"_s}, {u"blendMode"_s, u"passThrough"_s}},
         u"Invalid argument: Unknown gradient overlay blend mode"_s},
        {{{u"property"_s, u"gradientOverlayStops"_s}}, u"Invalid argument: stops is required"_s},
        {{{u"property"_s, u"gradientOverlayStops"_s}, {u"stops"_s, 1}}, u"Invalid argument: stops must be an array"_s},
        {{{u"property"_s, u"satinInvert"_s}, {u"enabled"_s, 1}},
         u"Invalid argument: Missing boolean argument: enabled"_s},
        {{{u"property"_s, u"globalLightAngle"_s}}, u"Invalid argument: Style setting requires numeric value"_s},
    };
    // Taken once before the loop, so a change made by any of the refused calls would show up in
    // the comparisons after it.
    const ImageEditorDocument before = model().document.get();
    for (const auto& [arguments, message] : cases)
        EXPECT_EQ(setError(arguments), message);
    EXPECT_EQ(model().document.get().history.size(), before.history.size());
    EXPECT_EQ(style(), selected(const_cast<ImageEditorDocument&>(before)).style);

    const std::vector<QString>& properties = layerStyleSettingProperties();
    // Adding or removing a property changes this count, and the golden file of the last test has
    // to change with it.
    EXPECT_EQ(properties.size(), 87u);
    // A set drops repeated names, so equal sizes prove that no property is listed twice.
    EXPECT_EQ(std::set<QString>(properties.begin(), properties.end()).size(), properties.size());
}

TEST_F(StyleSettingsTest, SettersClampSwitchTheEffectOnAndFailWithoutAChange)
{
    // The stroke is switched on beforehand, so the calls below differ from the stored style only
    // in the width.
    editSelected([](ImageEditorLayer& layer) { layer.style.edit().strokeEnabled = true; });
    EXPECT_EQ(set({{u"property"_s, u"strokeWidth"_s}, {u"value"_s, 100}}),
              NiltJSONValue(NiltJSONObject{{u"updatedLayerCount"_s, 1}}));
    // The requested 100 is cut to the upper limit of 24. Sending 100 again gives 24 once more,
    // which equals the stored width, so the next call fails as having nothing to change.
    EXPECT_EQ(style().strokeWidth, 24);
    EXPECT_EQ(setError({{u"property"_s, u"strokeWidth"_s}, {u"value"_s, 100}}),
              u"No editable layer needs the requested stroke width"_s);

    // Colours come from the editor; a sent value is ignored.
    model().colors.foregroundColor = RGBAColor{0, 0, 1, 1};
    ASSERT_TRUE(set({{u"property"_s, u"outerGlowColor"_s}, {u"value"_s, u"red"_s}}));
    // The layer had no glow before; setting its colour is enough to turn the effect on.
    EXPECT_TRUE(style().outerGlowEnabled);
    ASSERT_TRUE(set({{u"property"_s, u"gradientOverlayBlendMode"_s}, {u"blendMode"_s, u"multiply"_s}}));
    EXPECT_EQ(style().gradientOverlayBlendMode, ImageEditorBlendMode::multiply);

    const std::tuple<QString, double, std::function<double(const ImageEditorLayerStyle&)>> angles[] = {
        {u"strokeGradientAngle"_s, -370, [](const ImageEditorLayerStyle& s) { return s.strokeGradientAngle; }},
        {u"gradientOverlayAngle"_s, 270, [](const ImageEditorLayerStyle& s) { return s.gradientOverlayAngle; }},
        {u"satinDistance"_s, 0, [](const ImageEditorLayerStyle& s) { return s.satinDistance; }},
    };
    // Angles wrap by full turns: -370 + 360 = -10 and 270 - 360 = -90. The satin distance is not
    // an angle and does not wrap; its 0 is raised to the lower limit of 1. The order must match
    // the table above, because both are read with the same index.
    const double expected[] = {-10, -90, 1};
    for (std::size_t i = 0; i < std::size(angles); ++i) {
        const auto& [property, value, field] = angles[i];
        ASSERT_TRUE(set({{u"property"_s, property}, {u"value"_s, value}})) << property.toStdString();
        EXPECT_EQ(field(style()), expected[i]) << property.toStdString();
    }
    // Satin was off: its colour came from the foreground colour.
    EXPECT_EQ(style().satinColor, (RGBAColor{0, 0, 1, 1}));

    // Counted just before the stops are sent, so the check at the end covers that one call:
    // replacing the whole list of stops adds a single history entry.
    const qsizetype before = historyCount(model());
    ASSERT_TRUE(
        set({{u"property"_s, u"gradientOverlayStops"_s},
             {u"stops"_s,
              NiltJSONArray{
                  NiltJSONObject{{u"position"_s, 0},
                                 {u"color"_s, NiltJSONObject{{u"red"_s, 1}, {u"green"_s, 0}, {u"blue"_s, 0}}}},
                  NiltJSONObject{{u"position"_s, 1},
                                 {u"color"_s, NiltJSONObject{{u"red"_s, 0}, {u"green"_s, 0}, {u"blue"_s, 1}}}}}}}));
    // An assertion rather than an expectation, because the next line dereferences the value and
    // must not run when no stops were stored.
    ASSERT_TRUE(style().gradientOverlayColorStops);
    EXPECT_EQ(style().gradientOverlayColorStops->size(), 2u);
    EXPECT_EQ(historyCount(model()), before + 1);
}

TEST_F(StyleSettingsTest, NoEditableTargetFailsWithTheSettingsPhrase)
{
    // The selected layer is the only target here, so locking it leaves the tool nothing to edit,
    // although the arguments themselves are valid.
    editSelected([](ImageEditorLayer& layer) { layer.isLocked = true; });
    // The wording after "requested" is specific to each property and cannot be built from its
    // name: bevelUsesGlobalLight becomes "bevel global-light linkage". The effect scale also asks
    // for a "styled layer" instead of a layer.
    const std::pair<NiltJSONObject, QString> cases[] = {
        {{{u"property"_s, u"shadowBlur"_s}, {u"value"_s, 4}}, u"No editable layer needs the requested shadow blur"_s},
        {{{u"property"_s, u"satinOpacity"_s}, {u"value"_s, 0.5}},
         u"No editable layer needs the requested satin opacity"_s},
        {{{u"property"_s, u"bevelUsesGlobalLight"_s}, {u"enabled"_s, false}},
         u"No editable layer needs the requested bevel global-light linkage"_s},
        {{{u"property"_s, u"innerShadowAngle"_s}, {u"value"_s, 10}},
         u"No editable layer needs the requested inner shadow angle"_s},
        {{{u"property"_s, u"colorOverlayColor"_s}}, u"No editable layer needs the requested color overlay color"_s},
        {{{u"property"_s, u"effectScale"_s}, {u"value"_s, 150}},
         u"No editable styled layer needs the requested effect scale"_s},
    };
    for (const auto& [arguments, message] : cases) {
        EXPECT_EQ(setError(arguments), message);
        // The caller gets the phrase of the setting, while the status text shown by the editor
        // names the real cause, the lock. The effect scale case ends with the same status.
        EXPECT_EQ(model().workspace.statusText.get(), L10n::string(u"imageEditor.status.layerStyleTargetsLocked"_s));
    }
}

TEST_F(StyleSettingsTest, EffectScaleNeedsAStyledLayer)
{
    // A plain layer has no effect to scale, so the call fails even though the layer is unlocked.
    // Switching on the shadow below is enough to make it count as styled.
    EXPECT_EQ(setError({{u"property"_s, u"effectScale"_s}, {u"value"_s, 150}}),
              u"No editable styled layer needs the requested effect scale"_s);
    editSelected([](ImageEditorLayer& layer) { layer.style.edit().shadowEnabled = true; });
    ASSERT_TRUE(set({{u"property"_s, u"effectScale"_s}, {u"value"_s, 150}}));
    // The argument is a percentage and the stored value a factor: 150 / 100 = 1.5. The status text
    // checked next still shows the percentage.
    EXPECT_EQ(style().effectScale, 1.5);
    EXPECT_TRUE(model().workspace.statusText.get().contains(u"150"_s));
}

TEST_F(StyleSettingsTest, LightAnglesReportWhetherTheGlobalLightMoved)
{
    // A known start value that differs from the angles sent below, so a moved global light can be
    // told from one left alone.
    fixture.editDocument([](ImageEditorDocument& document) { document.globalLightAngle = 120; });
    editSelected([](ImageEditorLayer& layer) {
        layer.style.edit().shadowEnabled = true;
        layer.style.edit().shadowUsesGlobalLight = true;
    });
    const auto linked = set({{u"property"_s, u"shadowAngle"_s}, {u"value"_s, 200}});
    ASSERT_TRUE(linked);
    EXPECT_EQ(object(*linked).at(u"globalLightUpdated"_s), NiltJSONValue(true));
    // With the shadow linked, its angle is written to the document's global light, wrapped on the
    // way: 200 - 360 = -160.
    EXPECT_EQ(model().document.get().globalLightAngle, -160);

    editSelected([](ImageEditorLayer& layer) { layer.style.edit().shadowUsesGlobalLight = false; });
    const auto unlinked = set({{u"property"_s, u"shadowAngle"_s}, {u"value"_s, 30}});
    ASSERT_TRUE(unlinked);
    // Once unlinked, the same property writes to the layer alone. The answer still carries
    // globalLightUpdated, now false, and the global angle keeps the -160 from the first call.
    EXPECT_EQ(*unlinked, NiltJSONValue(NiltJSONObject{{u"updatedLayerCount"_s, 1}, {u"globalLightUpdated"_s, false}}));
    EXPECT_EQ(style().shadowAngle, 30);
    EXPECT_EQ(model().document.get().globalLightAngle, -160);
}

TEST_F(StyleSettingsTest, GlobalLightFoldsTheAngleAndCountsLinkedEffects)
{
    EXPECT_EQ(model().document.get().globalLightAngle, -45);
    // The comparison happens after wrapping: 315 - 360 = -45, so both values equal the current
    // angle and are refused.
    for (double angle : {-45.0, 315.0})
        EXPECT_EQ(setError({{u"property"_s, u"globalLightAngle"_s}, {u"value"_s, angle}}),
                  u"The document already uses the requested global light angle"_s);
    // Moving the global light succeeds even when no layer effect follows it, and the counts are
    // then all zero. A caller must not read an updatedLayerCount of 0 as failure.
    EXPECT_EQ(set({{u"property"_s, u"globalLightAngle"_s}, {u"value"_s, 30}}),
              NiltJSONValue(NiltJSONObject{{u"globalLightUpdated"_s, true},
                                           {u"updatedLayerCount"_s, 0},
                                           {u"affectedEffectCount"_s, 0},
                                           {u"shadowLayerCount"_s, 0},
                                           {u"innerShadowLayerCount"_s, 0},
                                           {u"bevelLayerCount"_s, 0}}));

    // The linkage flags are left at their defaults here; the test only switches the two effects
    // on.
    editSelected([](ImageEditorLayer& layer) {
        layer.style.edit().shadowEnabled = true;
        layer.style.edit().bevelEnabled = true;
    });
    const auto counted = set({{u"property"_s, u"globalLightAngle"_s}, {u"value"_s, 60}});
    ASSERT_TRUE(counted);
    EXPECT_EQ(object(*counted).at(u"updatedLayerCount"_s), NiltJSONValue(1));
    // Layers and effects are counted separately: one layer with a shadow and a bevel gives 1
    // updated layer but 2 affected effects.
    EXPECT_EQ(object(*counted).at(u"affectedEffectCount"_s), NiltJSONValue(2));
}

// Every property sent twice to a fresh plain layer, once high (a large
// number, the last case of each choice, flags on) and once low: what each
// answers and which stored fields of the layer's style it changed, against
// golden bytes.
TEST(StyleSettingsGolden, EveryPropertyWritesTheFieldsItAlwaysWrote)
{
    // The first stop's red channel is the only part that varies, so the high and low passes store
    // different gradients that can be told apart in the golden file.
    const auto stops = [](double red) {
        return NiltJSONArray{
            NiltJSONObject{{u"position"_s, 0},
                           {u"color"_s, NiltJSONObject{{u"red"_s, red}, {u"green"_s, 0.5}, {u"blue"_s, 0}}}},
            NiltJSONObject{{u"position"_s, 0.6},
                           {u"color"_s, NiltJSONObject{{u"red"_s, 0}, {u"green"_s, 0.25}, {u"blue"_s, 1}}}}};
    };
    // Each choice's argument with its high and low case.
    const std::tuple<QString, QString, QString> choices[] = {
        {u"bevelDirection"_s, u"down"_s, u"up"_s},
        {u"blendMode"_s, u"luminosity"_s, u"multiply"_s},
        {u"fillType"_s, u"pattern"_s, u"gradient"_s},
        {u"gradientOverlayStyle"_s, u"diamond"_s, u"radial"_s},
        {u"gradientStyle"_s, u"diamond"_s, u"radial"_s},
        {u"innerGlowContour"_s, u"ring"_s, u"linear"_s},
        {u"innerGlowTechnique"_s, u"precise"_s, u"softer"_s},
        {u"innerShadowContour"_s, u"ring"_s, u"linear"_s},
        {u"outerGlowContour"_s, u"ring"_s, u"linear"_s},
        {u"outerGlowTechnique"_s, u"precise"_s, u"softer"_s},
        {u"patternKind"_s, u"dots"_s, u"checkerboard"_s},
        {u"patternOverlayKind"_s, u"dots"_s, u"checkerboard"_s},
        {u"position"_s, u"inside"_s, u"outside"_s},
        {u"satinContour"_s, u"ring"_s, u"linear"_s},
        {u"shadowContour"_s, u"ring"_s, u"linear"_s},
        {u"source"_s, u"center"_s, u"edge"_s},
    };
    // Builds one object holding the arguments of all properties at once, and each property picks
    // out the one it reads. The numbers lie far outside the usual ranges so that limits show: a
    // strokeWidth of 1000 ends at 24, just as 100 does above.
    const auto argumentsFor = [&](bool high) {
        NiltJSONObject arguments{
            {u"value"_s, high ? 1000 : -1000}, {u"enabled"_s, high}, {u"stops"_s, stops(high ? 1 : 0.2)}};
        for (const auto& [argument, highCase, lowCase] : choices)
            arguments.emplace(argument, high ? highCase : lowCase);
        return arguments;
    };

    // QJsonObject keeps its keys sorted, so the text written at the end does not depend on the
    // order in which properties are listed or inserted.
    QJsonObject golden;
    for (const QString& property : layerStyleSettingProperties()) {
        QJsonObject passes;
        for (const auto& [name, high] : {std::pair{"high", true}, std::pair{"low", false}}) {
            // A new fixture per pass keeps an effect switched on by one property from changing
            // what the next one reports as changed.
            test::ViewModelFixture fixture{u"Card.png"_s, 40, 30};
            ImageEditorViewModel& model = fixture.model();
            // The two colours share no channel value, so the golden file shows which of them a
            // property took and whether channels were swapped.
            model.colors.foregroundColor = RGBAColor{0.25, 0.5, 0.75, 1};
            model.colors.backgroundColor = RGBAColor{0.875, 0.125, 0.375, 1};
            // Compares styles in their project file form, which gives named fields to diff without
            // listing them here.
            const QJsonObject before =
                toJson(ImageEditorProjectLayerStyle::make(model.document.get().layers.back().style));
            NiltJSONObject call = argumentsFor(high);
            call.insert_or_assign(u"property"_s, property);
            const auto result = callTool(u"nilt.layer.style_settings"_s, call, model);
            QJsonObject pass;
            // A refusal is recorded rather than treated as a test failure. The effect scale, for
            // example, is refused on a plain layer, and that error text is part of the expected
            // output.
            if (result)
                pass.insert(u"result"_s, QJsonDocument::fromJson(*encodeJSONText(*result)).object());
            else
                pass.insert(u"error"_s, result.error().errorDescription());
            const QJsonObject after =
                toJson(ImageEditorProjectLayerStyle::make(model.document.get().layers.back().style));
            QJsonObject changed;
            for (auto field = after.begin(); field != after.end(); ++field) {
                // A key missing from the earlier object yields an undefined value, which differs
                // from any stored one, so fields that appear for the first time are recorded too.
                if (before.value(field.key()) != field.value())
                    changed.insert(field.key(), field.value());
            }
            pass.insert(u"changed"_s, changed);
            // The global light belongs to the document and not to the layer's style, so the diff
            // above cannot show it.
            pass.insert(u"globalLightAngle"_s, model.document.get().globalLightAngle);
            passes.insert(QString::fromLatin1(name), pass);
        }
        golden.insert(property, passes);
    }
    // The comparison is byte for byte, including Qt's indentation. A changed limit, default,
    // message or field name therefore makes it fail until the fixture matches.
    EXPECT_EQ(QJsonDocument(golden).toJson(), test::fixtureBytes(u"settings/layer-style-settings-applied.json"_s));
}

} // namespace
} // namespace nilt
