/*
 * Checks the quick mask and clipboard automation calls: what they answer, which precondition they
 * report first, and what they change in the model. The quick mask tests send one tool name with
 * different action arguments and compare the returned state with the model's settings. The
 * clipboard tests use the application's real clipboard, so their fixture clears it around each
 * test and places known images on it. Many cases expect an exact error text, because that text
 * tells a client what is still needed.
 */
#include "automation/selection/AutomationSelectionSupport.h"

#include "platform/ClipboardImageWriter.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <gtest/gtest.h>

namespace nilt {
namespace {

using namespace Qt::StringLiterals;
using test::AutomationFixture;

// Takes the arguments by value, so a caller's object is not changed. The action is written last
// and replaces any action already among them.
NiltJSONObject quickMask(const QString& action, NiltJSONObject arguments = {})
{
    arguments[u"action"_s] = action;
    return arguments;
}

TEST(QuickMaskTool, GetDescribesTheStateAndChangesNothing)
{
    AutomationFixture f;
    // Taken before the call and compared after it, since a query must not leave a message in the
    // status line.
    const QString status = f.status();
    const auto state = f.call(u"nilt.selection.quick_mask"_s, quickMask(u"get"_s));
    ASSERT_TRUE(state);
    // The whole object is compared, so an added or a missing key fails the test. Target, opacity
    // and colour are read from the model, which keeps the test independent of their default
    // values.
    const NiltJSONObject expected{
        {u"active"_s, false},
        {u"hasSelection"_s, false},
        {u"target"_s, toString(f.model.selectionSettings.quickMaskOverlayTarget.get())},
        {u"opacity"_s, f.model.selectionSettings.quickMaskOverlayOpacity.get()},
        {u"color"_s, automationColorObject(f.model.selectionSettings.quickMaskOverlayColor.get())},
        {u"overlayAvailable"_s, false}};
    EXPECT_EQ(*state, NiltJSONValue(expected));
    EXPECT_EQ(f.status(), status);
}

TEST(QuickMaskTool, OptionsAreCheckedAndKeptInRange)
{
    AutomationFixture f;
    // A failed call gives a default JSON value, so it shows up as a mismatch with the expected
    // number instead of as a read through an empty result.
    const auto opacity = [&](double value) {
        const auto state = f.call(u"nilt.selection.quick_mask"_s, quickMask(u"setOpacity"_s, {{u"opacity"_s, value}}));
        return state ? test::member(*state, u"opacity"_s) : NiltJSONValue();
    };
    // Opacity is clamped at both ends: 0 rises to 0.05, so the overlay can't be made fully
    // invisible this way, and 2 falls to 1.
    EXPECT_EQ(opacity(0), NiltJSONValue(0.05));
    EXPECT_EQ(opacity(2), NiltJSONValue(1.0));
    // The opacity is already 1 after the clamped 2. The marker text shows that setting the same
    // value again succeeds without writing a new status.
    f.model.workspace.statusText = u"unchanged"_s;
    EXPECT_EQ(opacity(1), NiltJSONValue(1.0));
    EXPECT_EQ(f.status(), u"unchanged"_s);

    const auto target =
        f.call(u"nilt.selection.quick_mask"_s, quickMask(u"setTarget"_s, {{u"target"_s, u"selectedAreas"_s}}));
    ASSERT_TRUE(target);
    EXPECT_EQ(test::member(*target, u"target"_s), NiltJSONValue(u"selectedAreas"_s));

    EXPECT_EQ(f.error(u"nilt.selection.quick_mask"_s, quickMask(u"setTarget"_s, {{u"target"_s, u"masked"_s}})),
              u"Invalid argument: Unknown quick mask target: masked"_s);
    // A missing colour and a colour of the wrong kind have different messages, so the two calls
    // can't be merged into one check.
    EXPECT_EQ(f.error(u"nilt.selection.quick_mask"_s, quickMask(u"setColor"_s)), u"Invalid argument: Missing color"_s);
    EXPECT_EQ(f.error(u"nilt.selection.quick_mask"_s, quickMask(u"setColor"_s, {{u"color"_s, NiltJSONArray{}}})),
              u"Invalid argument: color must be an object"_s);
    EXPECT_EQ(f.error(u"nilt.selection.quick_mask"_s, quickMask(u"erase"_s)),
              u"Invalid argument: Unknown quick mask action: erase"_s);

    // No alpha is sent, and the stored colour is expected to have alpha 1.
    const NiltJSONObject green{{u"red"_s, 0}, {u"green"_s, 1}, {u"blue"_s, 0}};
    ASSERT_TRUE(f.call(u"nilt.selection.quick_mask"_s, quickMask(u"setColor"_s, {{u"color"_s, green}})));
    EXPECT_EQ(f.model.selectionSettings.quickMaskOverlayColor.get(), (RGBAColor{0, 1, 0, 1}));
}

TEST(QuickMaskTool, PaintNeedsQuickMaskModeBeforeItReadsThePoints)
{
    AutomationFixture f;
    // The points are text, which would be an error of its own. Getting the mode error instead
    // fixes the order of the two checks.
    EXPECT_EQ(f.error(u"nilt.selection.quick_mask"_s, quickMask(u"paint"_s, {{u"points"_s, u"none"_s}})),
              u"Quick Mask is not active"_s);

    const auto toggled = f.call(u"nilt.selection.quick_mask"_s, quickMask(u"toggle"_s));
    ASSERT_TRUE(toggled);
    EXPECT_EQ(test::member(*toggled, u"active"_s), NiltJSONValue(true));
    // With the mode on, the points are read. One that carries tiltX alone is refused even though
    // its x and y are valid.
    EXPECT_EQ(
        f.error(u"nilt.selection.quick_mask"_s,
                quickMask(u"paint"_s,
                          {{u"points"_s, NiltJSONArray{NiltJSONObject{{u"x"_s, 5}, {u"y"_s, 5}, {u"tiltX"_s, 0.5}}}}})),
        u"Invalid argument: Each stylus point needs both tiltX and tiltY"_s);

    // Quick mask over no selection edits the whole canvas; painting hides
    // under the stroke, and a reveal sent as text does not reveal. The
    // first point lies left of the canvas and is moved onto its edge.
    f.model.brush.brushSize = 10;
    const auto painted =
        f.call(u"nilt.selection.quick_mask"_s,
               quickMask(u"paint"_s, {{u"points"_s, test::points({{-5, 50}, {30, 50}})}, {u"reveal"_s, u"true"_s}}));
    ASSERT_TRUE(painted);
    EXPECT_EQ(f.status(), test::text("imageEditor.status.quickMaskHidden"));
    ASSERT_TRUE(f.selection());
    const QSizeF canvas(100, 100);
    // The 10 pixel brush covers about y 45 to 55 between the moved start at x 0 and x 30, so both
    // samples at y 50 are now outside the selection. The far sample at (80, 80) is still inside,
    // which shows that the rest of the canvas stayed selected.
    EXPECT_FALSE(f.selection()->contains(QPointF(0.5, 50), canvas));
    EXPECT_FALSE(f.selection()->contains(QPointF(20, 50), canvas));
    EXPECT_TRUE(f.selection()->contains(QPointF(80, 80), canvas));
}

// The clipboard belongs to the whole process, so it is cleared before each test to drop earlier
// content and after each test so that nothing is passed on.
class ClipboardToolTest : public ::testing::Test {
protected:
    void SetUp() override { QGuiApplication::clipboard()->clear(); }
    void TearDown() override { QGuiApplication::clipboard()->clear(); }

