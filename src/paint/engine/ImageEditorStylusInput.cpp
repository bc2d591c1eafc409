/*
 * Turns the reported pointer type into a pen end, then works out which end is near after an enter
 * or leave event, keeping no state itself.
 */
#include "paint/engine/ImageEditorStylusInput.h"

namespace nilt::ImageEditorStylusInput {

std::optional<ImageEditorStylusProximity> proximity(QPointingDevice::PointerType pointerType)
{
    switch (pointerType) {
    case QPointingDevice::PointerType::Pen:
        return ImageEditorStylusProximity::pen;
    case QPointingDevice::PointerType::Eraser:
        return ImageEditorStylusProximity::eraser;
    default:
        return std::nullopt;
    }
}

ImageEditorStylusProximity nextProximity(ImageEditorStylusProximity current,
                                         std::optional<ImageEditorStylusProximity> reported, bool entering)
{
    if (!reported)
        return current;
    // A reported `none` changes nothing, so only the matching leave below can clear an end: with
    // eraser near, pen leaving keeps eraser.
    if (entering || *reported == ImageEditorStylusProximity::none)
        return *reported == ImageEditorStylusProximity::none ? current : *reported;
    return *reported == current ? ImageEditorStylusProximity::none : current;
}

} // namespace nilt::ImageEditorStylusInput
