#pragma once

#include <QString>
#include <QStringView>

namespace nilt::TextRules {

// The character classes of the record sanitisers, by Unicode scalar.

// Separators (Zs, Zl, Zp), U+0009 to U+000D and U+0085.
bool isWhitespaceOrNewline(char32_t scalar);

// Categories Cc and Cf.
bool isControlCharacter(char32_t scalar);

// Whitespace and newlines removed from both ends, scalar by scalar.
QString trimmedWhitespaceAndNewlines(QStringView text);

// "Characters" as the user sees them: extended grapheme clusters. The first
// `count` of them, so a cut never splits an emoji or a combining sequence.
QString firstCharacters(QStringView text, qsizetype count);

qsizetype characterCount(QStringView text);

} // namespace nilt::TextRules
