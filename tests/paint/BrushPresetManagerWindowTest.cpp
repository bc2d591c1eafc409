// The brush preset manager sheet through the real window: opened from the
// options bar's preset menu, searched, clicked with modifiers, acted on and
// closed.
#include "support/PictureLayerWindow.h"

#include "editor/paint/ImageEditorBrushPresetPanelSettings.h"
#include "editor/paint/ImageEditorBrushPresetPreferences.h"
#include "paint/ImageEditorBrushPresets.h"
#include "platform/L10n.h"
#include "ui/panels/brush-presets/ImageEditorBrushPresetImportSelectionView.h"
#include "ui/panels/brush-presets/ImageEditorBrushPresetLibraryConfirmationDialog.h"
#include "ui/panels/brush-presets/ImageEditorBrushPresetManagerView.h"
#include "ui/panels/options-bar/ImageEditorToolOptionsContent.h"

#include "paint/ImageEditorBrushPresetManager.h"
#include "ui/app/NiltProjectFilePanels.h"

#include <QAccessible>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QScrollArea>
#include <QFile>
#include <QMessageBox>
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

#include <deque>

namespace nilt {
namespace {

using namespace Qt::StringLiterals;
using test::settle;

// The editor window and its preset sheet for one test. The order of the bases counts:
// StoredBrushPresetsCleared is constructed before the window is built and destroyed after the
// window is gone.
struct ManagerWindow : test::StoredBrushPresetsCleared, test::PictureLayerWindow {
    // Null until open() succeeds, and child(), list() and the methods built on them dereference
    // it. open() sets it anew, since a test may close the sheet and open it again.
    ImageEditorBrushPresetManagerView* manager = nullptr;

