/*
 * Answers what a press, drag or release of the move tool means, from modifiers, distances and
 * flags alone. Nothing is remembered between calls, so the caller tracks the candidate and the
 * move.
 */
#include "pointer/ImageEditorObjectDragEventPolicy.h"

#include <cmath>

namespace nilt::ImageEditorObjectDragEventPolicy {
namespace {

// Masking with these drops other flags, such as the keypad's, that would spoil the exact
// comparisons in commandPickMode.
constexpr Qt::KeyboardModifiers fourModifiers =
    Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

} // namespace

CloneDragDecision cloneDragDecision(Qt::KeyboardModifiers modifiers, QPointF start, QPointF location)
{
    const Qt::KeyboardModifiers held = modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (held != Qt::AltModifier)
        return CloneDragDecision::unavailable;
    // The straight-line distance counts: a move of (2, 2) is about 2.83 and stays pending, while
    // (3, 0) activates.
    const QPointF moved = location - start;
    return std::hypot(moved.x(), moved.y()) >= cloneDragDistance ? CloneDragDecision::activate
                                                                 : CloneDragDecision::pending;
}

CommandPickMode commandPickMode(Qt::KeyboardModifiers modifiers)
{
    const Qt::KeyboardModifiers held = modifiers & fourModifiers;
    if (held == Qt::ControlModifier)
        return CommandPickMode::select;
    if (held == (Qt::ControlModifier | Qt::ShiftModifier))
        return CommandPickMode::extend;
    // Any further modifier ends up here: Command with Option picks nothing.
    return CommandPickMode::none;
}

bool hasReachedActivationDistance(QPointF start, QPointF location)
{
    const QPointF moved = location - start;
    return std::hypot(moved.x(), moved.y()) >= activationDistance;
}

bool canBeginCandidate(Qt::KeyboardModifiers modifiers, bool hitsTransformHandle)
{
    return !(modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) && !hitsTransformHandle;
}

bool isCloneModifier(Qt::KeyboardModifiers modifiers)
{
    return (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) == Qt::AltModifier;
}

ReleaseDecision releaseDecision(bool isPrimaryButtonRelease, bool hasCandidate, bool isMoving, bool isCaptureRejected)
{
    if (!isPrimaryButtonRelease)
        return {};
    // The candidate is tested first, so a moving one finishes its move without a click, even if
    // its capture was refused.
    if (hasCandidate)
        return {isMoving, !(isMoving || isCaptureRejected), true};
    if (isMoving)
        return {true, false, true};
    return {};
}

bool shouldCancelMove(bool isMoving, bool isActivating) { return isMoving || isActivating; }

} // namespace nilt::ImageEditorObjectDragEventPolicy
