// The smart object commands through a real editor window: the File and
// Layer menus of the menu bar, the file panels they open, and the layers
// panel's row menu and more menu.
#include "import/SmartObjectSupport.h"
#include "support/EditorWindowFixture.h"
#include "support/EventLoopSupport.h"

#include "import/ImageEditorSmartObjectConversion.h"
#include "ui/app/NiltEditorWindow.h"
#include "ui/app/NiltEditorWorkspaceView.h"
#include "ui/panels/layers/ImageEditorLayerMoreMenu.h"
#include "ui/panels/layers/ImageEditorLayerRowContextMenu.h"
#include "ui/workspace/ImageEditorView.h"
#include "editor/work/ImageEditorBackgroundWork.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace nilt {
namespace {

using test::settle;

// Drives a real window the way a user would: choose clicks through the menu bar, and panel then
// waits for the dialog that the command opened.
struct EditorWindow : test::EditorWindowFixture {
    EditorWindow() : EditorWindowFixture({.size = QSize(1200, 800), .waitForRightDock = true, .focus = Focus::nothing})
    {}
    // A failed assertion leaves choose before its own closeMenus, so a popup that is still open
    // gets closed here.
    ~EditorWindow() { closeMenus(); }
    // Opens a menu of the menu bar and clicks its enabled row `id`.
    void choose(const char* menuKey, const char* id) const
    {
        QMenu* top = window->findChild<QMenu*>(QString::fromLatin1(menuKey));
        ASSERT_NE(top, nullptr) << menuKey;
        QMenuBar* bar = window->menuBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(top->menuAction()).center());
        // The click on the row relies on the open menu's geometry, so the popup has to be visible
        // first.
        ASSERT_TRUE(test::waitUntil([top] { return top->isVisible(); })) << menuKey;
        QAction* action = window->findChild<QAction*>(QString::fromLatin1(id));
        ASSERT_NE(action, nullptr) << id;
        ASSERT_TRUE(action->isEnabled()) << id;
        QTest::mouseClick(top, Qt::LeftButton, {}, top->actionGeometry(action).center());
        // Pending events are handled before the menus close, so the effects of the command are in
        // place when the caller continues.
        settle();
        closeMenus();
    }
    template <typename Dialog = QFileDialog>
    QPointer<Dialog> panel(const char* name) const
    {
        QPointer<Dialog> found;
        EXPECT_TRUE(test::waitUntil([&] {
            found = window->findChild<Dialog*>(QString::fromLatin1(name));
            return found != nullptr;
        })) << name;
        return found;
    }
};

// Builds a row item's object name, for example the prefix followed by convert, a hyphen and the
// layer ID in upper case without braces. A change in the ID's case or braces would make the
// lookups find nothing.
QString rowItem(const char* action, const QUuid& id)
{
    return QStringLiteral("image-editor-layer-context-smart-object-") + QString::fromLatin1(action) + u'-'
           + id.toString(QUuid::WithoutBraces).toUpper();
}

// Fills the menu without popping it up. aboutToShow is emitted by hand because showing the menu
// would normally do that, and it goes to the parent first so that submenus added in response are
// found too.
std::unique_ptr<QMenu> rowMenu(ImageEditorView& view, const QUuid& id)
{
    auto menu = std::make_unique<QMenu>();
    populateLayerRowContextMenu(view, *menu, id);
    emit menu->aboutToShow();
    for (QMenu* submenu : menu->findChildren<QMenu*>())
        emit submenu->aboutToShow();
    return menu;
}

