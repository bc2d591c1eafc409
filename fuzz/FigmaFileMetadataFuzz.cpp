// The body of a Figma file metadata answer, as the service (or anything
// between it and us) sent it: decoded whole or refused whole.

#include "figma/NiltFigmaMetadataAPI.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace nilt;
    const QByteArray body(reinterpret_cast<const char*>(data), qsizetype(size));
    (void)decodeNiltFigmaFileMetadata(body);
    return 0;
}
