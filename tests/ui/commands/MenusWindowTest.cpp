// The Layer, Select, Filter, View and Window menus through a real editor
// window: keys as the window hears them, and choices made with the mouse on
// the menu bar and in the open menus.
#include "support/EditorWindowFixture.h"
#include "support/EventLoopSupport.h"
#include "support/ViewModelTestSupport.h"
#include "support/EditorAppearance.h"

#include "document/ImageEditorDocument.h"
#include "document/selection/ImageEditorSelectionRasterization.h"
#include "editor/ImageEditorEdit.h"
#include "editor/ImageEditorViewModel.h"
#include "platform/L10n.h"
#include "selection/ImageEditorWholeSelectionCommands.h"
#include "ui/app/NiltEditorWindow.h"
#include "ui/app/NiltEditorWorkspaceView.h"
#include "ui/workspace/ImageEditorView.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QStyle>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <memory>

namespace nilt {
namespace {

using test::settle;

// Finds menus and actions by object name among all of the window's descendants, however deep, and
// works them with real mouse events. The ids are the same keys that name the texts.
struct WindowFixture : test::EditorWindowFixture {
    QMenu* menu(const QString& id) const { return window->findChild<QMenu*>(id); }
    // Opens a top-level menu with a click on its title in the menu bar.
    QMenu* openMenu(const char* titleKey) const
    {
        QMenu* top = menu(QString::fromLatin1(titleKey));
        // An EXPECT, because the ASSERT macros return without a value and cannot be used in a
        // function that returns one.
        EXPECT_NE(top, nullptr) << titleKey;
        QMenuBar* bar = window->menuBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(top->menuAction()).center());
        // Waits for the menu to show, since a row can be clicked only once it has its place on the
        // screen.
        EXPECT_TRUE(test::waitUntil([top] { return top->isVisible(); })) << titleKey;
        return top;
    }
    // Opens `submenuID` inside the open `parent` by hovering its row.
    // The submenu row of the open menu, as it shows now.
    QAction* row(QMenu* open, const char* submenuID) const
    {
        // Matches on the name of the submenu that a row opens, not on the row's text. With no
        // match it records a failure and returns null, so callers check the result before using
        // it.
        for (QAction* action : open->actions()) {
            if (action->menu() && action->menu()->objectName() == QLatin1String(submenuID))
                return action;
        }
        ADD_FAILURE() << submenuID;
        return nullptr;
    }
    QAction* item(const char* id) const { return window->findChild<QAction*>(QString::fromLatin1(id)); }
    // Clicks the row of `id` in the open `menu`.
    void click(QMenu* open, const char* id) const
    {
        // A failed ASSERT leaves only this function and the test runs on, so checks after a click
        // may fail as well. `open` must be the menu that holds the action, because the place to
        // click is asked of that menu.
        QAction* action = item(id);
        ASSERT_NE(action, nullptr) << id;
        ASSERT_TRUE(action->isEnabled()) << id;
        QTest::mouseClick(open, Qt::LeftButton, {}, open->actionGeometry(action).center());
        settle();
    }
};

// A menu taller than the screen opens below the bar, within the screen,
// and scrolls to its last row and back inside its place.
TEST(MenusWindow, AMenuTallerThanTheScreenOpensBelowItsBarAndScrolls)
{
    // The application's own style, which lets a tall menu scroll.
    const test::EditorAppearance appearance;
    WindowFixture f;
    QMenuBar* bar = f.window->menuBar();
    QMenu* layer = f.openMenu("imageEditor.menu.layer");
    settle();
    const QRect screen = layer->screen()->availableGeometry();
    // In screen coordinates, like the geometry of the menu, which is a window of its own.
    const int barBottom = bar->mapToGlobal(QPoint(0, bar->height())).y();
    // The premise of the test: on a screen with room for the whole menu there would be nothing to
    // scroll.
    ASSERT_GT(layer->sizeHint().height(), screen.height() - barBottom)
        << "the menu is taller than the room below the bar";
    EXPECT_GE(layer->geometry().top(), barBottom) << "not over the bar";
    EXPECT_LE(layer->geometry().bottom(), screen.bottom());
    QAction* last = nullptr;
    // Hidden actions and separators are passed over, since a hidden one never comes into view and
    // the scrolling below would wait for it in vain.
    for (QAction* action : layer->actions()) {
        if (action->isVisible() && !action->isSeparator())
            last = action;
    }
    ASSERT_NE(last, nullptr);
    // A row's geometry is in the menu's own coordinates and shifts as the menu scrolls, so it is
    // asked for anew each time. The whole row must fit, not just its top.
    const auto lastShows = [&] { return layer->rect().contains(layer->actionGeometry(last)); };
    EXPECT_FALSE(lastShows());
    // One wheel notch down a turn until the last row shows. The bound of 200 ends the loop if the
    // menu does not scroll, and the check after it then fails.
    for (int turn = 0; turn < 200 && !lastShows(); ++turn) {
        const QPointF at = layer->rect().center();
        QWheelEvent wheel(at, layer->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(layer, &wheel);
        settle();
        // Checked on every turn and not just at the end, since the menu could cover the bar for a
        // moment and be back in place later.
        ASSERT_GE(layer->geometry().top(), barBottom) << "not grown up over the bar as it scrolls, turn " << turn;
    }
    EXPECT_TRUE(lastShows()) << "the wheel scrolls down to the last row";
    EXPECT_LE(layer->geometry().bottom(), screen.bottom());
    // Scrolled down, the first row lies above the menu's top edge and has a negative top. It is
    // back once that is 0 or more.
    const auto firstShows = [&] { return layer->actionGeometry(layer->actions().front()).top() >= 0; };
    for (int turn = 0; turn < 200 && !firstShows(); ++turn) {
        const QPointF at = layer->rect().center();
        QWheelEvent wheel(at, layer->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(layer, &wheel);
        settle();
        ASSERT_GE(layer->geometry().top(), barBottom) << "scrolling back, turn " << turn;
    }
    EXPECT_TRUE(firstShows());
    layer->close();
    settle();
}

TEST(MenusWindow, LayerMenuKeyRunsOnceAndAMouseChoiceRuns)
{
    WindowFixture f;
    const std::size_t layers = f.model().document.get().layers.size();
    // Ctrl+Shift+N is heard by the menu's action and by the key monitor: one layer.
    f.type(Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(f.model().document.get().layers.size(), layers + 1);

    QMenu* layer = f.openMenu("imageEditor.menu.layer");
    // The new group is a layer too and becomes the selected one, so the count is two above the
    // start: one from the key, one from the mouse.
    f.click(layer, "imageEditor.action.layerGroupNew");
    EXPECT_TRUE(f.model().document.get().selectedLayer()->isGroup());
    EXPECT_EQ(f.model().document.get().layers.size(), layers + 2);
    f.closeMenus();
}

TEST(MenusWindow, SelectMenuItemsActOnTheSelection)
{
    WindowFixture f;
    QMenu* select = f.openMenu("imageEditor.menu.select");
    QAction* transformRow = f.row(select, "imageEditor.menu.select.transform");
    ASSERT_NE(transformRow, nullptr);
    // With nothing selected there is nothing to transform, so the submenu cannot be opened yet.
    EXPECT_FALSE(transformRow->isEnabled());
    f.click(select, "imageEditor.action.selectAll");
    ASSERT_TRUE(f.model().document.get().selection.has_value());
    f.closeMenus();

    // A smaller band, then Move Up from the transform submenu: up the canvas.
    ImageEditorDocument document = f.model().document.get();
    // Written straight into the document, so the starting place is known exactly whatever Select
    // All made.
    document.selection = ImageEditorSelection::fromRect(QRectF(100, 100, 50, 40));
    f.model().document = std::move(document);
    f.model().selectionSettings.selectionModifyAmount = 10;
    // Opened again, because the menu was closed and its rows now have a selection to answer for.
    select = f.openMenu("imageEditor.menu.select");
    QMenu* transform = f.openSubmenu(select, "imageEditor.menu.select.transform");
    ASSERT_NE(transform, nullptr);
    f.click(transform, "imageEditor.action.selectionMoveUp");
    const QSizeF canvas = f.model().document.get().canvasSize;
    // y grows downwards, so moving up takes the amount away: a top of 100 less 10 is 90. A result
    // of 110 would mean the direction is reversed.
    EXPECT_DOUBLE_EQ(boundsInCanvas(*f.model().document.get().selection, canvas)->top(), 90);
    f.closeMenus();

    f.type(Qt::Key_D, Qt::ControlModifier);
    EXPECT_FALSE(f.model().document.get().selection.has_value());
}

TEST(MenusWindow, TransparencyRowsReadNoPixelsAgainAfterAnEditElsewhere)
{
    WindowFixture f;
    ImageEditorTextContent text;
    text.text = QStringLiteral("Label");
    text.color = {1, 0, 0, 1};
    const ImageEditorLayer words = ImageEditorLayer::text(QStringLiteral("Words"), text, 20, 20);
    f.model().document.modify([&](ImageEditorDocument& d) {
        d.layers.push_back(words);
        d.selectedLayerID = words.id;
        d.selectedLayerIDs = {words.id};
    });
    // Moves the front of the list, the bottommost layer, and not the selected text layer. It goes
    // through a committed edit, so the document changes while the text layer stays as it was.
    const auto moveBackground = [&f] {
        ImageEditorEdit edit(f.model());
        edit.document().layers.editFront().frame.translate(1, 0);
        edit.commit(QStringLiteral("Move"));
        settle();
    };
    // Reads the row while its menu is open, then closes the menu so that the next one can be
    // opened from the bar.
    const auto rowEnabled = [&f](const char* menu, const char* id) {
        f.openMenu(menu);
        const bool enabled = f.item(id)->isEnabled();
        f.closeMenus();
        return enabled;
    };
    moveBackground();
    EXPECT_TRUE(rowEnabled("imageEditor.menu.select", "imageEditor.action.selectionFromLayer"));
    // The first look may read pixels. This second edit comes before the count is taken, so an
    // answer thrown away at every change of the document would have to read them again and raise
    // it.
    moveBackground();
    const std::uint64_t read = layerTransparencyPixelsRead();
    EXPECT_TRUE(rowEnabled("imageEditor.menu.layer", "imageEditor.action.layerTransparencyLoadSelection"));
    EXPECT_TRUE(rowEnabled("imageEditor.menu.select", "imageEditor.action.selectionFromLayer"));
    EXPECT_EQ(layerTransparencyPixelsRead(), read) << "the text layer is as it was";

    // A new empty layer is selected: nothing to load.
    f.type(Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
    // The row is now off, so the answer remembered for the text layer is not handed out for
    // another layer.
    EXPECT_FALSE(rowEnabled("imageEditor.menu.select", "imageEditor.action.selectionFromLayer"));
}

TEST(MenusWindow, ViewZoomByKeyOnceAndByMouseEachTime)
{
    WindowFixture f;
    const double start = f.model().tool.zoom.get();
    f.type(Qt::Key_Plus, Qt::ControlModifier);
    const double once = f.model().tool.zoom.get();
    EXPECT_GT(once, start);
    // The menu is opened anew for each choice, and each choice must zoom by one more step.
    for (int choice = 0; choice < 2; ++choice) {
        QMenu* view = f.openMenu("imageEditor.menu.view");
        f.click(view, "imageEditor.menu.view.zoomIn");
        f.closeMenus();
    }
    // Each zoom step is one factor: the key's step, run twice, would show
    // as the square of the mouse's.
    const double step = once / start;
    // Take a start of 1 and a factor of 1.25: the key gives 1.25 and two choices give 1.953, as
    // expected. Had the key run twice, `once` and `step` would be 1.5625 and the expected zoom
    // 3.815, while the two choices would reach only 2.441.
    EXPECT_NEAR(f.model().tool.zoom.get(), once * step * step, 1e-9);
}

TEST(MenusWindow, WindowMenuHidesAndShowsPanels)
{
    WindowFixture f;
    QMenu* windowMenu = f.openMenu("imageEditor.menu.window");
    QMenu* hotspots = f.openSubmenu(windowMenu, "imageEditor.menu.window.hotspots");
    ASSERT_NE(hotspots, nullptr);
    f.click(hotspots, "imageEditor.action.hotspotsShowPanel");
    EXPECT_TRUE(f.model().workspace.isHotspotsPanelVisible.get());
    f.closeMenus();

    windowMenu = f.openMenu("imageEditor.menu.window");
    EXPECT_EQ(f.item("imageEditor.action.workspaceHidePanels")->text(),
              L10n::string(QStringLiteral("imageEditor.action.workspaceHidePanels")));
    f.click(windowMenu, "imageEditor.action.workspaceHidePanels");
    EXPECT_FALSE(f.model().workspace.isLayersPanelVisible.get());
    EXPECT_FALSE(f.model().workspace.areToolsPanelVisible.get());
    f.closeMenus();

    windowMenu = f.openMenu("imageEditor.menu.window");
    // The same action under the same id: its text turns to showing the panels once they are
    // hidden.
    EXPECT_EQ(f.item("imageEditor.action.workspaceHidePanels")->text(),
              L10n::string(QStringLiteral("imageEditor.action.workspaceShowPanels")));
    // The reset brings back the default layout and not the one from before hiding, so the hotspots
    // panel opened above ends up closed.
    f.click(windowMenu, "imageEditor.action.workspaceResetDefault");
    EXPECT_TRUE(f.model().workspace.isLayersPanelVisible.get());
    EXPECT_FALSE(f.model().workspace.isHotspotsPanelVisible.get());
    f.closeMenus();
}

} // namespace
} // namespace nilt
