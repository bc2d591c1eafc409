#include "platform/AttributedString.h"

#include "platform/ClearLayerPainting.h"

#include <QCoreApplication>
#include <QFontInfo>
#include <QGlyphRun>
#include <QPainter>
#include <QPen>
#include <QRawFont>
#include <QThread>
#include <QTextBoundaryFinder>
#include <QTextCharFormat>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace nilt {
namespace {

// Lines laid out without a width limit still need one; QTextLayout keeps
// widths in 26.6 fixed point, so stay well inside its range.
constexpr double unboundedLineWidth = 1.0e6;
constexpr QChar ellipsis(0x2026);

// The resolution Qt gives fonts laid out without a device. Point sizes are
// scaled by 72 / dpi so that a font's pixel size is its size in points.
// (Laying out against a 72 dpi device instead would be simpler, but Qt then
// drops absolute letter spacing: it scales it by the integer ratio of the
// device's dpi to the default one, which is 0.) Drawing goes through glyph
// runs, which carry pixel positions and sizes, so the painter's device DPI
// never matters.
double defaultFontDpi()
{
    static const double dpi = [] {
        QFont probe;
        probe.setPointSizeF(72);
        const int pixels = QFontInfo(probe).pixelSize();
        return pixels > 0 ? double(pixels) : 72.0;
    }();
    return dpi;
}

QFont layoutFont(const TextAttributes& attributes)
{
    QFont font(attributes.font);
    const double size = font.pointSizeF() > 0 ? font.pointSizeF() : double(std::max(font.pixelSize(), 1));
    font.setPointSizeF(size * 72.0 / defaultFontDpi());
    font.setLetterSpacing(QFont::AbsoluteSpacing, attributes.kern);
    font.setUnderline(attributes.underline);
    font.setStrikeOut(attributes.strikethrough);
    // Unhinted advances keep widths proportional to the size.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

bool isParagraphSeparator(QChar c)
{
    return c == u'\n' || c == u'\r' || c == QChar(0x0085) || c == QChar::ParagraphSeparator;
}

// One paragraph of the string: its text (separator removed) and the runs
// over it, in paragraph offsets.
struct Paragraph {
    QString text;
    QList<QTextLayout::FormatRange> formats;
    std::vector<RGBAColor> colors; // by format index
    TextAttributes attributes; // of its first character: paragraph style and base font
};

std::vector<Paragraph> splitParagraphs(const std::vector<AttributedString::Run>& runs)
{
    std::vector<Paragraph> paragraphs;
    if (runs.empty())
        return paragraphs;
    Paragraph current;
    bool hasFirst = false;
    bool pendingCR = false;

    const auto addFormat = [&](const TextAttributes& attributes, qsizetype start, qsizetype length) {
        if (length <= 0)
            return;
        if (!current.formats.isEmpty()) {
            auto& last = current.formats.last();
            if (last.start + last.length == start && current.colors.back() == attributes.foregroundColor
                && last.format.font() == layoutFont(attributes)) {
                last.length += int(length);
                return;
            }
        }
        QTextLayout::FormatRange range;
        range.start = int(start);
        range.length = int(length);
        range.format.setFont(layoutFont(attributes));
        current.formats.append(range);
        current.colors.push_back(attributes.foregroundColor);
    };

    for (const auto& run : runs) {
        qsizetype segmentStart = 0;
        const QString& text = run.text;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text.at(i);
            if (pendingCR) {
                pendingCR = false;
                if (c == u'\n' && segmentStart == i) {
                    ++segmentStart; // CR LF is one paragraph break
                    continue;
                }
            }
            if (!hasFirst) {
                current.attributes = run.attributes;
                hasFirst = true;
            }
            if (!isParagraphSeparator(c))
                continue;
            const qsizetype offset = current.text.size();
            current.text += text.mid(segmentStart, i - segmentStart);
            addFormat(run.attributes, offset, i - segmentStart);
            paragraphs.push_back(std::move(current));
            current = Paragraph();
            // An empty paragraph after a break takes the break's attributes.
            current.attributes = run.attributes;
            segmentStart = i + 1;
            pendingCR = c == u'\r';
        }
        const qsizetype offset = current.text.size();
        current.text += text.mid(segmentStart);
        addFormat(run.attributes, offset, text.size() - segmentStart);
    }
    if (!hasFirst)
        return {};
    paragraphs.push_back(std::move(current));
    // Vertical tab and form feed break the line, as the line separator does.
    for (auto& paragraph : paragraphs) {
        for (QChar& c : paragraph.text) {
            if (c == u'\v' || c == u'\f')
                c = QChar::LineSeparator;
        }
    }
    return paragraphs;
}

struct PlacedLine {
    std::size_t paragraph = 0;
    int lineNumber = 0; // within the paragraph
    double left = 0;
    double width = 0; // the width the line was laid out in
    double top = 0;
    double height = 0;
};

struct Layout {
    std::vector<Paragraph> paragraphs;
    std::vector<std::unique_ptr<QTextLayout>> layouts; // one per paragraph
    std::vector<PlacedLine> lines;
    double height = 0; // to the bottom of the last line
    double usedWidth = 0; // right edge of the widest line's text

