#pragma once

#include "document/filters/ImageEditorFilter.h"
#include "document/filters/ImageEditorFilterSettings.h"
#include "platform/NumberSetting.h"

#include <QLatin1StringView>

#include <array>
#include <cstdint>
#include <span>
#include <tuple>

namespace nilt {

// The filters that read a field, one bit per filter.
struct ImageEditorFilterSet {
    std::uint32_t bits;

    template <typename... Filters>
    static constexpr ImageEditorFilterSet of(Filters... filters)
    {
        return {((std::uint32_t(1) << unsigned(filters)) | ...)};
    }
    [[nodiscard]] constexpr bool contains(ImageEditorFilter filter) const { return (bits >> unsigned(filter)) & 1; }
};

// How a panel writes a number beside its slider.
enum class ImageEditorFilterValueRule {
    integer, // rounded half away from zero
    integerTimes100, // the value × 100, rounded
    oneDecimal, // "%.1f" in the C locale, as a text
    signedInteger, // "%+d" of the rounded value, as a text
};

enum class ImageEditorQuickFilterPlacement { none, slider, axis };

// The row the inspector (and maybe the quick filter panel) shows for a
// field: a slider for a number, a picker of its cases for a choice, a check
// box for a flag. No label key, no row.
struct ImageEditorFilterSettingRow {
    const char* labelKey = nullptr;
    const char* valueKey = nullptr;
    ImageEditorFilterValueRule rule = ImageEditorFilterValueRule::integer;
    // A picker's: its fixed width, 8 from its label; none: it fills the row.
    int valueWidth = 0;
    // "image-editor-filter-<name>"; the quick panel's row has "quick-" after
    // "filter-". nullptr: the row has none.
    const char* identifier = nullptr;
    bool identifiesSlider = false; // the inspector names the slider, not the row
    ImageEditorQuickFilterPlacement quick = ImageEditorQuickFilterPlacement::none;
    int quickValueWidth = 0;
    ImageEditorFilterSet shownBy{}; // none: the filters that read the field
    // A flag's box: the key of the first slider row it governs, which it sits
    // before and enables with the rest of its filter's rows; empty: it sits
    // after the filter's rows and governs none.
    QLatin1StringView governsFrom{};
    int textPoints = 0; // a flag's text size; 0: the inspector's own
};

// The automation schema's description: the text alone, or followed by
// " from <lower> to <upper>" of the stored range and the unit.
struct ImageEditorFilterSettingDescription {
    const char* text = nullptr;
    const char* unit = nullptr; // nullptr: the text alone
    bool withEditedRange = false; // then "; the UI uses <lower> to <upper>"
};

// What stands in for an optional field a record leaves out: (the strength,
// if it follows it, × `times`, if any) × factor × extent + offset; a flag is
// on for a nonzero offset, a choice takes its first case. The summary reads
// every one and clamps it into the stored range if asked; a control loaded
// from a record reads it too (rounded into the stored range when it follows
// the strength), and an override's panel shows it live while the override
// is none (clamped into the stored range when it follows the strength).
enum class ImageEditorFilterStandInExtent : std::uint8_t {
    one,
    halfCanvasWidth,
    halfCanvasHeight,
    pushReach, // the reach of a liquify push across the selected layer
};

struct ImageEditorFilterStandIn {
    bool followsStrength = false;
    double ImageEditorFilterSettings::*times = nullptr;
    double factor = 1;
    ImageEditorFilterStandInExtent extent = ImageEditorFilterStandInExtent::one;
    double offset = 0;
    bool clamped = false;

    // Left to right as written, so the value is exactly the formula's.
    [[nodiscard]] constexpr double value(double strength, double timesValue = 1, double extentValue = 1) const
    {
        if (!followsStrength && !times)
            return offset;
        return (followsStrength ? strength : 1) * timesValue * factor * extentValue + offset;
    }
    [[nodiscard]] constexpr bool flag() const { return offset != 0; }
};

// How the smart filter summary shows a field, as an argument of its filter's
// text in the table's order (a `last` one after the others); a variant,
// while the field is present, follows the filter's name in the text key. A
// needed field left out gives the filter's generic text.
enum class ImageEditorFilterSummaryText : std::uint8_t { none, value, choice, flag, variant };

struct ImageEditorFilterSettingSummary {
    ImageEditorFilterSummaryText text = ImageEditorFilterSummaryText::none;
    ImageEditorFilterValueRule rule = ImageEditorFilterValueRule::integer;
    bool needed = false;
    const char* on = nullptr; // a flag's text keys, or the variant
    const char* off = nullptr;
    bool last = false;
    ImageEditorFilterSet shownBy{}; // none: the filters that read the field
};

// One stored field of the filter settings, declared once: the stored and the
// automation key, the filters whose settings take it (every filter for a
// normalised fraction), the range and step of a number, the schema's
// description, the panels' row, what stands in for it when absent and the
// summary's argument.
struct ImageEditorFilterSettingField {
    QLatin1StringView key{};
    QLatin1StringView scriptKey{}; // empty: the stored key
    ImageEditorFilterSet readBy{};
    NumberSetting number{};
    ImageEditorFilterSettingDescription description{};
    ImageEditorFilterSettingRow row{};
    ImageEditorFilterStandIn absent{};
    ImageEditorFilterSettingSummary summary{};

