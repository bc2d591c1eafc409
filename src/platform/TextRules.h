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

// Names of things without a tighter limit of their own (layers, layer
// comps) are cut to this many characters wherever they enter: typed,
// pasted, from a client or from a file. Long enough for any real name (and
// for the 255 bytes a PSD layer name has), short enough that every list
// lays one out at once.
inline constexpr qsizetype maximumNameLength = 255;
// The name as it is kept: printable text on one line (see printableLine),
// cut to maximumNameLength characters.
QString limitedName(QStringView name);

// The text with every control character (NUL, tab, CR, LF, DEL, ...) and
// line or paragraph separator taken out, a run of them becoming one space:
// what a row, a menu item and a peer's file take as one line.
QString printableLine(QStringView text);

} // namespace nilt::TextRules
