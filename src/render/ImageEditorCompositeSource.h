#pragma once

#include <QRect>
#include <QSizeF>
#include <QUuid>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace nilt {

struct ImageEditorDocument;

// What a composite was made from, kept beside it without holding the
// layers: enough to tell where the composite of a later document may
// differ, so that an edit that changes nothing composited (a rename, the
// selection, a group's disclosure, a lock) keeps it, and one that changes a
// few plain layers makes it again only where they lie.
//
// NOTE: a few edits write a layer's bitmap in the live document before they
// publish it (the document replaced then already holds the new pixels), so
// the bitmaps are compared with the ones noted here, by cache key, and the
// other fields with the document replaced.
class ImageEditorCompositeSource {
public:
    ImageEditorCompositeSource() = default;
    // The source of the composite of `document` whose bitmap has `compositeKey`.
    ImageEditorCompositeSource(const ImageEditorDocument& document, qint64 compositeKey);
    // The same, made from `earlier`, which it empties: what that noted of a
    // frozen record it shares is taken from it, so a large document's layers
    // are not read again after an edit of a few.
    ImageEditorCompositeSource(const ImageEditorDocument& document, qint64 compositeKey,
                               ImageEditorCompositeSource&& earlier);
    // The same for `document`, which replaced `replaced`, that replaced the
    // source's document: where the three lists keep the same records at
    // either end (each made from the one before, written between), the
    // notes of those are kept without a look at them.
    ImageEditorCompositeSource(const ImageEditorDocument& document, qint64 compositeKey,
                               ImageEditorCompositeSource&& earlier, const ImageEditorDocument& replaced);
    // The same where `document` was made from `replaced` by writes of the
    // layers at `written` alone (as changedRegionsOfLayersAt takes them):
    // only those are noted again.
    ImageEditorCompositeSource(const ImageEditorDocument& document, qint64 compositeKey,
                               ImageEditorCompositeSource&& earlier, const ImageEditorDocument& replaced,
                               const std::vector<std::size_t>& written);

    // Whether this is the source of the composite whose bitmap has `key`.
    [[nodiscard]] bool describes(qint64 key) const { return key != 0 && compositeKey_ == key; }
    // The canvas pixels in which the composite of `document`, which replaced
    // `replaced` (the source's document, bitmaps aside), may differ from the
    // one made from this source: none when nothing composited changed;
    // nothing when only a whole composite can tell.
    [[nodiscard]] std::optional<std::vector<QRect>> changedRegions(const ImageEditorDocument& replaced,
                                                                   const ImageEditorDocument& document) const;
    // The same for `document`, made from `replaced` by writes of the layers
    // at `written` alone (ascending), each left where it stood, every other
    // layer the very record it was: read off those layers, each changing
    // the canvas where it lay and where it lies. Where that cannot tell (a
    // group written, whose layers it retells; a list other than the one
    // noted), the documents are compared as above.
    [[nodiscard]] std::optional<std::vector<QRect>>
    changedRegionsOfLayersAt(const ImageEditorDocument& replaced, const ImageEditorDocument& document,
                             const std::vector<std::size_t>& written) const;
    // The bitmap bytes the calling thread has read so far to learn that a
    // layer coming or going is clear, for tests that pin a turn's reads.
    [[nodiscard]] static std::int64_t clearLayerBytesReadOnThisThread();
    // The layers the calling thread has looked at so far to note a source
    // or to tell what changed, for tests that pin how many an edit costs.
    [[nodiscard]] static std::int64_t layersLookedAtOnThisThread();

private:
    struct Layer {
        // Which record this is, without keeping the layer alive; a record
        // frozen when noted is the same layer for as long as it lives.
        std::weak_ptr<const void> record;
        QUuid id;
        std::array<qint64, 4> bitmapKeys{};
        bool wasFrozen = false;
        bool inPlace = true;
    };
    // The first and the last layers of the notes, of `replaced` and of
    // `document` that are the same records, unwritten since they were
    // noted: known from the lists' lineage, none when it does not tell.
    struct Kept {
        std::size_t below = 0;
        std::size_t above = 0;
    };
    [[nodiscard]] Kept keptBeside(const ImageEditorDocument& replaced, const ImageEditorDocument& document) const;
    // The note of `document`'s layer `i` as it stands.
    [[nodiscard]] static Layer noteOf(const ImageEditorDocument& document, std::size_t i);
    // Takes `earlier`'s notes whole to note `document` over them, leaving it
    // empty.
    void takeNotesOf(ImageEditorCompositeSource&& earlier, const ImageEditorDocument& document, qint64 compositeKey);
    [[nodiscard]] bool notes(std::size_t i, const ImageEditorDocument& document, std::size_t j) const;
    [[nodiscard]] bool notesUnchanged(std::size_t i, const ImageEditorDocument& document, std::size_t j) const;
    qint64 compositeKey_ = 0;
    QSizeF canvasSize_;
    double globalLightAngle_ = 0;
    std::vector<Layer> layers_;
    // The identity of the layer list noted.
    std::uint64_t listIdentity_ = 0;
    // The layers that do not composite in place.
    std::size_t notInPlace_ = 0;
};

} // namespace nilt
