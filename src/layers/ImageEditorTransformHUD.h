#pragma once

#include "pointer/ImageEditorObjectDragAxis.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>
#include <variant>

namespace nilt {

// What the transform readout next to the frame reports.
struct ImageEditorTransformHUDMode {
    // Layers are moved; `delta` in canvas points when known.
    struct Move {
        std::optional<QSizeF> delta;
    };
    // Layers are resized; width and height in percent of the start frame.
    struct Resize {
        std::optional<QSizeF> scalePercent;
    };
    struct Rotate {
        double degrees = 0;
    };
    // The patch tool drags its source, possibly held to one axis by Shift.
    struct PatchTransfer {
        QSizeF delta;
        std::optional<ImageEditorObjectDragAxis> constrainedAxis;
    };
    enum class Case { move, resize, rotate, patchTransfer };

    std::variant<Move, Resize, Rotate, PatchTransfer> value;

    [[nodiscard]] Case kind() const { return static_cast<Case>(value.index()); }

    // By case and payload, sizes compared exactly; two absent optionals are
    // equal.
    friend bool operator==(const ImageEditorTransformHUDMode& a, const ImageEditorTransformHUDMode& b);
};

// The readout label's text, size and place. Numbers are not localised and
// the words are fixed symbols, so the label reads the same in every locale.
namespace ImageEditorTransformHUD {

QString text(const ImageEditorTransformHUDMode& mode, const QRectF& frame);
// One decimal, halves away from zero; whole numbers without the decimal.
QString numberText(double value);
// 6.2 points a character plus 16, within 88...220, by 24 high.
QSizeF labelSize(const QString& text);
// Centred under the frame (above it when it would leave the area), kept 6
// points from every edge of the area when it fits.
QPointF labelCenter(const QRectF& frame, QSizeF areaSize, QSizeF labelSize);

} // namespace ImageEditorTransformHUD

} // namespace nilt
