// The style preset manager, the export and import panels and the import
// preview, driven through the widgets of a real editor window.
#include "editor/ImageEditorViewModel.h"
#include "editor/styles/ImageEditorLayerStyleBuiltInPresetCatalog.h"
#include "editor/styles/ImageEditorLayerStylePresetLibraryFile.h"
#include "platform/L10n.h"
#include "styles/ImageEditorLayerStylePresetLibrary.h"
#include "styles/ImageEditorLayerStyleTargets.h"
#include "support/EventLoopSupport.h"
#include "support/ViewModelTestSupport.h"
#include "ui/app/NiltEditorWindow.h"
#include "ui/commands/NiltMenuBarAdapter.h"
#include "ui/styles/ImageEditorLayerStylePresetImportPreviewSheet.h"
#include "ui/styles/ImageEditorLayerStylePresetManager.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <memory>

namespace nilt {
namespace {

using namespace Qt::StringLiterals;
using test::settle;

// Each test gets a real editor window of its own, with the custom and favourite preset lists
// emptied. Widgets are reached by object name, so the helpers find them however the panes are laid
// out, and a renamed widget shows up here as a failed lookup.
class StylePresetManagerWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        window_ = std::make_unique<NiltEditorWindow>(test::testDefaults());
        // window_ owns the window. If Qt also deleted it on close, the unique_ptr would be left
        // pointing at a dead object and TearDown would delete it a second time.
        window_->setAttribute(Qt::WA_DeleteOnClose, false);
        window_->resize(1400, 900);
        window_->show();
        window_->activateWindow();
        // Typed keys need an active window to land in. A time-out here ends SetUp and skips the
        // test body, but TearDown still runs, which works because window_ is already set.
        ASSERT_TRUE(test::waitUntil([&] { return QApplication::activeWindow() == window_.get(); }));
        settle();
        model().brush.customLayerStylePresets = {};
        model().brush.favoriteLayerStylePresetIDs = {};
    }
    void TearDown() override
    {
        // The shared test preferences keep no presets for the next test.
        model().brush.customLayerStylePresets = {};
        model().brush.favoriteLayerStylePresetIDs = {};
        // The window goes last, because model() reads through window_ and the two lists above must
        // be emptied while it still exists.
        window_.reset();
        settle();
    }

    ImageEditorViewModel& model() { return window_->viewModel(); }

    // Layer > Layer Style > Style Presets > Manage, as the menu runs it.
    ImageEditorLayerStylePresetManager* openManager()
    {
        // The action is looked up by its identifier, not by its menu text, so the test does not
        // depend on the interface language.
        QAction* manage = window_->menuBarAdapter().action(u"imageEditor.action.layerStylePresetManage"_s);
        EXPECT_NE(manage, nullptr);
        if (!manage)
            return nullptr;
        manage->trigger();
        ImageEditorLayerStylePresetManager* manager = nullptr;
        // The manager is looked up again at each poll, since it may be created or shown some turns
        // after the trigger. Waiting for visibility as well keeps a test from clicking in a window
        // that is not on screen yet.
        test::waitUntil([&] {
            manager = window_->findChild<ImageEditorLayerStylePresetManager*>();
            return manager && manager->isVisible();
        });
        return manager;
    }

    // Waits for a visible descendant of root with this object name. W may be a base class, since
    // findChildren also matches derived widgets; without an argument it looks for a push button.
    // Should several visible widgets share the name, the last one in the list is returned.
    template <typename W = QPushButton>
    W* find(QWidget* root, const QString& name)
    {
        W* widget = nullptr;
        // Rebuilt rows linger until deleted, and new ones show a turn
        // later: the visible one is the live one.
        test::waitUntil(
            [&] {
                for (W* candidate : root->findChildren<W*>(name)) {
                    if (candidate->isVisible())
                        widget = candidate;
                }
                return widget != nullptr;
            },
            2000);
        // An ASSERT macro cannot be used in a function that returns a value, so a missing widget
        // is recorded as a failure and null goes back to the caller.
        EXPECT_NE(widget, nullptr) << name.toStdString();
        return widget;
    }

    // Presses a button of any kind, as QAbstractButton covers push buttons and tool buttons alike.
    // The assertion on a disabled button leaves this helper, not the calling test, which goes on
    // with its next line.
    void click(QWidget* root, const QString& name)
    {
        if (auto* button = find<QAbstractButton>(root, name)) {
            ASSERT_TRUE(button->isEnabled()) << name.toStdString();
            QTest::mouseClick(button, Qt::LeftButton);
        }
        // Handlers may rebuild rows or open sheets in later turns of the event loop, so these are
        // let run before the caller looks at the result.
        settle();
    }

