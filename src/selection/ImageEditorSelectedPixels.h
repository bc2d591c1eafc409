#pragma once

#include "document/ImageEditorSelection.h"
#include "document/ImageEditorSelectionMask.h"
#include "platform/PlatformImage.h"

#include <QImage>
#include <QRect>
#include <QRectF>
#include <QSizeF>

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace nilt {

class ImageEditorViewModel;

// Selected pixels lifted out of an image placed on the canvas: the image
// and the canvas rectangle (whole points, inside the canvas) it covers.
struct ImageEditorExtractedPixels {
    PlatformImage image;
    QRectF rect;
};

// What lies inside the feathered selection of `image` drawn at `frame`,
// cropped to the selection's bounds grown by three feathers (an inverted
// selection: to the visible selected pixels). Nothing when nothing visible
// is selected or the canvas has no usable pixel size.
[[nodiscard]] std::optional<ImageEditorExtractedPixels> extractSelectedPixels(const PlatformImage& image,
                                                                              const QRectF& frame,
                                                                              const ImageEditorSelection& selection,
                                                                              double feather, QSizeF canvasSize);

// Selected pixels to lift out on any thread: the canvas rectangle they
// cover, and what makes their image from shares of what it is made of.
struct ImageEditorPendingPixels {
    QRectF rect;
    std::function<QImage()> make;
};

// What extractSelectedPixels gives, its image left to `make` where that is
// all the work (a sharp rectangle on the canvas's pixel grid, whose copy of
// a whole large layer held the window's thread for two frames) and made
// already otherwise. `make` gives a null image when the memory is not there.
[[nodiscard]] std::optional<ImageEditorPendingPixels> pendingSelectedPixels(const PlatformImage& image,
                                                                            const QRectF& frame,
                                                                            const ImageEditorSelection& selection,
                                                                            double feather, QSizeF canvasSize);

// The selection's feathered coverage under `frame`, one byte per pixel of
// an image of `imageSize` points (its pixel size rounded).
[[nodiscard]] std::optional<ImageEditorSelectionMask> layerCoverageBytes(const ImageEditorSelection& selection,
                                                                         const QRectF& frame, QSizeF imageSize,
                                                                         QSizeF canvasSize, double feather);

// Layer images an edit of the selected pixels changed, by layer index.
using ImageEditorLayerImageChanges = std::vector<std::pair<qsizetype, PlatformImage>>;

// A rectangle of a layer that is its own working bitmap, changed to
// `pixels` (working format, the rectangle's size), to be written in place.
struct ImageEditorLayerRectWrite {
    qsizetype index = 0;
    QRect rect;
    QImage pixels;
};
using ImageEditorLayerRectWrites = std::vector<ImageEditorLayerRectWrite>;

// Whether `pixels` differ from the layer bitmap's `rect`.
[[nodiscard]] bool rectWriteChanges(const QImage& bitmap, const QRect& rect, const QImage& pixels);

// Stores the changed images, and writes the rectangles in place, under one
// undo step and one document write, with the history entry and status for
// one layer or for several (the latter formatted with the count). Nothing
// is recorded when nothing changed: `unchangedStatus` is shown and the
// result is false.
bool commitLayerImageChanges(ImageEditorViewModel& viewModel, ImageEditorLayerImageChanges changes,
                             const char* unchangedStatus, const char* historyOne, const char* historyMany,
                             const char* statusOne, const char* statusMany, ImageEditorLayerRectWrites writes = {});

} // namespace nilt
