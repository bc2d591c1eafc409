#pragma once

#include "document/ImageEditorAlphaChannel.h"

#include <QByteArray>

#include <cstdint>
#include <optional>
#include <vector>

namespace nilt {

// The planes of one captured or decoded image: width × height bytes each,
// row after row with no padding, the image's top row first. Colour planes are
// straight (not premultiplied).
struct PSDChannels {
    QByteArray red;
    QByteArray green;
    QByteArray blue;
    QByteArray alpha;
    std::optional<QByteArray> userMask;
    // The real user mask's plane (channel -3), over its own rectangle.
    std::optional<QByteArray> realUserMask;

    friend bool operator==(const PSDChannels&, const PSDChannels&) = default;
};

// One record of image resource 1077: how an extra channel is shown; mode 2
// marks a spot channel.
struct PSDAlphaChannelDisplayInfo {
    std::uint16_t colorSpace = 0;
    std::array<std::uint16_t, 4> components{};
    std::uint16_t opacity = 0;
    std::uint8_t mode = 0;

    friend bool operator==(const PSDAlphaChannelDisplayInfo&, const PSDAlphaChannelDisplayInfo&) = default;
};

// The composite image of a file and its extra planes as document channels.
struct PSDCompositeChannels {
    PSDChannels channels;
    std::vector<ImageEditorAlphaChannel> alphaChannels;
    // True when the file marks the composite's first extra plane as its
    // transparency (a negative layer count).
    bool hasTransparency = false;
};

} // namespace nilt
