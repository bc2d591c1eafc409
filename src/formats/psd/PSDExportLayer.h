#pragma once

#include "document/ImageEditorStrokeCap.h"
#include "document/ImageEditorStrokeJoin.h"
#include "document/adjustments/ImageEditorGradientFillContent.h"
#include "document/adjustments/ImageEditorSolidColorFillContent.h"
#include "document/styles/ImageEditorBlendMode.h"
#include "document/styles/ImageEditorStrokePosition.h"
#include "formats/psd/PSDVectorOrigin.h"
#include "platform/RGBAColor.h"

#include <QByteArray>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace nilt {

// One uncompressed 8-bit plane to write, with its PSD channel ID
// (-1 transparency, 0 red, 1 green, 2 blue, -2 user mask).
struct PSDExportChannel {
    std::int16_t identifier = 0;
    QByteArray data;

    friend bool operator==(const PSDExportChannel&, const PSDExportChannel&) = default;
};

// A layer's user mask plane, its flags, and the density (0...1) and
// feather (pixels) a reader applies to the plane; absent when the layer
// has none.
struct PSDExportMask {
    QByteArray alpha;
    bool isEnabled = true;
    bool isLinked = true;
    double density = 1;
    double feather = 0;

    friend bool operator==(const PSDExportMask&, const PSDExportMask&) = default;
};

// The content of a vmsk block.
struct PSDExportVectorMask {
    QByteArray data;

    friend bool operator==(const PSDExportVectorMask&, const PSDExportVectorMask&) = default;
};

// A shape's stroke, written as a vstk descriptor.
struct PSDExportVectorStroke {
    double width = 1;
    double opacity = 1;
    bool fillEnabled = true;
    ImageEditorStrokePosition position = ImageEditorStrokePosition::inside;
    ImageEditorStrokeCap cap = ImageEditorStrokeCap::butt;
    ImageEditorStrokeJoin join = ImageEditorStrokeJoin::miter;
    double miterLimit = 10;
    RGBAColor color = RGBAColor::black();
    std::vector<double> dashPattern;
    double dashOffset = 0;

    friend bool operator==(const PSDExportVectorStroke&, const PSDExportVectorStroke&) = default;
};

// The content of a TySh block.
struct PSDExportText {
    QByteArray data;

    friend bool operator==(const PSDExportText&, const PSDExportText&) = default;
};

// One layer record to write, in the export layer list.
struct PSDExportLayer {
    QString name;
    QRectF frame; // pixel bounds in canvas coordinates; the zero rectangle for a divider
    std::int64_t canvasHeight = 0;
    std::vector<PSDExportChannel> channels;
    double opacity = 1;
    double fillOpacity = 1;
    ImageEditorBlendMode blendMode = ImageEditorBlendMode::normal;
    bool isVisible = true;
    bool isClippingMask = false;
    bool isLocked = false;
    bool locksPixels = false;
    bool locksPosition = false;
    bool locksTransparentPixels = false;
    std::optional<std::uint32_t> sectionType; // 1 open folder, 2 closed folder, 3 divider
    std::optional<PSDExportMask> mask;
    std::optional<PSDExportVectorMask> vectorMask;
    std::optional<PSDVectorOrigin> vectorOrigin; // the live shape the vector mask outlines
    std::optional<PSDExportVectorStroke> vectorStroke;
    std::optional<ImageEditorSolidColorFillContent> solidFillContent;
    std::optional<ImageEditorGradientFillContent> gradientFillContent;
    std::optional<QPointF> gradientFillCenter;
    std::optional<PSDExportText> textObject;
    // A shape drawn wholly from its outline, fill and stroke: the record
    // says its pixels are irrelevant, so readers list it as a shape.
    bool isDrawnFromVectorData = false;
};

} // namespace nilt
