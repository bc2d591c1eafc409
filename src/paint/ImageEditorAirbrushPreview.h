#pragma once

#include "platform/RGBAColor.h"

#include <QPointF>

namespace nilt {

// The disc the canvas shows under a resting airbrush: it darkens in step
// with the 0.12 s pulses the stroke lays down (at most 80), from a faint
// start. Point and diameter are in view points; times in seconds on the
// stroke's clock.
struct ImageEditorPaintAirbrushPreview {
    RGBAColor color;
    QPointF point;
    double dwellBeganAt = 0;
    double opacity = 1; // 0...1
    double flow = 1; // 0...1
    double diameter = 4;
    double roundness = 1; // 0...1
    double angleDegrees = 0;

    // The fill opacity after resting `elapsed` seconds: 0.035 until the first
    // pulse, then 0.035 + 0.285 × min(1 − (1 − flow)^n, opacity), at most 0.32.
    [[nodiscard]] static double fillOpacity(double opacity, double flow, double elapsed);
    // The ellipse's height over its width, held to 0.1...1.
    [[nodiscard]] double clampedRoundness() const;
};

// The dodge (white) or burn (black) disc of the same kind.
struct ImageEditorToneAirbrushPreview {
    bool isBurn = false;
    QPointF point;
    double dwellBeganAt = 0;
    double exposure = 1; // 0...1
    double diameter = 4;

    // 0.035 until the first pulse, then 0.035 + 0.205 × (1 − (1 − 0.18 ×
    // exposure)^n), at most 0.24: the build-up of n pulse dabs.
    [[nodiscard]] static double fillOpacity(double exposure, double elapsed);
};

// The previews step with the stroke's pulses (ImageEditorToneAirbrushStroke)
// and redraw this often while shown.
namespace ImageEditorAirbrushPreviewTiming {
inline constexpr double redrawInterval = 1.0 / 15;
} // namespace ImageEditorAirbrushPreviewTiming

} // namespace nilt
