/*
 * Applies an adjustment permanently to layer pixels, and holds the settling and commit steps for
 * pixel results. applySelectedAdjustment takes the controls and the target layers as copies on the
 * calling thread, then adjustedPixelEditResults runs the kernels inside the background job. The
 * finish callback hands the outcome to landAdjustmentChanges, which opens the edit, stores the
 * images through commitPixelEditResults and resets the controls. Results refer to layers by index,
 * so those indices must still name the same layers when the changes land.
 */
#include "adjustments/ImageEditorDestructiveAdjustments.h"

#include "document/ImageEditorDocument.h"
#include "document/ImageEditorRetainedDocument.h"
#include "editor/ImageEditorEdit.h"
#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/layers/ImageEditorPixelEditTargets.h"
#include "editor/work/ImageEditorBackgroundWork.h"
#include "paint/ImageEditorRetouchCommit.h"
#include "platform/EnumNames.h"
#include "platform/L10n.h"
#include "render/ImageEditorAdjustmentKernels.h"

#include <cmath>

namespace nilt {

ImageEditorAdjustmentSettings currentAdjustmentSettings(const ImageEditorViewModel& viewModel)
{
    const ImageEditorAdjustmentControlsState& c = viewModel.adjustmentControls;
    ImageEditorAdjustmentSettings s;
    // Each settings member is paired with its control in one shared list, and
    // resetAdjustmentControls walks the same list. A setting added there is therefore both read
    // and reset without a change here.
    forEachAdjustmentSettingControl([&](auto field, auto control) { s.*field = (c.*control).get(); });
    return normalized(s);
}

bool setAdjustmentValue(ImageEditorViewModel& viewModel, double value)
{
    // The test comes before the assignment, so a refused value leaves the previous amount in the
    // control.
    if (!std::isfinite(value)) {
        setStatus(viewModel, "imageEditor.status.valueNotFinite");
        return false;
    }
    viewModel.adjustmentControls.adjustmentValue = value;
    return true;
}

void resetAdjustmentControls(ImageEditorViewModel& viewModel)
{
    ImageEditorAdjustmentControlsState& c = viewModel.adjustmentControls;
    // A default-constructed record supplies the defaults, so a default changed in the settings
    // type is followed here. The values below the loop are written out and must be changed by
    // hand.
    const ImageEditorAdjustmentSettings d;
    forEachAdjustmentSettingControl([&](auto field, auto control) { c.*control = d.*field; });
    c.adjustmentValue = 0;
    c.curvesChannel = ImageEditorLevelsChannel::rgb;
    c.selectedChannelMixerOutput = ImageEditorChannelMixerOutput::red;
    c.selectedSelectiveColorRange = ImageEditorSelectiveColorRange::reds;

    ImageEditorFillControlsState& f = viewModel.fillControls;
    f.solidColorFillRed = 1;
    f.solidColorFillGreen = 0;
    f.solidColorFillBlue = 0;
    f.selectedPatternFillKind = ImageEditorPatternOverlayKind::checkerboard;
    f.patternFillRed = 0.1;
    f.patternFillGreen = 0.24;
    f.patternFillBlue = 0.95;
    f.patternFillOpacity = 0.55;
    f.patternFillScale = 16;
    f.patternFillOffsetX = 0;
    f.patternFillOffsetY = 0;
    f.selectedGradientFillPreset = ImageEditorGradientFillPreset::blueOrange;
    f.selectedGradientFillStyle = ImageEditorGradientFillStyle::linear;
    f.gradientFillReverse = false;
    f.gradientFillDither = false;
    f.gradientFillAngle = 0;
    f.gradientFillScale = 1;
    f.gradientFillStartRed = 0.1;
    f.gradientFillStartGreen = 0.24;
    f.gradientFillStartBlue = 0.95;
    f.gradientFillEndRed = 1;
    f.gradientFillEndGreen = 0.5;
    f.gradientFillEndBlue = 0.12;
    // The stop list has to go back together with the six end colours above: a custom gradient
    // takes its inner stops from this list but paints its first and last stop from those colours.
    f.gradientFillColorStops = ImageEditorFillControlsState::initialGradientFillColorStops();
}

std::vector<ImageEditorPixelEditResult> changedPixelEditResults(const ImageEditorViewModel& viewModel,
                                                                const std::vector<qsizetype>& targets,
                                                                const std::vector<PlatformImage>& results)
{
    // The targets are read again from the view model, so the results must have been computed from
    // the layers as they are now. Pairing is by position, and the loop ends with the shorter list.
    const std::vector<ImageEditorPixelEditTarget> reads = boxedPixelEditTargets(viewModel, targets);
    std::vector<ImageEditorPixelEditResult> changes;
    for (std::size_t i = 0; i < reads.size() && i < results.size(); ++i) {
        const ImageEditorPixelEditTarget& target = reads[i];
        // A fresh bitmap, so the stored image never shares pixels with a
        // kernel's scratch buffer.
        const PlatformImage edited = retouchWorkingCopy(results[i]);
        // Settling inside the box needs the result to line up with the layer pixel for pixel,
        // hence the size test. The result covers the whole layer, so its origin is (0, 0).
        if (target.boxedCoverage && edited.bitmap.size() == target.image.bitmap.size()) {
            if (std::optional<ImageEditorSettledEdit> settled =
                    settledPixelEditInside(target, toWorkingFormat(edited.bitmap), QPoint(0, 0)))
                changes.push_back({target.index, std::move(settled->image), target.image.bitmap, settled->written});
            continue;
        }
        // A result of another pixel size is clipped as the whole layer is.
        const ImageEditorPixelEditTarget whole =
            target.boxedCoverage ? pixelEditTargets(viewModel, {target.index}).front() : target;
        // The whole-layer route records no basis and no written rectangle, which tells
        // commitPixelEditResults that nothing is known about where the pixels differ.
        if (std::optional<PlatformImage> settled = settledPixelEdit(whole, edited))
            changes.push_back({target.index, std::move(*settled), {}, std::nullopt});
    }
    return changes;
}

std::optional<std::vector<ImageEditorPixelEditResult>>
adjustedPixelEditResults(const std::vector<ImageEditorPixelEditTarget>& targets, ImageEditorAdjustment kind,
                         const ImageEditorAdjustmentSettings& settings, double amount)
{
    std::vector<ImageEditorPixelEditResult> changes;
    for (const ImageEditorPixelEditTarget& target : targets) {
        // Kept as a callable so that the full-layer kernel costs nothing unless it is needed: the
        // boxed route receives it as its alternative, and the unboxed route below calls it
        // directly.
        const auto whole = [&] { return applyAdjustment(target.image, kind, settings, amount); };
        if (target.boxedCoverage) {
            // Two levels of optional carry three outcomes: the outer one empty means the kernel
            // failed, the inner one empty means the layer's pixels did not change, and both filled
            // means there is an image to store.
            std::optional<std::optional<ImageEditorSettledEdit>> settled = settledBoxedPixelEdit(
                target,
                [&](const QRect& box) { return adjustmentOutputInside(target.image, kind, settings, amount, box); },
                whole);
            if (!settled)
                return std::nullopt;
            if (*settled)
                changes.push_back(
                    {target.index, std::move((*settled)->image), target.image.bitmap, (*settled)->written});
            continue;
        }
        std::optional<PlatformImage> adjusted = whole();
        // Returning here also drops what earlier targets produced. If the second of three layers
        // fails, the finished first one is discarded too, which is what makes the edit all or
        // nothing.
        if (!adjusted)
            return std::nullopt;
        if (std::optional<PlatformImage> settled = settledPixelEdit(target, retouchWorkingCopy(*adjusted)))
            changes.push_back({target.index, std::move(*settled), {}, std::nullopt});
    }
    return changes;
}

void commitPixelEditResults(ImageEditorEdit& edit, const std::vector<ImageEditorPixelEditResult>& changes)
{
    for (const ImageEditorPixelEditResult& change : changes) {
        // The written rectangle and the basis are filled in together by the boxed routes, so
        // testing the rectangle is enough to know that the basis is there as well.
        if (change.written)
            noteBitmapChangedOnlyIn(change.image.bitmap, change.basis, *change.written);
        edit.document().layers.edit(std::size_t(change.index)).image = change.image;
    }
}

namespace {

// The adjusted layers as one undo step; nothing when the adjustment could
// not be made or changed nothing.
void landAdjustmentChanges(ImageEditorViewModel& viewModel,
                           const std::optional<std::vector<ImageEditorPixelEditResult>>& changes, int count,
                           ImageEditorAdjustment kind)
{
    // Both refusals return before an ImageEditorEdit exists, so they leave no undo step and do not
    // reach the reset at the end.
    if (!changes)
        return setStatus(viewModel, "imageEditor.status.adjustmentFailed");
    if (changes->empty())
        return setStatus(viewModel, "imageEditor.status.adjustmentUnchanged");
    const QString adjustmentTitle = title(kind);
    ImageEditorEdit edit(viewModel);
    commitPixelEditResults(edit, *changes);
    // The count is the number of layers the adjustment ran on, not the number that changed: with
    // three targets of which one changed, the status text is given 3.
    if (count == 1) {
        edit.commit(adjustmentTitle);
    } else {
        edit.commit(L10n::format(QStringLiteral("imageEditor.history.adjustmentSelected"), adjustmentTitle),
                    L10n::format(QStringLiteral("imageEditor.status.adjustmentSelected"), adjustmentTitle, count));
    }
    resetAdjustmentControls(viewModel);
}

} // namespace

void applySelectedAdjustment(ImageEditorViewModel& viewModel)
{
    // Checked before anything is read, so a second job is not prepared while one is running.
    if (ImageEditorBackgroundWork::refuseWhileRunning(viewModel))
        return;
    const ImageEditorAdjustment kind = viewModel.adjustmentControls.selectedAdjustment.get();
    const std::vector<qsizetype> indices = pixelEditableSelectedLayerIndices(viewModel);
    const ImageEditorAdjustmentSettings settings = currentAdjustmentSettings(viewModel);
    const double amount = viewModel.adjustmentControls.adjustmentValue.get();
    // A non-finite amount reaches the kernels as NaN arithmetic: refuse it
    // like any other failure, before any pixel is touched.
    if (indices.empty() || !std::isfinite(amount))
        return setStatus(viewModel, "imageEditor.status.adjustmentFailed");

    const QString status = L10n::format(QStringLiteral("imageEditor.status.adjustmentRunning"), title(kind));
    // The targets are captured by value while still on the calling thread, so later changes to the
    // controls do not affect the job. The kernels run in the capture list of the inner lambda,
    // which is evaluated when the outer lambda runs; the body of the inner one only lands the
    // finished changes and is the first place to touch the view model again.
    ImageEditorBackgroundWork::start(
        viewModel, status, [targets = boxedPixelEditTargets(viewModel, indices), kind, settings, amount] {
            // Built off the main thread from the copies alone.
            return ImageEditorBackgroundWork::Finish(
                [changes = adjustedPixelEditResults(targets, kind, settings, amount), count = int(targets.size()),
                 kind](ImageEditorViewModel& viewModel) { landAdjustmentChanges(viewModel, changes, count, kind); });
        });
}

} // namespace nilt