    // Selects the brush tool first, so that the options bar holds the preset button, then triggers
    // the manage command and waits for the sheet. A failed ASSERT returns from this method only,
    // which is why the callers wrap it in ASSERT_NO_FATAL_FAILURE to end the test as well.
    void open()
    {
        model().tool.selectedTool = ImageEditorTool::brush;
        settle();
        auto* button = view().rootLayout()->toolOptions()->findChild<QToolButton*>(u"image-editor-brush-preset-menu"_s);
        ASSERT_TRUE(button);
        // The menu does not pop up here. The signal stands in for opening it, so that whatever
        // fills the menu on opening has run before the action is looked up.
        emit button->menu()->aboutToShow();
        auto* manage = button->menu()->findChild<QAction*>(u"image-editor-brush-preset-command-manage"_s);
        ASSERT_TRUE(manage);
        manage->trigger();
        ASSERT_TRUE(test::waitUntil([this] { return sheet() && sheet()->isVisible(); }));
        manager = sheet()->findChild<ImageEditorBrushPresetManagerView*>();
        ASSERT_TRUE(manager);
    }
    // Looked up on each call, and null while the window has no such dialog, so the wait in open()
    // tests the pointer before asking isVisible().
    QDialog* sheet() const { return window->findChild<QDialog*>(u"image-editor-brush-preset-manager-sheet"_s); }
    // Finds a widget below the manager by type and object name. The result is null when either
    // does not match.
    template <typename T>
    T* child(const QString& name) const
    {
        return manager->findChild<T*>(name);
    }
    QListWidget* list() const { return child<QListWidget>(u"image-editor-brush-preset-list"_s); }
    // Finds a row by the preset id stored under UserRole + 1. The result is null when no row
    // carries the id, for example when a search has filtered the preset out.
    QListWidgetItem* item(const QString& id) const
    {
        for (int row = 0; row < list()->count(); ++row) {
            if (list()->item(row)->data(Qt::UserRole + 1).toString() == id)
                return list()->item(row);
        }
        return nullptr;
    }
    // Sends the click to the viewport, because in Qt's item views that widget takes the mouse
    // events and visualItemRect() is given in its coordinates. If the preset is not listed, the
    // assertion fails and no click is sent.
    void click(const QString& id, Qt::KeyboardModifiers modifiers = {})
    {
        QListWidgetItem* target = item(id);
        ASSERT_TRUE(target) << id.toStdString();
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, modifiers, list()->visualItemRect(target).center());
        settle();
    }
    // The ids in the order of display. Rows without an id are skipped, which leaves out the
    // section headings and the message shown when nothing matches.
    std::vector<QString> shownIDs() const
    {
        std::vector<QString> ids;
        for (int row = 0; row < list()->count(); ++row) {
            if (const QString id = list()->item(row)->data(Qt::UserRole + 1).toString(); !id.isEmpty())
                ids.push_back(id);
        }
        return ids;
    }
    // The tests read 0 as the empty pane, 1 as the pane of a single preset and 2 as the summary of
    // several.
    int detailPage() const { return child<QStackedWidget>(u"image-editor-brush-preset-detail"_s)->currentIndex(); }
};

TEST(BrushPresetManagerWindow, SearchSelectActAndClose)
{
    ManagerWindow f;
    const auto& builtIn = ImageEditorBrushPreset::builtInPresets();
    // The custom preset is made from the brush as it stands: built-in preset 2 with its size set
    // to 50. That size later lets it pass the search for 30 and above.
    applyBrushPreset(f.model(), builtIn[2]);
    f.model().brush.brushSize = 50;
    createBrushPreset(f.model());
    settle();
    // One in total means that no custom preset was there beforehand, which the counts below rely
    // on.
    ASSERT_EQ(f.model().brush.customBrushPresets.get().size(), 1u);
    const QString customID = f.model().brush.customBrushPresets.get()[0].id;
    ASSERT_NO_FATAL_FAILURE(f.open());

    // Opens on the editor's selected preset, with the counts of everything.
    EXPECT_EQ(f.manager->selection(), ImageEditorBrushPresetSelectionState::single(customID));
    EXPECT_EQ(f.detailPage(), 1);
    EXPECT_EQ(f.child<QPushButton>(u"image-editor-brush-preset-apply"_s)->text(),
              L10n::string(u"imageEditor.action.brushPresetApply"_s));
    // Row 0 is a heading and not a preset. It is displayed in capitals, so the expected text is
    // turned to upper case too.
    EXPECT_EQ(f.list()->item(0)->text(), L10n::string(u"imageEditor.brushPreset.builtInSection"_s).toUpper());
    // The headings do not count here, so the total is the built-in presets plus the one made
    // above.
    EXPECT_EQ(f.shownIDs().size(), builtIn.size() + 1);
    // One custom preset out of the 100 there is room for.
    EXPECT_EQ(f.child<QLabel>(u"image-editor-brush-preset-count"_s)->text(),
              L10n::format(u"imageEditor.brushPreset.count"_s, qint64(1), qint64(100)));

    // A value search hides the small presets. Typed letter by letter, the
    // unfinished "size:" matches nothing on the way, so the selection ends on
    // the first preset shown.
    QTest::keyClicks(f.child<QLineEdit>(u"image-editor-brush-preset-search"_s), u"size:>=30"_s);
    settle();
    // Built-in presets 0 to 2 drop out, while the custom one passes with its size of 50.
    EXPECT_EQ(f.shownIDs(), (std::vector<QString>{builtIn[3].id, builtIn[4].id, customID}));
    EXPECT_EQ(f.manager->selection(), ImageEditorBrushPresetSelectionState::single(builtIn[3].id));

    // Shift extends from the anchor; the summary counts the one custom preset.
    f.click(builtIn[3].id);
    // The plain click before this set the anchor, so the range starts at built-in preset 3
    // wherever the search had left the selection.
    f.click(customID, Qt::ShiftModifier);
    // The range follows the rows as displayed, so built-in preset 4 is taken in without having
    // been clicked.
    EXPECT_EQ(f.manager->selection().selectedIDs, (std::set<QString>{builtIn[3].id, builtIn[4].id, customID}));
    EXPECT_EQ(f.detailPage(), 2);
    auto* favoriteAll = f.child<QPushButton>(u"image-editor-brush-preset-favorite-selected"_s);
    auto* unfavoriteAll = f.child<QPushButton>(u"image-editor-brush-preset-unfavorite-selected"_s);
    // One custom preset in the selection is enough for an export, even next to two built-in ones.
    EXPECT_TRUE(f.child<QPushButton>(u"image-editor-brush-preset-export-selected"_s)->isEnabled());
    // None of the three is a favorite yet, so there is nothing to take back. Once the other button
    // has marked them, the two buttons trade their enabled states.
    EXPECT_FALSE(unfavoriteAll->isEnabled());
    QTest::mouseClick(favoriteAll, Qt::LeftButton);
    settle();
    EXPECT_EQ(f.model().brush.favoriteBrushPresetIDs.get().size(), 3u);
    EXPECT_FALSE(favoriteAll->isEnabled());
    EXPECT_TRUE(unfavoriteAll->isEnabled());

    // Control toggles one out again; a click never applies a preset.
    f.click(builtIn[4].id, Qt::ControlModifier);
    EXPECT_EQ(f.manager->selection().selectedIDs, (std::set<QString>{builtIn[3].id, customID}));
    EXPECT_EQ(f.model().brush.brushSize.get(), 50);

    // Nothing matches: the list says so and the pane is empty.
    QTest::keyClicks(f.child<QLineEdit>(u"image-editor-brush-preset-search"_s), u" nothing-like-this"_s);
    // The keys were added to the earlier text, so the field now reads "size:>=30
    // nothing-like-this" and both parts have to match.
    settle();
    EXPECT_TRUE(f.shownIDs().empty());
    // The single row left holds the message and has no preset id, so the list counts one row while
    // shownIDs() is empty.
    ASSERT_EQ(f.list()->count(), 1);
    EXPECT_EQ(f.list()->item(0)->text(), L10n::string(u"imageEditor.brushPreset.noResults"_s));
    EXPECT_EQ(f.detailPage(), 0);
    // The full list has to come back first, or the next click would find no row for built-in
    // preset 4.
    f.child<QLineEdit>(u"image-editor-brush-preset-search"_s)->clear();
    settle();

    // Apply from the pane of one preset.
    f.click(builtIn[4].id);
    QTest::mouseClick(f.child<QPushButton>(u"image-editor-brush-preset-apply"_s), Qt::LeftButton);
    settle();
    // Size and id are checked together: the brush has taken over the preset's values, and the
    // editor also records which preset is selected.
    EXPECT_EQ(f.model().brush.brushSize.get(), builtIn[4].size);
    EXPECT_EQ(f.model().brush.selectedBrushPresetID.get(), builtIn[4].id);

    // A picture is written only when the environment variable names a folder. An ordinary run
    // skips this block.
    if (const QString folder = qEnvironmentVariable("NILT_TEST_SHOTS"); !folder.isEmpty()) {
        QDir().mkpath(folder);
        f.sheet()->grab().save(folder + u"/brush-preset-manager.png"_s);
    }
    QTest::mouseClick(f.child<QPushButton>(u"image-editor-brush-preset-done"_s), Qt::LeftButton);
    // Waits for the model's flag and not for the widget, so the test also shows that closing the
    // sheet reaches the document's state.
    ASSERT_TRUE(test::waitUntil([&] { return !f.model().documentLevel.isBrushPresetManagerPresented.get(); }));
}

TEST(BrushPresetManagerWindow, SortOrderIsRememberedAndFiltersStartAfresh)
{
    ManagerWindow f;
    ASSERT_NO_FATAL_FAILURE(f.open());
    auto* sort = f.child<QToolButton>(u"image-editor-brush-preset-sort"_s);
    emit sort->menu()->aboutToShow();
    const QList<QAction*> orders = sort->menu()->actions();
    ASSERT_EQ(orders.size(), 3);
    // On a first opening, entry 0 is the order in force. Entry 2, triggered next, is checked
    // against a name descending query.
    EXPECT_TRUE(orders[0]->isChecked());
    orders[2]->trigger();
    settle();
    const std::vector<QString> shown = f.shownIDs();
    ASSERT_FALSE(shown.empty());
    // The expected ids come from a query run over the same presets, so the test does not depend on
    // how the built-in presets are named. Apart from the order, the query keeps its defaults.
    ImageEditorBrushPresetQuery descending;
    descending.sortOrder = ImageEditorBrushPresetSortOrder::nameDescending;
    std::vector<QString> expected;
    for (const ImageEditorBrushPreset& preset : descending.visiblePresets(allBrushPresets(f.model())))
        expected.push_back(preset.id);
    EXPECT_EQ(shown, expected);
    // Makes sure that sorting moved something: the list no longer begins with the first built-in
    // preset.
    EXPECT_NE(shown.front(), ImageEditorBrushPreset::builtInPresets().front().id);
    // Read from the defaults while the sheet is still open, so the order is saved when it is
    // chosen and not when the sheet closes.
    EXPECT_EQ(
        ImageEditorBrushPresetSortOrder::nameDescending,
        ImageEditorBrushPresetPanelSettings::load(*f.model().documentLevel.workspacePreferencesDefaults).sortOrder);
    // Leaves text in the search field as the sheet closes. The next opening has to keep the sort
    // order but drop this text.
    QTest::keyClicks(f.child<QLineEdit>(u"image-editor-brush-preset-search"_s), u"72"_s);
    settle();
    // Takes the dialog's cancel route, the one Escape uses in a QDialog, where the test above
    // pressed the Done button. Both have to clear the flag in the model.
    f.sheet()->reject();
    ASSERT_TRUE(test::waitUntil([&] { return !f.model().documentLevel.isBrushPresetManagerPresented.get(); }));

    ASSERT_NO_FATAL_FAILURE(f.open());
    EXPECT_EQ(f.manager->sortOrder(), ImageEditorBrushPresetSortOrder::nameDescending);
    EXPECT_EQ(f.shownIDs(), shown) << "the search starts empty again";

    // The action bar creates a preset from the brush and selects it alone;
    // the export menu offers what the selection and the filters hold.
    const std::size_t before = f.model().brush.customBrushPresets.get().size();
    QTest::mouseClick(f.child<QPushButton>(u"image-editor-brush-preset-create"_s), Qt::LeftButton);
    settle();
    ASSERT_EQ(f.model().brush.customBrushPresets.get().size(), before + 1);
    // New presets are added at the end of the stored list, so the last one is the preset just
    // created.
    const QString created = f.model().brush.customBrushPresets.get().back().id;
    EXPECT_EQ(f.manager->selection(), ImageEditorBrushPresetSelectionState::single(created));
    QMenu* exports = f.child<QToolButton>(u"image-editor-brush-preset-export-menu"_s)->menu();
    // Emits the signal before each lookup, because the items follow the current selection and are
    // brought up to date as the menu opens. The argument is the end of the object name, such as
    // "visible".
    const auto exportItem = [&](const char* name) {
        emit exports->aboutToShow();
        return exports->findChild<QAction*>(u"image-editor-brush-preset-export-menu-"_s + QLatin1String(name));
    };
    ASSERT_TRUE(exportItem("selected"));
    EXPECT_TRUE(exportItem("selected")->isEnabled());
    // With only a built-in preset selected there is nothing to export from the selection. The
    // other two items stay enabled, since the custom preset created above is still in the list.
    f.click(ImageEditorBrushPreset::builtInPresets().front().id);
    EXPECT_FALSE(exportItem("selected")->isEnabled()) << "built-in presets are never exported";
    EXPECT_TRUE(exportItem("visible")->isEnabled());
    EXPECT_TRUE(exportItem("all")->isEnabled());

    // Grid layout: the density menu appears, tiles take the density's size,
    // and the choice outlives the sheet.
    auto* density = f.child<QToolButton>(u"image-editor-brush-preset-grid-density"_s);
    // isVisibleTo() looks only at hiding between the button and the manager, so the answer does
    // not depend on whether the window itself is on screen.
    EXPECT_FALSE(density->isVisibleTo(f.manager));
    // Two buttons, of which the second switches to the grid.
    const auto layout = f.child<QWidget>(u"image-editor-brush-preset-layout"_s)->findChildren<QToolButton*>();
    ASSERT_EQ(layout.size(), 2);
    const auto selectionBefore = f.manager->selection();
    QTest::mouseClick(layout[1], Qt::LeftButton);
    settle();
    EXPECT_TRUE(density->isVisibleTo(f.manager));
    emit density->menu()->aboutToShow();
    ASSERT_EQ(density->menu()->actions().size(), 3);
    density->menu()->actions()[2]->trigger();
    settle();
    // The third density gives icons of 80 by 80 in cells 118 high, which leaves 38 for the rest of
    // the tile.
    EXPECT_EQ(f.list()->iconSize(), QSize(80, 80));
    EXPECT_EQ(f.list()->gridSize().height(), 118);
    // A new layout and density change how the presets are drawn, not which of them are selected.
    EXPECT_EQ(f.manager->selection(), selectionBefore);
    f.sheet()->reject();
    ASSERT_TRUE(test::waitUntil([&] { return !f.model().documentLevel.isBrushPresetManagerPresented.get(); }));
    ASSERT_NO_FATAL_FAILURE(f.open());
    EXPECT_EQ(f.manager->layout(), ImageEditorBrushPresetPanelLayout::grid);
    EXPECT_EQ(f.list()->iconSize(), QSize(80, 80));
    // Stored choices outlast the sheet. Putting list and catalog order back keeps the grid and the
    // descending order from carrying over to a test that reads the same defaults.
    ImageEditorBrushPresetPanelSettings::save(*f.model().documentLevel.workspacePreferencesDefaults,
                                              ImageEditorBrushPresetPanelLayout::list);
    ImageEditorBrushPresetPanelSettings::save(*f.model().documentLevel.workspacePreferencesDefaults,
                                              ImageEditorBrushPresetSortOrder::catalog);
}

} // namespace
} // namespace nilt

