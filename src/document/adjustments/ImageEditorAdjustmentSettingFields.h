#pragma once

#include "document/ImageEditorAdjustment.h"
#include "document/adjustments/ImageEditorAdjustmentChannel.h"
#include "document/adjustments/ImageEditorAdjustmentSettings.h"
#include "document/adjustments/ImageEditorAdjustmentValueText.h"
#include "platform/NumberSetting.h"

#include <QLatin1StringView>

#include <cstdint>
#include <tuple>
#include <type_traits>

namespace nilt {

// The row an adjustment editor shows for a field: a slider for a number, a
// check box for a flag, a picker for a choice. No title key, no row of its
// own (levels and curves are edited through their channel). The channel
// mixer's four rows follow the shown output; the monochrome weights carry
// them. A caption heads the section this row opens; a custom row shows while
// the kind's preset is the custom one.
struct ImageEditorAdjustmentSettingRow {
    const char* titleKey = nullptr;
    ImageEditorAdjustmentValueText text = ImageEditorAdjustmentValueText::percent;
    const char* caption = nullptr;
    bool custom = false;
};

// How the layer value summary shows a field, as an argument of the kind's
// text "imageEditor.properties.<kind>LayerValue" in the table's order.
enum class ImageEditorAdjustmentSummaryText : std::uint8_t {
    none,
    percent, // × 100, rounded
    rounded,
    number, // as it is, for the text's own format
    title, // a choice's title
    loadedTableName, // a valid cube's name, in place of the custom preset's title
    keyVariant, // a flag: while on, `variant` goes before "LayerValue" in the key
};

struct ImageEditorAdjustmentSettingSummary {
    ImageEditorAdjustmentSummaryText text = ImageEditorAdjustmentSummaryText::none;
    const char* variant = nullptr;
    bool onlyInVariant = false;
};

// How a script sets a field: by its stored key or another one, with the
// automation schema's description (none for the curve point lists, which
// share one schema). A field no script sets is the panel's alone.
struct ImageEditorAdjustmentSettingScript {
    bool scripted = false;
    const char* description = nullptr;
    QLatin1StringView key{}; // empty: the stored key
};

// One stored field of the adjustment settings, declared once: the stored
// key, the kind that reads it, the range and step of a plain number (none
// where `normalized` has a rule of its own, or for what is no number), its
// place in a channel, the editor's row, the summary's argument and how a
// script sets it.
struct ImageEditorAdjustmentSettingField {
    QLatin1StringView key{};
    ImageEditorAdjustment kind{};
    NumberSetting number{};
    ImageEditorAdjustmentChannelPlace place{};
    ImageEditorAdjustmentSettingRow row{};
    ImageEditorAdjustmentSettingSummary summary{};
    ImageEditorAdjustmentSettingScript script{};

    [[nodiscard]] constexpr bool ranged() const { return number.step > 0; }
    // The key a script sets the field by; empty for none.
    [[nodiscard]] constexpr QLatin1StringView scriptKey() const
    {
        if (!script.scripted)
            return {};
        return script.key.size() ? script.key : key;
    }
};

template <typename Member>
struct ImageEditorAdjustmentSettingEntry {
    Member ImageEditorAdjustmentSettings::*member;
    ImageEditorAdjustmentSettingField field;
};

namespace ImageEditorAdjustmentSettingTable {

using A = ImageEditorAdjustment;
using V = ImageEditorAdjustmentValueText;
using Ch = ImageEditorAdjustmentChannel;
using P = ImageEditorAdjustmentChannelValue;
using Sum = ImageEditorAdjustmentSummaryText;

// Ranges shared by a family of fields.
inline constexpr NumberSetting curvesTone = numberSetting(-1, 1, 0.05);
inline constexpr NumberSetting colorBalanceShift = numberSetting(-1, 1, 0.05);
inline constexpr NumberSetting blackWhiteMix = numberSetting(0, 2, 0.05);
inline constexpr NumberSetting channelMixerWeight = numberSetting(-2, 2, 0.05);
inline constexpr NumberSetting channelMixerConstant = numberSetting(-1, 1, 0.05);
inline constexpr NumberSetting fraction = numberSetting(0, 1, 0.05);

constexpr ImageEditorAdjustmentSettingScript scripted(const char* description, QLatin1StringView key = {})
{
    return {true, description, key};
}

template <typename Member>
constexpr ImageEditorAdjustmentSettingEntry<Member> entry(Member ImageEditorAdjustmentSettings::*member,
                                                          ImageEditorAdjustmentSettingField field)
{
    return {member, field};
}

#define NILT_ADJUSTMENT_FIELD(name, ...)                                                                               \
    entry(&ImageEditorAdjustmentSettings::name,                                                                        \
          ImageEditorAdjustmentSettingField{.key = QLatin1StringView(#name), __VA_ARGS__}),

// Every stored field, in the order the editors show them.
inline constexpr std::tuple fields{
#include "document/adjustments/ImageEditorAdjustmentSettingFields.def"
};

#undef NILT_ADJUSTMENT_FIELD

} // namespace ImageEditorAdjustmentSettingTable

// `visit(member, field)` for every stored field, in the table's order.
template <typename Visit>
constexpr void forEachAdjustmentSettingField(Visit&& visit)
{
    std::apply([&](const auto&... entry) { (visit(entry.member, entry.field), ...); },
               ImageEditorAdjustmentSettingTable::fields);
}

// The declaration of `member`.
template <typename T>
constexpr const ImageEditorAdjustmentSettingField& adjustmentSettingField(T ImageEditorAdjustmentSettings::*member)
{
    const ImageEditorAdjustmentSettingField* found = nullptr;
    forEachAdjustmentSettingField([&](auto declared, const ImageEditorAdjustmentSettingField& field) {
        if constexpr (std::is_same_v<decltype(declared), T ImageEditorAdjustmentSettings::*>) {
            if (declared == member)
                found = &field;
        }
    });
    return *found;
}

// The field of type T at `place`; null when there is none.
template <typename T>
constexpr T ImageEditorAdjustmentSettings::*adjustmentSettingAt(ImageEditorAdjustmentChannelPlace place)
{
    T ImageEditorAdjustmentSettings::*found = nullptr;
    forEachAdjustmentSettingField([&](auto member, const ImageEditorAdjustmentSettingField& field) {
        if constexpr (std::is_same_v<decltype(member), T ImageEditorAdjustmentSettings::*>) {
            if (field.place.channel == place.channel && field.place.value == place.value)
                found = member;
        }
    });
    return found;
}

// One channel's curve: its anchors' offsets and its point list.
struct ImageEditorAdjustmentCurveFields {
    double ImageEditorAdjustmentSettings::*shadows;
    double ImageEditorAdjustmentSettings::*midtones;
    double ImageEditorAdjustmentSettings::*highlights;
    std::vector<ImageEditorCurveControlPoint> ImageEditorAdjustmentSettings::*points;
};

constexpr ImageEditorAdjustmentCurveFields adjustmentCurveFields(ImageEditorAdjustmentChannel channel)
{
    using P = ImageEditorAdjustmentChannelValue;
    return {adjustmentSettingAt<double>({channel, P::shadows}), adjustmentSettingAt<double>({channel, P::midtones}),
            adjustmentSettingAt<double>({channel, P::highlights}),
            adjustmentSettingAt<std::vector<ImageEditorCurveControlPoint>>({channel, P::controlPoints})};
}

} // namespace nilt
