// The brush preset manager sheet through the real window: opened from the
// options bar's preset menu, searched, clicked with modifiers, acted on and
// closed.
#include "paint/LeftoversWindow.h"

#include "editor/paint/ImageEditorBrushPresetPanelSettings.h"
#include "paint/ImageEditorBrushPresets.h"
#include "platform/L10n.h"
#include "ui/panels/brush-presets/ImageEditorBrushPresetManagerView.h"
#include "ui/panels/options-bar/ImageEditorToolOptionsContent.h"

#include "paint/ImageEditorBrushPresetManager.h"

#include <QAction>
#include <QDropEvent>
#include <QMimeData>
#include <QTemporaryDir>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>

namespace nilt {
namespace {

using namespace Qt::StringLiterals;
using test::settle;

// The manager pointer is null until open() sets it, so the helpers that go through child() may be
// used only after an open() that succeeded. Each open() looks the view up again, so after the
// sheet has been closed it must be called once more before the list or the pane is read.
struct ManagerWindow : test::LeftoversWindow {
    ImageEditorBrushPresetManagerView* manager = nullptr;

    // Takes the user's way to the sheet: brush tool, preset menu in the options bar, the row that
    // manages presets. A failed ASSERT leaves only this function, so callers wrap it in
    // ASSERT_NO_FATAL_FAILURE; otherwise they would go on with a null or stale manager.
    void open()
    {
        // The preset menu is looked for in the options bar of the brush, so the tool is chosen and
        // settled before the search for its button.
        model().tool.selectedTool = ImageEditorTool::brush;
        settle();
        auto* button =
            view().rootLayout()->toolOptions()->findChild<QToolButton*>(u"image-editor-brush-preset-menu"_s);
        ASSERT_TRUE(button);
        // The signal is emitted by hand, so that whatever fills the menu on showing has run
        // without a popup on the screen. The row is looked up only after that.
        emit button->menu()->aboutToShow();
        auto* manage = button->menu()->findChild<QAction*>(u"image-editor-brush-preset-command-manage"_s);
        ASSERT_TRUE(manage);
        manage->trigger();
        // The sheet need not exist as soon as the action is triggered, so the wait asks for the
        // dialog first and for its visibility second.
        ASSERT_TRUE(test::waitUntil([this] { return sheet() && sheet()->isVisible(); }));
        manager = sheet()->findChild<ImageEditorBrushPresetManagerView*>();
        ASSERT_TRUE(manager);
    }
    QDialog* sheet() const { return window->findChild<QDialog*>(u"image-editor-brush-preset-manager-sheet"_s); }
    template <typename T>
    T* child(const QString& name) const
    {
        // Searches below the manager view alone, not the whole window, and gives null when no
        // widget of that type has the name.
        return manager->findChild<T*>(name);
    }
    QListWidget* list() const { return child<QListWidget>(u"image-editor-brush-preset-list"_s); }
    // Finds the row by the preset id kept under Qt::UserRole + 1, not by its text or position, so
    // it holds in every sort order. Null means that the preset is not shown now, for example
    // because the search hides it.
    QListWidgetItem* item(const QString& id) const
    {
        for (int row = 0; row < list()->count(); ++row) {
            if (list()->item(row)->data(Qt::UserRole + 1).toString() == id)
                return list()->item(row);
        }
        return nullptr;
    }
    void click(const QString& id, Qt::KeyboardModifiers modifiers = {})
    {
        QListWidgetItem* target = item(id);
        ASSERT_TRUE(target) << id.toStdString();
        // The click goes to the viewport, since visualItemRect() gives its rectangle in viewport
        // coordinates and the viewport is what receives an item view's mouse events.
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, modifiers, list()->visualItemRect(target).center());
        settle();
    }
    // Gives the ids in the order shown. Rows without an id, such as a section heading or the line
    // that says nothing was found, are left out, so the size can be smaller than the list's
    // count().
    std::vector<QString> shownIDs() const
    {
        std::vector<QString> ids;
        for (int row = 0; row < list()->count(); ++row) {
            if (const QString id = list()->item(row)->data(Qt::UserRole + 1).toString(); !id.isEmpty())
                ids.push_back(id);
        }
        return ids;
    }
    // The page follows the number of selected presets: 0 with none, 1 with a single one, 2 with
    // several.
    int detailPage() const { return child<QStackedWidget>(u"image-editor-brush-preset-detail"_s)->currentIndex(); }
};

TEST(BrushPresetManagerWindow, SearchSelectActAndClose)
{
    ManagerWindow f;
    const auto& builtIn = ImageEditorBrushPreset::builtInPresets();
    applyBrushPreset(f.model(), builtIn[2]);
    // Changed after the built-in preset is applied and before the custom one is created, so the
    // new preset holds size 50. That is why the search for sizes from 30 up finds it further down.
    f.model().brush.brushSize = 50;
    createBrushPreset(f.model());
    settle();
    ASSERT_EQ(f.model().brush.customBrushPresets.get().size(), 1u);
    const QString customID = f.model().brush.customBrushPresets.get()[0].id;
    ASSERT_NO_FATAL_FAILURE(f.open());

    // Opens on the editor's selected preset, with the counts of everything.
    EXPECT_EQ(f.manager->selection(), ImageEditorBrushPresetSelectionState::single(customID));
    EXPECT_EQ(f.detailPage(), 1);
    EXPECT_EQ(f.child<QPushButton>(u"image-editor-brush-preset-apply"_s)->text(),
              L10n::string(u"imageEditor.action.brushPresetApply"_s));
    // Row 0 is the heading of the built-in section in capitals, so the presets themselves start
    // below it.
    EXPECT_EQ(f.list()->item(0)->text(), L10n::string(u"imageEditor.brushPreset.builtInSection"_s).toUpper());
    EXPECT_EQ(f.shownIDs().size(), builtIn.size() + 1);
    EXPECT_EQ(f.child<QLabel>(u"image-editor-brush-preset-count"_s)->text(),
              L10n::format(u"imageEditor.brushPreset.count"_s, qint64(1), qint64(100)));

    // A value search hides the small presets. Typed letter by letter, the
    // unfinished "size:" matches nothing on the way, so the selection ends on
    // the first preset shown.
    QTest::keyClicks(f.child<QLineEdit>(u"image-editor-brush-preset-search"_s), u"size:>=30"_s);
    settle();
    // The built-in presets stand before the custom one, which makes these three rows one unbroken
    // run for the Shift click that follows.
    EXPECT_EQ(f.shownIDs(), (std::vector<QString>{builtIn[3].id, builtIn[4].id, customID}));
    EXPECT_EQ(f.manager->selection(), ImageEditorBrushPresetSelectionState::single(builtIn[3].id));

    // Shift extends from the anchor; the summary counts the one custom preset.
    f.click(builtIn[3].id);
    f.click(customID, Qt::ShiftModifier);
    EXPECT_EQ(f.manager->selection().selectedIDs, (std::set<QString>{builtIn[3].id, builtIn[4].id, customID}));
    EXPECT_EQ(f.detailPage(), 2);
    auto* favoriteAll = f.child<QPushButton>(u"image-editor-brush-preset-favorite-selected"_s);
    auto* unfavoriteAll = f.child<QPushButton>(u"image-editor-brush-preset-unfavorite-selected"_s);
    EXPECT_TRUE(f.child<QPushButton>(u"image-editor-brush-preset-export-selected"_s)->isEnabled());
    // None of the three is a favorite yet, so there is nothing to unmark. After the click below
    // all three are, and the two buttons swap their enabled states.
    EXPECT_FALSE(unfavoriteAll->isEnabled());
    QTest::mouseClick(favoriteAll, Qt::LeftButton);
    settle();
    EXPECT_EQ(f.model().brush.favoriteBrushPresetIDs.get().size(), 3u);
    EXPECT_FALSE(favoriteAll->isEnabled());
    EXPECT_TRUE(unfavoriteAll->isEnabled());

    // Control toggles one out again; a click never applies a preset.
    f.click(builtIn[4].id, Qt::ControlModifier);
    EXPECT_EQ(f.manager->selection().selectedIDs, (std::set<QString>{builtIn[3].id, customID}));
    // Still the 50 set at the start, although presets with other settings have been clicked since
    // then; only the apply button further down changes the brush.
    EXPECT_EQ(f.model().brush.brushSize.get(), 50);

    // Nothing matches: the list says so and the pane is empty.
    QTest::keyClicks(f.child<QLineEdit>(u"image-editor-brush-preset-search"_s), u" nothing-like-this"_s);
    settle();
    EXPECT_TRUE(f.shownIDs().empty());
    // The list is not empty here: its one row holds the message and no id, which is why shownIDs()
    // is empty while count() is 1.
    ASSERT_EQ(f.list()->count(), 1);
    EXPECT_EQ(f.list()->item(0)->text(), L10n::string(u"imageEditor.brushPreset.noResults"_s));
    EXPECT_EQ(f.detailPage(), 0);
    // The search must be emptied first, or the preset clicked next would have no row and click()
    // would fail to find it.
    f.child<QLineEdit>(u"image-editor-brush-preset-search"_s)->clear();
    settle();

    // Apply from the pane of one preset.
    f.click(builtIn[4].id);
    QTest::mouseClick(f.child<QPushButton>(u"image-editor-brush-preset-apply"_s), Qt::LeftButton);
    settle();
    EXPECT_EQ(f.model().brush.brushSize.get(), builtIn[4].size);
    // Applying does two things, both checked: it copies the preset's size to the brush and makes
    // the preset the editor's selected one.
    EXPECT_EQ(f.model().brush.selectedBrushPresetID.get(), builtIn[4].id);

    // A picture of the sheet is written only when the environment variable names a folder; a plain
    // run leaves no file behind.
    if (const QString folder = qEnvironmentVariable("NILT_TEST_SHOTS"); !folder.isEmpty()) {
        QDir().mkpath(folder);
        f.sheet()->grab().save(folder + u"/brush-preset-manager.png"_s);
    }
    QTest::mouseClick(f.child<QPushButton>(u"image-editor-brush-preset-done"_s), Qt::LeftButton);
    // The model's flag tells that the sheet is gone. It is waited for, since closing need not be
    // finished when the click returns.
    ASSERT_TRUE(test::waitUntil([&] { return !f.model().documentLevel.isBrushPresetManagerPresented.get(); }));
}

// Opens the sheet three times on one model to tell apart what is kept between openings, the sort
// order and the layout with its density, from what is not, the search text.
TEST(BrushPresetManagerWindow, SortOrderIsRememberedAndFiltersStartAfresh)
{
    ManagerWindow f;
    ASSERT_NO_FATAL_FAILURE(f.open());
    auto* sort = f.child<QToolButton>(u"image-editor-brush-preset-sort"_s);
    emit sort->menu()->aboutToShow();
    const QList<QAction*> orders = sort->menu()->actions();
    ASSERT_EQ(orders.size(), 3);
    EXPECT_TRUE(orders[0]->isChecked());
    // The third row is the descending name order, as the comparison with the query below shows;
    // the first is the one checked on opening.
    orders[2]->trigger();
    settle();
    const std::vector<QString> shown = f.shownIDs();
    ASSERT_FALSE(shown.empty());
    ImageEditorBrushPresetQuery descending;
    descending.sortOrder = ImageEditorBrushPresetSortOrder::nameDescending;
    std::vector<QString> expected;
    // The expected order comes from the query itself, run over the built-in and custom presets
    // together, so the test does not spell out preset names that may change.
    for (const ImageEditorBrushPreset& preset : descending.visiblePresets(allBrushPresets(f.model())))
        expected.push_back(preset.id);
    EXPECT_EQ(shown, expected);
    // Guards the comparison above: if sorting changed nothing, both lists could agree while still
    // in catalog order. A different first preset shows that the order did change.
    EXPECT_NE(shown.front(), ImageEditorBrushPreset::builtInPresets().front().id);
    // The order is already stored while the sheet is still open, so it does not depend on how the
    // sheet is closed.
    EXPECT_EQ(ImageEditorBrushPresetSortOrder::nameDescending,
              ImageEditorBrushPresetPanelSettings::load(*f.model().documentLevel.workspacePreferencesDefaults).sortOrder);
    // This text is left in the field on purpose when the sheet closes, so that the next opening
    // can show that it is not brought back.
    QTest::keyClicks(f.child<QLineEdit>(u"image-editor-brush-preset-search"_s), u"72"_s);
    settle();
    f.sheet()->reject();
    ASSERT_TRUE(test::waitUntil([&] { return !f.model().documentLevel.isBrushPresetManagerPresented.get(); }));

    ASSERT_NO_FATAL_FAILURE(f.open());
    EXPECT_EQ(f.manager->sortOrder(), ImageEditorBrushPresetSortOrder::nameDescending);
    EXPECT_EQ(f.shownIDs(), shown) << "the search starts empty again";

    // The action bar creates a preset from the brush and selects it alone;
    // the export menu offers what the selection and the filters hold.
    const std::size_t before = f.model().brush.customBrushPresets.get().size();
    // The number of custom presets is compared with the one before the click, so the check does
    // not rely on the window starting with none.
    QTest::mouseClick(f.child<QPushButton>(u"image-editor-brush-preset-create"_s), Qt::LeftButton);
    settle();
    ASSERT_EQ(f.model().brush.customBrushPresets.get().size(), before + 1);
    // A new preset goes to the end of the custom list, so back() is the one just made.
    const QString created = f.model().brush.customBrushPresets.get().back().id;
    EXPECT_EQ(f.manager->selection(), ImageEditorBrushPresetSelectionState::single(created));
    QMenu* exports = f.child<QToolButton>(u"image-editor-brush-preset-export-menu"_s)->menu();
    // Emits aboutToShow and looks the row up anew on each call, so the state read belongs to the
    // selection of that moment. A pointer kept from an earlier call could show an old state or a
    // row that has been replaced.
    const auto exportItem = [&](const char* name) {
        emit exports->aboutToShow();
        return exports->findChild<QAction*>(u"image-editor-brush-preset-export-menu-"_s + QLatin1String(name));
    };
    ASSERT_TRUE(exportItem("selected"));
    EXPECT_TRUE(exportItem("selected")->isEnabled());
    // A plain click replaces the selection, so only a built-in preset is selected now. The other
    // two exports stay enabled because the custom preset made above is still among the presets
    // shown and among all of them.
    f.click(ImageEditorBrushPreset::builtInPresets().front().id);
    EXPECT_FALSE(exportItem("selected")->isEnabled()) << "built-in presets are never exported";
    EXPECT_TRUE(exportItem("visible")->isEnabled());
    EXPECT_TRUE(exportItem("all")->isEnabled());

    // Grid layout: the density menu appears, tiles take the density's size,
    // and the choice outlives the sheet.
    auto* density = f.child<QToolButton>(u"image-editor-brush-preset-grid-density"_s);
    // isVisibleTo() asks whether the button would show if the manager does, so the answer turns on
    // the button's own hidden state and not on the window's.
    EXPECT_FALSE(density->isVisibleTo(f.manager));
    const auto layout = f.child<QWidget>(u"image-editor-brush-preset-layout"_s)->findChildren<QToolButton*>();
    ASSERT_EQ(layout.size(), 2);
    const auto selectionBefore = f.manager->selection();
    // Of the two layout buttons the second is the grid, as the layout read after the next opening
    // confirms.
    QTest::mouseClick(layout[1], Qt::LeftButton);
    settle();
    EXPECT_TRUE(density->isVisibleTo(f.manager));
    emit density->menu()->aboutToShow();
    ASSERT_EQ(density->menu()->actions().size(), 3);
    density->menu()->actions()[2]->trigger();
    settle();
    // The third density gives icons of 80 by 80 in cells 118 high; the height beyond the icon is
    // 38.
    EXPECT_EQ(f.list()->iconSize(), QSize(80, 80));
    EXPECT_EQ(f.list()->gridSize().height(), 118);
    EXPECT_EQ(f.manager->selection(), selectionBefore);
    f.sheet()->reject();
    ASSERT_TRUE(test::waitUntil([&] { return !f.model().documentLevel.isBrushPresetManagerPresented.get(); }));
    ASSERT_NO_FATAL_FAILURE(f.open());
    EXPECT_EQ(f.manager->layout(), ImageEditorBrushPresetPanelLayout::grid);
    // Read from a newly opened sheet, so the size comes from the stored density and not from
    // widgets that were already set up.
    EXPECT_EQ(f.list()->iconSize(), QSize(80, 80));
    // Puts the layout and the sort order back to the values a sheet starts with, so that a later
    // reader of the same defaults does not begin with the grid or with names in descending order.
    ImageEditorBrushPresetPanelSettings::save(*f.model().documentLevel.workspacePreferencesDefaults,
                                              ImageEditorBrushPresetPanelLayout::list);
    ImageEditorBrushPresetPanelSettings::save(*f.model().documentLevel.workspacePreferencesDefaults,
                                              ImageEditorBrushPresetSortOrder::catalog);
}

} // namespace
} // namespace nilt

