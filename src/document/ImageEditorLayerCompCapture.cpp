// The layer comp's members that read a whole document. They live apart from
// ImageEditorLayerComp.cpp because the document holds its comps: the comp's
// own file must not depend on the document's.
#include "document/ImageEditorDocument.h"
#include "document/ImageEditorLayerComp.h"

#include <QSet>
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
    // By hash: the ordered set's QUuid comparisons made this a good part of
    // every refresh of the comps panel at 10,000 layers.
    QSet<QUuid> present;
    present.reserve(qsizetype(document.layers.size()));
    for (const ImageEditorLayer& layer : document.layers)
        present.insert(layer.id);
    std::set<QUuid> missing;
    for (const ImageEditorLayerCompLayerState& state : layerStates) {
        if (!present.contains(state.layerID) && !acknowledgedMissingLayerIDs.contains(state.layerID))
            missing.insert(state.layerID);
    }
    return missing;
}

} // namespace nilt
