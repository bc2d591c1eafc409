/*
 * Turns a text layer's stored fields into fonts, attributes and styled strings, then measures them
 * and places them in the layer bitmap. attributes() joins font() and paragraphStyle(),
 * attributedString() applies them to the cased text, and the measuring methods and layoutRect()
 * build on the result. Layout works in the coordinates of the upright block; uprightSize()
 * converts sizes to and from the bitmap's, and orientation() maps the points. Measurements are not
 * kept, so each call lays the text out again from the current fields. The font size and paragraph
 * lengths are limited as they are read, and the stored fields stay unchanged.
 */
#include "document/ImageEditorTextContent.h"

#include "document/ImageEditorContentFieldsEqual.h"
#include "platform/FontConfiguration.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QTextBoundaryFinder>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>

namespace nilt {
namespace {

// Needed before std::max: comparisons with NaN are false, so std::max(NaN, 0.0) returns the NaN.
double zeroIfNaN(double value) { return std::isnan(value) ? 0 : value; }

// The platform's newline set, each character one break (so CR LF is two).
bool isNewline(QChar c)
{
    switch (c.unicode()) {
    case u'\n':
    case u'\r':
    case u'\f':
    case u'\v':
    case 0x0085:
    case 0x2028:
    case 0x2029:
        return true;
    default:
        return false;
    }
}

// Box text is measured at the box width with an unbounded height.
double measuredBoxTextHeight(const ImageEditorTextContent& content)
{
    // The unbounded height lets every wrapped line count even when boxHeight is smaller, which is
    // what boxOverflow() relies on. The width is at least 1.
    const QSizeF constraint(std::max(content.boxWidth, 1.0), std::numeric_limits<double>::max());
    const QRectF bounds = content.attributedString().boundingRect(
        constraint, StringDrawingOption::usesLineFragmentOrigin | StringDrawingOption::usesFontLeading);
    return bounds.height();
}

QFont systemFont() { return QFontDatabase::systemFont(QFontDatabase::GeneralFont); }

} // namespace

QString ImageEditorTextContent::defaultFontFamilyName()
{
    // The static local is initialised by the first call, also when several threads call at once.
    static const QString name = [] {
        const QString family = systemFont().family();
        return family.isEmpty() ? QStringLiteral("System") : family;
    }();
    return name;
}

QString ImageEditorTextContent::casedText() const { return transform(textCase, text); }

QFont ImageEditorTextContent::font() const
{
    // A size of 300 becomes 240 and 2 becomes 6. NaN is tested first because it would pass through
    // both std::min and std::max.
    const double size =
        std::isnan(fontSize) ? maximumFontSize : std::max(std::min(fontSize, maximumFontSize), minimumFontSize);
    const QFont::Weight weight = isBold ? QFont::Bold : QFont::Normal;
    // An installed family name wins over a face name. The default name skips both lookups and
    // takes the system font at the end.
    if (fontFamilyName != defaultFontFamilyName() && FontConfiguration::hasFamily(fontFamilyName)) {
        QFont font(fontFamilyName);
        font.setPointSizeF(size);
        font.setWeight(weight);
        font.setItalic(isItalic);
        return font;
    }
    // Files written elsewhere name a font by its PostScript or full name,
    // which carries the face's weight and slant.
    if (fontFamilyName != defaultFontFamilyName()) {
        if (const std::optional<FontConfiguration::InstalledFace> face = FontConfiguration::faceNamed(fontFamilyName);
            face && FontConfiguration::hasFamily(face->family)) {
            QFont font(face->family);
            font.setPointSizeF(size);
            // The face's style adds to the flags: a bold face stays bold even when isBold is
            // false.
            font.setWeight(isBold || face->isBold ? QFont::Bold : QFont::Normal);
            font.setItalic(isItalic || face->isItalic);
            return font;
        }
    }
    // A name that matches neither a family nor a face also ends here. Size, weight and slant still
    // apply, and fontFamilyName keeps the name that was not found.
    QFont font = systemFont();
    font.setPointSizeF(size);
    font.setWeight(weight);
    font.setItalic(isItalic);
    return font;
}

TextParagraphStyle ImageEditorTextContent::paragraphStyle() const
{
    const auto nonNegative = [](double value) { return std::max(zeroIfNaN(value), 0.0); };
    TextParagraphStyle style;
    style.alignment = paragraphAlignment(alignment);
    style.lineSpacing = nonNegative(lineSpacing);
    style.headIndent = nonNegative(leftIndent);
    // firstLineIndent is relative to leftIndent and may be negative for a hanging indent: 40 and
    // -15 give 25, while 10 and -30 stop at 0. Hence the sum is limited, not its parts.
    style.firstLineHeadIndent = nonNegative(zeroIfNaN(leftIndent) + zeroIfNaN(firstLineIndent));
    // The sign is turned: a right indent of 12 is passed on as -12. Zero, negative and NaN indents
    // give 0.
    style.tailIndent = zeroIfNaN(rightIndent) > 0 ? -rightIndent : 0;
    style.paragraphSpacing = nonNegative(paragraphSpacing);
    return style;
}

TextAttributes ImageEditorTextContent::attributes() const
{
    TextAttributes result;
    result.font = font();
    result.foregroundColor = color;
    result.kern = characterSpacing;
    result.paragraphStyle = paragraphStyle();
    result.underline = isUnderlined;
    result.strikethrough = isStruckThrough;
    return result;
}

AttributedString ImageEditorTextContent::attributedString() const
{
    const TextAttributes full = attributes();
    // One run is enough for every other case; small caps mix two font sizes and are built run by
    // run below.
    if (textCase != ImageEditorTextCase::smallCaps)
        return AttributedString(casedText(), full);

    TextAttributes small = full;
    // At 24 points the small letters get 19.2; at 7 points 5.6 is raised to the minimum of 6.
    small.font.setPointSizeF(std::max(full.font.pointSizeF() * smallCapsScale, minimumFontSize));
    AttributedString result;
    // Stepping by grapheme keeps a letter together with its combining marks and never splits a
    // surrogate pair. The finder returns -1 past the end, so empty text gives an empty string.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    for (qsizetype end = finder.toNextBoundary(); end >= 0; end = finder.toNextBoundary()) {
        const QString character = text.mid(start, end - start);
        start = end;
        const QString upper = character.toUpper();
        // "a" becomes a small "A", while "A" keeps the full size. Digits, spaces and punctuation
        // equal their own upper case, so they stay full size too.
        const bool isLowerCaseLetter = character != upper && character == character.toLower();
        result.append(upper, isLowerCaseLetter ? small : full);
    }
    return result;
}

