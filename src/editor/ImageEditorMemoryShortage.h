#pragma once

#include "platform/OutOfMemory.h"

#include <exception>

namespace nilt {

class ImageEditorViewModel;

// An action of the window's thread (a command, a key, a gesture's landing,
// an automation call) that runs out of memory ends here, in the action's
// memory message, rather than ending the program. What it had changed is
// given back as it unwinds: an edit that throws before its commit takes its
// step back with the document it began from (ImageEditorEdit).
namespace ImageEditorMemoryShortage {

// Shows the memory message. The message itself may be refused memory; it is
// then written where a terminal shows it, and the editor goes on.
void report(ImageEditorViewModel* viewModel) noexcept;

// Runs `action` and tells whether it ran out of memory, reported then on
// `viewModel` (null: on the terminal alone). What else it throws passes: a
// fault, not a shortage.
template <typename Action>
bool caught(ImageEditorViewModel* viewModel, Action&& action)
{
    try {
        action();
        return false;
    } catch (...) {
        if (!OutOfMemory::is(std::current_exception()))
            throw;
    }
    report(viewModel);
    return true;
}

} // namespace ImageEditorMemoryShortage
} // namespace nilt
