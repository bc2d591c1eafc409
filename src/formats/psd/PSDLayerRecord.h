#pragma once

#include "document/ImageEditorPathAnchor.h"
#include "document/ImageEditorPathComponentOperation.h"
#include "document/ImageEditorStrokeCap.h"
#include "document/ImageEditorStrokeJoin.h"
#include "document/ImageEditorTextAlignment.h"
#include "document/adjustments/ImageEditorGradientFillContent.h"
#include "document/adjustments/ImageEditorSolidColorFillContent.h"
#include "document/styles/ImageEditorStrokePosition.h"
#include "formats/psd/PSDVectorOrigin.h"
#include "platform/RGBAColor.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <cstdint>
#include <optional>
#include <set>
#include <vector>

namespace nilt {

// The second mask of a record's mask data, which files written elsewhere
// give a layer with both a pixel and a vector mask: the two combined, with
// a rectangle, colour and flags of its own and its own channel (-3).
struct PSDRealUserMaskRecord {
    std::int32_t top = 0;
    std::int32_t left = 0;
    std::int32_t bottom = 0;
    std::int32_t right = 0;
    std::uint8_t defaultColor = 0;
    std::uint8_t flags = 0;

    friend bool operator==(const PSDRealUserMaskRecord&, const PSDRealUserMaskRecord&) = default;
};

// The layer mask data of a record: the user mask's own rectangle (file
// rows, top first), the colour outside it, its flags (bit 0 linked, bit 1
// disabled), the real mask where the data holds one, and the density
// (0...1) and feather (pixels) of the user and the vector mask where the
// file gives them.
struct PSDLayerMaskRecord {
    std::int32_t top = 0;
    std::int32_t left = 0;
    std::int32_t bottom = 0;
    std::int32_t right = 0;
    std::uint8_t defaultColor = 0;
    std::uint8_t flags = 0;
    std::optional<PSDRealUserMaskRecord> realMask;
    std::optional<double> userMaskDensity;
    std::optional<double> userMaskFeather;
    std::optional<double> vectorMaskDensity;
    std::optional<double> vectorMaskFeather;

    friend bool operator==(const PSDLayerMaskRecord&, const PSDLayerMaskRecord&) = default;
};

// One entry of a record's channel list: the channel ID and the length of its
// data, the 2-byte compression code included.
struct PSDChannelInfo {
    std::int16_t id = 0;
    std::uint32_t length = 0;

    friend bool operator==(const PSDChannelInfo&, const PSDChannelInfo&) = default;
};

// The text of a text layer as its engine data gives it.
struct PSDTextLayerInfo {
    QString text;
    QString fontFamilyName;
    double fontSize = 12;
    RGBAColor color = RGBAColor::black();
    ImageEditorTextAlignment alignment = ImageEditorTextAlignment::left;
    bool isParagraph = false;
    bool isBold = false;
    bool isItalic = false;
    bool isUnderlined = false;
    bool isStruckThrough = false;
    double characterSpacing = 0;
    // The distance between baselines, where the data gives one; else the
    // space between lines itself (older files of ours).
    std::optional<double> leading;
    double lineSpacing = 0;
    double leftIndent = 0;
    double rightIndent = 0;
    double firstLineIndent = 0;
    std::optional<QSizeF> paragraphBoxSize;
    // Where a layer holding the text lies on the canvas, as far as the block
    // says: its bounds with the padding our layout keeps after them. A text
    // layer without pixels is placed by it; one whose pixels the block
    // starts outside of (the ink's rectangle) reaches over it too, so that
    // every line the block holds is drawn.
    std::optional<QRectF> canvasBounds;
    // Where the corner of the upright text block lies on the canvas: the
    // block's bounds' top-left corner, turned and moved by the transform.
    std::optional<QPointF> blockCorner;
    // Where the transform puts the first baseline of upright point text
    // whose bounds start above it (files written elsewhere): the text sits
    // on it, whatever the ascent of the font that lays it out.
    std::optional<QPointF> baselineOrigin;
    // The upright block's size, as exact as the file gives it.
    std::optional<QSizeF> blockSize;
    // Character styles past the first run that differ from it: the text
    // keeps one style for all its characters.
    bool hasDroppedStyleRuns = false;
    // The turn the block's transform gives the text, when it is a quarter
    // turn or mirror of it, uniformly scaled or not (the sizes above hold
    // the scale); other transforms read as upright text.
    int quarterTurns = 0;
    bool isMirrored = false;
    // Whether the transform turns the text by other than quarter turns or
    // slants it, which the text model cannot hold: the layer's pixels show
    // it where there are some.
    bool isTurnedBeyondQuarterTurns = false;

    friend bool operator==(const PSDTextLayerInfo&, const PSDTextLayerInfo&) = default;
};

// A vector mask path as stored: closed subpaths whose coordinates are still
// fractions of the reference size (the canvas), one operation a subpath.
struct PSDVectorMaskInfo {
    std::vector<std::vector<ImageEditorPathAnchor>> subpaths;
    std::vector<ImageEditorPathComponentOperation> operations;
    // One a subpath: whether its length record asks for the non-zero rule
    // (2) rather than the even-odd one (1, or 0 of older writers).
    std::vector<bool> nonZeroFills;
    bool isInverted = false;
    bool isEnabled = true;
    bool isLinked = true;
    std::optional<bool> initialFillStartsWithAllPixels;

