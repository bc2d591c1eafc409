/*
 * Drives nilt.path.action and nilt.path.get with JSON arguments and checks the outcome in the
 * document, its undo history and the view model's path readouts. Most tests first create a path,
 * which becomes the selected layer, then run further actions on it and read the shape back.
 * Refused calls are matched by their exact error text, and layer or history counts show whether
 * anything was changed. Anchor positions are compared on the canvas, as the layer's origin plus
 * the stored point, because stored points are relative to a frame that moves with the path.
 */
#include "AutomationVectorToolTestSupport.h"

#include "document/ImageEditorShapeContent.h"
#include "selection/ImageEditorWholeSelectionCommands.h"
#include "vector/ImageEditorPathAnchorEditing.h"

namespace nilt {
namespace {

using namespace Qt::StringLiterals;
using test::AutomationVectorToolTest;
using test::member;
using test::number;
using test::text;

struct PathTools : AutomationVectorToolTest {
    // An open path of three anchors far apart, selected.
    void createPath(
        const char* arguments = R"({"action":"create","points":[{"x":20,"y":20},{"x":100,"y":40},{"x":60,"y":150}]})")
    {
        // A fatal assertion in a helper returns from the helper only; the calling test carries on
        // after it.
        ASSERT_TRUE(call(u"nilt.path.action"_s, arguments));
        // Makes sure that selectedPath(), which dereferences both the layer and its shape content
        // unchecked, has something to read.
        ASSERT_TRUE(document().selectedLayer() && document().selectedLayer()->shapeContent());
    }
    // Needs a selected shape layer. The result is a copy, so one taken before an action keeps the
    // old anchors.
    ImageEditorShapeContent selectedPath() const { return *document().selectedLayer()->shapeContent(); }
    // The result refers into the description passed in, so callers hold that description in a
    // named local for as long as they read anchors.
    const NiltJSONArray& anchorsOf(const NiltJSONObject& path, std::size_t subpath)
    {
        // Static, so that the reference stays valid after returning. An absent subpath then reads
        // as having no anchors and fails a size check instead of an index.
        static const NiltJSONArray none;
        const NiltJSONArray* subpaths = path.at(u"subpaths"_s).arrayValue();
        if (!subpaths || subpath >= subpaths->size())
            return none;
        return *subpaths->at(subpath).objectValue()->at(u"anchors"_s).arrayValue();
    }
};

TEST_F(PathTools, ArgumentsAreCheckedBeforeAnythingRuns)
{
    // No path is selected here, which shows the order of checks: setAnchorX without a value
    // reports the missing number, while select with a complete argument list gets as far as the
    // missing layer. Action names are case sensitive, and "4" as text does not count as a number.
    const struct {
        const char* arguments;
        const char* error;
    } cases[] = {
        {"{}", "Invalid argument: Missing string argument: action"},
        {R"({"action":"Reverse"})", "Invalid argument: Unknown path action"},
        {R"({"action":"create"})", "Invalid argument: Missing point array: points"},
        {R"({"action":"create","points":[]})", "Invalid argument: Point array cannot be empty"},
        {R"({"action":"create","points":[{"x":1,"y":1}]})", "Invalid argument: A path needs at least two points"},
        {R"({"action":"select","anchor":0})", "No selected path layer"},
        {R"({"action":"setAnchorX"})", "Invalid argument: Missing number argument: value"},
        {R"({"action":"nudgeAnchor","dx":4})", "Invalid argument: Missing number argument: dy"},
        {R"({"action":"moveSubpath","dx":"4","dy":1})", "Invalid argument: Missing number argument: dx"},
    };
    for (const auto& rejected : cases)
        EXPECT_EQ(error(u"nilt.path.action"_s, rejected.arguments), QString::fromUtf8(rejected.error))
            << rejected.arguments;
    EXPECT_EQ(document().history.size(), initialHistoryCount);
    EXPECT_EQ(document().layers.size(), initialLayerCount);
}

TEST_F(PathTools, CreateMakesAPathLayerThatGetDescribes)
{
    // The whole object is compared, so without a path the reply may hold nothing beyond the active
    // flag.
    EXPECT_EQ(object(u"nilt.path.get"_s), (NiltJSONObject{{u"active"_s, false}}));
    // A closing flag that is no boolean leaves the path open.
    createPath(R"({"action":"create","closed":"true","points":[{"x":20,"y":20},{"x":100,"y":40},{"x":60,"y":150}]})");
    EXPECT_FALSE(selectedPath().isPathClosed);

    const NiltJSONObject path = object(u"nilt.path.get"_s);
    EXPECT_EQ(path.at(u"active"_s), NiltJSONValue(true));
    EXPECT_EQ(text(path, u"layerId"_s), automationUUIDText(*document().selectedLayerID));
    EXPECT_EQ(text(path, u"coordinateSpace"_s), u"layer"_s);
    EXPECT_EQ(path.at(u"closed"_s), NiltJSONValue(false));
    EXPECT_TRUE(path.at(u"selectedAnchor"_s).isNull());
    const NiltJSONArray& anchors = anchorsOf(path, 0);
    // Fatal, since the second anchor is read by index below.
    ASSERT_EQ(anchors.size(), 3u);
    const ImageEditorLayer layer = *document().selectedLayer();
    for (std::size_t i = 0; i < anchors.size(); ++i) {
        const NiltJSONObject& anchor = *anchors[i].objectValue();
        EXPECT_EQ(number(anchor, u"index"_s), double(i));
        EXPECT_EQ(anchor.at(u"selected"_s), NiltJSONValue(false));
        // Corners without handles show none, not the anchor itself.
        EXPECT_TRUE(anchor.at(u"inControl"_s).isNull());
        EXPECT_TRUE(anchor.at(u"outControl"_s).isNull());
    }
    // Layer coordinates: the canvas point less the layer's origin.
    const NiltJSONObject second = member(*anchors[1].objectValue(), u"point"_s);
    // Adding the origin back gives the 100 and 40 that were sent, wherever the layer's frame
    // happens to start.
    EXPECT_DOUBLE_EQ(number(second, u"x"_s) + layer.frame.left(), 100);
    EXPECT_DOUBLE_EQ(number(second, u"y"_s) + layer.frame.top(), 40);

    // Away from the first path's ends, which a pen click would continue.
    createPath(R"({"action":"create","closed":true,"points":[{"x":120,"y":120},{"x":180,"y":130},{"x":150,"y":190}]})");
    EXPECT_TRUE(selectedPath().isPathClosed);
    EXPECT_EQ(document().layers.size(), initialLayerCount + 2);
}

// As with the pen, a fourth point beside the first closes the path there,
// whatever the closing flag says.
TEST_F(PathTools, CreateClosesOnAPointBesideTheFirst)
{
    createPath(
        R"({"action":"create","closed":false,"points":[{"x":20,"y":20},{"x":120,"y":20},{"x":120,"y":120},{"x":22,"y":21}]})");
    EXPECT_TRUE(selectedPath().isPathClosed);
    // The closing point at (22,21), about 2.2 units from (20,20), is used up by closing and adds
    // no anchor of its own.
    EXPECT_EQ(selectedPath().allSubpaths().at(0).size(), 3u);
    EXPECT_EQ(document().layers.size(), initialLayerCount + 1);
}

// A long list of points is one new path in one undo step, its memory in
// proportion to the points; beyond the limit nothing is done at all.
TEST_F(PathTools, CreateFromManyPointsIsOneStepAndRefusedBeyondTheLimit)
{
    // Starts at (10,10), then alternates between y 180 and 120: point 1 is (20.15,180), point 2 is
    // (20.3,120). The modulo restarts x every 1000 points, keeping it between 20 and 169.85 and so
    // on the canvas. Each later point is at least 110 units from the first, so none of them closes
    // the path early.
    const auto zigzag = [](std::size_t count) {
        QByteArray text = R"({"action":"create","points":[{"x":10,"y":10})";
        for (std::size_t i = 1; i < count; ++i)
            text += R"(,{"x":)" + QByteArray::number(20 + double(i % 1000) * 0.15) + R"(,"y":)"
                    + QByteArray::number(i % 2 ? 180 : 120) + "}";
        return text + "]}";
    };
    // One point over the limit; the largest accepted count is tried further down. The temporary
    // byte array lives until the end of the full expression, so its pointer is good for the call.
    EXPECT_EQ(error(u"nilt.path.action"_s, zigzag(100'001).constData()),
              u"Invalid argument: A path can have at most 100000 points"_s);
    EXPECT_EQ(document().history.size(), initialHistoryCount);

    // The fourth point beside the first closes the path: nothing may follow.
    EXPECT_EQ(
        error(
            u"nilt.path.action"_s,
            R"({"action":"create","points":[{"x":20,"y":20},{"x":120,"y":20},{"x":120,"y":120},{"x":21,"y":20},{"x":90,"y":90}]})"),
        u"Invalid argument: Point 3 closes the path; no point may follow it"_s);
    // The message counts from zero: point 3 is the fourth, (21,20), one unit from the start. The
    // points before it leave no layer behind.
    EXPECT_EQ(document().layers.size(), initialLayerCount);

    // Points that cross the ends of the path made before join nothing.
    createPath(zigzag(100'000).constData());
    EXPECT_EQ(selectedPath().allSubpaths().at(0).size(), 100'000u);
    // Retraces the start of the first zigzag: its first point is the same (10,10), and its point
    // 999 falls on (169.85,180), where the longer path ends. Either one could have continued that
    // path had it been treated as a pen click.
    createPath(zigzag(2'000).constData());
    EXPECT_EQ(selectedPath().allSubpaths().at(0).size(), 2'000u);
    EXPECT_EQ(document().layers.size(), initialLayerCount + 2);
    EXPECT_EQ(document().history.size(), initialHistoryCount + 2);
}

// A pen click lands on the canvas: a point far beyond it is taken at the
// edge, so the path stays a size the editor can draw and describe.
TEST_F(PathTools, CreateTakesPointsBeyondTheCanvasAtItsEdge)
{
    createPath(R"({"action":"create","points":[{"x":-1e308,"y":50},{"x":1e308,"y":1e308}]})");
    const ImageEditorLayer layer = *document().selectedLayer();
    const std::vector<ImageEditorSubpath> subpaths = selectedPath().allSubpaths();
    ASSERT_EQ(subpaths.size(), 1u);
    ASSERT_EQ(subpaths[0].size(), 2u);
    // Only the coordinate outside is moved: x goes from -1e308 to 0 while y stays at 50. The
    // second point lands on the far corner of the 200 by 200 canvas.
    EXPECT_EQ(layer.frame.topLeft() + subpaths[0][0].point, QPointF(0, 50));
    EXPECT_EQ(layer.frame.topLeft() + subpaths[0][1].point, QPointF(200, 200));
    // JSON has no way to write infinity or NaN, so a coordinate that had overflowed could not be
    // described.
    EXPECT_TRUE(encodeJSONText(object(u"nilt.path.get"_s)).has_value());
}

TEST_F(PathTools, SelectTruncatesIndexesAndChecksThemAndTheRole)
{
    createPath();
    // Fractions are cut toward zero before the range check, so -0.5 becomes 0 and passes while -1
    // is refused. A subpath given as text counts as not given and means subpath 0, but the number
    // 1 is out of range on a path with one subpath. 1e300 does not fit a 64-bit integer and must
    // be refused, not converted.
    const struct {
        const char* arguments;
        std::optional<qint64> anchor; // nothing: refused as out of range
    } cases[] = {
        {R"({"action":"select","anchor":1.9})", 1},
        {R"({"action":"select","anchor":-0.5})", 0},
        {R"({"action":"select","anchor":2,"subpath":"1"})", 2},
        {R"({"action":"select","anchor":-1})", std::nullopt},
        {R"({"action":"select","anchor":3})", std::nullopt},
        {R"({"action":"select","anchor":0,"subpath":1})", std::nullopt},
        {R"({"action":"select","anchor":1e300})", std::nullopt},
    };
    for (const auto& select : cases) {
        // Cleared before each case, so that an index found afterwards was set by this call and not
        // left by the one before.
        viewModel->readouts.selectedPathAnchorIndex = std::nullopt;
        if (!select.anchor) {
            EXPECT_EQ(error(u"nilt.path.action"_s, select.arguments),
                      u"Invalid argument: Path anchor index is out of range"_s);
            continue;
        }
        ASSERT_TRUE(call(u"nilt.path.action"_s, select.arguments)) << select.arguments;
        EXPECT_EQ(viewModel->readouts.selectedPathAnchorIndex.get(), select.anchor) << select.arguments;
        EXPECT_EQ(viewModel->readouts.selectedPathSubpathIndex.get(), 0);
    }
    // The range error wins over a bad role.
    EXPECT_EQ(error(u"nilt.path.action"_s, R"({"action":"select","anchor":7,"role":"handle"})"),
              u"Invalid argument: Path anchor index is out of range"_s);
    EXPECT_EQ(error(u"nilt.path.action"_s, R"({"action":"select","anchor":1,"role":"handle"})"),
              u"Invalid argument: Unknown path control role"_s);

    const std::size_t historyCount = document().history.size();
    ASSERT_TRUE(call(u"nilt.path.action"_s, R"({"action":"select","anchor":1,"role":"outHandle"})"));
    EXPECT_EQ(viewModel->readouts.selectedPathControlRole.get(), ImageEditorPathControlRole::outHandle);
    // Selecting an anchor or handle is no edit and adds no undo step.
    EXPECT_EQ(document().history.size(), historyCount);
    const NiltJSONObject path = object(u"nilt.path.get"_s);
    EXPECT_EQ(number(path, u"selectedAnchor"_s), 1);
    EXPECT_EQ(anchorsOf(path, 0)[1].objectValue()->at(u"selected"_s), NiltJSONValue(true));
    EXPECT_EQ(anchorsOf(path, 0)[0].objectValue()->at(u"selected"_s), NiltJSONValue(false));
}

TEST_F(PathTools, EditingActionsRunThePathCommands)
{
    createPath();
    const std::size_t created = document().history.size();

    // Without a selected anchor the command declines in the status line.
    const NiltJSONObject declined = object(u"nilt.path.action"_s, R"({"action":"deleteAnchor"})");
    EXPECT_EQ(text(declined, u"status"_s), L10n::string(u"imageEditor.status.pathNeedsAnchor"_s));
    // Declining is an ordinary reply, not an error, and the count in it shows that no undo step
    // was made.
    EXPECT_EQ(number(declined, u"historyCount"_s), double(created));

    ASSERT_TRUE(call(u"nilt.path.action"_s, R"({"action":"nextAnchor"})"));
    // With nothing selected, next starts at the first anchor. Previous then wraps from 0 to 2, the
    // last of the three, even though the path is open.
    EXPECT_EQ(viewModel->readouts.selectedPathAnchorIndex.get(), std::optional<qint64>(0));
    ASSERT_TRUE(call(u"nilt.path.action"_s, R"({"action":"previousAnchor"})"));
    EXPECT_EQ(viewModel->readouts.selectedPathAnchorIndex.get(), std::optional<qint64>(2));

    // Anchor 2 is the lowest point of the path, so nudging it changes the frame as well. Only
    // origin plus point tells how far it moved on the canvas.
    const QPointF before = document().selectedLayer()->frame.topLeft() + selectedPath().allSubpaths()[0][2].point;
    ASSERT_TRUE(call(u"nilt.path.action"_s, R"({"action":"nudgeAnchor","dx":5,"dy":-3})"));
    const QPointF after = document().selectedLayer()->frame.topLeft() + selectedPath().allSubpaths()[0][2].point;
    EXPECT_NEAR(after.x() - before.x(), 5, 1e-9);
    EXPECT_NEAR(after.y() - before.y(), -3, 1e-9);
    // The nudge is the only step added; moving between anchors before it left the history alone.
    EXPECT_EQ(document().history.size(), created + 1);

    ASSERT_TRUE(call(u"nilt.path.action"_s, R"({"action":"toggleClosed"})"));
    EXPECT_TRUE(selectedPath().isPathClosed);
    ASSERT_TRUE(call(u"nilt.path.action"_s, R"({"action":"duplicateSubpath"})"));
    // The copy goes into the same layer as a second subpath, not into a new layer.
    EXPECT_EQ(selectedPath().allSubpaths().size(), 2u);
    EXPECT_EQ(object(u"nilt.path.get"_s).at(u"subpaths"_s).arrayValue()->size(), 2u);

    // A closed path becomes the pixel selection.
    ASSERT_TRUE(call(u"nilt.path.action"_s, R"({"action":"loadSelection"})"));
    EXPECT_TRUE(document().selection);
}

// An anchor drag still open on the canvas is rolled back, and the action
// does nothing further.
TEST_F(PathTools, ActionsDuringAnOpenAnchorDragOnlyRollItBack)
{
    createPath();
    // A full copy from before the first drag, which all three rounds are compared with.
    const ImageEditorDocument before = document();
    for (const char* action : {R"({"action":"nudgeAnchor","dx":5,"dy":5})", R"({"action":"select","anchor":0})",
                               R"({"action":"reverse"})"}) {
        // (100,40) is the second anchor, so the drag itself selects index 1. Each round can grab
        // it there again only because the round before put the path back.
        ASSERT_TRUE(beginPathAnchorMove(*viewModel, QPointF(100, 40), false, false));
        updatePathAnchorMove(*viewModel, QPointF(150, 90), false, false);
        // Anchor 1 is the rightmost, so dragging it to x 150 must change the frame. This proves
        // that there is something to roll back.
        ASSERT_NE(document().selectedLayer()->frame, before.selectedLayer()->frame);
        ASSERT_TRUE(call(u"nilt.path.action"_s, action)) << action;
        EXPECT_FALSE(viewModel->isPathAnchorMoveUndoTransactionActive) << action;
        EXPECT_EQ(document().selectedLayer()->shapeContent(), before.selectedLayer()->shapeContent()) << action;
        EXPECT_EQ(document().history.size(), before.history.size()) << action;
        // Still the anchor the drag picked: select with anchor 0 was not carried out after the
        // rollback.
        EXPECT_EQ(viewModel->readouts.selectedPathAnchorIndex.get(), std::optional<qint64>(1)) << action;
    }
}

TEST_F(PathTools, SelectionAndPathTurnIntoEachOther)
{
    selectAll(*viewModel);
    const std::size_t layers = document().layers.size();
    // The path made from a whole selection is a new layer and comes out closed. The other
    // direction, loadSelection, runs in EditingActionsRunThePathCommands.
    ASSERT_TRUE(call(u"nilt.path.action"_s, R"({"action":"fromSelection"})"));
    EXPECT_EQ(document().layers.size(), layers + 1);
    EXPECT_EQ(object(u"nilt.path.get"_s).at(u"closed"_s), NiltJSONValue(true));
}

} // namespace
} // namespace nilt
