// The retouch tool as a client reaches it: the options each action stores,
// the order of its checks, and the strokes it hands to the editor.
#include "automation/selection/AutomationSelectionSupport.h"

#include "automation/NiltAutomationComponentAndSpecialPaintTools.h"
#include "editor/paint/ImageEditorCloneSourceSlotState.h"

#include <gtest/gtest.h>

namespace nilt {
namespace {

using namespace Qt::StringLiterals;
using test::AutomationFixture;
using test::points;

// Only a refused argument carries this prefix. Other failures, such as patchPattern without a
// selection, are compared with their bare text.
QString specialPaintToolInvalid(const QString& message) { return u"Invalid argument: "_s + message; }

// A grey gradient (left dark, right light) with a red blot in the middle:
// every retouch stroke finds something to change.
void drawTexture(QPainter& painter)
{
    // Column x gets the grey 60 + x, from 60 at the left edge to 159 at x = 99. The values stay
    // clear of 0 and 255, so burning and dodging both have room to move them.
    for (int x = 0; x < 100; ++x) {
        painter.setPen(QColor(60 + x, 60 + x, 60 + x));
        painter.drawLine(x, 0, x, 99);
    }
    // The blot covers pixels 40 to 59 on both axes. It is the only coloured part: grey has no
    // saturation, so the sponge could change nothing without it.
    painter.fillRect(40, 40, 20, 20, QColor(200, 30, 30));
}

// The tests build this as a local object, often one for each table row, so that settings stored by
// one case cannot satisfy the expectations of the next.
struct RetouchFixture : AutomationFixture {
    RetouchFixture() : AutomationFixture(100, 100, drawTexture) {}

