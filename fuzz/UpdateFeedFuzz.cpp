// The software-update feed as fetched: the appcast read for the newest offer
// for this platform and that offer compared with the running version.

#include "app/BraskUpdater.h"
#include "platform/AppVersion.h"

#include "FuzzSupport.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace nilt;
    (void)BraskUpdater::evaluate(fuzz::bytesOf(data, size), AppVersion::current(), true);
    return 0;
}
