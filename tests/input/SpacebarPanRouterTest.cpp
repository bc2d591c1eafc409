// Space-bar panning from key events alone, with X11's auto-repeat.
#include "input/ImageEditorSpacebarPanEventRouter.h"

#include <gtest/gtest.h>

#include <vector>

namespace nilt {
namespace {

using Router = ImageEditorSpacebarPanEventRouter::KeyEvent;

// The router changes the panning flag itself through a reference, while the last callback only
// records. The two can then be checked against each other. Permission is a callable, so it is read
// when the router asks.
struct Pan {
    bool isPanning = false;
    bool canBegin = true;
    bool textFocused = false;
    std::vector<bool> calls;

    bool send(QEvent::Type type, Qt::KeyboardModifiers modifiers = Qt::NoModifier, bool repeat = false,
              int key = Qt::Key_Space)
    {
        return ImageEditorSpacebarPanEventRouter::route(
            Router{type, key, modifiers, repeat}, isPanning, textFocused, [this] { return canBegin; },
            [this](bool value) { calls.push_back(value); });
    }
};

// Repeated releases must not end the pan, and repeated presses must be taken without asking for
// permission again, since it is now refused. The callback runs twice in total, for the start and
// the real end.
TEST(SpacebarPanRouter, HoldingSpaceThroughAutoRepeatPansOnce)
{
    Pan pan;
    EXPECT_TRUE(pan.send(QEvent::KeyPress));
    // The drag itself holds `canBegin` off; X11 repeats as release/press pairs.
    pan.canBegin = false;
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(pan.send(QEvent::KeyRelease, Qt::NoModifier, true));
        EXPECT_TRUE(pan.send(QEvent::KeyPress, Qt::NoModifier, true));
    }
    EXPECT_TRUE(pan.isPanning);
    // If modifiers counted on release, pressing Shift during the drag would leave the pan stuck
    // on.
    EXPECT_TRUE(pan.send(QEvent::KeyRelease, Qt::ShiftModifier)); // the real release, whatever is held
    EXPECT_FALSE(pan.isPanning);
    EXPECT_EQ(pan.calls, (std::vector<bool>{true, false}));
}

// A false result means the event was not consumed, so a shortcut or text field can still have it.
TEST(SpacebarPanRouter, RefusedPressesLeaveTheKeyToOthers)
{
    for (const Qt::KeyboardModifiers modifiers :
         {Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier, Qt::MetaModifier}) {
        // A fresh state per modifier keeps one failure from affecting the next.
        Pan pan;
        EXPECT_FALSE(pan.send(QEvent::KeyPress, modifiers));
        EXPECT_FALSE(pan.isPanning);
    }
    Pan typing;
    typing.textFocused = true;
    EXPECT_FALSE(typing.send(QEvent::KeyPress));
    Pan busy;
    busy.canBegin = false;
    EXPECT_FALSE(busy.send(QEvent::KeyPress));
    EXPECT_FALSE(busy.isPanning);
    Pan idle;
    EXPECT_FALSE(idle.send(QEvent::KeyRelease)); // a release while not panning goes on
    EXPECT_FALSE(idle.send(QEvent::KeyPress, Qt::NoModifier, false, Qt::Key_A));
    EXPECT_TRUE(idle.calls.empty());
}

} // namespace
} // namespace nilt
