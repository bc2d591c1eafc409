#include "editor/ImageEditorMemoryShortage.h"

#include "editor/ImageEditorViewModel.h"
#include "platform/L10n.h"

#include <QObject>

#include <cstdio>

namespace nilt::ImageEditorMemoryShortage {

namespace {

constexpr const char* workOutOfMemoryKey = "imageEditor.status.workOutOfMemory";

// Per view model, a child that lives as long as it does.
class Notes : public QObject {
public:
    explicit Notes(ImageEditorViewModel& viewModel) : QObject(&viewModel) { setObjectName(name()); }
    static QString name() { return QStringLiteral("nilt.memoryShortageNotes"); }
    static Notes* of(const ImageEditorViewModel& viewModel)
    {
        return viewModel.findChild<Notes*>(name(), Qt::FindDirectChildrenOnly);
    }

    std::uint64_t count = 0;
    QString text;
};

} // namespace

void note(ImageEditorViewModel& viewModel) noexcept
{
    try {
        Notes* kept = Notes::of(viewModel);
        // Made by whoever counts the notes before an action (the registry,
        // before a call); one made here is for the next to count.
        if (!kept)
            kept = new Notes(viewModel);
        // Shared with the status line, not copied.
        kept->text = viewModel.workspace.statusText.get();
        ++kept->count;
    } catch (...) {
        // The note could not be made: short of memory, nobody asking.
    }
}

std::uint64_t notes(ImageEditorViewModel& viewModel)
{
    const Notes* kept = Notes::of(viewModel);
    return kept ? kept->count : (new Notes(viewModel))->count;
}

std::optional<QString> notedSince(const ImageEditorViewModel& viewModel, std::uint64_t before)
{
    const Notes* kept = Notes::of(viewModel);
    if (!kept || kept->count == before || kept->text != viewModel.workspace.statusText.get())
        return std::nullopt;
    return kept->text;
}

Attempt attemptBegins(ImageEditorViewModel& viewModel)
{
    const std::vector<ImageEditorHistoryEntry>& history = viewModel.document.get().history;
    return {notes(viewModel), history.size(), history.empty() ? QUuid() : history.back().id};
}

bool recordedNothingSince(const ImageEditorViewModel& viewModel, const Attempt& attempt)
{
    // The entry's id too: a history at its bound drops its oldest entry as
    // it appends one.
    const std::vector<ImageEditorHistoryEntry>& history = viewModel.document.get().history;
    return history.size() == attempt.entries && (history.empty() ? QUuid() : history.back().id) == attempt.newestEntry;
}

bool madeRoomForARefusedAttempt(ImageEditorViewModel& viewModel, const Attempt& attempt)
{
    return notedSince(viewModel, attempt.notes) && recordedNothingSince(viewModel, attempt) && madeRoom(&viewModel);
}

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
            // Written here, not through setStatus, which notes its memory
            // messages here.
            viewModel->workspace.statusText = L10n::string(QString::fromLatin1(workOutOfMemoryKey));
            note(*viewModel);
            return;
        }
    } catch (...) {
        // The status line's text could not be made: the terminal below.
    }
    // Written without allocating: memory is what is short.
    std::fputs("nilt: there was not enough memory to finish the work; nothing was changed.\n", stderr);
}

} // namespace nilt::ImageEditorMemoryShortage
