/*
 * Maps a layer's label to a fixed colour through one switch, with no state kept between calls.
 */
#include "document/ImageEditorLayerLabelColor.h"

namespace nilt {

RGBAColor color(ImageEditorLayerLabelColor label)
{
    switch (label) {
    case ImageEditorLayerLabelColor::red:
        return {0.93, 0.25, 0.25, 1};
    case ImageEditorLayerLabelColor::orange:
        return {0.95, 0.55, 0.18, 1};
    case ImageEditorLayerLabelColor::yellow:
        return {0.92, 0.76, 0.20, 1};
    case ImageEditorLayerLabelColor::green:
        return {0.25, 0.72, 0.39, 1};
    case ImageEditorLayerLabelColor::blue:
        return {0.25, 0.52, 0.95, 1};
    case ImageEditorLayerLabelColor::purple:
        return {0.64, 0.42, 0.92, 1};
    case ImageEditorLayerLabelColor::gray:
        return RGBAColor::gray(0.58);
    }
    // A value that matches no case falls back to the gray label's colour, so the two can't be told
    // apart by colour.
    return RGBAColor::gray(0.58);
}

} // namespace nilt
