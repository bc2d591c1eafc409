// What a Figma image fetch reads from outside: the images response, each
// address it names (through the host guard) and each image's header.

#include "figma/NiltFigmaImageAssetClient.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using Client = nilt::NiltFigmaImageAssetAPIClient;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    if (const auto addresses = Client::manifestAddresses(bytes))
        for (const auto& [reference, address] : *addresses)
            if (address)
                (void)Client::validatedImageURL(*address);
    (void)Client::imagePixelSize(bytes);
    return 0;
}
