#pragma once

#include "editor/styles/ImageEditorLayerStylePreset.h"
#include "platform/EnumNames.h"

#include <QString>

#include <array>
#include <optional>
#include <set>
#include <string_view>
#include <vector>

namespace nilt {

// Which presets by origin.
enum class ImageEditorLayerStylePresetScope { all, builtIn, custom };
template <>
struct EnumNames<ImageEditorLayerStylePresetScope> {
    static constexpr std::array<std::string_view, 3> names{"all", "builtIn", "custom"};
    static constexpr std::string_view titlePrefix = "imageEditor.layerStylePreset.scope.";
};

// Which presets by usage.
enum class ImageEditorLayerStylePresetCollection { all, favorites, recent };
template <>
struct EnumNames<ImageEditorLayerStylePresetCollection> {
    static constexpr std::array<std::string_view, 3> names{"all", "favorites", "recent"};
    static constexpr std::string_view titlePrefix = "imageEditor.layerStylePreset.collection.";
};

// What the preset manager narrows its list by. Filtering is recomputed on
// every call: the lists are small (six built-ins and at most 100 custom).
struct ImageEditorLayerStylePresetQuery {
    QString searchText; // as typed, untrimmed
    ImageEditorLayerStylePresetScope scope = ImageEditorLayerStylePresetScope::all;
    ImageEditorLayerStylePresetCollection collection = ImageEditorLayerStylePresetCollection::all;
    std::set<QString> favoriteIDs;
    std::vector<QString> recentIDs; // most recent first

    // The presets that pass, in input order; for the recent collection in
    // recents order. The input's ids must be unique.
    [[nodiscard]] std::vector<ImageEditorLayerStylePreset>
    filteredPresets(const std::vector<ImageEditorLayerStylePreset>& presets) const;
    // The preferred id while it stays visible, else the first visible
    // preset's id, else none.
    [[nodiscard]] std::optional<QString>
    resolvedSelection(const std::optional<QString>& preferredID,
                      const std::vector<ImageEditorLayerStylePreset>& presets) const;

    friend bool operator==(const ImageEditorLayerStylePresetQuery&, const ImageEditorLayerStylePresetQuery&) = default;
};

// Whether `name` contains `text` ignoring case, diacritics and character
// width; an empty `text` is found everywhere.
bool layerStylePresetNameContains(const QString& name, const QString& text);

} // namespace nilt
