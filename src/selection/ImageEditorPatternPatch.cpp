/*
 * Fills the selected part of the selected layer with a pattern, and edits the pattern settings
 * that the fill reads. patchSelectionWithPattern checks the selection, the layer and the sizes,
 * then first asks for a composite limited to a box, which commitPatternPatchBox writes; when there
 * is none, it composites the whole layer image. On both routes the edit opens only once pixels are
 * known to change, so a refused patch sets a status and adds no undo step of its own. The settings
 * functions change the stored pattern through editPattern.
 */
#include "selection/ImageEditorPatternPatch.h"

#include "document/adjustments/ImageEditorFillRendering.h"
#include "document/ImageEditorRetainedDocument.h"
#include "document/layers/BitmapBackedCopy.h"
#include "document/selection/ImageEditorSelectionCoverage.h"
#include "editor/ImageEditorEdit.h"
#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "pixels/ImageEditorRGBAImage.h"
#include "platform/EnumNames.h"
#include "platform/L10n.h"
#include "platform/LargeImageBuffer.h"
#include "render/ImageEditorAdjustmentLayers.h"
#include "render/selection/ImageEditorMaskedCompositing.h"
#include "render/selection/ImageEditorQuickMaskFillCompositor.h"
#include "selection/ImageEditorBoxedPatternComposite.h"
#include "paint/ImageEditorRetouchCommit.h"
#include "selection/ImageEditorSelectionFillTargets.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace nilt {
namespace {

// Lets an early exit set its message and return false in one statement.
bool patternPatchFail(ImageEditorViewModel& viewModel, const char* key)
{
    setStatus(viewModel, key);
    return false;
}

bool patternPatchDone(ImageEditorEdit& edit)
{
    edit.commit(L10n::string(QStringLiteral("imageEditor.history.selectionPatchPattern")),
                L10n::string(QStringLiteral("imageEditor.status.selectionPatchedPattern")));
    return true;
}

// Keeps an axis scale within 0.25 to 4, so 0.1 becomes 0.25 and 9 becomes 4. Non-finite input is
// caught first because std::clamp would let NaN through.
double clampedAxisScale(double value) { return std::isfinite(value) ? std::clamp(value, 0.25, 4.0) : 1.0; }

// Non-finite values become 0, since converting them to an integer is undefined.
long long rounded(double value) { return std::isfinite(value) ? static_cast<long long>(std::round(value)) : 0; }

// The callback works on a copy that is then assigned whole, so the setting is written once however
// many fields change.
template <typename Edit>
void editPattern(ImageEditorViewModel& viewModel, Edit edit)
{
    ImageEditorPatternFillContent content = viewModel.selectionSettings.patchPatternContent.get();
    edit(content);
    viewModel.selectionSettings.patchPatternContent = content;
}

// The boxed patch written into the layer's own bitmap under one undo step,
// the edit it opens. The history lets go of the bitmap first, so when
// nothing else holds it only the box is written and kept as it was; the
// undo step is the document as it was retained before the write.
bool commitPatternPatchBox(ImageEditorViewModel& viewModel, std::optional<ImageEditorEdit>& edit, std::size_t at,
                           const ImageEditorPatternBox& patch)
{
    if (patch.box.isEmpty() || patch.after == patch.before)
        return patternPatchFail(viewModel, "imageEditor.status.selectionEmpty");
    // This copy keeps alive the pixels the patch was computed from while live edits finish, and
    // its cache key shows afterwards whether the layer still holds them.
    PlatformImage basis = viewModel.document.get().layers[at].image;
    // Done here rather than by the undo step, to see whether it replaced
    // the layer's pixels before anything is recorded.
    viewModel.finishLiveTransactions();
    const ImageEditorDocument& finished = viewModel.document.get();
    // Finishing a live edit may change the layers, so the index is checked again before use.
    if (at >= finished.layers.size())
        return patternPatchFail(viewModel, "imageEditor.status.operationFailed");
    if (finished.layers[at].image.bitmap.cacheKey() != basis.bitmap.cacheKey()) {
        // As on the whole image, the patch of the pixels it was made from
        // replaces the live edit's.
        QImage bitmap = largeImageCopy(basis.bitmap, LargeBufferReuse::returned);
        // Tested before the edit opens, so running out of memory records nothing.
        if (bitmap.isNull())
            return patternPatchFail(viewModel, "imageEditor.status.selectedPixelsOutOfMemory");
        writePatternBoxRows(bitmap, patch);
        noteBitmapChangedOnlyIn(bitmap, basis.bitmap, patch.box);
        edit.emplace(viewModel);
        edit->document().layers.edit(at).image = PlatformImage(basis.size, std::move(bitmap));
        return true;
    }
    // QImage shares its data between copies, so this holder must let go before the write;
    // otherwise the bitmap would still be shared and could not be written in place.
    basis = PlatformImage();
    edit.emplace(viewModel);
    QImage bitmap =
        writeLayerRectInPlace(viewModel, at, patch.box, patch.after.constBits(), patch.after.bytesPerLine());
    edit->document().layers.edit(at).image.bitmap = std::move(bitmap);
    return true;
}

} // namespace

