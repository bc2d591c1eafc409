#include "paint/ImageEditorRedEyeTool.h"

#include "editor/ImageEditorMemoryShortage.h"
#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "paint/ImageEditorRetouchCommit.h"
#include "paint/retouch/ImageEditorRedEyeCorrection.h"
#include "platform/L10n.h"

namespace nilt {

namespace {

void applyRedEyeOnce(ImageEditorViewModel& viewModel, std::optional<QPointF> point)
{
    if (!point)
        return;
    const std::optional<ImageEditorRetouchTarget> target = prepareRetouchTarget(viewModel);
    if (!target)
        return;
    const QPointF center = layerSpacePoint(target->layer.image.size, target->layer.frame, *point);
    // The brush size is the disc's radius on the canvas, so a layer drawn
    // larger than its image reaches fewer of its image's points.
    const auto corrected =
        redEyeCorrected(target->workingCopy, center, target->diameter, viewModel.brush.opacity.get());
    if (!corrected) {
        setStatus(viewModel, "imageEditor.status.retouchOutOfMemory");
        return;
    }
    // The commit compares after the selection clip, so a disc that lies
    // outside the selection records no empty undo step.
    if (commitSelectedLayerImage(viewModel, *corrected, L10n::string(QStringLiteral("imageEditor.history.redEye")),
                                 true, QStringLiteral("imageEditor.status.retouchUnchanged")))
        setStatus(viewModel, "imageEditor.status.redEyeApplied");
}

} // namespace

// Refused memory for its pixels, the correction is made again once the
// history's oldest steps have gone.
void applyRedEye(ImageEditorViewModel& viewModel, std::optional<QPointF> point)
{
    ImageEditorMemoryShortage::triedAsRoomIsMade(viewModel, [&] { applyRedEyeOnce(viewModel, point); });
}

} // namespace nilt