namespace nilt {
namespace {

// The import or replace question once it is up.
QDialog* libraryQuestion()
{
    // Searches the application's top-level widgets, because a QDialog is a window of its own even
    // when it has a parent. If none shows up in time the result is null, so callers assert on it
    // before use.
    QDialog* found = nullptr;
    test::waitUntil([&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            // The visibility test passes over a question that is already closed but not yet
            // destroyed.
            if (widget->objectName() == u"image-editor-brush-preset-library-confirmation"_s && widget->isVisible())
                found = qobject_cast<QDialog*>(widget);
        }
        return found != nullptr;
    });
    return found;
}

// The real alerts, with the open panel answered from a list.
class AnsweringPanels : public NiltProjectFilePanels {
public:
    // Takes the place of the shared presenter while the object lives and puts the previous one
    // back at the end, so nested replacements have to end in reverse order. The test below
    // declares it after the window, which means the previous presenter is back before the window
    // is destroyed.
    AnsweringPanels() : previous_(shared()) { setShared(this); }
    ~AnsweringPanels() override { setShared(previous_); }
    // Used from the front, one for each open panel. When the queue is empty, the panel answers
    // with no file, as if it had been cancelled.
    std::deque<QUrl> answers;
    void presentOpenPanel(const ImageEditorProjectOpenPanelOptions&,
                          std::function<void(std::optional<QUrl>)> completion) override
    {
        if (answers.empty())
            return completion(std::nullopt);
        // The answer is copied and taken off the queue before the completion runs. A completion
        // that opens another panel therefore gets the next answer and not this one again.
        const QUrl answer = answers.front();
        answers.pop_front();
        completion(answer);
    }

private:
    // Not owned. It has to stay alive until the destructor hands it back.
    ImageEditorProjectFilePresenter* previous_;
};

// Copies the ids in stored order, which differs from the displayed order under a name sort. Being
// a copy, it can be looped over while the presets themselves are deleted.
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
    // Clears out the custom presets, so that the four made next stand at places 0 to 3.
    for (const auto& id : customIDs(f.model()))
        deleteBrushPreset(f.model(), id);
    for (int i = 0; i < 4; ++i)
        createBrushPreset(f.model());
    const std::vector<QString> ids = customIDs(f.model()); // A, B, C, D
    ASSERT_EQ(ids.size(), 4u);
    ASSERT_NO_FATAL_FAILURE(f.open());

