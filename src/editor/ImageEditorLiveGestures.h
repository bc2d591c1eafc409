#pragma once

#include <vector>

namespace nilt {

class ImageEditorViewModel;
class ImageEditorGestureStep;

// What one live gesture (a drag, a slider) leaves for whoever needs the
// document before it ends: how another edit's begin finishes it, how undo
// and redo take it back, and how a replaced history drops it. The gesture
// registers these as it begins; the undo code walks the list and knows no
// gesture by name. A gesture's ends usually sit beside its description
// (a constant such as layerRotationGesture), which its begin opens its step
// with.
struct ImageEditorLiveGesture {
    using Call = void (*)(ImageEditorViewModel&);
    using Cancel = bool (*)(ImageEditorViewModel&);
    using Query = bool (*)(const ImageEditorViewModel&);
    // Lands the gesture as its own history entry, a no-op once it ended by
    // itself. None: another edit's begin leaves it open (a layer or guide
    // move keeps its drag).
    Call finish = nullptr;
    // Drops it without restoring anything, besides closing `step`; every
    // drag's live state returns to rest after it.
    Call discard = nullptr;
    ImageEditorGestureStep* step = nullptr;
    // Takes the open gesture back for an undo or a redo, which then goes no
    // further: false when there was nothing of it to take back. None: undo
    // and redo pass it by (a guide move).
    Cancel cancel = nullptr;
    // Whether it is open, for an undo or redo that would take it back
    // first; none: while `step` is open.
    Query isOpen = nullptr;
    // Work a released gesture waits for (its masks mapped on a worker) lands
    // before any gesture is finished: it ends the released gesture's step,
    // which a finish of that gesture would otherwise commit without it.
    bool landsFirst = false;
    // Lands what the composite of the document as it stands waits for of
    // such work; nothing when it shows the document without it.
    Call landForTheComposite = nullptr;

    friend bool operator==(const ImageEditorLiveGesture&, const ImageEditorLiveGesture&) = default;
};

// The gestures begun since the last finish, each once, in the order they
// began. One that ended by itself may stay registered: each call finds
// nothing of it left to do.
class ImageEditorLiveGestures {
public:
    // Registers `gesture`; one already registered keeps its place.
    void begin(const ImageEditorLiveGesture& gesture);
    // Finishes every registered gesture that has a finish, those that land
    // first first, then in the order they began; the finished ones are let
    // go. A finish that finishes the others again finds them gone.
    void finishAll(ImageEditorViewModel& viewModel);
    // Only the work released gestures wait for, in the order it began, for
    // whoever reads or edits the document meanwhile.
    void landReleased(ImageEditorViewModel& viewModel);
    // Only what of it the composite of the document waits for.
    void landForTheComposite(ImageEditorViewModel& viewModel);
    // Takes back the open gesture begun last that has a cancel, for an undo
    // or a redo: false when none took anything back.
    bool cancelLatest(ImageEditorViewModel& viewModel);
    // Whether a gesture that undo and redo take back first is open.
    [[nodiscard]] bool isAnyOpen(const ImageEditorViewModel& viewModel) const;
    // Discards every registered gesture (its step closed, its discard run)
    // and lets go of it; one with nothing to discard stays to be finished.
    void discardAll(ImageEditorViewModel& viewModel);
    [[nodiscard]] bool isRegistered(const ImageEditorLiveGesture& gesture) const;

private:
    // Finishes, one at a time and let go before it runs, each registered
    // gesture with a finish that `picked` picks.
    template <typename Pick>
    void finishEach(ImageEditorViewModel& viewModel, Pick picked);

    std::vector<ImageEditorLiveGesture> begun_;
};

} // namespace nilt
