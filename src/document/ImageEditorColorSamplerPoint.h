#pragma once

#include "platform/RGBAColor.h"

#include <QPointF>
#include <QUuid>

namespace nilt {

// A colour sampler marker pinned on the canvas, with the colour read when it
// was placed or last moved. A project keeps only its id and point.
struct ImageEditorColorSamplerPoint {
    QUuid id = QUuid::createUuid();
    QPointF point;
    RGBAColor color;

    // The canvas holds at most four; a fifth drops the oldest.
    static constexpr int maximumCount = 4;
};

} // namespace nilt
