#pragma once

#include "document/ImageEditorDocumentLayers.h"
#include "editor/Published.h"

#include <QHash>
#include <QObject>
#include <QRect>
#include <QRectF>
#include <QUuid>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace nilt {

class ImageEditorViewModel;

// The visible-pixel boxes of a view model's layers measured so far, in
// image points. An entry is keyed by the layer and the identity of its
// image (bitmap and point size), so a layer whose pixels change is measured
// again, while a move, resize or rotation that only changes frames reuses
// the scan. A write of the document forgets the entries of images it no
// longer holds: on each write while there are few, and once they have
// doubled since the last time when there are many, since looking at every
// entry on every write cost a transform's thousands of measured layers on
// each click that followed. An entry kept a while longer answers nothing
// wrongly: its key names a bitmap no other image ever has.
class ImageEditorTransformContentFrameCache : public QObject {
public:
    // The view model's own, made on first use and deleted with it. Filling
    // it is no change of the editor's state, so const queries may.
    static ImageEditorTransformContentFrameCache& of(const ImageEditorViewModel& viewModel);

    // The image box of the layer's visible pixels; nothing when it shows
    // none. Scans the image the first time it is asked about.
    [[nodiscard]] std::optional<QRectF> visibleImageRect(const ImageEditorLayer& layer);
    // The same box in the bitmap's pixels, as visiblePixelBounds reads it;
    // kept with it, so that either asked first measures for both.
    [[nodiscard]] std::optional<QRect> visiblePixelRect(const ImageEditorLayer& layer);
    // Both, as far as known: the pixels are unknown (the outer optional
    // empty) of a box remembered from elsewhere.
    struct Measured {
        std::optional<QRectF> visible;
        std::optional<std::optional<QRect>> pixels;
    };
    [[nodiscard]] Measured measured(const ImageEditorLayer& layer);
    // Takes the box of the layer's current image as measured elsewhere (on
    // the worker that made the image), so that it is not scanned here.
    void remember(const ImageEditorLayer& layer, std::optional<QRectF> visible);
    // Takes the pixel box of the layer's current bitmap as scanned elsewhere.
    void rememberPixels(const ImageEditorLayer& layer, const std::optional<QRect>& pixels);
    // Whether the box of the layer's current image is known without a scan.
    [[nodiscard]] bool knows(const ImageEditorLayer& layer) const;
    // Forgets every entry that is not of one of these layers with its
    // current image, when it is time to (see above).
    void retainOnly(const ImageEditorDocumentLayers& layers);
    // The canvas box last kept for the layer at `index` of `layers`, while
    // that index holds the very record it was worked out from; nothing when
    // none is kept. Frozen, a record is never written in place, so its
    // serial names its frame and pixels for as long as it lives.
    [[nodiscard]] const std::optional<QRectF>* keptCanvasFrame(const ImageEditorDocumentLayers& layers,
                                                               std::size_t index) const;
    // Keeps `frame`, the canvas box of the layer at `index`, with its pixel
    // bounds when known, freezing its record.
    void keepCanvasFrame(const ImageEditorDocumentLayers& layers, std::size_t index, std::optional<QRectF> frame,
                         std::optional<std::optional<QRect>> pixels = std::nullopt);
    // visiblePixelRect of the layer at `index`, from what is kept by its
    // index when that is its record's.
    [[nodiscard]] std::optional<QRect> visiblePixelRectAt(const ImageEditorDocumentLayers& layers, std::size_t index);
    [[nodiscard]] std::size_t size() const { return std::size_t(entries_.size()); }
    // Entries the writes looked at to forget those gone, in the process.
    [[nodiscard]] static std::int64_t entriesReadByWrites();
    // Boxes asked of the table (by id and bitmap), in the process.
    [[nodiscard]] static std::int64_t tableLookups();

private:
    explicit ImageEditorTransformContentFrameCache(ImageEditorViewModel& viewModel);

    struct Key {
        QUuid id;
        qint64 bitmap = 0;
        double width = 0;
        double height = 0;
        static Key of(const ImageEditorLayer& layer);
        friend bool operator==(const Key&, const Key&) = default;
        friend std::size_t qHash(const Key& key, std::size_t seed = 0)
        {
            return qHashMulti(seed, key.id, key.bitmap, key.width, key.height);
        }
    };
    // Hashed: a transform of thousands of layers asks for each at every
    // change of the selection, and QUuid's order compares slowly.
    QHash<Key, Measured> entries_;
    // By stack index: the selection's transform state is read again at every
    // change of the selection, and a hashed look-up of each of ten thousand
    // targets (its id, its bitmap's key) cost more than the union made of
    // them. A layer moved to another index is measured there again.
    struct KeptCanvasFrame {
        std::uint64_t serial = 0;
        std::optional<QRectF> frame;
        std::optional<std::optional<QRect>> pixels;
    };
    std::vector<KeptCanvasFrame> byIndex_;
    // What the last forgetting left.
    std::size_t keptByLastRetain_ = 0;
    PublishedSubscription subscription_;
};

} // namespace nilt
