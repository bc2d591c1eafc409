#pragma once

#include "document/ImageEditorDocument.h"

#include <QRect>

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

namespace nilt {

struct ImageEditorRetainedPixels;
struct ImageEditorRetainedDocumentState;
class ImageEditorRetainedBitmapsAhead;

// A layer's image written in place: the bitmap it is now (by cache key) and
// the rectangles (its pixels) that were written.
struct ImageEditorLayerPixelsWrite {
    QUuid layerID;
    qint64 bitmapKey = 0;
    std::vector<QRect> rects;
};

// A document as the history keeps it: every field as it was, and its pixels
// (layer images and masks, cut-out masks, image-fill sources, smart-filter
// masks, channels, the selection and the saved one) as tiles shared with the
// other retained copies wherever the bytes are equal, once the history is
// the last to hold them: a step costs the tiles its edit changed, not the
// layer. Until then a bitmap is kept whole and handed back as itself.
// Each layer is kept as one record shared by every copy retained from the
// same live record, so a step costs a pointer per layer and a record per
// layer its edit changed.
//
// NOTE: a changed bitmap is compared with the copy last retained for the
// same field (the same layer's image, the same channel), tile by tile, and
// only inside the rectangle an edit noted (noteBitmapChangedOnlyIn) when
// there is one: every edit reaches the history through one of a dozen stacks
// without saying what it touched, and the comparison is exact whatever made
// the bitmap. A bitmap unchanged since it was last retained (found by its
// cache key) is shared without looking at its bytes.
class ImageEditorRetainedDocument {
public:
    ImageEditorRetainedDocument();
    // NOLINTNEXTLINE(google-explicit-constructor): every stack retains documents as it takes them
    ImageEditorRetainedDocument(const ImageEditorDocument& document);
    ~ImageEditorRetainedDocument();
    ImageEditorRetainedDocument(const ImageEditorRetainedDocument&);
    ImageEditorRetainedDocument(ImageEditorRetainedDocument&&) noexcept;
    ImageEditorRetainedDocument& operator=(const ImageEditorRetainedDocument&);
    ImageEditorRetainedDocument& operator=(ImageEditorRetainedDocument&&) noexcept;

    // The document with its bitmaps made whole again. A bitmap retained
    // untouched comes back as the very bitmap it was; one equal to a bitmap
    // of `current` comes back as that one, so restoring costs only the
    // images that differ from the document being replaced.
    [[nodiscard]] ImageEditorDocument document() const;
    [[nodiscard]] ImageEditorDocument document(const ImageEditorDocument& current) const;
    // The document as document(live) gives it, made over `live`, the
    // document it replaces, which the caller has retained just before (the
    // history keeps its bytes as they are) and gives up: a bitmap of `live`
    // that the history shares with nothing else is taken from it and written
    // in place to this version's pixels, only where they differ, instead of
    // a whole bitmap being made again (and the one replaced left to the
    // history, whole, as the pixels of the other versions).
    // `layerWrites`, when given, is told of every layer image written in
    // place; nothing at all when some layer's image came back as another
    // bitmap than the one it had in `live`, unwritten. A bitmap `madeAhead`
    // made is taken instead of being made again (or written in place).
    [[nodiscard]] ImageEditorDocument
    documentWrittenOver(ImageEditorDocument& live,
                        std::optional<std::vector<ImageEditorLayerPixelsWrite>>* layerWrites = nullptr,
                        ImageEditorRetainedBitmapsAhead* madeAhead = nullptr) const;
    // The bitmaps of `bytesFrom` bytes or more that documentWrittenOver(live)
    // would make again from the history's tiles, as far as can be told
    // without writing anything: listed to be made ahead on another thread,
    // with those it would give back as kept whole (taken as they are).
    // Reads a few tiles of each live bitmap it might write in place instead;
    // one whose write in place looks to reach past `writtenInPlaceUpTo`
    // bytes is listed to be made, which the restore then takes instead.
    [[nodiscard]] ImageEditorRetainedBitmapsAhead
    bitmapsToMakeOver(const ImageEditorDocument& live, qsizetype bytesFrom,
                      qsizetype writtenInPlaceUpTo = std::numeric_limits<qsizetype>::max()) const;
    // The cache keys (sorted) of `live`'s layer images and masks of
    // `fromBytes` or more whose bytes this document does not hold for their
    // layer: those a restore over `live` writes in place or replaces.
    [[nodiscard]] std::vector<qint64> liveBitmapsWrittenOver(const ImageEditorDocument& live,
                                                             qsizetype fromBytes) const;
    // Every field but the pixels: bitmaps are null (sizes kept), mask bytes
    // empty (their shape kept). Made the first time it is asked for.
    [[nodiscard]] const ImageEditorDocument& withoutPixels() const;
    // The same without the layers (an empty list) and the selected layers'
    // ids, for questions of the document's own fields that need no layer.
    [[nodiscard]] const ImageEditorDocument& withoutLayers() const;
    // Whether the two hold the same layers but for their pixels: records
    // shared between the two are equal without a look at their fields.
    [[nodiscard]] bool hasTheLayersOf(const ImageEditorRetainedDocument& other) const;
    // The indices (ascending) at which this document's layers differ from
    // `other`'s in any field or pixel, every other index holding the very
    // layer retained in both; nothing when the two do not hold the same
    // layers in the same order. Shared layers are not looked at.
    [[nodiscard]] std::optional<std::vector<std::size_t>>
    layersDifferingFrom(const ImageEditorRetainedDocument& other) const;

