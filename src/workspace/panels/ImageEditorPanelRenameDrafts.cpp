/*
 * Looks up rename drafts and commits them to named history snapshots through the view model.
 */
#include "workspace/panels/ImageEditorPanelRenameDrafts.h"

#include "editor/ImageEditorViewModel.h"

#include <algorithm>

namespace nilt::ImageEditorPanelRenameDrafts {
namespace {

// The pointer leads into the view model's own list, so it holds only until that list changes.
const ImageEditorHistorySnapshot* snapshot(const ImageEditorViewModel& viewModel, const QUuid& id)
{
    const auto& snapshots = viewModel.documentLevel.namedHistorySnapshots.get();
    const auto found = std::ranges::find(snapshots, id, &ImageEditorHistorySnapshot::id);
    return found == snapshots.end() ? nullptr : &*found;
}

} // namespace

QString text(const std::map<QUuid, QString>& drafts, const QUuid& id, const QString& storedName)
{
    const auto draft = drafts.find(id);
    // An empty draft still counts as a draft and wins over the stored name.
    return draft == drafts.end() ? storedName : draft->second;
}

void commitHistorySnapshotName(std::map<QUuid, QString>& drafts, ImageEditorViewModel& viewModel, const QUuid& id)
{
    const ImageEditorHistorySnapshot* before = snapshot(viewModel, id);
    if (!before)
        return;
    // The rename may invalidate `before`, so the snapshot is looked up again afterwards; if it is
    // gone, the draft stays unchanged.
    viewModel.renameHistorySnapshot(id, text(drafts, id, before->name));
    if (const ImageEditorHistorySnapshot* after = snapshot(viewModel, id))
        drafts[id] = after->name;
}

} // namespace nilt::ImageEditorPanelRenameDrafts