    // Moving takes the preset out before putting it at the target's place.
    EXPECT_TRUE(moveBrushPreset(f.model(), ids[0], 2));
    // A is taken out, which leaves B, C, D, and goes back in at index 2: B, C, A, D.
    EXPECT_EQ(customIDs(f.model()), (std::vector<QString>{ids[1], ids[2], ids[0], ids[3]}));
    EXPECT_TRUE(moveBrushPreset(f.model(), ids[3], 1));
    // D moves from 3 to 1, so B, C, A, D becomes B, D, C, A.
    EXPECT_EQ(customIDs(f.model()), (std::vector<QString>{ids[1], ids[3], ids[2], ids[0]}));
    // Four presets have places 0 to 3, so a target of 4 is refused. The built-in preset is refused
    // as well, although its target 0 is in range.
    EXPECT_FALSE(moveBrushPreset(f.model(), ids[3], 4));
    EXPECT_FALSE(moveBrushPreset(f.model(), ImageEditorBrushPreset::builtInPresets()[0].id, 0));

    // Fills a new menu by the manager's own method without popping it up. The pointer owns the
    // menu and with it the actions, and in the one-line uses below the temporary lives until the
    // statement ends, which is long enough for trigger().
    const auto menuOf = [&](const QString& id) {
        auto menu = std::make_unique<QMenu>();
        f.manager->fillContextMenu(*menu, id);
        return menu;
    };
    EXPECT_EQ(menuOf(ImageEditorBrushPreset::builtInPresets()[0].id)->actions().size(), 2)
        << "built-in presets are only applied and marked";
    // The stored order is B, D, C, A at this point, so ids[1] is first and cannot move up.
    auto first = menuOf(ids[1]);
    EXPECT_FALSE(first->findChild<QAction*>(u"image-editor-brush-preset-context-move-up"_s)->isEnabled());
    first->findChild<QAction*>(u"image-editor-brush-preset-context-move-down"_s)->trigger();
    settle();
    // One place down turns B, D, C, A into D, B, C, A.
    EXPECT_EQ(customIDs(f.model()), (std::vector<QString>{ids[3], ids[1], ids[2], ids[0]}));
    // The sheet had opened on ids[3], the editor's preset, so it is the move command that selected
    // ids[1].
    EXPECT_EQ(f.manager->selection(), ImageEditorBrushPresetSelectionState::single(ids[1]));
    // The pane of a custom preset renames it; a typed name stays while the
    // same preset is selected.
    auto* nameField = f.child<QLineEdit>(u"image-editor-brush-preset-manager-name-field"_s);
    ASSERT_TRUE(nameField->isVisibleTo(f.manager));
    nameField->setText(u"  Inking  "_s);
    f.manager->clickPreset(ids[1], Qt::NoModifier);
    settle();
    EXPECT_EQ(nameField->text(), u"  Inking  "_s);
    QTest::mouseClick(f.child<QPushButton>(u"image-editor-brush-preset-manager-rename"_s), Qt::LeftButton);
    settle();
    // Index 1 is where ids[1] stands after the move. The spaces around the typed name are dropped
    // before it is stored, and the field then shows the stored form.
    EXPECT_EQ(f.model().brush.customBrushPresets.get()[1].name, u"Inking"_s);
    EXPECT_EQ(nameField->text(), u"Inking"_s);
    nameField->clear();
    // An empty name cannot be given to a preset, so the button is disabled as soon as the field is
    // cleared.
    EXPECT_FALSE(f.child<QPushButton>(u"image-editor-brush-preset-manager-rename"_s)->isEnabled());
    f.manager->clickPreset(ImageEditorBrushPreset::builtInPresets()[0].id, Qt::NoModifier);
    settle();
    EXPECT_FALSE(nameField->isVisibleTo(f.manager)) << "built-in presets keep their names";

    // In D, B, C, A the last place belongs to ids[0].
    auto last = menuOf(ids[0]);
    EXPECT_FALSE(last->findChild<QAction*>(u"image-editor-brush-preset-context-move-down"_s)->isEnabled());

    // Deleting one that is not the editor's selected preset keeps that one.
    const std::optional<QString> editorSelection = f.model().brush.selectedBrushPresetID.get();
    // Creating a preset also selects it in the editor, so the last of the four is still the
    // editor's. The selections made in the manager since then have not changed that.
    ASSERT_EQ(editorSelection, ids[3]);
    menuOf(ids[1])->findChild<QAction*>(u"image-editor-brush-preset-context-delete"_s)->trigger();
    settle();
    EXPECT_EQ(customIDs(f.model()), (std::vector<QString>{ids[3], ids[2], ids[0]}));
    EXPECT_EQ(f.model().brush.selectedBrushPresetID.get(), editorSelection);
    EXPECT_FALSE(f.manager->selection().selectedIDs.contains(ids[1]));
    EXPECT_EQ(f.manager->selection().selectedIDs.size(), 1u) << "the first shown preset takes the selection";
}

TEST(BrushPresetManagerWindow, DroppingOneLibraryFileImportsIt)
{
    ManagerWindow f;
    for (const auto& id : customIDs(f.model()))
        deleteBrushPreset(f.model(), id);
    // The size of 33 marks the exported preset, so that the imported one can be recognised at the
    // end.
    f.model().brush.brushSize = 33;
    createBrushPreset(f.model());
    QTemporaryDir folder;
    // The ending is in capitals, yet the drop below has to be accepted, so case must not matter.
    // The second file holds the same bytes under another ending, which leaves its name as the only
    // reason to refuse it.
    const QString library = folder.filePath(u"set.NILTBRUSHES"_s);
    const QString other = folder.filePath(u"set.json"_s);
    // No particular presets are named for the export, so the file gets the one custom preset there
    // is.
    ASSERT_TRUE(exportBrushPresetLibraryFile(f.model(), library, std::nullopt));
    ASSERT_TRUE(QFile::copy(library, other));
    ASSERT_NO_FATAL_FAILURE(f.open());

    // Sends the enter and drop events straight to the manager, since no real drag takes place. The
    // drop label has to show after the enter, even for files the drop then refuses, and be hidden
    // again afterwards. The result tells whether the drop was accepted.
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
    // Two files at once are refused, even though each would be a valid library by itself.
    EXPECT_FALSE(drop({QUrl::fromLocalFile(library), QUrl::fromLocalFile(library)}));
    EXPECT_FALSE(drop({QUrl::fromLocalFile(other)}));
    EXPECT_EQ(customIDs(f.model()).size(), 1u);

    EXPECT_TRUE(drop({QUrl::fromLocalFile(library)}));
    EXPECT_EQ(customIDs(f.model()).size(), 1u) << "nothing is installed before the question is answered";
    QDialog* question = libraryQuestion();
    ASSERT_TRUE(question);
    QTest::mouseClick(question->findChild<QPushButton*>(u"image-editor-brush-preset-library-confirm"_s),
                      Qt::LeftButton);
    settle();
    const std::vector<QString> ids = customIDs(f.model());
    // The file was exported from the preset already in the list. Importing it adds a second one at
    // the end and does not merge the two.
    ASSERT_EQ(ids.size(), 2u);
    EXPECT_EQ(f.model().brush.customBrushPresets.get().back().size, 33);
    EXPECT_EQ(f.manager->selection(), ImageEditorBrushPresetSelectionState::single(ids.back()));
}

