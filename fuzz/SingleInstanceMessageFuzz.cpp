// The message a second start of the program sends to the running one over
// the local socket: the list of files it hands over.

#include "app/NiltSingleInstance.h"

#include "FuzzSupport.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    (void)nilt::NiltSingleInstance::decodeMessage(nilt::fuzz::bytesOf(data, size));
    return 0;
}
