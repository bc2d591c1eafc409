// SVG path data, as a "d" attribute of an imported SVG file holds it.

#include "formats/svg/NiltSVGPathParser.h"

#include <QString>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    (void)nilt::NiltSVGPathParser::parse(text);
    return 0;
}
