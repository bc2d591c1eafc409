// Filters and smart filters through a real editor window: the Filter and
// Layer menus as the mouse and the keys reach them.
#include "FilterOpsTestSupport.h"

#include "filters/ImageEditorDestructiveFilters.h"
#include "support/EventLoopSupport.h"
#include "ui/app/NiltEditorWindow.h"
#include "ui/app/NiltEditorWorkspaceView.h"
#include "ui/workspace/ImageEditorView.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QTest>

namespace nilt::test {
namespace {

struct Window {
    std::unique_ptr<NiltEditorWindow> window = std::make_unique<NiltEditorWindow>(testDefaults());

    Window()
    {
        // The unique_ptr owns the window; with delete-on-close set, closing it would free it a
        // second time.
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        window->resize(1400, 900);
        window->show();
        window->activateWindow();
        // The window system activates a window asynchronously, and shortcuts are delivered only to
        // the active one, so the tests must not send keys before this holds.
        EXPECT_TRUE(waitUntil([this] { return QApplication::activeWindow() == window.get(); }));
        window->workspace().editorView()->setFocus();
        settle();
    }
    ImageEditorViewModel& model() const { return window->viewModel(); }
    const ImageEditorDocument& doc() const { return model().document.get(); }
    // Finds the menu by its object name, not its visible title, and opens it with a click in the
    // middle of its place on the menu bar.
    QMenu* openMenu(const char* titleKey) const
    {
        QMenu* top = window->findChild<QMenu*>(QString::fromLatin1(titleKey));
        EXPECT_NE(top, nullptr) << titleKey;
        QMenuBar* bar = window->menuBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(top->menuAction()).center());
        EXPECT_TRUE(waitUntil([top] { return top->isVisible(); })) << titleKey;
        return top;
    }
    // Opens the submenu from the keyboard: the row is made current and the Right key unfolds it,
    // so no hover delay is involved. The parent must already be open. Returns null when no row has
    // that submenu, which the caller checks.
    QMenu* openSubmenu(QMenu* parent, const char* submenuID) const
    {
        QMenu* sub = nullptr;
        for (QAction* row : parent->actions()) {
            if (row->menu() && row->menu()->objectName() == QLatin1String(submenuID))
                sub = row->menu();
        }
        EXPECT_NE(sub, nullptr) << submenuID;
        if (!sub)
            return nullptr;
        parent->setActiveAction(sub->menuAction());
        QTest::keyClick(parent, Qt::Key_Right);
        // The guarded pointer turns null if the menu is destroyed while the events are processed,
        // so the wait fails and does not read freed memory.
        QPointer<QMenu> shown(sub);
        EXPECT_TRUE(waitUntil([shown] { return shown && shown->isVisible(); })) << submenuID;
        return sub;
    }
    // The row of the open menu whose id is `id`.
    QAction* row(QMenu* open, const QString& id) const
    {
        // Looks at this menu's own rows only, not into its submenus.
        for (QAction* action : open->actions()) {
            if (action->objectName() == id)
                return action;
        }
        return nullptr;
    }
    // A failed assertion leaves only this function, not the test that called it. The enabled check
    // matters because a click on a disabled row would do nothing and the failure would show up
    // much later.
    void click(QMenu* open, const QString& id) const
    {
        QAction* action = row(open, id);
        ASSERT_NE(action, nullptr) << id.toStdString();
        ASSERT_TRUE(action->isEnabled()) << id.toStdString();
        // A real click on the row's rectangle, so the menu's own mouse handling is tested and not
        // just the action's trigger.
        QTest::mouseClick(open, Qt::LeftButton, {}, open->actionGeometry(action).center());
        settle();
    }
    void closeMenus() const
    {
        // Closes the innermost popup first, then its parents. The bound of four keeps a popup that
        // will not close from looping forever.
        for (int open = 0; open < 4 && QApplication::activePopupWidget(); ++open) {
            QApplication::activePopupWidget()->close();
            settle();
        }
    }
    // The selected layer gets a hard vertical edge that a blur softens.
    void paintSelectedLayer() const
    {
        // Works on a copy and assigns it back whole, so the model gets one finished change and not
        // one per layer.
        ImageEditorDocument d = doc();
        for (ImageEditorLayer& layer : d.layers) {
            if (!d.selectedLayerIDs.contains(layer.id))
                continue;
            QImage bitmap(layer.image.pixelSize(), workingFormat);
            bitmap.fill(Qt::black);
            // The painter is a temporary that ends with this statement, so nothing is painting on
            // the bitmap any more when it goes into the layer.
            QPainter(&bitmap).fillRect(0, 0, bitmap.width() / 2, bitmap.height(), QColor(40, 140, 220));
            // Keeps the layer's logical size while the bitmap has its pixel size, as the two can
            // differ.
            layer.image = PlatformImage(layer.image.size, bitmap);
        }
        model().document = std::move(d);
    }
};

TEST(FilterWindow, AFilterFromTheMenuAppliesAsOneStepAndTheLastFilterKeyRepeatsIt)
{
    Window w;
    w.paintSelectedLayer();
    QMenu* filter = w.openMenu("imageEditor.menu.filter");
    QMenu* blur = w.openSubmenu(filter, "imageEditor.menu.filter.blur");
    ASSERT_NE(blur, nullptr);
    w.click(blur, QStringLiteral("imageEditor.filter.gaussianBlur"));
    w.closeMenus();
    EXPECT_EQ(w.model().filterControls.selectedFilter.get(), ImageEditorFilter::gaussianBlur);

    // The filter panel's apply.
    w.model().filterControls.filterGaussianBlurRadius = 6.0;
    // Taken after the menu click, so it is the baseline for the two applications that follow.
    const QImage original = w.doc().selectedLayer()->image.bitmap;
    // Depths are compared relative to this one, so steps already in the history do not matter.
    const std::size_t undoDepth = w.model().undoStack.size();
    applySelectedFilter(w.model());
    settle();
    EXPECT_EQ(w.model().undoStack.size(), undoDepth + 1);
    const QImage once = w.doc().selectedLayer()->image.bitmap;
    EXPECT_NE(once, original);

    // Sent to the widget that has the focus, as a real key press would be, or to the window when
    // none has it.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w.window.get(), Qt::Key_F,
                    Qt::ControlModifier);
    settle();
    EXPECT_EQ(w.model().undoStack.size(), undoDepth + 2);
    // Blurring the already softened edge changes it further, so differing pixels prove that the
    // filter really ran again.
    EXPECT_NE(w.doc().selectedLayer()->image.bitmap, once);
    // One undo for each application; the bitmap must then equal the baseline exactly.
    w.model().undo();
    w.model().undo();
    settle();
    EXPECT_EQ(w.doc().selectedLayer()->image.bitmap, original);
}

