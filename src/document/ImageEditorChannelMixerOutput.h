#pragma once

#include "document/adjustments/ImageEditorAdjustmentChannel.h"
#include "platform/EnumNames.h"

namespace nilt {

// Which row of the channel mixer's settings the editor shows and edits.
enum class ImageEditorChannelMixerOutput { red, green, blue, monochrome };

template <>
struct EnumNames<ImageEditorChannelMixerOutput> {
    static constexpr std::array<std::string_view, 4> names{"red", "green", "blue", "monochrome"};
    static constexpr std::string_view titlePrefix = "imageEditor.channelMixer.output.";
};

// The settings' channel whose weights the output shows.
constexpr ImageEditorAdjustmentChannel settingsChannel(ImageEditorChannelMixerOutput output)
{
    switch (output) {
    case ImageEditorChannelMixerOutput::red:
        return ImageEditorAdjustmentChannel::red;
    case ImageEditorChannelMixerOutput::green:
        return ImageEditorAdjustmentChannel::green;
    case ImageEditorChannelMixerOutput::blue:
        return ImageEditorAdjustmentChannel::blue;
    case ImageEditorChannelMixerOutput::monochrome:
        break;
    }
    return ImageEditorAdjustmentChannel::monochrome;
}

} // namespace nilt
