// Image files as every import reads them: the format sniffed from the
// leading bytes, the container structure walked, the size checked against
// the limits from the header, then PNG decoded by libdeflate or libpng,
// JPEG (its scans first read whole by libjpeg) by Qt's reader, TIFF by
// libtiff (sample by sample, or through its RGBA interface), WebP by
// libwebp and HEIC (its grid checked first) by libheif.

#include "FuzzSupport.h"

#include "platform/ImageCodecs.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Qt finds its image format plugins and colour spaces through the GUI
    // application.
    nilt::fuzz::startGuiApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    (void)nilt::ImageCodecs::decode(QByteArrayView(data, qsizetype(size)));
    return 0;
}
