#pragma once

#include "document/ImageEditorTextContent.h"
#include "ui/canvas/ImageEditorCanvasOverlay.h"
#include "ui/input/ImageEditorCanvasTextEditor.h"

#include <QImage>
#include <QPointer>
#include <QRect>
#include <QUuid>

#include <optional>
#include <utility>

namespace nilt {

// The small orange mark at the lower right corner of the transform box when
// the selected paragraph text does not fit its box.
class ImageEditorTextOverflowMarkerOverlay final : public ImageEditorContentCanvasOverlay<QPointF> {
public:
    // The marker's centre for this redraw, or nothing.
    [[nodiscard]] std::optional<QPointF> markerCenter(const ImageEditorCanvasOverlayContext& context) const;

protected:
    [[nodiscard]] std::optional<QPointF> findContent(const ImageEditorCanvasOverlayContext& context) const override
    {
        return markerCenter(context);
    }
    void paintContent(QPainter& painter, const QPointF& center,
                      const ImageEditorCanvasOverlayContext& context) override;

private:
    [[nodiscard]] bool isOverflowing(const ImageEditorCanvasOverlayContext& context) const;

    // Laying text out is the one costly step, so its answer is kept for the
    // text content it was measured for.
    mutable std::optional<std::pair<ImageEditorTextContent, bool>> measured_;
};

// The in-canvas text editor, a real text field laid over the canvas at the
// editing origin while a text edit is open, above every other overlay.
class ImageEditorCanvasTextEditorOverlay final : public ImageEditorCanvasOverlay {
public:
    ~ImageEditorCanvasTextEditorOverlay() override;

    [[nodiscard]] bool isPresent(const ImageEditorCanvasOverlayContext& context) const override;
    void paint(QPainter& painter, const ImageEditorCanvasOverlayContext& context) override;

    // The field, once a text edit has been opened on this canvas.
    [[nodiscard]] ImageEditorCanvasTextEditor* editor() const { return editor_; }

private:
    // What lies under the layer being edited, drawn over its place on the
    // canvas beneath the field.
    void paintEditedLayerBackdrop(QPainter& painter, const ImageEditorCanvasOverlayContext& context);
    struct EditedLayerBackdrop {
        QUuid layerID;
        QRect region;
        QImage image;
    };

    // The field is a child widget: it is moved and shown after the redraw,
    // not during it.
    mutable QPointer<ImageEditorCanvasTextEditor> editor_;
    std::optional<EditedLayerBackdrop> backdrop_;
};

} // namespace nilt