    [[nodiscard]] constexpr QLatin1StringView automationKey() const { return scriptKey.size() ? scriptKey : key; }
    [[nodiscard]] constexpr ImageEditorFilterSet rowShownBy() const { return row.shownBy.bits ? row.shownBy : readBy; }
    [[nodiscard]] constexpr ImageEditorFilterSet summaryShownBy() const
    {
        return summary.shownBy.bits ? summary.shownBy : readBy;
    }
};

template <typename Member>
struct ImageEditorFilterSettingEntry {
    Member ImageEditorFilterSettings::*member;
    ImageEditorFilterSettingField field;
};

namespace ImageEditorFilterSettingTable {

using F = ImageEditorFilter;
using R = ImageEditorFilterValueRule;
using Q = ImageEditorQuickFilterPlacement;
inline constexpr ImageEditorFilterSet everyFilter{~std::uint32_t(0)};

template <typename... Filters>
constexpr ImageEditorFilterSet only(Filters... filters)
{
    return ImageEditorFilterSet::of(filters...);
}

using Sum = ImageEditorFilterSummaryText;
using X = ImageEditorFilterStandInExtent;
using S = ImageEditorFilterSettings;

constexpr ImageEditorFilterStandIn constant(double value) { return {.offset = value}; }
constexpr ImageEditorFilterStandIn strength(double factor, double offset = 0, bool clamped = false)
{
    return {.followsStrength = true, .factor = factor, .offset = offset, .clamped = clamped};
}
constexpr ImageEditorFilterStandIn strengthTimes(double S::*times, double factor, X extent = X::one)
{
    return {.followsStrength = true, .times = times, .factor = factor, .extent = extent};
}
constexpr ImageEditorFilterStandIn fieldTimes(double S::*times, double factor)
{
    return {.times = times, .factor = factor};
}

constexpr ImageEditorFilterSettingSummary shown(R rule, ImageEditorFilterSet shownBy = {})
{
    return {.text = Sum::value, .rule = rule, .shownBy = shownBy};
}
constexpr ImageEditorFilterSettingSummary needed(R rule) { return {.text = Sum::value, .rule = rule, .needed = true}; }
constexpr ImageEditorFilterSettingSummary flag(const char* on, const char* off, bool last = false)
{
    return {.text = Sum::flag, .on = on, .off = off, .last = last};
}

template <typename Member>
constexpr ImageEditorFilterSettingEntry<Member> entry(Member ImageEditorFilterSettings::*member,
                                                      ImageEditorFilterSettingField field)
{
    return {member, field};
}

#define NILT_FILTER_FIELD(name, Name, type, control, start, ...)                                                       \
    entry(&ImageEditorFilterSettings::name,                                                                            \
          ImageEditorFilterSettingField{.key = QLatin1StringView(#name), __VA_ARGS__}),

// The stored fields in writing order; the rendering scale is never stored.
inline constexpr std::tuple fields{
#include "document/filters/ImageEditorFilterSettingFields.def"
};

#undef NILT_FILTER_FIELD

} // namespace ImageEditorFilterSettingTable

inline constexpr std::size_t filterSettingFieldCount =
    std::tuple_size_v<decltype(ImageEditorFilterSettingTable::fields)>;

// The fields alone, in writing order, for a reader that walks a table at run
// time (one a caller may extend, as the filter controls take).
inline constexpr auto filterSettingFieldArray =
    std::apply([](const auto&... entry) { return std::array{entry.field...}; }, ImageEditorFilterSettingTable::fields);
[[nodiscard]] constexpr std::span<const ImageEditorFilterSettingField> filterSettingFields()
{
    return filterSettingFieldArray;
}

// `visit(member, field)` for every stored field, in writing order.
template <typename Visit>
constexpr void forEachFilterSettingField(Visit&& visit)
{
    std::apply([&](const auto&... entry) { (visit(entry.member, entry.field), ...); },
               ImageEditorFilterSettingTable::fields);
}

} // namespace nilt
