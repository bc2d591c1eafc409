#include "document/ImageEditorHistoryLettingGo.h"

#include "document/ImageEditorRetainedRegistry.h"
#include "platform/LettingGo.h"

#include <utility>

namespace nilt::ImageEditorHistoryLettingGo {
namespace {

template <typename T>
void freeUnderLock(T& value)
{
    ImageEditorRetainedRegistry::letGoUnderLock([&value] { [[maybe_unused]] const T gone = std::move(value); });
}

void freeEach(std::vector<ImageEditorRetainedDocument>& documents)
{
    for (ImageEditorRetainedDocument& document : documents)
        freeUnderLock(document);
}

} // namespace

void later(std::vector<ImageEditorRetainedDocument> documents)
{
    if (documents.empty())
        return;
    LettingGo::post([documents = std::move(documents)]() mutable { freeEach(documents); });
}

void later(std::map<QUuid, ImageEditorRetainedDocument> documents)
{
    if (documents.empty())
        return;
    // Titles of one step share one retained document: the map's own nodes
    // go on the letting-go thread too.
    LettingGo::post([documents = std::move(documents)]() mutable {
        while (!documents.empty())
            freeUnderLock(documents.extract(documents.begin()).mapped());
    });
}

void later(std::vector<ImageEditorHistorySnapshot> snapshots)
{
    if (snapshots.empty())
        return;
    LettingGo::post([snapshots = std::move(snapshots)]() mutable {
        for (ImageEditorHistorySnapshot& snapshot : snapshots) {
            freeUnderLock(snapshot.document);
            freeUnderLock(snapshot.renderedImage);
        }
    });
}

void later(ImageEditorDocument document)
{
    LettingGo::post([document = std::move(document)]() mutable {
        // The layers one at a time: a document's records are its own once
        // the history that shared them is gone.
        std::vector<ImageEditorDocumentLayers::Record> records;
        records.reserve(document.layers.size());
        for (auto layer = document.layers.begin(); layer != document.layers.end(); ++layer)
            records.push_back(layer.record());
        freeUnderLock(document);
        for (ImageEditorDocumentLayers::Record& record : records)
            freeUnderLock(record);
    });
}

void laterWhenOfManyLayers(ImageEditorDocument document)
{
    // Where posting it costs less than freeing it, even were every record
    // shared with the document that replaced it.
    constexpr std::size_t manyLayers = 512;
    if (document.layers.size() >= manyLayers)
        later(std::move(document));
}

void laterWholeHeldBy(std::move_only_function<void()> holder)
{
    LettingGo::post([holder = std::move(holder)]() mutable {
        ImageEditorRetainedRegistry::letGoUnderLock([&holder] { holder = nullptr; });
    });
}

} // namespace nilt::ImageEditorHistoryLettingGo
