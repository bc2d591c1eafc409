#include "input/ImageEditorCanvasCursorFamily.h"

#include <array>
#include <cstddef>
#include <utility>

namespace nilt {
namespace {

using Family = ImageEditorCanvasCursorFamily;

// In the order of ImageEditorTool's cases.
constexpr std::array<Family, caseCount<ImageEditorTool>()> familyOfTool{
    Family::moveTool, // move
    Family::selectionMarquee, // marquee
    Family::freeformSelectionPath, // lasso
    Family::similarColorSelection, // magicWand
    Family::paintedRegionSelection, // quickSelection
    Family::crop, // crop
    Family::brushTool, // brush
    Family::pencilTool, // pencil
    Family::historicalPixelRestore, // historyBrush
    Family::eraserTool, // eraser
    Family::sampledPixelTransfer, // cloneStamp
    Family::localExposureLighten, // dodge
    Family::localExposureDarken, // burn
    Family::localSaturationAdjust, // sponge
    Family::localDetailSoften, // blur
    Family::localDetailSharpen, // sharpen
    Family::pixelSmear, // smudge
    Family::sampledRepairBlend, // healingBrush
    Family::patch, // patchTool
    Family::redCastNeutralization, // redEye
    Family::paintBucket, // paintBucket
    Family::gradient, // gradient
    Family::eyedropper, // eyedropper
    Family::samplingScope, // colorSampler
    Family::textInsertion, // text
    Family::rectangleOutline, // rectangle
    Family::ellipseOutline, // ellipse
    Family::vectorPen, // pen
    Family::pathSelection, // pathSelection
    Family::directSelection, // directSelection
    Family::grab, // hand
    Family::zoomViewportScale, // zoom
};

} // namespace

ImageEditorCanvasCursorFamily canvasCursorFamily(ImageEditorTool tool)
{
    const auto index = static_cast<std::size_t>(std::to_underlying(tool));
    return index < familyOfTool.size() ? familyOfTool[index] : Family::systemArrow;
}

} // namespace nilt
