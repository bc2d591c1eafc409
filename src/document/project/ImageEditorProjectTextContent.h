#pragma once

#include "document/ImageEditorTextAlignment.h"
#include "document/ImageEditorTextCase.h"
#include "document/ImageEditorTextVerticalAlignment.h"
#include "document/project/ImageEditorProjectColor.h"
#include "platform/JsonFields.h"

#include <QJsonObject>
#include <QtGlobal>
#include <QPointF>
#include <QString>

#include <optional>

namespace nilt {

struct ImageEditorTextContent;

// The file form of a text layer's content. Eleven fields may be missing
// from a file; the record keeps them absent and the editor defaults are
// applied when it becomes a text content again. Nothing is clamped here:
// text layout fits the values when it draws.
struct ImageEditorProjectTextContent {
    QString text;
    ImageEditorProjectColor color;
    double fontSize = 0;
    std::optional<QString> fontFamilyName;
    QPointF point;
    bool isBold = false;
    bool isItalic = false;
    std::optional<bool> isUnderlined;
    std::optional<bool> isStruckThrough;
    double characterSpacing = 0;
    double lineSpacing = 0;
    double boxWidth = 0;
    std::optional<double> boxHeight;
    ImageEditorTextAlignment alignment = ImageEditorTextAlignment::left;
    std::optional<double> leftIndent;
    std::optional<double> rightIndent;
    std::optional<double> firstLineIndent;
    std::optional<double> paragraphSpacing;
    std::optional<ImageEditorTextCase> textCase;
    std::optional<bool> truncatesOverflow;
    std::optional<ImageEditorTextVerticalAlignment> verticalAlignment;
    // The text's turn; files written before text could turn have neither
    // key, and upright text leaves both out.
    qint64 quarterTurns = 0;
    bool isMirrored = false;

    // Every field copied and every optional one filled, so a saved text
    // content always carries all 21 keys (23 when turned).
    static ImageEditorProjectTextContent make(const ImageEditorTextContent& content);

    // Field by field; numbers and the point exactly.
    friend bool operator==(const ImageEditorProjectTextContent& a, const ImageEditorProjectTextContent& b);
};

// The editor's text content: present fields as stored, absent ones at their
// defaults (the default font family, no underline or strike-through, no
// box height, indents or paragraph spacing, `original`, not truncated,
// `top`).
ImageEditorTextContent textContent(const ImageEditorProjectTextContent& projectText);

// The keys are the field names; optional ones only when present.
QJsonObject toJson(const ImageEditorProjectTextContent& content);
// Requires text, color, fontSize, point, isBold, isItalic,
// characterSpacing, lineSpacing, boxWidth and alignment; null counts as
// absent; unknown keys are ignored; an unknown case name fails.
template <>
std::expected<ImageEditorProjectTextContent, QString> fromJson<ImageEditorProjectTextContent>(const QJsonValue& value);

} // namespace nilt
