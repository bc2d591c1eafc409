#include "document/project/ProjectTextCompaction.h"

namespace nilt {
namespace {

// The four characters JSON counts as white space, and nothing else.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

bool isStructural(char c) { return c == '{' || c == '}' || c == '[' || c == ']' || c == ',' || c == ':'; }

} // namespace

void ProjectTextCompaction::append(QByteArrayView chunk, QByteArray& out)
{
    const char* data = chunk.data();
    const qsizetype size = chunk.size();
    qsizetype at = 0;
    while (at < size) {
        if (inString_) {
            // A string is copied as it is, up to its closing quote.
            qsizetype end = at;
            while (end < size) {
                const char c = data[end++];
                if (escaped_) {
                    escaped_ = false;
                } else if (c == '\\') {
                    escaped_ = true;
                } else if (c == '"') {
                    inString_ = false;
                    break;
                }
            }
            out.append(data + at, end - at);
            last_ = '"';
            at = end;
            continue;
        }
        const char c = data[at];
        if (isSpace(c)) {
            spacePending_ = true;
            ++at;
            continue;
        }
        if (spacePending_ && anyOut_ && !isStructural(last_) && !isStructural(c))
            out.append(' ');
        spacePending_ = false;
        anyOut_ = true;
        if (c == '"') {
            out.append(c);
            last_ = c;
            inString_ = true;
            ++at;
            continue;
        }
        // Tokens and brackets up to the next space or string, in one piece.
        qsizetype end = at + 1;
        while (end < size && !isSpace(data[end]) && data[end] != '"')
            ++end;
        out.append(data + at, end - at);
        last_ = data[end - 1];
        at = end;
    }
}

} // namespace nilt