TEST(FilterWindow, SmartFiltersAreAddedAndClearedFromTheLayerMenu)
{
    Window w;
    w.paintSelectedLayer();
    w.model().filterControls.filterGaussianBlurRadius = 4.0;
    QMenu* layer = w.openMenu("imageEditor.menu.layer");
    w.click(layer, QStringLiteral("imageEditor.action.layerSmartFilterAdd"));
    w.closeMenus();
    // Asserted, because the next line reads element 0.
    ASSERT_EQ(w.doc().selectedLayer()->smartFilters.size(), 1u);
    // Adding the smart filter also loads it into the filter controls.
    EXPECT_EQ(w.model().filterControls.loadedSmartFilterID.get(), w.doc().selectedLayer()->smartFilters[0].id);

    // The layers panel marks the layer; kept as a picture for review.
    ASSERT_TRUE(waitUntil([&] { return w.window->workspace().editorView()->state().isRightDockMounted; }));
    settle();
    // The picture is written only when the variable is set; in a normal run this step is skipped.
    if (const QByteArray folder = qgetenv("NILT_SCREENSHOT_DIR"); !folder.isEmpty())
        w.window->grab().save(QString::fromLocal8Bit(folder) + QStringLiteral("/smart-filter-layer.png"));

    layer = w.openMenu("imageEditor.menu.layer");
    w.click(layer, QStringLiteral("imageEditor.action.layerSmartFilterClear"));
    w.closeMenus();
    EXPECT_TRUE(w.doc().selectedLayer()->smartFilters.empty());
    // The controls must let go of the id as well, or they would name a filter that is no longer on
    // the layer.
    EXPECT_EQ(w.model().filterControls.loadedSmartFilterID.get(), std::nullopt);
}

} // namespace
} // namespace nilt::test
