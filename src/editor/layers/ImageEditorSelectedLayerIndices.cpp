/*
 * Keeps, for each view model, the stack positions of its selected layers beside the document stamp
 * they were read at, and reads them again when the stamp differs. Callers share one immutable
 * vector, so a pointer they hold stays good after a later reading replaces it.
 */
#include "editor/layers/ImageEditorSelectedLayerIndices.h"

#include "editor/ImageEditorDocumentRevision.h"
#include "editor/ImageEditorKeptPerViewModel.h"
#include "editor/ImageEditorViewModel.h"

#include <atomic>

namespace nilt {
namespace {

std::atomic<std::int64_t> selectedIndexReadingsMade{0};

struct KeptSelectedIndices {
    ImageEditorDocumentStamp stamp;
    std::shared_ptr<const std::vector<std::size_t>> indices;
};

} // namespace

std::shared_ptr<const std::vector<std::size_t>> keptSelectedLayerIndices(const ImageEditorViewModel& viewModel)
{
    KeptSelectedIndices& kept = keptPerViewModel<KeptSelectedIndices>(viewModel);
    const ImageEditorDocumentStamp stamp = documentStamp(viewModel);
    if (!kept.indices || kept.stamp != stamp) {
        ++selectedIndexReadingsMade;
        const ImageEditorDocument& document = viewModel.document.get();
        kept.indices =
            std::make_shared<const std::vector<std::size_t>>(document.layers.indicesOf(document.selectedLayerIDs));
        kept.stamp = stamp;
    }
    return kept.indices;
}

std::shared_ptr<const std::vector<std::size_t>> keptTargetLayerIndices(const ImageEditorViewModel& viewModel)
{
    const ImageEditorDocument& document = viewModel.document.get();
    // A non-empty selection wins over the active layer, and with neither the kept answer serves
    // too. The lone active layer is looked up afresh at each call and is not counted.
    if (!document.selectedLayerIDs.empty() || !document.selectedLayerID)
        return keptSelectedLayerIndices(viewModel);
    return std::make_shared<const std::vector<std::size_t>>(document.layers.indicesOf({*document.selectedLayerID}));
}

std::int64_t selectedLayerIndexReadings() { return selectedIndexReadingsMade.load(); }

} // namespace nilt
