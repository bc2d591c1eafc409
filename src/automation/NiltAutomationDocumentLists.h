#pragma once

#include "automation/NiltAutomationCallError.h"
#include "automation/NiltJSONValue.h"

#include <optional>

#include <QUuid>

namespace nilt {

class ImageEditorViewModel;
struct ImageEditorAlphaChannel;
struct ImageEditorHistoryEntry;
struct ImageEditorHistorySnapshot;

// List elements, shared by every tool that reports channels, history
// states or snapshots. `selected` compares with the view model's choice.
NiltJSONObject automationChannelObject(const ImageEditorAlphaChannel& channel, const std::optional<QUuid>& selectedID);
NiltJSONObject automationHistoryEntryObject(const ImageEditorHistoryEntry& entry,
                                            const std::optional<QUuid>& selectedID);
NiltJSONObject automationHistorySnapshotObject(const ImageEditorHistorySnapshot& snapshot,
                                               const std::optional<QUuid>& selectedID);

// "nilt.channel.list", "nilt.history.list", "nilt.history.snapshot_list":
// the lists in their own order; empty when there is nothing.
NiltAutomationResult<NiltJSONValue> channelListTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel);
NiltAutomationResult<NiltJSONValue> historyListTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel);
NiltAutomationResult<NiltJSONValue> historySnapshotListTool(const NiltJSONObject& arguments,
                                                            ImageEditorViewModel& viewModel);
// "nilt.component.list": every component kind and theme by raw value.
NiltAutomationResult<NiltJSONValue> componentListTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel);
// "nilt.canvas.transform": one of the Image menu's whole-canvas commands.
NiltAutomationResult<void> canvasTransformTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel);

} // namespace nilt
