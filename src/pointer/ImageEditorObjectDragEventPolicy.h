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

} // namespace ImageEditorObjectDragEventPolicy

} // namespace nilt
