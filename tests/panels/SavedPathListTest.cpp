// The saved-path list operations behind the paths panel's buttons, and the
// buttons through the real paths tab.
#include "support/EventLoopSupport.h"
#include "support/RightDockBuilt.h"
#include "support/ViewModelTestSupport.h"

#include "editor/ImageEditorViewModel.h"
#include "platform/L10n.h"
#include "selection/ImageEditorWholeSelectionCommands.h"
#include "ui/workspace/ImageEditorView.h"
#include "vector/ImageEditorSavedPathOperations.h"
#include "workspace/panels/ImageEditorPanelListDrop.h"

#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace nilt {
namespace {

// Makes a visible path of one three-point subpath with a fresh id. Open and closed paths share the
// same points, so only the flag tells them apart.
ImageEditorSavedPath triangle(const QString& name, bool closed = true)
{
    ImageEditorSavedPath path;
    path.id = QUuid::createUuid();
    path.name = name;
    path.subpaths = {{{QPointF(10, 10)}, {QPointF(60, 10)}, {QPointF(30, 50)}}};
    path.isClosed = closed;
    path.isVisible = true;
    return path;
}

// Appends straight to the document in the given order, past the operations under test, and selects
// nothing. The paths are moved in with their ids unchanged.
void addPaths(ImageEditorViewModel& viewModel, std::vector<ImageEditorSavedPath> paths)
{
    viewModel.document.modify([&](ImageEditorDocument& document) {
        for (ImageEditorSavedPath& path : paths)
            document.savedPaths.push_back(std::move(path));
    });
}

// Joins the names in list order, so one comparison checks the whole list. This reads clearly only
// while the names are single letters.
QString order(const ImageEditorViewModel& viewModel)
{
    QString names;
    for (const ImageEditorSavedPath& path : viewModel.document.get().savedPaths)
        names += path.name;
    return names;
}

TEST(SavedPathList, MovesToTheEndsRecordOneStepAndTheQueriesFollowTheSelection)
{
    auto viewModel = test::makeViewModel(QSizeF(100, 100));
    ImageEditorViewModel& vm = *viewModel;
    addPaths(vm, {triangle("A"), triangle("B"), triangle("C")});
    // The id is copied before any move, because index 2 belongs to another path once the list is
    // reordered.
    const QUuid c = vm.document.get().savedPaths[2].id;
    EXPECT_FALSE(canMoveSelectedSavedPathUp(vm)) << "nothing selected";
    EXPECT_FALSE(canDuplicateSelectedSavedPath(vm));

    // The baseline is taken after the setup, so the difference counts only what the moves record.
    const std::size_t entries = vm.document.get().history.size();
    // C goes from index 2 to 0 while A and B keep their order. The move also selects C, which the
    // two queries below rely on.
    EXPECT_TRUE(moveSavedPathToTop(vm, c));
    EXPECT_EQ(order(vm), QStringLiteral("CAB"));
    EXPECT_EQ(vm.document.get().selectedSavedPathID, c);
    EXPECT_EQ(vm.document.get().history.size(), entries + 1);
    EXPECT_EQ(vm.workspace.statusText.get(),
              L10n::format(QStringLiteral("imageEditor.status.savedPathMovedToTop"), QStringLiteral("C")));
    EXPECT_FALSE(canMoveSelectedSavedPathUp(vm));
    EXPECT_TRUE(canMoveSelectedSavedPathDown(vm));
    EXPECT_FALSE(moveSavedPathToTop(vm, c)) << "already there: no step";
    EXPECT_EQ(vm.document.get().history.size(), entries + 1);

    EXPECT_TRUE(moveSavedPathToBottom(vm, c));
    EXPECT_EQ(order(vm), QStringLiteral("ABC"));
    EXPECT_FALSE(canMoveSelectedSavedPathDown(vm));
    // Undo takes back only the last move, so the list returns to CAB and not to the ABC it started
    // with.
    vm.undo();
    EXPECT_EQ(order(vm), QStringLiteral("CAB"));

    // An id that no path has changes nothing, but unlike a move that is already done it reports
    // the missing path in the status.
    EXPECT_FALSE(moveSavedPathToBottom(vm, QUuid::createUuid()));
    EXPECT_EQ(vm.workspace.statusText.get(), L10n::string(QStringLiteral("imageEditor.status.savedPathMissing")));
}

TEST(SavedPathList, VisibilityIsAViewChoiceWithoutAnUndoStep)
{
    auto viewModel = test::makeViewModel(QSizeF(100, 100));
    ImageEditorViewModel& vm = *viewModel;
    addPaths(vm, {triangle("A"), triangle("B")});
    const QUuid b = vm.document.get().savedPaths[1].id;
    // Both baselines are read after the setup, so they show whether hiding a path alone touches
    // the history or the undo state.
    const std::size_t entries = vm.document.get().history.size();
    const bool couldUndo = vm.canUndo();

    EXPECT_TRUE(setSavedPathVisibility(vm, b, false));
    EXPECT_FALSE(vm.document.get().savedPaths[1].isVisible);
    EXPECT_EQ(vm.workspace.statusText.get(),
              L10n::format(QStringLiteral("imageEditor.status.savedPathHidden"), QStringLiteral("B")));
    EXPECT_EQ(vm.document.get().history.size(), entries);
    EXPECT_EQ(vm.canUndo(), couldUndo);
    EXPECT_FALSE(vm.document.get().selectedSavedPathID.has_value()) << "the selection stays";

    // The status is cleared first, so that finding it empty afterwards proves the repeated call
    // wrote nothing. The call still returns true, since the path exists; false is kept for an
    // unknown id.
    vm.workspace.statusText = QString();
    EXPECT_TRUE(setSavedPathVisibility(vm, b, false)) << "unchanged: no status";
    EXPECT_TRUE(vm.workspace.statusText.get().isEmpty());
    EXPECT_FALSE(setSavedPathVisibility(vm, QUuid::createUuid(), true));
}

TEST(SavedPathList, ADuplicateIsAHiddenCopyRightAfterItsSourceUpToTheLimit)
{
    auto viewModel = test::makeViewModel(QSizeF(100, 100));
    ImageEditorViewModel& vm = *viewModel;
    addPaths(vm, {triangle("A"), triangle("B")});
    // A copy, not a reference: the insertion below may move the elements of the list.
    const ImageEditorSavedPath source = vm.document.get().savedPaths[0];

    const auto copy = duplicateSavedPath(vm, source.id);
    ASSERT_TRUE(copy);
    const auto& paths = vm.document.get().savedPaths;
    ASSERT_EQ(paths.size(), 3u);
    // The copy takes index 1, between A and B, and is not appended at the end.
    EXPECT_EQ(paths[1].id, copy->id);
    EXPECT_NE(copy->id, source.id);
    EXPECT_EQ(copy->name, QStringLiteral("A") + L10n::string(QStringLiteral("imageEditor.savedPath.copySuffix")));
    EXPECT_FALSE(copy->isVisible) << "a copy starts hidden";
    EXPECT_EQ(copy->subpaths, source.subpaths);
    EXPECT_EQ(vm.document.get().selectedSavedPathID, copy->id);
    EXPECT_EQ(vm.document.get().history.back().title,
              L10n::string(QStringLiteral("imageEditor.history.savedPathDuplicate")));
    EXPECT_EQ(vm.workspace.statusText.get(),
              L10n::format(QStringLiteral("imageEditor.status.savedPathDuplicated"), copy->name));

    // A second copy of the same source takes the next free name.
    const auto second = duplicateSavedPath(vm, source.id);
    ASSERT_TRUE(second);
    EXPECT_NE(second->name, copy->name);

    std::vector<ImageEditorSavedPath> more;
    // The list holds four paths by now (A, its two copies and B), so the loop adds maximumCount -
    // 4 and lands exactly on the limit.
    for (int i = int(vm.document.get().savedPaths.size()); i < ImageEditorSavedPath::maximumCount; ++i)
        more.push_back(triangle(QStringLiteral("P%1").arg(i)));
    addPaths(vm, std::move(more));
    // With a path selected, the query below can only be false because of the limit and not for
    // want of a selection.
    selectSavedPath(vm, source.id);
    EXPECT_FALSE(canDuplicateSelectedSavedPath(vm));
    const std::size_t entries = vm.document.get().history.size();
    // The refused call returns no path, and the history keeps its length.
    EXPECT_FALSE(duplicateSavedPath(vm, source.id));
    EXPECT_EQ(vm.workspace.statusText.get(), L10n::string(QStringLiteral("imageEditor.status.savedPathLimitReached")));
    EXPECT_EQ(vm.document.get().history.size(), entries);
}

TEST(SavedPathListUi, RowAndListButtonsOfThePathsTab)
{
    auto viewModel = test::makeViewModel(QSizeF(100, 100));
    ImageEditorViewModel& vm = *viewModel;
    // A is closed and B is open, which decides below whose selection button is enabled.
    addPaths(vm, {triangle("A"), triangle("B", false)});
    ImageEditorView view(viewModel, test::testDefaults());
    view.resize(1400, 1000);
    view.show();
    // The dock may not be complete when show returns, so the test waits for it before it switches
    // the tab.
    ASSERT_TRUE(test::waitUntil([&] { return test::isRightDockBuilt(view); }));
    view.updateState(
        [](ImageEditorViewState& state) { state.selectedLayerPanelTab = ImageEditorLayerPanelTab::paths; });
    test::settle();
    const QUuid a = vm.document.get().savedPaths[0].id;
    const QUuid b = vm.document.get().savedPaths[1].id;
    // Looks the button up by object name and polls until it is shown within the view. Each step
    // asks again instead of keeping a pointer, since a click can change the list and its widgets.
    const auto button = [&](const QString& name) {
        QToolButton* found = nullptr;
        EXPECT_TRUE(test::waitUntil([&] {
            found = view.findChild<QToolButton*>(name);
            return found && found->isVisibleTo(&view);
        })) << name.toStdString();
        return found;
    };
    // The null check leaves only this lambda, so a missing button fails the test without a crash
    // and the later steps still run. Settling lets the view catch up with the model before the
    // next lookup.
    const auto click = [&](QToolButton* b) {
        ASSERT_NE(b, nullptr);
        QTest::mouseClick(b, Qt::LeftButton);
        test::settle();
    };
    // The row widgets carry the payload of their path's id at the end of their object names.
    const QString aText = ImageEditorPanelListDrop::payload(a);
    const QString bText = ImageEditorPanelListDrop::payload(b);

    click(button(QStringLiteral("image-editor-paths-visibility-") + aText));
    EXPECT_FALSE(vm.document.get().savedPaths[0].isVisible);
    const auto* name = view.findChild<QLineEdit*>(QStringLiteral("image-editor-paths-name-") + aText);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->placeholderText(), L10n::string(QStringLiteral("imageEditor.savedPath.namePlaceholder")));

