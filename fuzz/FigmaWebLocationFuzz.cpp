// An internet-location (".webloc") file dropped or opened: its property
// list read, the "URL" entry taken and parsed as a Figma link.

#include "figma/NiltFigmaWebLocationPolicy.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    (void)nilt::NiltFigmaWebLocationPolicy::figmaLink(QByteArrayView(data, qsizetype(size)));
    return 0;
}
