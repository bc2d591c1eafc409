/*
 * Exercises the automation tools that list and change solid color, gradient and pattern fill
 * layers, plus the fill arguments of the layer creation tool. Small builders compose the JSON
 * arguments, the fixture adds fill layers to the document, and the tests call a tool by name and
 * compare its answer or error text with the state of the document. A set call works on the
 * selection, so layers are added first and selected next. History counts, layer counts or a
 * document copy taken before a call show how much it changed, or that a refused call changed
 * nothing.
 */
#include "LayerToolTestSupport.h"

#include "document/adjustments/ImageEditorGradientFillContent.h"
#include "document/adjustments/ImageEditorPatternFillContent.h"

namespace nilt::test {
namespace {

const QString solidTool = u"nilt.layer.solid_color_fill_settings"_s;
const QString gradientTool = u"nilt.layer.gradient_fill_settings"_s;
const QString patternTool = u"nilt.layer.pattern_fill_settings"_s;

NiltJSONObject rgb(double red, double green, double blue)
{
    return {{u"red"_s, red}, {u"green"_s, green}, {u"blue"_s, blue}};
}

// The default black suits cases where only the position matters.
NiltJSONObject stop(double position, NiltJSONObject color = rgb(0, 0, 0))
{
    return {{u"position"_s, position}, {u"color"_s, std::move(color)}};
}

// A complete gradient as a client sends it, with `changes` laid over it
// (a null value removes the key).
NiltJSONObject gradient(const NiltJSONObject& changes = {})
{
    // These values are valid together, so a test that changes one key knows which key caused the
    // error. The optional keys dither and stops are left out.
    NiltJSONObject arguments{{u"preset"_s, u"custom"_s},
                             {u"style"_s, u"radial"_s},
                             {u"reverse"_s, false},
                             {u"angle"_s, 30},
                             {u"scale"_s, 2},
                             {u"startColor"_s, rgb(1, 0, 0)},
                             {u"endColor"_s, rgb(0, 0, 1)}};
    // Keys that the base does not have are added as well, which lets callers pass action, kind or
    // stops through the same argument.
    for (const auto& [key, value] : changes) {
        if (value.isNull())
            arguments.erase(key);
        else
            arguments[key] = value;
    }
    return arguments;
}

// Takes the first object by value, so the caller's object stays as it was and can be reused. On a
// shared key the second object wins, and a null is stored here, whereas gradient() would erase the
// key.
NiltJSONObject with(NiltJSONObject arguments, const NiltJSONObject& more)
{
    for (const auto& [key, value] : more)
        arguments[key] = value;
    return arguments;
}

struct FillSettingsTest : LayerToolTest {
    QUuid addSolid(double red, double green, double blue, const QString& name = u"Fill"_s)
    {
        return add(ImageEditorLayer::solidColorFillLayer(name, QSizeF(40, 30), red, green, blue));
    }
    QUuid addGradient(const ImageEditorGradientFillContent& content = {})
    {
        return add(ImageEditorLayer::gradientFillLayer(u"My gradient"_s, content, QSizeF(40, 30)));
    }
    QUuid addPattern(const ImageEditorPatternFillContent& content = {})
    {
        return add(ImageEditorLayer::patternFillLayer(u"My pattern"_s, content, QSizeF(40, 30)));
    }
};

TEST_F(FillSettingsTest, SolidColorSetClampsCountsOnlyChangedLayersAndRenamesAll)
{
    // With no fill layer added yet, get succeeds with an empty array; it is not an error to have
    // nothing to list.
    for (const QString& tool : {solidTool, gradientTool, patternTool})
        EXPECT_EQ(ok(tool, {{u"action"_s, u"get"_s}}), NiltJSONValue(NiltJSONArray())) << tool.toStdString();

    const QUuid red = addSolid(1, 0, 0, u"Already red"_s);
    const QUuid blue = addSolid(0, 0, 1, u"Blue"_s);
    select({red, blue});
    const int history = historyCount();
    // Red 2 is clamped to 1, so the target is (1, 0, 0). The first layer already has that color
    // and only the blue one counts as updated, yet both take the default name below.
    const NiltJSONValue answer = ok(solidTool, with(rgb(2, 0, 0), {{u"action"_s, u"set"_s}}));
    EXPECT_EQ(member(answer, u"updatedLayerCount"_s), NiltJSONValue(1));
    EXPECT_EQ(historyCount(), history + 1);
    const QString defaultName = L10n::string(u"imageEditor.layer.solidColorFillName"_s);
    for (const QUuid& id : {red, blue}) {
        EXPECT_EQ(layer(id).solidColorFill(), ImageEditorSolidColorFillContent(1, 0, 0));
        EXPECT_EQ(layer(id).name, defaultName);
    }
    const NiltJSONArray listed = items(member(answer, u"layers"_s));
    ASSERT_EQ(listed.size(), 2u);
    // Compares the whole entry, so an extra or missing key in the listing fails too. Index 1 is
    // the layer that was added second.
    EXPECT_EQ(listed[1], NiltJSONValue(with(
                             rgb(1, 0, 0),
                             {{u"id"_s, automationUUIDText(blue)}, {u"name"_s, defaultName}, {u"locked"_s, false}})));

    // Both layers now hold this color and the default name, so nothing is left to change and the
    // call fails instead of reporting zero updates.
    EXPECT_EQ(error(solidTool, with(rgb(1, 0, 0), {{u"action"_s, u"set"_s}})),
              u"Solid color fill settings require a changed editable selected solid-color-fill layer"_s);
    // Blue is missing too, but green is the one reported, because reading stops at the first bad
    // channel. The text "0" is not converted to a number.
    EXPECT_EQ(error(solidTool, {{u"action"_s, u"set"_s}, {u"red"_s, 1}, {u"green"_s, u"0"_s}}),
              u"Invalid argument: Missing or invalid number argument: green"_s);
    EXPECT_EQ(error(solidTool, {{u"action"_s, u"put"_s}}),
              u"Invalid argument: Unknown solid color fill settings action: put"_s);
    // Still the single entry of the successful set: none of the three refused calls added to the
    // history.
    EXPECT_EQ(historyCount(), history + 1);
}

TEST_F(FillSettingsTest, GradientArgumentsAreCheckedInOrderBeforeAnythingIsMade)
{
    // Positions run from 0/16 to 16/16, so the list is ordered and spans 0 through 1. Only its
    // length, one above the limit of 16, can make it fail.
    NiltJSONArray seventeen;
    for (int i = 0; i < 17; ++i)
        seventeen.emplace_back(stop(i / 16.0));
    // Each row spoils one part of an otherwise complete gradient. The expected message omits the
    // common "Invalid argument: " prefix, which the loop adds. For nested values the message
    // carries the path, such as stops[1].color.
    const struct {
        NiltJSONObject changes;
        QString message;
    } cases[] = {
        {{{u"preset"_s, nullptr}}, u"Missing or invalid string argument: preset"_s},
        {{{u"preset"_s, u"Sunset"_s}}, u"Missing or invalid string argument: preset"_s},
        {{{u"style"_s, 3}}, u"Missing or invalid string argument: style"_s},
        {{{u"reverse"_s, u"no"_s}}, u"Missing boolean argument: reverse"_s},
        {{{u"dither"_s, 1}}, u"dither must be a boolean"_s},
        {{{u"angle"_s, 180.5}}, u"angle must be between -180 and 180"_s},
        {{{u"scale"_s, 0.2}}, u"scale must be between 0.25 and 4"_s},
        {{{u"scale"_s, u"2"_s}}, u"Missing or invalid number argument: scale"_s},
        {{{u"startColor"_s, u"red"_s}}, u"startColor must be an object"_s},
        {{{u"startColor"_s, with(rgb(1, 0, 0), {{u"alpha"_s, 1}})}},
         u"startColor.alpha is unsupported; gradient fill colors use RGB channels"_s},
        {{{u"endColor"_s, NiltJSONObject{{u"red"_s, 1}}}}, u"endColor.green is required"_s},
        {{{u"endColor"_s, rgb(0, 1.5, 0)}}, u"endColor.green must be between 0 and 1"_s},
        {{{u"stops"_s, NiltJSONObject()}}, u"stops must be an array"_s},
        {{{u"stops"_s, NiltJSONArray{stop(0)}}}, u"stops must contain 2 to 16 items"_s},
        {{{u"stops"_s, seventeen}}, u"stops must contain 2 to 16 items"_s},
        {{{u"stops"_s, NiltJSONArray{stop(0), stop(0.6), stop(0.4), stop(1)}}},
         u"stops must be ordered and span positions 0 through 1"_s},
        {{{u"stops"_s, NiltJSONArray{stop(0.001), stop(1)}}},
         u"stops must be ordered and span positions 0 through 1"_s},
        {{{u"stops"_s, NiltJSONArray{stop(0), NiltJSONObject{{u"position"_s, 1}}}}}, u"stops[1].color is required"_s},
        {{{u"stops"_s, NiltJSONArray{NiltJSONObject{{u"position"_s, u"0"_s}, {u"color"_s, rgb(0, 0, 0)}}, stop(1)}}},
         u"stops[0].position must be a number"_s},
    };
    const qsizetype layers = qsizetype(document().layers.size());
    for (const auto& c : cases) {
        // The changes go through gradient() so that the null in the first row removes preset; the
        // kind is added afterwards and does not disturb them.
        EXPECT_EQ(error(u"nilt.layer.create"_s, with(gradient(c.changes), {{u"kind"_s, u"gradientFill"_s}})),
                  u"Invalid argument: "_s + c.message);
    }
    // Checked once after the loop, since a layer made by any one of the refused calls would raise
    // the count.
    EXPECT_EQ(qsizetype(document().layers.size()), layers);
    // The creation tool reads the gradient as soon as any of its keys is there.
    EXPECT_EQ(error(u"nilt.layer.create"_s, {{u"kind"_s, u"gradientFill"_s}, {u"dither"_s, true}}),
              u"Invalid argument: Missing or invalid string argument: preset"_s);
    // Solid colors follow the same rule: one channel is enough to make the others required, and
    // red is the first one missed.
    EXPECT_EQ(error(u"nilt.layer.create"_s, {{u"kind"_s, u"solidColorFill"_s}, {u"solidGreen"_s, 1}}),
              u"Invalid argument: Missing or invalid number argument: solidRed"_s);
}

TEST_F(FillSettingsTest, GradientsAtTheLimitsAreMadeWithStopsSortedIntoTheEndColours)
{
    // The limits for angle and scale are inclusive. Two stops may share position 0.5, so the order
    // need not be strict. A first stop at 0.00005 still counts as 0, while 0.001 is refused in the
    // test above, so the tolerance lies between those two.
    const NiltJSONObject accepted[] = {
        gradient({{u"angle"_s, 180}, {u"scale"_s, 0.25}}),
        gradient({{u"angle"_s, -180}, {u"scale"_s, 4}}),
        gradient({{u"stops"_s, NiltJSONArray{stop(0), stop(0.5), stop(0.5), stop(1)}}}),
        gradient({{u"stops"_s, NiltJSONArray{stop(0.00005), stop(1)}}}),
    };
    for (const NiltJSONObject& arguments : accepted)
        ok(u"nilt.layer.create"_s, with(arguments, {{u"kind"_s, u"gradientFill"_s}}));

    // The base still sends a red startColor, which makes it visible that the stops win. Alpha is
    // accepted inside a stop although startColor refuses it.
    ok(u"nilt.layer.create"_s,
       gradient({{u"kind"_s, u"gradientFill"_s},
                 {u"stops"_s, NiltJSONArray{stop(0, rgb(0, 1, 0)),
                                            NiltJSONObject{{u"position"_s, 1},
                                                           {u"midpoint"_s, 0.3},
                                                           {u"color"_s, with(rgb(0, 0, 1), {{u"alpha"_s, 0.5}})}}}}}));
    const auto content = document().selectedLayer()->gradientFill();
    // Stops the test here if the new layer is not a gradient or has no stops, because the lines
    // below dereference both.
    ASSERT_TRUE(content && content->colorStops);
    EXPECT_EQ(content->style, ImageEditorGradientFillStyle::radial);
    // The arguments had no dither key, so leaving it out means false.
    EXPECT_FALSE(content->dither);
    EXPECT_EQ(content->startGreen, 1); // from the first stop, not startColor
    EXPECT_EQ(content->colorStops->back().alpha, 0.5);
    EXPECT_EQ(content->colorStops->back().midpoint, 0.3);
    // The panel shows what was made.
    EXPECT_EQ(model().fillControls.selectedGradientFillStyle.get(), ImageEditorGradientFillStyle::radial);
}

TEST_F(FillSettingsTest, GradientSetRewritesChangedEditableLayersUnderTheDefaultName)
{
    const QUuid changing = addGradient();
    const QUuid locked = addGradient();
    // Locked through a direct edit before the count is read, so that this setup cannot affect the
    // history comparison.
    edit(locked, [](ImageEditorLayer& layer) { layer.isLocked = true; });
    select({changing, locked});
    const int history = historyCount();

    // Both layers start with default content and both are selected, so the lock is the only reason
    // for the count of 1.
    const NiltJSONValue answer = ok(gradientTool, gradient({{u"action"_s, u"set"_s}}));
    EXPECT_EQ(member(answer, u"updatedLayerCount"_s), NiltJSONValue(1));
    EXPECT_EQ(layer(changing).name, L10n::string(u"imageEditor.layer.gradientFillName"_s));
    EXPECT_EQ(layer(changing).gradientFill()->style, ImageEditorGradientFillStyle::radial);
    // A locked layer is not renamed either; the default name goes to editable layers only.
    EXPECT_EQ(layer(locked).name, u"My gradient"_s);
    EXPECT_EQ(historyCount(), history + 1);
    EXPECT_EQ(document().history.back().title, L10n::string(u"imageEditor.history.layerGradientFillUpdate"_s));

    const NiltJSONValue listed = items(member(answer, u"layers"_s)).front();
    EXPECT_EQ(member(listed, u"preset"_s), NiltJSONValue(u"custom"_s));
    EXPECT_EQ(member(listed, u"startColor"_s), NiltJSONValue(rgb(1, 0, 0)));
    // Without stops in the arguments the entry gives null for them, and the two end colors
    // describe the gradient.
    EXPECT_EQ(member(listed, u"stops"_s), NiltJSONValue());

    // The editable layer already matches and the locked one does not count, so the same call now
    // has nothing to change.
    EXPECT_EQ(error(gradientTool, gradient({{u"action"_s, u"set"_s}})),
              u"Gradient fill settings require a changed editable selected gradient-fill layer"_s);
    EXPECT_EQ(historyCount(), history + 1);
}

TEST_F(FillSettingsTest, PatternSetNormalisesAndChangesOnlyUnlockedPatternLayers)
{
    const QUuid unlocked = addPattern();
    const QUuid locked = addPattern();
    edit(locked, [](ImageEditorLayer& layer) { layer.isLocked = true; });
    const QUuid solid = addSolid(0, 1, 0);
    select({unlocked, locked, solid});
    // Opacity 0 and scale 100 are out of range on purpose. They are not refused but brought to the
    // nearest limit, 0.05 and 64, as the listing shows below.
    const NiltJSONObject settings{{u"action"_s, u"set"_s}, {u"patternKind"_s, u"dots"_s},
                                  {u"red"_s, 0.5},         {u"green"_s, 0.5},
                                  {u"blue"_s, 0.5},        {u"opacity"_s, 0},
                                  {u"scale"_s, 100},       {u"offsetX"_s, 4},
                                  {u"offsetY"_s, -4}};

    const NiltJSONValue answer = ok(patternTool, settings);
    EXPECT_EQ(member(answer, u"updatedLayerCount"_s), NiltJSONValue(1));
    const NiltJSONArray listed = items(member(answer, u"layers"_s));
    // Three layers are selected but two are listed: the solid fill is left out, while the locked
    // pattern is reported with its old checkerboard kind.
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(member(listed[0], u"opacity"_s), NiltJSONValue(0.05));
    EXPECT_EQ(member(listed[0], u"scale"_s), NiltJSONValue(64));
    EXPECT_EQ(member(listed[0], u"patternKind"_s), NiltJSONValue(u"dots"_s));
    EXPECT_EQ(member(listed[1], u"locked"_s), NiltJSONValue(true));
    EXPECT_EQ(member(listed[1], u"patternKind"_s), NiltJSONValue(u"checkerboard"_s));
    EXPECT_EQ(layer(solid).solidColorFill(), ImageEditorSolidColorFillContent(0, 1, 0));

    // A full copy, so the last check can compare the layers by value and not just by number.
    const ImageEditorDocument before = document();
    // The raw opacity 0 and scale 100 differ from the stored 0.05 and 64. The call can fail as
    // unchanged only because the values are normalised before they are compared.
    EXPECT_EQ(error(patternTool, settings),
              u"Pattern fill settings require a changed editable selected pattern-fill layer"_s);
    // Pattern names are matched with their case, so "Dots" is not "dots".
    EXPECT_EQ(error(patternTool, with(settings, {{u"patternKind"_s, u"Dots"_s}})),
              u"Invalid argument: Unknown pattern fill kind: Dots"_s);
    EXPECT_EQ(error(patternTool, with(settings, {{u"offsetY"_s, u"1"_s}})),
              u"Invalid argument: Missing number argument: offsetY"_s);
    EXPECT_EQ(error(patternTool, {{u"action"_s, u"list"_s}}),
              u"Invalid argument: Unknown pattern fill settings action"_s);
    EXPECT_EQ(document().layers, before.layers);
}

} // namespace
} // namespace nilt::test
