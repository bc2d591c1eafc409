// The body of a Figma nodes answer: decoded whole or refused whole, at any
// depth of the node tree; every decoded tree is then checked and mapped into
// a plan as the node client does, and mapped once more without the checks.
// Mapping measures texts against their boxes, which needs the fonts of a
// GUI application.

#include "FuzzSupport.h"

#include "figma/NiltFigmaNodeContentClient.h"
#include "figma/NiltFigmaNodeImportMapper.h"
#include "figma/NiltFigmaNodeModel.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    nilt::fuzz::startGuiApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace nilt;
    const QByteArray body(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<NiltFigmaNodeResponse> response = decodeNiltFigmaNodeResponse(body);
    if (!response)
        return 0;
    for (const auto& [id, envelope] : response->nodes) {
        (void)NiltFigmaNodeContentAPIClient::makeBasePlan(*response, id);
        if (envelope)
            (void)NiltFigmaNodeImportMapper::mapTree(envelope->document);
    }
    return 0;
}
