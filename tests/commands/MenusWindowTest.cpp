// The menu bar of real editor windows: order, keys, mouse choices, the
// fallback while a document loads, and two windows each on their own.
#include "support/EditorWindowFixture.h"
#include "support/EventLoopSupport.h"
#include "support/ViewModelTestSupport.h"

#include "app/NiltExternalDocumentOpenCoordinator.h"
#include "editor/ImageEditorViewModel.h"
#include "platform/L10n.h"
#include "ui/app/NiltEditorWindow.h"
#include "ui/app/NiltEditorWorkspaceView.h"
#include "ui/commands/EditorMenuButton.h"
#include "ui/commands/NiltMenuBarAdapter.h"
#include "ui/workspace/ImageEditorView.h"
#include "ui/workspace/NiltClipboardCache.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace nilt {
namespace {

using test::settle;

// Drives a real editor window the way a user does, with keys and mouse. The helpers that send
// input finish with settle(), so the effects of an event have arrived before the test checks them.
struct Window : test::EditorWindowFixture {
    // Needed before typing when two windows exist, because type() follows the application's focus.
    // Activation arrives asynchronously, hence the wait; the editor view is then focused if there
    // is one.
    void activate() const
    {
        window->activateWindow();
        EXPECT_TRUE(test::waitUntil([this] { return QApplication::activeWindow() == window.get(); }));
        if (ImageEditorView* view = window->workspace().editorView())
            view->setFocus();
        settle();
    }
    // Searches the menu bar's descendants by object name and returns null when there is no match.
    QMenu* menu(const char* name) const { return window->menuBar()->findChild<QMenu*>(QString::fromLatin1(name)); }
    QAction* command(const char* id) const { return window->menuBarAdapter().action(QString::fromLatin1(id)); }
    void type(Qt::Key key, Qt::KeyboardModifiers modifiers) const
    {
        // The key goes to whichever widget has the focus in the application, even one in another
        // window. This window is the target when nothing has the focus.
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : window.get();
        QTest::keyClick(target, key, modifiers);
        settle();
    }
    // Opens `menu` as a user does and clicks the row of `id` in it.
    void choose(const char* menuName, const char* id) const
    {
        // A failed assertion here leaves this helper but not the test that called it; the failure
        // is still recorded.
        QMenu* shown = menu(menuName);
        ASSERT_NE(shown, nullptr) << menuName;
        // popup() returns at once, unlike exec(), so the test can go on and click the row.
        shown->popup(window->mapToGlobal(QPoint(20, 20)));
        ASSERT_TRUE(test::waitUntil([shown] { return shown->isVisible(); }));
        QAction* row = command(id);
        ASSERT_NE(row, nullptr) << id;
        // The row has to belong to this very menu, since its position is asked from the menu for
        // the click.
        ASSERT_TRUE(shown->actions().contains(row)) << id;
        QTest::mouseClick(shown, Qt::LeftButton, {}, shown->actionGeometry(row).center());
        settle();
    }
};

TEST(MenusWindow, TheMenuBarListsTheMenusInOrder)
{
    Window w;
    QStringList titles;
    // An entry without a menu adds an empty title, so it still counts towards the total and keeps
    // the others in their places.
    for (QAction* entry : w.window->menuBar()->actions())
        titles.append(entry->menu() ? entry->menu()->objectName() : QString());
    ASSERT_EQ(titles.size(), 9);
    // Eight of the nine entries are compared by name and order; the last is only counted.
    EXPECT_EQ(titles.mid(0, 8),
              (QStringList{"shell.menu.file", "shell.menu.edit", "imageEditor.menu.image", "imageEditor.menu.layer",
                           "imageEditor.menu.select", "imageEditor.menu.filter", "imageEditor.menu.view",
                           "imageEditor.menu.window"}));
    // The shell keeps Quit at the end of File.
    EXPECT_EQ(w.menu("shell.menu.file")->actions().last()->objectName(), QStringLiteral("shell.menu.quit"));
}

TEST(MenusWindow, AKeyGreyedWhenTheMenuLastShowedStillRunsAndChecksAgain)
{
    Window w;
    test::fillSelectedLayers(w.model());
    QMenu* edit = w.menu("shell.menu.edit");
    // Emitting the signal makes the menu refresh its rows as it would on opening, without putting
    // a popup on screen.
    emit edit->aboutToShow();
    QAction* undo = w.command("imageEditor.action.undo");
    ASSERT_NE(undo, nullptr);
    // The state is read rather than assumed, so the check holds whether or not the fixture leaves
    // something to undo.
    const bool couldUndo = w.model().canUndo();
    EXPECT_EQ(undo->isEnabled(), couldUndo);
    emit edit->aboutToHide();

    w.type(Qt::Key_Right, {});
    w.type(Qt::Key_Right, {});
    // The two arrow presses added steps after the menu was last refreshed. The menu is not opened
    // again before Ctrl+Z, so the key has to work from the current state, not from the one last
    // shown.
    const std::size_t steps = w.model().undoStack.size();
    ASSERT_GE(steps, 2u);
    w.type(Qt::Key_Z, Qt::ControlModifier);
    // Exactly one step fewer: the key ran, and ran once.
    EXPECT_EQ(w.model().undoStack.size(), steps - 1);

    // With nothing to paste, Ctrl+V runs nothing and reports nothing.
    QApplication::clipboard()->clear();
    // Lets the clipboard change reach the application before the status and layer count are noted.
    settle();
    const QString status = w.model().workspace.statusText.get();
    const std::size_t layers = w.model().document.get().layers.size();
    w.type(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(w.model().document.get().layers.size(), layers);
    EXPECT_EQ(w.model().workspace.statusText.get(), status);
}

TEST(MenusWindow, OnePressOfAMenuKeyActsOnce)
{
    // Each of these toggles or steps: a second run for the same press would
    // undo the first or show twice.
    Window w;
    test::fillSelectedLayers(w.model());
    const bool controls = w.model().document.get().areTransformControlsVisible;
    w.type(Qt::Key_T, Qt::ControlModifier);
    // Had one press toggled twice, the value would be back at its start and this would fail.
    EXPECT_NE(w.model().document.get().areTransformControlsVisible, controls);
    w.type(Qt::Key_T, Qt::ControlModifier);
    EXPECT_EQ(w.model().document.get().areTransformControlsVisible, controls);

    // The panel starts hidden, so its being visible afterwards must come from Ctrl+L.
    w.model().workspace.isPropertiesPanelVisible = false;
    w.type(Qt::Key_L, Qt::ControlModifier);
    EXPECT_EQ(w.model().adjustmentControls.selectedAdjustment.get(), ImageEditorAdjustment::levels);
    EXPECT_TRUE(w.model().workspace.isPropertiesPanelVisible.get());
    w.type(Qt::Key_M, Qt::ControlModifier);
    EXPECT_EQ(w.model().adjustmentControls.selectedAdjustment.get(), ImageEditorAdjustment::curves);
}

TEST(MenusWindow, AMouseChoiceRunsTheCommandOnThisWindow)
{
    Window first;
    Window second;
    // Both sizes are noted up front, since the crop in one window is judged by what it does to
    // each.
    const QSizeF firstSize = first.model().document.get().canvasSize;
    const QSizeF secondSize = second.model().document.get().canvasSize;
    second.choose("imageEditor.menu.image", "imageEditor.action.cropCenter");
    EXPECT_EQ(first.model().document.get().canvasSize, firstSize);
    // The centre crop keeps 84 percent of each side. The tolerance of one allows for rounding to
    // whole pixels.
    EXPECT_NEAR(second.model().document.get().canvasSize.width(), secondSize.width() * 0.84, 1.0);
    EXPECT_NEAR(second.model().document.get().canvasSize.height(), secondSize.height() * 0.84, 1.0);

    // The first window's own key works on the first window, although the
    // second was used last.
    first.activate();
    first.type(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(first.model().document.get().canvasSize, firstSize);
    second.activate();
    second.type(Qt::Key_Z, Qt::ControlModifier);
    // Undo in the second window takes back its crop and restores the size noted at the start.
    EXPECT_EQ(second.model().document.get().canvasSize, secondSize);
}

TEST(MenusWindow, WhileTheDocumentLoadsTheMenusShowTheirFallback)
{
    Window w;
    // The coordinator is shared by the whole application, so the loading state set here must be
    // cleared again before the test ends or it would carry over to later windows.
    auto& opener = NiltExternalDocumentOpenCoordinator::shared();
    opener.presentation =
        NiltDocumentLoadingPresentation{QStringLiteral("Poster.psd"), NiltDocumentLoadingStage::reading, {}};
    settle();
    // The loading view has taken the editor's place, so the menus are built without a view model
    // from here on.
    ASSERT_EQ(w.window->workspace().editorView(), nullptr);

    QMenu* file = w.menu("shell.menu.file");
    emit file->aboutToShow();
    // The same action pointer is checked again after loading, so the adapter has to keep one
    // action per command and update it, not replace it.
    QAction* save = w.command("imageEditor.action.projectSave");
    ASSERT_NE(save, nullptr);
    EXPECT_FALSE(save->isEnabled());
    EXPECT_TRUE(file->actions().contains(save));
    emit file->aboutToHide();
    QMenu* filter = w.menu("imageEditor.menu.filter");
    emit filter->aboutToShow();
    // Filter shrinks to a single disabled row, whereas File keeps its rows; the assertion also
    // guards the indexing that follows.
    ASSERT_EQ(filter->actions().size(), 1);
    EXPECT_EQ(filter->actions()[0]->objectName(), QStringLiteral("imageEditor.action.lastFilter"));
    EXPECT_FALSE(filter->actions()[0]->isEnabled());
    emit filter->aboutToHide();
    // A key pressed meanwhile does nothing.
    w.type(Qt::Key_N, Qt::ControlModifier);

    opener.presentation = std::nullopt;
    // The editor returns through the event loop, so it is looked for only after settling.
    settle();
    ASSERT_NE(w.window->workspace().editorView(), nullptr);
    emit file->aboutToShow();
    EXPECT_TRUE(save->isEnabled());
    emit file->aboutToHide();
    emit filter->aboutToShow();
    EXPECT_GT(filter->actions().size(), 1) << "the editor's own Filter menu";
    emit filter->aboutToHide();
    // Ctrl+N was pressed while loading. The sheet is still closed now that the editor is back, so
    // the key was dropped and not kept for later.
    EXPECT_FALSE(w.model().documentLevel.isNewCanvasSheetPresented.get());
}

TEST(MenusWindow, TheClipboardIsReadOncePerChangeNotPerMenuOpening)
{
    Window w;
    NiltClipboardCache& cache = NiltClipboardCache::shared();
    QApplication::clipboard()->setText(QStringLiteral("https://www.figma.com/design/AbCdEf123/Poster"));
    settle();
    // The cache is shared and may have counted reads before this test, so the checks compare
    // against this number instead of a fixed one.
    const int reads = cache.readCount();
    QMenu* edit = w.menu("shell.menu.edit");
    for (int i = 0; i < 3; ++i) {
        emit edit->aboutToShow();
        emit edit->aboutToHide();
    }
    // Three openings add no read; the menu is filled from the snapshot already held.
    EXPECT_EQ(cache.readCount(), reads);
    emit edit->aboutToShow();
    EXPECT_EQ(w.command("imageEditor.action.pasteClipboardLayer")->text(),
              L10n::string(QStringLiteral("imageEditor.action.pasteFigmaLink")));
    emit edit->aboutToHide();

    QApplication::clipboard()->setText(QStringLiteral("plain words"));
    settle();
    // One change of the clipboard costs one read, even before the menu is opened again.
    EXPECT_EQ(cache.readCount(), reads + 1);
    emit edit->aboutToShow();
    // The same row returns to its general title and is disabled, so the new snapshot has replaced
    // the link.
    EXPECT_EQ(w.command("imageEditor.action.pasteClipboardLayer")->text(),
              L10n::string(QStringLiteral("imageEditor.action.pasteClipboardLayer")));
    EXPECT_FALSE(w.command("imageEditor.action.pasteClipboardLayer")->isEnabled());
    emit edit->aboutToHide();
}

TEST(MenusWindow, TheTopBarsButtonsActOnTheirWindow)
{
    Window w;
    auto* bar = w.window->findChild<QWidget*>(QStringLiteral("image-editor-top-bar"));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->height(), 42);
    const QList<EditorMenuButton*> buttons = bar->findChildren<EditorMenuButton*>();
    QStringList names;
    for (const EditorMenuButton* button : buttons) {
        names.append(button->objectName());
        EXPECT_EQ(button->height(), 28);
        // Without a focus policy, a click on the bar leaves the keyboard focus where it was, so
        // keys keep going to the editor.
        EXPECT_EQ(button->focusPolicy(), Qt::NoFocus);
    }
    EXPECT_EQ(names,
              (QStringList{"image-editor-action-project-open", "image-editor-action-project-save",
                           "image-editor-action-cancel", "image-editor-action-preview", "image-editor-action-export"}));
    // Left to right in that order, at the bar's trailing end.
    for (qsizetype i = 1; i < buttons.size(); ++i)
        EXPECT_LT(buttons[i - 1]->geometry().right(), buttons[i]->geometry().left());
    // The right edge of a Qt rectangle is its left plus its width minus one. With a margin of 14
    // in a bar 1000 wide, the last button ends at 985.
    EXPECT_GE(buttons.last()->geometry().right(), bar->width() - 14 - 1);

    // Preview closes a shown export sheet first.
    w.model().documentLevel.isExportSheetPresented = true;
    // Index 3 is the preview button, by the order of names checked above.
    QTest::mouseClick(buttons[3], Qt::LeftButton);
    settle();
    EXPECT_FALSE(w.model().documentLevel.isExportSheetPresented.get());
    EXPECT_TRUE(w.model().documentLevel.isPreviewSheetPresented.get());

    // Pressed wins over hovered; the preview's pressed fill is the lighter one.
    EditorMenuButton* preview = buttons[3];
    // Taken before pressing, as the colour to compare against.
    const QColor resting = preview->currentBackground();
    // setDown() gives the pressed look without emitting a click, so the preview is not triggered a
    // second time.
    preview->setDown(true);
    // Lighter here means a lower alpha, which lets more of the bar show through.
    EXPECT_LT(preview->currentBackground().alphaF(), resting.alphaF());
    preview->setDown(false);
}

} // namespace
} // namespace nilt
