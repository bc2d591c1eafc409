#pragma once

#include "document/ImageEditorTextAlignment.h"
#include "document/ImageEditorTextCase.h"
#include "document/ImageEditorTextVerticalAlignment.h"
#include "platform/AttributedString.h"
#include "platform/RGBAColor.h"

#include <QFont>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

class QTransform;

namespace nilt {

// The payload of a text layer: the text with its character and paragraph
// style. Geometry is in the layer bitmap's pixels, origin top left.
struct ImageEditorTextContent {
    QString text;
    RGBAColor color = RGBAColor::black();
    double fontSize = 24;
    QString fontFamilyName = defaultFontFamilyName();
    QPointF point; // top-left corner of the text block inside the bitmap
    bool isBold = false;
    bool isItalic = false;
    bool isUnderlined = false;
    bool isStruckThrough = false;
    double characterSpacing = 0;
    double lineSpacing = 0;
    double boxWidth = 0; // 0 or less: point text, no wrapping
    double boxHeight = 0; // 0 or less: the box height follows the text
    ImageEditorTextAlignment alignment = ImageEditorTextAlignment::left;
    double leftIndent = 0;
    double rightIndent = 0;
    double firstLineIndent = 0;
    double paragraphSpacing = 0;
    ImageEditorTextCase textCase = ImageEditorTextCase::original;
    bool truncatesOverflow = false;
    ImageEditorTextVerticalAlignment verticalAlignment = ImageEditorTextVerticalAlignment::top;
    // How the layer shows the upright text block: mirrored across its
    // vertical axis first, then turned clockwise by quarter turns (kept in
    // 0...3). A canvas rotation or flip turns text this way, so it keeps its
    // words, size and line breaks.
    int quarterTurns = 0;
    bool isMirrored = false;

    static constexpr double layerPadding = 4;
    static constexpr double maximumBoxDimension = 12000;
    static constexpr double minimumFontSize = 6;
    static constexpr double maximumFontSize = 240;
    static constexpr double minimumCharacterSpacing = -8;
    static constexpr double maximumCharacterSpacing = 48;
    static constexpr double maximumLineSpacing = 96;
    static constexpr double maximumIndent = 800;
    static constexpr double maximumParagraphSpacing = 400;
    static constexpr double smallCapsScale = 0.8;

    // The family of the system font, or "System" when it has none; computed
    // once per process.
    static QString defaultFontFamilyName();

    struct BoxOverflow {
        double height = 0;
        bool overflows = false;

        friend bool operator==(const BoxOverflow&, const BoxOverflow&) = default;
    };

    [[nodiscard]] QString casedText() const;
    [[nodiscard]] QFont font() const;
    [[nodiscard]] TextParagraphStyle paragraphStyle() const;
    [[nodiscard]] TextAttributes attributes() const;
    [[nodiscard]] AttributedString attributedString() const;
    [[nodiscard]] StringDrawingOptions drawingOptions() const;
    // The height of box text at the box width, rounded up and at least 1;
    // 0 for point text.
    [[nodiscard]] double measuredHeight() const;
    [[nodiscard]] BoxOverflow boxOverflow() const;
    // The layer bitmap size that holds the text with its padding, turned
    // with the text.
    [[nodiscard]] QSizeF measuredSize() const;
    // Where the upright text is laid out for a layer bitmap of `size`, in
    // the upright block's coordinates (the bitmap's when not turned).
    [[nodiscard]] QRectF layoutRect(QSizeF size) const;

    // The quarter turns in 0...3 whatever was stored.
    [[nodiscard]] int normalizedQuarterTurns() const { return ((quarterTurns % 4) + 4) % 4; }
    [[nodiscard]] bool isTurned() const { return normalizedQuarterTurns() != 0 || isMirrored; }
    // The upright block's size for a layer bitmap of `size`, and the other
    // way round: the sides swap for an odd number of quarter turns.
    [[nodiscard]] QSizeF uprightSize(QSizeF size) const
    {
        return normalizedQuarterTurns() % 2 == 1 ? size.transposed() : size;
    }
    // Maps the upright block's coordinates onto a layer bitmap of `size`.
    [[nodiscard]] QTransform orientation(QSizeF size) const;

    // Exact comparison of every field (points compared exactly, not fuzzily).
    friend bool operator==(const ImageEditorTextContent& a, const ImageEditorTextContent& b);
};

} // namespace nilt
