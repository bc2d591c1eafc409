#pragma once

#include "editor/project/ImageEditorProjectBaselineBitmaps.h"
#include "formats/project/ImageEditorProjectContentCheckpoint.h"
#include "formats/project/ImageEditorProjectSaveMetadata.h"

#include <QByteArray>
#include <QString>

#include <expected>
#include <memory>
#include <optional>

namespace nilt {

struct ImageEditorProjectDocument;
struct ImageEditorProjectSaveState;

// A baseline whose encoding waits for the first question asked of it: the
// first asker encodes it on its own thread, any other meanwhile waits.
class ImageEditorProjectPendingBaseline {
public:
    virtual ~ImageEditorProjectPendingBaseline() = default;
    [[nodiscard]] virtual const ImageEditorProjectSaveState& state() const = 0;
};

// What a content checkpoint says of a record: the same content, different
// content, or no answer without comparing the full encoding.
enum class ImageEditorProjectCheckpointComparison {
    match,
    differs,
    undetermined,
};

// A window's saved baseline: the bytes of the document as last saved or
// opened, with what the unsaved-changes check compares. The bytes may hold
// pending payloads (see pendingPayload), so they are never written out. `metadata`,
// `contentCheckpoint` and `bitmaps` are present only with `data`; the empty
// state (the default) has none of them.
struct ImageEditorProjectSaveState {
    // A baseline whose encoding waits for the first question asked of it
    // (see recordSavedBaselineLater); the fields below are then empty, and
    // the questions go to resolved().
    std::shared_ptr<const ImageEditorProjectPendingBaseline> pending;
    std::optional<QByteArray> data;
    std::optional<ImageEditorProjectSaveMetadata> metadata;
    std::optional<ImageEditorProjectContentCheckpoint> contentCheckpoint;
    // The bitmaps the baseline was encoded from, with their payloads, when
    // it was encoded through an encoded-image cache. Memory only.
    std::optional<ImageEditorProjectBaselineBitmaps> bitmaps;

    // This state, or the pending baseline's once encoded (by the first
    // caller, on its thread; the others wait for it).
    [[nodiscard]] const ImageEditorProjectSaveState& resolved() const;

    // Replaces the whole state; without data the others are dropped, so a
    // half baseline can never answer for a document that was not encoded.
    void record(std::optional<QByteArray> newData, std::optional<ImageEditorProjectSaveMetadata> newMetadata,
                std::optional<ImageEditorProjectContentCheckpoint> newCheckpoint,
                std::optional<ImageEditorProjectBaselineBitmaps> newBitmaps = std::nullopt);

    // Both absent match; one absent differs; otherwise byte for byte.
    [[nodiscard]] bool dataMatches(const std::optional<QByteArray>& encoded) const;

    // Whether the record's project encoding equals the stored bytes; fails
    // when the record cannot be encoded. Without stored bytes nothing
    // matches. When the checkpoint was made beside these very bytes it
    // answers without encoding the record; otherwise the record is encoded.
    [[nodiscard]] std::expected<bool, QString> recordMatchesData(const ImageEditorProjectDocument& project) const;

    // False without stored metadata (nothing to tell); otherwise inequality.
    [[nodiscard]] bool metadataDiffers(const ImageEditorProjectSaveMetadata& candidate) const;

    // Undetermined without a checkpoint; otherwise the checkpoint's answer.
    // Fails only when the record cannot be encoded.
    [[nodiscard]] std::expected<ImageEditorProjectCheckpointComparison, QString>
    checkpointComparison(const ImageEditorProjectDocument& project) const;
};

} // namespace nilt
