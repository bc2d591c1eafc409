/*
 * Manages the document's list of saved paths: selecting, renaming, ordering, showing, deleting,
 * duplicating, and capturing the selected path layer. Paths are addressed by id, and indexOf turns
 * the id into a list index that holds only until the list changes. Functions given an id generally
 * call reportMissing first, which sets the status for an unknown id. Changes to content or order
 * go through an ImageEditorEdit and its commit, while selection and visibility are written
 * straight to the document without one. The can... functions test conditions the matching
 * operations also check, and set no status.
 */
#include "vector/ImageEditorSavedPathOperations.h"

#include "editor/ImageEditorEdit.h"
#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "platform/L10n.h"
#include "platform/TextRules.h"
#include "vector/ImageEditorPenPointGeometry.h"
#include "vector/ImageEditorSavedPathClipboard.h"

#include <algorithm>

namespace nilt {
namespace {

// A linear search, so the index follows the current order; it has to be looked up again after an
// insert, erase or move.
std::optional<int> indexOf(const ImageEditorViewModel& viewModel, const QUuid& id)
{
    const auto& paths = viewModel.document.get().savedPaths;
    const auto found = std::ranges::find(paths, id, &ImageEditorSavedPath::id);
    return found == paths.end() ? std::nullopt : std::optional<int>(int(found - paths.begin()));
}

// True means the path is missing and the caller should stop. After false, callers may dereference
// indexOf without checking it, as long as the list hasn't changed in between.
bool reportMissing(ImageEditorViewModel& viewModel, const QUuid& id)
{
    if (indexOf(viewModel, id))
        return false;
    setStatus(viewModel, "imageEditor.status.savedPathMissing");
    return true;
}

} // namespace

void selectSavedPath(ImageEditorViewModel& viewModel, const QUuid& id)
{
    if (reportMissing(viewModel, id))
        return;
    // The name is copied out before modify touches the document that holds it.
    const QString name = viewModel.document.get().savedPaths[std::size_t(*indexOf(viewModel, id))].name;
    viewModel.document.modify([&](ImageEditorDocument& document) { document.selectedSavedPathID = id; });
    setStatusText(viewModel, L10n::format(QStringLiteral("imageEditor.status.savedPathSelected"), name));
}

// Names aren't checked for duplicates here, so two paths may end up with the same one; the id
// tells them apart.
void renameSavedPath(ImageEditorViewModel& viewModel, const QUuid& id, const QString& name)
{
    if (reportMissing(viewModel, id))
        return;
    const std::optional<QString> normalized = normalizedSavedPathName(name);
    if (!normalized) {
        setStatus(viewModel, "imageEditor.status.savedPathNameRequired");
        return;
    }
    const std::size_t index = std::size_t(*indexOf(viewModel, id));
    // Compared after cleaning, so adding only outer spaces to a name makes no undo step. This exit
    // also leaves the selection as it was.
    if (viewModel.document.get().savedPaths[index].name == *normalized)
        return;
    ImageEditorEdit edit(viewModel);
    ImageEditorDocument& document = edit.document();
    document.savedPaths[index].name = *normalized;
    document.selectedSavedPathID = id;
    edit.commit(L10n::string(QStringLiteral("imageEditor.history.savedPathRename")),
                L10n::format(QStringLiteral("imageEditor.status.savedPathRenamed"), *normalized));
}

// The destination is the index the path has after the move, not a gap between the old positions.
// In A, B, C, D, moving A to 2 first leaves B, C, D and then gives B, C, A, D.
bool reorderSavedPath(ImageEditorViewModel& viewModel, const QUuid& id, int destination, const QString& statusKey)
{
    if (reportMissing(viewModel, id))
        return false;
    const int from = *indexOf(viewModel, id);
    const int count = int(viewModel.document.get().savedPaths.size());
    // Keeps the later insert in range: after the erase the list holds count - 1 paths, and the
    // largest destination allowed is count - 1, which appends. A refused move returns false
    // without a status or a history entry.
    if (destination < 0 || destination == from || destination >= count)
        return false;
    ImageEditorEdit edit(viewModel);
    ImageEditorDocument& document = edit.document();
    // Must be a copy, since the erase destroys the element in the list.
    ImageEditorSavedPath moved = document.savedPaths[std::size_t(from)];
    document.savedPaths.erase(document.savedPaths.begin() + from);
    document.savedPaths.insert(document.savedPaths.begin() + destination, moved);
    document.selectedSavedPathID = id;
    edit.commit(L10n::string(QStringLiteral("imageEditor.history.savedPathReorder")),
                L10n::format(statusKey, moved.name));
    return true;
}

bool moveSavedPath(ImageEditorViewModel& viewModel, const QUuid& id, int destination)
{
    return reorderSavedPath(viewModel, id, destination, QStringLiteral("imageEditor.status.savedPathMoved"));
}

// For the first path the destination is -1, which reorderSavedPath refuses, so nothing happens.
void moveSavedPathUp(ImageEditorViewModel& viewModel, const QUuid& id)
{
    if (const auto index = indexOf(viewModel, id))
        reorderSavedPath(viewModel, id, *index - 1, QStringLiteral("imageEditor.status.savedPathMovedUp"));
    else
        reportMissing(viewModel, id);
}

// For the last path the destination equals the count, which reorderSavedPath refuses in the same
// way.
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
    const int index = *indexOf(viewModel, id);
    ImageEditorEdit edit(viewModel);
    ImageEditorDocument& document = edit.document();
    // Read before the erase, because the status still needs the deleted path's name.
    const QString name = document.savedPaths[std::size_t(index)].name;
    document.savedPaths.erase(document.savedPaths.begin() + index);
    // The selection passes to the path that took the deleted one's place.
    if (document.selectedSavedPathID == id) {
        // With A, B, C, deleting a selected B selects C, now at index 1. Deleting a selected C
        // gives min(2, 1) = 1, which is B. A selection on another path is left alone.
        if (document.savedPaths.empty())
            document.selectedSavedPathID.reset();
        else
            document.selectedSavedPathID =
                document.savedPaths[std::size_t(std::min(index, int(document.savedPaths.size()) - 1))].id;
    }
    edit.commit(L10n::string(QStringLiteral("imageEditor.history.savedPathDelete")),
                L10n::format(QStringLiteral("imageEditor.status.savedPathDeleted"), name));
}

