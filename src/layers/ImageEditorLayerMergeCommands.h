#pragma once

#include "document/ImageEditorLayer.h"
#include "document/layers/ImageEditorLayerMergePlan.h"
#include "editor/work/ImageEditorBackgroundWork.h"
#include "platform/PlatformImage.h"

#include <QString>
#include <QUuid>

#include <optional>
#include <vector>

namespace nilt {

class ImageEditorViewModel;

// The merge entries of a layer row's context menu.
enum class ImageEditorLayerContextMergeAction { down, group, selected };
[[nodiscard]] QString titleKey(ImageEditorLayerContextMergeAction action);

// The locked background, recognised rather than flagged: the bottom layer,
// in no group, fully locked, named exactly the localised background name.
[[nodiscard]] bool isBackgroundLayer(const ImageEditorViewModel& viewModel, qsizetype index);
// Whether a merge may not change the layer's pixels; the background may
// receive a merge down although it is locked.
[[nodiscard]] bool isMergeTargetPixelLocked(const ImageEditorViewModel& viewModel, const QUuid& id);

[[nodiscard]] std::optional<ImageEditorLayerMergeSourcePlan> mergeDownSourcePlan(const ImageEditorViewModel& viewModel);
// A plain, unlocked, full-opacity pixel layer over the whole canvas holding
// the composite.
[[nodiscard]] ImageEditorLayer makeMergedLayer(const ImageEditorViewModel& viewModel, const QString& name,
                                               const PlatformImage& composite);
// Stores the merge as one undo step; the merged layer becomes active.
void applyLayerMerge(ImageEditorViewModel& viewModel, const ImageEditorLayerMergeSourcePlan& plan,
                     const ImageEditorLayer& merged, const QString& historyKey,
                     const std::optional<QString>& statusKey);

// Runs a merge's `work`, the composite it makes and the step it returns to
// land: on a worker where the canvas is more than a frame's work and the
// window runs work in the background (the step then dropped if the
// document changed meanwhile), else at once.
void runLayerMergeWork(ImageEditorViewModel& viewModel, ImageEditorBackgroundWork::Work work);

void mergeSelectedLayers(ImageEditorViewModel& viewModel);
void mergeVisibleLayers(ImageEditorViewModel& viewModel);
// One opaque background layer of the visible composite over white.
void flattenImage(ImageEditorViewModel& viewModel);

[[nodiscard]] std::vector<QUuid> visibleContentLayerIDs(const ImageEditorViewModel& viewModel);
[[nodiscard]] bool hasVisibleContentLayers(const ImageEditorViewModel& viewModel);
[[nodiscard]] bool canMergeVisibleLayers(const ImageEditorViewModel& viewModel);
[[nodiscard]] bool canMergeSelectedLayers(const ImageEditorViewModel& viewModel);
[[nodiscard]] QString mergeDownActionTitleKey(const ImageEditorViewModel& viewModel);

} // namespace nilt
