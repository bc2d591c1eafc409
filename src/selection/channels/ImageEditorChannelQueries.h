#pragma once

#include "document/ImageEditorAlphaChannel.h"

#include <QString>

#include <optional>

namespace nilt {

class ImageEditorViewModel;

// The lookups of the selected and previewed alpha channel and the tests
// that enable the channel commands. "Exactly one layer selected" counts the
// document layers in the multi-selection, so ids naming no layer do not
// count; "the selected layer" is the active layer.
namespace ImageEditorChannelQueries {

[[nodiscard]] std::optional<ImageEditorAlphaChannel> previewedAlphaChannel(const ImageEditorViewModel& viewModel);
[[nodiscard]] std::optional<qsizetype> selectedAlphaChannelIndex(const ImageEditorViewModel& viewModel);
// What the channel view shows: the previewed layer mask, else the
// previewed channel's name, else the colour channel's title.
[[nodiscard]] QString displayedChannelTitle(const ImageEditorViewModel& viewModel);

[[nodiscard]] bool canSaveSelectionAsChannel(const ImageEditorViewModel& viewModel);
[[nodiscard]] bool canCreateChannelFromLayerMask(const ImageEditorViewModel& viewModel);
[[nodiscard]] bool canCreateChannelFromLayerTransparency(const ImageEditorViewModel& viewModel);
[[nodiscard]] bool hasNonEmptyCanvas(const ImageEditorViewModel& viewModel);
[[nodiscard]] bool hasSingleUnlockedSelectedLayer(const ImageEditorViewModel& viewModel);
[[nodiscard]] bool hasSelectedAlphaChannel(const ImageEditorViewModel& viewModel);
[[nodiscard]] bool hasSelectedAlphaChannelAndSelection(const ImageEditorViewModel& viewModel);
[[nodiscard]] bool canApplySelectedAlphaChannelToLayerMask(const ImageEditorViewModel& viewModel);
[[nodiscard]] bool canSelectPreviousAlphaChannel(const ImageEditorViewModel& viewModel);
[[nodiscard]] bool canSelectNextAlphaChannel(const ImageEditorViewModel& viewModel);

} // namespace ImageEditorChannelQueries

} // namespace nilt