bool moveSavedPathToTop(ImageEditorViewModel& viewModel, const QUuid& id)
{
    return reorderSavedPath(viewModel, id, 0, QStringLiteral("imageEditor.status.savedPathMovedToTop"));
}

bool moveSavedPathToBottom(ImageEditorViewModel& viewModel, const QUuid& id)
{
    const int count = int(viewModel.document.get().savedPaths.size());
    // An empty list returns quietly here, without the status for a missing path.
    if (count == 0)
        return false;
    return reorderSavedPath(viewModel, id, count - 1, QStringLiteral("imageEditor.status.savedPathMovedToBottom"));
}

// True means the path now has the requested visibility, even when nothing had to change; false is
// returned only for an unknown id.
bool setSavedPathVisibility(ImageEditorViewModel& viewModel, const QUuid& id, bool visible)
{
    if (reportMissing(viewModel, id))
        return false;
    const int index = *indexOf(viewModel, id);
    const ImageEditorSavedPath& path = viewModel.document.get().savedPaths[std::size_t(index)];
    if (path.isVisible == visible)
        return true;
    // path refers into the document, so the name is copied before modify changes it.
    const QString name = path.name;
    viewModel.document.modify(
        [&](ImageEditorDocument& document) { document.savedPaths[std::size_t(index)].isVisible = visible; });
    setStatusText(viewModel, L10n::format(visible ? QStringLiteral("imageEditor.status.savedPathVisible")
                                                  : QStringLiteral("imageEditor.status.savedPathHidden"),
                                          name));
    return true;
}

