// The layer comp's members that read a whole document. They live apart from
// ImageEditorLayerComp.cpp because the document holds its comps: the comp's
// own file must not depend on the document's.
#include "document/ImageEditorDocument.h"
#include "document/ImageEditorLayerComp.h"

#include <QString>
#include <QUuid>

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
    std::set<QUuid> missing;
    for (const ImageEditorLayerCompLayerState& state : layerStates) {
        if (!acknowledgedMissingLayerIDs.contains(state.layerID))
            missing.insert(state.layerID);
    }
    for (const ImageEditorLayer& layer : document.layers)
        missing.erase(layer.id);
    return missing;
}

} // namespace nilt
