#pragma once

#include "platform/EnumNames.h"

namespace nilt {

// Which row of the channel mixer's settings the editor shows and edits.
enum class ImageEditorChannelMixerOutput { red, green, blue, monochrome };

template <>
struct EnumNames<ImageEditorChannelMixerOutput> {
    static constexpr std::array<std::string_view, 4> names{"red", "green", "blue", "monochrome"};
    static constexpr std::string_view titlePrefix = "imageEditor.channelMixer.output.";
};

} // namespace nilt