    // Dialogs are windows of their own, so they are sought among the application's top-level
    // widgets and need no known parent.
    template <typename D>
    D* waitForDialog(const QString& name)
    {
        D* dialog = nullptr;
        test::waitUntil([&] {
            for (QWidget* top : QApplication::topLevelWidgets()) {
                // The visibility check matters when a dialog is opened twice in one test, as the
                // import panel is: an earlier one that is closed but not yet deleted has the same
                // name.
                if (auto* candidate = qobject_cast<D*>(top);
                    candidate && candidate->objectName() == name && candidate->isVisible())
                    dialog = candidate;
            }
            return dialog != nullptr;
        });
        EXPECT_NE(dialog, nullptr) << name.toStdString();
        return dialog;
    }

    // Types the file's name into the panel, as a user does, and accepts it.
    static void choose(QFileDialog* panel, const QString& path)
    {
        // The folder is set first, because the bare file name entered below is resolved against
        // the panel's current directory.
        panel->setDirectory(QFileInfo(path).path());
        // This is the object name of the line edit inside Qt's own widget-based file dialog. A
        // native panel of the platform has no such child, and the assertion below would fail.
        auto* name = panel->findChild<QLineEdit*>(u"fileNameEdit"_s);
        ASSERT_NE(name, nullptr);
        name->setText(QFileInfo(path).fileName());
        // QFileDialog declares accept() as protected, so it is called by name through the
        // meta-object system. On the same thread the call runs at once, before settle().
        QMetaObject::invokeMethod(panel, "accept");
        settle();
    }

    QString status() { return model().workspace.statusText.get(); }

    std::unique_ptr<NiltEditorWindow> window_;
};

