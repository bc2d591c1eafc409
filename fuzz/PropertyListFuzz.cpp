// Property lists, XML and binary, as the internet-location reader reads
// them, under the default limits and under tight ones, so that the limit
// checks themselves are reached by small inputs.

#include "platform/PropertyList.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace nilt;
    const QByteArrayView bytes(data, qsizetype(size));
    (void)PropertyList::read(bytes);
    PropertyList::Limits tight;
    tight.maximumByteCount = 4096;
    tight.maximumDepth = 4;
    tight.maximumObjectCount = 16;
    (void)PropertyList::read(bytes, tight);
    return 0;
}
