// Layers pasted from the clipboard's layer archive: the whole archive (its
// limits, identifiers and rewiring), and each layer in its file form (the
// record a project stores, every bitmap a PNG payload of its own, since the
// archive has no shared sources) read from JSON and built into a layer. The
// input is an archive, one layer record or an array of them.

#include "FuzzSupport.h"

#include "formats/project/ImageEditorProjectDocumentReading.h"
#include "formats/project/ImageEditorProjectLayer.h"
#include "layers/NiltLayerClipboardArchive.h"
#include "platform/JsonFields.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>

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
    const QByteArray bytes = fuzz::bytesOf(data, size);
    (void)NiltLayerClipboardArchive::read(bytes, NiltLayerClipboardArchive::pasteOffset,
                                          NiltLayerClipboardArchive::pasteOffset);
    const QJsonDocument json = QJsonDocument::fromJson(bytes);
    const QJsonArray records = json.isArray() ? json.array() : QJsonArray{json.object()};
    for (const QJsonValue& value : records) {
        const std::expected<ImageEditorProjectLayer, QString> record = fromJson<ImageEditorProjectLayer>(value);
        if (!record)
            continue;
        (void)toJson(*record);
        (void)layerFromProject(*record);
    }
    return 0;
}
