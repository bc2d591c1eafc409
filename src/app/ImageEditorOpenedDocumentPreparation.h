#pragma once

#include "canvas/ImageEditorCanvasDisplayImageCache.h"
#include "document/ImageEditorRetainedDocument.h"
#include "render/ImageEditorPreparedComposite.h"

#include <QSize>

#include <optional>

namespace nilt {

// What the window's first show of an opened document needs, made on the
// worker that decoded it: made on the window's thread, a 4096² document
// costs a composite, its halvings and their conversion for the screen in
// the turn it first shows, and the history's first copy a look a layer.
struct ImageEditorOpenedDocumentPreparation {
    // The history's first copy: while it lives the document's layers stay
    // registered, so the install's own copy finds each retained already.
    std::optional<ImageEditorRetainedDocument> retained;
    std::optional<ImageEditorPreparedComposite> composite;
    // The composite's reductions for the canvas's first draw.
    ImageEditorCanvasDisplayImageCache::Made display;

    // On the worker, with the window's fill colours and its largest view
    // (ImageEditorCanvasOpenedDisplay::largestView) read as the open began;
    // the digests the saved baseline takes of the large bitmaps are taken
    // here too.
    [[nodiscard]] static ImageEditorOpenedDocumentPreparation
    of(const ImageEditorDocument& document, const ImageEditorFillLayerColors& fillColors, QSize view);

    // What was made for a document no window took, freed on the letting-go
    // thread, and after it the document it was made beside.
    static void letGo(ImageEditorOpenedDocumentPreparation prepared,
                      std::optional<ImageEditorDocument> document = std::nullopt);
};

} // namespace nilt
