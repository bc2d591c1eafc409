/*
 * Counts the announced document writes of each view model, starting from 0 at the first question,
 * and pairs the count with the layer list's storage and size.
 */
#include "editor/ImageEditorDocumentRevision.h"

#include "editor/ImageEditorViewModel.h"

#include <QObject>

#include <map>

namespace nilt {

ImageEditorDocumentStamp documentStamp(const ImageEditorViewModel& viewModel)
{
    // Never destroyed: a view model may outlive static destruction.
    static auto& writes = *new std::map<const ImageEditorViewModel*, std::uint64_t>;
    const ImageEditorViewModel* key = &viewModel;
    auto found = writes.find(key);
    if (found == writes.end()) {
        found = writes.emplace(key, 0).first;
        const int documentGroup = viewModel.document.group();
        QObject::connect(&viewModel, &ObservableObject::objectWillChange, &viewModel, [key, documentGroup](int group) {
            if (group == documentGroup)
                ++writes[key];
        });
        // Without this, a new view model at the same address would find the old count and never be
        // connected.
        QObject::connect(&viewModel, &QObject::destroyed, [key] { writes.erase(key); });
    }
    const auto& layers = viewModel.document.get().layers;
    return {found->second, layers.storage(), layers.size()};
}

} // namespace nilt
