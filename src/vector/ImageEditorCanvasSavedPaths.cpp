/*
 * Picks what the canvas draws of the document's saved paths: whole paths to outline, and the
 * single anchors of the selected one. Both functions read the document afresh and return copies,
 * so a result does not follow later edits.
 */
#include "vector/ImageEditorCanvasSavedPaths.h"

#include "editor/ImageEditorViewModel.h"

namespace nilt {

std::vector<ImageEditorSavedPath> canvasSavedPaths(const ImageEditorViewModel& viewModel)
{
    const ImageEditorDocument& document = viewModel.document.get();
    if (!document.areExtrasVisible)
        return {};
    std::vector<ImageEditorSavedPath> paths;
    // The selected id is optional; when it is empty no path matches it, and visibility alone
    // decides.
    for (const ImageEditorSavedPath& path : document.savedPaths)
        if (path.isVisible || path.id == document.selectedSavedPathID)
            paths.push_back(path);
    return paths;
}

std::vector<ImageEditorSavedPathAnchorOverlayItem> savedPathAnchorOverlayItems(const ImageEditorViewModel& viewModel)
{
    const ImageEditorDocument& document = viewModel.document.get();
    if (!document.areExtrasVisible || !document.selectedSavedPathID)
        return {};
    const auto selected = std::find_if(document.savedPaths.begin(), document.savedPaths.end(),
                                       [&](const auto& path) { return path.id == *document.selectedSavedPathID; });
    // The selected id may name a path that is not in the list; nothing is marked then.
    if (selected == document.savedPaths.end())
        return {};
    std::vector<ImageEditorSavedPathAnchorOverlayItem> items;
    for (qsizetype s = 0; s < qsizetype(selected->subpaths.size()); ++s) {
        const auto& subpath = selected->subpaths[std::size_t(s)];
        for (qsizetype a = 0; a < qsizetype(subpath.size()); ++a) {
            const ImageEditorPathAnchor& anchor = subpath[std::size_t(a)];
            items.push_back({s, a, anchor.point, anchor.inControl, anchor.outControl});
        }
    }
    return items;
}

} // namespace nilt
