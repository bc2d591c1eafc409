#pragma once

#include "editor/paint/ImageEditorBrushPreset.h"
#include "platform/EnumNames.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

#include <vector>

namespace nilt {

enum class ImageEditorBrushPresetScope { all, builtIn, custom };

template <>
struct EnumNames<ImageEditorBrushPresetScope> {
    static constexpr std::array<std::string_view, 3> names{"all", "builtIn", "custom"};
};

enum class ImageEditorBrushPresetCollection { all, favorites, recent };

template <>
struct EnumNames<ImageEditorBrushPresetCollection> {
    static constexpr std::array<std::string_view, 3> names{"all", "favorites", "recent"};
};

enum class ImageEditorBrushPresetSortOrder { catalog, nameAscending, nameDescending };

template <>
struct EnumNames<ImageEditorBrushPresetSortOrder> {
    static constexpr std::array<std::string_view, 3> names{"catalog", "nameAscending", "nameDescending"};
};

// The numbers of a preset a search can constrain, by the word typed before
// the colon. Hardness is compared in percent.
enum class ImageEditorBrushPresetSearchField { size, hardness, flow, spacing, roundness, angle, smoothing };

template <>
struct EnumNames<ImageEditorBrushPresetSearchField> {
    static constexpr std::array<std::string_view, 7> names{"size",      "hardness", "flow",     "spacing",
                                                           "roundness", "angle",    "smoothing"};
};

enum class ImageEditorBrushPresetSearchComparison { equal, lessThan, lessThanOrEqual, greaterThan, greaterThanOrEqual };

// One "field:[op]number[px|%]" token, for example "size:>=20px".
struct ImageEditorBrushPresetSearchConstraint {
    ImageEditorBrushPresetSearchField field = ImageEditorBrushPresetSearchField::size;
    ImageEditorBrushPresetSearchComparison comparison = ImageEditorBrushPresetSearchComparison::equal;
    double value = 0; // finite

    // Nothing when the token is no well-formed constraint: it is then a name
    // word. Never an error.
    static std::optional<ImageEditorBrushPresetSearchConstraint> parse(const QString& token);
    [[nodiscard]] bool matches(const ImageEditorBrushPreset& preset) const;
    friend bool operator==(const ImageEditorBrushPresetSearchConstraint&,
                           const ImageEditorBrushPresetSearchConstraint&) = default;
};

// The search field's text: whitespace separates tokens except between
// double quotes, which are dropped.
struct ImageEditorBrushPresetSearchExpression {
    QStringList nameTerms;
    std::vector<ImageEditorBrushPresetSearchConstraint> constraints;

    static ImageEditorBrushPresetSearchExpression parse(const QString& text);
    // Every term in the display name (ignoring case and accents) and every
    // constraint met.
    [[nodiscard]] bool matches(const ImageEditorBrushPreset& preset) const;
    friend bool operator==(const ImageEditorBrushPresetSearchExpression&,
                           const ImageEditorBrushPresetSearchExpression&) = default;
};

// A search of the brush presets: which ones, found how, in what order.
struct ImageEditorBrushPresetQuery {
    QString searchText;
    ImageEditorBrushPresetScope scope = ImageEditorBrushPresetScope::all;
    ImageEditorBrushPresetCollection collection = ImageEditorBrushPresetCollection::all;
    ImageEditorBrushPresetSortOrder sortOrder = ImageEditorBrushPresetSortOrder::catalog;
    QSet<QString> favoriteIDs;
    std::vector<QString> recentIDs; // most recent first

    // The matching presets: in the given order for the catalogue order, or
    // by title (ties keep that order). The recent collection in catalogue
    // order keeps the order of use.
    [[nodiscard]] std::vector<ImageEditorBrushPreset> filteredPresets(
        const std::vector<ImageEditorBrushPreset>& presets) const;
};

} // namespace nilt
