#pragma once

#include "document/ImageEditorHotspot.h"
#include "document/ImageEditorSlice.h"
#include "document/vector/ImageEditorSavedPath.h"
#include "ui/canvas/ImageEditorCanvasOverlay.h"

#include <functional>
#include <vector>

namespace nilt {

// One layer of document items (saved paths, slices or hotspots): it reads
// its list from the view model on every redraw and is present only while
// the list has items, so a document without any costs nothing. The
// renderer decides the look. Takes no pointer events: clicks on an item
// reach the canvas gestures underneath.
template <typename Item>
class ImageEditorDocumentItemCanvasLayer : public ImageEditorCanvasOverlay {
public:
    using Getter = std::function<std::vector<Item>(const ImageEditorViewModel&)>;
    using Renderer = std::function<void(QPainter&, const std::vector<Item>&, const ImageEditorCanvasOverlayContext&)>;

    ImageEditorDocumentItemCanvasLayer(Getter getter, Renderer renderer)
        : getter_(std::move(getter)),
          renderer_(std::move(renderer))
    {}

    [[nodiscard]] bool isPresent(const ImageEditorCanvasOverlayContext& context) const override
    {
        return !getter_(context.viewModel).empty();
    }
    void paint(QPainter& painter, const ImageEditorCanvasOverlayContext& context) override
    {
        const std::vector<Item> items = getter_(context.viewModel);
        if (!items.empty())
            renderer_(painter, items, context);
    }

private:
    Getter getter_;
    Renderer renderer_;
};

// The saved paths shown on the canvas: two-tone lines, the selected one
// stronger, with its anchors and handles.
void drawSavedPaths(QPainter& painter, const std::vector<ImageEditorSavedPath>& paths,
                    const ImageEditorCanvasOverlayContext& context);
// Cyan dashed rectangles with a faint fill; the selected slice stronger; a
// slice being dragged at its dragged place.
void drawSlices(QPainter& painter, const std::vector<ImageEditorSlice>& slices,
                const ImageEditorCanvasOverlayContext& context);
// The same in orange for hotspots.
void drawHotspots(QPainter& painter, const std::vector<ImageEditorHotspot>& hotspots,
                  const ImageEditorCanvasOverlayContext& context);

class ImageEditorSavedPathsCanvasLayer : public ImageEditorDocumentItemCanvasLayer<ImageEditorSavedPath> {
public:
    ImageEditorSavedPathsCanvasLayer();
};

class ImageEditorSlicesCanvasLayer : public ImageEditorDocumentItemCanvasLayer<ImageEditorSlice> {
public:
    ImageEditorSlicesCanvasLayer();
};

class ImageEditorHotspotsCanvasLayer : public ImageEditorDocumentItemCanvasLayer<ImageEditorHotspot> {
public:
    ImageEditorHotspotsCanvasLayer();
};

} // namespace nilt
