#pragma once

#include "ui/canvas/ImageEditorCanvasOverlay.h"

namespace nilt {

struct ImageEditorPaintAirbrushPreview;
struct ImageEditorToneAirbrushPreview;

// The brush tool's airbrush disc under a resting pointer, darkening as the
// stroke builds up paint; redrawn 15 times a second while it shows. Takes
// no pointer events.
class ImageEditorPaintAirbrushPreviewOverlay : public ImageEditorCanvasOverlay {
public:
    [[nodiscard]] bool isPresent(const ImageEditorCanvasOverlayContext& context) const override;
    void paint(QPainter& painter, const ImageEditorCanvasOverlayContext& context) override;
    [[nodiscard]] std::optional<double> animationInterval(const ImageEditorCanvasOverlayContext& context) const override;
};

// The same for dodge (white) and burn (black).
class ImageEditorToneAirbrushPreviewOverlay : public ImageEditorCanvasOverlay {
public:
    [[nodiscard]] bool isPresent(const ImageEditorCanvasOverlayContext& context) const override;
    void paint(QPainter& painter, const ImageEditorCanvasOverlayContext& context) override;
    [[nodiscard]] std::optional<double> animationInterval(const ImageEditorCanvasOverlayContext& context) const override;
};

// `time` is the frame's clock, on the clock of the stroke's dwell start.
void drawPaintAirbrushPreview(QPainter& painter, const ImageEditorPaintAirbrushPreview& preview, double time);
void drawToneAirbrushPreview(QPainter& painter, const ImageEditorToneAirbrushPreview& preview, double time);

} // namespace nilt
