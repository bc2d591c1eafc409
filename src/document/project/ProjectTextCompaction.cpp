#include "document/project/ProjectTextCompaction.h"

#include <array>
#include <cstring>

namespace nilt {
namespace {

// The four characters JSON counts as white space, and nothing else.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

bool isStructural(char c) { return c == '{' || c == '}' || c == '[' || c == ']' || c == ',' || c == ':'; }

// What ends a token outside a string: white space or a string's quote. A
// table, looked up once a character: a text is mostly long tokens and
// strings, and every test of a character costs.
constexpr std::array<bool, 256> compactionTokenEnds = [] {
    std::array<bool, 256> ends{};
    for (const char c : {' ', '\t', '\n', '\r', '"'})
        ends[static_cast<unsigned char>(c)] = true;
    return ends;
}();

// The length of the run of backslashes that ends just before `end`, no
// further back than `from`.
qsizetype compactionBackslashesBefore(const char* data, qsizetype from, qsizetype end)
{
    qsizetype run = 0;
    while (end - 1 - run >= from && data[end - 1 - run] == '\\')
        ++run;
    return run;
}

} // namespace

void ProjectTextCompaction::append(QByteArrayView chunk, QByteArray& out)
{
    const char* data = chunk.data();
    const qsizetype size = chunk.size();
    qsizetype at = 0;
    while (at < size) {
        if (inString_) {
            // A string is copied as it is, up to its closing quote: a quote
            // after an odd run of backslashes (one carried over from the last
            // chunk, when `escaped_`, counting where the run starts this
            // one). memchr finds the candidates, so a payload's bytes are
            // passed over at memory speed.
            const auto carried = [&](qsizetype run, qsizetype end) {
                return run + (run == end - at && escaped_ ? 1 : 0);
            };
            qsizetype end = size;
            for (qsizetype from = at; from < size;) {
                const auto* found = static_cast<const char*>(std::memchr(data + from, '"', std::size_t(size - from)));
                if (!found)
                    break;
                const qsizetype quote = found - data;
                if (carried(compactionBackslashesBefore(data, at, quote), quote) % 2 == 0) {
                    end = quote + 1;
                    inString_ = false;
                    break;
                }
                from = quote + 1;
            }
            escaped_ = inString_ && carried(compactionBackslashesBefore(data, at, size), size) % 2 == 1;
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
        while (end < size && !compactionTokenEnds[static_cast<unsigned char>(data[end])])
            ++end;
        out.append(data + at, end - at);
        last_ = data[end - 1];
        at = end;
    }
}

} // namespace nilt
