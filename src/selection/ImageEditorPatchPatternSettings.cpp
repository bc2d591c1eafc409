/*
 * Edits the patch tool's pattern, which is held as one value in the selection settings. Each
 * setter copies that value, changes the copy and assigns it back whole, and skips the assignment
 * when nothing differs. Both axis setters share one helper, which keeps the limits and the linking
 * in one place; the summary only reads.
 */
#include "selection/ImageEditorPatchPatternSettings.h"

#include "editor/ImageEditorViewModel.h"
#include "platform/EnumNames.h"
#include "platform/L10n.h"

#include <algorithm>
#include <cmath>

namespace nilt {
namespace {

double clampedAxisScale(double scale)
{
    // The finite test comes first because std::clamp would let NaN through. A scale of 10 becomes
    // 4, 0.1 becomes 0.25 and NaN becomes 1.
    return std::isfinite(scale) ? std::clamp(scale, 0.25, 4.0) : 1.0;
}

void setAxisScale(ImageEditorViewModel& viewModel, double scale, bool isX)
{
    ImageEditorPatternFillContent content = viewModel.selectionSettings.patchPatternContent.get();
    const double value = clampedAxisScale(scale);
    (isX ? content.scaleX : content.scaleY) = value;
    // The other axis gets the clamped value, not the raw one, so linked axes stay equal at the
    // limits too.
    if (content.linksAxisScales)
        (isX ? content.scaleY : content.scaleX) = value;
    if (content != viewModel.selectionSettings.patchPatternContent.get())
        viewModel.selectionSettings.patchPatternContent = content;
}

long long rounded(double value)
{
    // Converting NaN or infinity to an integer is undefined behaviour, so the label shows 0 for
    // them.
    return std::isfinite(value) ? static_cast<long long>(std::round(value)) : 0;
}

} // namespace

void setPatchPatternLinksAxisScales(ImageEditorViewModel& viewModel, bool links)
{
    ImageEditorPatternFillContent content = viewModel.selectionSettings.patchPatternContent.get();
    if (content.linksAxisScales == links)
        return;
    content.linksAxisScales = links;
    // The horizontal scale wins: 2 across and 0.5 down become 2 and 2. Turning linking off leaves
    // both scales as they are.
    if (links)
        content.scaleY = content.scaleX;
    viewModel.selectionSettings.patchPatternContent = content;
}

void setPatchPatternScaleX(ImageEditorViewModel& viewModel, double scale)
{
    setAxisScale(viewModel, scale, true);
}

void setPatchPatternScaleY(ImageEditorViewModel& viewModel, double scale)
{
    setAxisScale(viewModel, scale, false);
}

void resetPatchPatternOffset(ImageEditorViewModel& viewModel)
{
    ImageEditorPatternFillContent content = viewModel.selectionSettings.patchPatternContent.get();
    if (content.offsetX == 0 && content.offsetY == 0)
        return;
    content.offsetX = 0;
    content.offsetY = 0;
    viewModel.selectionSettings.patchPatternContent = content;
}

bool isPatchPatternTransformDefault(const ImageEditorViewModel& viewModel)
{
    const ImageEditorPatternFillContent& content = viewModel.selectionSettings.patchPatternContent.get();
    return content.scaleX == 1 && content.scaleY == 1 && content.angle == 0 && !content.flipsHorizontally
        && !content.flipsVertically && content.offsetX == 0 && content.offsetY == 0;
}

void resetPatchPatternTransform(ImageEditorViewModel& viewModel)
{
    // The fields tested there and those reset below must stay the same set; a field in only one of
    // them would be missed by the reset or left out of the test.
    if (isPatchPatternTransformDefault(viewModel))
        return;
    ImageEditorPatternFillContent content = viewModel.selectionSettings.patchPatternContent.get();
    content.scaleX = 1;
    content.scaleY = 1;
    content.angle = 0;
    content.flipsHorizontally = false;
    content.flipsVertically = false;
    content.offsetX = 0;
    content.offsetY = 0;
    viewModel.selectionSettings.patchPatternContent = content;
}

QString patchPatternSummary(const ImageEditorViewModel& viewModel)
{
    const ImageEditorPatternFillContent& content = viewModel.selectionSettings.patchPatternContent.get();
    // Opacity is held as a fraction and shown as a percentage: 0.35 reads 35.
    return L10n::format(QStringLiteral("imageEditor.option.patchPatternSummary"), title(content.kind),
                        title(viewModel.selectionSettings.patchPatternBlendMode.get()), title(content.repeatMode),
                        rounded(content.scale), rounded(content.angle), rounded(content.opacity * 100));
}

} // namespace nilt
