#include "app/ImageEditorOpenedDocumentPreparation.h"

#include "canvas/ImageEditorCanvasOpenedDisplay.h"
#include "editor/project/ImageEditorProjectBaselineBitmaps.h"

namespace nilt {

ImageEditorOpenedDocumentPreparation
ImageEditorOpenedDocumentPreparation::of(const ImageEditorDocument& document,
                                         const ImageEditorFillLayerColors& fillColors, QSize view)
{
    ImageEditorOpenedDocumentPreparation prepared;
    prepared.retained.emplace(document);
    prepared.composite = ImageEditorPreparedComposite::of(document, fillColors);
    if (prepared.composite)
        prepared.display = ImageEditorCanvasOpenedDisplay::madeFor(prepared.composite->image.bitmap, view);
    digestBaselineBitmapsAhead(document);
    return prepared;
}

} // namespace nilt
