#include "pointer/ImageEditorCanvasObjects.h"

#include "editor/ImageEditorViewModel.h"
#include "platform/RectMath.h"
#include "pointer/ImageEditorLayerHierarchyIndex.h"

#include <QHash>

#include <algorithm>

namespace nilt {

std::vector<NiltCanvasObject> canvasObjects(const ImageEditorViewModel& viewModel)
{
    const ImageEditorDocument& document = viewModel.document.get();
    const auto hierarchy = ImageEditorLayerHierarchyIndex::of(viewModel);
    struct Gathered {
        NiltCanvasObject object;
        bool hasBounds = false;
    };
    std::vector<Gathered> gathered;
    QHash<QUuid, std::size_t> slotByID;
    for (std::size_t i = 0; i < document.layers.size(); ++i) {
        const ImageEditorLayer& layer = document.layers[i];
        if (!layer.isGroup() || !layer.niltComponentInstance || !hierarchy->isVisibleInHierarchy(qsizetype(i)))
            continue;
        if (slotByID.contains(layer.id))
            continue;
        slotByID.insert(layer.id, gathered.size());
        gathered.push_back({{layer.id, layer.niltComponentInstance->kind, {}, qsizetype(i)}});
    }
    for (std::size_t i = 0; i < document.layers.size() && !gathered.empty(); ++i) {
        const ImageEditorLayer& layer = document.layers[i];
        if (!layer.groupID || !hierarchy->isVisibleInHierarchy(qsizetype(i)))
            continue;
        const auto slot = slotByID.constFind(*layer.groupID);
        if (slot == slotByID.cend())
            continue;
        Gathered& entry = gathered[*slot];
        const QRectF frame = RectMath::standardized(layer.frame);
        entry.object.frame = entry.hasBounds ? RectMath::united(entry.object.frame, frame) : frame;
        entry.object.frontIndex = std::max(entry.object.frontIndex, qsizetype(i));
        entry.hasBounds = true;
    }
    std::vector<NiltCanvasObject> objects;
    for (const Gathered& entry : gathered) {
        if (entry.hasBounds)
            objects.push_back(entry.object);
    }
    return objects;
}

} // namespace nilt
