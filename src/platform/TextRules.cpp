#include "platform/TextRules.h"

#include <QChar>
#include <QTextBoundaryFinder>

#include <algorithm>

namespace nilt::TextRules {
namespace {

// The scalar that starts at `index`, and its length in UTF-16 units.
std::pair<char32_t, qsizetype> scalarAt(QStringView text, qsizetype index)
{
    const QChar first = text[index];
    if (first.isHighSurrogate() && index + 1 < text.size() && text[index + 1].isLowSurrogate())
        return {QChar::surrogateToUcs4(first, text[index + 1]), 2};
    return {first.unicode(), 1};
}

// The scalar that ends just before `end`, and its length.
std::pair<char32_t, qsizetype> scalarBefore(QStringView text, qsizetype end)
{
    const QChar last = text[end - 1];
    if (last.isLowSurrogate() && end >= 2 && text[end - 2].isHighSurrogate())
        return {QChar::surrogateToUcs4(text[end - 2], last), 2};
    return {last.unicode(), 1};
}

} // namespace

bool isWhitespaceOrNewline(char32_t scalar)
{
    if ((scalar >= 0x09 && scalar <= 0x0D) || scalar == 0x85)
        return true;
    switch (QChar::category(scalar)) {
    case QChar::Separator_Space:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        return false;
    }
}

bool isControlCharacter(char32_t scalar)
{
    const QChar::Category category = QChar::category(scalar);
    return category == QChar::Other_Control || category == QChar::Other_Format;
}

QString trimmedWhitespaceAndNewlines(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end) {
        const auto [scalar, length] = scalarAt(text, begin);
        if (!isWhitespaceOrNewline(scalar))
            break;
        begin += length;
    }
    while (end > begin) {
        const auto [scalar, length] = scalarBefore(text, end);
        if (!isWhitespaceOrNewline(scalar))
            break;
        end -= length;
    }
    return text.sliced(begin, end - begin).toString();
}

QString firstCharacters(QStringView text, qsizetype count)
{
    if (count <= 0)
        return {};
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.data(), text.size());
    qsizetype taken = 0;
    while (taken < count) {
        if (finder.toNextBoundary() < 0)
            return text.toString();
        ++taken;
    }
    return text.first(finder.position()).toString();
}

qsizetype characterCount(QStringView text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.data(), text.size());
    qsizetype count = 0;
    while (finder.toNextBoundary() >= 0)
        ++count;
    return count;
}

QString limitedName(QStringView name)
{
    // At most a few code units a character: only a longer name needs the
    // grapheme walk, which then never looks past a bounded prefix. A cluster
    // of more units than that is cut like any other character boundary.
    constexpr qsizetype unitsPerCharacter = 8;
    const QString printable = printableLine(name.first(std::min(name.size(), maximumNameLength * unitsPerCharacter)));
    if (printable.size() <= maximumNameLength)
        return printable;
    return firstCharacters(printable, maximumNameLength);
}

QString printableLine(QStringView text)
{
    // Controls are all in the basic plane, so no surrogate is one.
    const auto breaks = [](QChar unit) {
        return unit.category() == QChar::Other_Control || unit == QChar::LineSeparator
               || unit == QChar::ParagraphSeparator;
    };
    if (std::ranges::none_of(text, breaks))
        return text.toString();
    QString line;
    line.reserve(text.size());
    for (const QChar unit : text) {
        if (!breaks(unit))
            line += unit;
        else if (!line.endsWith(u' '))
            line += u' ';
    }
    return line;
}

} // namespace nilt::TextRules
