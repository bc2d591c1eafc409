#pragma once

class QWidget;

namespace nilt {

// The move and resize events Qt holds back for a widget until it first
// shows, or until a grab or render of a widget above it sends them to every
// widget beneath, shown or not, at once. Sent early, a few at a time, they
// keep that first grab from laying out hundreds of hidden widgets in one
// turn.
namespace OwedGeometryEvents {

// Whether `widget` has a move or resize event held back.
[[nodiscard]] bool owes(const QWidget& widget);

// Sends `widget` the events it is owed, as a grab would, with its updates
// held off meanwhile.
void send(QWidget& widget);

// Sends them to `root` and to every widget beneath it, shown or not.
void sendWithin(QWidget& root);

} // namespace OwedGeometryEvents

} // namespace nilt