// One long session in which each step starts from what the last one left: the copy made of a
// built-in preset is the one later renamed, starred, searched for and deleted.
TEST_F(StylePresetManagerWindow, BrowsesDuplicatesRenamesFavouritesAndDeletes)
{
    ImageEditorLayerStylePresetManager* manager = openManager();
    ASSERT_NE(manager, nullptr);
    // Kept as a local list so that the ids used to build widget names stay available for the whole
    // test.
    const std::vector<ImageEditorLayerStylePreset> builtIns = ImageEditorLayerStyleBuiltInPresetCatalog::presets();

    // No custom presets: six built-in rows and the custom placeholder.
    EXPECT_EQ(manager->visibleBuiltInPresets().size(), 6u);
    EXPECT_EQ(find<QLabel>(manager, u"image-editor-layer-style-preset-list-message"_s)->text(),
              L10n::string(u"imageEditor.layerStylePreset.empty"_s));
    EXPECT_EQ(find<QLabel>(manager, u"image-editor-layer-style-preset-count"_s)->text(),
              L10n::format(u"imageEditor.layerStylePreset.count"_s, qint64(0), qint64(100)));
    // Nothing has been clicked yet, so the manager must pick a selection by itself when it opens.
    ASSERT_TRUE(manager->selectedPresetID());
    // With no custom presets there is nothing to export, and the built-in ones do not count
    // towards it.
    EXPECT_FALSE(find(manager, u"image-editor-layer-style-preset-export-all"_s)->isEnabled());

    // The detail names the selected preset's effects in their list order.
    click(manager, u"image-editor-layer-style-preset-select-"_s + builtIns[2].id);
    EXPECT_EQ(find<QLabel>(manager, u"image-editor-layer-style-preset-effects"_s)->text(),
              QStringList({L10n::string(u"imageEditor.action.layerStroke"_s),
                           L10n::string(u"imageEditor.action.layerInnerShadow"_s),
                           L10n::string(u"imageEditor.action.layerGradientOverlay"_s),
                           L10n::string(u"imageEditor.action.layerBevel"_s)})
                  .join(u" \u00B7 "_s));

    // Apply puts the preset on the layer; its row then carries the check mark.
    click(manager, u"image-editor-layer-style-preset-select-"_s + builtIns[1].id);
    EXPECT_EQ(manager->selectedPresetID(), builtIns[1].id);
    click(manager, u"image-editor-layer-style-preset-apply"_s);
    // Asks the model which preset equals the layer's style, so the check rests on the layer itself
    // and not on what the manager displays.
    const std::optional<ImageEditorLayerStylePreset> matching = matchingLayerStylePreset(model());
    ASSERT_TRUE(matching);
    EXPECT_EQ(matching->id, builtIns[1].id);
    // The label is searched for inside the row of that preset, so a check mark shown on some other
    // row would not satisfy the test.
    EXPECT_NE(find<QLabel>(find<QWidget>(manager, u"image-editor-layer-style-preset-row-"_s + builtIns[1].id),
                           u"image-editor-layer-style-preset-match"_s),
              nullptr);

    // Duplicating a built-in selects the copy, whose name can be edited.
    click(manager, u"image-editor-layer-style-preset-duplicate"_s);
    ASSERT_EQ(model().brush.customLayerStylePresets.get().size(), 1u);
    // The id is saved because the name changes below, while every later step must still reach the
    // same preset.
    const QString copyID = model().brush.customLayerStylePresets.get().front().id;
    EXPECT_EQ(manager->selectedPresetID(), copyID);
    // The copy is the sole custom preset, so it is first and last at once and none of the four
    // moves has anywhere to go.
    for (const char* move : {"top", "up", "down", "bottom"})
        EXPECT_FALSE(find<QToolButton>(manager, u"image-editor-layer-style-preset-move-"_s + QLatin1StringView(move))
                         ->isEnabled());

    // A blank name keeps Rename disabled, while Return still asks and is refused.
    QLineEdit* name = find<QLineEdit>(manager, u"image-editor-layer-style-preset-name-field"_s);
    ASSERT_NE(name, nullptr);
    // With the old name selected, the typed spaces replace it. Without this they would be added to
    // the name, which would then not be blank.
    name->selectAll();
    QTest::keyClicks(name, u"   "_s);
    EXPECT_FALSE(find(manager, u"image-editor-layer-style-preset-rename"_s)->isEnabled());
    QTest::keyClick(name, Qt::Key_Return);
    settle();
    EXPECT_EQ(status(), L10n::string(u"imageEditor.status.layerStylePresetNameRequired"_s));
    // The field is fetched again after the event loop has run, so that the test does not type into
    // one that was replaced while the refusal was handled.
    name = find<QLineEdit>(manager, u"image-editor-layer-style-preset-name-field"_s);
    name->selectAll();
    QTest::keyClicks(name, u"Night Sign"_s);
    click(manager, u"image-editor-layer-style-preset-rename"_s);
    EXPECT_EQ(model().brush.customLayerStylePresets.get().front().name, u"Night Sign"_s);
    EXPECT_EQ(find<QLineEdit>(manager, u"image-editor-layer-style-preset-name-field"_s)->text(), u"Night Sign"_s);

    // The row's star marks it; the favourites collection then lists it alone.
    click(manager, u"image-editor-layer-style-preset-favorite-"_s + copyID);
    EXPECT_TRUE(isLayerStylePresetFavorite(model(), copyID));
    click(manager, u"image-editor-layer-style-preset-collection-favorites"_s);
    EXPECT_EQ(manager->visibleCustomPresets().size(), 1u);
    // No built-in preset has been starred, so that section of the list is empty here.
    EXPECT_TRUE(manager->visibleBuiltInPresets().empty());

    // A search that finds nothing says so and leaves no selection.
    QTest::keyClicks(find<QLineEdit>(manager, u"image-editor-layer-style-preset-search"_s), u"zzz"_s);
    settle();
    EXPECT_EQ(find<QLabel>(manager, u"image-editor-layer-style-preset-list-message"_s)->text(),
              L10n::string(u"imageEditor.layerStylePreset.noResults"_s));
    // The starred copy still exists, but the search hides it, and a hidden preset may not stay
    // selected.
    EXPECT_FALSE(manager->selectedPresetID());
    EXPECT_NE(find<QLabel>(manager, u"image-editor-layer-style-preset-detail-empty"_s), nullptr);
    // The text has to go before the next steps, or it would go on filtering the list after the
    // collection is switched and the row to click would be missing.
    find<QLineEdit>(manager, u"image-editor-layer-style-preset-search"_s)->clear();
    click(manager, u"image-editor-layer-style-preset-collection-all"_s);

    // Deleting the selected preset moves the selection to the first visible one.
    click(manager, u"image-editor-layer-style-preset-select-"_s + copyID);
    click(manager, u"image-editor-layer-style-preset-delete"_s);
    EXPECT_TRUE(model().brush.customLayerStylePresets.get().empty());
    // The last custom preset is gone and the whole collection is shown without a search, so the
    // first visible row is the first built-in one.
    EXPECT_EQ(manager->selectedPresetID(), builtIns.front().id);

    click(manager, u"image-editor-layer-style-preset-done"_s);
    // Closing is read from the flag in the view model, which is what says whether the manager is
    // presented. It may change some turns after the click, hence the wait.
    EXPECT_TRUE(test::waitUntil([&] { return !model().documentLevel.isLayerStylePresetManagerPresented.get(); }));
}

