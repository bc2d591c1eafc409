#pragma once

#include "document/ImageEditorColorSamplerPoint.h"
#include "platform/RGBAColor.h"

#include <QPointF>
#include <QString>
#include <QUuid>

#include <cstddef>
#include <functional>
#include <optional>

namespace nilt {

struct ImageEditorColorSamplerDrag;

// One pinned colour sample as the canvas shows it: a numbered disc of its
// colour and, beside it, a readout of the colour's channels. View points.
struct ImageEditorColorSamplerMarkerContent {
    static constexpr double discDiameter = 18;
    static constexpr double pendingRingDiameter = 24;
    // From the marker's centre to the readout's centre.
    static constexpr QPointF labelOffset{54, -14};

    QPointF center;
    QString number; // the index counted from 1
    QString readout;
    RGBAColor color;
    // Pressed for removal: the disc and label fade and a dashed ring shows.
    bool isPending = false;

    [[nodiscard]] QPointF labelCenter() const { return center + labelOffset; }
    [[nodiscard]] double discOpacity() const { return isPending ? 0.52 : 0.92; }
    [[nodiscard]] double labelOpacity() const { return isPending ? 0.56 : 1; }

    // The marker of the point at `index` in the sampler list: at the drag's
    // preview point while this point is the one dragged.
    static ImageEditorColorSamplerMarkerContent make(std::size_t index, const ImageEditorColorSamplerPoint& point,
                                                     const std::optional<ImageEditorColorSamplerDrag>& drag,
                                                     const std::optional<QUuid>& pendingRemovalID,
                                                     const std::function<QPointF(QPointF)>& toView);

    // "3  R255 G0 B0 A255": each channel times 255, rounded half away from
    // zero and not clamped, so an extended-range colour reads above 255.
    static QString readoutText(std::size_t index, const RGBAColor& color);
};

} // namespace nilt
