// The body of a Figma nodes answer: decoded whole or refused whole, at any
// depth of the node tree.

#include "figma/NiltFigmaNodeModel.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace nilt;
    const QByteArray body(reinterpret_cast<const char*>(data), qsizetype(size));
    (void)decodeNiltFigmaNodeResponse(body);
    return 0;
}
