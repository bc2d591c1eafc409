#include "editor/ImageEditorLiveGestures.h"

#include "editor/ImageEditorUndoTransactionState.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace nilt {
namespace {

bool isOpen(const ImageEditorLiveGesture& gesture, const ImageEditorViewModel& viewModel)
{
    if (gesture.isOpen)
        return gesture.isOpen(viewModel);
    return gesture.step && gesture.step->isOpen();
}

} // namespace

void ImageEditorLiveGestures::begin(const ImageEditorLiveGesture& gesture)
{
    if (!isRegistered(gesture))
        begun_.push_back(gesture);
}

template <typename Pick>
void ImageEditorLiveGestures::finishEach(ImageEditorViewModel& viewModel, Pick picked)
{
    // One at a time, taken off before it runs: a finish may begin or finish
    // gestures itself.
    for (;;) {
        const auto next = std::ranges::find_if(
            begun_, [&picked](const ImageEditorLiveGesture& gesture) { return gesture.finish && picked(gesture); });
        if (next == begun_.end())
            return;
        const ImageEditorLiveGesture::Call finish = next->finish;
        begun_.erase(next);
        finish(viewModel);
    }
}

void ImageEditorLiveGestures::finishAll(ImageEditorViewModel& viewModel)
{
    landReleased(viewModel);
    // Work a finish releases (a drag's masks left to map) lands later.
    finishEach(viewModel, [](const ImageEditorLiveGesture& gesture) { return !gesture.landsFirst; });
}

void ImageEditorLiveGestures::landReleased(ImageEditorViewModel& viewModel)
{
    finishEach(viewModel, [](const ImageEditorLiveGesture& gesture) { return gesture.landsFirst; });
}

void ImageEditorLiveGestures::landForTheComposite(ImageEditorViewModel& viewModel)
{
    // A copy: what lands may end or begin gestures.
    const std::vector<ImageEditorLiveGesture> begun = begun_;
    for (const ImageEditorLiveGesture& gesture : begun) {
        if (gesture.landForTheComposite)
            gesture.landForTheComposite(viewModel);
    }
}

bool ImageEditorLiveGestures::cancelLatest(ImageEditorViewModel& viewModel)
{
    // The latest first: one begun during another's drag (a slider while a
    // move runs) is the later edit. A copy, as a cancel may land others.
    const std::vector<ImageEditorLiveGesture> begun = begun_;
    return std::any_of(begun.rbegin(), begun.rend(), [&viewModel](const ImageEditorLiveGesture& gesture) {
        return gesture.cancel && gesture.cancel(viewModel);
    });
}

bool ImageEditorLiveGestures::isAnyOpen(const ImageEditorViewModel& viewModel) const
{
    return std::ranges::any_of(begun_, [&viewModel](const ImageEditorLiveGesture& gesture) {
        return gesture.cancel && isOpen(gesture, viewModel);
    });
}

void ImageEditorLiveGestures::discardAll(ImageEditorViewModel& viewModel)
{
    std::vector<ImageEditorLiveGesture> kept;
    for (const ImageEditorLiveGesture& gesture : std::exchange(begun_, {})) {
        // Work with nothing to drop (masks being mapped) lands on its own,
        // and still first for whoever needs the document before it does.
        if (!gesture.step && !gesture.discard) {
            kept.push_back(gesture);
            continue;
        }
        if (gesture.step)
            gesture.step->close(viewModel);
        if (gesture.discard)
            gesture.discard(viewModel);
    }
    begun_.insert(begun_.begin(), kept.begin(), kept.end());
}

bool ImageEditorLiveGestures::isRegistered(const ImageEditorLiveGesture& gesture) const
{
    return std::ranges::find(begun_, gesture) != begun_.end();
}

} // namespace nilt
