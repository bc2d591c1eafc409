// A design-tokens file opened for import: its size checked, its JSON read
// and the token set it holds validated.

#include "components/NiltThemeTokenFile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    (void)nilt::readNiltThemeTokenFile(QByteArrayView(data, qsizetype(size)));
    return 0;
}
