// Plain text dropped on a layer comp row: the drag payload reader, which
// must refuse anything that is not exactly a comp drag of this program.

#include "layers/ImageEditorLayerCompDrag.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace nilt;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    if (const auto payload = ImageEditorLayerCompDragPayload::fromText(text)) {
        // What parses writes back to the same text, up to the letter case of
        // the identifier.
        if (payload->text().compare(text, Qt::CaseInsensitive) != 0)
            __builtin_trap();
    }
    return 0;
}
