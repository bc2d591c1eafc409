// Bytes another program put on the clipboard under our saved-path type: the
// strict payload reader, against a small and an empty canvas.

#include "document/vector/ImageEditorSavedPathClipboardFormat.h"

#include <QByteArray>
#include <QSizeF>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace nilt;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    for (const QSizeF canvas : {QSizeF(640, 480), QSizeF(0, 0)}) {
        if (const auto payload = parseSavedPathClipboardBytes(bytes, canvas))
            (void)payload->path.sanitized(canvas);
    }
    return 0;
}