    // What this document holds for its layers that no other retained
    // document shares, in bytes: its list of them and the layer records it
    // alone holds (their fields; the pixels are shared tile by tile).
    [[nodiscard]] std::size_t layerBytesOfItsOwn() const;

    // One layer's image as document(current) gives it, made again alone;
    // nothing when no layer has that id. For an edit that reads one layer
    // of an earlier state and would pay for every other layer that differs.
    [[nodiscard]] std::optional<PlatformImage> layerImage(const QUuid& layer, const ImageEditorDocument& current) const;
    // Of the same layer's bitmap: its pixel size, and `rect` of it (clipped
    // to the bitmap) made from the retained bytes there alone, a bitmap of
    // the clipped size in the whole one's format, colour space and device
    // pixel ratio (null when nothing is left of `rect`). Nothing when no
    // layer has that id or its image has no bitmap. It may be read on a
    // worker while the document it is read for is held still.
    struct BitmapPart {
        QSize bitmapSize;
        QRect rect;
        QImage pixels;
    };
    [[nodiscard]] std::optional<BitmapPart> layerImagePart(const QUuid& layer, const QRect& rect) const;

    // The same fields and the same retained pixels.
    friend bool operator==(const ImageEditorRetainedDocument& a, const ImageEditorRetainedDocument& b);

    // What a retained document holds, shared by its copies.
    using State = ImageEditorRetainedDocumentState;

private:
    [[nodiscard]] const State& state() const;

    // Never written once made: copies share it.
    std::shared_ptr<const State> state_;
};

// Tells the history that `changed` is `basis` with only `rect` (pixels)
// written, so retaining it compares that part alone. Nothing is taken on
// trust beyond the two bitmaps as they are now: a later write to either
// gives it another cache key, which this note does not name.
void noteBitmapChangedOnlyIn(const QImage& changed, const QImage& basis, const QRect& rect);

// The same for a mask (a selection's, a smart filter's, a channel's) that
// is `basis` with only `rect` (bytes) written. It is of use when `basis` is
// held by the history as it is, after the step that keeps it was recorded.
void noteMaskChangedOnlyIn(const ImageEditorSelectionMask& changed, const ImageEditorSelectionMask& basis,
                           const QRect& rect);

// Writes where the layer at `index` of `layers` lies and whether it shows,
// and nothing else of it: the history keeps what it retained of the record
// before but those two, where a record written through edit() costs it a
// copy of every field (a comp applied, an align or a nudge writes thousands
// this way). The record written is frozen: a later write copies it again.
void placeLayer(ImageEditorDocumentLayers& layers, std::size_t index, const QRectF& frame, bool isVisible);
// The same, giving the layer `style` besides: the history keeps the style
// it was given as it keeps its place, one shared style for every layer
// given the same one (a comp's apply restyles thousands at a time).
void placeLayer(ImageEditorDocumentLayers& layers, std::size_t index, const QRectF& frame, bool isVisible,
                const ImageEditorSharedSection<ImageEditorLayerStyle>& style);

// Whether an edit's `edited` pixels differ from the `original` it was made
// from; when they do, the history is told where, found in the same pass.
[[nodiscard]] bool differsNotingWhere(const PlatformImage& edited, const PlatformImage& original);
// The same for `edited`, a copy of `original` written only inside `box`,
// looked at there alone.
[[nodiscard]] bool differsNotingWhere(const PlatformImage& edited, const PlatformImage& original, const QRect& box);

// Bytes of pixels the history copied into tiles and still holds, in the
// process: what retained documents cost beyond the bitmaps they share.
[[nodiscard]] std::int64_t retainedTileBytes();

// Bytes of bitmaps made again from the history's tiles, in the process:
// each such bitmap is written once, on whichever thread makes it.
[[nodiscard]] std::int64_t retainedBitmapBytesMadeAgain();

// Layers the history looked up by their record or their id, in the process:
// retaining or restoring a document walks beside the one retained last or
// the live one and looks up only the layers it does not meet where expected.
[[nodiscard]] std::int64_t retainedLayerLookups();

// Layers the history walked to retain documents, in the process: a document
// whose layer list was not written since it was last retained or given back
// shares what was retained of it then, walking none, and one written in a
// range since walks those layers alone.
[[nodiscard]] std::int64_t retainedLayersWalked();

// Links between live layer records and what the history retained them as,
// read or written, in the process: retaining or restoring costs one for
// each record it looks up or makes anew, however many the history holds.
[[nodiscard]] std::int64_t retainedRecordLinksVisited();

// Copies of a layer's fields but its pixels the history made to retain
// documents, in the process: a layer retained before and since only moved,
// shown, hidden or restyled (placeLayer) shares the copy it was retained
// with then, and only a layer written otherwise costs one.
[[nodiscard]] std::int64_t retainedSkeletonsMade();

// Sets of selected layers' ids the history copied to retain documents, in
// the process: one retained of the same selection as the last shares its.
[[nodiscard]] std::int64_t retainedSelectedLayerIDSetsCopied();

// Layers of retained documents that restores matched against the live
// document's, in the process: a restore over a live list that differs from
// the one restored only in a range (an undo or a redo of one step) matches
// the layers there alone.
[[nodiscard]] std::int64_t retainedLayersMatched();

} // namespace nilt
