// A PSD file as opened: the header's compatibility report, the flattened
// composite, and the full read with its document build.

#include "formats/psd/ImageEditorPSDCodec.h"
#include "formats/psd/PSDDocumentBuilder.h"
#include "formats/psd/PSDReader.h"
#include "FuzzSupport.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace nilt;
    fuzz::startGuiApplication();
    const QByteArrayView bytes(data, qsizetype(size));
    (void)ImageEditorPSDCodec::compatibilityReport(bytes);
    (void)ImageEditorPSDCodec::compositeImage(bytes);
    // A small pixel budget keeps a tiny file that declares a huge canvas of
    // empty layers inside the fuzzer's memory limit; the real open uses
    // the default one.
    auto parsed = PSDReader::parse(bytes);
    if (parsed) {
        if (auto layers = PSDDocumentBuilder::makeLayers(*parsed, qint64(64) << 20))
            (void)PSDDocumentBuilder::makeDocument(*parsed, std::move(*layers), QStringLiteral("fuzz.psd"));
    }
    return 0;
}
