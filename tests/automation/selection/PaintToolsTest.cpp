/*
 * Drives the brush and gradient automation calls against a fixture document and checks pixels,
 * history, brush settings and the returned JSON. Most tests go through the fixture's own call and
 * error helpers, which have the result by the time they return. The two worker tests instead
 * switch background work on, make the fixture's model the active one in the shared registry, and
 * wait for a callback to deliver the response. Those two have to observe the running state before
 * they wait, because the same facts can't be seen once the stroke has landed.
 */
#include "automation/selection/AutomationSelectionSupport.h"
#include "document/ImageEditorLentDocument.h"
#include "editor/work/ImageEditorBackgroundWork.h"
#include "paint/engine/ImageEditorBrushStrokeKernel.h"
#include "support/EventLoopSupport.h"

#include <gtest/gtest.h>

namespace nilt {
namespace {

using namespace Qt::StringLiterals;
using test::AutomationFixture;

// A level line through the centre of the 100 by 100 canvas, from x 10 to x 90. Tests sample (50,
// 50) as a point the stroke covers; moving the line means moving those samples too.
const NiltJSONValue acrossTheMiddle = test::points({{10, 50}, {90, 50}});

// The settings are written to the model and the call carries points alone, so a blue pixel at the
// centre shows that the colour came from the model. With a size of 10 the stroke spans about y 45
// to 55, which leaves (50, 10) white.
TEST(PaintStrokeTool, PaintsWithTheCurrentBrushWhenOnlyPointsAreSent)
{
    AutomationFixture f;
    f.model.colors.foregroundColor = RGBAColor{0, 0, 1, 1};
    f.model.brush.brushSize = 10;
    f.model.brush.hardness = 1;
    const auto result = f.call(u"nilt.paint.stroke"_s, {{u"points"_s, acrossTheMiddle}});
    ASSERT_TRUE(result);
    EXPECT_EQ(f.pixel(50, 50), QColor(Qt::blue));
    EXPECT_EQ(f.pixel(50, 10), QColor(Qt::white));
    EXPECT_EQ(f.model.document.get().history.back().title, test::text("imageEditor.history.brush"));
    EXPECT_EQ(test::member(*result, u"historyCount"_s), NiltJSONValue(double(f.historyCount())));
}

// In a window a stroke given whole is laid and composited on a worker: the
// call is answered once it has landed, with the bytes the stroke lays at
// once, and the landing's turn only copied the pixels in (it composited no
// tile, nor copied the layer whole).
TEST(PaintStrokeTool, AWindowLaysTheStrokeOnAWorkerToTheSameBytes)
{
    const NiltJSONObject stroke{
        {u"points"_s, test::points({{10, 20}, {50, 80}, {90, 30}})}, {u"size"_s, 24}, {u"hardness"_s, 0.5}};
    // The reference run: the same arguments with background work left off. Its pixels are what the
    // worker's result is compared with, so both fixtures need the same colour and the same start.
    AutomationFixture atOnce;
    atOnce.model.colors.foregroundColor = RGBAColor{0, 0, 1, 1};
    ASSERT_TRUE(atOnce.call(u"nilt.paint.stroke"_s, stroke));

    AutomationFixture f;
    f.model.colors.foregroundColor = RGBAColor{0, 0, 1, 1};
    ImageEditorBackgroundWork::setRunsInBackground(f.model, true);
    NiltAutomationRegistry& registry = NiltAutomationRegistry::shared();
    // The registry is shared and is given the address of a model that this fixture owns, so it is
    // set back to nullptr once the answer has come.
    registry.setActiveViewModel(&f.model);
    // Both counters are read before the call and compared for equality afterwards, because they
    // are shared by the whole process and the reference stroke above may already have raised them.
    const std::int64_t composited = ImageEditorBrushStrokeKernel::tilesCompositedWhileWriting();
    const std::int64_t copiedWhole = ImageEditorBrushStrokeKernel::sharedBitmapsCopiedForWriting();
    // Declared before the request because the callback writes to it by reference, possibly long
    // after handle has returned. An empty optional means not answered yet, which a failed response
    // could not be confused with.
    std::optional<NiltAutomationWireResponse> answer;
    registry.handle({.token = u"t"_s, .operation = u"call"_s, .name = u"nilt.paint.stroke"_s, .arguments = stroke},
                    [&](NiltAutomationWireResponse response) { answer = std::move(response); });
    EXPECT_FALSE(answer) << "answered before the stroke was laid";
    EXPECT_TRUE(ImageEditorBackgroundWork::isRunning(f.model));
    ASSERT_TRUE(test::waitUntil([&] { return answer.has_value(); }));
    registry.setActiveViewModel(nullptr);
    // The error text is printed on failure, with an empty string standing in when the response
    // carries none.
    ASSERT_TRUE(answer->ok) << qPrintable(answer->error.value_or(QString()));
    EXPECT_EQ(f.pixels(), atOnce.pixels());
    EXPECT_EQ(ImageEditorBrushStrokeKernel::tilesCompositedWhileWriting(), composited);
    EXPECT_EQ(ImageEditorBrushStrokeKernel::sharedBitmapsCopiedForWriting(), copiedWhole);
    // One stroke is one undo step, even though its pixels were made elsewhere and brought in
    // later.
    EXPECT_EQ(f.newHistory(), 1u);
    EXPECT_EQ(f.model.document.get().history.back().title, test::text("imageEditor.history.brush"));
    EXPECT_EQ(test::member(*answer->result, u"historyCount"_s), NiltJSONValue(double(f.historyCount())));
}

// The layer a stroke laid on a worker will write is held from the call on,
// as a drag's press holds it: a copy lent before gives it up at once, not at
// the landing, where a reading still under way made the window lay the
// whole stroke again.
TEST(PaintStrokeTool, AStrokeLaidOnAWorkerHoldsItsLayerUntilItLands)
{
    AutomationFixture f;
    ImageEditorBackgroundWork::setRunsInBackground(f.model, true);
    // The document is lent before the stroke starts. That gives the call a live copy to reclaim;
    // lending afterwards would test nothing.
    const std::shared_ptr<ImageEditorLentDocument> lent = ImageEditorLentDocument::lend(f.model.document.get());
    NiltAutomationRegistry& registry = NiltAutomationRegistry::shared();
    registry.setActiveViewModel(&f.model);
    std::optional<NiltAutomationWireResponse> answer;
    registry.handle({.token = u"t"_s,
                     .operation = u"call"_s,
                     .name = u"nilt.paint.stroke"_s,
                     .arguments = NiltJSONObject{{u"points"_s, acrossTheMiddle}}},
                    [&](NiltAutomationWireResponse response) { answer = std::move(response); });
    ASSERT_TRUE(ImageEditorBackgroundWork::isRunning(f.model));
    // Checked while the work is still running, so the reclaim is tied to the call itself and not
    // to the landing. The hold has to be seen here as well, since it is expected to be gone by the
    // end of the test.
    EXPECT_TRUE(lent->wasReclaimed());
    EXPECT_TRUE(ImageEditorLentDocument::isHeld());
    ASSERT_TRUE(test::waitUntil([&] { return answer.has_value(); }));
    registry.setActiveViewModel(nullptr);
    EXPECT_TRUE(answer->ok);
    // The hold ends with the stroke. One left behind would still show here after a successful
    // answer.
    EXPECT_FALSE(ImageEditorLentDocument::isHeld());
}

// Refused calls come first, while the brush still has its starting size, and then a valid eraser
// stroke shows that the same size argument is kept when the call succeeds.
TEST(PaintStrokeTool, EraserClearsAndBadInputChangesNoSetting)
{
    AutomationFixture f;
    EXPECT_EQ(
        f.error(u"nilt.paint.stroke"_s, {{u"tool"_s, u"pencil"_s}, {u"size"_s, 40}, {u"points"_s, acrossTheMiddle}}),
        u"Invalid argument: Stroke tool must be brush or eraser"_s);
    EXPECT_EQ(f.error(u"nilt.paint.stroke"_s, {{u"size"_s, 40}, {u"points"_s, test::points({})}}),
              u"Invalid argument: Point array cannot be empty"_s);
    // Both refused calls asked for size 40. Finding the starting 18 shows that the tool name and
    // the points are checked before any setting is stored.
    EXPECT_EQ(f.model.brush.brushSize.get(), 18.0);
    EXPECT_EQ(f.newHistory(), 0u);

    ASSERT_TRUE(
        f.call(u"nilt.paint.stroke"_s,
               {{u"tool"_s, u"eraser"_s}, {u"size"_s, 12}, {u"hardness"_s, 1}, {u"points"_s, acrossTheMiddle}}));
    // The eraser takes the layer's alpha to 0 at the centre of the line instead of painting a
    // colour over it. Hardness 1 keeps soft edges out of the sample.
    EXPECT_EQ(f.pixel(50, 50).alpha(), 0);
    EXPECT_EQ(f.model.brush.brushSize.get(), 12.0);
    EXPECT_EQ(f.model.document.get().history.back().title, test::text("imageEditor.history.erase"));
}

// Bad settings never fail the call here. A number out of range moves to the nearest limit, so flow
// 0 becomes 1, spacing 500 becomes 200 and roundness 5 becomes 10, while a value of the wrong kind
// leaves the setting as it was.
TEST(PaintStrokeTool, SettingsAreClampedIgnoredWhenMistypedAndKept)
{
    AutomationFixture f;
    const NiltJSONObject arguments{{u"points"_s, acrossTheMiddle},
                                   {u"size"_s, u"big"_s},
                                   {u"flow"_s, 0},
                                   {u"spacing"_s, 500},
                                   {u"hardness"_s, 3},
                                   {u"roundness"_s, 5},
                                   {u"angle"_s, -270},
                                   {u"pressureSensitivity"_s, 150},
                                   {u"pressureSize"_s, false},
                                   {u"tiltShape"_s, 1}};
    ASSERT_TRUE(f.call(u"nilt.paint.stroke"_s, arguments));
    const auto& brush = f.model.brush;
    // The size was sent as text, so the starting 18 stays.
    EXPECT_EQ(brush.brushSize.get(), 18.0);
    EXPECT_EQ(brush.brushFlow.get(), 1.0);
    EXPECT_EQ(brush.brushSpacing.get(), 200.0);
    EXPECT_EQ(brush.hardness.get(), 1.0);
    EXPECT_EQ(brush.brushTipRoundness.get(), 10.0);
    // The angle is clamped, not wrapped: -270 ends at -180, where wrapping round the circle would
    // have given 90.
    EXPECT_EQ(brush.brushTipAngleDegrees.get(), -180.0);
    EXPECT_EQ(brush.brushPressureSensitivity.get(), 100.0);
    EXPECT_FALSE(brush.brushPressureControlsSize.get());
    // The number 1 is not taken as true. The false sent for pressureSize is a real boolean and is
    // accepted.
    EXPECT_FALSE(brush.brushTiltControlsShape.get());

    // The dynamics are the editor's preferences from now on.
    const auto reopened =
        ImageEditorViewModel::makeShared(u"Again"_s, test::ViewModelFixture::image(4, 4), f.fixture.defaults());
    // A second view model built on the same defaults reads back the stored values, and the
    // roundness it finds is the clamped 10, not the 5 that was sent.
    EXPECT_FALSE(reopened->brush.brushPressureControlsSize.get());
    EXPECT_EQ(reopened->brush.brushTipRoundness.get(), 10.0);
}

// A locked layer gives a successful result with no history entry, so a client has to read the
// status member to learn that nothing was painted.
TEST(PaintStrokeTool, ALockedLayerIsNoErrorButSaysSo)
{
    AutomationFixture f;
    f.edit([](ImageEditorDocument& d) { d.layers.editBack().isLocked = true; });
    const auto result = f.call(u"nilt.paint.stroke"_s, {{u"points"_s, acrossTheMiddle}});
    ASSERT_TRUE(result);
    EXPECT_EQ(f.newHistory(), 0u);
    EXPECT_EQ(test::member(*result, u"status"_s), NiltJSONValue(test::text("imageEditor.status.layerPixelsLocked")));
}

// The count is checked before anything is drawn, so three points leave the history untouched.
TEST(PaintGradientTool, DrawsAlongExactlyTwoPoints)
{
    AutomationFixture f;
    EXPECT_EQ(f.error(u"nilt.paint.gradient"_s, {{u"points"_s, test::points({{0, 0}, {50, 50}, {99, 99}})}}),
              u"Invalid argument: Gradient requires exactly two points"_s);
    EXPECT_EQ(f.newHistory(), 0u);

    f.model.colors.foregroundColor = RGBAColor::black();
    f.model.colors.backgroundColor = RGBAColor::white();
    ASSERT_TRUE(f.call(u"nilt.paint.gradient"_s, {{u"points"_s, test::points({{0, 50}, {100, 50}})}}));
    EXPECT_EQ(f.newHistory(), 1u);
    // The ramp runs from black at x 0 to white at x 100. An even ramp has a lightness near 6 at x
    // 2 and near 249 at x 97, so the limits of 20 and 235 allow for rounding but still catch
    // swapped colours.
    EXPECT_LT(f.pixel(2, 50).lightness(), 20);
    EXPECT_GT(f.pixel(97, 50).lightness(), 235);
}

} // namespace
} // namespace nilt
