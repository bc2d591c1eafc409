// The once-per-key-event gates and the key-event identity they compare.
#include "support/EventLoopSupport.h"

#include "input/ImageEditorCommandDispatchGates.h"
#include "input/ImageEditorKeyboardShortcutEventSignature.h"

#include <gtest/gtest.h>

namespace nilt {
namespace {

using Signature = ImageEditorKeyboardShortcutEventSignature;
using Phase = ImageEditorKeyEventIdentity::Phase;

Signature keyEvent(quint64 number, double timestamp = 0, int key = Qt::Key_C)
{
    return Signature{7, number, timestamp, 6 /* QEvent::KeyPress */, key};
}

TEST(DispatchGates, AnActionGateRefusesTheSamePairAndOnlyThat)
{
    using Gate = ImageEditorClipboardCommandDispatchGate;
    using Action = ImageEditorClipboardCommandAction;
    Gate::reset();
    const Signature press = keyEvent(1);
    EXPECT_TRUE(Gate::shouldDispatch(Action::copySelection, press));
    EXPECT_FALSE(Gate::shouldDispatch(Action::copySelection, press));
    EXPECT_FALSE(Gate::shouldDispatch(Action::copySelection, press)); // still refused
    // Another command of the family on the same key overwrites the memory.
    EXPECT_TRUE(Gate::shouldDispatch(Action::cutSelection, press));
    EXPECT_TRUE(Gate::shouldDispatch(Action::copySelection, press));
    // The next press of the same key (new identity or timestamp) runs again.
    EXPECT_TRUE(Gate::shouldDispatch(Action::copySelection, keyEvent(2)));
    EXPECT_TRUE(Gate::shouldDispatch(Action::copySelection, keyEvent(2, 0.5)));
    // No key event: always through, memory untouched.
    EXPECT_TRUE(Gate::shouldDispatch(Action::copySelection, std::nullopt));
    EXPECT_TRUE(Gate::shouldDispatch(Action::copySelection, std::nullopt));
    EXPECT_FALSE(Gate::shouldDispatch(Action::copySelection, keyEvent(2, 0.5)));
    // A key up is another event than its key down.
    Signature release = keyEvent(2, 0.5);
    release.typeRawValue = 7;
    EXPECT_TRUE(Gate::shouldDispatch(Action::copySelection, release));
}

TEST(DispatchGates, UndoAndRedoShareOneMemoryAndFamiliesAreIndependent)
{
    ImageEditorHistoryCommandDispatchGate::reset();
    ImageEditorZoomCommandDispatchGate::reset();
    const Signature press = keyEvent(3, 0, Qt::Key_Z);
    EXPECT_TRUE(ImageEditorHistoryCommandDispatchGate::shouldDispatch(press)); // undo
    EXPECT_FALSE(ImageEditorHistoryCommandDispatchGate::shouldDispatch(press)); // redo of the same event
    EXPECT_TRUE(ImageEditorZoomCommandDispatchGate::shouldDispatch(ImageEditorZoomCommandAction::zoomIn, press));
    EXPECT_TRUE(ImageEditorNewLayerCommandDispatchGate::shouldDispatch(press));
}

TEST(DispatchGates, TheNudgeGateComparesTheOffsetAndTheDeleteGateOnlyHandledDeletes)
{
    ImageEditorNudgeCommandDispatchGate::reset();
    const Signature arrow = keyEvent(4, 0, Qt::Key_Right);
    EXPECT_TRUE(ImageEditorNudgeCommandDispatchGate::shouldDispatch(arrow, 1, 0));
    EXPECT_FALSE(ImageEditorNudgeCommandDispatchGate::shouldDispatch(arrow, 1, 0));
    EXPECT_TRUE(ImageEditorNudgeCommandDispatchGate::shouldDispatch(arrow, 0, 1));
    EXPECT_TRUE(ImageEditorNudgeCommandDispatchGate::shouldDispatch(std::nullopt, 0, 1));

    ImageEditorDeleteCommandDispatchGate::reset();
    const Signature del = keyEvent(5, 0, Qt::Key_Delete);
    EXPECT_FALSE(ImageEditorDeleteCommandDispatchGate::isRepeat(del)); // found nothing: not remembered
    EXPECT_FALSE(ImageEditorDeleteCommandDispatchGate::isRepeat(del));
    ImageEditorDeleteCommandDispatchGate::rememberHandled(del);
    EXPECT_TRUE(ImageEditorDeleteCommandDispatchGate::isRepeat(del));
    EXPECT_FALSE(ImageEditorDeleteCommandDispatchGate::isRepeat(std::nullopt));
    EXPECT_FALSE(ImageEditorDeleteCommandDispatchGate::isRepeat(keyEvent(6, 0, Qt::Key_Delete)));
}

TEST(KeyEventIdentity, OneKeyEventKeepsOneIdentityFromItsShortcutOverrideToItsLastReceiver)
{
    test::settle();
    int pressObject = 0;
    int otherObject = 0;
    const Signature override = ImageEditorKeyEventIdentity::observe(Phase::shortcutOverride, 9, Qt::Key_Z,
                                                                    Qt::ControlModifier, 0, &pressObject);
    EXPECT_EQ(Signature::current(), override);
    // The press of the same event, then the same press reaching a parent.
    EXPECT_EQ(ImageEditorKeyEventIdentity::observe(Phase::press, 9, Qt::Key_Z, Qt::ControlModifier, 0, &otherObject),
              override);
    EXPECT_EQ(ImageEditorKeyEventIdentity::observe(Phase::press, 9, Qt::Key_Z, Qt::ControlModifier, 0, &otherObject),
              override);
    // Its release, and a second press (even without a timestamp to tell
    // them apart, as test events have none), are new key events.
    const Signature release =
        ImageEditorKeyEventIdentity::observe(Phase::release, 9, Qt::Key_Z, Qt::ControlModifier, 0, &otherObject);
    EXPECT_NE(release, override);
    const Signature again = ImageEditorKeyEventIdentity::observe(Phase::shortcutOverride, 9, Qt::Key_Z,
                                                                 Qt::ControlModifier, 0, &pressObject);
    EXPECT_NE(again, override);
    EXPECT_NE(again, release);

    // A pointer press ends it: a menu chosen with the pointer has no key.
    ImageEditorKeyEventIdentity::observePointerEvent();
    EXPECT_EQ(Signature::current(), std::nullopt);

    // So does the next turn of the event loop.
    ImageEditorKeyEventIdentity::observe(Phase::press, 9, Qt::Key_A, Qt::NoModifier, 0, &pressObject);
    EXPECT_TRUE(Signature::current());
    test::settle();
    EXPECT_EQ(Signature::current(), std::nullopt);
}

TEST(KeyEventIdentity, APlatformTimestampTiesAPressToItsOverrideAcrossALoopTurn)
{
    int object = 0;
    const Signature override =
        ImageEditorKeyEventIdentity::observe(Phase::shortcutOverride, 9, Qt::Key_N, Qt::NoModifier, 123456, &object);
    test::settle();
    EXPECT_EQ(ImageEditorKeyEventIdentity::observe(Phase::press, 9, Qt::Key_N, Qt::NoModifier, 123456, &object),
              override);
    EXPECT_DOUBLE_EQ(override.timestamp, 123.456);
    // The same key in another window is another event.
    EXPECT_NE(ImageEditorKeyEventIdentity::observe(Phase::press, 10, Qt::Key_N, Qt::NoModifier, 123456, &object),
              override);
    test::settle();
}

} // namespace
} // namespace nilt
