/*
 * Checks the commands that change layer styles, and the readers that report style values, by
 * calling them as free functions on a view model without a window. The fixture's edit helpers put
 * the layers in a starting state directly, select() chooses the targets, and the command under
 * test then runs on them. Its effect is read from the returned count, the stored styles, the
 * status text and the undo stack. Many tests carry the state of one step into the next, so the
 * order of their lines matters.
 */
#include "document/ImageEditorDocument.h"
#include "document/styles/ImageEditorLayerStyleEffect.h"
#include "document/styles/ImageEditorLayerStyleFields.h"
#include "editor/ImageEditorViewModel.h"
#include "layers/ImageEditorLayerStyleContextCommands.h"
#include "platform/L10n.h"
#include "styles/ImageEditorLayerStyleCommands.h"
#include "styles/ImageEditorLayerStyleSettingEdits.h"
#include "styles/ImageEditorLayerStyleTargets.h"
#include "styles/ImageEditorLayerStyleValueReaders.h"
#include "support/ViewModelTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace nilt {
namespace {

using test::ViewModelFixture;

// Values that compare as out of range in no useful way: NaN is unequal even to itself, so a plain
// limit or equality check does not catch it.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

// A document of a locked background and three pixel layers A, B, C (bottom
// up); `select` picks the selection, the first id being the active layer.
class StyleCommands : public ::testing::Test {
protected:
    // Adding a layer also selects it, so the closing select() is what makes layer A the sole
    // target at the start of each test.
    StyleCommands()
    {
        for (const char* name : {"A", "B", "C"}) {
            ImageEditorLayer layer = ImageEditorLayer::make(QString::fromLatin1(name), QSizeF(8, 8));
            ids.push_back(fixture.addSelectedLayer(layer));
        }
        select({ids[0]});
    }

    ImageEditorViewModel& model() { return fixture.model(); }
    const ImageEditorDocument& document() { return model().document.get(); }

    // The ids are stored as a set, which does not keep their order. The active layer is therefore
    // taken from the vector, and an empty vector leaves no active layer.
    void select(const std::vector<QUuid>& selection)
    {
        fixture.editDocument([&](ImageEditorDocument& d) {
            d.selectedLayerIDs = std::set<QUuid>(selection.begin(), selection.end());
            d.selectedLayerID = selection.empty() ? std::nullopt : std::optional<QUuid>(selection.front());
        });
    }
    // Layer A, B or C (0, 1, 2) wherever it sits in the stack.
    ImageEditorLayer& layerIn(ImageEditorDocument& d, int i)
    {
        // The lookup goes by id because tests add groups and the background shares the list, so a
        // position in ids is not a position in the document.
        return d.layers.edit(std::ranges::find(d.layers, ids[size_t(i)], &ImageEditorLayer::id));
    }
    const ImageEditorLayerStyle& style(int i)
    {
        return std::ranges::find(document().layers, ids[size_t(i)], &ImageEditorLayer::id)->style;
    }
    // The index counts from the bottom of the whole stack with the background included, which is
    // the form layerStyleTargetIndices returns.
    qsizetype indexOf(int i)
    {
        return std::ranges::find(document().layers, ids[size_t(i)], &ImageEditorLayer::id) - document().layers.begin();
    }
    // Writes the style directly, past the setters: no limits are applied, no effect is switched on
    // and no colour is seeded. This is how tests reach states such as a negative distance.
    void editStyle(int i, const std::function<void(ImageEditorLayerStyle&)>& change)
    {
        fixture.editDocument([&](ImageEditorDocument& d) { change(layerIn(d, i).style.edit()); });
    }
    QString status() { return model().workspace.statusText.get(); }
    size_t undoCount() { return model().undoStack.size(); }

