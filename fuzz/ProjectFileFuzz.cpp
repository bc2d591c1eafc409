// A project file as opened: the JSON read into the record, the document
// built from the record (layer images decoded, values limited, references
// repaired), and the record written out again.

#include "FuzzSupport.h"

#include "formats/project/ImageEditorProjectDocument.h"
#include "document/project/ProjectTextCompaction.h"
#include "formats/project/ImageEditorProjectDocumentReading.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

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
    // Files are opened compacted: the compacted text reads the same, or fails alike.
    QByteArray compacted;
    ProjectTextCompaction().append(QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)), compacted);
    const std::expected<ImageEditorProjectDocument, QString> fromCompacted =
        ImageEditorProjectDocument::decoded(std::move(compacted));
    if (fromCompacted.has_value() != project.has_value()
        || (project ? project->encodedData() != fromCompacted->encodedData()
                    : project.error() != fromCompacted.error()))
        std::abort();
    // Files are read a layer at a time as their text comes: the same, in
    // whatever pieces it comes.
    const QByteArrayView input(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype piece = size > 0 ? 1 + qsizetype(data[size - 1]) % 64 : 1;
    const auto whileRead = ImageEditorProjectDocument::decodedWhileRead(
        [&input, piece](const std::function<void(QByteArray&)>& kept) -> std::expected<QByteArray, QString> {
            ProjectTextCompaction pieces;
            QByteArray text;
            for (qsizetype at = 0; at < input.size(); at += piece) {
                pieces.append(input.sliced(at, std::min(piece, input.size() - at)), text);
                kept(text);
            }
            return text;
        });
    if (!whileRead || whileRead->has_value() != project.has_value()
        || (project ? project->encodedData() != (*whileRead)->encodedData() : project.error() != whileRead->error()))
        std::abort();
    // Opening leaves the layers' images in the text until each layer is
    // built: the same record and document, or the same error.
    std::expected<ImageEditorProjectDocument, QString> leftInText =
        ImageEditorProjectDocument::decodedLeavingImagesInText(fuzz::bytesOf(data, size));
    if (leftInText.has_value() != project.has_value()
        || (project ? project->encodedData() != leftInText->encodedData() : project.error() != leftInText.error()))
        std::abort();
    if (!project)
        return 0;
    // Whatever was read must write back without harm.
    (void)project->encodedData();
    const auto document = documentFromProjectReleasingPayloads(*project);
    const auto fromText = documentFromProjectReleasingPayloads(*leftInText);
    if (document.has_value() != fromText.has_value() || (!document && document.error() != fromText.error()))
        std::abort();
    return 0;
}
