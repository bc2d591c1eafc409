// An SVG file opened as one editable shape.

#include "formats/svg/NiltEditableSVGDocumentImport.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    (void)nilt::NiltEditableSVGImporter::importDocument(QByteArrayView(data, qsizetype(size)));
    return 0;
}
