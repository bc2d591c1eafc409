// The component library as the editor window shows it: the sidebar tab, the
// tiles, the buttons' enabled states, the theme picker and the drag payload.
#include "ComponentTestSupport.h"
#include "support/EventLoopSupport.h"

#include "canvas/ImageEditorCanvasMapping.h"
#include "components/NiltComponentInsertion.h"
#include "components/NiltComponentThemeSnapshots.h"
#include "editor/components/NiltLeftSidebarTab.h"
#include "panels/NiltWorkspaceInputMode.h"
#include "ui/assembly/ImageEditorRootLayout.h"
#include "ui/canvas/ImageEditorCanvasView.h"
#include "ui/components/NiltComponentLibraryPanel.h"
#include "ui/workspace/ImageEditorView.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace nilt {
namespace {

using test::settle;
using Kind = NiltComponentKind;

struct Window {
    std::shared_ptr<ImageEditorViewModel> viewModel = test::makeViewModel(QSizeF(1000, 800));
    ImageEditorViewModel& vm = *viewModel;
    // Declared after viewModel because it is built from it; members are destroyed in reverse
    // order, so the view goes first.
    std::unique_ptr<ImageEditorView> view = std::make_unique<ImageEditorView>(viewModel, test::testDefaults());

    Window()
    {
        // The window is shown and the event loop settled before a test looks for widgets, since a
        // click needs widgets that are laid out and visible.
        view->resize(1400, 900);
        view->show();
        settle();
    }
    template <typename T = QWidget>
    T* find(const QString& name) const
    {
        return view->findChild<T*>(name);
    }
    // Finds the widget by object name and sends a real mouse click, so layout and enabled state
    // matter as they do for a user. The ASSERT leaves just this function when the name is unknown;
    // the test itself runs on with a failure recorded.
    void click(const QString& name)
    {
        QWidget* widget = find(name);
        ASSERT_TRUE(widget) << name.toStdString();
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
        settle();
    }
    // The name must belong to an existing widget, because the result is dereferenced without a
    // check.
    bool enabled(const char* name) const { return find(QString::fromLatin1(name))->isEnabled(); }
    // Goes through the tab button instead of setting the workspace value, so the panel is shown
    // the way a user reaches it.
    void showComponents()
    {
        click(QStringLiteral("nilt-left-sidebar-tab-components"));
        ASSERT_EQ(vm.workspace.selectedLeftSidebarTab.get(), NiltLeftSidebarTab::components);
    }
};

TEST(LibraryPanelWindow, TheTabShowsThePanelAndATileClickInsertsItsKindCentred)
{
    Window w;
    // Set before the tab changes, so that the last check can tell a kept tool from a default one.
    w.vm.tool.selectedTool = ImageEditorTool::brush;
    w.showComponents();
    auto* panel = w.find<NiltComponentLibraryPanel>(QStringLiteral("nilt-component-library-panel"));
    ASSERT_TRUE(panel && panel->isVisible());
    // While the components tab is open, the input mode is the library and not the brush, although
    // the brush is still the selected tool.
    EXPECT_EQ(workspaceInputMode(w.vm).kind, NiltWorkspaceInputMode::Case::componentLibrary);

    // Every kind has exactly one tile.
    for (Kind kind : allCases<Kind>())
        EXPECT_TRUE(w.find(QStringLiteral("nilt-component-library-item-") + toString(kind)))
            << toString(kind).toStdString();

    w.click(QStringLiteral("nilt-component-library-item-iconButton"));
    const ImageEditorDocument& document = w.vm.document.get();
    // Insertion selects the new group, which is how this test and the ones below get hold of what
    // a tile click made.
    const auto group = document.selectedLayer();
    ASSERT_TRUE(group && group->niltComponentInstance);
    EXPECT_EQ(group->niltComponentInstance->kind, Kind::iconButton);
    EXPECT_EQ(w.vm.workspace.statusText.get(),
              L10n::format(QStringLiteral("nilt.component.status.inserted"), localizedTitle(Kind::iconButton)));
    // Centred: a 44 × 44 button on 1000 × 800 starts at (478, 378).
    bool found = false;
    // Looks at the first shape child of the new group. Its frame is compared in document
    // coordinates: (1000 − 44) / 2 = 478 and (800 − 44) / 2 = 378.
    for (const ImageEditorLayer& layer : document.layers)
        if (layer.groupID == group->id && layer.isShapeLayer()) {
            EXPECT_EQ(layer.frame.topLeft(), QPointF(478, 378));
            found = true;
            break;
        }
    // Without this, a group with no shape child would pass, as the check inside the loop would not
    // run.
    EXPECT_TRUE(found);
    // The selected tool is kept for when the tools tab comes back.
    w.click(QStringLiteral("nilt-left-sidebar-tab-tools"));
    EXPECT_EQ(workspaceInputMode(w.vm),
              (NiltWorkspaceInputMode{NiltWorkspaceInputMode::Case::tool, ImageEditorTool::brush, {}}));
}

TEST(LibraryPanelWindow, ButtonsFollowTheSelectionAndTheLocalTokens)
{
    Window w;
    w.showComponents();
    // Nothing selected, no local tokens.
    EXPECT_TRUE(w.enabled("nilt-component-theme-copy-tokens"));
    EXPECT_TRUE(w.enabled("nilt-component-theme-import-tokens"));
    EXPECT_FALSE(w.enabled("nilt-component-theme-clear-tokens"));
    EXPECT_FALSE(w.enabled("nilt-component-theme-refresh-tokens"));
    EXPECT_FALSE(w.enabled("nilt-component-theme-apply"));

    // Set on the view model, not through the panel; settle then gives the panel the chance to
    // update its buttons.
    w.vm.workspace.niltLocalThemeTokenSnapshot = builtInTokenSnapshot(NiltComponentTheme::chakraUI);
    settle();
    EXPECT_TRUE(w.enabled("nilt-component-theme-clear-tokens"));
    // Local tokens alone are not enough for refresh, as the document holds no component yet.
    EXPECT_FALSE(w.enabled("nilt-component-theme-refresh-tokens"));

    // The inserted card records the local tokens, so refresh has work.
    w.click(QStringLiteral("nilt-component-library-item-card"));
    EXPECT_TRUE(w.enabled("nilt-component-theme-refresh-tokens"));
    EXPECT_TRUE(w.enabled("nilt-component-theme-apply"));
    EXPECT_TRUE(w.enabled("nilt-component-instance-make-master"));
    // The selection is the group itself, not a child that could be kept, and no link exists that
    // could be synced.
    EXPECT_FALSE(w.enabled("nilt-component-theme-keep-local"));
    EXPECT_FALSE(w.enabled("nilt-component-instance-sync"));

    // One shape inside the component: keep local on, apply still on (its
    // parent is the component).
    const QUuid group = *w.vm.document.get().selectedLayerID;
    QUuid child;
    // The loop has no break, so with several shapes the last one in the list is used.
    for (const ImageEditorLayer& layer : w.vm.document.get().layers)
        if (layer.groupID == group && layer.isShapeLayer())
            child = layer.id;
    w.vm.document.modify([&](ImageEditorDocument& d) {
        d.selectedLayerID = child;
        d.selectedLayerIDs = {child};
    });
    settle();
    EXPECT_TRUE(w.enabled("nilt-component-theme-keep-local"));
    w.click(QStringLiteral("nilt-component-theme-keep-local"));
    EXPECT_TRUE(w.vm.document.get().layers.front().id != child);
    for (const ImageEditorLayer& layer : w.vm.document.get().layers)
        if (layer.id == child) {
            // The button set the flag on the child itself, not on its group.
            EXPECT_TRUE(layer.isNiltThemeOverride);
        }

    // Make master, then a second card links to it.
    w.click(QStringLiteral("nilt-component-instance-make-master"));
    EXPECT_EQ(w.vm.workspace.niltActiveMasterID.get(), group);
    // Inserting moves the selection to the new card, which gives link a target other than the
    // master.
    w.click(QStringLiteral("nilt-component-library-item-card"));
    ASSERT_TRUE(w.enabled("nilt-component-instance-link"));
    w.click(QStringLiteral("nilt-component-instance-link"));
    EXPECT_EQ(w.vm.document.get().selectedLayer()->niltComponentInstance->masterID, group);
    EXPECT_TRUE(w.enabled("nilt-component-instance-sync"));
    EXPECT_TRUE(w.enabled("nilt-component-instance-detach"));
}

TEST(LibraryPanelWindow, SyncFromTheMasterKeepsAnInstancesKeptChildAndItsOwnContent)
{
    Window w;
    w.showComponents();
    // Returns a copy, so a layer read here keeps its values through later writes; the before and
    // after comparison below depends on that. An unknown id gives a default layer.
    const auto layer = [&](const QUuid& id) {
        for (const ImageEditorLayer& each : w.vm.document.get().layers)
            if (each.id == id)
                return each;
        return ImageEditorLayer{};
    };
    // Direct children in list order; the group itself is not included.
    const auto children = [&](const QUuid& group) {
        std::vector<QUuid> ids;
        for (const ImageEditorLayer& each : w.vm.document.get().layers)
            if (each.groupID == group)
                ids.push_back(each.id);
        return ids;
    };
    const auto select = [&](const QUuid& id) {
        w.vm.document.modify([&](ImageEditorDocument& d) {
            d.selectedLayerID = id;
            d.selectedLayerIDs = {id};
        });
        settle();
    };
    // Two cards, the first made master and the second linked to it. Each click on the tile selects
    // the new group, so the id must be read before the next insertion.
    w.click(QStringLiteral("nilt-component-library-item-card"));
    const QUuid master = *w.vm.document.get().selectedLayerID;
    w.click(QStringLiteral("nilt-component-instance-make-master"));
    w.click(QStringLiteral("nilt-component-library-item-card"));
    const QUuid instance = *w.vm.document.get().selectedLayerID;
    w.click(QStringLiteral("nilt-component-instance-link"));

    // In the instance: one shape kept local, one text edited and moved.
    QUuid kept, edited;
    // Takes the first shape and the first text; the isNull checks stop later children from
    // replacing them.
    for (const QUuid& id : children(instance)) {
        if (layer(id).isShapeLayer() && kept.isNull())
            kept = id;
        else if (layer(id).textContent() && edited.isNull())
            edited = id;
    }
    ASSERT_FALSE(kept.isNull());
    ASSERT_FALSE(edited.isNull());
    select(kept);
    w.click(QStringLiteral("nilt-component-theme-keep-local"));
    ASSERT_TRUE(layer(kept).isNiltThemeOverride);
    // A copy of the content before the sync, compared as a whole afterwards, so a change to any
    // part that its equality covers would show.
    const ImageEditorShapeContent keptShape = *layer(kept).shapeContent();
    w.vm.document.modify([&](ImageEditorDocument& d) {
        for (ImageEditorLayer& each : d.layers.editAll())
            if (each.id == edited) {
                // The content is copied, changed and put back as a new kind, so the text's colour
                // and weight stay as they were and just the words differ.
                ImageEditorTextContent text = *each.textContent();
                text.text = QStringLiteral("Own words");
                each.kind = ImageEditorLayerKind::Text{text};
                each.name = QStringLiteral("Own name");
                // Moves the text off its original place by 7 and 3, so a sync that copied the
                // master's layout would be noticed.
                each.frame.translate(7, 3);
            }
    });
    // Taken after the edits, so it holds the instance's own name and frame, which the sync must
    // leave alone.
    const ImageEditorLayer editedBefore = layer(edited);

    // The master takes another theme; Sync from the instance spreads it.
    select(master);
    auto* picker = w.find<QPushButton>(QStringLiteral("nilt-component-theme-picker"));
    // The menu lists the themes in enum order, so the enum value serves as the index; the picker
    // test below checks that order. Triggering the action picks the theme for the workspace, and
    // the apply click then puts it on the master.
    picker->menu()->actions()[int(NiltComponentTheme::radixThemes)]->trigger();
    settle();
    w.click(QStringLiteral("nilt-component-theme-apply"));
    // The sync is started from the instance, so the new theme has to be fetched from the master's
    // record.
    select(instance);
    ASSERT_TRUE(w.enabled("nilt-component-instance-sync"));
    w.click(QStringLiteral("nilt-component-instance-sync"));

    EXPECT_EQ(layer(instance).niltComponentInstance->theme, NiltComponentTheme::radixThemes);
    EXPECT_EQ(layer(instance).niltComponentInstance->masterID, master);
    // The kept shape still has its old colours although the instance's record now names the new
    // theme.
    EXPECT_EQ(*layer(kept).shapeContent(), keptShape) << "a kept child keeps its colours";
    EXPECT_TRUE(layer(kept).isNiltThemeOverride);
    const ImageEditorLayer editedAfter = layer(edited);
    EXPECT_EQ(editedAfter.textContent()->text, QStringLiteral("Own words"));
    EXPECT_EQ(editedAfter.name, editedBefore.name);
    EXPECT_EQ(editedAfter.frame, editedBefore.frame);
    // Its colour is the master's, of the same kind of text.
    for (const QUuid& id : children(master))
        if (const auto text = layer(id).textContent(); text && text->isBold == editedAfter.textContent()->isBold) {
            EXPECT_EQ(editedAfter.textContent()->color, text->color);
        }
    EXPECT_EQ(children(instance).size(), children(master).size()) << "no child added or removed";
}

TEST(LibraryPanelWindow, ATileIsAnAccessibleButtonSelectedWhileItsKindIsSelected)
{
    Window w;
    w.showComponents();
    // Queries the tiles through Qt's accessibility interface, as a screen reader would. The same
    // two interfaces are read again after the insertion, so their state must follow the document.
    QAccessibleInterface* card =
        QAccessible::queryAccessibleInterface(w.find(QStringLiteral("nilt-component-library-item-card")));
    QAccessibleInterface* badge =
        QAccessible::queryAccessibleInterface(w.find(QStringLiteral("nilt-component-library-item-badge")));
    ASSERT_TRUE(card && badge);
    EXPECT_EQ(card->role(), QAccessible::Button);
    EXPECT_FALSE(card->state().selected);
    // Pressing inserts, like a click; the inserted kind's tile is selected.
    card->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    settle();
    ASSERT_TRUE(w.vm.document.get().selectedLayer());
    EXPECT_EQ(w.vm.document.get().selectedLayer()->niltComponentInstance->kind, Kind::card);
    EXPECT_TRUE(card->state().selected);
    // A tile is marked for its own kind, so the badge stays unmarked while a card is selected.
    EXPECT_FALSE(badge->state().selected);
}

TEST(LibraryPanelWindow, ThePickerListsTheThemesAndItsLabelFollowsUndo)
{
    Window w;
    w.showComponents();
    auto* picker = w.find<QPushButton>(QStringLiteral("nilt-component-theme-picker"));
    ASSERT_TRUE(picker && picker->menu());
    const QList<QAction*> actions = picker->menu()->actions();
    // The size is asserted first because the loop indexes the list by enum value.
    ASSERT_EQ(actions.size(), 7);
    for (NiltComponentTheme theme : allCases<NiltComponentTheme>())
        EXPECT_EQ(actions[int(theme)]->text(), libraryTitle(theme));
    // The description holds the full title, so it can be compared even where the visible label is
    // shortened.
    EXPECT_EQ(picker->accessibleDescription(), libraryTitle(NiltComponentTheme::native));

    actions[int(NiltComponentTheme::radixThemes)]->trigger();
    settle();
    // The pick reaches the workspace first, and the picker's description follows it.
    EXPECT_EQ(w.vm.workspace.niltComponentTheme.get(), NiltComponentTheme::radixThemes);
    EXPECT_EQ(picker->accessibleDescription(), libraryTitle(NiltComponentTheme::radixThemes));
    // A long title is cut to the sidebar, which keeps its width.
    EXPECT_LE(picker->width(), w.find(QStringLiteral("nilt-component-library-panel"))->width());
    EXPECT_EQ(w.find<QLabel>(QStringLiteral("nilt-component-theme-attribution"))->text(),
              attribution(NiltComponentLibrarySource::radixThemes));

    // The sample of the current theme: six components, the last selected.
    const std::size_t steps = w.vm.undoStack.size();
    w.click(QStringLiteral("nilt-component-theme-sample-insert"));
    // Each of the six components is its own undo step.
    EXPECT_EQ(w.vm.undoStack.size(), steps + 6);
    EXPECT_EQ(w.vm.document.get().selectedLayer()->niltComponentInstance->kind, Kind::secondaryButton);

    // Six undos take back the sample and the seventh takes back the theme pick, so the picker must
    // show native again.
    for (int i = 0; i < 7; ++i)
        w.vm.undo();
    settle();
    EXPECT_EQ(picker->accessibleDescription(), libraryTitle(NiltComponentTheme::native));
}

TEST(LibraryPanelWindow, ATileDragCarriesOnlyTheKindNameWhichTheCanvasInserts)
{
    const std::unique_ptr<QMimeData> data = componentDragMimeData(Kind::secondaryButton);
    // The whole list is compared, so an extra format in the payload would fail as well.
    EXPECT_EQ(data->formats(), QStringList{QStringLiteral("text/plain")});
    EXPECT_EQ(data->text(), "secondaryButton");

    Window w;
    w.showComponents();
    ImageEditorCanvasView& canvas = *w.view->rootLayout()->canvasView();
    // The drop event needs view coordinates, so the document's centre (500, 400) is mapped through
    // the canvas as it is laid out now.
    const QPointF point =
        mapPointThroughCanvasRect(w.vm, ImageEditorCanvasGeometry::viewPoint, {500, 400}, canvas.viewSize());
    // The event just points to the mime data, which must therefore outlive it; data is declared at
    // the top of the test for the whole run.
    QDropEvent event(point, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    // Cleared first, so the accepted state checked below has to come from the canvas handling the
    // drop.
    event.ignore();
    // QWidget's event is protected while QObject's is public, hence the cast. The call hands the
    // drop straight to the surface, with no drag needed before it.
    static_cast<QObject*>(canvas.surface())->event(&event);
    settle();
    EXPECT_TRUE(event.isAccepted());
    EXPECT_EQ(w.vm.document.get().selectedLayer()->niltComponentInstance->kind, Kind::secondaryButton);
}

TEST(LibraryPanelWindow, ExportAndImportGoThroughTheirFilePanels)
{
    Window w;
    w.showComponents();
    QTemporaryDir dir;
    // Opens the file dialog without blocking the test, which then finds it by name among the
    // window's children.
    w.click(QStringLiteral("nilt-component-theme-export-tokens"));
    auto* exportPanel = w.view->window()->findChild<QFileDialog*>(QStringLiteral("nilt-component-theme-export-panel"));
    ASSERT_TRUE(exportPanel);
    // The suggested file name starts with the current theme, which is native in a new window.
    EXPECT_TRUE(exportPanel->selectedFiles().value(0).endsWith(QStringLiteral("native.nilttokens.json")));
    const QString path = dir.filePath(QStringLiteral("native.nilttokens.json"));
    // Stands for the user's choice: the export listens to this signal, and the file is written to
    // the temporary directory.
    emit exportPanel->fileSelected(path);
    exportPanel->close();
    settle();
    EXPECT_TRUE(QFile::exists(path));

    // A file that is no token set is refused with the import failure text.
    const QString bad = dir.filePath(QStringLiteral("bad.json"));
    QFile file(bad);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // This is well-formed JSON, so the refusal comes from reading it as a token set and not from a
    // parse error.
    file.write("{\"schemaVersion\": 2}");
    file.close();
    // The ASSERT inside requires a lambda that returns nothing. If it fails, it leaves the lambda
    // and the test goes on.
    const auto importFile = [&](const QString& chosen) {
        w.click(QStringLiteral("nilt-component-theme-import-tokens"));
        auto* panel = w.view->window()->findChild<QFileDialog*>(QStringLiteral("nilt-component-theme-import-panel"));
        ASSERT_TRUE(panel);
        // The dialog's own file browsing is Qt's; what the panel does with
        // the chosen file is ours.
        emit panel->fileSelected(chosen);
        panel->close();
        settle();
    };
    importFile(bad);
    EXPECT_EQ(w.vm.workspace.statusText.get(), L10n::string(QStringLiteral("nilt.theme.status.tokensImportFailed")));
    // A refused file leaves the local tokens unset, so there is still nothing to clear.
    EXPECT_FALSE(w.enabled("nilt-component-theme-clear-tokens"));
    // The file exported above is read back, which shows that the import accepts what the export
    // writes.
    importFile(path);
    EXPECT_TRUE(w.vm.workspace.niltLocalThemeTokenSnapshot.get().has_value());
    EXPECT_TRUE(w.enabled("nilt-component-theme-clear-tokens"));
}

} // namespace
} // namespace nilt
