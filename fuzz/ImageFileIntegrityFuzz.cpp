// The structure walks that catch truncated image files before a decoder
// fills the gap with grey, run on their own: without the decoders behind
// them an input costs microseconds, so the walks see far more inputs. Every
// walk reads every input, whatever its leading bytes say.

#include "platform/ImageFileFormat.h"
#include "platform/ImageFileIntegrity.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace nilt;
    const QByteArrayView bytes(data, qsizetype(size));
    (void)sniffImageFileFormat(bytes);
    for (const ImageFileFormat format : allImageFileFormats)
        (void)ImageFileIntegrity::structuralProblem(format, bytes);
    return 0;
}
