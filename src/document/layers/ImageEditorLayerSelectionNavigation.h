#pragma once

namespace nilt {

// Moving the layer selection up or down the stack from the keyboard.
struct ImageEditorLayerSelectionNavigation {
    enum class Direction { above, below, top, bottom };
    Direction direction = Direction::above;
    // Only for above and below: add to the selection instead of replacing it.
    bool extendingSelection = false;
    friend bool operator==(const ImageEditorLayerSelectionNavigation&,
                           const ImageEditorLayerSelectionNavigation&) = default;
};

} // namespace nilt
