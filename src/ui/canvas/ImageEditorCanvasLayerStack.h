#pragma once

#include "ui/canvas/ImageEditorCanvasOverlay.h"

#include <memory>
#include <optional>
#include <vector>

class QPainter;

namespace nilt {

// Everything the canvas view draws, bottom to top: the backdrop, the
// checkerboard, the rendered document with its shadow, and then every
// overlay. The order is fixed when the stack is made; whether an item shows
// is asked on every redraw.
class ImageEditorCanvasLayerStack {
public:
    ImageEditorCanvasLayerStack();
    ~ImageEditorCanvasLayerStack();
    ImageEditorCanvasLayerStack(const ImageEditorCanvasLayerStack&) = delete;
    ImageEditorCanvasLayerStack& operator=(const ImageEditorCanvasLayerStack&) = delete;

    // Draws the present items in order, each with the painter state restored
    // after it.
    void paint(QPainter& painter, const ImageEditorCanvasOverlayContext& context);
    // The painted handles of the present items, bottom of the stack first.
    [[nodiscard]] std::vector<ImageEditorCanvasAccessibleHandle>
    accessibleHandles(const ImageEditorCanvasOverlayContext& context) const;

    // The topmost present item that takes the press, or nothing.
    ImageEditorCanvasOverlay* takePress(const ImageEditorCanvasPointerEvent& event,
                                        const ImageEditorCanvasOverlayContext& context);
    // Offers a tap to the present items from the top down; whether one took it.
    bool tap(const ImageEditorCanvasPointerEvent& event, const ImageEditorCanvasOverlayContext& context);
    // The shortest animation interval of the present items, or nothing when
    // all of them are still.
    [[nodiscard]] std::optional<double> animationInterval(const ImageEditorCanvasOverlayContext& context) const;
    // The cursor and help text of the topmost present item that has one at
    // the point.
    [[nodiscard]] std::optional<QCursor> cursorAt(QPointF viewPoint,
                                                  const ImageEditorCanvasOverlayContext& context) const;
    [[nodiscard]] QString helpTextAt(QPointF viewPoint, const ImageEditorCanvasOverlayContext& context) const;
    // The context menu of the topmost present item that has one there.
    [[nodiscard]] std::optional<std::vector<ImageEditorCanvasContextMenuItem>>
    contextMenuAt(QPointF viewPoint, const ImageEditorCanvasOverlayContext& context);

    [[nodiscard]] const std::vector<std::unique_ptr<ImageEditorCanvasOverlay>>& items() const { return items_; }

    // The item of the given type, for tests and for the view's own wiring.
    template <typename T>
    [[nodiscard]] T* find() const
    {
        for (const auto& item : items_)
            if (auto* typed = dynamic_cast<T*>(item.get()))
                return typed;
        return nullptr;
    }

private:
    template <typename T, typename... Args>
    void add(Args&&... args)
    {
        items_.push_back(std::make_unique<T>(std::forward<Args>(args)...));
    }

    std::vector<std::unique_ptr<ImageEditorCanvasOverlay>> items_;
};

} // namespace nilt
