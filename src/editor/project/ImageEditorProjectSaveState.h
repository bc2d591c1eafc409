#pragma once

#include "editor/project/ImageEditorProjectBaselineBitmaps.h"
#include "formats/project/ImageEditorProjectContentCheckpoint.h"
#include "formats/project/ImageEditorProjectSaveMetadata.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <expected>
#include <memory>
#include <optional>

namespace nilt {

class ImageEditorProjectLayerKeys;
struct ImageEditorProjectDocument;
struct ImageEditorProjectSaveState;
struct ImageEditorProjectSource;

// A baseline whose encoding waits for the first question asked of it: the
// first asker encodes it on its own thread, any other meanwhile waits.
class ImageEditorProjectPendingBaseline {
public:
    virtual ~ImageEditorProjectPendingBaseline() = default;
    [[nodiscard]] virtual const ImageEditorProjectSaveState& state() const = 0;
    // Whether `source` is the very state the baseline was taken of: the
    // same layer records in the same order and every other field equal, so
    // that it encodes as the baseline does. Told without encoding either,
    // as the window asks of a document just opened; any thread.
    [[nodiscard]] virtual bool isTakenOf(const ImageEditorProjectSource& source) const = 0;
    // The shell digest (ImageEditorProjectSaveMetadata::shell) its metadata
    // will have once encoded, told now from what it holds beside the layers;
    // empty when that cannot be told. Any thread.
    [[nodiscard]] virtual QByteArray shellDigest() const { return {}; }
    // The keys that tell a state the same as this baseline layer by layer,
    // their digests taken from the copy as asked for; null when there are
    // none. Any thread.
    [[nodiscard]] virtual std::shared_ptr<const ImageEditorProjectLayerKeys> layerKeys() const { return nullptr; }
};

// What a content checkpoint says of a record: the same content, different
// content, or no answer without comparing the full encoding.
enum class ImageEditorProjectCheckpointComparison {
    match,
    differs,
    undetermined,
};

// A window's saved baseline: the digest of the document's project encoding
// as last saved or opened, with what the unsaved-changes check compares.
// The encoding may hold pending payloads (see pendingPayload). `metadata`,
// `contentCheckpoint` and `bitmaps` are present only with `dataDigest`; the
// empty state (the default) has none of them.
struct ImageEditorProjectSaveState {
    // A baseline whose encoding waits for the first question asked of it
    // (see recordSavedBaselineLater); the fields below are then empty, and
    // the questions go to resolved().
    std::shared_ptr<const ImageEditorProjectPendingBaseline> pending;
    // The projectEncodingDigest of the encoding: a window keeps its baseline
    // while it lives, and the bytes themselves would cost kilobytes a layer.
    std::optional<QByteArray> dataDigest;
    std::optional<ImageEditorProjectSaveMetadata> metadata;
    std::optional<ImageEditorProjectContentCheckpoint> contentCheckpoint;
    // The bitmaps the baseline was encoded from, with their payloads, when
    // it was encoded through an encoded-image cache. Memory only.
    std::optional<ImageEditorProjectBaselineBitmaps> bitmaps;
    // What tells a state the same layer by layer, taken of the source the
    // record was built from; null when it was not (record() drops it).
    std::shared_ptr<const ImageEditorProjectLayerKeys> layerKeys;

    // This state, or the pending baseline's once encoded (by the first
    // caller, on its thread; the others wait for it).
    [[nodiscard]] const ImageEditorProjectSaveState& resolved() const;
    // Whether this is a pending baseline taken of `source` itself (see
    // ImageEditorProjectPendingBaseline::isTakenOf): then `source` is
    // unchanged, and nothing need be encoded to say so.
    [[nodiscard]] bool isPendingOf(const ImageEditorProjectSource& source) const;
    // The shell digest of the baseline's metadata, a pending baseline's
    // without encoding it; empty when there is none to compare.
    [[nodiscard]] QByteArray shellDigest() const;
    // The layer keys of this baseline, a pending one's without encoding it.
    [[nodiscard]] std::shared_ptr<const ImageEditorProjectLayerKeys> keysByLayer() const;

    // Replaces the whole state; without a digest the others are dropped, so
    // a half baseline can never answer for a document that was not encoded.
    void record(std::optional<QByteArray> newDataDigest, std::optional<ImageEditorProjectSaveMetadata> newMetadata,
                std::optional<ImageEditorProjectContentCheckpoint> newCheckpoint,
                std::optional<ImageEditorProjectBaselineBitmaps> newBitmaps = std::nullopt);

    // Whether `encoded` are the bytes the digest was taken of: both absent
    // match; one absent differs.
    [[nodiscard]] bool dataMatches(const std::optional<QByteArray>& encoded) const;

    // Whether the record's project encoding equals the baseline's; fails
    // when the record cannot be encoded. Without a digest nothing matches.
    // When the checkpoint was made beside the same encoding it answers
    // without encoding the record; otherwise the record is encoded.
    [[nodiscard]] std::expected<bool, QString> recordMatchesData(const ImageEditorProjectDocument& project) const;

    // False without stored metadata (nothing to tell); otherwise inequality.
    [[nodiscard]] bool metadataDiffers(const ImageEditorProjectSaveMetadata& candidate) const;

    // Undetermined without a checkpoint; otherwise the checkpoint's answer.
    // Fails only when the record cannot be encoded.
    [[nodiscard]] std::expected<ImageEditorProjectCheckpointComparison, QString>
    checkpointComparison(const ImageEditorProjectDocument& project) const;

    // The bytes this baseline keeps: its digests, its entries per layer and
    // bitmap, and the payloads it holds (each buffer once); not the bitmaps
    // and masks, which it shares with the document until they are written.
    // Resolves a pending baseline first. For measuring.
    [[nodiscard]] std::int64_t keptBytes() const;
};

} // namespace nilt
