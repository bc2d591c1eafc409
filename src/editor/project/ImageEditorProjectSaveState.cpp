/*
 * Answers whether a document still equals its saved baseline, working from digests and kept parts
 * before falling back on a full encoding. One method replaces all the fields together, and the
 * comparing methods read those fields directly, so a caller that may hold a pending state goes
 * through resolved() first. The shell digest, the layer keys and the pending-source question are
 * passed to the pending baseline instead, which spares encoding it. A failure to encode comes back
 * as an error, never as "same" or "changed".
 */
#include "editor/project/ImageEditorProjectSaveState.h"

#include "editor/project/ImageEditorProjectLayerKeys.h"
#include "formats/project/ImageEditorProjectDocument.h"

#include <unordered_set>

namespace nilt {

const ImageEditorProjectSaveState& ImageEditorProjectSaveState::resolved() const
{
    return pending ? pending->state() : *this;
}

bool ImageEditorProjectSaveState::isPendingOf(const ImageEditorProjectSource& source) const
{
    return pending && pending->isTakenOf(source);
}

QByteArray ImageEditorProjectSaveState::shellDigest() const
{
    // The own metadata is empty while a baseline is pending, so reading it here would give an
    // empty digest, which means there is nothing to compare.
    if (pending)
        return pending->shellDigest();
    return metadata ? metadata->shell : QByteArray();
}

std::shared_ptr<const ImageEditorProjectLayerKeys> ImageEditorProjectSaveState::keysByLayer() const
{
    return pending ? pending->layerKeys() : layerKeys;
}

void ImageEditorProjectSaveState::record(std::optional<QByteArray> newDataDigest,
                                         std::optional<ImageEditorProjectSaveMetadata> newMetadata,
                                         std::optional<ImageEditorProjectContentCheckpoint> newCheckpoint,
                                         std::optional<ImageEditorProjectBaselineBitmaps> newBitmaps)
{
    // Left in place, the pending baseline would still be what resolved() returns, and the fields
    // set below would go unread. The layer keys belong to the former record, so new ones have to
    // be set after this call.
    pending.reset();
    layerKeys.reset();
    dataDigest = std::move(newDataDigest);
    if (dataDigest) {
        // Each of the three may still be absent beside a digest, which is why the methods below
        // test them one by one.
        metadata = std::move(newMetadata);
        contentCheckpoint = std::move(newCheckpoint);
        bitmaps = std::move(newBitmaps);
    } else {
        metadata.reset();
        contentCheckpoint.reset();
        bitmaps.reset();
    }
}

bool ImageEditorProjectSaveState::dataMatches(const std::optional<QByteArray>& encoded) const
{
    // Past this test both sides are present and can be dereferenced.
    if (!dataDigest || !encoded)
        return !dataDigest && !encoded;
    return *dataDigest == projectEncodingDigest(*encoded);
}

std::expected<bool, QString>
ImageEditorProjectSaveState::recordMatchesData(const ImageEditorProjectDocument& project) const
{
    // Encoding could only fail or give bytes, and neither matches nothing.
    if (!dataDigest)
        return false;
    // The checkpoint may answer for the full encoding only when it carries the very digest stored
    // here. An empty digest means no such link, and the record is then encoded.
    if (contentCheckpoint && !contentCheckpoint->encodedDigest.isEmpty()
        && contentCheckpoint->encodedDigest == *dataDigest)
        return contentCheckpoint->encodesAsSaved(project);
    const auto digest = project.encodedDigest();
    if (!digest)
        return std::unexpected(digest.error());
    return *digest == *dataDigest;
}

bool ImageEditorProjectSaveState::metadataDiffers(const ImageEditorProjectSaveMetadata& candidate) const
{
    return metadata && !(*metadata == candidate);
}

std::expected<ImageEditorProjectCheckpointComparison, QString>
ImageEditorProjectSaveState::checkpointComparison(const ImageEditorProjectDocument& project) const
{
    if (!contentCheckpoint)
        return ImageEditorProjectCheckpointComparison::undetermined;
    const auto matches = contentCheckpoint->matches(project);
    // The result is nested: the outer level holds an encoding error, the inner one is empty when
    // the checkpoint cannot tell, and only the innermost bool is an answer.
    if (!matches)
        return std::unexpected(matches.error());
    if (!*matches)
        return ImageEditorProjectCheckpointComparison::undetermined;
    return **matches ? ImageEditorProjectCheckpointComparison::match : ImageEditorProjectCheckpointComparison::differs;
}

std::int64_t ImageEditorProjectSaveState::keptBytes() const
{
    if (pending)
        return resolved().keptBytes();
    // Copies of a QByteArray share one buffer, so the data address shows what has been counted:
    // two fields sharing a 32-byte buffer add 32, not 64.
    std::unordered_set<const char*> counted;
    std::int64_t bytes = sizeof(*this);
    const auto countBuffer = [&](const QByteArray& buffer) {
        if (counted.insert(buffer.constData()).second)
            bytes += buffer.size();
    };
    if (dataDigest)
        countBuffer(*dataDigest);
    if (metadata) {
        countBuffer(metadata->fields);
        countBuffer(metadata->shell);
    }
    if (contentCheckpoint) {
        const ImageEditorProjectContentRemainder& remainder = contentCheckpoint->remainder;
        countBuffer(remainder.fields);
        countBuffer(contentCheckpoint->encodedDigest);
        // Capacity is used because reserved slots take memory too. These are the slots alone; the
        // bytes that payloads point to are added below.
        bytes += std::int64_t(remainder.payloads.capacity() * sizeof(remainder.payloads[0])
                              + remainder.masks.capacity() * sizeof(remainder.masks[0]));
        for (const std::optional<QByteArray>& payload : remainder.payloads) {
            if (payload)
                countBuffer(*payload);
        }
    }
    if (layerKeys)
        bytes += layerKeys->keptBytes();
    if (bitmaps) {
        using LayerBitmaps = ImageEditorProjectBaselineBitmaps::LayerBitmaps;
        bytes += std::int64_t(bitmaps->layers.capacity() * sizeof(LayerBitmaps));
        for (const LayerBitmaps& layer : bitmaps->layers) {
            bytes += std::int64_t(layer.capacity() * sizeof(LayerBitmaps::Entry));
            for (const LayerBitmaps::Entry& entry : layer) {
                // A payload that shares its buffer with one in the checkpoint's remainder was
                // counted there and adds nothing here.
                if (entry.bitmap.payload)
                    countBuffer(*entry.bitmap.payload);
            }
        }
    }
    return bytes;
}

} // namespace nilt