    QTextLine line(const PlacedLine& placed) const { return layouts[placed.paragraph]->lineAt(placed.lineNumber); }
};

std::unique_ptr<QTextLayout> makeLayout(const Paragraph& paragraph, bool wraps)
{
    auto layout = std::make_unique<QTextLayout>(paragraph.text, layoutFont(paragraph.attributes));
    layout->setFormats(paragraph.formats);
    QTextOption option(paragraph.attributes.paragraphStyle.alignment);
    option.setWrapMode(wraps ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    option.setTextDirection(Qt::LeftToRight);
    option.setUseDesignMetrics(true);
    layout->setTextOption(option);
    layout->setCacheEnabled(true);
    return layout;
}

double finiteOrZero(double value) { return std::isfinite(value) ? value : 0; }

Layout layOut(const std::vector<AttributedString::Run>& runs, double width, StringDrawingOptions options)
{
    Layout result;
    result.paragraphs = splitParagraphs(runs);
    const bool bounded = std::isfinite(width) && width < unboundedLineWidth;
    const bool fontLeading = (options & StringDrawingOption::usesFontLeading) != 0;
    double y = 0;
    for (std::size_t p = 0; p < result.paragraphs.size(); ++p) {
        const Paragraph& paragraph = result.paragraphs[p];
        const TextParagraphStyle& style = paragraph.attributes.paragraphStyle;
        if (p > 0)
            y += std::max(finiteOrZero(style.paragraphSpacing), 0.0);
        auto layout = makeLayout(paragraph, bounded);
        layout->beginLayout();
        for (int n = 0;; ++n) {
            QTextLine line = layout->createLine();
            if (!line.isValid())
                break;
            const double left = finiteOrZero(n == 0 ? style.firstLineHeadIndent : style.headIndent);
            double lineWidth = unboundedLineWidth;
            if (bounded) {
                const double tail = finiteOrZero(style.tailIndent);
                const double right = tail > 0 ? tail : width + tail;
                lineWidth = std::max(right - left, 0.0);
            }
            line.setLeadingIncluded(fontLeading);
            line.setLineWidth(lineWidth);
            if (!result.lines.empty())
                y += std::max(finiteOrZero(style.lineSpacing), 0.0);
            line.setPosition(QPointF(left, y));
            result.lines.push_back({p, n, left, lineWidth, y, line.height()});
            result.usedWidth = std::max(result.usedWidth, left + line.naturalTextWidth());
            y += line.height();
        }
        layout->endLayout();
        result.layouts.push_back(std::move(layout));
    }
    result.height = y;
    return result;
}

// The number of lines that fit a height; lines must fit whole.
std::size_t visibleLineCount(const Layout& layout, double height)
{
    std::size_t count = 0;
    for (const auto& line : layout.lines) {
        if (line.top + line.height > height + 1e-9)
            break;
        ++count;
    }
    return count;
}

// A text layer is drawn on the window's thread too (a hit test reads its
// pixels), where a large letter, which Qt fills as a shape, held more spans
// than Qt keeps on the thread: there each run goes through clear bands,
// which give a straight draw's pixels to within a level at such a letter's
// edges. A worker's runs are Qt's own to split.
void drawGlyphRun(QPainter& painter, QPointF origin, const QGlyphRun& run)
{
    const QCoreApplication* application = QCoreApplication::instance();
    if (!application || QThread::currentThread() != application->thread()) {
        painter.drawGlyphRun(origin, run);
        return;
    }
    // The font's metrics bound the letters but for a slant's or a swash's
    // overhang: half a letter's size more each side.
    const double overhang = run.rawFont().pixelSize() / 2 + 2;
    const QRectF bounds = run.boundingRect().translated(origin).adjusted(-overhang, -overhang, overhang, overhang);
    drawOverThroughClearBands(painter, bounds, [&](QPainter& band) { band.drawGlyphRun(origin, run); });
}

// An underline or a strike-through under or through one run, on the run's
// own baseline, placed and sized as Qt places them from the font's metrics.
// Qt's own decoration of a glyph run lands at the position mapped by the
// painter's transform and then mapped again, so off by a band's origin on
// the clear bands (and by any other translation the painter has).
void drawRunDecorations(QPainter& painter, QPointF origin, const QGlyphRun& run, bool underline, bool strikeOut)
{
    const QList<QPointF> positions = run.positions();
    if (positions.isEmpty())
        return;
    const QRawFont font = run.rawFont();
    const QList<QPointF> advances = font.advancesForGlyphIndexes(run.glyphIndexes());
    double left = positions.front().x();
    double right = left;
    for (qsizetype i = 0; i < positions.size(); ++i) {
        left = std::min(left, positions[i].x());
        right = std::max(right, positions[i].x() + (i < advances.size() ? advances[i].x() : 0));
    }
    const double baseline = origin.y() + positions.front().y();
    const QLineF line(std::floor(origin.x() + left), baseline, std::floor(origin.x() + right), baseline);
    QPen pen = painter.pen();
    pen.setWidthF(font.lineThickness());
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.save();
    painter.setPen(pen);
    if (underline) {
        // Below the text above it, but within the descent.
        const double position = font.underlinePosition();
        double offset = std::ceil(position) + 0.5;
        if (position <= font.descent())
            offset = std::min(offset, font.descent() - 0.5);
        painter.drawLine(line.translated(0, offset));
    }
    if (strikeOut)
        painter.drawLine(line.translated(0, -font.ascent() / 3));
    painter.restore();
}

void drawLine(QPainter& painter, const QTextLine& line, const Paragraph& paragraph, QPointF origin)
{
    const int lineStart = line.textStart();
    const int lineEnd = lineStart + line.textLength();
    for (qsizetype f = 0; f < paragraph.formats.size(); ++f) {
        const auto& range = paragraph.formats[f];
        const int from = std::max(range.start, lineStart);
        const int to = std::min(range.start + range.length, lineEnd);
        if (from >= to)
            continue;
        painter.setPen(paragraph.colors[std::size_t(f)].toQColor());
        const QList<QGlyphRun> glyphRuns = line.glyphRuns(from, to - from);
        for (QGlyphRun run : glyphRuns) {
            const bool underline = run.underline();
            const bool strikeOut = run.strikeOut();
            run.setUnderline(false);
            run.setStrikeOut(false);
            drawGlyphRun(painter, origin, run);
            if (underline || strikeOut)
                drawRunDecorations(painter, origin, run, underline, strikeOut);
        }
    }
}

// The formats of `paragraph` cut to [from, from + length), moved to start 0.
Paragraph slicedParagraph(const Paragraph& paragraph, int from, int length)
{
    Paragraph slice;
    slice.attributes = paragraph.attributes;
    slice.text = paragraph.text.mid(from, length);
    for (qsizetype f = 0; f < paragraph.formats.size(); ++f) {
        const auto& range = paragraph.formats[f];
        const int start = std::max(range.start, from);
        const int end = std::min(range.start + range.length, from + length);
        if (start >= end)
            continue;
        QTextLayout::FormatRange piece = range;
        piece.start = start - from;
        piece.length = end - start;
        slice.formats.append(piece);
        slice.colors.push_back(paragraph.colors[std::size_t(f)]);
    }
    return slice;
}

// The last visible line cut so that it and an ellipsis fit its width. The
// cut falls between user-perceived characters.
void drawTruncatedLine(QPainter& painter, const Layout& layout, const PlacedLine& placed, QPointF origin,
                       bool fontLeading)
{
    const Paragraph& paragraph = layout.paragraphs[placed.paragraph];
    const QTextLine line = layout.line(placed);
    const int start = line.textStart();
    // Text continuing in the same paragraph runs on into the cut line.
    const int length = int(paragraph.text.size()) - start;
    const QString rest = paragraph.text.mid(start, length);

    std::vector<int> boundaries; // candidate prefix lengths, ascending
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, rest);
    for (qsizetype b = finder.toNextBoundary(); b >= 0; b = finder.toNextBoundary())
        boundaries.push_back(int(b));

    const auto makeCandidate = [&](int prefix) {
        Paragraph candidate = slicedParagraph(paragraph, start, prefix);
        // The ellipsis takes the style of the character before it.
        TextAttributes ellipsisAttributes = paragraph.attributes;
        QTextLayout::FormatRange range;
        if (!candidate.formats.isEmpty()) {
            range = candidate.formats.last();
            range.start = int(candidate.text.size());
            range.length = 1;
            candidate.colors.push_back(candidate.colors.back());
        } else {
            range.start = int(candidate.text.size());
            range.length = 1;
            range.format.setFont(layoutFont(ellipsisAttributes));
            candidate.colors.push_back(ellipsisAttributes.foregroundColor);
        }
        candidate.formats.append(range);
        candidate.text += ellipsis;
        auto candidateLayout = makeLayout(candidate, false);
        candidateLayout->beginLayout();
        QTextLine candidateLine = candidateLayout->createLine();
        candidateLine.setLeadingIncluded(fontLeading);
        candidateLine.setLineWidth(placed.width);
        candidateLine.setPosition(QPointF(placed.left, placed.top));
        candidateLayout->endLayout();
        return std::make_pair(std::move(candidate), std::move(candidateLayout));
    };

    // The longest prefix that fits; at least the ellipsis alone.
    std::size_t low = 0, high = boundaries.size(); // answer is a count of boundaries in [0, size]
    while (low < high) {
        const std::size_t mid = (low + high + 1) / 2;
        auto [candidate, candidateLayout] = makeCandidate(boundaries[mid - 1]);
        if (candidateLayout->lineAt(0).naturalTextWidth() <= placed.width + 1e-9)
            low = mid;
        else
            high = mid - 1;
    }
    const int prefix = low == 0 ? 0 : boundaries[low - 1];
    auto [candidate, candidateLayout] = makeCandidate(prefix);
    drawLine(painter, candidateLayout->lineAt(0), candidate, origin);
}

} // namespace