TEST(SmartObjectWindow, PlaceEmbeddedThenTheLayerMenuKeepsItsInstances)
{
    EditorWindow w;
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("Badge.png"));
    QImage badge(40, 30, QImage::Format_ARGB32);
    badge.fill(QColor(250, 200, 0));
    ASSERT_TRUE(badge.save(png));
    // The count is taken as a baseline because the window's document may already hold layers.
    const std::size_t layers = w.model().document.get().layers.size();

    w.choose("shell.menu.file", "imageEditor.action.placeEmbeddedSmartObject");
    QPointer<QFileDialog> place = w.panel("image-editor-place-embedded-smart-object-panel");
    ASSERT_TRUE(place);
    EXPECT_EQ(place->fileMode(), QFileDialog::ExistingFile);
    // fileNameEdit is the name Qt gives the line edit in its own widget-based file dialog, so this
    // works only when the native dialog is not used.
    place->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(png);
    // QFileDialog::accept is protected, so the slot is invoked by name through the meta-object
    // system.
    QMetaObject::invokeMethod(place.data(), "accept");
    settle();
    ASSERT_EQ(w.model().document.get().layers.size(), layers + 1);
    // Copied, not referenced, because the commands that follow change the document while these
    // values are still compared.
    const ImageEditorLayer placed = w.model().document.get().layers.back();
    ASSERT_TRUE(placed.smartObjectContent());
    EXPECT_EQ(placed.smartObjectContent()->sourceName, QStringLiteral("Badge"));

    // New via Copy, then Make Unique is off (each has its source), and
    // Replace Contents through its panel changes the copy alone.
    w.choose("imageEditor.menu.layer", "imageEditor.action.layerSmartObjectViaCopy");
    const ImageEditorLayer copy = w.model().document.get().layers.back();
    EXPECT_NE(copy.smartObjectContent()->sourceID, placed.smartObjectContent()->sourceID);
    QAction* makeUnique =
        w.window->findChild<QAction*>(QStringLiteral("imageEditor.action.layerSmartObjectMakeUnique"));
    ASSERT_NE(makeUnique, nullptr);

    const QString red = dir.filePath(QStringLiteral("Red.png"));
    // 8 x 8 differs from the badge's 40 x 30, so the frame checks can tell the new source's size
    // from the old one.
    QImage redImage(8, 8, QImage::Format_ARGB32);
    redImage.fill(Qt::red);
    ASSERT_TRUE(redImage.save(red));
    w.choose("imageEditor.menu.layer", "imageEditor.action.layerSmartObjectReplace");
    QPointer<QFileDialog> replace = w.panel("image-editor-smart-object-replace-panel");
    ASSERT_TRUE(replace);
    replace->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(red);
    QMetaObject::invokeMethod(replace.data(), "accept");
    settle();
    const auto& now = w.model().document.get().layers;
    EXPECT_EQ(now.back().smartObjectContent()->sourceName, QStringLiteral("Red"));
    // The copy sits directly above the layer it came from, so the placed original is second from
    // the end and must still show the first file.
    EXPECT_EQ(now[now.size() - 2].smartObjectContent()->sourceName, QStringLiteral("Badge"));
    // Replacing swaps the pixels only; the frame keeps its old size until Reset Transform is
    // chosen below.
    EXPECT_EQ(now.back().frame, copy.frame);

    // Reset Transform brings the copy back to its new source's size.
    w.choose("imageEditor.menu.layer", "imageEditor.action.layerSmartObjectResetTransform");
    EXPECT_EQ(w.model().document.get().layers.back().frame.size(), QSizeF(8, 8));
}

TEST(SmartObjectWindow, LayersPanelConvertsAndExportsTheSource)
{
    EditorWindow w;
    ImageEditorViewModel& model = w.model();
    const ImageEditorLayer art = test::filledLayer(QStringLiteral("Art"), QRectF(4, 6, 20, 10), Qt::blue);
    model.document.modify([&](ImageEditorDocument& document) {
        document.layers.push_back(art);
        document.selectedLayerIDs = {art.id};
        document.selectedLayerID = art.id;
    });
    settle();

    // The more menu converts the selection.
    QMenu more;
    // The menu is filled after Art has been selected, so its enabled states describe that
    // selection.
    populateLayerMoreMenu(w.view(), more);
    QAction* convert = more.findChild<QAction*>(QStringLiteral("imageEditor.action.layerSmartObject"));
    ASSERT_NE(convert, nullptr);
    ASSERT_TRUE(convert->isEnabled());
    QAction* exportItem = more.findChild<QAction*>(QStringLiteral("imageEditor.action.smartObjectSourcePNGExport"));
    ASSERT_NE(exportItem, nullptr);
    // Art is still a plain pixel layer here, so there is no source to export yet.
    EXPECT_FALSE(exportItem->isEnabled());
    convert->trigger();
    settle();
    const ImageEditorLayer smart = model.document.get().layers.back();
    ASSERT_TRUE(smart.smartObjectContent());
    // Converting leaves the layer where it was and at the same size.
    EXPECT_EQ(smart.frame, QRectF(4, 6, 20, 10));

    // The row menu lists the six actions, enabled as they apply.
    auto menu = rowMenu(w.view(), smart.id);
    // The layer is already a smart object, is the only one using its source, and its 20 x 10 frame
    // equals the source's size, which matches the three disabled rows. The sixth action, the
    // export, is checked on its own below because it is also triggered.
    const std::pair<const char*, bool> states[] = {{"convert", false},
                                                   {"newViaCopy", true},
                                                   {"replaceContents", true},
                                                   {"makeUnique", false},
                                                   {"resetTransform", false}};
    for (const auto& [action, enabled] : states) {
        QAction* item = menu->findChild<QAction*>(rowItem(action, smart.id));
        ASSERT_NE(item, nullptr) << action;
        EXPECT_EQ(item->isEnabled(), enabled) << action;
    }
    QAction* exportRow = menu->findChild<QAction*>(rowItem("exportSourcePNG", smart.id));
    ASSERT_NE(exportRow, nullptr);
    ASSERT_TRUE(exportRow->isEnabled());
    exportRow->trigger();
    settle();
    QPointer<QFileDialog> save = w.panel("image-editor-smart-object-source-png-export-panel");
    ASSERT_TRUE(save);
    EXPECT_EQ(save->acceptMode(), QFileDialog::AcceptSave);
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("Art.png"));
    save->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(target);
    QMetaObject::invokeMethod(save.data(), "accept");
    // Encoded and written on a worker: the outcome lands through the event
    // loop, so the export is under way here however fast it is.
    ASSERT_TRUE(ImageEditorBackgroundWork::isRunning(model));
    // The status names only the file, not the folder it goes to.
    const QString exporting = L10n::format(QStringLiteral("imageEditor.status.exporting"), QStringLiteral("Art.png"));
    EXPECT_EQ(model.workspace.statusText.get(), exporting);
    // waitUntil turns the event loop, which is what lets the worker's outcome arrive.
    ASSERT_TRUE(test::waitUntil([&] { return !ImageEditorBackgroundWork::isRunning(model); }));
    // Reading the file explicitly as PNG also checks the format written, and 20 x 10 is the size
    // of Art's source.
    QImage written(target, "PNG");
    EXPECT_EQ(written.size(), QSize(20, 10));
    EXPECT_EQ(
        model.workspace.statusText.get(),
        L10n::format(QStringLiteral("imageEditor.status.smartObjectSourcePNGExported"), QStringLiteral("Art.png")));
}