    // Only a closed path makes a selection.
    EXPECT_FALSE(button(QStringLiteral("image-editor-paths-selection-") + bText)->isEnabled());
    // Making a selection from A also selects A in the list, and the buttons below the list act on
    // that path.
    click(button(QStringLiteral("image-editor-paths-selection-") + aText));
    EXPECT_EQ(vm.document.get().selectedSavedPathID, a);
    EXPECT_TRUE(hasSelection(vm));

    EXPECT_FALSE(button(QStringLiteral("image-editor-paths-action-move-up"))->isEnabled()) << "A is first";
    click(button(QStringLiteral("image-editor-paths-action-move-to-bottom")));
    EXPECT_EQ(order(vm), QStringLiteral("BA"));
    // The copy of A lands right after it, at index 2 of what was BA, and becomes the selected
    // path.
    click(button(QStringLiteral("image-editor-paths-action-duplicate")));
    ASSERT_EQ(vm.document.get().savedPaths.size(), 3u);
    EXPECT_EQ(vm.document.get().savedPaths[2].id, vm.document.get().selectedSavedPathID);
    // Now the copy is the one that moves, from index 2 to 0, and the selection follows it by id.
    click(button(QStringLiteral("image-editor-paths-action-move-to-top")));
    EXPECT_EQ(vm.document.get().savedPaths[0].id, vm.document.get().selectedSavedPathID);
}

} // namespace
} // namespace nilt
