/*
 * Finds web and mail addresses in plain text and returns them as complete link strings, in text
 * order with repeats kept. The text is cut at white space, each piece loses the punctuation around
 * it, and what remains must match one of four patterns as a whole. Pieces are views into the
 * caller's text until a match is copied out.
 */
#include "platform/LinkDetector.h"

#include "platform/TextRules.h"

#include <QRegularExpression>

namespace nilt::LinkDetector {
namespace {

bool isOpeningMark(QChar c) { return QStringView(u"([{<\"'").contains(c); }
bool isClosingMark(QChar c) { return QStringView(u")]}>\"'.,;:!?").contains(c); }

// The words of the text: runs between white space and line breaks.
std::vector<QStringView> words(QStringView text)
{
    std::vector<QStringView> result;
    qsizetype start = -1;
    // Runs one step past the last character, so that a word reaching the end of the text is closed
    // too; that step must not read `text[i]`.
    for (qsizetype i = 0; i <= text.size(); ++i) {
        bool separator = i == text.size();
        if (!separator) {
            char32_t scalar = text[i].unicode();
            if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
                scalar = QChar::surrogateToUcs4(text[i], text[i + 1]);
            separator = TextRules::isWhitespaceOrNewline(scalar);
        }
        if (separator) {
            if (start >= 0)
                result.push_back(text.sliced(start, i - start));
            start = -1;
        } else if (start < 0) {
            start = i;
        }
    }
    return result;
}

QStringView withoutSurroundingMarks(QStringView word)
{
    while (!word.isEmpty() && isOpeningMark(word.front()))
        word = word.sliced(1);
    while (!word.isEmpty() && isClosingMark(word.back()))
        word.chop(1);
    return word;
}

} // namespace

std::vector<QString> links(QStringView text)
{
    static const QRegularExpression schemeLink(QStringLiteral(R"(^[A-Za-z][A-Za-z0-9+.\-]*://\S+$)"));
    static const QRegularExpression wwwLink(QStringLiteral(R"(^www\.[^\s./]+\.\S+$)"),
                                            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression domainWithPath(
        QStringLiteral(R"(^[A-Za-z0-9](?:[A-Za-z0-9\-]*[A-Za-z0-9])?(?:\.[A-Za-z0-9](?:[A-Za-z0-9\-]*[A-Za-z0-9])?)*)"
                       R"(\.[A-Za-z]{2,}(?::\d+)?/\S*$)"));
    static const QRegularExpression emailAddress(QStringLiteral(
        R"(^[A-Za-z0-9._%+\-]+@[A-Za-z0-9](?:[A-Za-z0-9\-]*[A-Za-z0-9])?(?:\.[A-Za-z0-9\-]+)*\.[A-Za-z]{2,}$)"));

    std::vector<QString> found;
    for (QStringView word : words(text)) {
        const QStringView candidate = withoutSurroundingMarks(word);
        if (candidate.isEmpty())
            continue;
        // Tried first, so an address with its own scheme gets no second one.
        if (schemeLink.match(candidate).hasMatch())
            found.push_back(candidate.toString());
        else if (wwwLink.match(candidate).hasMatch() || domainWithPath.match(candidate).hasMatch())
            found.push_back(QStringLiteral("http://") + candidate.toString());
        else if (emailAddress.match(candidate).hasMatch())
            found.push_back(QStringLiteral("mailto:") + candidate.toString());
    }
    return found;
}

} // namespace nilt::LinkDetector
