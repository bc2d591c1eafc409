#pragma once

#include "document/ImageEditorAlphaChannel.h"
#include "document/ImageEditorLayerComps.h"
#include "document/ImageEditorSelection.h"

#include <QByteArray>

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace nilt {

class ImageEditorDocumentLayers;
class ImageEditorProjectLentBitmaps;
struct ImageEditorDocument;
struct ImageEditorLayer;

// The serials of `layers`' records, each frozen: a record of one of them is
// then the very layer it was, whoever holds it.
[[nodiscard]] std::vector<std::uint64_t> frozenProjectLayerSerials(const ImageEditorDocumentLayers& layers);

inline constexpr std::size_t projectLayerDigestSize = 32;
using ProjectLayerDigest = std::array<char, projectLayerDigestSize>;

// The BLAKE2b-256 digest of a layer's project record as the writer builds and encodes
// it, each bitmap payload standing as the identity of its pixels
// (QImage::cacheKey, size and format) rather than their bytes: two layers
// with equal digests encode to the same record through the same encoder,
// told without encoding a pixel. A smart object stores its image as a
// source and carries none of its own, as in every file. With `lent`,
// `layer` belongs to its copy and a lent bitmap stands as the one it was
// lent from. Nothing when the record cannot be encoded.
[[nodiscard]] std::optional<ProjectLayerDigest>
projectLayerIdentityDigest(const ImageEditorLayer& layer, const ImageEditorProjectLentBitmaps* lent = nullptr);
// The same for the record's smart-object sources: which source ids, in
// order, and the identity of each one's pixels.
[[nodiscard]] QByteArray projectSourcesIdentityDigest(const ImageEditorDocument& document,
                                                      const ImageEditorProjectLentBitmaps* lent = nullptr);

// What tells a state unchanged from its baseline layer by layer, so that a
// check costs the layers written since rather than the whole document: the
// serial of each layer record the baseline was taken from (frozen, so a
// record with that serial is that very layer still), the digest of each
// layer's record by identity (projectLayerIdentityDigest), of the sources,
// and the parts of the record beside the layers that its shell digest
// leaves out. The digests of a baseline still held as a copy (a file just
// opened) are taken from that copy as they are first asked for, so that an
// open encodes nothing for them; any thread.
class ImageEditorProjectLayerKeys {
public:
    // Every digest taken now from `document`, whose records are frozen, or
    // named by `serials` as for later(). Null when a layer cannot be
    // encoded.
    static std::shared_ptr<const ImageEditorProjectLayerKeys> of(const ImageEditorDocument& document,
                                                                 const ImageEditorProjectLentBitmaps* lent = nullptr,
                                                                 std::vector<std::uint64_t> serials = {});
    // The layer digests taken from `document` as asked for, `serials` those
    // of the layers it was copied from (frozenProjectLayerSerials, taken
    // before `lent` lent the copy's bitmaps); `document` and `lent` are held
    // until the keys go.
    static std::shared_ptr<const ImageEditorProjectLayerKeys>
    later(std::vector<std::uint64_t> serials, std::shared_ptr<const ImageEditorDocument> document,
          std::shared_ptr<const ImageEditorProjectLentBitmaps> lent);

    // Whether `document` encodes as the baseline's record does beside what
    // the shell digest covers (the caller has found the shells equal): the
    // same selections, channels and comps, the same sources, and per layer
    // the same record, told by its serial or else by its digest. False when
    // that cannot be told this way, which says nothing of the answer.
    // `serials`, when given, are those of the records `document` was copied
    // from before `lent` lent its bitmaps.
    [[nodiscard]] bool tellSame(const ImageEditorDocument& document,
                                const ImageEditorProjectLentBitmaps* lent = nullptr,
                                const std::vector<std::uint64_t>* serials = nullptr) const;

    [[nodiscard]] std::int64_t keptBytes() const;

private:
    ImageEditorProjectLayerKeys() = default;
    [[nodiscard]] std::optional<ProjectLayerDigest> layerDigest(std::size_t index) const;

    std::vector<std::uint64_t> serials_;
    QByteArray sources_;
    std::optional<ImageEditorSelection> selection_;
    std::optional<ImageEditorSelection> savedSelection_;
    std::vector<ImageEditorAlphaChannel> alphaChannels_;
    ImageEditorLayerComps layerComps_;
    // Taken, or to be taken from the copy below (not `taken_` until then);
    // 40 bytes a layer with the serial.
    mutable std::mutex mutex_;
    mutable std::vector<ProjectLayerDigest> digests_;
    mutable std::vector<bool> taken_;
    std::shared_ptr<const ImageEditorDocument> source_;
    std::shared_ptr<const ImageEditorProjectLentBitmaps> lent_;
};

} // namespace nilt
