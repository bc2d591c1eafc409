/*
 * Drives the nilt.path.saved tool through callTool against a view model seeded with one open and
 * one closed path, then checks the JSON answer, the error text or the document itself. The
 * fixture's helpers turn a list position into an id at the moment of the call, so in tests that
 * reorder or delete, an index means the position left by the previous step. State the tool is not
 * asked to set up, such as hidden extras or a full list, is made by copying the document, editing
 * the copy and assigning it back.
 */
#include "automation/document/DocumentToolCalls.h"

#include "automation/NiltAutomationArguments.h"

namespace nilt {
namespace {

using namespace Qt::StringLiterals;
using test::callTool;
using test::errorText;

// Builds a path with a single subpath whose anchors have no control points. The id is fresh on
// each call, so paths sharing a name, like the fillers in the limit test, still have separate ids.
ImageEditorSavedPath savedPath(const QString& name, bool closed, std::vector<QPointF> points)
{
    ImageEditorSavedPath path;
    path.id = QUuid::createUuid();
    path.name = name;
    path.isClosed = closed;
    std::vector<ImageEditorPathAnchor> anchors;
    for (const QPointF& point : points)
        anchors.push_back(ImageEditorPathAnchor{.point = point, .inControl = {}, .outControl = {}});
    path.subpaths = {anchors};
    return path;
}

class SavedPathTool : public ::testing::Test {
protected:
    // Two saved paths: an open one, then a closed triangle.
    void SetUp() override
    {
        ImageEditorDocument document = viewModel->document.get();
        document.savedPaths = {savedPath(u"Open"_s, false, {{10, 10}, {50, 10}}),
                               savedPath(u"Triangle"_s, true, {{10, 10}, {90, 10}, {50, 80}})};
        viewModel->document = std::move(document);
    }

    // Returns the result unopened, so a caller can assert success, read the error text or unpack
    // the list.
    NiltAutomationResult<NiltJSONValue> call(NiltJSONObject arguments)
    {
        return callTool(*viewModel, u"nilt.path.saved"_s, arguments);
    }
    // The id is looked up before the call, from the list as it then stands. Since `more` is a copy
    // and its action and id are set last, they replace any the caller put there.
    NiltAutomationResult<NiltJSONValue> act(const QString& action, qsizetype index, NiltJSONObject more = {})
    {
        more[u"action"_s] = action;
        more[u"id"_s] = idOf(index);
        return call(more);
    }
    // The index is not checked: it must lie within the current saved paths.
    QString idOf(qsizetype index) const
    {
        return automationUUIDText(viewModel->document.get().savedPaths[std::size_t(index)].id);
    }
    std::vector<QString> names() const
    {
        std::vector<QString> result;
        for (const ImageEditorSavedPath& path : viewModel->document.get().savedPaths)
            result.push_back(path.name);
        return result;
    }