TEST(BrushPresetManagerWindow, ImportAsksWhichPresetsFitAndResetAsksFirst)
{
    ManagerWindow f;
    AnsweringPanels panels;
    // 98 custom presets leave room for two; one of them is called Soft.
    std::vector<ImageEditorBrushPreset> custom;
    // The presets are made by hand so that ids and names are known: C0 is called Soft, C1 is Mine
    // 1, and so on up to C97.
    for (int i = 0; i < 98; ++i) {
        ImageEditorBrushPreset preset;
        preset.id = u"C%1"_s.arg(i);
        preset.name = i == 0 ? u"Soft"_s : u"Mine %1"_s.arg(i);
        custom.push_back(preset);
    }
    f.model().brush.customBrushPresets = custom;
    ImageEditorBrushPresetLibrary library;
    // Soft occurs twice, at places 0 and 3, with the same id both times. The rows of the question
    // are numbered by place, so the two can still be told apart.
    for (const QString& name : {u"Soft"_s, u"Hard"_s, u"Round"_s, u"Soft"_s, u"Ink"_s}) {
        ImageEditorBrushPreset preset;
        preset.id = name;
        preset.name = name;
        preset.size = 40;
        library.presets.push_back(preset);
    }
    QTemporaryDir folder;
    const QString path = folder.filePath(u"five.niltbrushes"_s);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(library.encoded());
    // QFile buffers what is written, so the file has to be closed before the import reads it.
    file.close();
    ASSERT_NO_FATAL_FAILURE(f.open());

    // The answer has to be queued before the command is triggered, because the replaced panel
    // calls its completion at once.
    panels.answers.push_back(QUrl::fromLocalFile(path));
    QMenu* libraryMenu = f.child<QToolButton>(u"image-editor-brush-preset-library-menu"_s)->menu();
    libraryMenu->findChild<QAction*>(u"image-editor-brush-preset-library-import"_s)->trigger();
    QDialog* question = libraryQuestion();
    ASSERT_TRUE(question);
    // The number is the preset's place in the file, counted from 0.
    const auto item = [&](int i) {
        return question->findChild<QCheckBox*>(u"image-editor-brush-preset-import-item-"_s + QString::number(i));
    };
    const auto row = [&](int i) {
        return question->findChild<QWidget*>(u"image-editor-brush-preset-import-row-"_s + QString::number(i));
    };
    auto* confirm = question->findChild<QPushButton*>(u"image-editor-brush-preset-library-confirm"_s);
    auto* selectAll = question->findChild<QPushButton*>(u"image-editor-brush-preset-import-select-all"_s);
    auto* selectNone = question->findChild<QPushButton*>(u"image-editor-brush-preset-import-select-none"_s);
    auto* search = question->findChild<QLineEdit*>(u"image-editor-brush-preset-import-search"_s);
    // Checks the pointers together before they are used. Item 4 is the last of the five rows.
    ASSERT_TRUE(item(4) && confirm && selectAll && selectNone && search);
    ASSERT_TRUE(question->findChild<QLabel*>(u"image-editor-brush-preset-import-thumbnail-4"_s));

    // The first two fit and are chosen; the others wait for room. The first
    // Soft clashes with the custom one and says what it will be called.
    EXPECT_TRUE(item(0)->isChecked() && item(1)->isChecked());
    // With 98 stored and 2 chosen the limit of 100 is reached, so an unticked box stays disabled
    // until another choice is given up.
    EXPECT_FALSE(item(2)->isEnabled());
    // The spoken numbers count from 1, so item 0 is read as 1. The renamed form gives the name in
    // the file and then the name after the import.
    EXPECT_EQ(item(0)->accessibleName(),
              L10n::format(u"imageEditor.brushPreset.importSelection.renamedItem"_s, qint64(1), u"Soft"_s,
                           u"Soft"_s + L10n::string(u"imageEditor.brushPreset.copySuffix"_s)));
    EXPECT_EQ(item(1)->accessibleName(),
              L10n::format(u"imageEditor.brushPreset.importSelection.item"_s, qint64(2), u"Hard"_s));
    EXPECT_FALSE(selectAll->isEnabled()) << "no room left";

    // Nothing chosen: the import cannot be confirmed.
    QTest::mouseClick(selectNone, Qt::LeftButton);
    EXPECT_FALSE(confirm->isEnabled());
    // With nothing chosen, both places are free again and a box beyond the first two can be
    // ticked.
    EXPECT_TRUE(item(4)->isEnabled());

    // A search picks among the shown rows only; the hidden stay as they are.
    QTest::keyClicks(search, u"ink"_s);
    // The search ignores case: "ink" finds Ink in row 4 and hides the first Soft.
    EXPECT_FALSE(row(0)->isVisibleTo(question));
    EXPECT_TRUE(row(4)->isVisibleTo(question));
    QTest::mouseClick(selectAll, Qt::LeftButton);
    EXPECT_TRUE(item(4)->isChecked());
    EXPECT_TRUE(confirm->isEnabled());
    search->clear();
    // A checkbox answers on its box and label, not across the whole row.
    const auto tick = [](QCheckBox* box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2)); };
    // Ink and the second Soft now take the two free places.
    tick(item(3));
    EXPECT_TRUE(item(3)->isChecked());
    EXPECT_FALSE(item(0)->isEnabled()) << "the room is used up again";
    // Ticking boxes installs nothing. The model still holds 98 until the question is confirmed.
    EXPECT_EQ(f.model().brush.customBrushPresets.get().size(), 98u);

    if (const QString shots = qEnvironmentVariable("NILT_TEST_SHOTS"); !shots.isEmpty()) {
        QDir().mkpath(shots);
        question->grab().save(shots + u"/brush-preset-import-question.png"_s);
    }
    QTest::mouseClick(confirm, Qt::LeftButton);
    settle();
    const auto& installed = f.model().brush.customBrushPresets.get();
    ASSERT_EQ(installed.size(), 100u);
    // The chosen rows are installed in file order, so Soft from row 3 comes before Ink from row 4
    // although Ink was ticked first. This Soft gets the suffix because a stored preset has the
    // name already.
    EXPECT_EQ(installed[98].name, u"Soft"_s + L10n::string(u"imageEditor.brushPreset.copySuffix"_s));
    EXPECT_EQ(installed[99].name, u"Ink"_s);
    // Two of the five presets in the file were installed, which leaves three.
    EXPECT_EQ(f.model().workspace.statusText.get(),
              L10n::format(u"imageEditor.status.brushPresetImportedSelection"_s, qint64(2), qint64(3), qint64(0)));

    // Reset asks first; cancelling keeps every preset.
    const auto reset = [&] {
        // The signal comes first because the item's enabled state is brought up to date as the
        // menu opens.
        emit libraryMenu->aboutToShow();
        QAction* action = libraryMenu->findChild<QAction*>(u"image-editor-brush-preset-library-reset"_s);
        EXPECT_TRUE(action->isEnabled());
        action->trigger();
        // Looks for the alert by its type among the top-level widgets. If none appears in time, a
        // failure is recorded and null goes back to the caller, which asserts on it.
        QMessageBox* box = nullptr;
        EXPECT_TRUE(test::waitUntil([&] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (auto* candidate = qobject_cast<QMessageBox*>(widget); candidate && candidate->isVisible())
                    box = candidate;
            }
            return box != nullptr;
        }));
        return box;
    };
    QMessageBox* box = reset();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->informativeText(),
              L10n::format(u"imageEditor.brushPreset.resetConfirmation.message"_s, qint64(100)));
    // Prefers the standard Cancel button and falls back on the escape button, since a message box
    // with custom buttons need not have a standard one.
    QTest::mouseClick(box->button(QMessageBox::Cancel) ? box->button(QMessageBox::Cancel)
                                                       : qobject_cast<QAbstractButton*>(box->escapeButton()),
                      Qt::LeftButton);
    settle();
    EXPECT_EQ(f.model().brush.customBrushPresets.get().size(), 100u);
    box = reset();
    ASSERT_TRUE(box);
    // The confirming button is recognised by its translated label.
    for (QAbstractButton* button : box->buttons()) {
        if (button->text() == L10n::string(u"imageEditor.action.brushPresetResetLibrary"_s))
            QTest::mouseClick(button, Qt::LeftButton);
    }
    settle();
    EXPECT_TRUE(f.model().brush.customBrushPresets.get().empty());
    EXPECT_EQ(f.model().workspace.statusText.get(),
              L10n::format(u"imageEditor.status.brushPresetLibraryReset"_s, qint64(100)));
    // With no custom preset left there is nothing to reset, so the item has to be disabled the
    // next time the menu opens.
    emit libraryMenu->aboutToShow();
    EXPECT_FALSE(libraryMenu->findChild<QAction*>(u"image-editor-brush-preset-library-reset"_s)->isEnabled());

    // Replacing warns and installs only what was chosen.
    panels.answers.push_back(QUrl::fromLocalFile(path));
    libraryMenu->findChild<QAction*>(u"image-editor-brush-preset-library-replace"_s)->trigger();
    question = libraryQuestion();
    ASSERT_TRUE(question);
    // A replacement has room for the whole file, so the five presets start out ticked.
    QTest::mouseClick(question->findChild<QPushButton*>(u"image-editor-brush-preset-import-invert"_s), Qt::LeftButton);
    EXPECT_FALSE(question->findChild<QPushButton*>(u"image-editor-brush-preset-library-confirm"_s)->isEnabled())
        << "inverting all five leaves none";
    QTest::mouseClick(question->findChild<QPushButton*>(u"image-editor-brush-preset-library-cancel"_s), Qt::LeftButton);
    // libraryQuestion() takes a visible dialog, so the cancelled question has to be gone before
    // the next one is looked for.
    ASSERT_TRUE(test::waitUntil([&] { return !question->isVisible(); }));
    EXPECT_TRUE(f.model().brush.customBrushPresets.get().empty());
    // The cancelled attempt used up its answer, so the path is queued again.
    panels.answers.push_back(QUrl::fromLocalFile(path));
    libraryMenu->findChild<QAction*>(u"image-editor-brush-preset-library-replace"_s)->trigger();
    question = libraryQuestion();
    ASSERT_TRUE(question);
    // Takes the tick from Hard, the second preset, which leaves four of the five to install.
    tick(question->findChild<QCheckBox*>(u"image-editor-brush-preset-import-item-1"_s));
    QTest::mouseClick(question->findChild<QPushButton*>(u"image-editor-brush-preset-library-confirm"_s),
                      Qt::LeftButton);
    settle();
    ASSERT_EQ(f.model().brush.customBrushPresets.get().size(), 4u);
    EXPECT_EQ(f.model().brush.customBrushPresets.get()[0].name, u"Soft"_s) << "old names are gone, no suffix";
}