    // The arguments come by value, so a shared table row is not altered when the action is added.
    // An "action" key already in them would be overwritten.
    NiltAutomationResult<NiltJSONValue> paint(const QString& action, NiltJSONObject arguments = {})
    {
        arguments[u"action"_s] = action;
        return call(u"nilt.paint.special"_s, arguments);
    }
    // An accepted call gives an empty string, which lets one table hold accepted and refused cases
    // side by side.
    QString paintError(const QString& action, NiltJSONObject arguments = {})
    {
        const auto result = paint(action, std::move(arguments));
        return result ? QString() : result.error().errorDescription();
    }
    // The index counts from 0 while the tool's sourceSlot counts from 1: slot(2) is what a client
    // calls slot 3.
    const ImageEditorCloneSourceSlotState& slot(std::size_t index) const
    {
        return model.colors.cloneSourceSlots.get()[index];
    }
    const ImageEditorPatternFillContent& pattern() const { return model.selectionSettings.patchPatternContent.get(); }
    // ASSERT_TRUE returns from the function it stands in, so this has to be void. A failure ends
    // only this helper, and the calling test runs on.
    void select(double x, double y, double width, double height)
    {
        ASSERT_TRUE(call(u"nilt.selection.rectangle"_s, test::rectangle(x, y, width, height)));
    }
};

// At y = 50 the line enters the blot from the grey on the left and leaves it on the right, so it
// crosses two strong edges.
const NiltJSONValue stroke = points({{30, 50}, {70, 50}});

// Whatever name the strength comes under, it ends in brush.opacity, limited to 0 through 1. Dodge
// and burn prefer exposure, the sponge prefers flow, and sharpen takes strength before opacity.
TEST(SpecialPaintTool, StoresOneStrengthValueByAction)
{
    struct Case {
        QString action;
        NiltJSONObject arguments;
        double opacity;
    };
    // Each row sends a value that must lose or be limited. Exposure 1.7 becomes 1.0 and strength
    // -2.0 becomes 0.0; the exposure sent as the text "0.3" is passed over, so opacity 0.9 is
    // used. For redEye flow does not count, which leaves opacity 0.7.
    const Case cases[] = {
        {u"dodge"_s, {{u"exposure"_s, 0.3}, {u"opacity"_s, 0.9}}, 0.3},
        {u"burn"_s, {{u"exposure"_s, 1.7}}, 1.0},
        {u"dodge"_s, {{u"exposure"_s, u"0.3"_s}, {u"opacity"_s, 0.9}}, 0.9},
        // Exposure counts only for dodge and burn.
        {u"blur"_s, {{u"exposure"_s, 0.3}, {u"opacity"_s, 0.6}}, 0.6},
        {u"sharpen"_s, {{u"strength"_s, -2.0}, {u"opacity"_s, 0.6}}, 0.0},
        {u"sponge"_s, {{u"flow"_s, 0.4}, {u"strength"_s, 0.8}}, 0.4},
        {u"redEye"_s, {{u"flow"_s, 0.4}, {u"opacity"_s, 0.7}, {u"x"_s, 1.0}, {u"y"_s, 1.0}}, 0.7},
    };
    for (const Case& c : cases) {
        RetouchFixture f;
        NiltJSONObject arguments = c.arguments;
        // redEye gets the points too, although it works from x and y; the surplus key does no
        // harm.
        arguments[u"points"_s] = stroke;
        ASSERT_TRUE(f.paint(c.action, arguments)) << c.action.toStdString();
        EXPECT_DOUBLE_EQ(f.model.brush.opacity.get(), c.opacity) << c.action.toStdString();
    }

    RetouchFixture f;
    // The size is kept at 333 even though the canvas is only 100 pixels wide, while a negative
    // hardness or feather is raised to 0.
    ASSERT_TRUE(
        f.paint(u"blur"_s, {{u"points"_s, stroke}, {u"size"_s, 333.0}, {u"hardness"_s, -0.5}, {u"feather"_s, -3.0}}));
    EXPECT_EQ(f.model.brush.brushSize.get(), 333.0);
    EXPECT_EQ(f.model.brush.hardness.get(), 0.0);
    EXPECT_EQ(f.model.selectionSettings.feather.get(), 0.0);
}

// Known actions read their points or coordinates first, so a call that lacks them must leave the
// brush as it was. Storing the size earlier would let a refused call change the user's settings.
TEST(SpecialPaintTool, GeometryIsReadBeforeAnySetting)
{
    RetouchFixture f;
    // Taken from the model, so the check does not depend on what the default size is.
    const double size = f.model.brush.brushSize.get();
    EXPECT_TRUE(f.paintError(u"blur"_s, {{u"size"_s, 77.0}}).startsWith(u"Invalid argument: "_s));
    EXPECT_EQ(f.model.brush.brushSize.get(), size);
    // With x present, the message has to name y, the one that is missing.
    EXPECT_EQ(f.paintError(u"redEye"_s, {{u"size"_s, 77.0}, {u"x"_s, 3.0}}),
              specialPaintToolInvalid(u"Missing number argument: y"_s));
    // Goes through error() because paintError would add the action whose absence is tested.
    EXPECT_EQ(f.error(u"nilt.paint.special"_s, {}), specialPaintToolInvalid(u"Missing string argument: action"_s));

    // An unknown action stores the shared settings, then reads the points.
    const QString pointError = f.paintError(u"Blur"_s, {{u"size"_s, 55.0}});
    // Action names are case-sensitive, so "Blur" is unknown. The error must still be about the
    // points, which proves that the name is judged after them; the size 55 has been stored by
    // then.
    EXPECT_TRUE(pointError.startsWith(u"Invalid argument: "_s));
    EXPECT_NE(pointError, specialPaintToolInvalid(u"Unknown special paint action"_s));
    EXPECT_EQ(f.model.brush.brushSize.get(), 55.0);
    // With valid points the call gets as far as the action name, and only now is that refused.
    EXPECT_EQ(f.paintError(u"Blur"_s, {{u"points"_s, stroke}}),
              specialPaintToolInvalid(u"Unknown special paint action"_s));
    // Counts over all the calls above: neither a refusal nor a setting stored on the way to one
    // makes a history entry.
    EXPECT_EQ(f.newHistory(), 0u);
}

// Both ends of the pulse range, 0 and 80, are allowed, and a fraction is refused rather than
// rounded.
TEST(SpecialPaintTool, ChecksToneAndSpongeOptions)
{
    const QString pulsesError =
        specialPaintToolInvalid(u"Dodge or burn airbrushPulses must be an integer from 0 to 80"_s);
    // An empty message marks a call that must succeed. The text "12" is no number, so it is
    // treated as absent and not as an error, whereas toneRange is a text option and "Shadows" with
    // a capital is refused.
    const std::pair<NiltJSONObject, QString> cases[] = {
        {{{u"airbrushPulses"_s, 2.5}}, pulsesError},
        {{{u"airbrushPulses"_s, -1.0}}, pulsesError},
        {{{u"airbrushPulses"_s, 81.0}}, pulsesError},
        {{{u"airbrushPulses"_s, 80.0}}, QString()},
        {{{u"airbrushPulses"_s, 0.0}}, QString()},
        {{{u"airbrushPulses"_s, u"12"_s}}, QString()},
        {{{u"toneRange"_s, u"Shadows"_s}},
         specialPaintToolInvalid(u"Dodge or burn toneRange must be shadows, midtones, or highlights"_s)},
    };
    for (const auto& [extra, message] : cases) {
        RetouchFixture f;
        NiltJSONObject arguments = extra;
        arguments[u"points"_s] = stroke;
        EXPECT_EQ(f.paintError(u"dodge"_s, arguments), message);
    }

    RetouchFixture f;
    EXPECT_EQ(f.paintError(u"sponge"_s, {{u"points"_s, stroke}, {u"spongeMode"_s, u"soak"_s}}),
              specialPaintToolInvalid(u"Sponge mode must be saturate or desaturate"_s));
    // A pressureSensitivity of 140 must not make the call fail, unlike an unknown spongeMode.
    ASSERT_TRUE(f.paint(u"sponge"_s, {{u"points"_s, stroke},
                                      {u"spongeMode"_s, u"desaturate"_s},
                                      {u"spongeVibrance"_s, false},
                                      {u"pressureSensitivity"_s, 140.0}}));
    EXPECT_EQ(f.model.brush.spongeMode.get(), ImageEditorSpongeMode::desaturate);
    EXPECT_FALSE(f.model.brush.spongeVibranceEnabled.get());
    ASSERT_TRUE(
        f.paint(u"burn"_s, {{u"points"_s, stroke}, {u"toneRange"_s, u"highlights"_s}, {u"protectTones"_s, false}}));
    EXPECT_EQ(f.model.brush.toneRange.get(), ImageEditorToneRange::highlights);
    EXPECT_FALSE(f.model.brush.protectToneBrushTones.get());
}

// Pulses work only while the airbrush is on. Sending them switches it on, unless the same call
// says airbrush false.
TEST(SpecialPaintTool, AirbrushPulsesDwellAtTheLastSample)
{
    // Each run starts from a fresh document, so two results can differ only through the arguments
    // and the airbrush flag set beforehand. The flag is returned as well, because the call itself
    // may change it. EXPECT_TRUE is used since ASSERT_TRUE cannot leave a lambda that returns a
    // value.
    const auto dodged = [](NiltJSONObject arguments, bool airbrushOn) {
        RetouchFixture f;
        f.model.brush.toneBrushAirbrushEnabled = airbrushOn;
        // With a single point the first sample is also the last, so stroke and dwell fall on the
        // same spot. The grey there is 60 + 20 = 80, and the tone range is fixed so that every run
        // treats it alike.
        arguments[u"points"_s] = points({{20, 20}});
        arguments[u"toneRange"_s] = u"midtones"_s;
        EXPECT_TRUE(f.paint(u"dodge"_s, arguments));
        return std::pair(f.pixels(), f.model.brush.toneBrushAirbrushEnabled.get());
    };
    // The runs are compared in pairs: pulses against none with the airbrush off at the start, then
    // the same with it on. The refused run sends both pulses and airbrush false, and must equal
    // the plain one pixel for pixel.
    const auto [plain, plainAirbrush] = dodged({}, false);
    const auto [pulsed, pulsedAirbrush] = dodged({{u"airbrushPulses"_s, 12.0}}, false);
    const auto [refused, refusedAirbrush] = dodged({{u"airbrushPulses"_s, 12.0}, {u"airbrush"_s, false}}, false);
    const auto [onWithoutPulses, onAirbrush] = dodged({}, true);
    const auto [onWithPulses, onPulsedAirbrush] = dodged({{u"airbrushPulses"_s, 12.0}}, true);
    EXPECT_TRUE(pulsedAirbrush) << "pulses imply the airbrush";
    EXPECT_NE(pulsed, plain);
    EXPECT_FALSE(refusedAirbrush);
    EXPECT_EQ(refused, plain) << "no dwell without the airbrush";
    // An airbrush that was on already must not make the pulses count for nothing.
    EXPECT_NE(onWithPulses, onWithoutPulses);
}

// Success of the call means that the request was well formed, not that pixels changed. A client
// has to read the status and history count in the answer to learn the outcome.
TEST(SpecialPaintTool, StrokesChangePixelsOrReportThroughTheStatus)
{
    // Size 30 is wider than the 20 pixel blot, so the stroke also reaches its upper and lower
    // edges. That gives blur, sharpen and smudge contrast to work on.
    for (const QString& action : {u"blur"_s, u"sharpen"_s, u"smudge"_s, u"sponge"_s, u"dodge"_s, u"burn"_s}) {
        RetouchFixture f;
        const QImage before = f.pixels();
        const auto result = f.paint(action, {{u"points"_s, stroke}, {u"size"_s, 30.0}});
        ASSERT_TRUE(result) << action.toStdString();
        EXPECT_NE(f.pixels(), before) << action.toStdString();
        // A whole stroke is one undo step, however many samples lie along it.
        EXPECT_EQ(f.newHistory(), 1u) << action.toStdString();
        // The answer holds the total length of the history, not the entries this call added. The
        // cast is there because the JSON value is built from a double.
        EXPECT_EQ(test::member(*result, u"historyCount"_s), NiltJSONValue(double(f.historyCount())));
    }

    // A locked layer is no error of the call: the summary tells.
    RetouchFixture f;
    f.edit([](ImageEditorDocument& document) { document.layers.editBack().isLocked = true; });
    const auto result = f.paint(u"blur"_s, {{u"points"_s, stroke}, {u"size"_s, 30.0}});
    ASSERT_TRUE(result);
    EXPECT_EQ(f.newHistory(), 0u);
    // The answer must repeat the editor's own status, and that must not be empty, or the client
    // would get no reason for the unchanged picture.
    EXPECT_EQ(test::member(*result, u"status"_s), NiltJSONValue(f.status()));
    EXPECT_FALSE(f.status().isEmpty());
}

// A source point outside the canvas is moved to the nearest edge, because it is stored for later
// strokes. A click is used at once and keeps its coordinates.
TEST(SpecialPaintTool, PointActionsClampSourcesButNotClicks)
{
    // The sides differ on purpose: if width and height were mixed up in the limits, 800 and 1000
    // would change places below.
    AutomationFixture f(1000, 800);
    const auto paint = [&](const QString& action, NiltJSONObject arguments) {
        arguments[u"action"_s] = action;
        return f.call(u"nilt.paint.special"_s, arguments);
    };
    // x = -20 becomes 0 and y = 5000 becomes 800, the edge itself and not the last pixel row 799.
    // Slot 4 is stored as index 3.
    ASSERT_TRUE(paint(u"setCloneSource"_s, {{u"x"_s, -20.0}, {u"y"_s, 5000.0}, {u"sourceSlot"_s, 4.0}}));
    EXPECT_EQ(f.model.colors.activeCloneSourceSlotIndex.get(), 3);
    EXPECT_EQ(f.model.colors.cloneSourceSlots.get()[3].sourcePoint, QPointF(0, 800));
    EXPECT_EQ(f.status(), test::text("imageEditor.status.cloneSourceSet"));

    // Only the coordinate that is out of range moves: 1200 becomes 1000 and y stays 5. The healing
    // source is a single point outside the clone slots.
    ASSERT_TRUE(paint(u"setHealingSource"_s, {{u"x"_s, 1200.0}, {u"y"_s, 5.0}, {u"healingMode"_s, u"spot"_s}}));
    EXPECT_EQ(f.model.colors.healingSourcePoint.get(), QPointF(1000, 5));
    EXPECT_EQ(f.model.colors.healingBrushMode.get(), ImageEditorHealingBrushMode::spot);

    // Clicks outside the canvas are passed on as given; the editor says why
    // nothing happened.
    EXPECT_TRUE(paint(u"redEye"_s, {{u"x"_s, -50.0}, {u"y"_s, 9000.0}}));
    // The tolerance 3.0 is limited to 1.0. Both options are stored even though the click hits
    // nothing.
    EXPECT_TRUE(
        paint(u"paintBucket"_s, {{u"x"_s, -50.0}, {u"y"_s, 9000.0}, {u"tolerance"_s, 3.0}, {u"contiguous"_s, false}}));
    EXPECT_EQ(f.model.selectionSettings.tolerance.get(), 1.0);
    EXPECT_FALSE(f.model.selectionSettings.isPaintBucketContiguous.get());
    // Setting a source is no undo step either: the count covers all four calls.
    EXPECT_EQ(f.newHistory(), 0u);
}

// The numeric and overlay options are all judged before the first of them is stored, so a refused
// call leaves no half-changed slot.
TEST(SpecialPaintTool, CloneSettingsAreCheckedBeforeTheyAreStored)
{
    const QString slotError = specialPaintToolInvalid(u"Clone sourceSlot must be an integer from 1 through 5"_s);
    // Most numbers lie just past a limit, such as 401 for a maximum of 400. In the last row 50 and
    // 60 are both in range, and it is the combination that is refused.
    const std::pair<NiltJSONObject, QString> refusals[] = {
        {{{u"sourceSlot"_s, 0.0}}, slotError},
        {{{u"sourceSlot"_s, 6.0}}, slotError},
        {{{u"sourceSlot"_s, 2.5}}, slotError},
        {{{u"scaleXPercent"_s, 401.0}}, specialPaintToolInvalid(u"Clone scaleXPercent must be from 25 through 400"_s)},
        {{{u"rotationDegrees"_s, 180.5}},
         specialPaintToolInvalid(u"Clone rotationDegrees must be from -180 through 180"_s)},
        {{{u"overlayOpacityPercent"_s, 100.5}},
         specialPaintToolInvalid(u"Clone overlayOpacityPercent must be from 0 through 100"_s)},
        {{{u"overlayBlendMode"_s, u"multiply"_s}},
         specialPaintToolInvalid(u"Clone overlayBlendMode must be normal, darken, lighten, or difference"_s)},
        {{{u"scalePercent"_s, 50.0}, {u"scaleXPercent"_s, 60.0}},
         specialPaintToolInvalid(u"Clone scalePercent cannot be combined with scaleXPercent or scaleYPercent"_s)},
    };
    for (const auto& [extra, message] : refusals) {
        RetouchFixture f;
        NiltJSONObject arguments = extra;
        arguments[u"points"_s] = stroke;
        // A valid option sent along as a witness: if storing began before the checks were done,
        // slot 0 would come out flipped.
        arguments[u"flipHorizontal"_s] = true;
        EXPECT_EQ(f.paintError(u"cloneStamp"_s, arguments), message);
        EXPECT_FALSE(f.slot(0).flipsHorizontally) << message.toStdString();
    }

    // The sample source is checked last: what came before it stays.
    RetouchFixture f;
    // The other side of that rule: flip, overlay and alignment are already stored when the bad
    // sampleSource is found. Moving that check to the front would change what a client finds after
    // the error.
    EXPECT_EQ(f.paintError(u"cloneStamp"_s, {{u"points"_s, stroke},
                                             {u"flipHorizontal"_s, true},
                                             {u"showOverlay"_s, false},
                                             {u"aligned"_s, false},
                                             {u"sampleSource"_s, u"everything"_s}}),
              specialPaintToolInvalid(u"Clone sampleSource must be currentLayer, currentAndBelow, or allVisible"_s));
    EXPECT_TRUE(f.slot(0).flipsHorizontally);
    EXPECT_FALSE(f.model.colors.cloneStampShowsOverlay.get());
    EXPECT_FALSE(f.model.colors.isCloneStampAligned.get());
}

TEST(SpecialPaintTool, CloneSettingsGoToTheChosenSlot)
{
    RetouchFixture f;
    // Only the horizontal scale is sent. The axes are linked by default, so the vertical one goes
    // from 100 to 200 too. The rotation of -180 and the opacity of 0 show that the limits
    // themselves are allowed.
    ASSERT_TRUE(f.paint(u"cloneStamp"_s, {{u"points"_s, stroke},
                                          {u"sourceSlot"_s, 3.0},
                                          {u"scaleXPercent"_s, 200.0},
                                          {u"rotationDegrees"_s, -180.0},
                                          {u"overlayOpacityPercent"_s, 0.0},
                                          {u"overlayBlendMode"_s, u"difference"_s},
                                          {u"sampleSource"_s, u"allVisible"_s}}));
    EXPECT_EQ(f.model.colors.activeCloneSourceSlotIndex.get(), 2);
    EXPECT_EQ(f.slot(2).horizontalScalePercent, 200.0);
    EXPECT_EQ(f.slot(2).verticalScalePercent, 200.0) << "linked scales keep their ratio";
    EXPECT_EQ(f.slot(2).rotationDegrees, -180.0);
    EXPECT_EQ(f.model.colors.cloneStampOverlayOpacityPercent.get(), 0.0);
    EXPECT_EQ(f.model.colors.cloneStampOverlayBlendMode.get(), ImageEditorCloneStampOverlayBlendMode::difference);
    EXPECT_EQ(f.model.colors.cloneStampSampleSource.get(), ImageEditorCloneSampleSource::allVisible);
    // No source in slot 3: the stroke is refused through the status.
    EXPECT_EQ(f.status(), test::text("imageEditor.status.cloneSourceMissing"));

    // Slot 3 stays active, because the text "1" does not count as a slot. With the link off, the
    // vertical scale goes to 50 and the horizontal one stays at 200. This call also gives the slot
    // its source, which the next stroke needs.
    ASSERT_TRUE(f.paint(u"setCloneSource"_s, {{u"x"_s, 10.0},
                                              {u"y"_s, 10.0},
                                              {u"sourceSlot"_s, u"1"_s},
                                              {u"scaleLinked"_s, false},
                                              {u"scaleYPercent"_s, 50.0}}));
    EXPECT_EQ(f.model.colors.activeCloneSourceSlotIndex.get(), 2) << "a slot sent as text is ignored";
    EXPECT_EQ(f.slot(2).horizontalScalePercent, 200.0);
    EXPECT_EQ(f.slot(2).verticalScalePercent, 50.0);
    const QImage before = f.pixels();
    // The stroke starts at x = 60, where the grey is 120, and samples from around x = 10, where it
    // is 70, so the copied pixels must show.
    ASSERT_TRUE(f.paint(u"cloneStamp"_s, {{u"points"_s, points({{60, 80}, {80, 80}})}, {u"size"_s, 20.0}}));
    EXPECT_NE(f.pixels(), before);

    // The slot commands read nothing but the slot.
    const double size = f.model.brush.brushSize.get();
    ASSERT_TRUE(f.paint(u"resetCloneSourceTransform"_s, {{u"sourceSlot"_s, 3.0}, {u"size"_s, 99.0}}));
    EXPECT_EQ(f.slot(2).horizontalScalePercent, 100.0);
    EXPECT_EQ(f.slot(2).rotationDegrees, 0.0);
    EXPECT_EQ(f.model.brush.brushSize.get(), size);
    // Naming a slot makes it the active one even when the command is to clear it: slot 2 becomes
    // index 1.
    ASSERT_TRUE(f.paint(u"clearCloneSource"_s, {{u"sourceSlot"_s, 2.0}}));
    EXPECT_EQ(f.model.colors.activeCloneSourceSlotIndex.get(), 1);
    ASSERT_TRUE(f.paint(u"clearCloneSource"_s, {{u"sourceSlot"_s, 3.0}}));
    EXPECT_FALSE(f.slot(2).sourcePoint);
    // The range check holds for the slot commands as well, not just for cloneStamp.
    EXPECT_EQ(f.paintError(u"clearCloneSource"_s, {{u"sourceSlot"_s, 9.0}}),
              specialPaintToolInvalid(u"Clone sourceSlot must be an integer from 1 through 5"_s));
}

// Diffusion has to be a whole number, so 3.5 is refused although it lies between 1 and 7. Mode
// names are case-sensitive, like the action names.
TEST(SpecialPaintTool, HealingSettings)
{
    const std::pair<NiltJSONObject, QString> refusals[] = {
        {{{u"diffusion"_s, 0.0}}, specialPaintToolInvalid(u"Healing diffusion must be an integer from 1 through 7"_s)},
        {{{u"diffusion"_s, 3.5}}, specialPaintToolInvalid(u"Healing diffusion must be an integer from 1 through 7"_s)},
        {{{u"healingMode"_s, u"Spot"_s}}, specialPaintToolInvalid(u"Healing mode must be source or spot"_s)},
        {{{u"sampleSource"_s, u"x"_s}},
         specialPaintToolInvalid(u"Healing sampleSource must be currentLayer, currentAndBelow, or allVisible"_s)},
    };
    for (const auto& [extra, message] : refusals) {
        RetouchFixture f;
        NiltJSONObject arguments = extra;
        arguments[u"points"_s] = stroke;
        EXPECT_EQ(f.paintError(u"healing"_s, arguments), message);
    }
    RetouchFixture f;
    // No healing source has been set in this fixture. In spot mode the stroke still has to be
    // carried out, and the largest diffusion, 7, is accepted.
    ASSERT_TRUE(f.paint(u"healing"_s, {{u"points"_s, stroke},
                                       {u"diffusion"_s, 7.0},
                                       {u"healingMode"_s, u"spot"_s},
                                       {u"aligned"_s, false},
                                       {u"sampleSource"_s, u"currentAndBelow"_s},
                                       {u"ignoresAdjustmentLayers"_s, true},
                                       {u"size"_s, 24.0}}));
    EXPECT_EQ(f.model.colors.healingBrushDiffusion.get(), 7);
    EXPECT_FALSE(f.model.colors.isHealingBrushAligned.get());
    EXPECT_EQ(f.model.colors.healingBrushSampleSource.get(), ImageEditorCloneSampleSource::currentAndBelow);
    EXPECT_TRUE(f.model.colors.healingBrushIgnoresAdjustmentLayers.get());
    EXPECT_EQ(f.newHistory(), 1u) << "spot healing needs no source";
}

// Here every check comes before any storing, including that of the shared brush size, so a refusal
// leaves both the pattern and the brush alone.
TEST(SpecialPaintTool, PatchPatternChecks)
{
    // Wrong types are treated more strictly than in the stroke options: a number for patternKind
    // or a text for patternFlipsVertically is an error instead of being ignored. In the first row
    // both scales are in range, but linked axes may not differ.
    const std::pair<NiltJSONObject, QString> refusals[] = {
        {{{u"patternScaleXPercent"_s, 50.0}, {u"patternScaleYPercent"_s, 80.0}, {u"patternScaleLinked"_s, true}},
         specialPaintToolInvalid(u"Linked patch pattern axis scales must use the same percentage"_s)},
        {{{u"patternScaleXPercent"_s, 401.0}},
         specialPaintToolInvalid(u"Patch patternScaleXPercent must be from 25 through 400 percent"_s)},
        {{{u"patternOffsetX"_s, 128.5}},
         specialPaintToolInvalid(u"Patch patternOffsetX must be from -128 through 128 pixels"_s)},
        {{{u"patternBlendMode"_s, u"passThrough"_s}},
         specialPaintToolInvalid(u"Patch patternBlendMode must be a supported non-pass-through blend mode"_s)},
        {{{u"patternKind"_s, 2.0}}, specialPaintToolInvalid(u"Missing string argument: patternKind"_s)},
        {{{u"patternKind"_s, u"stars"_s}},
         specialPaintToolInvalid(u"Patch patternKind must be checkerboard, diagonalStripes, or dots"_s)},
        {{{u"patternRepeatMode"_s, u"wrap"_s}},
         specialPaintToolInvalid(u"Patch patternRepeatMode must be tile, mirror, brick, halfDrop, or quarterDrop"_s)},
        {{{u"patternScale"_s, 5.0}}, specialPaintToolInvalid(u"Patch patternScale must be from 6 through 64 pixels"_s)},
        {{{u"patternOpacity"_s, 0.01}}, specialPaintToolInvalid(u"Patch patternOpacity must be from 0.05 through 1"_s)},
        {{{u"patternAngle"_s, -181.0}},
         specialPaintToolInvalid(u"Patch patternAngle must be from -180 through 180 degrees"_s)},
        {{{u"patternGreen"_s, 1.5}}, specialPaintToolInvalid(u"Patch patternGreen must be from 0 through 1"_s)},
        {{{u"patternFlipsVertically"_s, u"yes"_s}},
         specialPaintToolInvalid(u"Missing boolean argument: patternFlipsVertically"_s)},
    };
    for (const auto& [extra, message] : refusals) {
        RetouchFixture f;
        // This must be a copy. pattern() returns a reference to the live settings, and comparing
        // those with themselves would succeed whatever the call did.
        const ImageEditorPatternFillContent before = f.pattern();
        NiltJSONObject arguments = extra;
        // A valid size, different from the default, shows that the shared settings wait for the
        // pattern checks too.
        arguments[u"size"_s] = 61.0;
        EXPECT_EQ(f.paintError(u"patchPattern"_s, arguments), message);
        EXPECT_EQ(f.pattern(), before) << message.toStdString();
        EXPECT_NE(f.model.brush.brushSize.get(), 61.0) << "nothing is stored";
    }
}

TEST(SpecialPaintTool, PatchPatternStoresThenFills)
{
    RetouchFixture f;
    // Without a selection the fill is refused, but the settings stay.
    EXPECT_EQ(f.paintError(u"patchPattern"_s, {{u"patternScaleXPercent"_s, 50.0},
                                               {u"patternScaleYPercent"_s, 80.0},
                                               {u"patternScaleLinked"_s, false},
                                               {u"patternBlendMode"_s, u"dissolve"_s},
                                               {u"patternOffsetX"_s, -128.0},
                                               {u"patternFlipsHorizontally"_s, true}}),
              u"Patch pattern requires an editable pixel selection that changes the active layer"_s);
    EXPECT_EQ(f.pattern().scaleX, 0.5);
    EXPECT_EQ(f.pattern().scaleY, 0.8);
    EXPECT_EQ(f.pattern().offsetX, -128.0);
    EXPECT_EQ(f.model.selectionSettings.patchPatternBlendMode.get(), ImageEditorBlendMode::dissolve);

    // Still refused for want of a selection, yet stored: 150 percent for the horizontal axis takes
    // the vertical one from 0.8 to 1.5.
    EXPECT_FALSE(f.paint(u"patchPattern"_s, {{u"patternScaleLinked"_s, true}, {u"patternScaleXPercent"_s, 150.0}}));
    EXPECT_EQ(f.pattern().scaleX, 1.5);
    EXPECT_EQ(f.pattern().scaleY, 1.5) << "linking moves both axes";
    EXPECT_EQ(f.newHistory(), 0u);

    f.select(10, 10, 50, 50);
    // Read after the selection is made, so that the difference below counts the fill alone.
    const std::size_t history = f.historyCount();
    const QImage before = f.pixels();
    // The reset is applied before the other options of the same call. The scale 1.5, the offset
    // -128 and the flip left from above go back to 1, 0 and false, while the new angle 30
    // survives.
    ASSERT_TRUE(f.paint(u"patchPattern"_s, {{u"patternResetTransform"_s, true},
                                            {u"patternAngle"_s, 30.0},
                                            {u"patternKind"_s, u"dots"_s},
                                            {u"patternBlendMode"_s, u"normal"_s}}));
    EXPECT_EQ(f.pattern().angle, 30.0);
    EXPECT_EQ(f.pattern().scaleX, 1.0);
    EXPECT_EQ(f.pattern().scaleY, 1.0);
    EXPECT_FALSE(f.pattern().flipsHorizontally);
    EXPECT_EQ(f.pattern().offsetX, 0.0);
    EXPECT_EQ(f.pattern().kind, ImageEditorPatternOverlayKind::dots);
    EXPECT_NE(f.pixels(), before);
    // Storing the settings and filling count together as one undo step.
    EXPECT_EQ(f.historyCount(), history + 1);
    EXPECT_EQ(f.status(), test::text("imageEditor.status.selectionPatchedPattern"));
}

// Unlike patchPattern, a patch drag without a selection is a successful call that changes nothing.
TEST(SpecialPaintTool, PatchSettingsAndDrag)
{
    // sampleAllLayers is an older way to say what sampleSource says. Sending both is refused even
    // when each value is valid by itself.
    const std::pair<NiltJSONObject, QString> refusals[] = {
        {{{u"diffusion"_s, 8.0}}, specialPaintToolInvalid(u"Patch diffusion must be an integer from 1 through 7"_s)},
        {{{u"sampleSource"_s, u"all"_s}},
         specialPaintToolInvalid(u"Patch sampleSource must be currentLayer, currentAndBelow, or allVisible"_s)},
        {{{u"sampleSource"_s, u"allVisible"_s}, {u"sampleAllLayers"_s, false}},
         specialPaintToolInvalid(u"Patch sampleSource cannot be combined with legacy sampleAllLayers"_s)},
        {{{u"mode"_s, u"Source"_s}}, specialPaintToolInvalid(u"Patch mode must be source or destination"_s)},
    };
    for (const auto& [extra, message] : refusals) {
        RetouchFixture f;
        NiltJSONObject arguments = extra;
        arguments[u"points"_s] = stroke;
        EXPECT_EQ(f.paintError(u"patch"_s, arguments), message);
    }

    RetouchFixture f;
    // The patch settings are stored before the points are counted; pattern
    // keys are no business of the patch.
    EXPECT_EQ(f.paintError(u"patch"_s, {{u"points"_s, points({{1, 1}, {2, 2}, {3, 3}})},
                                        {u"sampleAllLayers"_s, true},
                                        {u"transparent"_s, true},
                                        {u"diffusion"_s, 4.0},
                                        {u"patternKind"_s, 3.0}}),
              specialPaintToolInvalid(u"Patch requires exactly two points"_s));
    EXPECT_EQ(f.model.selectionSettings.patchSampleSource.get(), ImageEditorCloneSampleSource::allVisible);
    EXPECT_TRUE(f.model.selectionSettings.patchTransparentEnabled.get());
    EXPECT_EQ(f.model.selectionSettings.patchDiffusion.get(), 4);

    // Without a selection the drag changes nothing, and the call succeeds.
    EXPECT_TRUE(f.paint(u"patch"_s, {{u"points"_s, points({{20, 20}, {60, 60}})}}));
    EXPECT_EQ(f.newHistory(), 0u);

    // The selection spans 5 to 25 on both axes, and the drag moves by 40, which leads to 45 to 65.
    // That area overlaps the red blot, so the two differ clearly and the patch must show.
    f.select(5, 5, 20, 20);
    const std::size_t history = f.historyCount();
    const QImage before = f.pixels();
    // sampleAllLayers is accepted when sent alone. Together with transparent false it replaces the
    // values that the refused call above left in this fixture.
    ASSERT_TRUE(f.paint(u"patch"_s, {{u"points"_s, points({{10, 10}, {50, 50}})},
                                     {u"mode"_s, u"source"_s},
                                     {u"sampleAllLayers"_s, false},
                                     {u"transparent"_s, false}}));
    EXPECT_NE(f.pixels(), before);
    EXPECT_EQ(f.historyCount(), history + 1);
}

} // namespace
} // namespace nilt
