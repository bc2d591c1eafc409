// The layer comp's members that read a whole document. They live apart from
// ImageEditorLayerComp.cpp because the document holds its comps: the comp's
// own file must not depend on the document's.
#include "document/ImageEditorDocument.h"
#include "document/ImageEditorLayerComp.h"

#include <QSet>
#include <QString>
#include <QUuid>

#include <cstddef>
#include <set>

namespace nilt {

ImageEditorLayerComp ImageEditorLayerComp::make(const QString& name, const ImageEditorDocument& document)
{
    ImageEditorLayerComp comp;
    comp.name = name;
    comp.layerOrder.reserve(document.layers.size());
    comp.layerStates.reserve(document.layers.size());
    ImageEditorLayerCompLayerState::Capture capture;
    for (const ImageEditorLayer& layer : document.layers) {
        comp.layerOrder.push_back(layer.id);
        comp.layerStates.push_back(capture.make(layer));
    }
    comp.selectedLayerID = document.selectedLayerID;
    comp.selectedLayerIDs = document.selectedLayerIDs;
    return comp;
}

std::set<QUuid> ImageEditorLayerComp::missingLayerIDs(const ImageEditorDocument& document) const
{
    // A comp mostly holds a state of each layer in the layers' order: one
    // whose layer stands beside it is there, and only the others are looked
    // up, by hash (the ordered set's QUuid comparisons made this a good part
    // of every refresh of the comps panel at 10,000 layers, and a table of
    // every layer the rest of it, asked for each comp).
    QSet<QUuid> present;
    std::set<QUuid> missing;
    for (std::size_t k = 0; k < layerStates.size(); ++k) {
        const QUuid& id = layerStates[k].layerID;
        if (k < document.layers.size() && document.layers[k].id == id)
            continue;
        if (present.isEmpty()) {
            present.reserve(qsizetype(document.layers.size()));
            for (const ImageEditorLayer& layer : document.layers)
                present.insert(layer.id);
        }
        if (!present.contains(id) && !acknowledgedMissingLayerIDs.contains(id))
            missing.insert(id);
    }
    return missing;
}

} // namespace nilt
