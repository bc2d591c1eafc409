/*
 * Keeps one layer tree shape per view model and hands out pointers to it with a generation number.
 * An unchanged stamp, or a shape that still holds for the layers, keeps the generation; otherwise
 * the shape is retaken in place and numbered anew. The pointers lead into the kept record, so a
 * later retake changes what they show.
 */
#include "editor/layers/ImageEditorKeptLayerTreeShape.h"

#include "document/layers/ImageEditorLayerTreeShape.h"
#include "editor/ImageEditorDocumentRevision.h"
#include "editor/ImageEditorKeptPerViewModel.h"
#include "editor/ImageEditorViewModel.h"

#include <atomic>
#include <optional>

namespace nilt {
namespace {

struct KeptTreeShapeOfDocument {
    ImageEditorDocumentStamp stamp;
    std::optional<ImageEditorLayerTreeShape> shape;
    std::uint64_t generation = 0;
    // Stays 0 until the first retake, and until then the caller gets no retaken part.
    std::uint64_t retakenFrom = 0;
    ImageEditorLayerTreeShape::Retaken retaken;
};

// Numbered across view models, so no two shapes share one.
std::atomic<std::uint64_t> layerTreeShapeGenerations{0};

} // namespace

ImageEditorKeptLayerTreeShape keptLayerTreeShape(const ImageEditorViewModel& viewModel)
{
    KeptTreeShapeOfDocument& kept = keptPerViewModel<KeptTreeShapeOfDocument>(viewModel);
    const ImageEditorDocumentStamp stamp = documentStamp(viewModel);
    const ImageEditorDocumentLayers& layers = viewModel.document.get().layers;
    if (!kept.shape) {
        kept.shape.emplace(layers);
        kept.generation = ++layerTreeShapeGenerations;
    } else if (kept.stamp != stamp && !kept.shape->holdsFor(layers)) {
        kept.retaken = kept.shape->retake(layers);
        // Kept rather than worked out as generation minus one: view models share the counter, so
        // generation 4 here may be followed by 7.
        kept.retakenFrom = kept.generation;
        kept.generation = ++layerTreeShapeGenerations;
    }
    kept.stamp = stamp;
    return {.generation = kept.generation,
            .shape = &*kept.shape,
            .retakenFrom = kept.retakenFrom,
            .retaken = kept.retakenFrom != 0 ? &kept.retaken : nullptr};
}

} // namespace nilt
