#pragma once

class QWidget;

namespace nilt {

// The view model's writes in one event-loop turn, and how many of them were
// the pointer readout's: a turn of pointer writes only needs the readouts.
struct PointerOnlyTurnCounter {
    int all = 0;
    int pointer = 0;

    [[nodiscard]] bool onlyPointer() const { return all > 0 && all == pointer; }
};

// Brings every readout of the pointer under `root` up to date (the status
// bar's row and the navigator's colour line) without refreshing the rest.
void refreshPointerReadouts(QWidget& root);

} // namespace nilt
