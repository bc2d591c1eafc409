#pragma once

#include <QByteArrayView>
#include <QString>

#include <optional>

namespace nilt::JpegIntegrity {

struct Problem {
    QString description;
    bool unsupported = false; // a kind of file libjpeg does not read, not damage
};

// What is missing or corrupt in a JPEG's compressed data, found by reading
// all of it before any pixels are allocated: a scan that ends early (with
// or without an end marker; for arithmetic coding, whose data may end on
// zeros left off, told from the decoder's registers and what the zeros
// cost it, which miss a cut in the last few bytes), a bad Huffman or
// arithmetic code, a lost restart marker, progressive scans that stop
// before every coefficient is whole.
// Readers fill such gaps with grey and report success; an image with them
// is not the picture the file was. A file libjpeg refuses before its first
// row for a table or a segment that makes no sense (a bad Huffman table in
// the header, or between the scans of a progressive file) is damaged too,
// in libjpeg's words: the decoder that follows fails on it without any.
// One asking for what libjpeg does not do (another precision, a process or
// a coding left out of it) is `unsupported`, in its words too. Nothing when
// every scan is whole, and also for a file beyond the image limits or
// libjpeg's largest size: the decoder that follows names those.
// Throws std::bad_alloc when libjpeg is refused the memory to read it.
std::optional<Problem> dataProblem(QByteArrayView bytes);

} // namespace nilt::JpegIntegrity