    ViewModelFixture fixture{QStringLiteral("Styles"), 8, 8};
    std::vector<QUuid> ids;
};

TEST_F(StyleCommands, TargetsAreSelectedUnlockedLayersThatCanCarryAStyle)
{
    fixture.editDocument([&](ImageEditorDocument& d) {
        layerIn(d, 1).isLocked = true;
        layerIn(d, 2).locksPixels = true; // finer locks do not count
    });
    // B is locked as a whole and drops out. C has its pixels locked, which does not protect its
    // style, so A and C remain.
    select({ids[0], ids[1], ids[2]});
    EXPECT_EQ(layerStyleTargetIndices(model()), (std::vector<qsizetype>{indexOf(0), indexOf(2)}));

    // An unlocked layer inside a locked group is no target.
    ImageEditorLayer group = ImageEditorLayer::group(QStringLiteral("G"), QSizeF(8, 8));
    group.isLocked = true;
    const QUuid groupID = group.id;
    fixture.editDocument([&](ImageEditorDocument& d) {
        layerIn(d, 0).groupID = groupID;
        d.layers.push_back(group);
    });
    // A is not locked itself but belongs to the locked group, and the group is locked too, so the
    // selection holds no target at all.
    select({ids[0], groupID});
    EXPECT_TRUE(layerStyleTargetIndices(model()).empty());

    const size_t before = undoCount();
    // With no target the command returns 0, explains itself in the status text and adds no undo
    // step.
    EXPECT_EQ(setLayerStyleNumber(model(), ImageEditorLayerStyleSettings::shadowBlur, 4), 0);
    EXPECT_EQ(status(), L10n::string(QStringLiteral("imageEditor.status.layerStyleTargetsLocked")));
    EXPECT_EQ(undoCount(), before);
}

// All cases run one after another on layer A, and each must report one changed layer, so
// neighbouring rows for a setting have to store different values.
TEST_F(StyleCommands, SettersLimitTheirValuesAndSwitchTheirEffectOn)
{
    struct Case {
        const char* what;
        const ImageEditorLayerStyleNumber* set;
        double value;
        // The lambdas below capture nothing and therefore convert to this plain function pointer.
        double (*read)(const ImageEditorLayerStyle&);
        double stored;
    };
    // Sizes and opacities stop at their limits, so a width of 30 is stored as 24. Angles wrap
    // instead: 370 becomes 10, and 200 becomes 200 - 360 = -160.
    const Case cases[] = {
        {"stroke width 30", &ImageEditorLayerStyleSettings::strokeWidth, 30,
         [](const ImageEditorLayerStyle& s) { return s.strokeWidth; }, 24},
        {"stroke width 0", &ImageEditorLayerStyleSettings::strokeWidth, 0,
         [](const ImageEditorLayerStyle& s) { return s.strokeWidth; }, 1},
        {"stroke opacity 0", &ImageEditorLayerStyleSettings::strokeOpacity, 0,
         [](const ImageEditorLayerStyle& s) { return s.strokeOpacity; }, 0.05},
        {"shadow blur -3", &ImageEditorLayerStyleSettings::shadowBlur, -3,
         [](const ImageEditorLayerStyle& s) { return s.shadowBlur; }, 0},
        {"outer glow range 0", &ImageEditorLayerStyleSettings::outerGlowRange, 0,
         [](const ImageEditorLayerStyle& s) { return s.outerGlowRange; }, 0.01},
        {"shadow distance 100", &ImageEditorLayerStyleSettings::shadowDistance, 100,
         [](const ImageEditorLayerStyle& s) { return s.shadowDistance; }, 80},
        {"stroke gradient angle 370", &ImageEditorLayerStyleSettings::strokeGradientAngle, 370,
         [](const ImageEditorLayerStyle& s) { return s.strokeGradientAngle; }, 10},
        {"stroke gradient angle -370", &ImageEditorLayerStyleSettings::strokeGradientAngle, -370,
         [](const ImageEditorLayerStyle& s) { return s.strokeGradientAngle; }, -10},
        {"stroke gradient angle 720", &ImageEditorLayerStyleSettings::strokeGradientAngle, 720,
         [](const ImageEditorLayerStyle& s) { return s.strokeGradientAngle; }, 0},
        {"gradient overlay angle 200", &ImageEditorLayerStyleSettings::gradientOverlayAngle, 200,
         [](const ImageEditorLayerStyle& s) { return s.gradientOverlayAngle; }, -160},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(setLayerStyleNumber(model(), *c.set, c.value), 1) << c.what;
        EXPECT_NEAR(c.read(style(0)), c.stored, 1e-9) << c.what;
    }
    // The test sets none of these flags itself, so the setters must have switched the four effects
    // on.
    EXPECT_TRUE(style(0).strokeEnabled && style(0).shadowEnabled && style(0).outerGlowEnabled
                && style(0).gradientOverlayEnabled);
}

TEST_F(StyleCommands, AValueAlreadyThereOnlyCountsWhileItsEffectIsOff)
{
    const size_t before = undoCount();
    // The blur already has this value, but the shadow is off. Switching it on is a change, so the
    // call counts one layer and adds one undo step.
    EXPECT_EQ(setLayerStyleNumber(model(), ImageEditorLayerStyleSettings::shadowBlur, style(0).shadowBlur), 1);
    EXPECT_TRUE(style(0).shadowEnabled);
    EXPECT_EQ(undoCount(), before + 1);
    EXPECT_EQ(document().history.back().title, L10n::string(QStringLiteral("imageEditor.history.layerStyle")));

    // The same call again finds the value stored and the shadow on, so nothing is written and the
    // history stays as it was.
    EXPECT_EQ(setLayerStyleNumber(model(), ImageEditorLayerStyleSettings::shadowBlur, style(0).shadowBlur), 0);
    EXPECT_EQ(status(), L10n::string(QStringLiteral("imageEditor.status.layerStyleUnchanged")));
    EXPECT_EQ(undoCount(), before + 1);

    // Two targets, one already holding the value: one layer written.
    select({ids[0], ids[1]});
    // A has both the value and the shadow by now, while B still lacks the shadow. The result
    // counts layers written, not layers selected.
    EXPECT_EQ(setLayerStyleNumber(model(), ImageEditorLayerStyleSettings::shadowBlur, style(0).shadowBlur), 1);
    EXPECT_TRUE(style(1).shadowEnabled);

    // Hidden effects stay hidden.
    editStyle(2, [](ImageEditorLayerStyle& s) { s.effectsEnabled = false; });
    select({ids[2]});
    // The setter turns on the bevel's own flag but leaves the master switch off, so editing a
    // hidden style does not make it appear.
    setLayerStyleNumber(model(), ImageEditorLayerStyleSettings::bevelSize, 9);
    EXPECT_TRUE(style(2).bevelEnabled);
    EXPECT_FALSE(style(2).effectsEnabled);
}

// Six ways to set an angle are tried with three values each. A stored NaN would spoil each offset
// computed from it and would also make a style unequal to itself.
TEST_F(StyleCommands, NonFiniteAnglesAreRefusedNotStored)
{
    struct Case {
        const char* what;
        std::function<int(ImageEditorViewModel&, double)> set;
    };
    const Case cases[] = {
        {"stroke gradient",
         [](ImageEditorViewModel& m, double a) {
             return setLayerStyleNumber(m, ImageEditorLayerStyleSettings::strokeGradientAngle, a);
         }},
        {"satin", [](ImageEditorViewModel& m,
                     double a) { return setLayerStyleNumber(m, ImageEditorLayerStyleSettings::satinAngle, a); }},
        {"gradient overlay",
         [](ImageEditorViewModel& m, double a) {
             return setLayerStyleNumber(m, ImageEditorLayerStyleSettings::gradientOverlayAngle, a);
         }},
        {"shadow light", [](ImageEditorViewModel& m,
                            double a) { return setLayerStyleLightAngle(m, a, ImageEditorLayerLightEffect::shadow); }},
        {"bevel light", [](ImageEditorViewModel& m,
                           double a) { return setLayerStyleLightAngle(m, a, ImageEditorLayerLightEffect::bevel); }},
        {"global light", [](ImageEditorViewModel& m, double a) { return setGlobalLightAngle(m, a).didUpdate ? 1 : 0; }},
    };
    // A full copy of the document, so the comparison below would also notice an effect that was
    // switched on although its angle was refused.
    const ImageEditorDocument before = document();
    const size_t undo = undoCount();
    for (const Case& c : cases) {
        for (double angle : {nan, inf, -inf}) {
            EXPECT_EQ(c.set(model(), angle), 0) << c.what << " " << angle;
        }
    }
    EXPECT_EQ(document().layers, before.layers);
    EXPECT_EQ(document().globalLightAngle, before.globalLightAngle);
    EXPECT_EQ(undoCount(), undo);
}

TEST_F(StyleCommands, ShadowOffsetDetachesFromTheGlobalLightAndKeepsDistanceAndAngleInStep)
{
    editStyle(0, [](ImageEditorLayerStyle& s) {
        s.shadowDistance = 10;
        s.shadowAngle = 90;
        s.shadowUsesGlobalLight = false;
    });
    // Distance 10 at 90 degrees is the offset (0, 10). Setting x to 30 gives (30, 10), whose
    // length is the root of 1000, about 31.62, and whose angle is atan(10 / 30), about 18.43
    // degrees.
    EXPECT_EQ(setLayerStyleNumber(model(), ImageEditorLayerStyleSettings::shadowOffsetX, 30), 1);
    EXPECT_NEAR(style(0).shadowOffset.width(), 30, 1e-9);
    EXPECT_NEAR(style(0).shadowOffset.height(), 10, 1e-9);
    EXPECT_NEAR(style(0).shadowDistance, 31.6228, 1e-4);
    EXPECT_NEAR(style(0).shadowAngle, 18.4349, 1e-4);
    EXPECT_FALSE(style(0).shadowUsesGlobalLight);

    editStyle(0, [](ImageEditorLayerStyle& s) { s.shadowAngle = 30; });
    // The opposite direction: distance 20 at 30 degrees gives 20 cos 30 = 17.32 across and 20 sin
    // 30 = 10 down, so the offset is worked out anew from distance and angle.
    setLayerStyleShadowDistance(model(), 20);
    EXPECT_NEAR(style(0).shadowOffset.width(), 17.3205, 1e-4);
    EXPECT_NEAR(style(0).shadowOffset.height(), 10, 1e-9);
}

TEST_F(StyleCommands, GlobalLightSwitchCopiesTheAngleInEffect)
{
    fixture.editDocument([](ImageEditorDocument& d) { d.globalLightAngle = 120; });
    editStyle(0, [](ImageEditorLayerStyle& s) {
        s.shadowAngle = 30;
        s.shadowUsesGlobalLight = false;
    });
    // Linking replaces the layer's own 30 degrees with the document's 120.
    EXPECT_EQ(setLayerStyleUsesGlobalLight(model(), true, ImageEditorLayerLightEffect::shadow), 1);
    EXPECT_EQ(style(0).shadowAngle, 120);
    // Unlinking keeps 120 and does not return to 30, so the shadow does not jump when the link is
    // switched off.
    EXPECT_EQ(toggleLayerStyleUsesGlobalLight(model(), ImageEditorLayerLightEffect::shadow), 1);
    EXPECT_FALSE(style(0).shadowUsesGlobalLight);
    EXPECT_EQ(style(0).shadowAngle, 120);
}

TEST_F(StyleCommands, LightAnglesTakeTheirNormalForm)
{
    // Both ends of the range are kept apart: 540 leaves 180 and -540 leaves -180. Just past an end
    // the angle changes sign, so 190 becomes 190 - 360 = -170.
    const std::pair<double, double> cases[] = {{540, 180}, {-540, -180},  {190, -170}, {-190, 170},
                                               {315, -45}, {359.5, -0.5}, {720, 0}};
    for (const auto& [in, out] : cases)
        EXPECT_DOUBLE_EQ(normalizedLightAngle(in), out) << in;
}

TEST_F(StyleCommands, GlobalLightCountsFollowingEffectsAndReportsTheRoundedAngle)
{
    // The document starts at -45, and 315 is the same direction in normal form, so there is
    // nothing to update.
    EXPECT_FALSE(setGlobalLightAngle(model(), 315).didUpdate);
    // This differs from -45 by 0.0005 degrees, which is close enough to count as the same angle.
    EXPECT_FALSE(setGlobalLightAngle(model(), -44.9995).didUpdate);

    editStyle(0, [](ImageEditorLayerStyle& s) {
        s.shadowEnabled = true;
        s.bevelEnabled = true;
    });
    editStyle(1, [](ImageEditorLayerStyle& s) { s.shadowUsesGlobalLight = true; }); // shadow off
    // A has two enabled effects that follow the global light, its shadow and its bevel. B follows
    // as well, but its shadow is off, so it adds nothing to the counts.
    const ImageEditorGlobalLightUpdateResult result = setGlobalLightAngle(model(), -120.5);
    EXPECT_EQ(result, (ImageEditorGlobalLightUpdateResult{true, 1, 2, 1, 0, 1}));
    EXPECT_EQ(document().globalLightAngle, -120.5);
    // The document keeps -120.5 exactly. The message shows a whole number, and the half is rounded
    // away from zero to -121.
    EXPECT_EQ(status(), L10n::format(QStringLiteral("imageEditor.status.globalLight"), qsizetype(-121)));
}

TEST_F(StyleCommands, ALightAngleOnAFollowingTargetMovesTheGlobalLightInOneUndoStep)
{
    editStyle(0, [](ImageEditorLayerStyle& s) { s.shadowEnabled = true; });
    const ImageEditorDocument before = document();
    // The shadow follows the global light, so its angle cannot change alone: the call moves the
    // document's angle and the shadow's stored one together.
    EXPECT_EQ(setLayerStyleLightAngle(model(), 30, ImageEditorLayerLightEffect::shadow), 1);
    EXPECT_EQ(document().globalLightAngle, 30);
    EXPECT_EQ(style(0).shadowAngle, 30);
    // A single undo has to bring back both the document's angle and the layer's style. If they
    // were recorded as two steps, one of them would remain changed.
    model().undo();
    EXPECT_EQ(document().globalLightAngle, before.globalLightAngle);
    EXPECT_EQ(style(0), before.layers[size_t(indexOf(0))].style);
}

// Off and unlinked: the angle switches the effect on at its own angle, the
// inner shadow taking the foreground, the drop shadow's offset following.
TEST_F(StyleCommands, ALightAngleSwitchesItsEffectOnAtThatAngle)
{
    using Light = ImageEditorLayerLightEffect;
    model().colors.foregroundColor = RGBAColor{0.25, 0.5, 0.75, 1};
    // All three links are cut, so each angle must stay with its own effect and leave the global
    // light at -45.
    editStyle(0, [](ImageEditorLayerStyle& s) {
        s.shadowUsesGlobalLight = false;
        s.innerShadowUsesGlobalLight = false;
        s.bevelUsesGlobalLight = false;
    });
    for (const Light effect : {Light::shadow, Light::innerShadow, Light::bevel}) {
        EXPECT_EQ(setLayerStyleLightAngle(model(), 200, effect), 1) << toString(effect).toStdString();
        EXPECT_TRUE(enabledFlag(style(0), styleEffect(effect)));
        // The last argument is a global angle of 0. An effect that still followed the light would
        // answer 0 here, not its own -160.
        EXPECT_EQ(effectiveAngle(style(0), effect, 0), -160);
    }
    EXPECT_EQ(document().globalLightAngle, -45);
    EXPECT_EQ(style(0).innerShadowColor, (RGBAColor{0.25, 0.5, 0.75, 1}));
    // The expected offset is computed from the stored distance, so the test holds for any default
    // distance.
    const QPointF offset = ImageEditorLayerStyle::polarOffset(style(0).shadowDistance, -160);
    EXPECT_EQ(style(0).shadowOffset, QSizeF(offset.x(), offset.y()));
    EXPECT_EQ(enabledEffects(style(0)),
              (std::vector{ImageEditorLayerStyleEffect::shadow, ImageEditorLayerStyleEffect::innerShadow,
                           ImageEditorLayerStyleEffect::bevel}));
}

TEST_F(StyleCommands, EffectScalingIsAbsoluteAndClamped)
{
    // A has no effect switched on yet, so there is nothing to scale and the status says so.
    EXPECT_EQ(scaleLayerEffects(model(), 50), 0);
    EXPECT_EQ(status(), L10n::string(QStringLiteral("imageEditor.status.layerEffectsNone")));

    editStyle(0, [](ImageEditorLayerStyle& s) { s.strokeEnabled = true; });
    // Each row holds the percentage asked for, the stored scale and the number shown. The scale is
    // set and not multiplied: 5000 right after 0.01 still ends at the upper limit of 10. For 99.5
    // the stored 0.995 is exact, while the message rounds to 100.
    const std::tuple<double, double, qsizetype> cases[] = {{0, 0.01, 1}, {5000, 10, 1000}, {99.5, 0.995, 100}};
    for (const auto& [percent, scale, shown] : cases) {
        EXPECT_EQ(scaleLayerEffects(model(), percent), 1) << percent;
        EXPECT_DOUBLE_EQ(style(0).effectScale, scale);
        EXPECT_EQ(status(), L10n::format(QStringLiteral("imageEditor.status.layerEffectsScaled"), qsizetype(1), shown));
    }
    EXPECT_EQ(scaleLayerEffects(model(), 99.5), 0);
    EXPECT_EQ(scaleLayerEffects(model(), nan), 0);
    // The reader gives back the unrounded 99.5, which also shows that the NaN before it changed
    // nothing.
    EXPECT_DOUBLE_EQ(layerEffectsScalePercent(model()), 99.5);
}

TEST_F(StyleCommands, CopyPasteAndClearSkipTheSourceAndLayersThatAlreadyMatch)
{
    EXPECT_EQ(pasteLayerStyle(model()), 0);
    EXPECT_EQ(status(), L10n::string(QStringLiteral("imageEditor.status.layerStyleClipboardEmpty")));

    editStyle(0, [](ImageEditorLayerStyle& s) {
        s.strokeEnabled = true;
        s.strokeWidth = 7;
    });
    ASSERT_TRUE(copyLayerStyle(model()));
    EXPECT_FALSE(canPasteLayerStyle(model())) << "only the source is selected";

    select({ids[0], ids[1], ids[2]});
    EXPECT_TRUE(canPasteLayerStyle(model()));
    // The source is selected too but already has the copied style, so two of the three layers are
    // written.
    EXPECT_EQ(pasteLayerStyle(model()), 2);
    EXPECT_EQ(style(2).strokeWidth, 7);
    // All three layers now equal the clipboard, and a paste that would change nothing is not
    // offered.
    EXPECT_FALSE(canPasteLayerStyle(model()));

    EXPECT_TRUE(canClearLayerStyle(model()));
    EXPECT_EQ(clearLayerStyle(model()), 3);
    EXPECT_EQ(style(1), ImageEditorLayerStyle());
    // The layers are back at the default style, so a second clear finds nothing to remove.
    EXPECT_EQ(clearLayerStyle(model()), 0);

    // From a layer row outside the selection: that layer alone, selected.
    select({ids[0]});
    // The explicit id overrides the selection of A. The clipboard still holds the style copied
    // earlier, since clearing the layers did not empty it.
    EXPECT_EQ(pasteLayerStyle(model(), ids[2]), 1);
    EXPECT_EQ(document().selectedLayerIDs, std::set<QUuid>{ids[2]});
    EXPECT_EQ(clearLayerStyle(model(), ids[2]), 1);
}

TEST_F(StyleCommands, ToggleSwitchesOnUnlessOnEverywhereAndSeedsColours)
{
    model().colors.foregroundColor = RGBAColor{0, 0, 1, 1};
    editStyle(0, [](ImageEditorLayerStyle& s) { s.colorOverlayEnabled = true; });
    select({ids[0], ids[1]});
    // One target has the overlay and the other does not. A mixed state switches on, and only when
    // both have it does the next toggle switch off.
    toggleLayerStyleEffect(model(), ImageEditorLayerStyleEffect::colorOverlay);
    EXPECT_TRUE(style(0).colorOverlayEnabled && style(1).colorOverlayEnabled);
    // A had its overlay before the toggle and takes the foreground colour all the same.
    EXPECT_EQ(style(0).colorOverlayColor, (RGBAColor{0, 0, 1, 1}));
    EXPECT_EQ(document().history.back().title, L10n::string(QStringLiteral("imageEditor.history.layerColorOverlay")));
    toggleLayerStyleEffect(model(), ImageEditorLayerStyleEffect::colorOverlay);
    EXPECT_FALSE(style(0).colorOverlayEnabled || style(1).colorOverlayEnabled);

    // A clear foreground gives the fallback colour.
    model().colors.foregroundColor = RGBAColor{1, 0, 0, 0.01};
    // With an alpha of 0.01 the foreground counts as clear, and a stroke in it would hardly be
    // seen, so white is used.
    toggleLayerStyleEffect(model(), ImageEditorLayerStyleEffect::stroke);
    EXPECT_EQ(style(0).strokeColor, RGBAColor::white());
}

// Every colour an effect takes as it is toggled on: the foreground or the
// background, or the fallback while that one is clear; a stroke's colours
// only of its fill type.
TEST_F(StyleCommands, ToggledOnEachEffectTakesItsSeedColours)
{
    using Effect = ImageEditorLayerStyleEffect;
    using Fill = ImageEditorStrokeFillType;
    using S = ImageEditorLayerStyle;
    const RGBAColor fg{0, 0, 1, 1};
    const RGBAColor bg{0, 1, 0, 1};
    const RGBAColor clear{1, 0, 0, 0.01};
    // One colour that an effect takes: the field it goes to, its value while the colours are
    // opaque and its value while they are nearly clear. An empty fill means that the stroke's fill
    // type plays no part.
    struct Seeded {
        Effect effect;
        std::optional<Fill> fill;
        RGBAColor S::*member;
        RGBAColor opaque;
        RGBAColor fromClear;
    };
    // Some rows expect the faint colour itself as the last value. These fields take the foreground
    // as it is, without a fallback.
    const Seeded cases[] = {
        {Effect::stroke, Fill::color, &S::strokeColor, fg, RGBAColor::white()},
        {Effect::stroke, Fill::gradient, &S::strokeGradientStartColor, fg, clear},
        {Effect::stroke, Fill::gradient, &S::strokeGradientEndColor, bg, RGBAColor::black()},
        {Effect::stroke, Fill::pattern, &S::strokePatternColor, fg, RGBAColor::white()},
        {Effect::innerShadow, {}, &S::innerShadowColor, fg, RGBAColor::black()},
        {Effect::colorOverlay, {}, &S::colorOverlayColor, fg, clear},
        {Effect::gradientOverlay, {}, &S::gradientOverlayStartColor, fg, clear},
        {Effect::gradientOverlay, {}, &S::gradientOverlayEndColor, bg, RGBAColor::white()},
        {Effect::patternOverlay, {}, &S::patternOverlayColor, fg, RGBAColor::white()},
        {Effect::satin, {}, &S::satinColor, fg, RGBAColor::black()},
    };
    for (const bool opaque : {true, false}) {
        for (const Seeded& seeded : cases) {
            model().colors.foregroundColor = opaque ? fg : clear;
            model().colors.backgroundColor = opaque ? bg : clear;
            // The style is reset before each toggle, so the effect is known to be off and no
            // colour is left from the row before.
            editStyle(0, [&](S& s) {
                s = S{};
                s.strokeFillType = seeded.fill.value_or(Fill::color);
            });
            toggleLayerStyleEffect(model(), seeded.effect);
            ImageEditorLayerStyle expected;
            expected.strokeFillType = seeded.fill.value_or(Fill::color);
            enabledFlag(expected, seeded.effect) = true;
            // An effect can seed several fields at once. For a gradient stroke two rows match, and
            // both end colours must be in the expected style before the whole styles are compared.
            for (const Seeded& other : cases)
                if (other.effect == seeded.effect && other.fill == seeded.fill)
                    expected.*other.member = opaque ? other.opaque : other.fromClear;
            EXPECT_EQ(style(0), expected) << toString(seeded.effect).toStdString() << " opaque " << opaque;
        }
    }
    // Effects with no seed keep their colours.
    editStyle(0, [](S& s) { s = S{}; });
    toggleLayerStyleEffect(model(), Effect::outerGlow);
    EXPECT_EQ(style(0).outerGlowColor, S{}.outerGlowColor);
}

// A setter switching an effect on seeds only the inner shadow's and the
// satin's colour, and only when the effect was off; a stroke setting of
// another fill type seeds that type's colours.
TEST_F(StyleCommands, ASetterSwitchingAnEffectOnSeedsOnlyWhereItShould)
{
    namespace Settings = ImageEditorLayerStyleSettings;
    const RGBAColor fg{0, 0, 1, 1};
    model().colors.foregroundColor = fg;
    // The background is nearly clear on purpose, so that the gradient's end colour further down
    // has to come from its fallback.
    model().colors.backgroundColor = RGBAColor{1, 0, 0, 0.01};
    EXPECT_EQ(setLayerStyleNumber(model(), Settings::innerShadowBlur, 12), 1);
    EXPECT_EQ(setLayerStyleNumber(model(), Settings::satinSize, 12), 1);
    EXPECT_EQ(setLayerStyleNumber(model(), Settings::colorOverlayOpacity, 0.5), 1);
    EXPECT_EQ(style(0).innerShadowColor, fg);
    EXPECT_EQ(style(0).satinColor, fg);
    EXPECT_EQ(style(0).colorOverlayColor, ImageEditorLayerStyle{}.colorOverlayColor);

    model().colors.foregroundColor = RGBAColor{0, 1, 0, 1};
    // The inner shadow is already on and the foreground is green by now. Changing the blur must
    // not replace the blue it took when it was switched on.
    EXPECT_EQ(setLayerStyleNumber(model(), Settings::innerShadowBlur, 14), 1);
    EXPECT_EQ(style(0).innerShadowColor, fg);

    // A gradient angle makes sense only for a gradient stroke, so the setter changes the fill type
    // as well. The start takes the green foreground and the end becomes black, while the plain
    // stroke colour stays untouched.
    EXPECT_EQ(setLayerStyleNumber(model(), Settings::strokeGradientAngle, 30), 1);
    EXPECT_EQ(style(0).strokeFillType, ImageEditorStrokeFillType::gradient);
    EXPECT_EQ(style(0).strokeGradientStartColor, (RGBAColor{0, 1, 0, 1}));
    EXPECT_EQ(style(0).strokeGradientEndColor, RGBAColor::black());
    EXPECT_EQ(style(0).strokeColor, ImageEditorLayerStyle{}.strokeColor);
}

TEST_F(StyleCommands, EffectVisibilityFollowsTheMasterSwitch)
{
    editStyle(0, [](ImageEditorLayerStyle& s) { s.shadowEnabled = true; });
    editStyle(1, [](ImageEditorLayerStyle& s) {
        s.shadowEnabled = true;
        s.effectsEnabled = false;
    });
    select({ids[0], ids[1]});
    EXPECT_FALSE(areSelectedLayerEffectsVisible(model()));
    // A is shown and B is hidden, so both commands have something to do on this selection.
    EXPECT_TRUE(canHideSelectedLayerEffects(model()) && canShowSelectedLayerEffects(model()));
    // Since not all effects are visible, the toggle shows them. A is already visible, so B is the
    // one layer counted.
    EXPECT_EQ(toggleSelectedLayerEffectsVisibility(model()), 1);
    EXPECT_TRUE(areSelectedLayerEffectsVisible(model()));
    EXPECT_EQ(hideAllLayerEffects(model()), 2);
    EXPECT_FALSE(canHideAllLayerEffects(model()));
    EXPECT_EQ(hideAllLayerEffects(model()), 0);
    EXPECT_EQ(showAllLayerEffects(model()), 2);
}

TEST_F(StyleCommands, ValueReadersReduceExactlyOverTheTargets)
{
    select({});
    EXPECT_TRUE(layerStyleNumberState(model(), ImageEditorLayerStyleSettings::strokeWidth).isUnavailable());
    // A flag has no unavailable state to report here: with nothing selected it reads as off.
    EXPECT_EQ(layerStyleFlagState(model(), ImageEditorLayerStyleSettings::satinInvert),
              ImageEditorLayerStyleSelectionState::off);

    // The default width is 3, and even this tiny difference makes the value mixed. The readers
    // compare exactly, without a tolerance.
    editStyle(1, [](ImageEditorLayerStyle& s) { s.strokeWidth = 3.0000001; });
    select({ids[0], ids[1]});
    EXPECT_TRUE(layerStyleNumberState(model(), ImageEditorLayerStyleSettings::strokeWidth).isMixed());
    select({ids[0], ids[2]});
    EXPECT_EQ(layerStyleNumberState(model(), ImageEditorLayerStyleSettings::strokeWidth).currentValue(), 3.0);

    // Centres compare clamped: NaN reads as 0.5, 7 and 5 both as 5.
    editStyle(0, [](ImageEditorLayerStyle& s) { s.gradientOverlayCenter.setX(nan); });
    EXPECT_EQ(layerStyleNumberState(model(), ImageEditorLayerStyleSettings::gradientOverlayCenterX).currentValue(),
              0.5);
    editStyle(0, [](ImageEditorLayerStyle& s) { s.gradientOverlayCenter.setX(7); });
    editStyle(2, [](ImageEditorLayerStyle& s) { s.gradientOverlayCenter.setX(5); });
    EXPECT_EQ(layerStyleNumberState(model(), ImageEditorLayerStyleSettings::gradientOverlayCenterX).currentValue(),
              5.0);

    // Effective angles: following the global light equals holding its angle.
    editStyle(0, [](ImageEditorLayerStyle& s) { s.innerShadowAngle = 10; });
    editStyle(2, [](ImageEditorLayerStyle& s) {
        s.innerShadowUsesGlobalLight = false;
        s.innerShadowAngle = -45;
    });
    // A stores 10 but follows the global light at -45, and C holds -45 of its own. Both are drawn
    // at the same angle, so the value is not mixed.
    EXPECT_EQ(layerStyleNumberState(model(), ImageEditorLayerStyleSettings::innerShadowAngle).currentValue(), -45.0);

    editStyle(0, [](ImageEditorLayerStyle& s) {
        s.shadowDistance = -5;
        s.shadowUsesGlobalLight = false;
        s.shadowAngle = 0;
    });
    // Distance -5 at angle 0 is the offset (-5, 0). The distance is read as the length of that
    // offset and so is 5, while x keeps its sign.
    EXPECT_DOUBLE_EQ(activeLayerStyleNumber(model(), ImageEditorLayerStyleSettings::shadowDistance), 5);
    EXPECT_NEAR(activeLayerStyleNumber(model(), ImageEditorLayerStyleSettings::shadowOffsetX), -5, 1e-9);

    // Stop lists compare as drawn: no stops means the two end colours.
    editStyle(2, [](ImageEditorLayerStyle& s) {
        s.gradientOverlayColorStops = std::vector<ImageEditorGradientColorStop>{
            {0, RGBAColor::systemRed().red, RGBAColor::systemRed().green, RGBAColor::systemRed().blue, 1, 0.5},
            {1, 1, 1, 1, 1, 0.5}};
    });
    // C has the two stops written out and A has none. They are equal because A's two end colours
    // draw the same gradient.
    EXPECT_FALSE(layerStyleGradientOverlayColorStopsState(model()).isMixed());
    editStyle(2, [](ImageEditorLayerStyle& s) {
        s.gradientOverlayColorStops = std::vector<ImageEditorGradientColorStop>{{}};
    });
    EXPECT_TRUE(layerStyleGradientOverlayColorStopsState(model()).isMixed()) << "one stop draws black to white";
}

TEST_F(StyleCommands, PresetsAreCreatedAppliedAndDeleted)
{
    // The layer still has the default style, and a preset that would do nothing is refused.
    EXPECT_FALSE(createLayerStylePreset(model(), std::nullopt));
    EXPECT_EQ(status(), L10n::string(QStringLiteral("imageEditor.status.layerStylePresetRequiresStyle")));

    editStyle(0, [](ImageEditorLayerStyle& s) { s.bevelEnabled = true; });
    const auto preset = createLayerStylePreset(model(), QStringLiteral("  Raised  "));
    ASSERT_TRUE(preset);
    EXPECT_EQ(preset->name, QStringLiteral("Raised"));
    // The preset was made from this layer's style, so looking for a match must lead straight back
    // to it.
    EXPECT_EQ(matchingLayerStylePreset(model()), preset);

    select({ids[1], ids[2]});
    applyLayerStylePreset(model(), *preset);
    EXPECT_TRUE(style(1).bevelEnabled && style(2).bevelEnabled);
    EXPECT_EQ(model().brush.recentLayerStylePresetIDs.get().front(), preset->id);
    // Both targets have the style already. The second call changes no layer and reports that in
    // its own message.
    applyLayerStylePreset(model(), *preset);
    EXPECT_EQ(status(),
              L10n::format(QStringLiteral("imageEditor.status.layerStylePresetAlreadyApplied"), preset->name));

    deleteLayerStylePreset(model(), preset->id);
    EXPECT_TRUE(model().brush.customLayerStylePresets.get().empty());
    // The id must leave the recent list together with the preset, or the list would point to
    // something that no longer exists.
    EXPECT_TRUE(model().brush.recentLayerStylePresetIDs.get().empty());
    EXPECT_TRUE(style(1).bevelEnabled) << "a style is always a copy";
}

} // namespace
} // namespace nilt