namespace nilt {
namespace {

// Returns the ids as a list of its own, in the order of the model. Callers can therefore delete
// presets while looping over it, and compare an order from before a change with the one after.
std::vector<QString> customIDs(const ImageEditorViewModel& model)
{
    std::vector<QString> ids;
    for (const ImageEditorBrushPreset& preset : model.brush.customBrushPresets.get())
        ids.push_back(preset.id);
    return ids;
}

TEST(BrushPresetManagerWindow, ContextMenuMovesAndDeletesOneCustomPreset)
{
    ManagerWindow f;
    // The loop runs over the copied ids, not over the model's list, which shrinks with each
    // deletion.
    for (const auto& id : customIDs(f.model()))
        deleteBrushPreset(f.model(), id);
    // The last one created, D, is the editor's selected preset from here on; the deletion at the
    // end relies on that.
    for (int i = 0; i < 4; ++i)
        createBrushPreset(f.model());
    const std::vector<QString> ids = customIDs(f.model()); // A, B, C, D
    ASSERT_EQ(ids.size(), 4u);
    ASSERT_NO_FATAL_FAILURE(f.open());

    // Moving takes the preset out before putting it at the target's place.
    EXPECT_TRUE(moveBrushPreset(f.model(), ids[0], 2));
    // Traced: A, B, C, D without A is B, C, D, and A put in at index 2 gives B, C, A, D. An index
    // counted in the list before the removal would be one off for a move to the right.
    EXPECT_EQ(customIDs(f.model()), (std::vector<QString>{ids[1], ids[2], ids[0], ids[3]}));
    EXPECT_TRUE(moveBrushPreset(f.model(), ids[3], 1));
    // From B, C, A, D, taking out D leaves B, C, A, and putting it in at index 1 gives B, D, C, A.
    EXPECT_EQ(customIDs(f.model()), (std::vector<QString>{ids[1], ids[3], ids[2], ids[0]}));
    // With four presets the last index is 3, so 4 is refused and not clamped to the end. Built-in
    // presets have no place in the custom list and are refused for any index tried here.
    EXPECT_FALSE(moveBrushPreset(f.model(), ids[3], 4));
    EXPECT_FALSE(moveBrushPreset(f.model(), ImageEditorBrushPreset::builtInPresets()[0].id, 0));

    // Builds a new menu for each call, so the enabled states fit the order at that moment. The
    // caller owns the menu: its actions may be used only while the pointer lives, which for an
    // unnamed result is until the end of the statement.
    const auto menuOf = [&](const QString& id) {
        auto menu = std::make_unique<QMenu>();
        f.manager->fillContextMenu(*menu, id);
        return menu;
    };
    EXPECT_EQ(menuOf(ImageEditorBrushPreset::builtInPresets()[0].id)->actions().size(), 2)
        << "built-in presets are only applied and marked";
    auto first = menuOf(ids[1]);
    // B stands first in B, D, C, A, so it has nowhere to go up. Moving it down swaps it with D and
    // gives D, B, C, A.
    EXPECT_FALSE(first->findChild<QAction*>(u"image-editor-brush-preset-context-move-up"_s)->isEnabled());
    first->findChild<QAction*>(u"image-editor-brush-preset-context-move-down"_s)->trigger();
    settle();
    EXPECT_EQ(customIDs(f.model()), (std::vector<QString>{ids[3], ids[1], ids[2], ids[0]}));
    // Acting through the context menu also selects the preset it was opened for.
    EXPECT_EQ(f.manager->selection(), ImageEditorBrushPresetSelectionState::single(ids[1]));
    // The pane of a custom preset renames it; a typed name stays while the
    // same preset is selected.
    auto* nameField = f.child<QLineEdit>(u"image-editor-brush-preset-manager-name-field"_s);
    ASSERT_TRUE(nameField->isVisibleTo(f.manager));
    nameField->setText(u"  Inking  "_s);
    // Clicking the preset already selected must not fill the field from the model again, or the
    // draft would be lost.
    f.manager->clickPreset(ids[1], Qt::NoModifier);
    settle();
    EXPECT_EQ(nameField->text(), u"  Inking  "_s);
    QTest::mouseClick(f.child<QPushButton>(u"image-editor-brush-preset-manager-rename"_s), Qt::LeftButton);
    settle();
    // Index 1 is B in D, B, C, A. The spaces around the draft are trimmed before it is stored, and
    // the field then shows the stored name.
    EXPECT_EQ(f.model().brush.customBrushPresets.get()[1].name, u"Inking"_s);
    EXPECT_EQ(nameField->text(), u"Inking"_s);
    nameField->clear();
    // An empty name cannot be given, so the button is disabled while the field is empty.
    EXPECT_FALSE(f.child<QPushButton>(u"image-editor-brush-preset-manager-rename"_s)->isEnabled());
    f.manager->clickPreset(ImageEditorBrushPreset::builtInPresets()[0].id, Qt::NoModifier);
    settle();
    EXPECT_FALSE(nameField->isVisibleTo(f.manager)) << "built-in presets keep their names";

    auto last = menuOf(ids[0]);
    // A is last in D, B, C, A, so only the way up is left to it.
    EXPECT_FALSE(last->findChild<QAction*>(u"image-editor-brush-preset-context-move-down"_s)->isEnabled());

    // Deleting one that is not the editor's selected preset keeps that one.
    const std::optional<QString> editorSelection = f.model().brush.selectedBrushPresetID.get();
    // Creating and moving presets, the rename and the clicks in the sheet have left D as the
    // editor's selected preset. The manager's own selection is separate and stands on a built-in
    // preset here.
    ASSERT_EQ(editorSelection, ids[3]);
    menuOf(ids[1])->findChild<QAction*>(u"image-editor-brush-preset-context-delete"_s)->trigger();
    settle();
    // D, B, C, A without B. The rest keep their order.
    EXPECT_EQ(customIDs(f.model()), (std::vector<QString>{ids[3], ids[2], ids[0]}));
    EXPECT_EQ(f.model().brush.selectedBrushPresetID.get(), editorSelection);
    EXPECT_FALSE(f.manager->selection().selectedIDs.contains(ids[1]));
    EXPECT_EQ(f.manager->selection().selectedIDs.size(), 1u) << "the first shown preset takes the selection";
}

// Sends drag events straight to the manager view and checks which sets of files are taken: two
// files and a file with another extension are refused, a single library file is imported.
TEST(BrushPresetManagerWindow, DroppingOneLibraryFileImportsIt)
{
    ManagerWindow f;
    for (const auto& id : customIDs(f.model()))
        deleteBrushPreset(f.model(), id);
    // The odd size marks the preset, so that the imported copy can be recognised by it at the end.
    f.model().brush.brushSize = 33;
    createBrushPreset(f.model());
    QTemporaryDir folder;
    // The extension is in capitals on purpose: the match must not depend on case.
    const QString library = folder.filePath(u"set.NILTBRUSHES"_s);
    const QString other = folder.filePath(u"set.json"_s);
    ASSERT_TRUE(exportBrushPresetLibraryFile(f.model(), library, std::nullopt));
    // The same content under another extension. Its refusal below shows that the name decides and
    // not what the file holds.
    ASSERT_TRUE(QFile::copy(library, other));
    ASSERT_NO_FATAL_FAILURE(f.open());

    // Plays a whole drag: the entry shows the drop target, even for files that will be refused,
    // and the drop hides it again in either case. The mime data lives on the stack, which is
    // enough because sendEvent() returns only after the event has been handled. The result tells
    // whether the drop was accepted.
    const auto drop = [&](const QList<QUrl>& urls) {
        QMimeData data;
        data.setUrls(urls);
        const QPoint at = f.manager->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(f.manager, &enter);
        EXPECT_TRUE(f.child<QLabel>(u"image-editor-brush-preset-drop-target"_s)->isVisibleTo(f.manager));
        QDropEvent event(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(f.manager, &event);
        settle();
        EXPECT_FALSE(f.child<QLabel>(u"image-editor-brush-preset-drop-target"_s)->isVisibleTo(f.manager));
        return event.isAccepted();
    };
    // The same valid library twice: the number of files is the reason for the refusal, not their
    // content.
    EXPECT_FALSE(drop({QUrl::fromLocalFile(library), QUrl::fromLocalFile(library)}));
    EXPECT_FALSE(drop({QUrl::fromLocalFile(other)}));
    EXPECT_EQ(customIDs(f.model()).size(), 1u);

    EXPECT_TRUE(drop({QUrl::fromLocalFile(library)}));
    const std::vector<QString> ids = customIDs(f.model());
    // The import adds a preset beside the one the file was made from and does not replace it, so
    // one becomes two.
    ASSERT_EQ(ids.size(), 2u);
    EXPECT_EQ(f.model().brush.customBrushPresets.get().back().size, 33);
    // The imported preset is at the end of the custom list and is the only one selected.
    EXPECT_EQ(f.manager->selection(), ImageEditorBrushPresetSelectionState::single(ids.back()));
}

} // namespace
} // namespace nilt
