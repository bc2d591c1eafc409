#pragma once

#include "document/ImageEditorAlphaChannel.h"
#include "document/ImageEditorSelection.h"
#include "document/ImageEditorSelectionMask.h"

#include <QByteArray>
#include <QString>

#include <expected>
#include <optional>
#include <vector>

namespace nilt {

struct ImageEditorProjectDocument;

// What a saved baseline keeps of a whole project encoding: its BLAKE2b-256
// digest, 32 bytes for any record (the digests of different bytes never
// meeting in practice).
[[nodiscard]] QByteArray projectEncodingDigest(const QByteArray& encoded);

// The part of a project record that is neither a selection nor a channel,
// held so that comparing it encodes no bitmap: `fields` is a digest
// (BLAKE2b-256) of the compact project encoding of that part with its bulk
// taken out, and the bulk (the raster payloads, and the smart-filter masks
// that encode as one number per pixel) is kept as it was, in the order a
// walk of the record meets it. Payloads are shared with the record they
// came from, so keeping them costs no copy. Two remainders are equal exactly
// when the parts they were taken from encode to the same bytes (the digests
// of different bytes never meeting in practice).
struct ImageEditorProjectContentRemainder {
    QByteArray fields;
    std::vector<std::optional<QByteArray>> payloads;
    std::vector<std::optional<ImageEditorSelectionMask>> masks;

    // Fails with the encoder's error, e.g. on a number that is not finite.
    static std::expected<ImageEditorProjectContentRemainder, QString> of(const ImageEditorProjectDocument& project);

    friend bool operator==(const ImageEditorProjectContentRemainder& a, const ImageEditorProjectContentRemainder& b);
};

// A saved project's content, split so that the selections and channels are
// compared as values and the rest through its remainder. Deliberately
// without equality: it is asked whether a record matches, not compared.
struct ImageEditorProjectContentCheckpoint {
    std::optional<ImageEditorSelection> selection;
    std::optional<ImageEditorSelection> savedSelection;
    std::vector<ImageEditorAlphaChannel> alphaChannels;
    ImageEditorProjectContentRemainder remainder;
    // The projectEncodingDigest of the whole record's project encoding, when
    // the maker had it; empty otherwise. A save state that keeps the same
    // digest knows that the checkpoint describes exactly its bytes.
    QByteArray encodedDigest;

    // The checkpoint of a record: its selections and channels, and the rest
    // as a remainder. `encodedDigest`, when given, must be the digest of the
    // record's own project encoding. Fails with the encoder's error.
    static std::expected<ImageEditorProjectContentCheckpoint, QString> make(const ImageEditorProjectDocument& project,
                                                                            QByteArray encodedDigest = QByteArray());

    // Whether a record has this content: true or false, or nothing
    // (undecided) when its selections or channels differ, in which case the
    // caller compares the full encoding with the saved bytes. Fails with the
    // encoder's error.
    [[nodiscard]] std::expected<std::optional<bool>, QString> matches(const ImageEditorProjectDocument& project) const;

    // Whether a record's whole project encoding equals that of the record
    // this checkpoint was made from, decided without encoding it: the
    // remainders as above, the selections and channels by value, which is
    // how their encodings compare once the record is known to encode. Fails
    // as encoding the record would.
    [[nodiscard]] std::expected<bool, QString> encodesAsSaved(const ImageEditorProjectDocument& project) const;
};

} // namespace nilt