// Takes one preset out to a file and back in twice, first while the original is present and then
// after it was deleted. The same path serves all three panels.
TEST_F(StylePresetManagerWindow, ExportsThroughTheSavePanelAndImportsThroughThePreview)
{
    ImageEditorLayerStylePresetManager* manager = openManager();
    ASSERT_NE(manager, nullptr);
    const ImageEditorLayerStylePreset builtIn = ImageEditorLayerStyleBuiltInPresetCatalog::presets()[2];
    click(manager, u"image-editor-layer-style-preset-select-"_s + builtIn.id);
    click(manager, u"image-editor-layer-style-preset-duplicate"_s);
    ASSERT_EQ(model().brush.customLayerStylePresets.get().size(), 1u);
    // A copy of the preset, not a reference into the list: its id and name are still compared
    // after the preset itself has been deleted.
    const ImageEditorLayerStylePreset mine = model().brush.customLayerStylePresets.get().front();

    // Export selected: the panel suggests the preset's name; saving writes it.
    click(manager, u"image-editor-layer-style-preset-export-selected"_s);
    auto* save = waitForDialog<QFileDialog>(u"image-editor-layer-style-preset-export-panel"_s);
    ASSERT_NE(save, nullptr);
    // front() on an empty list is undefined, so the test stops here if the panel suggests nothing.
    ASSERT_FALSE(save->selectedFiles().isEmpty());
    EXPECT_EQ(QFileInfo(save->selectedFiles().front()).fileName(), mine.name + u".niltstyles"_s);
    // The folder and its contents are removed when dir goes out of scope, so it has to live until
    // the second import has read the file.
    QTemporaryDir dir;
    const QString fileName = mine.name + u".niltstyles"_s;
    const QString path = dir.filePath(fileName);
    choose(save, path);
    ASSERT_TRUE(QFileInfo::exists(path));
    EXPECT_EQ(status(), L10n::format(u"imageEditor.status.layerStylePresetExported"_s, fileName));

    // Importing the file back while the preset is still there: a duplicate,
    // nothing to confirm, and cancelling changes nothing.
    const auto pick = [&] {
        // The assertions in this lambda leave the lambda alone. The test therefore checks for the
        // preview itself after each call to pick.
        click(manager, u"image-editor-layer-style-preset-import"_s);
        auto* open = waitForDialog<QFileDialog>(u"image-editor-layer-style-preset-import-panel"_s);
        ASSERT_NE(open, nullptr);
        choose(open, path);
    };
    pick();
    auto* preview = waitForDialog<QDialog>(u"image-editor-layer-style-preset-import-preview"_s);
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(find<QLabel>(preview, u"image-editor-layer-style-preset-import-file"_s)->text(), fileName);
    EXPECT_FALSE(find(preview, u"image-editor-layer-style-preset-import-confirm"_s)->isEnabled());
    EXPECT_EQ(find<QLabel>(preview, u"image-editor-layer-style-preset-import-skipped"_s)->text(),
              L10n::format(u"imageEditor.layerStylePreset.importPreview.skippedSummary"_s, qint64(1)));
    // The export has already left a message, so the text is saved to show that cancelling writes
    // no status of its own.
    const QString statusBefore = status();
    click(preview, u"image-editor-layer-style-preset-import-cancel"_s);
    // Waiting for the manager to let go of the first sheet also makes sure that the second search
    // for a preview cannot find it.
    EXPECT_TRUE(test::waitUntil([&] { return manager->importPreviewSheet() == nullptr; }));
    EXPECT_EQ(model().brush.customLayerStylePresets.get().size(), 1u);
    EXPECT_EQ(status(), statusBefore);

    // Once deleted, the same file imports it again under a new id.
    click(manager, u"image-editor-layer-style-preset-select-"_s + mine.id);
    click(manager, u"image-editor-layer-style-preset-delete"_s);
    ASSERT_TRUE(model().brush.customLayerStylePresets.get().empty());
    pick();
    preview = waitForDialog<QDialog>(u"image-editor-layer-style-preset-import-preview"_s);
    ASSERT_NE(preview, nullptr);
    QPushButton* confirm = find(preview, u"image-editor-layer-style-preset-import-confirm"_s);
    ASSERT_TRUE(confirm->isEnabled());
    EXPECT_EQ(confirm->text(), L10n::format(u"imageEditor.action.layerStylePresetImportCount"_s, qint64(1)));
    click(preview, u"image-editor-layer-style-preset-import-confirm"_s);
    ASSERT_EQ(model().brush.customLayerStylePresets.get().size(), 1u);
    EXPECT_EQ(model().brush.customLayerStylePresets.get().front().name, mine.name);
    // The file still holds the old id, so a different one here shows that an import assigns ids
    // instead of taking them over.
    EXPECT_NE(model().brush.customLayerStylePresets.get().front().id, mine.id);
    EXPECT_EQ(status(), L10n::format(u"imageEditor.status.layerStylePresetImported"_s, qint64(1), qint64(0)));
}

