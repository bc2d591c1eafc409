#pragma once

#include "platform/OutOfMemory.h"

#include <QString>
#include <QUuid>

#include <cstddef>
#include <cstdint>
#include <exception>
#include <optional>
#include <type_traits>
#include <utility>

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

// An action that changed nothing for want of memory for its pixels, caught
// where it is made and said in the action's own words in the status line
// (a stroke, a gradient, a filter over a layer too large to be made anew),
// notes it here with that text: whoever asked for the action (a script's
// call) learns that it failed, where the status line alone read as though
// the editor had declined it. setStatus notes every memory message so.
void note(ImageEditorViewModel& viewModel) noexcept;
// How many were noted on `viewModel`, to be taken before an action.
[[nodiscard]] std::uint64_t notes(ImageEditorViewModel& viewModel);
// The status text of a shortage noted since `notes` gave `before`, while
// the status line still says it; nothing otherwise, nor once the line has
// moved on (the action tried again, and landed).
[[nodiscard]] std::optional<QString> notedSince(const ImageEditorViewModel& viewModel, std::uint64_t before);

// Lets go of the oldest steps of `viewModel`'s history for an action
// refused memory; false when none went (none there, or no view model), and
// the action is then refused.
bool madeRoom(ImageEditorViewModel* viewModel);

// Where an attempt at an edit began: the notes and the history's newest
// entry, to tell afterwards whether it was refused memory with nothing
// recorded, and so may be tried again from where it began.
struct Attempt {
    std::uint64_t notes = 0;
    std::size_t entries = 0;
    QUuid newestEntry;
};
[[nodiscard]] Attempt attemptBegins(ImageEditorViewModel& viewModel);
// Whether the history recorded nothing since `attempt` began.
[[nodiscard]] bool recordedNothingSince(const ImageEditorViewModel& viewModel, const Attempt& attempt);
// Whether the attempt begun at `attempt` caught its own shortage of memory
// for its pixels (noted, and still said by the status line), recorded
// nothing, and the oldest steps of the history then went for it to be
// tried again.
[[nodiscard]] bool madeRoomForARefusedAttempt(ImageEditorViewModel& viewModel, const Attempt& attempt);

// Runs `edit`, which catches its own shortage of memory for its pixels where
// it is made: it changes nothing, says so in its own words in the status
// line (noted) and returns. As caughtFor runs an action that throws, it runs
// again each time the oldest steps of the history have gone, and what it
// said stands once none is left. What it throws passes, for whoever asked.
// Returns what the last attempt returned.
template <typename Edit>
std::invoke_result_t<Edit&> triedAsRoomIsMade(ImageEditorViewModel& viewModel, Edit&& edit)
{
    for (;;) {
        const Attempt attempt = attemptBegins(viewModel);
        if constexpr (std::is_void_v<std::invoke_result_t<Edit&>>) {
            edit();
            if (!madeRoomForARefusedAttempt(viewModel, attempt))
                return;
        } else {
            std::invoke_result_t<Edit&> result = edit();
            if (!madeRoomForARefusedAttempt(viewModel, attempt))
                return result;
        }
    }
}

// Runs `action` and tells whether it ran out of memory, reported then on
// `viewModel` (null: on the terminal alone). The history stands in no
// action's way: refused memory, the action is tried again each time the
// oldest steps of `viewModel`'s history have gone, and refused only once
// none is left. What else it throws passes: a fault, not a shortage.
// The same for the view model `editor()` gives, asked only once the action
// was refused (a window still being made is no editor's yet).
template <typename Editor, typename Action>
bool caughtFor(const Editor& editor, Action&& action)
{
    for (;;) {
        try {
            action();
            return false;
        } catch (...) {
            if (!OutOfMemory::is(std::current_exception()))
                throw;
        }
        if (!madeRoom(editor()))
            break;
    }
    report(editor());
    return true;
}
template <typename Action>
bool caught(ImageEditorViewModel* viewModel, Action&& action)
{
    return caughtFor([viewModel] { return viewModel; }, std::forward<Action>(action));
}

} // namespace ImageEditorMemoryShortage
} // namespace nilt
