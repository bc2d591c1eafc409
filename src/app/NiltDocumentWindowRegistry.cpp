/*
 * Maps windows to the view models they show, through weak pointers on both sides. Lookups by view
 * model go through liveEntries, so even a plain search prunes the map and is not const.
 */
#include "app/NiltDocumentWindowRegistry.h"

#include "editor/ImageEditorViewModel.h"

namespace nilt {

NiltDocumentWindowRegistry& NiltDocumentWindowRegistry::shared()
{
    static NiltDocumentWindowRegistry registry;
    return registry;
}

void NiltDocumentWindowRegistry::registerWindow(QObject* window, ImageEditorViewModel& viewModel)
{
    if (!window)
        return;
    entries_[window] = Entry{window, &viewModel};
}

void NiltDocumentWindowRegistry::unregisterWindow(const QObject* window) { entries_.erase(window); }

std::vector<NiltDocumentWindowRegistry::LiveEntry> NiltDocumentWindowRegistry::liveEntries()
{
    // Pruning first means both pointers of the entries copied below are non-null.
    std::erase_if(entries_, [](const auto& item) { return !item.second.window || !item.second.viewModel; });
    std::vector<LiveEntry> live;
    live.reserve(entries_.size());
    for (const auto& [key, entry] : entries_)
        live.push_back({entry.window.data(), entry.viewModel.data()});
    return live;
}

QObject* NiltDocumentWindowRegistry::window(const ImageEditorViewModel& viewModel)
{
    // A linear search, since the map is keyed by window.
    for (const LiveEntry& entry : liveEntries()) {
        if (entry.viewModel == &viewModel)
            return entry.window;
    }
    return nullptr;
}

} // namespace nilt
