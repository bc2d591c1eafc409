// A project file as opened: the JSON read into the record, the document
// built from the record (layer images decoded, values limited, references
// repaired), and the record written out again.

#include "FuzzSupport.h"

#include "formats/project/ImageEditorProjectDocument.h"
#include "formats/project/ImageEditorProjectDocumentReading.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Text layers measure their fonts.
    nilt::fuzz::startGuiApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace nilt;
    std::expected<ImageEditorProjectDocument, QString> project =
        ImageEditorProjectDocument::decoded(fuzz::bytesOf(data, size));
    if (!project)
        return 0;
    // Whatever was read must write back without harm.
    (void)project->encodedData();
    (void)documentFromProjectReleasingPayloads(*project);
    return 0;
}
