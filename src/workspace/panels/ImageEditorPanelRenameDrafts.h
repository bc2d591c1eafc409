#pragma once

#include <QString>
#include <QUuid>

#include <map>

namespace nilt {

class ImageEditorViewModel;

// Rename-in-place of the dock lists: a row's field edits a draft keyed by
// its element's id; Return commits it, then the draft is reloaded from the
// name actually stored (trimmed, made unique, or the old one if refused).
namespace ImageEditorPanelRenameDrafts {

// The draft for `id`, else the stored name.
[[nodiscard]] QString text(const std::map<QUuid, QString>& drafts, const QUuid& id, const QString& storedName);

void commitHistorySnapshotName(std::map<QUuid, QString>& drafts, ImageEditorViewModel& viewModel, const QUuid& id);

} // namespace ImageEditorPanelRenameDrafts

} // namespace nilt
