#pragma once

#include "document/ImageEditorTool.h"
#include "editor/components/NiltLeftSidebarTab.h"

#include <variant>

namespace nilt {

// What a pointer on the canvas does right now; it picks the canvas cursor.
// Derived from the view state, never stored.
struct ImageEditorCanvasInteractionMode {
    struct Tool {
        ImageEditorTool tool = ImageEditorTool::move;
        friend bool operator==(const Tool&, const Tool&) = default;
    };
    // The left sidebar shows the component library: the canvas takes
    // component placements instead of tool input.
    struct ComponentLibrary {
        friend bool operator==(const ComponentLibrary&, const ComponentLibrary&) = default;
    };
    struct Pan {
        friend bool operator==(const Pan&, const Pan&) = default;
    };
    enum class Case { tool, componentLibrary, pan };

    std::variant<Tool, ComponentLibrary, Pan> value;

    [[nodiscard]] Case kind() const { return static_cast<Case>(value.index()); }

    // Panning wins over everything, then the components tab, then the tool.
    static ImageEditorCanvasInteractionMode resolve(NiltLeftSidebarTab tab, ImageEditorTool activeTool,
                                                    bool isSpacebarPanning, bool isCanvasPanGestureActive);

    friend bool operator==(const ImageEditorCanvasInteractionMode&, const ImageEditorCanvasInteractionMode&) = default;
};

} // namespace nilt
