#pragma once

#include "platform/EnumNames.h"

namespace nilt {

// What a slice export does when some of its files already exist.
enum class ImageEditorSliceExportConflictPolicy {
    abort,
    skipExisting,
};

template <>
struct EnumNames<ImageEditorSliceExportConflictPolicy> {
    static constexpr std::array<std::string_view, 2> names{"abort", "skipExisting"};
    static constexpr std::string_view titlePrefix = "imageEditor.export.sliceConflictPolicy.";
};

} // namespace nilt
