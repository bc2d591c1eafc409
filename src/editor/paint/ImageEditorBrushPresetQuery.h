#pragma once

#include "editor/paint/ImageEditorBrushPreset.h"
#include "editor/paint/ImageEditorBrushPresetPanelSettings.h"

#include <QString>
#include <QStringView>

#include <optional>
#include <set>
#include <vector>

namespace nilt {

// The search field's small language: plain words match display names, and
// `field:[op]number[px|%]` tokens constrain one number of a preset, e.g.
// `soft size:>=20px hardness:<50%`. Nothing here fails: a token that is not a
// well-formed constraint is a name word.
enum class ImageEditorBrushPresetSearchField { size, hardness, flow, spacing, roundness, angle, smoothing };

template <>
struct EnumNames<ImageEditorBrushPresetSearchField> {
    static constexpr std::array<std::string_view, 7> names{"size",      "hardness", "flow",     "spacing",
                                                           "roundness", "angle",    "smoothing"};
};

enum class ImageEditorBrushPresetSearchComparison { equal, lessThan, lessThanOrEqual, greaterThan, greaterThanOrEqual };

// The preset's number for the field, in the unit a user types (hardness in
// percent).
[[nodiscard]] double searchValue(ImageEditorBrushPresetSearchField field, const ImageEditorBrushPreset& preset);
// `equal` allows a difference of 1e-6; the others compare exactly.
[[nodiscard]] bool evaluate(ImageEditorBrushPresetSearchComparison comparison, double presetValue, double value);

struct ImageEditorBrushPresetSearchConstraint {
    ImageEditorBrushPresetSearchField field = ImageEditorBrushPresetSearchField::size;
    ImageEditorBrushPresetSearchComparison comparison = ImageEditorBrushPresetSearchComparison::equal;
    double value = 0; // always finite

    static std::optional<ImageEditorBrushPresetSearchConstraint> parse(QStringView token);
    [[nodiscard]] bool matches(const ImageEditorBrushPreset& preset) const;

    friend bool operator==(const ImageEditorBrushPresetSearchConstraint&,
                           const ImageEditorBrushPresetSearchConstraint&) = default;
};

struct ImageEditorBrushPresetSearchExpression {
    std::vector<QString> nameTerms; // as typed, quotes removed
    std::vector<ImageEditorBrushPresetSearchConstraint> constraints;

    static ImageEditorBrushPresetSearchExpression parse(QStringView text);
    // Every name word inside the display name (ignoring case and accents)
    // and every constraint holds.
    [[nodiscard]] bool matches(const ImageEditorBrushPreset& preset) const;

    friend bool operator==(const ImageEditorBrushPresetSearchExpression&,
                           const ImageEditorBrushPresetSearchExpression&) = default;
};

// `text` with case and accents folded away, the form the search and the
// name sort compare.
[[nodiscard]] QString brushPresetSearchFolded(const QString& text);

// A stable name sort (equal names keep their incoming order in both
// directions); `catalog` keeps the list as it is.
[[nodiscard]] std::vector<ImageEditorBrushPreset> sorted(ImageEditorBrushPresetSortOrder order,
                                                         std::vector<ImageEditorBrushPreset> presets);

// What the preset manager lists. The preset lists handed in are in
// catalogue order (built-in, then custom), each id once.
struct ImageEditorBrushPresetQuery {
    QString searchText;
    ImageEditorBrushPresetScope scope = ImageEditorBrushPresetScope::all;
    ImageEditorBrushPresetCollection collection = ImageEditorBrushPresetCollection::all;
    ImageEditorBrushPresetSortOrder sortOrder = ImageEditorBrushPresetSortOrder::catalog;
    std::set<QString> favoriteIDs;
    std::vector<QString> recentIDs; // most recent first

    // Collection, then scope, name words and constraints, then the sort.
    [[nodiscard]] std::vector<ImageEditorBrushPreset>
    filteredPresets(const std::vector<ImageEditorBrushPreset>& presets) const;
    // As filtered, but in the `all` collection the built-in presets come
    // first as a group, so a name sort never mixes the two kinds there.
    [[nodiscard]] std::vector<ImageEditorBrushPreset>
    visiblePresets(const std::vector<ImageEditorBrushPreset>& presets) const;
    [[nodiscard]] std::vector<QString> visibleCustomPresetIDs(const std::vector<ImageEditorBrushPreset>& presets) const;
    [[nodiscard]] std::vector<QString>
    selectedVisibleCustomPresetIDs(const std::vector<ImageEditorBrushPreset>& presets,
                                   const std::set<QString>& selectedIDs) const;
    // `id` while a visible preset has it, else the first visible one.
    [[nodiscard]] std::optional<QString> visibleSelectionID(const std::vector<ImageEditorBrushPreset>& presets,
                                                            const std::optional<QString>& id) const;

    friend bool operator==(const ImageEditorBrushPresetQuery&, const ImageEditorBrushPresetQuery&) = default;
};

} // namespace nilt
