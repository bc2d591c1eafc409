// The keyboard through a real editor window, as a user types: tool
// letters, a text field keeping its keys, a menu shortcut the key monitor
// also sees, Delete and the arrows.
#include "support/EditorWindowFixture.h"
#include "support/EventLoopSupport.h"
#include "support/ViewModelTestSupport.h"

#include "document/adjustments/ImageEditorGradientColorStop.h"
#include "editor/ImageEditorViewModel.h"
#include "input/ImageEditorKeyboardShortcutEventSignature.h"
#include "ui/app/NiltEditorWindow.h"
#include "ui/app/NiltEditorWorkspaceView.h"
#include "ui/controls/ImageEditorToolHintOverlay.h"
#include "ui/workspace/ImageEditorKeyboardShortcutMonitor.h"
#include "ui/workspace/ImageEditorView.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace nilt {
namespace {

using test::settle;

// One editor window on its starter document (a locked background and the
// selected, empty edit layer), shown and active.
struct WindowFixture : test::EditorWindowFixture {
    const ImageEditorLayer& editLayer() const { return model().document.get().layers.at(1); }
    // The edit layer carries a gradient overlay of these stops.
    void overlay(std::vector<ImageEditorGradientColorStop> stops) const
    {
        ImageEditorDocument document = model().document.get();
        document.layers.edit(1).style.edit().effectsEnabled = true;
        document.layers.edit(1).style.edit().gradientOverlayEnabled = true;
        document.layers.edit(1).style.edit().gradientOverlayColorStops = std::move(stops);
        model().document = document;
        settle();
    }
    void selectHandle(std::optional<int> stop, std::optional<int> midpoint) const
    {
        view().updateState([&](ImageEditorViewState& state) {
            state.selectedGradientOverlayStopIndex = stop;
            state.selectedGradientOverlayMidpointIndex = midpoint;
        });
        settle();
    }
};

TEST(KeyboardWindow, ToolLettersAndBracketsActOnTheEditor)
{
    WindowFixture f;
    f.type(Qt::Key_B);
    EXPECT_EQ(f.model().tool.selectedTool.get(), ImageEditorTool::brush);
    // The hint card follows the tool and lets the pointer through.
    const auto* hint =
        f.window->findChild<ImageEditorToolHintOverlay*>(QStringLiteral("image-editor-selected-tool-hint"));
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->content().value, QStringLiteral("brush"));
    EXPECT_TRUE(hint->isVisible());
    EXPECT_TRUE(hint->testAttribute(Qt::WA_TransparentForMouseEvents));
    f.type(Qt::Key_V);
    EXPECT_EQ(f.model().tool.selectedTool.get(), ImageEditorTool::move);
    f.type(Qt::Key_W, Qt::ShiftModifier);
    EXPECT_EQ(f.model().tool.selectedTool.get(), ImageEditorTool::magicWand);
    f.type(Qt::Key_V, Qt::ShiftModifier); // the move tool has no Shift key
    EXPECT_EQ(f.model().tool.selectedTool.get(), ImageEditorTool::magicWand);

    const double size = f.model().brush.brushSize.get();
    f.type(Qt::Key_BracketRight);
    EXPECT_EQ(f.model().brush.brushSize.get(), size + 1);
    f.type(Qt::Key_5);
    EXPECT_DOUBLE_EQ(f.model().brush.opacity.get(), 0.5);

    // While layers are dragged the single keys wait.
    f.model().liveEdit.movingLayerIDs = {QUuid::createUuid()};
    f.type(Qt::Key_9);
    f.type(Qt::Key_B);
    EXPECT_DOUBLE_EQ(f.model().brush.opacity.get(), 0.5);
    EXPECT_EQ(f.model().tool.selectedTool.get(), ImageEditorTool::magicWand);
    f.model().liveEdit.movingLayerIDs.clear();
}