    // Puts a 4 by 4 red image on the clipboard. The optional frame data has the image's own size
    // and places it at (10, 10); without it the clipboard holds an image with no recorded
    // position.
    static void putImage(bool withFrame)
    {
        QImage image(4, 4, QImage::Format_ARGB32);
        image.fill(Qt::red);
        // Allocated with new and not deleted here because the clipboard takes ownership in
        // setMimeData.
        auto* data = new QMimeData;
        data->setImageData(image);
        if (withFrame)
            data->setData(QString::fromLatin1(ClipboardImageWriter::layerFrameType),
                          *ClipboardImageWriter::frameJsonData(QRectF(10, 10, 4, 4)));
        QGuiApplication::clipboard()->setMimeData(data);
    }
};

// The steps build on each other: an empty clipboard, then an image without a frame, then no
// selected layer. Reordering them changes which requirement is unmet.
TEST_F(ClipboardToolTest, ActionsNameWhatTheyRequire)
{
    AutomationFixture f;
    EXPECT_EQ(f.error(u"nilt.clipboard.action"_s, {{u"action"_s, u"copy"_s}}),
              u"Invalid argument: Unknown clipboard action"_s);
    EXPECT_EQ(f.error(u"nilt.clipboard.action"_s), u"Invalid argument: Missing string argument: action"_s);
    EXPECT_EQ(f.error(u"nilt.clipboard.action"_s, {{u"action"_s, u"pasteAsLayer"_s}}),
              u"Clipboard action pasteAsLayer requires an image on the clipboard"_s);

    putImage(false);
    EXPECT_EQ(f.error(u"nilt.clipboard.action"_s, {{u"action"_s, u"pasteInPlace"_s}}),
              u"Clipboard action pasteInPlace requires an image with Nilt position metadata on the clipboard"_s);
    // The image is there by now, so the missing part is the selection. The message names both
    // requirements whichever one fails.
    EXPECT_EQ(f.error(u"nilt.clipboard.action"_s, {{u"action"_s, u"pasteIntoSelection"_s}}),
              u"Clipboard action pasteIntoSelection requires an image on the clipboard and an active selection"_s);

    // Both the set of selected layers and the single selected layer are emptied, so that neither
    // can supply a layer to copy.
    f.edit([](ImageEditorDocument& d) {
        d.selectedLayerIDs.clear();
        d.selectedLayerID.reset();
    });
    EXPECT_EQ(f.error(u"nilt.clipboard.action"_s, {{u"action"_s, u"copySelectedLayers"_s}}),
              u"Clipboard action copySelectedLayers requires copyable selected layers"_s);
}

TEST_F(ClipboardToolTest, CopyWithoutASelectionCopiesTheLayerAndPastesBack)
{
    AutomationFixture f;
    ASSERT_TRUE(f.call(u"nilt.clipboard.action"_s, {{u"action"_s, u"copySelection"_s}}));
    // Counted after the copy, so the added layer is the work of the paste alone.
    const std::size_t layers = f.layerCount();
    ASSERT_TRUE(f.call(u"nilt.clipboard.action"_s, {{u"action"_s, u"pasteAsLayer"_s}}));
    EXPECT_EQ(f.layerCount(), layers + 1);
}

TEST_F(ClipboardToolTest, PasteInPlacePutsTheImageAtItsRecordedFrame)
{
    AutomationFixture f;
    putImage(true);
    const std::size_t history = f.historyCount();
    const auto result = f.call(u"nilt.clipboard.action"_s, {{u"action"_s, u"pasteInPlace"_s}});
    ASSERT_TRUE(result);
    EXPECT_EQ(f.historyCount(), history + 1);
    // The count goes through double because the expected JSON value is built from a number of that
    // type, as in the other history checks.
    EXPECT_EQ(test::member(*result, u"historyCount"_s), NiltJSONValue(double(history + 1)));
    // The new layer is the last in the list. Its corner has to match the frame put on the
    // clipboard; a paste that centred the 4 by 4 image would start at (48, 48).
    EXPECT_EQ(f.model.document.get().layers.back().frame.topLeft(), QPointF(10, 10));
}

} // namespace
} // namespace nilt
