/*
 * Checks the automation calls that change an existing selection or use it to edit pixels and
 * layers. The tests usually select a fixed square through the rectangle tool, run an action, then
 * compare the selection bounds, pixels, layer count or history with worked-out values. The tables
 * of cases fix the order in which names, selection state and arguments are checked, by giving a
 * call more than one thing to refuse or an argument it should not read. An empty error text stands
 * for success throughout.
 */
#include "automation/selection/AutomationSelectionSupport.h"

#include "editor/work/ImageEditorBackgroundWork.h"

#include <gtest/gtest.h>

namespace nilt {
namespace {

using namespace Qt::StringLiterals;
using test::AutomationFixture;

// The two limits have separate messages, so a case that expects one of them also shows which limit
// the command applied.
const QString radius64 = u"Invalid argument: Selection radius must be an integer from 1 through 64"_s;
const QString radius16 = u"Invalid argument: Selection radius must be an integer from 1 through 16"_s;

// Selects x 20 to 60 and y 20 to 60, the area that later bounds and pixel samples are worked out
// from. A failed ASSERT in this helper returns from the helper, not from the test that called it.
void selectSquare(AutomationFixture& f)
{
    ASSERT_TRUE(f.call(u"nilt.selection.rectangle"_s, test::rectangle(20, 20, 40, 40)));
}

// Radius 0 and radius 99 lie outside the accepted ranges, yet the missing selection is what gets
// reported. The selection check therefore runs before the radius is read.
TEST(SelectionEditTools, WithoutASelectionTheActionIsNamedAndTheRadiusNeverRead)
{
    AutomationFixture f;
    EXPECT_EQ(f.error(u"nilt.selection.invert"_s), u"Selection action invert requires an active selection"_s);
    EXPECT_EQ(f.error(u"nilt.selection.feather"_s, {{u"radius"_s, 0}}),
              u"Selection action feather requires an active selection"_s);
    EXPECT_EQ(f.error(u"nilt.selection.smooth"_s, {{u"radius"_s, 99}}),
              u"Selection action smooth requires an active selection"_s);
    EXPECT_EQ(f.newHistory(), 0u);
}

TEST(SelectionEditTools, RadiusIsAWholeNumberUpToTheCommandsLimit)
{
    // The key is part of the case because modify calls its radius amount, while feather and smooth
    // call it radius.
    struct Case {
        const char* tool;
        const char* key;
        NiltJSONValue radius;
        QString error;
    };
    // Limits are tried on both sides: 64 passes and 65 fails for feather, 16 passes and 17 fails
    // for smooth. 3.0 passes because its value is whole, 2.5 does not, and the text "4" is not
    // converted to a number.
    const std::vector<Case> cases{
        {"nilt.selection.feather", "radius", 64, {}},        {"nilt.selection.feather", "radius", 3.0, {}},
        {"nilt.selection.feather", "radius", 65, radius64},  {"nilt.selection.feather", "radius", 0, radius64},
        {"nilt.selection.feather", "radius", 2.5, radius64}, {"nilt.selection.feather", "radius", u"4"_s, radius64},
        {"nilt.selection.smooth", "radius", 16, {}},         {"nilt.selection.smooth", "radius", 17, radius16},
        {"nilt.selection.modify", "amount", 17, radius16},
    };
    for (const Case& c : cases) {
        // Each case gets a new document, so a selection already feathered or smoothed by one case
        // can't affect the next.
        AutomationFixture f;
        selectSquare(f);
        NiltJSONObject arguments{{QString::fromLatin1(c.key), c.radius}};
        // Modify needs an action as well. Smooth is the one chosen, so the limit of 16 is expected
        // here too.
        if (QString::fromLatin1(c.tool) == u"nilt.selection.modify"_s)
            arguments[u"action"_s] = u"smooth"_s;
        // A radius that isn't a number is printed as -1 when a case fails.
        EXPECT_EQ(f.error(QString::fromLatin1(c.tool), arguments), c.error)
            << c.tool << " " << c.radius.numberValue().value_or(-1);
    }
}

TEST(SelectionEditTools, FeatherAndInvertRunTheSelectMenuCommands)
{
    AutomationFixture f;
    selectSquare(f);
    // Counted after the square is selected, so the expected growth of 2 is one entry for the
    // feather and one for the invert.
    const std::size_t before = f.historyCount();
    ASSERT_TRUE(f.call(u"nilt.selection.feather"_s, {{u"radius"_s, 4}}));
    EXPECT_EQ(f.model.document.get().history.back().title, test::text("imageEditor.history.selectionFeather"));
    ASSERT_TRUE(f.call(u"nilt.selection.invert"_s));
    // Inverting is recorded as a flag on the selection, so this reads the flag instead of
    // comparing bounds.
    EXPECT_TRUE(f.selection()->isInverted);
    EXPECT_EQ(f.historyCount(), before + 2);
}

// Three checks in a row: the action name, then an active selection, then whether the layer allows
// the edit. Each step of the test satisfies one more of them.
TEST(SelectionEditTools, EditActionsCheckSelectionThenCapability)
{
    AutomationFixture f;
    EXPECT_EQ(f.error(u"nilt.selection.edit"_s, {{u"action"_s, u"fill"_s}}),
              u"Invalid argument: Unknown selection edit action"_s);
    EXPECT_EQ(f.error(u"nilt.selection.edit"_s, {{u"action"_s, u"fillForeground"_s}}),
              u"Selection action fillForeground requires an active selection"_s);

    selectSquare(f);
    // Locking the layer leaves the selection active, so the next two errors can come from the
    // layer alone. Stroke asks for an editable layer and cutToLayer for a removable one, hence the
    // different messages.
    f.edit([](ImageEditorDocument& d) { d.layers.editBack().isLocked = true; });
    EXPECT_EQ(f.error(u"nilt.selection.edit"_s, {{u"action"_s, u"stroke"_s}}),
              u"Selection edit action stroke requires an editable selected pixel layer"_s);
    EXPECT_EQ(f.error(u"nilt.selection.edit"_s, {{u"action"_s, u"cutToLayer"_s}}),
              u"Selection edit action cutToLayer requires a removable single selected pixel layer"_s);

    f.edit([](ImageEditorDocument& d) { d.layers.editBack().isLocked = false; });
    f.model.colors.foregroundColor = RGBAColor{1, 0, 0, 1};
    ASSERT_TRUE(f.call(u"nilt.selection.edit"_s, {{u"action"_s, u"fillForeground"_s}}));
    // (30, 30) lies inside the square and (5, 5) outside it, so the pair shows both that the fill
    // happened and that the selection bounded it.
    EXPECT_EQ(f.pixel(30, 30), QColor(Qt::red));
    EXPECT_EQ(f.pixel(5, 5), QColor(Qt::white));
}

// A window leaves a fill or stroke of a large canvas to a worker; a client
// still reads the result as its call returns.
TEST(SelectionEditTools, FillAndStrokeAnswerOnceMadeOnACanvasAWindowWouldLeaveToAWorker)
{
    AutomationFixture f(2100, 2100);
    // Background work is switched on explicitly; without it the check below that nothing is
    // running would prove nothing about large canvases.
    ImageEditorBackgroundWork::setRunsInBackground(f.model, true);
    ASSERT_TRUE(f.call(u"nilt.selection.rectangle"_s, test::rectangle(200, 200, 1600, 1600)));
    f.model.colors.foregroundColor = RGBAColor{1, 0, 0, 1};
    f.model.brush.brushSize = 20;
    f.model.brush.opacity = 1;
    for (const char* action : {"fillForeground", "stroke"}) {
        SCOPED_TRACE(action);
        const std::size_t before = f.historyCount();
        ASSERT_TRUE(f.call(u"nilt.selection.edit"_s, {{u"action"_s, QString::fromLatin1(action)}}));
        // Checked straight after the call with no waiting, so work still under way at that moment
        // fails the test.
        EXPECT_FALSE(ImageEditorBackgroundWork::isRunning(f.model));
        EXPECT_EQ(f.historyCount(), before + 1);
    }
    // The selection runs from 200 to 1800, so the centre sample comes from the fill. The 20 pixel
    // stroke on its edge reaches about 10 pixels outwards, to x 190, which covers the sample at x
    // 195; (100, 100) is beyond both.
    EXPECT_EQ(f.pixel(1000, 1000), QColor(Qt::red));
    EXPECT_EQ(f.pixel(195, 1000), QColor(Qt::red)) << "the stroke, outside the fill";
    EXPECT_EQ(f.pixel(100, 100), QColor(Qt::white));
}

TEST(SelectionEditTools, QuickMaskFillsNeedNoSelectionBoundsButAFillableTarget)
{
    AutomationFixture f;
    // The mode is set directly on the model while the document has no selection, so there is no
    // mask yet for a fill to work on.
    f.model.selectionSettings.isQuickMaskMode = true;
    EXPECT_EQ(f.error(u"nilt.selection.edit"_s, {{u"action"_s, u"fillBackground"_s}}),
              u"Selection edit action fillBackground requires a fillable editing target"_s);

    // A selection that covers nothing is no active selection, but the quick
    // mask fills take it; other edits still ask for an active one.
    f.edit([](ImageEditorDocument& d) { d.selection = ImageEditorSelection::fromRect(QRectF(10, 10, 0, 0)); });
    // The same empty selection gives opposite answers: clearPixels refuses it and fillBackground
    // accepts it. The refused call comes first, before the fill can change the selection.
    EXPECT_EQ(f.error(u"nilt.selection.edit"_s, {{u"action"_s, u"clearPixels"_s}}),
              u"Selection action clearPixels requires an active selection"_s);
    EXPECT_EQ(f.error(u"nilt.selection.edit"_s, {{u"action"_s, u"fillBackground"_s}}), QString());
}

// With no selection each call adds a layer of its own. Once the square is selected, duplicate
// still adds a single layer but limits it to the selected area.
TEST(SelectionEditTools, DuplicateAndCopyMergedRunWithoutASelection)
{
    AutomationFixture f;
    const std::size_t layers = f.layerCount();
    ASSERT_TRUE(f.call(u"nilt.selection.edit"_s, {{u"action"_s, u"duplicate"_s}}));
    EXPECT_EQ(f.layerCount(), layers + 1);
    ASSERT_TRUE(f.call(u"nilt.selection.edit"_s, {{u"action"_s, u"copyMergedToLayer"_s}}));
    EXPECT_EQ(f.layerCount(), layers + 2);

    selectSquare(f);
    ASSERT_TRUE(f.call(u"nilt.selection.edit"_s, {{u"action"_s, u"duplicate"_s}}));
    EXPECT_EQ(f.layerCount(), layers + 3);
    // The copied pixels only, framed by the square.
    EXPECT_EQ(f.model.document.get().layers.back().frame, QRectF(20, 20, 40, 40));
}

TEST(SelectionEditTools, ModifyActionsCheckTheirOwnPreconditionsInOrder)
{
    // The name is printed on failure. withSelection decides whether the square is selected first,
    // since several actions require a selection and reselect requires that there is none.
    struct Case {
        const char* name;
        bool withSelection;
        NiltJSONObject arguments;
        QString error;
    };
    // A misspelt action is refused with or without a selection, so the name is checked first, and
    // "Expand" shows that case matters. The threshold 256 is one past the limit and is reported
    // although nothing is selected. The last case sends a bad tolerance to expand, which does not
    // use it and so succeeds.
    const std::vector<Case> cases{
        {"misspelt, no selection",
         false,
         {{u"action"_s, u"Expand"_s}},
         u"Invalid argument: Unknown selection modify action"_s},
        {"misspelt, selection",
         true,
         {{u"action"_s, u"grow"_s}},
         u"Invalid argument: Unknown selection modify action"_s},
        {"similar without selection",
         false,
         {{u"action"_s, u"similarColors"_s}},
         u"Selection action similarColors requires an active selection"_s},
        {"colour range without selection", false, {{u"action"_s, u"colorRange"_s}}, {}},
        {"colour range bad tolerance",
         false,
         {{u"action"_s, u"colorRange"_s}, {u"tolerance"_s, 2}},
         u"Invalid argument: Selection tolerance must be a number from 0 through 1"_s},
        {"reselect while selected",
         true,
         {{u"action"_s, u"reselect"_s}},
         u"Reselect requires no active selection and an available cleared-selection snapshot"_s},
        {"restore with nothing saved",
         false,
         {{u"action"_s, u"restoreSaved"_s}},
         u"Restore saved selection requires an available saved selection"_s},
        {"threshold read first",
         false,
         {{u"action"_s, u"loadTransparency"_s}, {u"threshold"_s, 256}},
         u"Invalid argument: Layer transparency threshold must be an integer from 0 through 255"_s},
        {"threshold fraction",
         false,
         {{u"action"_s, u"loadTransparency"_s}, {u"threshold"_s, 8.5}},
         u"Invalid argument: Layer transparency threshold must be an integer from 0 through 255"_s},
        {"nudge without dy",
         true,
         {{u"action"_s, u"nudge"_s}, {u"dx"_s, 3}},
         u"Invalid argument: Missing number argument: dy"_s},
        {"expand ignores a bad tolerance", true, {{u"action"_s, u"expand"_s}, {u"tolerance"_s, u"x"_s}}, {}},
    };
    for (const Case& c : cases) {
        AutomationFixture f;
        if (c.withSelection)
            selectSquare(f);
        EXPECT_EQ(f.error(u"nilt.selection.modify"_s, c.arguments), c.error) << c.name;
    }
}

// One selection is followed through the commands, so each expected rectangle depends on the calls
// before it and the order can't be changed freely.
TEST(SelectionEditTools, ModifyRunsTheCommandsOnTheSelection)
{
    AutomationFixture f;
    selectSquare(f);
    ASSERT_TRUE(f.call(u"nilt.selection.modify"_s, {{u"action"_s, u"nudge"_s}, {u"dx"_s, 5}, {u"dy"_s, -3}}));
    // The square at (20, 20) moves by 5 and -3 to (25, 17) and keeps its size.
    EXPECT_EQ(f.selectionBounds(), QRectF(25, 17, 40, 40));
    ASSERT_TRUE(f.call(u"nilt.selection.modify"_s, {{u"action"_s, u"expand"_s}, {u"amount"_s, 2}}));
    // Growing by 2 on each side moves the corner to (23, 15) and adds 4 to each dimension, giving
    // 44 by 44.
    EXPECT_EQ(f.selectionBounds(), QRectF(23, 15, 44, 44));
    // Saving comes before clearing because the two leave separate copies: reselect brings back
    // what was cleared, and restoreSaved later brings back what was saved here.
    ASSERT_TRUE(f.call(u"nilt.selection.modify"_s, {{u"action"_s, u"save"_s}}));
    ASSERT_TRUE(f.call(u"nilt.selection.clear"_s));
    ASSERT_TRUE(f.call(u"nilt.selection.modify"_s, {{u"action"_s, u"reselect"_s}}));
    EXPECT_EQ(f.selectionBounds(), QRectF(23, 15, 44, 44));
    // Replaces the selection with the whole canvas, so that restoring afterwards has a visible
    // effect.
    ASSERT_TRUE(f.call(u"nilt.selection.modify"_s, {{u"action"_s, u"fitCanvas"_s}}));
    EXPECT_EQ(f.selectionBounds(), QRectF(0, 0, 100, 100));
    ASSERT_TRUE(f.call(u"nilt.selection.modify"_s, {{u"action"_s, u"restoreSaved"_s}}));
    EXPECT_EQ(f.selectionBounds(), QRectF(23, 15, 44, 44));
}

TEST(SelectionEditTools, LoadTransparencySelectsTheLayersPixels)
{
    AutomationFixture f;
    f.edit([](ImageEditorDocument& d) {
        QImage bitmap(100, 100, workingFormat);
        // A new QImage has uninitialised pixels, so it is cleared first; stray alpha values would
        // otherwise widen the selection.
        bitmap.fill(Qt::transparent);
        // The painter is a temporary and ends with this statement, so painting is finished before
        // the bitmap is handed to the layer.
        QPainter(&bitmap).fillRect(10, 20, 30, 40, Qt::blue);
        d.layers.editBack().image = PlatformImage(QSizeF(100, 100), bitmap);
    });
    ASSERT_TRUE(f.call(u"nilt.selection.modify"_s, {{u"action"_s, u"loadTransparency"_s}, {u"threshold"_s, 0}}));
    // At threshold 0 the fully transparent pixels stay out and the opaque rectangle is selected,
    // so a pixel's alpha has to be above the threshold, not equal to it.
    EXPECT_EQ(f.selectionBounds(), QRectF(10, 20, 30, 40));
}

} // namespace
} // namespace nilt
