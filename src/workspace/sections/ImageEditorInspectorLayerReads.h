#pragma once

#include "document/ImageEditorLayer.h"
#include "document/ImageEditorSelection.h"

#include <QSize>
#include <QSizeF>
#include <QUuid>

#include <cstddef>
#include <optional>
#include <set>
#include <vector>

namespace nilt {

struct ImageEditorDocument;

// What a section of the Properties panel reads of the document through the
// selected layers: which they are, their records and those of the groups
// holding them (locks, kinds, frames, layouts), and a selected group's
// members. Pixels stand by their sizes alone: a brush stroke, a fill or a
// filter changes none of the section's rows. Equal reads show the same
// rows, so a refresh for equal reads can be left out. Nothing when they
// hold more layers than are worth copying and comparing each turn (a
// selection of thousands, a large group): the rows then read again.
struct ImageEditorInspectorLayerReads {
    static constexpr std::size_t mostLayers = 256;

    std::set<QUuid> selectedIDs;
    std::optional<QUuid> activeID;
    QSizeF canvasSize;
    // In the document's order, images and masks without their bitmaps.
    std::vector<ImageEditorLayer> layers;
    std::vector<QSize> pixelSizes;

    [[nodiscard]] static std::optional<ImageEditorInspectorLayerReads> of(const ImageEditorDocument& document);

    friend bool operator==(const ImageEditorInspectorLayerReads&, const ImageEditorInspectorLayerReads&) = default;
};

// Besides the layers, what the selection section reads of the document: the
// selection and the saved one.
struct ImageEditorInspectorSelectionReads {
    ImageEditorInspectorLayerReads layers;
    std::optional<ImageEditorSelection> selection;
    std::optional<ImageEditorSelection> savedSelection;

    [[nodiscard]] static std::optional<ImageEditorInspectorSelectionReads> of(const ImageEditorDocument& document);

    friend bool operator==(const ImageEditorInspectorSelectionReads&,
                           const ImageEditorInspectorSelectionReads&) = default;
};

// The selected layers' pixels, which only the answer whether their
// transparency can be selected reads: each image and mask by its size and
// its bitmap's cache key, which a write of any pixel changes. Not by the
// bitmap: a share held here, for as long as the section shows, made the
// next stroke on the layer or its mask copy it whole before writing it.
struct ImageEditorInspectorSelectedPixels {
    struct Image {
        QSizeF size;
        qint64 bitmapKey = 0;

        friend bool operator==(const Image&, const Image&) = default;
    };
    std::vector<Image> images;

    // Nothing past mostLayers layers, as for the records.
    [[nodiscard]] static std::optional<ImageEditorInspectorSelectedPixels> of(const ImageEditorDocument& document);

    friend bool operator==(const ImageEditorInspectorSelectedPixels&,
                           const ImageEditorInspectorSelectedPixels&) = default;
};

} // namespace nilt
