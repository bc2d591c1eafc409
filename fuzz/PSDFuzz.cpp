// A PSD file as opened flattened: the header's compatibility report, then
// the merged image at the end of the file.

#include "formats/psd/ImageEditorPSDCodec.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace nilt;
    const QByteArrayView bytes(data, qsizetype(size));
    (void)ImageEditorPSDCodec::compatibilityReport(bytes);
    (void)ImageEditorPSDCodec::compositeImage(bytes);
    return 0;
}