    friend bool operator==(const PSDVectorMaskInfo&, const PSDVectorMaskInfo&) = default;
};

// A shape's stroke as its vstk descriptor gives it.
struct PSDVectorStrokeInfo {
    double width = 1;
    double opacity = 1;
    bool fillEnabled = true;
    ImageEditorStrokePosition position = ImageEditorStrokePosition::inside;
    ImageEditorStrokeCap cap = ImageEditorStrokeCap::butt;
    ImageEditorStrokeJoin join = ImageEditorStrokeJoin::round;
    double miterLimit = 10;
    std::optional<RGBAColor> color;
    // False for a stroke painted with a gradient or a pattern, which the
    // shape model's one stroke colour cannot hold.
    bool isSolid = true;
    std::vector<double> dashPattern;
    double dashOffset = 0;

    friend bool operator==(const PSDVectorStrokeInfo&, const PSDVectorStrokeInfo&) = default;
};

// A gradient fill and its centre in layer fractions (0.5 the middle).
struct PSDParsedGradientFill {
    ImageEditorGradientFillContent content;
    QPointF center{0.5, 0.5};

    friend bool operator==(const PSDParsedGradientFill& a, const PSDParsedGradientFill& b)
    {
        return a.content == b.content && a.center.x() == b.center.x() && a.center.y() == b.center.y();
    }
};

// One layer record as read, before its channel data. The rectangle is in
// file rows and columns: row 0 is the canvas's top row.
struct PSDLayerRecord {
    std::int32_t top = 0;
    std::int32_t left = 0;
    std::int32_t bottom = 0;
    std::int32_t right = 0;
    std::vector<PSDChannelInfo> channels;
    QString blendKey = QStringLiteral("norm");
    std::uint8_t opacity = 255;
    std::uint8_t clipping = 0;
    std::uint8_t flags = 0;
    std::optional<PSDLayerMaskRecord> mask;
    QString name;
    std::optional<std::uint32_t> sectionType;
    std::optional<std::uint32_t> protectionFlags;
    std::uint8_t fillOpacity = 255;
    std::set<QString> additionalKeys;
    std::optional<PSDTextLayerInfo> textInfo;
    std::optional<PSDVectorMaskInfo> vectorMaskInfo;
    std::optional<PSDVectorStrokeInfo> vectorStrokeInfo;
    std::optional<PSDVectorOrigin> vectorOrigin;
    std::optional<ImageEditorSolidColorFillContent> solidFillContent;
    std::optional<ImageEditorGradientFillContent> gradientFillContent;
    std::optional<QPointF> gradientFillCenter;

    qint64 width() const { return std::max<qint64>(qint64(right) - left, 0); }
    qint64 height() const { return std::max<qint64>(qint64(bottom) - top, 0); }

    friend bool operator==(const PSDLayerRecord& a, const PSDLayerRecord& b)
    {
        const auto centersEqual = a.gradientFillCenter.has_value() == b.gradientFillCenter.has_value()
                                  && (!a.gradientFillCenter
                                      || (a.gradientFillCenter->x() == b.gradientFillCenter->x()
                                          && a.gradientFillCenter->y() == b.gradientFillCenter->y()));
        return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right
               && a.channels == b.channels && a.blendKey == b.blendKey && a.opacity == b.opacity
               && a.clipping == b.clipping && a.flags == b.flags && a.mask == b.mask && a.name == b.name
               && a.sectionType == b.sectionType && a.protectionFlags == b.protectionFlags
               && a.fillOpacity == b.fillOpacity && a.additionalKeys == b.additionalKeys && a.textInfo == b.textInfo
               && a.vectorMaskInfo == b.vectorMaskInfo && a.vectorStrokeInfo == b.vectorStrokeInfo
               && a.vectorOrigin == b.vectorOrigin && a.solidFillContent == b.solidFillContent
               && a.gradientFillContent == b.gradientFillContent && centersEqual;
    }
};

// Whether the record is a shape (a fill under an enabled, upright vector
// mask with subpaths) whose stroke shows and is painted with what the
// shape model cannot draw (a gradient or a pattern).
[[nodiscard]] inline bool hasStrokeBeyondTheShapeModel(const PSDLayerRecord& record)
{
    const std::optional<PSDVectorStrokeInfo>& stroke = record.vectorStrokeInfo;
    const std::optional<PSDVectorMaskInfo>& mask = record.vectorMaskInfo;
    return stroke && !stroke->isSolid && stroke->opacity > 0 && mask && mask->isEnabled && !mask->isInverted
           && !mask->subpaths.empty() && (record.solidFillContent || record.gradientFillContent);
}

// Whether the record is text turned or slanted beyond what the text model
// holds that has pixels to open as instead. Without pixels it opens as its
// upright text.
[[nodiscard]] inline bool opensTextAsPixels(const PSDLayerRecord& record)
{
    return record.textInfo && record.textInfo->isTurnedBeyondQuarterTurns && record.width() >= 1
           && record.height() >= 1;
}

} // namespace nilt