    // GoogleTest builds a new fixture for each test, so edits and ids do not carry over. Both
    // seeded paths fit the canvas, their furthest coordinates being 90 and 80.
    std::shared_ptr<ImageEditorViewModel> viewModel = test::makeViewModel(QSizeF(120, 100));
};

TEST_F(SavedPathTool, ListsEachPathWithItsAnchorsAndWhetherTheCanvasShowsIt)
{
    // With no saved paths and no arguments, the answer is an empty array, not an error.
    EXPECT_TRUE(test::arrayOf(callTool(*test::makeViewModel(), u"nilt.path.saved"_s)).empty());

    // The action is a number here and the tool is still expected to list, as if none were given. A
    // text it does not know is refused instead, as "Delete" is in the next test.
    const NiltJSONArray list = test::arrayOf(call({{u"action"_s, 4}}));
    ASSERT_EQ(list.size(), 2U);
    const NiltJSONArray anchors{
        NiltJSONObject{{u"index"_s, 0},
                       {u"point"_s, NiltJSONObject{{u"x"_s, 10}, {u"y"_s, 10}}},
                       {u"inControl"_s, nullptr},
                       {u"outControl"_s, nullptr}},
        NiltJSONObject{{u"index"_s, 1},
                       {u"point"_s, NiltJSONObject{{u"x"_s, 50}, {u"y"_s, 10}}},
                       {u"inControl"_s, nullptr},
                       {u"outControl"_s, nullptr}},
    };
    // The whole object is compared, so a key added, dropped or renamed in the tool's answer fails
    // here. Absent control points must appear as null, not be left out.
    const NiltJSONObject open{{u"index"_s, 0},
                              {u"id"_s, idOf(0)},
                              {u"title"_s, u"Open"_s},
                              {u"selected"_s, false},
                              {u"visible"_s, false},
                              {u"overlayVisible"_s, false},
                              {u"closed"_s, false},
                              {u"anchorCount"_s, 2},
                              {u"subpaths"_s, NiltJSONArray{NiltJSONObject{{u"index"_s, 0}, {u"anchors"_s, anchors}}}}};
    EXPECT_EQ(list[0], NiltJSONValue(open));

    // Shown on the canvas: visible or selected, and only with the extras on.
    ASSERT_TRUE(act(u"visibility"_s, 0, {{u"visible"_s, true}}));
    // Asks the tool again on each use, so it sees the state after the latest change. A value that
    // is not a boolean reads as false.
    const auto overlay = [&](std::size_t index, const char16_t* key) {
        const NiltJSONArray now = test::arrayOf(call({}));
        return now[index].objectValue()->at(QString::fromUtf16(key)).boolValue().value_or(false);
    };
    // Path 0 is now visible but was never selected, and path 1 is selected but not visible, so the
    // checks below cover each reason for the overlay separately.
    ASSERT_TRUE(act(u"select"_s, 1));
    EXPECT_TRUE(overlay(0, u"overlayVisible"));
    EXPECT_TRUE(overlay(1, u"overlayVisible"));
    EXPECT_TRUE(overlay(1, u"selected"));
    EXPECT_FALSE(overlay(1, u"visible"));
    ImageEditorDocument document = viewModel->document.get();
    // Path 0 keeps its own visible flag; turning the extras off is enough to hide its overlay.
    document.areExtrasVisible = false;
    viewModel->document = std::move(document);
    EXPECT_FALSE(overlay(0, u"overlayVisible"));
}

TEST_F(SavedPathTool, RefusesBadArgumentsAndUnknownPathsBeforeChangingAnything)
{
    // A valid, newly made UUID that belongs to neither seeded path, so it passes parsing and fails
    // at the lookup.
    const QString unknown = automationUUIDText(QUuid::createUuid());
    struct Case {
        NiltJSONObject arguments;
        QString error;
    };
    // The ids are read once, while the table is built, which holds because no case may change the
    // list. With two paths the last valid index is 1, so index 2 is just past the end and 0.5 is
    // no integer. Rename gives one message for both a blank name and an unknown path.
    const Case cases[] = {
        {{{u"action"_s, u"Delete"_s}}, u"Invalid argument: Unknown saved path action: Delete"_s},
        {{{u"action"_s, u"delete"_s}}, u"Invalid argument: Missing string argument: id"_s},
        {{{u"action"_s, u"select"_s}, {u"id"_s, u"7"_s}}, u"Invalid argument: Invalid UUID argument: id"_s},
        {{{u"action"_s, u"delete"_s}, {u"id"_s, unknown}}, u"Not found: Saved path "_s + unknown},
        {{{u"action"_s, u"load"_s}, {u"id"_s, unknown}}, u"Not found: Saved path "_s + unknown},
        {{{u"action"_s, u"visibility"_s}, {u"id"_s, unknown}, {u"visible"_s, true}},
         u"Not found: Saved path "_s + unknown},
        // The other arguments are read before the lookup.
        {{{u"action"_s, u"moveToIndex"_s}, {u"id"_s, unknown}}, u"Invalid argument: Missing number argument: index"_s},
        {{{u"action"_s, u"moveToIndex"_s}, {u"id"_s, unknown}, {u"index"_s, 0}}, u"Not found: Saved path "_s + unknown},
        {{{u"action"_s, u"rename"_s}, {u"id"_s, unknown}, {u"name"_s, u"X"_s}},
         u"Invalid argument: Saved path name must not be blank and the path must exist"_s},
        {{{u"action"_s, u"rename"_s}, {u"id"_s, idOf(0)}, {u"name"_s, u"   "_s}},
         u"Invalid argument: Saved path name must not be blank and the path must exist"_s},
        {{{u"action"_s, u"moveUp"_s}, {u"id"_s, idOf(0)}}, u"Saved path is already at the requested boundary"_s},
        {{{u"action"_s, u"moveToBottom"_s}, {u"id"_s, idOf(1)}}, u"Saved path is already at the requested boundary"_s},
        {{{u"action"_s, u"moveToIndex"_s}, {u"id"_s, idOf(0)}, {u"index"_s, 2}},
         u"Invalid argument: Saved path index must be a zero-based integer within the current list"_s},
        {{{u"action"_s, u"moveToIndex"_s}, {u"id"_s, idOf(0)}, {u"index"_s, 0.5}},
         u"Invalid argument: Saved path index must be a zero-based integer within the current list"_s},
        {{{u"action"_s, u"moveToIndex"_s}, {u"id"_s, idOf(1)}, {u"index"_s, 1}},
         u"Saved path is already at the requested index"_s},
        {{{u"action"_s, u"selection"_s}, {u"id"_s, idOf(0)}}, u"Selection requires a closed saved path"_s},
        {{{u"action"_s, u"update"_s}, {u"id"_s, idOf(0)}},
         u"No editable path is selected or the saved path does not exist"_s},
        {{{u"action"_s, u"save"_s}}, u"No editable path is selected or the saved path limit was reached"_s},
    };
    // One snapshot serves the whole table: a change made by any case would still show in the
    // comparison after the loop.
    const ImageEditorDocument before = viewModel->document.get();
    for (const Case& c : cases)
        EXPECT_EQ(errorText(call(c.arguments)), c.error) << qPrintable(c.error);
    EXPECT_EQ(viewModel->document.get(), before);
}

TEST_F(SavedPathTool, ReordersRenamesDuplicatesAndDeletes)
{
    // Indices count from the top: moving Triangle from 1 to 0 gives Triangle, Open, and moveDown
    // on index 0 swaps them back.
    ASSERT_TRUE(act(u"moveToIndex"_s, 1, {{u"index"_s, 0}}));
    EXPECT_EQ(names(), (std::vector<QString>{u"Triangle"_s, u"Open"_s}));
    ASSERT_TRUE(act(u"moveDown"_s, 0));
    EXPECT_EQ(names(), (std::vector<QString>{u"Open"_s, u"Triangle"_s}));
    // The surrounding spaces are trimmed before the name is stored, as the check for "Edge" shows.
    ASSERT_TRUE(act(u"rename"_s, 0, {{u"name"_s, u"  Edge "_s}}));
    ASSERT_TRUE(act(u"duplicate"_s, 0));
    ASSERT_EQ(names().size(), 3U);
    EXPECT_EQ(names()[0], u"Edge"_s);
    // The copy is expected right after its source, as Edge, copy, Triangle. Deleting index 1 then
    // removes the copy and leaves Triangle there, which the title check at the end confirms.
    ASSERT_TRUE(act(u"delete"_s, 1));

    // The answer is the list after the action.
    const NiltJSONArray list = test::arrayOf(act(u"visibility"_s, 1, {{u"visible"_s, false}}));
    ASSERT_EQ(list.size(), 2U);
    EXPECT_EQ(list[1].objectValue()->at(u"visible"_s), NiltJSONValue(false));
    EXPECT_EQ(test::stringAt(*list[1].objectValue(), u"title"_s), u"Triangle"_s);
}

TEST_F(SavedPathTool, SavesTheWorkingPathUpToTheLimitAndSelectsFromClosedPaths)
{
    // Saving needs a working path, which another tool creates here; without one, the same save
    // action is refused in the test above.
    ASSERT_TRUE(callTool(*viewModel, u"nilt.path.action"_s,
                         {{u"action"_s, u"create"_s},
                          {u"closed"_s, true},
                          {u"points"_s, NiltJSONArray{NiltJSONObject{{u"x"_s, 20}, {u"y"_s, 20}},
                                                      NiltJSONObject{{u"x"_s, 80}, {u"y"_s, 20}},
                                                      NiltJSONObject{{u"x"_s, 50}, {u"y"_s, 70}}}}}));
    const NiltJSONArray saved = test::arrayOf(call({{u"action"_s, u"save"_s}, {u"name"_s, u"Roof"_s}}));
    ASSERT_EQ(saved.size(), 3U);
    EXPECT_EQ(names().back(), u"Roof"_s);
    EXPECT_EQ(saved.back().objectValue()->at(u"anchorCount"_s), NiltJSONValue(3));

    // Makes sure the selection found afterwards comes from the action. Index 1 is the closed
    // triangle; the open path at 0 would be refused.
    ASSERT_FALSE(viewModel->document.get().selection);
    ASSERT_TRUE(act(u"selection"_s, 1));
    EXPECT_TRUE(viewModel->document.get().selection);

    // Fills the list directly up to the maximum, starting from the three paths already there, so
    // the next addition is the first one over the limit.
    ImageEditorDocument full = viewModel->document.get();
    while (full.savedPaths.size() < std::size_t(ImageEditorSavedPath::maximumCount))
        full.savedPaths.push_back(savedPath(u"More"_s, false, {{1, 1}, {2, 2}}));
    viewModel->document = std::move(full);
    EXPECT_EQ(errorText(call({{u"action"_s, u"save"_s}})),
              u"No editable path is selected or the saved path limit was reached"_s);
    // Path 0 exists, so of the two causes this message names, only the limit can apply.
    EXPECT_EQ(errorText(act(u"duplicate"_s, 0)),
              u"The saved path does not exist or the saved path limit was reached"_s);
}

} // namespace
} // namespace nilt
