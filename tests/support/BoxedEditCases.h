#pragma once

// The layer and the selections on which the tests of edits run inside a
// selection's box compare them with the whole-layer path.

#include "document/ImageEditorDocument.h"
#include "document/ImageEditorSelection.h"
#include "editor/ImageEditorViewModel.h"
#include "paint/ImageEditorRetouchCommit.h"
#include "platform/PlatformImage.h"
#include "support/SelectionShapes.h"
#include "support/ViewModelTestSupport.h"

#include <QImage>
#include <QRectF>
#include <QSizeF>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace nilt::test {

inline const QSizeF boxedEditCanvas(48, 40);

// Hard edges, gradients, clear and half-clear pixels, premultiplied.
inline QImage boxedEditLayerPixels(QSize size)
{
    QImage bitmap(size, workingFormat);
    for (int y = 0; y < size.height(); ++y) {
        uchar* p = bitmap.scanLine(y);
        for (int x = 0; x < size.width(); ++x, p += 4) {
            const int alpha = (x / 7 + y / 5) % 4 == 0 ? 0 : (x * 29 + y * 13) % 3 == 0 ? 255 : 90 + (x * y) % 160;
            const int straight[3] = {(x * 37 + y * 11) % 256, x < size.width() / 2 ? 230 : 20, (x ^ y) * 9 % 256};
            for (int c = 0; c < 3; ++c)
                p[c] = uchar(straight[c] * alpha / 255);
            p[3] = uchar(alpha);
        }
    }
    return bitmap;
}

inline std::string firstPixelDifference(const QImage& got, const QImage& expected)
{
    if (got.size() != expected.size() || got.format() != expected.format())
        return "sizes or formats differ";
    for (int y = 0; y < got.height(); ++y)
        for (int x = 0; x < got.width(); ++x)
            if (got.pixel(x, y) != expected.pixel(x, y))
                return "first at " + std::to_string(x) + "," + std::to_string(y) + ": got "
                       + std::to_string(got.pixel(x, y)) + ", expected " + std::to_string(expected.pixel(x, y));
    return "none";
}

struct BoxedEditSelectionCase {
    const char* name;
    std::optional<ImageEditorSelection> selection;
    QRectF frame = QRectF(QPointF(0, 0), boxedEditCanvas);
    double feather = 0;
    bool locksTransparency = false;
    bool clearPixelWithColor = false; // one, far from the selection
};

inline std::vector<BoxedEditSelectionCase> boxedEditSelectionCases()
{
    const QRectF whole(QPointF(0, 0), boxedEditCanvas);
    return {
        {"small interior rectangle", ImageEditorSelection::fromRect(QRectF(18, 14, 9, 6))},
        {"at the left edge", ImageEditorSelection::fromRect(QRectF(0, 12, 5, 7))},
        {"at the top edge", ImageEditorSelection::fromRect(QRectF(21, 0, 8, 4))},
        {"at the right edge", ImageEditorSelection::fromRect(QRectF(43, 17, 5, 6))},
        {"at the bottom edge", ImageEditorSelection::fromRect(QRectF(9, 35, 7, 5))},
        {"over the top left corner", ImageEditorSelection::fromRect(QRectF(-6, -4, 11, 9))},
        {"feathered", ImageEditorSelection::fromRect(QRectF(16.5, 12.3, 10, 7)), whole, 2},
        {"inverted", invertedSelection(ImageEditorSelection::fromRect(QRectF(10, 8, 20, 18)))},
        {"no selection", std::nullopt},
        {"outside the layer", ImageEditorSelection::fromRect(QRectF(30, 25, 8, 6)), QRectF(0, 0, 24, 20)},
        {"over an offset layer's edge", ImageEditorSelection::fromRect(QRectF(36, 28, 10, 8)), QRectF(12, 10, 30, 24)},
        {"raster mask", rasterBandSelection(boxedEditCanvas, 8, 5, 45)},
        {"transparency lock", ImageEditorSelection::fromRect(QRectF(18, 14, 9, 6)), whole, 0, true},
        {"transparency lock, a clear pixel with colour elsewhere", ImageEditorSelection::fromRect(QRectF(18, 14, 9, 6)),
         whole, 0, true, true},
    };
}

// The case's layer, selected, on top of a fresh document of the canvas,
// with its selection; the layer's pixels are returned.
inline QImage addBoxedEditLayer(ImageEditorViewModel& viewModel, const BoxedEditSelectionCase& c)
{
    ImageEditorLayer layer = ImageEditorLayer::make(QStringLiteral("Pixels"), c.frame.size());
    QImage pixels = boxedEditLayerPixels(c.frame.size().toSize());
    if (c.clearPixelWithColor)
        pixels.scanLine(2)[4 * 2] = 40;
    layer.image = PlatformImage(c.frame.size(), pixels);
    layer.frame = c.frame;
    layer.locksTransparentPixels = c.locksTransparency;
    viewModel.document.modify([&](ImageEditorDocument& document) {
        document.layers.push_back(layer);
        document.selectedLayerID = layer.id;
        document.selectedLayerIDs = {layer.id};
        document.selection = c.selection;
    });
    viewModel.selectionSettings.feather = c.feather;
    return pixels;
}

// An edit taken the whole-layer way, as the edits took it before the box:
// `edit` over the layer at `index` (its image), clipped to the selection's
// coverage of the whole layer; nothing when the edit fails.
inline std::optional<PlatformImage>
wholeLayerEdit(const ImageEditorViewModel& viewModel, qsizetype index,
               const std::function<std::optional<PlatformImage>(const PlatformImage&)>& edit)
{
    const ImageEditorPixelEditTarget target = pixelEditTargets(viewModel, {index}).front();
    const std::optional<PlatformImage> edited = edit(target.image);
    if (!edited)
        return std::nullopt;
    return settledPixelEdit(target, retouchWorkingCopy(*edited));
}

} // namespace nilt::test
