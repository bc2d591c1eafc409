#pragma once

#include <memory>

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

// The readouts found under a root, looked for again only once marked stale:
// searching the whole window on every pointer event cost a stroke's events
// a tenth of their time. Whoever rebuilds the window's panels marks it.
class ImageEditorPointerReadouts {
public:
    ImageEditorPointerReadouts();
    ~ImageEditorPointerReadouts();
    ImageEditorPointerReadouts(const ImageEditorPointerReadouts&) = delete;
    ImageEditorPointerReadouts& operator=(const ImageEditorPointerReadouts&) = delete;

    void markStale() { stale_ = true; }
    void refresh(QWidget& root);

private:
    struct Found;
    std::unique_ptr<Found> found_;
    bool stale_ = true;
};

} // namespace nilt
