#include "document/ImageEditorLayerPanelFilter.h"

#include "document/ImageEditorDocument.h"
#include "platform/TextRules.h"

namespace nilt {

bool ImageEditorLayerPanelFilter::matches(const ImageEditorLayer& layer, const ImageEditorDocument& document) const
{
    const QString needle = TextRules::trimmedWhitespaceAndNewlines(searchText);
    if (!needle.isEmpty() && !layer.name.contains(needle, Qt::CaseInsensitive))
        return false;
    if (labelColor && layer.labelColor != labelColor)
        return false;
    return nilt::matches(kind, layer) && nilt::matches(state, layer, document) && nilt::matches(attribute, layer);
}

std::vector<ImageEditorLayer> ImageEditorLayerPanelFilter::filtered(std::span<const ImageEditorLayer> offered,
                                                                    const ImageEditorDocument& document) const
{
    std::vector<ImageEditorLayer> listed;
    for (const ImageEditorLayer& layer : offered) {
        if (matches(layer, document))
            listed.push_back(layer);
    }
    return listed;
}

} // namespace nilt
