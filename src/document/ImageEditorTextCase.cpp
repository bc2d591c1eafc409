/*
 * Applies a text case to a string, leaving most cases to Qt and walking code point by code point
 * for title case.
 */
#include "document/ImageEditorTextCase.h"

#include <QChar>

namespace nilt {
namespace {

// The first letter of every word in title case, the rest in lower case. A
// word runs between white space and line breaks.
QString capitalized(const QString& text)
{
    QString result;
    result.reserve(text.size());
    bool atWordStart = true;
    qsizetype i = 0;
    while (i < text.size()) {
        char32_t codePoint = text.at(i).unicode();
        qsizetype length = 1;
        if (QChar::isHighSurrogate(codePoint) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            codePoint = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            length = 2;
        }
        const QString piece = text.mid(i, length);
        if (QChar::isSpace(codePoint)) {
            result += piece;
            atWordStart = true;
        } else if (atWordStart) {
            const char32_t title = QChar::toTitleCase(codePoint);
            // toTitleCase yields a single code point, so when it changes nothing the full
            // upper-casing is tried, which can lengthen the text: "ß" becomes "SS". The result may
            // therefore outgrow the reserved size.
            result += title == codePoint ? piece.toUpper() : QString::fromUcs4(&title, 1);
            // Any character that is not white space uses up the word start, so "(abc)" keeps its
            // small "a" and "1ST" becomes "1st".
            atWordStart = false;
        } else {
            result += piece.toLower();
        }
        i += length;
    }
    return result;
}

} // namespace

QString transform(ImageEditorTextCase textCase, const QString& text)
{
    switch (textCase) {
    case ImageEditorTextCase::original:
        return text;
    case ImageEditorTextCase::uppercase:
        return text.toUpper();
    case ImageEditorTextCase::lowercase:
        return text.toLower();
    case ImageEditorTextCase::titleCase:
        return capitalized(text);
    case ImageEditorTextCase::smallCaps:
        return text.toUpper();
    }
    return text;
}

} // namespace nilt
