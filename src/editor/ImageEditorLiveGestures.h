#pragma once

#include <vector>

namespace nilt {

class ImageEditorViewModel;
class ImageEditorGestureStep;

// What one live gesture (a drag, a slider) leaves for whoever needs the
// document before it ends: how another edit's begin finishes it, and how a
// replaced history drops it. The gesture registers these as it begins; the
// undo code walks the list and knows no gesture by name.
struct ImageEditorLiveGesture {
    using Call = void (*)(ImageEditorViewModel&);
    // Lands the gesture as its own history entry, a no-op once it ended by
    // itself. None: another edit's begin leaves it open (a layer or guide
    // move keeps its drag).
    Call finish = nullptr;
    // Drops it without restoring anything, besides closing `step`.
    Call discard = nullptr;
    ImageEditorGestureStep* step = nullptr;
    // Work a released gesture waits for (its masks mapped on a worker) lands
    // before any gesture is finished: it ends the released gesture's step,
    // which a finish of that gesture would otherwise commit without it.
    bool landsFirst = false;

    friend bool operator==(const ImageEditorLiveGesture&, const ImageEditorLiveGesture&) = default;
};

// The gestures begun since the last finish, each once, in the order they
// began.
class ImageEditorLiveGestures {
public:
    // Registers `gesture`; one already registered keeps its place.
    void begin(const ImageEditorLiveGesture& gesture);
    // Finishes every registered gesture that has a finish, those that land
    // first first, then in the order they began; the finished ones are let
    // go. A finish that finishes the others again finds them gone.
    void finishAll(ImageEditorViewModel& viewModel);
    // Discards every registered gesture (its step closed, its discard run)
    // and lets go of it; one with nothing to discard stays to be finished.
    void discardAll(ImageEditorViewModel& viewModel);
    [[nodiscard]] bool isRegistered(const ImageEditorLiveGesture& gesture) const;

private:
    std::vector<ImageEditorLiveGesture> begun_;
};

} // namespace nilt
