#include "editor/ImageEditorPropertiesReveal.h"

#include "editor/ImageEditorStateGroup.h"
#include "editor/ImageEditorViewModel.h"

#include <QPointer>

#include <algorithm>
#include <vector>

namespace nilt {
namespace {

struct Entry {
    QPointer<const ImageEditorViewModel> viewModel;
    ImageEditorPropertiesReveal reveal;
};

// Held beside the editors rather than in them: only the window that opens
// the panel reads it. Entries of editors that are gone are dropped as met.
std::vector<Entry>& entries()
{
    static std::vector<Entry> all;
    std::erase_if(all, [](const Entry& entry) { return entry.viewModel.isNull(); });
    return all;
}

} // namespace

void requestPropertiesReveal(ImageEditorViewModel& viewModel, ImageEditorPropertiesTopic topic)
{
    std::vector<Entry>& all = entries();
    auto found = std::ranges::find(all, &viewModel, [](const Entry& entry) { return entry.viewModel.data(); });
    if (found == all.end())
        found = all.insert(all.end(), Entry{&viewModel, {}});
    found->reveal = {found->reveal.serial + 1, topic};
    viewModel.workspace.isPropertiesPanelVisible = true;
    // The panel may be shown already: the window still hears of the request.
    viewModel.announceWillChange(groupIndex(ImageEditorStateGroup::workspace));
}

ImageEditorPropertiesReveal lastPropertiesReveal(const ImageEditorViewModel& viewModel)
{
    const std::vector<Entry>& all = entries();
    const auto found = std::ranges::find(all, &viewModel, [](const Entry& entry) { return entry.viewModel.data(); });
    return found == all.end() ? ImageEditorPropertiesReveal{} : found->reveal;
}

} // namespace nilt
