#pragma once

#include <cstddef>
#include <cstdint>

namespace nilt {

class ImageEditorViewModel;
struct ImageEditorLayer;

// Identifies one state of a view model's document, so that answers worked
// out from it (menu availability, say) can be kept until the next write.
// Equal stamps mean the same document: the count moves on the announcement
// that comes before every write, and the layer buffer's address covers a
// question asked while a write is being published, before the new value is
// stored (the new buffer is allocated while the old one lives).
struct ImageEditorDocumentStamp {
    std::uint64_t writes = 0;
    const void* layers = nullptr;
    std::size_t layerCount = 0;

    friend bool operator==(const ImageEditorDocumentStamp&, const ImageEditorDocumentStamp&) = default;
};

[[nodiscard]] ImageEditorDocumentStamp documentStamp(const ImageEditorViewModel& viewModel);

} // namespace nilt
