#pragma once

#include "document/ImageEditorTextContent.h"
#include "formats/psd/PSDLayerRecord.h"
#include "platform/RGBAColor.h"

#include <QByteArray>
#include <QByteArrayView>

#include <optional>
#include <vector>

namespace nilt {

// What text engine data says about a text layer. Every field the data may
// lack is optional; the flags and spacings fall back to false and 0.
struct PSDTextLayerStyle {
    std::optional<QString> text;
    std::optional<QString> fontFamilyName;
    std::optional<double> fontSize; // at least 1
    std::optional<RGBAColor> color;
    std::optional<ImageEditorTextAlignment> alignment;
    std::optional<bool> isParagraph;
    std::optional<QSizeF> boxSize; // "/BoxBounds"; a height of 0 follows the text
    bool isBold = false;
    bool isItalic = false;
    bool isUnderlined = false;
    bool isStruckThrough = false;
    double characterSpacing = 0;
    // The distance between baselines, when the data gives one.
    std::optional<double> leading;
    // The space between lines itself, as older files of ours hold it.
    double lineSpacing = 0; // at least 0
    double leftIndent = 0; // at least 0
    double rightIndent = 0; // at least 0
    double firstLineIndent = 0;
    // Whether a style run past the first sets the characters it covers
    // apart from the first run's.
    bool hasDroppedStyleRuns = false;

    friend bool operator==(const PSDTextLayerStyle&, const PSDTextLayerStyle&) = default;
};

} // namespace nilt

// Text engine data: the small text language inside a text layer's "TySh"
// descriptor and in "Txt2" blocks. The writer emits the dictionaries files
// written elsewhere carry (the engine dictionary with one style run and one
// paragraph run, the resource dictionary with the font set and the default
// sheets); the reader builds no tree, it finds a fixed set of keys by byte
// search and reads the value after each, so nesting depth costs it
// nothing. Pure; any thread.
namespace nilt::ImageEditorPSDCodec {

// The engine data of one text content (its cased text).
[[nodiscard]] QByteArray textEngineData(const ImageEditorTextContent& content);

// A string value: "(", FE FF, the UTF-16BE units with every byte 28, 29 or
// 5C preceded by 5C, then ")". Escaping bytes rather than units is what
// readers of the format do, so a unit such as U+2901 survives.
[[nodiscard]] QByteArray engineDataStringValue(const QString& text);
// A number as the shortest fixed decimals that read back as the same double
// ("12.0", "0.5", "-0.00001"): readers of the format take no exponents.
[[nodiscard]] QByteArray engineDataNumberValue(double value);
// The distance between the baselines of a content's lines without line
// spacing: the height of one line of its font, as our layout stacks them.
[[nodiscard]] double naturalLineHeight(const ImageEditorTextContent& content);

// The first occurrence of `pattern` at or after `from`, or -1.
[[nodiscard]] qsizetype findBytes(QByteArrayView data, QByteArrayView pattern, qsizetype from);
// The first occurrence of a key that ends there: "/Leading" does not
// match the start of "/LeadingType". -1 when there is none.
[[nodiscard]] qsizetype findKey(QByteArrayView data, QByteArrayView key, qsizetype from);
[[nodiscard]] std::optional<QString> engineDataString(QByteArrayView data, QByteArrayView key, qsizetype from);
[[nodiscard]] std::optional<QString> engineDataASCIIName(QByteArrayView data, QByteArrayView key, qsizetype from);
// A sign, then digits and points; a leading point ("-.5") is a number too.
[[nodiscard]] std::optional<double> engineDataNumber(QByteArrayView data, QByteArrayView key, qsizetype from = 0);
[[nodiscard]] std::optional<bool> engineDataBool(QByteArrayView data, QByteArrayView key, qsizetype from = 0);
// The numbers between the first "[" at or after `from` and the next "]".
[[nodiscard]] std::vector<double> bracketedNumbers(QByteArrayView data, qsizetype from);
// "/FillColor" values: four numbers are [A, R, G, B]; three are R, G, B.
[[nodiscard]] std::optional<RGBAColor> engineDataFillColor(QByteArrayView data, qsizetype from = 0);

// The style of the data, or nothing when it names neither a text nor a font.
[[nodiscard]] std::optional<PSDTextLayerStyle> parseEngineData(QByteArrayView data);

// A layer's text from its engine data and, when present, the plain text and
// the box of its type tool object; nothing when there is no text. Carriage
// returns become line feeds.
[[nodiscard]] std::optional<PSDTextLayerInfo> textLayerInfo(const std::optional<QString>& plainText,
                                                            const std::optional<PSDTextLayerStyle>& style,
                                                            const std::optional<QSizeF>& boxSize);

// The text of a "TySh" block: version 1, the transform, text version 50,
// the text descriptor ("Txt " and "EngineData"), the warp descriptor and
// the bounds. Nothing when any of it does not read; never throws.
[[nodiscard]] std::optional<PSDTextLayerInfo> readTypeToolObject(QByteArrayView data);

// The text of a "Txt2" block: bare engine data.
[[nodiscard]] std::optional<PSDTextLayerInfo> readTextEngineBlock(QByteArrayView data);

} // namespace nilt::ImageEditorPSDCodec
