#pragma once

#include <QtGlobal>

#include <algorithm>
#include <cstring>

// What the project text's readers know of JSON without parsing it: where a
// string ends and where white space does.
namespace nilt::ProjectTextScanning {

// The index of the closing quote of the JSON string opening at `open`, or
// -1 when it does not close. A quote closes the string unless an odd run of
// backslashes comes before it; memchr finds the candidates, so long
// payloads are passed over at memory speed. A reader of text that comes in
// pieces passes `from`, where it looked last time, so that a long string
// is looked through once rather than again at every piece.
inline qsizetype stringEnd(const char* data, qsizetype size, qsizetype open, qsizetype from = 0)
{
    from = std::max(from, open + 1);
    for (;;) {
        const auto* found = static_cast<const char*>(std::memchr(data + from, '"', std::size_t(size - from)));
        if (!found)
            return -1;
        const qsizetype quote = found - data;
        qsizetype backslashes = 0;
        while (quote - 1 - backslashes > open && data[quote - 1 - backslashes] == '\\')
            ++backslashes;
        if (backslashes % 2 == 0)
            return quote;
        from = quote + 1;
    }
}

inline qsizetype skipWhiteSpace(const char* data, qsizetype size, qsizetype at)
{
    while (at < size && (data[at] == ' ' || data[at] == '\n' || data[at] == '\r' || data[at] == '\t'))
        ++at;
    return at;
}

} // namespace nilt::ProjectTextScanning