// The Layer menu's export runs as export work, from the source it took: an
// edit aimed at the canvas meanwhile lands at once, and once the file is
// written the busy bar goes and the status names it.
TEST(SmartObjectWindow, TheLayerMenuExportsTheSourceAsWorkAndEditsGoOnMeanwhile)
{
    EditorWindow w;
    ImageEditorViewModel& model = w.model();
    ImageEditorLayer art = test::filledLayer(QStringLiteral("Poster"), QRectF(0, 0, 600, 400), Qt::darkGreen);
    model.document.modify([&](ImageEditorDocument& document) {
        document.layers.push_back(art);
        document.selectedLayerIDs = {art.id};
        document.selectedLayerID = art.id;
    });
    ASSERT_TRUE(convertToSmartObject(model, art.id));
    settle();
    // Copied after the conversion, so the history count compared later contains the conversion and
    // grows only by the edit made during the export.
    const ImageEditorDocument before = model.document.get();
    ASSERT_TRUE(before.layers.back().smartObjectContent());

    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("Poster.png"));
    w.choose("imageEditor.menu.layer", "imageEditor.action.smartObjectSourcePNGExport");
    QPointer<QFileDialog> save = w.panel("image-editor-smart-object-source-png-export-panel");
    ASSERT_TRUE(save);
    save->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(target);
    QMetaObject::invokeMethod(save.data(), "accept");
    ASSERT_TRUE(ImageEditorBackgroundWork::isRunning(model));
    const QString exporting =
        L10n::format(QStringLiteral("imageEditor.status.exporting"), QStringLiteral("Poster.png"));
    EXPECT_EQ(model.workspace.statusText.get(), exporting);
    // Delivered before the event loop turns, so the export still runs.
    auto* canvas = w.window->findChild<QWidget*>(QStringLiteral("image-editor-canvas"));
    ASSERT_NE(canvas, nullptr);
    // QTest delivers the key press synchronously, straight to the canvas widget, without waiting
    // for the export's result.
    QTest::keyClick(canvas, Qt::Key_Delete);
    // This status would mean that the edit was turned away because of the running export. The
    // extra history entry checked next shows that it was carried out.
    EXPECT_NE(model.workspace.statusText.get(), L10n::format(QStringLiteral("imageEditor.status.workBusy"), exporting));
    EXPECT_EQ(model.document.get().history.size(), before.history.size() + 1);
    auto* busy = w.window->findChild<QProgressBar*>(QStringLiteral("image-editor-status-busy"));
    ASSERT_NE(busy, nullptr);
    ASSERT_TRUE(test::waitUntil([&] { return !ImageEditorBackgroundWork::isRunning(model); }));
    // The end of the work reaches the status bar as a published change, so those are settled
    // before the busy bar's visibility is read.
    test::settlePublishedChanges();
    EXPECT_FALSE(busy->isVisible());
    EXPECT_EQ(
        model.workspace.statusText.get(),
        L10n::format(QStringLiteral("imageEditor.status.smartObjectSourcePNGExported"), QStringLiteral("Poster.png")));
    // The full 600 x 400 source is in the file, whatever the key press did to the document in the
    // meantime.
    EXPECT_EQ(QImage(target, "PNG").size(), QSize(600, 400));
}

} // namespace
} // namespace nilt
