#pragma once

#include "canvas/ImageEditorLayerRotationHandle.h"
#include "canvas/ImageEditorTransformBoxOverlayContent.h"
#include "ui/canvas/ImageEditorCanvasOverlay.h"

#include <optional>

namespace nilt {

// The selected layers' transform box: the dashed box (or the selected
// component's outline), the readout of a running move, resize or rotation,
// the resize handles, the pivot marker and the rotation knob. The grips
// take their drags before any tool does.
class ImageEditorTransformBoxOverlay final : public ImageEditorCanvasOverlay {
public:
    [[nodiscard]] bool isPresent(const ImageEditorCanvasOverlayContext& context) const override;
    void paint(QPainter& painter, const ImageEditorCanvasOverlayContext& context) override;
    [[nodiscard]] std::optional<double>
    animationInterval(const ImageEditorCanvasOverlayContext& context) const override;

    bool pointerPressed(const ImageEditorCanvasPointerEvent& event,
                        const ImageEditorCanvasOverlayContext& context) override;
    void pointerDragged(const ImageEditorCanvasPointerEvent& event,
                        const ImageEditorCanvasOverlayContext& context) override;
    void pointerReleased(const ImageEditorCanvasPointerEvent& event,
                         const ImageEditorCanvasOverlayContext& context) override;
    void pointerCancelled(const ImageEditorCanvasOverlayContext& context) override;

    [[nodiscard]] std::optional<QCursor> cursorAt(QPointF viewPoint,
                                                  const ImageEditorCanvasOverlayContext& context) const override;
    [[nodiscard]] QString helpTextAt(QPointF viewPoint, const ImageEditorCanvasOverlayContext& context) const override;
    [[nodiscard]] std::vector<ImageEditorCanvasAccessibleHandle>
    accessibleHandles(const ImageEditorCanvasOverlayContext& context) const override;
    // How many times any box worked its content out from the document, in
    // the process.
    [[nodiscard]] static std::int64_t contentsWorkedOut();

    // The rotation knob as the owner wires it for this redraw: its closures
    // gate the drag, map view points to the image and drive the view
    // model's rotation. `modifiers` are those the pointer event of this
    // moment carries.
    static ImageEditorLayerRotationHandle rotationHandle(const QRectF& screenBox,
                                                         const ImageEditorCanvasOverlayContext& context,
                                                         Qt::KeyboardModifiers modifiers = Qt::NoModifier);

private:
    enum class Grip { rotation, referencePoint, resize };
    struct Hit {
        Grip grip;
        std::optional<ImageEditorLayerResizeHandle> resizeHandle;
        bool isDoubleClick = false;
    };

    [[nodiscard]] static std::optional<ImageEditorTransformBoxOverlayContent>
    content(const ImageEditorCanvasOverlayContext& context);
    // The box as the context shows it, worked out once per pass: with
    // thousands of layers selected each working-out reads every one, and
    // one paint asks three times. The pointer's handlers, which change the
    // document between asks, work it out afresh.
    [[nodiscard]] const std::optional<ImageEditorTransformBoxOverlayContent>&
    shownContent(const ImageEditorCanvasOverlayContext& context) const;
    [[nodiscard]] static std::optional<Hit> hitTest(QPointF viewPoint,
                                                    const ImageEditorTransformBoxOverlayContent& content,
                                                    const ImageEditorCanvasOverlayContext& context);
    static void resizeChanged(ImageEditorLayerResizeHandle handle, QPointF location,
                              const ImageEditorCanvasOverlayContext& context,
                              Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    static void referencePointChanged(QPointF location, const ImageEditorCanvasOverlayContext& context);
    void dragChanged(const ImageEditorCanvasPointerEvent& event, const ImageEditorCanvasOverlayContext& context);

    // Which grip owns the pointer from press to release; nothing between
    // drags. The gestures' own progress lives in the view state.
    std::optional<Hit> drag_;
    mutable std::uint64_t shownPass_ = 0;
    mutable std::optional<ImageEditorTransformBoxOverlayContent> shown_;
    // The upright frame's dashes, laid again only when it moves or resizes.
    std::optional<QRectF> dashedFrame_;
    std::vector<QPolygonF> frameDashes_;
};

} // namespace nilt
