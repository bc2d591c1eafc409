#pragma once

#include "canvas/ImageEditorAirbrushPreviewsContent.h"
#include "platform/MonotonicClock.h"
#include "ui/canvas/ImageEditorCanvasOverlay.h"

namespace nilt {

// `time` is on the clock of the stroke's dwell start (monotonicSeconds).
void drawPaintAirbrushPreview(QPainter& painter, const ImageEditorPaintAirbrushPreview& preview, double time);
void drawToneAirbrushPreview(QPainter& painter, const ImageEditorToneAirbrushPreview& preview, double time);

// An airbrush dwell disc that `find` finds and `draw` draws, redrawn 15
// times a second while it shows. Takes no pointer events.
template <typename Preview, auto find, auto draw>
class ImageEditorAirbrushPreviewOverlay final : public ImageEditorContentCanvasOverlay<Preview> {
public:
    [[nodiscard]] std::optional<double> animationInterval(const ImageEditorCanvasOverlayContext&) const override
    {
        return ImageEditorAirbrushPreviewTiming::redrawInterval;
    }

protected:
    [[nodiscard]] std::optional<Preview> findContent(const ImageEditorCanvasOverlayContext& context) const override
    {
        return find(context.viewModel, context.state, context.effectiveTool, context.viewSize);
    }
    void paintContent(QPainter& painter, const Preview& preview, const ImageEditorCanvasOverlayContext&) override
    {
        draw(painter, preview, MonotonicClock::seconds());
    }
};

// The brush tool's airbrush disc under a resting pointer, darkening as the
// stroke builds up paint.
using ImageEditorPaintAirbrushPreviewOverlay =
    ImageEditorAirbrushPreviewOverlay<ImageEditorPaintAirbrushPreview, paintAirbrushPreview, drawPaintAirbrushPreview>;

// The same for dodge (white) and burn (black).
using ImageEditorToneAirbrushPreviewOverlay =
    ImageEditorAirbrushPreviewOverlay<ImageEditorToneAirbrushPreview, toneAirbrushPreview, drawToneAirbrushPreview>;

} // namespace nilt