StringDrawingOptions ImageEditorTextContent::drawingOptions() const
{
    // The same two layout options as in measuredBoxTextHeight(), so that drawing and measuring
    // agree; change them together.
    StringDrawingOptions options = StringDrawingOption::usesLineFragmentOrigin | StringDrawingOption::usesFontLeading;
    if (truncatesOverflow)
        options |= StringDrawingOption::truncatesLastVisibleLine;
    return options;
}

double ImageEditorTextContent::measuredHeight() const
{
    // Written as a negated comparison so that a NaN width also counts as point text.
    if (!(boxWidth > 0))
        return 0;
    return std::max(std::ceil(measuredBoxTextHeight(*this)), 1.0);
}

ImageEditorTextContent::BoxOverflow ImageEditorTextContent::boxOverflow() const
{
    // Without a fixed height the box follows its text, so there is nothing to overflow.
    if (!(boxWidth > 0 && boxHeight > 0))
        return {};
    const double height = measuredHeight();
    // The half pixel makes up for some of the rounding up: text 100.3 high measures 101 and still
    // fits a box of 100.6, since 101 is not above 101.1.
    return {height, height > boxHeight + 0.5};
}

QSizeF ImageEditorTextContent::measuredSize() const
{
    QSizeF content;
    // A fixed box takes its own size whatever its text needs; boxOverflow() reports text that is
    // too high.
    if (boxWidth > 0 && boxHeight > 0) {
        content = QSizeF(boxWidth, boxHeight);
    } else if (boxWidth > 0) {
        content = QSizeF(boxWidth, measuredHeight());
    } else {
        const TextAttributes lineAttributes = attributes();
        QStringList lines;
        const QString cased = casedText();
        qsizetype start = 0;
        for (qsizetype i = 0; i < cased.size(); ++i) {
            // Empty pieces are kept: "a", CR, LF, "b" gives three lines, the middle one empty, and
            // a final newline adds an empty last line.
            if (isNewline(cased.at(i))) {
                lines.append(cased.mid(start, i - start));
                start = i + 1;
            }
        }
        lines.append(cased.mid(start));
        double width = 0;
        double height = 0;
        for (const QString& line : lines) {
            // An empty line is measured as a space so that it still takes up a line's height.
            const QSizeF size = AttributedString(line.isEmpty() ? QStringLiteral(" ") : line, lineAttributes).size();
            width = std::max(width, size.width());
            height += size.height();
        }
        const double gaps = double(lines.size() - 1);
        // Lines are measured one by one, so the space between them is added here: three lines have
        // two gaps, and spacings of 5 and 10 add 10 + 20 = 30. Negative spacings add nothing.
        height += std::max(gaps * lineSpacing, 0.0) + std::max(gaps * paragraphSpacing, 0.0);
        content = QSizeF(std::ceil(width), std::ceil(height));
    }
    const double padding = 2 * layerPadding;
    // Content of 100 x 20 gives 108 x 28, or 28 x 108 after an odd number of quarter turns.
    return uprightSize(QSizeF(std::max(std::ceil(content.width() + padding), 1.0),
                              std::max(std::ceil(content.height() + padding), 1.0)));
}