AttributedString::AttributedString(const QString& text, const TextAttributes& attributes) { append(text, attributes); }

void AttributedString::append(const QString& text, const TextAttributes& attributes)
{
    if (text.isEmpty())
        return;
    if (!m_runs.empty() && m_runs.back().attributes == attributes) {
        m_runs.back().text += text;
        return;
    }
    m_runs.push_back({text, attributes});
}

QString AttributedString::string() const
{
    QString result;
    for (const auto& run : m_runs)
        result += run.text;
    return result;
}

QSizeF AttributedString::size() const
{
    const Layout layout = layOut(m_runs, std::numeric_limits<double>::infinity(), StringDrawingOption::usesFontLeading);
    return {layout.usedWidth, layout.height};
}

double AttributedString::firstBaseline() const
{
    const Layout layout = layOut(m_runs, std::numeric_limits<double>::infinity(), StringDrawingOption::usesFontLeading);
    if (layout.lines.empty())
        return 0;
    return layout.lines.front().top + layout.line(layout.lines.front()).ascent();
}

QRectF AttributedString::boundingRect(QSizeF size, StringDrawingOptions options) const
{
    const Layout layout = layOut(m_runs, size.width(), options);
    double height = layout.height;
    if ((options & StringDrawingOption::truncatesLastVisibleLine) && std::isfinite(size.height())) {
        const std::size_t count = visibleLineCount(layout, size.height());
        height = count == 0 ? 0 : layout.lines[count - 1].top + layout.lines[count - 1].height;
    }
    return {0, 0, layout.usedWidth, height};
}

void AttributedString::draw(QPainter& painter, const QRectF& rect, StringDrawingOptions options) const
{
    if (m_runs.empty() || !rect.isValid())
        return;
    const Layout layout = layOut(m_runs, rect.width(), options);
    const std::size_t visible = visibleLineCount(layout, rect.height());
    if (visible == 0)
        return;
    const bool truncates = (options & StringDrawingOption::truncatesLastVisibleLine) != 0;
    const bool cut = truncates && visible < layout.lines.size();

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    const QPointF origin = rect.topLeft();
    for (std::size_t i = 0; i < visible; ++i) {
        const PlacedLine& placed = layout.lines[i];
        if (cut && i + 1 == visible) {
            drawTruncatedLine(painter, layout, placed, origin, (options & StringDrawingOption::usesFontLeading) != 0);
            continue;
        }
        drawLine(painter, layout.line(placed), layout.paragraphs[placed.paragraph], origin);
    }
    painter.restore();
}

} // namespace nilt
