#include "editor/project/ImageEditorProjectSaveState.h"

#include "formats/project/ImageEditorProjectDocument.h"

namespace nilt {

const ImageEditorProjectSaveState& ImageEditorProjectSaveState::resolved() const
{
    return pending ? pending->state() : *this;
}

void ImageEditorProjectSaveState::record(std::optional<QByteArray> newData,
                                         std::optional<ImageEditorProjectSaveMetadata> newMetadata,
                                         std::optional<ImageEditorProjectContentCheckpoint> newCheckpoint,
                                         std::optional<ImageEditorProjectBaselineBitmaps> newBitmaps)
{
    pending.reset();
    data = std::move(newData);
    if (data) {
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
    if (!data || !encoded)
        return !data && !encoded;
    return *data == *encoded;
}

std::expected<bool, QString>
ImageEditorProjectSaveState::recordMatchesData(const ImageEditorProjectDocument& project) const
{
    // Encoding could only fail or give bytes, and neither matches nothing.
    if (!data)
        return false;
    if (contentCheckpoint && !data->isEmpty() && contentCheckpoint->encodedData.isSharedWith(*data))
        return contentCheckpoint->encodesAsSaved(project);
    const auto encoded = project.encodedData();
    if (!encoded)
        return std::unexpected(encoded.error());
    return *encoded == *data;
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
    if (!matches)
        return std::unexpected(matches.error());
    if (!*matches)
        return ImageEditorProjectCheckpointComparison::undetermined;
    return **matches ? ImageEditorProjectCheckpointComparison::match : ImageEditorProjectCheckpointComparison::differs;
}

} // namespace nilt
