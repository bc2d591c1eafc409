#include "editor/ImageEditorMemoryShortage.h"

#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"

#include <cstdio>

namespace nilt::ImageEditorMemoryShortage {

namespace {

constexpr const char* workOutOfMemoryKey = "imageEditor.status.workOutOfMemory";

} // namespace

bool madeRoom(ImageEditorViewModel* viewModel)
{
    if (!viewModel)
        return false;
    try {
        return viewModel->letGoOfOldestStepsToMakeRoom() > 0;
    } catch (...) {
        // Letting go needs a little memory of its own: refused, the action is.
        if (!OutOfMemory::is(std::current_exception()))
            throw;
        return false;
    }
}

void report(ImageEditorViewModel* viewModel) noexcept
{
    try {
        if (viewModel) {
            setStatus(*viewModel, workOutOfMemoryKey);
            return;
        }
    } catch (...) {
        // The status line's text could not be made: the terminal below.
    }
    // Written without allocating: memory is what is short.
    std::fputs("nilt: there was not enough memory to finish the work; nothing was changed.\n", stderr);
}

} // namespace nilt::ImageEditorMemoryShortage
