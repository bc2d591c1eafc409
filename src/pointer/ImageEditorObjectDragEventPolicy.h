#pragma once

#include <QPointF>
#include <Qt>

namespace nilt {

// Modifier decisions of move-tool presses. Command is Ctrl, Option is Alt
// and Control is Meta here, as everywhere on the canvas.
namespace ImageEditorObjectDragEventPolicy {

// An Option-drag duplicates the selected layers, but only once the pointer
// is 3 view points from the press, so a plain Option-click stays a click.
enum class CloneDragDecision { unavailable, pending, activate };

inline constexpr double cloneDragDistance = 3; // view points

// `unavailable` unless Option alone is held among Control, Option and
// Command (Shift does not count).
CloneDragDecision cloneDragDecision(Qt::KeyboardModifiers modifiers, QPointF start, QPointF location);

// Command picks the layer under the pointer alone; Command with Shift adds
// it to the selection.
enum class CommandPickMode { none, select, extend };
CommandPickMode commandPickMode(Qt::KeyboardModifiers modifiers);

// An object move starts once the pointer is this far from the press
// (exactly this far counts), in view points.
inline constexpr double activationDistance = 3;
[[nodiscard]] bool hasReachedActivationDistance(QPointF start, QPointF location);
// A press may become a move candidate unless Control, Option or Command is
// held or a transform handle lies under the pointer.
[[nodiscard]] bool canBeginCandidate(Qt::KeyboardModifiers modifiers, bool hitsTransformHandle);
// Option alone among Control, Option and Command (Shift does not count).
[[nodiscard]] bool isCloneModifier(Qt::KeyboardModifiers modifiers);

// What the release of a candidate or a move does: a candidate that never
// moved and was not refused commits a click, a move finishes without one,
// and a refused candidate does neither yet still takes its release.
struct ReleaseDecision {
    bool shouldFinishMove = false;
    bool shouldCommitClick = false;
    bool shouldConsumeEvent = false;
    friend bool operator==(const ReleaseDecision&, const ReleaseDecision&) = default;
};
[[nodiscard]] ReleaseDecision releaseDecision(bool isPrimaryButtonRelease, bool hasCandidate, bool isMoving,
                                              bool isCaptureRejected);
// Only a move, or an activation being asked, reports its cancellation; a
// candidate that never became a move is dropped silently.
[[nodiscard]] bool shouldCancelMove(bool isMoving, bool isActivating);

} // namespace ImageEditorObjectDragEventPolicy

} // namespace nilt
