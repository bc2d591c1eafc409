// The body of a Figma local variables answer: decoded whole or refused
// whole, then every variable resolved to a colour (aliases may loop).

#include "figma/NiltFigmaVariableStore.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace nilt;
    const QByteArray body(reinterpret_cast<const char*>(data), qsizetype(size));
    if (const auto store = decodeNiltFigmaVariables(body)) {
        for (const auto& [id, variable] : store->variables)
            (void)store->resolvedColor(id);
    }
    return 0;
}
