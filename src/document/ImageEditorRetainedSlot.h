#pragma once

// Where a retained bitmap belongs, the registry's key: below the registry's
// calls and its state alike.

#include "document/ImageEditorRetainedPixels.h"

#include <QHash>
#include <QUuid>

#include <cstddef>
#include <cstdint>

namespace nilt::ImageEditorRetainedRegistry {

using Pixels = ImageEditorRetainedPixels;

enum class Field : std::uint8_t {
    layerImage,
    layerMask,
    cutoutMask,
    imageFillSource,
    smartFilterMask,
    channel,
    selection,
    savedSelection,
};

// Which field of which layer (or channel) a bitmap belongs to: where to find
// the version to share tiles with.
struct Slot {
    QUuid owner;
    QUuid part;
    Field field;

    friend bool operator<(const Slot& a, const Slot& b)
    {
        if (a.field != b.field)
            return a.field < b.field;
        if (a.owner != b.owner)
            return a.owner < b.owner;
        return a.part < b.part;
    }
    friend bool operator==(const Slot&, const Slot&) = default;
};

// Slots hashed: a step or a restore of thousands of layers looks one up for
// each, and QUuid's own order asks for the variant of both sides at every
// step of a tree's search.
struct SlotHash {
    std::size_t operator()(const Slot& slot) const
    {
        return qHash(slot.owner) ^ (qHash(slot.part) * 31) ^ (std::size_t(slot.field) << 7);
    }
};

// Bitmaps below this are kept as they are: a tile table would cost more
// than it could ever share.
constexpr qsizetype smallBitmapBytes = 64 * 1024;

} // namespace nilt::ImageEditorRetainedRegistry
