/*
 * Builds small documents for the mask tests and lets them refer to layers by name. Every helper
 * that changes the document goes through edit(), which copies it, alters the copy and assigns it
 * back as one new value. Lookups compare layer ids from the shared name map, so a layer is found
 * only if it was given the id that id() returns for its name. The free functions make masks of one
 * uniform value and read alpha bytes back for comparison.
 */
#pragma once

#include "support/ViewModelTestSupport.h"

#include "document/ImageEditorDocument.h"
#include "document/ImageEditorSelectionMask.h"
#include "platform/WorkingFormat.h"

#include <QColor>
#include <QImage>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace nilt::test {

// A view model whose layers are built by name, bottom first; names double
// as handles. The starter layers are removed.
struct MasksFixture {
    std::shared_ptr<ImageEditorViewModel> viewModel;
    // Bound to the object that viewModel owns, so viewModel has to be declared, and thus
    // initialized, before it.
    ImageEditorViewModel& vm;
    std::map<QString, QUuid> ids;

    explicit MasksFixture(QSizeF canvas = QSizeF(8, 8)) : viewModel(makeViewModel(canvas)), vm(*viewModel)
    {
        edit([](ImageEditorDocument& d) {
            d.layers.clear();
            d.selectedLayerID.reset();
            d.selectedLayerIDs.clear();
        });
    }

    // The view model sees nothing until the callback returns. If the callback throws, as layer()
    // does for a missing name, the document keeps its old value.
    void edit(const std::function<void(ImageEditorDocument&)>& change)
    {
        ImageEditorDocument document = vm.document.get();
        change(document);
        vm.document = std::move(document);
    }
    // Makes the id on first use, so asking for an unknown name never fails but records a new id
    // for it.
    QUuid id(const QString& name)
    {
        auto [it, added] = ids.try_emplace(name);
        if (added)
            it->second = QUuid::createUuid();
        return it->second;
    }
    // A pixel layer of `size` filled with `fill`, framed at `frame` (the
    // canvas when null).
    void add(const QString& name, QSizeF size, QRectF frame = {}, QColor fill = Qt::gray)
    {
        ImageEditorLayer layer = ImageEditorLayer::make(name, size);
        layer.id = id(name);
        QImage bitmap(layer.image.pixelSize(), workingFormat);
        bitmap.fill(fill);
        layer.image = PlatformImage(size, bitmap);
        // A null frame becomes a rectangle of the layer's own size at the origin, which equals the
        // canvas only when both sizes agree.
        layer.frame = frame.isNull() ? QRectF(QPointF(0, 0), size) : frame;
        edit([&](ImageEditorDocument& d) { d.layers.push_back(layer); });
    }
    void add(const QString& name) { add(name, vm.document.get().canvasSize); }
    // Members have to be in the document already, since only existing layers get the group id; a
    // name without a layer is skipped. The group entry itself is appended last, above its members.
    void group(const QString& name, const std::vector<QString>& members)
    {
        ImageEditorLayer group = ImageEditorLayer::group(name, vm.document.get().canvasSize);
        group.id = id(name);
        edit([&](ImageEditorDocument& d) {
            for (ImageEditorLayer& layer : d.layers.editAll()) {
                for (const QString& member : members) {
                    if (layer.id == id(member))
                        layer.groupID = group.id;
                }
            }
            d.layers.push_back(group);
        });
    }
    // The reference points into the document passed in, so use it only within the edit() callback
    // that owns that copy.
    ImageEditorLayer& layer(ImageEditorDocument& d, const QString& name)
    {
        for (ImageEditorLayer& layer : d.layers.editAll()) {
            if (layer.id == id(name))
                return layer;
        }
        throw std::out_of_range("no layer");
    }
    // Points into the view model's current document: look the layer up again after a change
    // instead of keeping the reference.
    const ImageEditorLayer& operator[](const QString& name)
    {
        for (const ImageEditorLayer& layer : vm.document.get().layers) {
            if (layer.id == id(name))
                return layer;
        }
        throw std::out_of_range("no layer");
    }
    // Counts from the bottom layer and gives -1 for a missing one, where the lookups above throw.
    qsizetype index(const QString& name)
    {
        const auto& layers = vm.document.get().layers;
        for (qsizetype i = 0; i < qsizetype(layers.size()); ++i) {
            if (layers[std::size_t(i)].id == id(name))
                return i;
        }
        return -1;
    }
    // Replaces the whole selection. The active layer is not added to the set, so callers list it
    // among the names as well.
    void select(const std::vector<QString>& names, const QString& active)
    {
        edit([&](ImageEditorDocument& d) {
            d.selectedLayerIDs.clear();
            for (const QString& name : names)
                d.selectedLayerIDs.insert(id(name));
            d.selectedLayerID = id(active);
        });
    }
    void change(const QString& name, const std::function<void(ImageEditorLayer&)>& change)
    {
        edit([&](ImageEditorDocument& d) { change(layer(d, name)); });
    }
};

// A coverage image (v, v, v, v) of one value.
inline PlatformImage coverageImage(int width, int height, int value, QSizeF points = {})
{
    QImage bitmap(width, height, workingFormat);
    // Writing raw bytes gives colour and alpha the same number without a colour conversion: 128 is
    // stored as 128 four times. The step of 4 relies on a working format of four bytes per pixel.
    for (int y = 0; y < height; ++y) {
        uchar* row = bitmap.scanLine(y);
        for (int x = 0; x < width; ++x)
            row[4 * x] = row[4 * x + 1] = row[4 * x + 2] = row[4 * x + 3] = uchar(value);
    }
    return PlatformImage(points.isEmpty() ? QSizeF(width, height) : points, bitmap);
}

// The alpha bytes of an image, top row first.
inline std::vector<std::uint8_t> alphaOf(const PlatformImage& image)
{
    // Converted first because the index 4 * x + 3 relies on the byte layout of workingFormat.
    // Pixel (x, y) ends up at y * width + x in the result.
    const QImage bitmap = image.bitmap.convertToFormat(workingFormat);
    std::vector<std::uint8_t> bytes;
    for (int y = 0; y < bitmap.height(); ++y) {
        const uchar* row = bitmap.constScanLine(y);
        for (int x = 0; x < bitmap.width(); ++x)
            bytes.push_back(row[4 * x + 3]);
    }
    return bytes;
}

// Holds one byte per pixel, so a mask of 4 by 3 has 12 entries.
inline ImageEditorSelectionMask uniformMask(qint64 width, qint64 height, std::uint8_t value)
{
    return ImageEditorSelectionMask{width, height, SharedBytes(std::size_t(width * height), value)};
}

} // namespace nilt::test
