#pragma once

#include "platform/RGBAColor.h"

#include <QFont>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <Qt>

#include <vector>

class QPainter;

namespace nilt {

// The text system the text layers are drawn and measured with: styled runs
// laid out in paragraphs with Qt's QTextLayout. Lengths are points, and one
// point is one pixel of the bitmap drawn into, whatever the device's DPI.

struct TextParagraphStyle {
    Qt::Alignment alignment = Qt::AlignLeft;
    double lineSpacing = 0; // added below every line but the last
    double headIndent = 0; // left edge of every line but a paragraph's first
    double firstLineHeadIndent = 0; // left edge of a paragraph's first line
    double tailIndent = 0; // above 0 the right edge from the left; else counted back from the width
    double paragraphSpacing = 0; // added after every paragraph but the last

    friend bool operator==(const TextParagraphStyle&, const TextParagraphStyle&) = default;
};

struct TextAttributes {
    QFont font;
    RGBAColor foregroundColor = RGBAColor::black();
    double kern = 0; // added after every character
    TextParagraphStyle paragraphStyle;
    bool underline = false;
    bool strikethrough = false;

    friend bool operator==(const TextAttributes&, const TextAttributes&) = default;
};

// How a string is measured and drawn: the values of the platform's option set.
using StringDrawingOptions = unsigned;
namespace StringDrawingOption {
// The rectangle's origin is the top left of the first line, and the
// rectangle's width wraps the lines.
inline constexpr StringDrawingOptions usesLineFragmentOrigin = 1;
// Line heights include the font's leading.
inline constexpr StringDrawingOptions usesFontLeading = 2;
// When the text does not fit the rectangle's height, the last line that
// fits ends in an ellipsis.
inline constexpr StringDrawingOptions truncatesLastVisibleLine = 32;
} // namespace StringDrawingOption

class AttributedString {
public:
    struct Run {
        QString text;
        TextAttributes attributes;

        friend bool operator==(const Run&, const Run&) = default;
    };

    AttributedString() = default;
    AttributedString(const QString& text, const TextAttributes& attributes);

    void append(const QString& text, const TextAttributes& attributes);

    [[nodiscard]] const std::vector<Run>& runs() const { return m_runs; }
    [[nodiscard]] QString string() const;
    [[nodiscard]] bool isEmpty() const { return m_runs.empty(); }

    // The size of the string laid out without wrapping: the widest line
    // (indents included) by the sum of the line heights with font leading.
    [[nodiscard]] QSizeF size() const;

    // How far below the top of the first line its baseline lies, as `draw`
    // places the line; 0 for an empty string.
    [[nodiscard]] double firstBaseline() const;

    // The rectangle the lines take when laid out at `size.width()` (wrapped
    // at word boundaries) from the origin; a height of infinity or the
    // largest double leaves the height unbounded. Without truncation every
    // line counts; with it, only the lines that fit `size.height()`.
    [[nodiscard]] QRectF boundingRect(QSizeF size, StringDrawingOptions options) const;

    // Draws the lines that fit `rect` with their top-left at the rectangle's
    // origin, y growing downward.
    void draw(QPainter& painter, const QRectF& rect, StringDrawingOptions options) const;

    friend bool operator==(const AttributedString&, const AttributedString&) = default;

private:
    std::vector<Run> m_runs;
};

} // namespace nilt
