#pragma once

#include "platform/EnumNames.h"

#include <QString>

#include <array>
#include <string_view>

namespace nilt {

struct ImageEditorDocument;
struct ImageEditorLayer;
class LayerTreeIndex;

// The layers panel's filter by visibility and full lock, both as the layer
// stands within its groups.
enum class ImageEditorLayerStateFilter { all, visible, hidden, locked, unlocked };

template <>
struct EnumNames<ImageEditorLayerStateFilter> {
    static constexpr std::array<std::string_view, 5> names{"all", "visible", "hidden", "locked", "unlocked"};
    static constexpr std::string_view titlePrefix = "imageEditor.layer.stateFilter.";
};

QString symbolName(ImageEditorLayerStateFilter filter);

// Only the full lock counts for locked and unlocked: a layer that locks just
// its pixels, position or transparency is unlocked here.
bool matches(ImageEditorLayerStateFilter filter, const ImageEditorLayer& layer, const ImageEditorDocument& document);
// The same through a tree index, for callers that ask of every layer.
bool matches(ImageEditorLayerStateFilter filter, const ImageEditorLayer& layer, const LayerTreeIndex& tree);

} // namespace nilt