// The copy starts hidden, with its own id and a free name, and insertSavedPath selects it. The
// limit is checked before the id, so a full list reports the limit even for an unknown path.
std::optional<ImageEditorSavedPath> duplicateSavedPath(ImageEditorViewModel& viewModel, const QUuid& id)
{
    if (qsizetype(viewModel.document.get().savedPaths.size()) >= ImageEditorSavedPath::maximumCount) {
        setStatus(viewModel, "imageEditor.status.savedPathLimitReached");
        return std::nullopt;
    }
    if (reportMissing(viewModel, id))
        return std::nullopt;
    const int index = *indexOf(viewModel, id);
    const ImageEditorSavedPath& source = viewModel.document.get().savedPaths[std::size_t(index)];
    const ImageEditorSavedPath copy{QUuid::createUuid(), uniqueSavedPathCopyName(viewModel, source.name),
                                    source.subpaths, source.isClosed, false};
    const std::optional<ImageEditorSavedPath> fitted = copy.sanitized(viewModel.document.get().canvasSize);
    if (!fitted) {
        setStatus(viewModel, "imageEditor.status.savedPathMissing");
        return std::nullopt;
    }
    // One past the source: duplicating the path at index 1 puts the copy at 2, and the paths after
    // it move down by one.
    insertSavedPath(viewModel, *fitted, std::size_t(index + 1),
                    QStringLiteral("imageEditor.history.savedPathDuplicate"),
                    QStringLiteral("imageEditor.status.savedPathDuplicated"));
    return fitted;
}

namespace {

// Nothing without a selection, and also when the selected id no longer matches a path in the list.
std::optional<int> selectedIndex(const ImageEditorViewModel& viewModel)
{
    const std::optional<QUuid> selected = viewModel.document.get().selectedSavedPathID;
    return selected ? indexOf(viewModel, *selected) : std::nullopt;
}

} // namespace

// Reads the selected layer and gives nothing unless it is a path shape. The id, name and
// visibility are passed in so that createSavedPath can supply new ones and updateSavedPath can
// keep the stored ones.
std::optional<ImageEditorSavedPath> workingPathAsSavedPath(const ImageEditorViewModel& viewModel, const QUuid& id,
                                                           const QString& name, bool isVisible)
{
    const ImageEditorDocument& document = viewModel.document.get();
    const std::optional<ImageEditorLayer> layer = document.selectedLayer();
    const std::optional<ImageEditorShapeContent> shape = layer ? layer->shapeContent() : std::nullopt;
    if (!shape || shape->kind != ImageEditorShapeKind::path)
        return std::nullopt;
    ImageEditorSavedPath path{id, name, {}, shape->isPathClosed, isVisible};
    // Anchors are stored relative to the layer's image, so each subpath is placed on the canvas
    // first; otherwise the saved path would lose the layer's position and scale.
    for (const ImageEditorSubpath& subpath : shape->allSubpaths())
        path.subpaths.push_back(ImageEditorPenPointGeometry::canvasAnchors(subpath, *layer));
    return path.sanitized(document.canvasSize);
}

// Runs the whole capture with a throwaway id and name and discards the result, so it refuses the
// same layers as createSavedPath does. The cost grows with the number of anchors.
bool canCaptureWorkingPath(const ImageEditorViewModel& viewModel)
{
    return workingPathAsSavedPath(viewModel, QUuid::createUuid(), QStringLiteral("Path"), false).has_value();
}

// The count is tested first, which skips the capture when the list is full.
bool canCreateSavedPath(const ImageEditorViewModel& viewModel)
{
    return qsizetype(viewModel.document.get().savedPaths.size()) < ImageEditorSavedPath::maximumCount
           && canCaptureWorkingPath(viewModel);
}

// Nothing for an absent name or one that is blank after cleaning. renameSavedPath treats that as
// an error, while createSavedPath falls back to the default name.
std::optional<QString> normalizedSavedPathName(const std::optional<QString>& name)
{
    if (!name)
        return std::nullopt;
    const QString trimmed = TextRules::printableLine(*name).trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return truncatedToCharacters(trimmed, ImageEditorSavedPath::maximumNameLength);
}

