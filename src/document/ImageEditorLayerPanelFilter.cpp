#include "document/ImageEditorLayerPanelFilter.h"

#include "document/ImageEditorDocument.h"
#include "document/layers/LayerTreeIndex.h"
#include "platform/TextRules.h"

namespace nilt {

bool ImageEditorLayerPanelFilter::matches(const ImageEditorLayer& layer, const ImageEditorDocument& document) const
{
    return matches(layer, LayerTreeIndex(document));
}

bool ImageEditorLayerPanelFilter::matches(const ImageEditorLayer& layer, const LayerTreeIndex& tree) const
{
    // Trimmed only when there is something to trim: the panel asks of every
    // layer of a large document, mostly with no search at all.
    if (!searchText.isEmpty()) {
        const QString needle = TextRules::trimmedWhitespaceAndNewlines(searchText);
        if (!needle.isEmpty() && !layer.name.contains(needle, Qt::CaseInsensitive))
            return false;
    }
    if (labelColor && layer.labelColor != labelColor)
        return false;
    return nilt::matches(kind, layer) && nilt::matches(state, layer, tree) && nilt::matches(attribute, layer);
}

std::vector<ImageEditorLayer> ImageEditorLayerPanelFilter::filtered(std::span<const ImageEditorLayer> offered,
                                                                    const ImageEditorDocument& document) const
{
    const LayerTreeIndex tree(document);
    std::vector<ImageEditorLayer> listed;
    for (const ImageEditorLayer& layer : offered) {
        if (matches(layer, tree))
            listed.push_back(layer);
    }
    return listed;
}

} // namespace nilt
