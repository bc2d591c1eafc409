#include "vector/ImageEditorSavedPathOperations.h"

#include "editor/ImageEditorViewModel.h"
#include "platform/L10n.h"

#include <algorithm>

namespace nilt {
namespace {

std::optional<int> indexOf(const ImageEditorViewModel& viewModel, const QUuid& id)
{
    const auto& paths = viewModel.document.get().savedPaths;
    const auto found = std::ranges::find(paths, id, &ImageEditorSavedPath::id);
    return found == paths.end() ? std::nullopt : std::optional<int>(int(found - paths.begin()));
}

void setStatus(ImageEditorViewModel& viewModel, const QString& text) { viewModel.workspace.statusText = text; }

bool reportMissing(ImageEditorViewModel& viewModel, const QUuid& id)
{
    if (indexOf(viewModel, id))
        return false;
    setStatus(viewModel, L10n::string(QStringLiteral("imageEditor.status.savedPathMissing")));
    return true;
}

} // namespace

void selectSavedPath(ImageEditorViewModel& viewModel, const QUuid& id)
{
    if (reportMissing(viewModel, id))
        return;
    ImageEditorDocument document = viewModel.document.get();
    document.selectedSavedPathID = id;
    viewModel.document = std::move(document);
    setStatus(viewModel, L10n::string(QStringLiteral("imageEditor.status.savedPathSelected")));
}

void renameSavedPath(ImageEditorViewModel& viewModel, const QUuid& id, const QString& name)
{
    if (reportMissing(viewModel, id))
        return;
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty()) {
        setStatus(viewModel, L10n::string(QStringLiteral("imageEditor.status.savedPathNameRequired")));
        return;
    }
    viewModel.recordUndoStep();
    ImageEditorDocument document = viewModel.document.get();
    document.savedPaths[std::size_t(*indexOf(viewModel, id))].name = trimmed;
    viewModel.document = std::move(document);
    viewModel.appendHistoryEntry(L10n::string(QStringLiteral("imageEditor.history.savedPathRename")));
    setStatus(viewModel, L10n::string(QStringLiteral("imageEditor.status.savedPathRenamed")));
}

bool reorderSavedPath(ImageEditorViewModel& viewModel, const QUuid& id, int destination, const QString& statusKey)
{
    if (reportMissing(viewModel, id))
        return false;
    const int from = *indexOf(viewModel, id);
    const int count = int(viewModel.document.get().savedPaths.size());
    if (destination < 0 || destination == from || destination >= count)
        return false;
    viewModel.recordUndoStep();
    ImageEditorDocument document = viewModel.document.get();
    ImageEditorSavedPath moved = document.savedPaths[std::size_t(from)];
    document.savedPaths.erase(document.savedPaths.begin() + from);
    document.savedPaths.insert(document.savedPaths.begin() + destination, moved);
    document.selectedSavedPathID = id;
    viewModel.document = std::move(document);
    viewModel.appendHistoryEntry(L10n::string(QStringLiteral("imageEditor.history.savedPathReorder")));
    setStatus(viewModel, L10n::format(statusKey, moved.name));
    return true;
}

bool moveSavedPath(ImageEditorViewModel& viewModel, const QUuid& id, int destination)
{
    return reorderSavedPath(viewModel, id, destination, QStringLiteral("imageEditor.status.savedPathMoved"));
}

void moveSavedPathUp(ImageEditorViewModel& viewModel, const QUuid& id)
{
    if (const auto index = indexOf(viewModel, id))
        reorderSavedPath(viewModel, id, *index - 1, QStringLiteral("imageEditor.status.savedPathMovedUp"));
    else
        reportMissing(viewModel, id);
}

void moveSavedPathDown(ImageEditorViewModel& viewModel, const QUuid& id)
{
    if (const auto index = indexOf(viewModel, id))
        reorderSavedPath(viewModel, id, *index + 1, QStringLiteral("imageEditor.status.savedPathMovedDown"));
    else
        reportMissing(viewModel, id);
}

void deleteSavedPath(ImageEditorViewModel& viewModel, const QUuid& id)
{
    if (reportMissing(viewModel, id))
        return;
    viewModel.recordUndoStep();
    ImageEditorDocument document = viewModel.document.get();
    document.savedPaths.erase(document.savedPaths.begin() + *indexOf(viewModel, id));
    if (document.selectedSavedPathID == id)
        document.selectedSavedPathID.reset();
    viewModel.document = std::move(document);
    viewModel.appendHistoryEntry(L10n::string(QStringLiteral("imageEditor.history.savedPathDelete")));
    setStatus(viewModel, L10n::string(QStringLiteral("imageEditor.status.savedPathDeleted")));
}

} // namespace nilt