// Returns a copy, so changing it doesn't affect the document.
std::optional<ImageEditorSavedPath> selectedSavedPath(const ImageEditorViewModel& viewModel)
{
    const std::optional<int> index = selectedIndex(viewModel);
    return index ? std::optional(viewModel.document.get().savedPaths[std::size_t(*index)]) : std::nullopt;
}

std::optional<qsizetype> selectedSavedPathIndex(const ImageEditorViewModel& viewModel)
{
    const std::optional<int> index = selectedIndex(viewModel);
    return index ? std::optional<qsizetype>(*index) : std::nullopt;
}

std::optional<ImageEditorSavedPath> createSavedPath(ImageEditorViewModel& viewModel, const std::optional<QString>& name)
{
    if (qsizetype(viewModel.document.get().savedPaths.size()) >= ImageEditorSavedPath::maximumCount) {
        setStatus(viewModel, "imageEditor.status.savedPathLimitReached");
        return std::nullopt;
    }
    // A name that was given is used as it is after cleaning, even if another path has it; only the
    // default is certain to be free.
    const QString chosen = normalizedSavedPathName(name).value_or(defaultSavedPathName(viewModel));
    const std::optional<ImageEditorSavedPath> path =
        workingPathAsSavedPath(viewModel, QUuid::createUuid(), chosen, false);
    if (!path) {
        setStatus(viewModel, "imageEditor.status.savedPathRequiresPath");
        return std::nullopt;
    }
    insertSavedPath(viewModel, *path, std::nullopt, QStringLiteral("imageEditor.history.savedPathCreate"),
                    QStringLiteral("imageEditor.status.savedPathCreated"));
    return path;
}

// Replaces the stored outline and closed state with those of the selected layer, and keeps the
// path's id, name, visibility and place in the list.
bool updateSavedPath(ImageEditorViewModel& viewModel, const QUuid& id)
{
    if (reportMissing(viewModel, id))
        return false;
    const std::size_t index = std::size_t(*indexOf(viewModel, id));
    // A copy, because it is compared with the capture and its name is used after the list entry
    // has been overwritten.
    const ImageEditorSavedPath stored = viewModel.document.get().savedPaths[index];
    const std::optional<ImageEditorSavedPath> captured =
        workingPathAsSavedPath(viewModel, stored.id, stored.name, stored.isVisible);
    if (!captured) {
        setStatus(viewModel, "imageEditor.status.savedPathRequiresPath");
        return false;
    }
    // An unchanged path counts as success but makes no undo step.
    if (*captured == stored)
        return true;
    ImageEditorEdit edit(viewModel);
    ImageEditorDocument& document = edit.document();
    document.savedPaths[index] = *captured;
    document.selectedSavedPathID = id;
    edit.commit(L10n::string(QStringLiteral("imageEditor.history.savedPathUpdate")),
                L10n::format(QStringLiteral("imageEditor.status.savedPathUpdated"), stored.name));
    return true;
}

bool canMoveSelectedSavedPathUp(const ImageEditorViewModel& viewModel)
{
    const std::optional<int> index = selectedIndex(viewModel);
    return index && *index > 0;
}

bool canMoveSelectedSavedPathDown(const ImageEditorViewModel& viewModel)
{
    const std::optional<int> index = selectedIndex(viewModel);
    // The size is cast to int before 1 is taken away, as an unsigned zero would wrap to a huge
    // number. With three paths, index 1 can move down and index 2 can't.
    return index && *index < int(viewModel.document.get().savedPaths.size()) - 1;
}

bool canDuplicateSelectedSavedPath(const ImageEditorViewModel& viewModel)
{
    return selectedIndex(viewModel).has_value()
           && qsizetype(viewModel.document.get().savedPaths.size()) < ImageEditorSavedPath::maximumCount;
}

} // namespace nilt
