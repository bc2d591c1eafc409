#pragma once

#include <QByteArray>

#include <cstddef>
#include <cstdint>

// What the fuzz targets share: the input as Qt bytes and the Qt application
// some readers need.
namespace nilt::fuzz {

// The input without a copy; valid while the call lasts.
inline QByteArray bytesOf(const uint8_t* data, size_t size)
{
    return QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
}

// Makes the process's Qt application once, on the offscreen platform, and
// silences Qt's warnings: readers warn on every malformed input, and a
// million lines of them would slow the fuzzer to a crawl. A fatal message
// still aborts, and so is reported. QCoreApplication is enough for the event
// loop; image plugins, fonts and colour spaces want the GUI one.
void startCoreApplication();
void startGuiApplication();

} // namespace nilt::fuzz