// The file is well-formed JSON with a format version, and what is wrong with it is the empty
// preset list. The refusal must come before a preview is built.
TEST_F(StylePresetManagerWindow, ImportOfABadFileShowsNoPreviewAndSaysWhy)
{
    ImageEditorLayerStylePresetManager* manager = openManager();
    ASSERT_NE(manager, nullptr);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"empty.niltstyles"_s);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({"formatVersion": 1, "presets": []})");
    // Closing flushes the written bytes to disk, so the import reads the complete text.
    file.close();
    click(manager, u"image-editor-layer-style-preset-import"_s);
    auto* open = waitForDialog<QFileDialog>(u"image-editor-layer-style-preset-import-panel"_s);
    ASSERT_NE(open, nullptr);
    choose(open, path);
    // choose() has already let the event loop run after accepting, so a sheet that was going to
    // open would be there by now.
    EXPECT_EQ(manager->importPreviewSheet(), nullptr);
    EXPECT_EQ(status(), L10n::string(u"imageEditor.status.layerStylePresetLibraryEmpty"_s));
}

// The preview alone, for a plan with room for only part of the file.
TEST(StylePresetImportPreview, ShowsThePlanWithCapacityRowsAndConfirmsOnce)
{
    // With 99 presets present and a limit of 100, one place is left. X repeats the name and style
    // of E3 and is a duplicate despite its own id, Y takes the last place, and Z finds none.
    std::vector<ImageEditorLayerStylePreset> existing;
    for (int i = 0; i < 99; ++i)
        existing.push_back(ImageEditorLayerStylePreset{u"E%1"_s.arg(i), u"Existing %1"_s.arg(i), {}}.sanitized());
    const std::vector<ImageEditorLayerStylePreset> file{
        {u"X"_s, u"Existing 3"_s, {}}, {u"Y"_s, u"New one"_s, {}}, {u"Z"_s, QString(200, u'w'), {}}};
    ImageEditorLayerStylePresetImportRequest request{QUuid::createUuid(), u"/tmp/a.niltstyles"_s,
                                                     planLayerStylePresetImport(existing, file, 100)};
    int imports = 0;
    ImageEditorLayerStylePresetImportPreviewSheet sheet(request, [&] { ++imports; });
    sheet.show();
    // Reads the number in one summary tile, found by its name and then by the label inside it. A
    // missing tile is not handled, so a wrong name ends in a null access.
    const auto value = [&](const char* tile) {
        return sheet.findChild<QWidget*>(u"image-editor-layer-style-preset-import-tile-"_s + QLatin1StringView(tile))
            ->findChild<QLabel*>(u"value"_s)
            ->text();
    };
    EXPECT_EQ(value("total"), u"3"_s);
    EXPECT_EQ(value("importable"), u"1"_s);
    EXPECT_EQ(value("duplicate"), u"1"_s);
    EXPECT_EQ(value("capacity"), u"1"_s);
    // Outcomes in file order, not grouped by kind: row 0 is X, row 1 is Y and row 2 is Z.
    const QString outcomes[] = {u"duplicate"_s, u"importable"_s, u"capacity"_s};
    for (int i = 0; i < 3; ++i) {
        auto* row = sheet.findChild<QWidget*>(u"image-editor-layer-style-preset-import-item-"_s + QString::number(i));
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->findChild<QLabel*>(u"outcome"_s)->text(),
                  L10n::string(u"imageEditor.layerStylePreset.importPreview.outcome."_s + outcomes[i]));
        // The height is the same for the row with the 200-letter name, so a long name must not
        // wrap and push the other rows down.
        EXPECT_EQ(row->height(), 30);
    }
    EXPECT_LE(sheet.findChild<QWidget*>(u"image-editor-layer-style-preset-import-items"_s)->height(), 190);
    // Return alone must start the import and close the sheet. The counter would show 2 if the key
    // press reached the callback by two routes.
    QTest::keyClick(&sheet, Qt::Key_Return);
    EXPECT_EQ(imports, 1);
    EXPECT_EQ(sheet.result(), QDialog::Accepted);
}

} // namespace
} // namespace nilt
