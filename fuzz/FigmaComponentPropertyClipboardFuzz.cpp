// Bytes another program put on the clipboard where component property
// overrides are pasted from: the typed payload reader and the plain JSON
// text reader, then a write of what was read, which must read back.

#include "document/figma/NiltFigmaComponentPropertyOverridesPayload.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace nilt;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    if (const auto payload = parseNiltFigmaComponentPropertyOverridesPayload(bytes)) {
        if (!parseNiltFigmaComponentPropertyOverridesPayload(niltFigmaComponentPropertyOverridesPayloadBytes(*payload)))
            std::abort();
    }
    if (const auto properties = parseNiltFigmaComponentPropertiesText(bytes)) {
        if (parseNiltFigmaComponentPropertiesText(niltFigmaComponentPropertiesBytes(*properties)) != properties)
            std::abort();
    }
    return 0;
}
