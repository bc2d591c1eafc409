#pragma once

#include "platform/EnumNames.h"

namespace nilt {

// How the files of an export are named.
enum class ImageEditorExportNamingRule {
    sourceName,
    sourceAndScope,
    sourceScopeAndScale,
};

template <>
struct EnumNames<ImageEditorExportNamingRule> {
    static constexpr std::array<std::string_view, 3> names{"sourceName", "sourceAndScope", "sourceScopeAndScale"};
    static constexpr std::string_view titlePrefix = "imageEditor.export.namingRule.";
};

} // namespace nilt
