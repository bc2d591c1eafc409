/*
 * Holds one of three alternatives in a variant, of which only the resize one carries data. Two
 * targets are equal when they hold the same alternative and, for a resize, the same handle.
 */
#pragma once

#include "styles/ImageEditorLayerResizeHandle.h"

#include <variant>

namespace nilt {

// The part of the selected layers' transform box under the pointer.
struct ImageEditorLayerTransformCursorTarget {
    struct Resize {
        ImageEditorLayerResizeHandle handle = ImageEditorLayerResizeHandle::topLeft;
        friend bool operator==(const Resize&, const Resize&) = default;
    };
    struct Rotate {
        friend bool operator==(const Rotate&, const Rotate&) = default;
    };
    struct ReferencePoint {
        friend bool operator==(const ReferencePoint&, const ReferencePoint&) = default;
    };
    enum class Case { resize, rotate, referencePoint };

    std::variant<Resize, Rotate, ReferencePoint> value;

    // The cast relies on Case listing its values in the order of the variant's alternatives;
    // reordering just one of them would mislabel targets.
    [[nodiscard]] Case kind() const { return static_cast<Case>(value.index()); }

    friend bool operator==(const ImageEditorLayerTransformCursorTarget&,
                           const ImageEditorLayerTransformCursorTarget&) = default;
};

} // namespace nilt