bool patchSelectionWithPattern(ImageEditorViewModel& viewModel)
{
    const ImageEditorDocument& document = viewModel.document.get();
    if (!document.selection)
        return patternPatchFail(viewModel, "imageEditor.status.noSelection");
    const std::optional<qsizetype> index = document.selectedLayerIndex();
    // The layer written into must itself be an unlocked pixel layer.
    const std::vector<qsizetype> targets = selectionEditTargetLayerIndices(viewModel);
    // Two conditions: the selection must meet the editable layers, and the selected layer must
    // itself be one of them.
    if (!selectionOverlapsTargets(viewModel, selectionEditTargetLayerIndices) || !index
        || std::ranges::find(targets, *index) == targets.end()) {
        reportSelectedPixelsRefusal(viewModel, ImageEditorSelectedPixelUse::edit, true);
        return false;
    }
    const ImageEditorLayer& layer = document.layers[std::size_t(*index)];
    const auto& settings = viewModel.selectionSettings;
    const double feather = settings.feather.get();
    if (!document.selection->intersectsRect(layer.frame, document.canvasSize, feather))
        return patternPatchFail(viewModel, "imageEditor.status.selectionEmpty");
    const QSizeF size = layer.image.size;
    const std::optional<QSize> pixels = pixelSizeForPoints(size);
    // Written as !(x > 0) so that NaN is refused along with zero and negative sizes.
    if (!(size.width() > 0) || !(size.height() > 0) || !(layer.frame.width() > 0) || !(layer.frame.height() > 0)
        || !pixels)
        return patternPatchFail(viewModel, "imageEditor.status.selectionEmpty");
    const ImageEditorPatternFillContent pattern = ImageEditorSelectionPatternAlignment::alignedContent(
        settings.patchPatternContent.get(), settings.patchPatternAlignsWithCanvas.get(), layer.frame);
    // A transparency lock found in the layer's hierarchy applies even when the option is off.
    const bool keepsTransparency =
        settings.patchPatternPreservesTransparency.get() || document.isTransparencyLockedInHierarchy(layer);
    const ImageEditorPatternBoxOptions boxOptions{settings.patchPatternInvertsCoverage.get(),
                                                  settings.patchPatternBlendMode.get(), viewModel.brush.opacity.get(),
                                                  feather, keepsTransparency};
    // The commit may replace the document's layers, so after it only the edit is used, not the
    // layer reference taken above.
    if (const std::optional<ImageEditorPatternBox> boxed =
            boxedPatternComposite(document, layer, pattern, boxOptions)) {
        std::optional<ImageEditorEdit> edit;
        if (!commitPatternPatchBox(viewModel, edit, std::size_t(*index), *boxed))
            return false;
        return patternPatchDone(*edit);
    }
    const std::optional<PlatformImage> coverage =
        maskRegionImage(*document.selection, false, layer.frame, size, document.canvasSize, feather);
    // The pattern is rendered at the image's size and then read out as bytes at the pixel size
    // derived from it, which is the form the compositing takes.
    const PlatformImage tile =
        renderImage(pattern, settings.patchPatternInvertsCoverage.get(), size.width(), size.height());
    const std::optional<std::vector<std::uint8_t>> source =
        ImageEditorRGBAImage::premultipliedBytes(tile, pixels->width(), pixels->height());
    // A missing coverage mask or missing pattern bytes leaves no result, which is reported like an
    // empty selection.
    std::optional<PlatformImage> result =
        coverage && source ? compositeSourcePixels(*coverage, settings.patchPatternBlendMode.get(), layer.image,
                                                   *source, viewModel.brush.opacity.get())
                           : std::nullopt;
    if (!result)
        return patternPatchFail(viewModel, "imageEditor.status.selectionEmpty");
    if (keepsTransparency) {
        if (std::optional<PlatformImage> kept = imagePreservingTransparency(*result, layer.image))
            result = std::move(kept);
    }
    PlatformImage patched = bitmapBackedCopy(*result);
    // The comparison comes before the edit, so a patch that leaves the pixels as they were makes
    // no undo step.
    if (!differsNotingWhere(patched, layer.image))
        return patternPatchFail(viewModel, "imageEditor.status.selectionEmpty");
    ImageEditorEdit edit(viewModel);
    edit.document().layers.edit(std::size_t(*index)).image = std::move(patched);
    return patternPatchDone(edit);
}

