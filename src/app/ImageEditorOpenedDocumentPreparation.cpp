/*
 * Gathers a retained copy, a composite and a display for a document, and hands the same pieces on
 * when they are no longer wanted. The display is made from the composite's bitmap, so without a
 * composite there is none.
 */
#include "app/ImageEditorOpenedDocumentPreparation.h"

#include "canvas/ImageEditorCanvasOpenedDisplay.h"
#include "document/ImageEditorHistoryLettingGo.h"
#include "editor/project/ImageEditorProjectBaselineBitmaps.h"
#include "platform/LettingGo.h"

#include <vector>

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

void ImageEditorOpenedDocumentPreparation::letGo(ImageEditorOpenedDocumentPreparation prepared,
                                                 std::optional<ImageEditorDocument> document)
{
    // The history's copy first, then the composite's copy of the document.
    if (prepared.retained) {
        std::vector<ImageEditorRetainedDocument> retained;
        retained.push_back(std::move(*prepared.retained));
        ImageEditorHistoryLettingGo::later(std::move(retained));
    }
    // The document copy is moved out before the composite is handed over, so it goes the history's
    // way and only the rest of the composite goes through LettingGo. Reversing the two steps would
    // read from a composite already moved from.
    if (prepared.composite)
        ImageEditorHistoryLettingGo::later(std::move(prepared.composite->madeFrom));
    LettingGo::later(std::move(prepared.composite));
    LettingGo::later(std::move(prepared.display));
    if (document)
        ImageEditorHistoryLettingGo::later(std::move(*document));
}

} // namespace nilt