TEST(KeyboardWindow, KeysTypedIntoATextFieldStayInTheField)
{
    WindowFixture f;
    auto* field = new QLineEdit(&f.view());
    field->show();
    field->setFocus();
    settle();
    const double size = f.model().brush.brushSize.get();
    const QRectF frame = f.editLayer().frame;
    const size_t undoSteps = f.model().undoStack.size();

    for (const Qt::Key key : {Qt::Key_B, Qt::Key_BracketRight, Qt::Key_5})
        f.type(key);
    EXPECT_EQ(field->text(), QStringLiteral("b]5"));
    EXPECT_EQ(f.model().tool.selectedTool.get(), ImageEditorTool::move);
    EXPECT_EQ(f.model().brush.brushSize.get(), size);

    f.type(Qt::Key_Left);
    f.type(Qt::Key_Backspace);
    EXPECT_EQ(field->text(), QStringLiteral("b5"));
    EXPECT_EQ(f.editLayer().frame, frame);
    EXPECT_EQ(f.model().document.get().layers.size(), 2u);

    // The field's own undo, not the document's.
    f.type(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(field->text(), QStringLiteral("b]5"));
    EXPECT_EQ(f.model().undoStack.size(), undoSteps);
    delete field;
}

TEST(KeyboardWindow, AMenuShortcutTheMonitorAlsoSeesUndoesOnce)
{
    WindowFixture f;
    QAction* undo = f.menuItem("imageEditor.action.undo");
    ASSERT_NE(undo, nullptr);
    f.type(Qt::Key_Right);
    f.type(Qt::Key_Right);
    f.type(Qt::Key_Right);
    ASSERT_EQ(f.model().undoStack.size(), 3u);

    // The second road: the monitor handed the same press while the menu
    // item runs it.
    int menuRuns = 0;
    QMetaObject::Connection secondRoad = QObject::connect(undo, &QAction::triggered, [&] {
        ++menuRuns;
        QKeyEvent samePress(QEvent::KeyPress, Qt::Key_Z, Qt::ControlModifier);
        f.view().keyboardMonitor()->handleKeyEvent(&samePress);
    });
    f.type(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(menuRuns, 1);
    EXPECT_EQ(f.model().undoStack.size(), 2u);
    EXPECT_EQ(f.editLayer().frame.x(), 2);

    // The next press is a new key event: it undoes again.
    f.type(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(f.model().undoStack.size(), 1u);
    QObject::disconnect(secondRoad);

    // Redo from the menu with the pointer: no key event, no gate.
    f.menuItem("imageEditor.action.redo")->trigger();
    f.menuItem("imageEditor.action.redo")->trigger();
    EXPECT_EQ(f.model().undoStack.size(), 3u);
    EXPECT_EQ(f.editLayer().frame.x(), 3);
}

TEST(KeyboardWindow, DeleteRemovesTheSelectedLayerAsOneUndoStep)
{
    WindowFixture f;
    const ImageEditorDocument before = f.model().document.get();
    const size_t undoSteps = f.model().undoStack.size();
    f.type(Qt::Key_Delete);
    ASSERT_EQ(f.model().document.get().layers.size(), 1u);
    EXPECT_EQ(f.model().document.get().layers[0].id, before.layers[0].id); // the locked background stays
    EXPECT_EQ(f.model().undoStack.size(), undoSteps + 1);
    f.type(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(f.model().document.get().layers, before.layers);

    // Backspace deletes too; with only the locked background selected
    // nothing goes.
    f.type(Qt::Key_Backspace);
    EXPECT_EQ(f.model().document.get().layers.size(), 1u);
    f.type(Qt::Key_Backspace);
    EXPECT_EQ(f.model().document.get().layers.size(), 1u);
    EXPECT_EQ(f.model().undoStack.size(), undoSteps + 1);
}

TEST(KeyboardWindow, ArrowsNudgeByOneOptionByFiveAndShiftByTen)
{
    WindowFixture f;
    const QRectF start = f.editLayer().frame;
    f.type(Qt::Key_Right);
    EXPECT_EQ(f.editLayer().frame, start.translated(1, 0));
    f.type(Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(f.editLayer().frame, start.translated(1, 10));
    f.type(Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(f.editLayer().frame, start.translated(-4, 10));
    f.type(Qt::Key_Up);
    EXPECT_EQ(f.editLayer().frame, start.translated(-4, 9));
    f.type(Qt::Key_Up, Qt::ControlModifier); // not a nudge
    EXPECT_EQ(f.editLayer().frame, start.translated(-4, 9));

    // A pending crop takes the arrows instead of the layers.
    f.view().updateState([](ImageEditorViewState& state) { state.pendingCropRect = QRectF(10, 10, 100, 50); });
    f.type(Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(f.view().state().pendingCropRect, QRectF(20, 10, 100, 50));
    EXPECT_EQ(f.editLayer().frame, start.translated(-4, 9));
    // Delete widens it back to the canvas and deletes nothing else.
    f.type(Qt::Key_Delete);
    EXPECT_EQ(f.view().state().pendingCropRect, QRectF(0, 0, 1440, 900));
    EXPECT_EQ(f.model().document.get().layers.size(), 2u);
}

TEST(KeyboardWindow, TabStepsThroughTheGradientOverlayHandlesOnlyWhileTheyAreOnTheCanvas)
{
    WindowFixture f;
    const auto selected = [&f]() -> std::pair<std::optional<int>, std::optional<int>> {
        return {f.view().state().selectedGradientOverlayStopIndex,
                f.view().state().selectedGradientOverlayMidpointIndex};
    };
    using Pair = std::pair<std::optional<int>, std::optional<int>>;
    // No overlay to edit: Tab goes on (and selects nothing).
    f.type(Qt::Key_Tab);
    EXPECT_EQ(selected(), (Pair{std::nullopt, std::nullopt}));
    f.view().setFocus(); // the unused Tab may have moved the focus on

    ImageEditorDocument document = f.model().document.get();
    document.layers.edit(1).style.edit().effectsEnabled = true;
    document.layers.edit(1).style.edit().gradientOverlayEnabled = true;
    f.model().document = document;
    settle();
    f.type(Qt::Key_Tab);
    EXPECT_EQ(selected(), (Pair{0, std::nullopt}));
    f.type(Qt::Key_Tab);
    EXPECT_EQ(selected(), (Pair{std::nullopt, 0}));
    f.type(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(selected(), (Pair{0, std::nullopt}));
    f.type(Qt::Key_Backtab, Qt::ShiftModifier); // wraps to the last stop
    EXPECT_EQ(selected(), (Pair{1, std::nullopt}));

    // Another tool hides the handles: Tab no longer steps them.
    f.type(Qt::Key_B);
    f.type(Qt::Key_Tab);
    EXPECT_EQ(selected().first, 1);
}

TEST(KeyboardWindow, DeleteOnASelectedGradientOverlayHandleRemovesInnerStopsAndKeepsTheRest)
{
    WindowFixture f;
    f.overlay({{.position = 0}, {.position = 0.5, .red = 1, .midpoint = 0.3}, {.position = 1, .blue = 1}});
    const auto stops = [&f] { return *f.model().document.get().layers[1].style->gradientOverlayColorStops; };
    const auto select = [&f](std::optional<int> stop, std::optional<int> midpoint) { f.selectHandle(stop, midpoint); };

    // An end stop takes the key and stays; the layer stays too.
    select(0, std::nullopt);
    EXPECT_FALSE(f.view().canDeleteSelectedObject());
    f.type(Qt::Key_Delete);
    EXPECT_EQ(stops().size(), 3u);
    EXPECT_EQ(f.model().document.get().layers.size(), 2u);

    // A midpoint goes back to the middle.
    select(std::nullopt, 1);
    f.type(Qt::Key_Delete);
    EXPECT_EQ(stops()[1].midpoint, 0.5);

    // An inner stop goes, as one undo step.
    select(1, std::nullopt);
    EXPECT_TRUE(f.view().canDeleteSelectedObject());
    const std::size_t steps = f.model().undoStack.size();
    f.type(Qt::Key_Delete);
    EXPECT_EQ(stops().size(), 2u);
    EXPECT_EQ(f.model().undoStack.size(), steps + 1);
    EXPECT_EQ(f.model().document.get().layers.size(), 2u);
}

TEST(KeyboardWindow, ArrowsHomeAndEndMoveTheSelectedGradientOverlayHandleAndNotTheLayer)
{
    WindowFixture f;
    f.overlay({{.position = 0}, {.position = 0.2}, {.position = 0.6, .red = 1}, {.position = 1, .blue = 1}});
    const QRectF frame = f.editLayer().frame;
    const auto stop = [&f](int i) { return (*f.editLayer().style->gradientOverlayColorStops)[std::size_t(i)]; };
    const auto select = [&f](std::optional<int> stop, std::optional<int> midpoint) { f.selectHandle(stop, midpoint); };

    select(1, std::nullopt);
    const std::size_t steps = f.model().undoStack.size();
    f.type(Qt::Key_Right);
    EXPECT_NEAR(stop(1).position, 0.21, 1e-9);
    EXPECT_EQ(f.model().undoStack.size(), steps + 1);
    f.type(Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_NEAR(stop(1).position, 0.31, 1e-9);
    f.type(Qt::Key_Left, Qt::AltModifier);
    EXPECT_NEAR(stop(1).position, 0.26, 1e-9);
    f.type(Qt::Key_Up); // taken, and nothing moves
    EXPECT_NEAR(stop(1).position, 0.26, 1e-9);
    f.type(Qt::Key_End);
    EXPECT_NEAR(stop(1).position, 0.59, 1e-9) << "held 0.01 short of the next stop";
    f.type(Qt::Key_Home);
    EXPECT_NEAR(stop(1).position, 0.01, 1e-9);

    // A midpoint moves by a share of the axis: 0.01 of a 0.41 segment.
    select(std::nullopt, 1);
    f.type(Qt::Key_Right);
    EXPECT_NEAR(stop(1).midpoint, 0.5 + 0.01 / 0.59, 1e-9);

    // An end stop takes the keys without moving; nothing selected, the layer moves.
    select(0, std::nullopt);
    f.type(Qt::Key_Right);
    EXPECT_EQ(stop(0).position, 0);
    EXPECT_EQ(f.editLayer().frame, frame);
    select(std::nullopt, std::nullopt);
    f.type(Qt::Key_Right);
    EXPECT_EQ(f.editLayer().frame, frame.translated(1, 0));
}

TEST(KeyboardWindow, ANewLayerSelectionGivesTheKeysBackUnlessANameIsBeingEdited)
{
    WindowFixture f;
    auto* field = new QLineEdit(&f.view());
    field->show();
    const QUuid background = f.model().document.get().layers[0].id;
    const QUuid edit = f.editLayer().id;
    const auto select = [&f](const QUuid& id) {
        ImageEditorDocument document = f.model().document.get();
        document.selectedLayerIDs = {id};
        document.selectedLayerID = id;
        f.model().document = document;
        settle();
    };

    // While a layer name is edited inline the field keeps the keys.
    f.view().updateState([edit](ImageEditorViewState& state) { state.focusedInlineLayerNameID = edit; });
    field->setFocus();
    select(background);
    EXPECT_TRUE(field->hasFocus());

    f.view().updateState([](ImageEditorViewState& state) { state.focusedInlineLayerNameID.reset(); });
    select(edit);
    EXPECT_FALSE(field->hasFocus());
    f.type(Qt::Key_B); // the editor has the keys again
    EXPECT_EQ(f.model().tool.selectedTool.get(), ImageEditorTool::brush);
    delete field;
}

TEST(KeyboardWindow, LeavingTheWindowEndsASpaceBarPanAndForgetsModifiers)
{
    WindowFixture f;
    QTest::keyPress(&f.view(), Qt::Key_Space);
    QTest::keyPress(&f.view(), Qt::Key_Shift, Qt::ShiftModifier);
    settle();
    EXPECT_TRUE(f.view().state().isSpacebarPanning);
    EXPECT_EQ(f.view().state().canvasModifierFlags, Qt::ShiftModifier);

    QEvent deactivate(QEvent::WindowDeactivate);
    QApplication::sendEvent(f.window.get(), &deactivate);
    EXPECT_FALSE(f.view().state().isSpacebarPanning);
    EXPECT_FALSE(f.view().keyboardMonitor()->isSpacebarPanning());
    EXPECT_EQ(f.view().state().canvasModifierFlags, Qt::NoModifier);
    QTest::keyRelease(&f.view(), Qt::Key_Shift);
    QTest::keyRelease(&f.view(), Qt::Key_Space);
}

TEST(KeyboardWindow, EachWindowsMonitorTakesOnlyItsOwnWindowsKeys)
{
    WindowFixture first;
    WindowFixture second;
    second.type(Qt::Key_B);
    EXPECT_EQ(second.model().tool.selectedTool.get(), ImageEditorTool::brush);
    EXPECT_EQ(first.model().tool.selectedTool.get(), ImageEditorTool::move);
    EXPECT_EQ(first.view().keyboardMonitor()->attachedWindow(), first.window.get());
}

} // namespace
} // namespace nilt
