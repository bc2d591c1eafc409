#pragma once

#include "platform/EnumNames.h"

#include <QString>

namespace nilt {

// The info panel's options for colour sampler markers. Each has a title and
// a short title (the title key followed by ".short").

enum class ImageEditorColorSamplerReadoutMode {
    rgb,
    hsb,
    cmyk,
    hexadecimal,
};

template <>
struct EnumNames<ImageEditorColorSamplerReadoutMode> {
    static constexpr std::array<std::string_view, 4> names{"rgb", "hsb", "cmyk", "hexadecimal"};
    static constexpr std::string_view titlePrefix = "imageEditor.info.colorSampler.mode.";
};

// The square of pixels a colour is averaged over. The stored names are
// "1x1", "3x3" and "5x5", not the case names.
enum class ImageEditorColorSamplerSampleSize {
    oneByOne,
    threeByThree,
    fiveByFive,
};

template <>
struct EnumNames<ImageEditorColorSamplerSampleSize> {
    static constexpr std::array<std::string_view, 3> names{"1x1", "3x3", "5x5"};
    static constexpr std::string_view titlePrefix = "imageEditor.info.colorSampler.sampleSize.";
};

// Which image is read: the composite, the selected layer alone, or the
// selected layer with the layers below it.
enum class ImageEditorColorSamplerSource {
    composite,
    selectedLayer,
    currentAndBelow,
};

template <>
struct EnumNames<ImageEditorColorSamplerSource> {
    static constexpr std::array<std::string_view, 3> names{"composite", "selectedLayer", "currentAndBelow"};
    static constexpr std::string_view titlePrefix = "imageEditor.info.colorSampler.source.";
};

QString shortTitle(ImageEditorColorSamplerReadoutMode mode);
QString shortTitle(ImageEditorColorSamplerSampleSize size);
QString shortTitle(ImageEditorColorSamplerSource source);

// The width in pixels of the sampled square: 1, 3 or 5.
int sideLength(ImageEditorColorSamplerSampleSize size);

} // namespace nilt