TEST(BrushPresetManagerWindow, PaneOfACustomPresetOrdersUpdatesDuplicatesAndDeletes)
{
    ManagerWindow f;
    for (const auto& id : customIDs(f.model()))
        deleteBrushPreset(f.model(), id);
    // Both presets are made at size 30, so a stored 77 further down can only come from the update.
    f.model().brush.brushSize = 30;
    createBrushPreset(f.model());
    createBrushPreset(f.model());
    const std::vector<QString> ids = customIDs(f.model());
    ASSERT_NO_FATAL_FAILURE(f.open());
    // Completes the object name from its last part: "move-up" finds
    // image-editor-brush-preset-detail-move-up.
    const auto button = [&](const char* name) {
        return f.child<QPushButton>(u"image-editor-brush-preset-detail-"_s + QLatin1String(name));
    };

    // Built-in presets show none of a custom preset's commands.
    f.click(ImageEditorBrushPreset::builtInPresets()[0].id);
    // The buttons are hidden for a built-in preset but still exist, so each can be looked up and
    // asked.
    for (const char* name : {"export", "duplicate", "delete", "update", "move-up"})
        EXPECT_FALSE(button(name)->isVisibleTo(f.manager)) << name;

    f.click(ids[0]);
    for (const char* name : {"export", "duplicate", "delete", "update", "move-up", "move-down"})
        EXPECT_TRUE(button(name)->isVisibleTo(f.manager)) << name;
    EXPECT_FALSE(button("move-up")->isEnabled()) << "the first custom preset";
    if (const QString shots = qEnvironmentVariable("NILT_TEST_SHOTS"); !shots.isEmpty()) {
        QDir().mkpath(shots);
        f.sheet()->grab().save(shots + u"/brush-preset-custom-pane.png"_s);
    }
    QTest::mouseClick(button("move-down"), Qt::LeftButton);
    settle();
    EXPECT_EQ(customIDs(f.model()), (std::vector<QString>{ids[1], ids[0]}));
    EXPECT_EQ(f.manager->selection(), ImageEditorBrushPresetSelectionState::single(ids[0]))
        << "moves keep the selection";
    // ids[0] now has the last of two places, so the two move buttons have traded their enabled
    // states.
    EXPECT_FALSE(button("move-down")->isEnabled());
    EXPECT_TRUE(button("move-up")->isEnabled());

    // Update stores the brush as it is now.
    f.model().brush.brushSize = 77;
    QTest::mouseClick(button("update"), Qt::LeftButton);
    settle();
    // Index 1 is the place of ids[0] after the move down, and ids[0] is still the selected preset.
    EXPECT_EQ(f.model().brush.customBrushPresets.get()[1].size, 77);

    // The copy becomes the manager's selection, not the editor's.
    const std::optional<QString> editorSelection = f.model().brush.selectedBrushPresetID.get();
    QTest::mouseClick(button("duplicate"), Qt::LeftButton);
    settle();
    const std::vector<QString> afterCopy = customIDs(f.model());
    // The copy goes to the end of the stored list, so the last id is the copy's. Its size of 77,
    // checked below, shows that it was made from the updated preset.
    ASSERT_EQ(afterCopy.size(), 3u);
    EXPECT_EQ(f.manager->selection(), ImageEditorBrushPresetSelectionState::single(afterCopy.back()));
    EXPECT_EQ(f.model().brush.selectedBrushPresetID.get(), editorSelection);
    EXPECT_EQ(f.model().brush.customBrushPresets.get().back().size, 77);

    // The context menu offers the same on a custom preset.
    QMenu menu;
    f.manager->fillContextMenu(menu, ids[1]);
    ASSERT_TRUE(menu.findChild<QAction*>(u"image-editor-brush-preset-context-duplicate"_s));
    ASSERT_TRUE(menu.findChild<QAction*>(u"image-editor-brush-preset-context-update"_s));
    // Rename opens no dialog of its own. It selects the preset and puts the keyboard focus in the
    // name field of the pane.
    menu.findChild<QAction*>(u"image-editor-brush-preset-context-rename"_s)->trigger();
    settle();
    EXPECT_EQ(f.manager->selection(), ImageEditorBrushPresetSelectionState::single(ids[1]));
    EXPECT_TRUE(f.child<QLineEdit>(u"image-editor-brush-preset-manager-name-field"_s)->hasFocus());

    // The rename command left ids[1] selected, so the pane's delete button acts on that preset.
    // ids[0] and its copy remain.
    QTest::mouseClick(button("delete"), Qt::LeftButton);
    settle();
    EXPECT_EQ(customIDs(f.model()), (std::vector<QString>{ids[0], afterCopy.back()}));
}

