#pragma once

#include "document/adjustments/ImageEditorAdjustmentChannel.h"
#include "platform/EnumNames.h"

namespace nilt {

// The channel the levels and curves editors show. Editor state only; not
// part of the settings record.
enum class ImageEditorLevelsChannel { rgb, red, green, blue };

template <>
struct EnumNames<ImageEditorLevelsChannel> {
    static constexpr std::array<std::string_view, 4> names{"rgb", "red", "green", "blue"};
    static constexpr std::string_view titlePrefix = "imageEditor.levels.channel.";
};

// The settings' channel the editors' channel shows.
constexpr ImageEditorAdjustmentChannel settingsChannel(ImageEditorLevelsChannel channel)
{
    switch (channel) {
    case ImageEditorLevelsChannel::rgb:
        break;
    case ImageEditorLevelsChannel::red:
        return ImageEditorAdjustmentChannel::red;
    case ImageEditorLevelsChannel::green:
        return ImageEditorAdjustmentChannel::green;
    case ImageEditorLevelsChannel::blue:
        return ImageEditorAdjustmentChannel::blue;
    }
    return ImageEditorAdjustmentChannel::composite;
}

} // namespace nilt