QRectF ImageEditorTextContent::layoutRect(QSizeF layerSize) const
{
    const QSizeF size = uprightSize(layerSize);
    // Only the right and bottom padding is taken off, as point already holds the distance from the
    // left and top.
    double width = std::max(size.width() - point.x() - layerPadding, 1.0);
    double available = std::max(size.height() - point.y() - layerPadding, 1.0);
    // Point text is never cut to its layer: one narrower than its lines (a
    // file's layer fitted to another program's glyphs) still lays every line
    // out whole, as wide as the widest, and one lower than them (a block a
    // fraction further from the top than the padding: another program's
    // baseline, a layer between pixels) as high as they are, since lines
    // draw only where they fit whole. The measured lines hold their start
    // indent, not the end indent.
    if (!(boxWidth > 0)) {
        // measuredSize() is turned with the text, so uprightSize() swaps its sides back before the
        // padding on both sides comes off. With a measured width of 108 and a right indent of 12
        // the rectangle is at least 112 wide.
        const QSizeF lines = uprightSize(measuredSize());
        width = std::max(width, lines.width() - 2 * layerPadding + std::max(zeroIfNaN(rightIndent), 0.0));
        available = std::max(available, lines.height() - 2 * layerPadding);
    }
    if (boxWidth > 0 && boxHeight > 0) {
        // A box of 100 with text 60 high leaves 40: centred text moves down 20, bottom text 40.
        // Text higher than its box has no slack and starts at the top in every alignment.
        const double slack = std::max(boxHeight - measuredHeight(), 0.0);
        double offset = 0;
        switch (verticalAlignment) {
        case ImageEditorTextVerticalAlignment::top:
            offset = 0;
            break;
        case ImageEditorTextVerticalAlignment::center:
            offset = slack * 0.5;
            break;
        case ImageEditorTextVerticalAlignment::bottom:
            offset = slack;
            break;
        }
        // The offset is taken from the height as well, so the lower edge stays where it was unless
        // the minimum of 1 applies.
        return {point.x(), point.y() + offset, width, std::max(available - offset, 1.0)};
    }
    return {point.x(), point.y(), width, available};
}

bool operator==(const ImageEditorTextContent& a, const ImageEditorTextContent& b)
{
    // Turns are compared after normalizing, so -1 and 3 are equal.
    return textFieldsEqualButTurns(a, b) && a.normalizedQuarterTurns() == b.normalizedQuarterTurns();
}

QTransform ImageEditorTextContent::orientation(QSizeF size) const
{
    const QSizeF upright = uprightSize(size);
    // Built from the bitmap side: each factor maps the upright block's
    // points one step further, the mirror acting first.
    QTransform transform;
    switch (normalizedQuarterTurns()) {
    case 1:
        // A turn about the origin moves the block off the bitmap, and the last two arguments shift
        // it back. Here (x, y) goes to (height - y, x): for an upright block of 100 x 20, its
        // top-left corner lands at (20, 0), the top right of the 20 x 100 bitmap.
        transform = QTransform(0, 1, -1, 0, upright.height(), 0);
        break;
    case 2:
        transform = QTransform(-1, 0, 0, -1, upright.width(), upright.height());
        break;
    case 3:
        transform = QTransform(0, -1, 1, 0, 0, upright.width());
        break;
    default:
        break;
    }
    // QTransform applies the left factor of a product first, so the mirror must stand on the left.
    // It acts before the turn and therefore uses the upright width.
    if (isMirrored)
        transform = QTransform(-1, 0, 0, 1, upright.width(), 0) * transform;
    return transform;
}

} // namespace nilt