// Returns false without writing the setting when both offsets are already zero.
bool resetPatchPatternOffset(ImageEditorViewModel& viewModel)
{
    const ImageEditorPatternFillContent& content = viewModel.selectionSettings.patchPatternContent.get();
    if (content.offsetX == 0 && content.offsetY == 0)
        return false;
    editPattern(viewModel, [](ImageEditorPatternFillContent& c) { c.offsetX = c.offsetY = 0; });
    return true;
}

// Turning the link on overwrites Y with X, so scales of 2 and 0.5 both become 2. Turning it off
// keeps both values as they are.
bool setPatchPatternLinksAxisScales(ImageEditorViewModel& viewModel, bool links)
{
    if (viewModel.selectionSettings.patchPatternContent.get().linksAxisScales == links)
        return false;
    editPattern(viewModel, [links](ImageEditorPatternFillContent& c) {
        c.linksAxisScales = links;
        if (links)
            c.scaleY = c.scaleX;
    });
    return true;
}

// While the axes are linked, both take the clamped value and stay equal: a value of 9 sets both to
// 4.
void setPatchPatternScaleX(ImageEditorViewModel& viewModel, double value)
{
    editPattern(viewModel, [value](ImageEditorPatternFillContent& c) {
        c.scaleX = clampedAxisScale(value);
        if (c.linksAxisScales)
            c.scaleY = c.scaleX;
    });
}

// The counterpart of setPatchPatternScaleX: with linked axes, Y sets X.
void setPatchPatternScaleY(ImageEditorViewModel& viewModel, double value)
{
    editPattern(viewModel, [value](ImageEditorPatternFillContent& c) {
        c.scaleY = clampedAxisScale(value);
        if (c.linksAxisScales)
            c.scaleX = c.scaleY;
    });
}

// The overall scale, the opacity and the axis link are not part of this test, and
// resetPatchPatternTransform leaves them alone too.
bool isPatchPatternTransformIdentity(const ImageEditorViewModel& viewModel)
{
    const ImageEditorPatternFillContent& c = viewModel.selectionSettings.patchPatternContent.get();
    return c.scaleX == 1 && c.scaleY == 1 && c.angle == 0 && !c.flipsHorizontally && !c.flipsVertically
           && c.offsetX == 0 && c.offsetY == 0;
}

// The link can stay on because both axis scales are set to 1 together.
bool resetPatchPatternTransform(ImageEditorViewModel& viewModel)
{
    if (isPatchPatternTransformIdentity(viewModel))
        return false;
    editPattern(viewModel, [](ImageEditorPatternFillContent& c) {
        c.scaleX = c.scaleY = 1;
        c.angle = 0;
        c.flipsHorizontally = c.flipsVertically = false;
        c.offsetX = c.offsetY = 0;
    });
    return true;
}

QString patchPatternSummary(const ImageEditorViewModel& viewModel)
{
    const ImageEditorPatternFillContent& content = viewModel.selectionSettings.patchPatternContent.get();
    // Opacity is a fraction shown as a percentage, so 0.456 reads as 46. Scale and angle are only
    // rounded, so an angle of 12.5 reads as 13.
    return L10n::format(QStringLiteral("imageEditor.option.patchPatternSummary"), title(content.kind),
                        title(viewModel.selectionSettings.patchPatternBlendMode.get()), title(content.repeatMode),
                        rounded(content.scale), rounded(content.angle), rounded(content.opacity * 100));
}

} // namespace nilt