TEST(BrushPresetManagerWindow, DraggingACustomPresetOntoAnotherReordersTheStoredList)
{
    ManagerWindow f;
    for (const auto& id : customIDs(f.model()))
        deleteBrushPreset(f.model(), id);
    for (int i = 0; i < 4; ++i)
        createBrushPreset(f.model());
    const std::vector<QString> ids = customIDs(f.model()); // A, B, C, D
    ASSERT_NO_FATAL_FAILURE(f.open());
    // Item views take drag events on the viewport, and the positions below are in its coordinates.
    QWidget* surface = f.list()->viewport();
    // Worked out on each call, because the rows change places after a drop. The preset has to be
    // listed, since item() gives null otherwise.
    const auto at = [&](const QString& id) { return f.list()->visualItemRect(f.item(id)).center(); };
    // Hovers over `over`, then drops there; answers whether the drop was taken.
    const auto dragOnto = [&](const QString& text, const QString& over) {
        // A reordering drag carries the preset id as plain text. Enter, move and drop follow one
        // another in the order Qt delivers them.
        QMimeData data;
        data.setText(text);
        QDragEnterEvent enter(at(over), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(surface, &enter);
        QDragMoveEvent move(at(over), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(surface, &move);
        // Has to be read between the move and the drop, because the drop clears the target.
        const bool highlighted = f.manager->reorderDropTargetID() == over;
        QDropEvent drop(at(over), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(surface, &drop);
        settle();
        EXPECT_FALSE(f.manager->reorderDropTargetID()) << "cleared after the drop";
        // True only if the row was marked during the hover and the drop was accepted as well.
        return highlighted && drop.isAccepted();
    };
    // The value under UserRole + 3 goes with rows that can be dragged. It is built from the
    // preset's id and is absent on built-in presets and, further down, under a name sort.
    EXPECT_EQ(f.item(ids[0])->data(Qt::UserRole + 3).toString(), u"image-editor-brush-preset-reorder-"_s + ids[0]);
    EXPECT_FALSE(f.item(ImageEditorBrushPreset::builtInPresets()[0].id)->data(Qt::UserRole + 3).isValid());

    // Down lands after the target, up before it; the order is stored.
    EXPECT_TRUE(dragOnto(ids[0], ids[2]));
    // A from place 0 lands after C: A, B, C, D becomes B, C, A, D.
    EXPECT_EQ(customIDs(f.model()), (std::vector<QString>{ids[1], ids[2], ids[0], ids[3]}));
    EXPECT_EQ(f.manager->selection(), ImageEditorBrushPresetSelectionState::single(ids[0]));
    EXPECT_TRUE(dragOnto(ids[3], ids[1]));
    // D from the last place lands before B: B, C, A, D becomes D, B, C, A.
    EXPECT_EQ(customIDs(f.model()), (std::vector<QString>{ids[3], ids[1], ids[2], ids[0]}));
    // Loaded from the defaults again, so the new order has been written to storage and not just
    // changed in the model.
    const auto stored = ImageEditorBrushPresetPreferences::load(*f.model().documentLevel.workspacePreferencesDefaults);
    ASSERT_EQ(stored.presets.size(), 4u);
    EXPECT_EQ(stored.presets[0].id, ids[3]);

    // Onto itself, two at once, or a built-in preset: nothing moves.
    const std::vector<QString> before = customIDs(f.model());
    EXPECT_FALSE(dragOnto(ids[1], ids[1]));
    // ids[0] is a valid target, so here and in the next line the dragged text is the reason for
    // the refusal.
    EXPECT_FALSE(dragOnto(ids[1] + u'\n' + ids[2], ids[0]));
    EXPECT_FALSE(dragOnto(ImageEditorBrushPreset::builtInPresets()[0].id, ids[0]));
    EXPECT_EQ(customIDs(f.model()), before);

    // A library file dropped on the list still imports.
    QTemporaryDir folder;
    const QString library = folder.filePath(u"set.niltbrushes"_s);
    ASSERT_TRUE(exportBrushPresetLibraryFile(f.model(), library, std::nullopt));
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(library)});
    // The events go to the same viewport as before. What differs from a reordering drag is the
    // payload, urls in place of text, and the copy action.
    QDragEnterEvent enter(at(ids[0]), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(surface, &enter);
    QDropEvent fileDrop(at(ids[0]), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(surface, &fileDrop);
    QDialog* question = libraryQuestion();
    ASSERT_TRUE(question);
    // Turning the question down leaves the presets as they were, which the last comparison with
    // the earlier order relies on.
    question->reject();
    ASSERT_TRUE(test::waitUntil([&] { return !question->isVisible(); }));

    // Under a name sort the stored order is not what is shown: no dragging.
    auto* sort = f.child<QToolButton>(u"image-editor-brush-preset-sort"_s);
    emit sort->menu()->aboutToShow();
    sort->menu()->actions()[1]->trigger();
    settle();
    EXPECT_FALSE(f.item(ids[0])->data(Qt::UserRole + 3).isValid());
    // These are the two presets of the first accepted drag, refused now that the list is sorted by
    // name.
    EXPECT_FALSE(dragOnto(ids[0], ids[2]));
    EXPECT_EQ(customIDs(f.model()), before);
    // The sort order is stored, so it is put back for whatever reads the same defaults next.
    ImageEditorBrushPresetPanelSettings::save(*f.model().documentLevel.workspacePreferencesDefaults,
                                              ImageEditorBrushPresetSortOrder::catalog);
}

TEST(BrushPresetImportQuestion, NoRoomDisablesEverythingAndSortingNeitherSelectsNorNotifies)
{
    // The question is built from a hand-made inspection, so no editor window or library file is
    // needed.
    ImageEditorBrushPresetLibraryInspection inspection;
    for (const QString& name : {u"b"_s, u"A"_s, u"a"_s}) {
        ImageEditorBrushPreset preset;
        preset.id = name;
        preset.name = name;
        inspection.presetPreviews.push_back(preset);
    }
    // installableCount keeps its default here, which the first dialog treats as no room. It is set
    // to 3 for the second one.
    inspection.presetCount = 3;
    ImageEditorBrushPresetLibraryConfirmation confirmation;
    confirmation.inspection = inspection;

    // Append with 100 custom presets: no room at all.
    {
        ImageEditorBrushPresetLibraryConfirmationDialog full(confirmation);
        full.show();
        EXPECT_TRUE(full.selectionView().selectedIndexes().empty());
        EXPECT_FALSE(full.confirmButton()->isEnabled());
        // Without room, even the buttons that would only clear or invert the choice are disabled.
        for (const char* name : {"item-0", "item-2", "select-all", "select-none", "invert"})
            EXPECT_FALSE(
                full.findChild<QWidget*>(u"image-editor-brush-preset-import-"_s + QLatin1String(name))->isEnabled())
                << name;
        EXPECT_EQ(full.findChild<QLabel*>(u"image-editor-brush-preset-import-summary"_s)->text(),
                  L10n::format(u"imageEditor.brushPreset.importSelection.summary"_s, qint64(0), qint64(3), qint64(3),
                               qint64(0)));
    }

    inspection.installableCount = 3;
    // The confirmation holds its own copy of the inspection, so the new count has to be assigned
    // again before the second dialog is made.
    confirmation.inspection = inspection;
    ImageEditorBrushPresetLibraryConfirmationDialog dialog(confirmation);
    dialog.show();
    ImageEditorBrushPresetImportSelectionView& view = dialog.selectionView();
    int notified = 0;
    // Set after the dialog has been built, so the choice it starts with is not counted.
    view.setOnSelectionChange([&](const auto&) { ++notified; });
    const auto row = [&](int i) {
        return dialog.findChild<QWidget*>(u"image-editor-brush-preset-import-row-"_s + QString::number(i));
    };
    // settle() lets the layout place the rows before their y() is read. The result lists file
    // places from top to bottom, so {1, 2, 0} means that row 1 is uppermost.
    const auto rowOrder = [&] {
        settle();
        std::vector<int> order{0, 1, 2};
        std::ranges::sort(order, [&](int a, int b) { return row(a)->y() < row(b)->y(); });
        return order;
    };
    auto* sort = dialog.findChild<QComboBox*>(u"image-editor-brush-preset-import-sort"_s);
    sort->setCurrentIndex(1); // name ascending
    // The names b, A, a at places 0, 1, 2 are shown as A, a, b.
    EXPECT_EQ(rowOrder(), (std::vector<int>{1, 2, 0}));
    QTest::keyClicks(dialog.findChild<QLineEdit*>(u"image-editor-brush-preset-import-search"_s), u"zzz"_s);
    EXPECT_FALSE(row(0)->isVisibleTo(&dialog));
    // The content of the scroll area keeps a height of at least 188 even when the search leaves no
    // row.
    EXPECT_GE(dialog.findChild<QScrollArea*>(u"image-editor-brush-preset-import-list"_s)->widget()->height(), 188);
    EXPECT_EQ(notified, 0) << "sorting and searching change no selection";
    // No name matches the search, yet the three presets stay chosen. Hiding a row does not take
    // its tick away.
    EXPECT_EQ(view.selectedIndexes(), (ImageEditorBrushPresetImportSelectionView::IndexSet{0, 1, 2}));
    // The row of item 0 has to be shown again before it can be clicked.
    dialog.findChild<QLineEdit*>(u"image-editor-brush-preset-import-search"_s)->clear();
    auto* first = dialog.findChild<QCheckBox*>(u"image-editor-brush-preset-import-item-0"_s);
    // The click lands near the left edge, on the box itself. It unticks item 0, which leaves 1 and
    // 2 and has to notify exactly once.
    QTest::mouseClick(first, Qt::LeftButton, {}, QPoint(6, first->height() / 2));
    EXPECT_EQ(notified, 1);
    EXPECT_EQ(view.selectedIndexes(), (ImageEditorBrushPresetImportSelectionView::IndexSet{1, 2}));
}

TEST(BrushPresetImportQuestion, ThumbnailsAreLeftOutOfWhatScreenReadersRead)
{
    ImageEditorBrushPresetLibraryConfirmation confirmation;
    ImageEditorBrushPreset preset;
    preset.id = u"Ink"_s;
    preset.name = u"Ink"_s;
    // One preset with room for one gives a question with a single row, numbered 0.
    confirmation.inspection.presetPreviews = {preset};
    confirmation.inspection.presetCount = 1;
    confirmation.inspection.installableCount = 1;
    ImageEditorBrushPresetLibraryConfirmationDialog dialog(confirmation);
    dialog.show();
    // Asks for the interface that a screen reader would get. A null widget gives a null interface,
    // so the assertion below also covers a failed lookup.
    QAccessibleInterface* thumbnail = QAccessible::queryAccessibleInterface(
        dialog.findChild<QWidget*>(u"image-editor-brush-preset-import-thumbnail-0"_s));
    ASSERT_TRUE(thumbnail);
    // The invisible state tells assistive tools to pass over the thumbnail, although it is drawn
    // on screen.
    EXPECT_TRUE(thumbnail->state().invisible);
    EXPECT_TRUE(thumbnail->text(QAccessible::Name).isEmpty());
    EXPECT_TRUE(thumbnail->text(QAccessible::Description).isEmpty()) << "the row's tool tip is the checkbox's to read";
    // The checkbox still names the preset.
    QAccessibleInterface* item =
        QAccessible::queryAccessibleInterface(dialog.findChild<QWidget*>(u"image-editor-brush-preset-import-item-0"_s));
    ASSERT_TRUE(item);
    EXPECT_FALSE(item->state().invisible);
    // The spoken name counts from 1, so row 0 is read as 1, followed by the preset's name.
    EXPECT_EQ(item->text(QAccessible::Name),
              L10n::format(u"imageEditor.brushPreset.importSelection.item"_s, qint64(1), u"Ink"_s));
}

} // namespace
} // namespace nilt
