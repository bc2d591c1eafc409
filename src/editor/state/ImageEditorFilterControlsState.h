#pragma once

#include "document/ImageEditorDocument.h"
#include "document/filters/ImageEditorAddNoiseDistribution.h"
#include "document/filters/ImageEditorFilter.h"
#include "document/filters/ImageEditorFilterApplication.h"
#include "document/filters/ImageEditorFilterSettings.h"
#include "document/filters/ImageEditorOffsetUndefinedAreaMode.h"
#include "editor/ComputedProperty.h"
#include "editor/ImageEditorStateGroup.h"
#include "editor/Published.h"
#include "platform/NumberSetting.h"

#include <QUuid>

#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <variant>
#include <vector>

namespace nilt {

struct ImageEditorFilterSettingField;
struct ImageEditorFilterStandIn;

// The filter panel's working values: the chosen filter, its strength and
// one control per filter parameter, made from the filter settings table
// (ImageEditorFilterSettingFields.def). Each per-filter control holds the
// filter settings field of the same name without the `filter` prefix.
//
// Parameters shown in pixels, percent, degrees or levels are optional
// overrides: none means "follow the strength", and the panel shows a value
// derived from the strength (and for most a normalised control or the
// canvas size) through the `effective...` properties below. Choosing another
// filter clears the overrides, so the new filter starts from derived values.
struct ImageEditorFilterControlsState {
    // The canvas size of `document` scales the offset and liquify push
    // parameters.
    ImageEditorFilterControlsState(ObservableObject* owner, const Published<ImageEditorDocument>& document);
    // Made from `fields`: the settings table's fields, in its order, then any
    // the caller adds. An added field is a number parameter the settings
    // record does not hold (as a test's row), so it is never stored: it
    // has an override here, which the panels show as its stand-in while it
    // is none, and which a choice of filter clears.
    ImageEditorFilterControlsState(ObservableObject* owner, const Published<ImageEditorDocument>& document,
                                   std::span<const ImageEditorFilterSettingField> fields);
    ImageEditorFilterControlsState(const ImageEditorFilterControlsState&) = delete;
    ImageEditorFilterControlsState& operator=(const ImageEditorFilterControlsState&) = delete;

    using Override = Published<std::optional<double>>;

    // What the panels show for an override while it is none: its field's
    // stand-in over the controls (the strength, the control of the stand-in's
    // `times` field, the canvas), clamped into the field's stored range when
    // it follows the strength. A write is clamped to the edited range.
    struct OverrideRule {
        const ImageEditorFilterStandIn* standIn = nullptr;
        const NumberSetting* setting = nullptr;
        Published<double> ImageEditorFilterControlsState::*times = nullptr;
    };
    // The rule of the field the control table pairs `override` with (defined
    // beside that table).
    static OverrideRule overrideRule(Override ImageEditorFilterControlsState::*override);
    [[nodiscard]] double derivedValue(const OverrideRule& rule) const;

    // The table the controls were made from.
    [[nodiscard]] std::span<const ImageEditorFilterSettingField> fields() const { return fields_; }
    // An added field's override, and what the panels show and write for it;
    // nullptr for a key the table adds no field of.
    [[nodiscard]] Override* addedOverride(QLatin1StringView key);
    [[nodiscard]] ComputedProperty<double>* addedShown(QLatin1StringView key);

private:
    // Declared first: the published members below are built with them.
    ObservableObject* owner_;
    const Published<ImageEditorDocument>& document_;
    static constexpr int group = groupIndex(ImageEditorStateGroup::filterControls);

public:
    // Has an observer: a real change clears the overrides (and `findEdges`
    // sets the strength to 1).
    Published<ImageEditorFilter> selectedFilter{owner_, group, ImageEditorFilter::gaussianBlur};
    // A request counter: an operation that wants the panel shown adds 1.
    Published<std::int64_t> filterPanelPresentationRequest{owner_, group, 0};
    Published<std::optional<ImageEditorFilterApplication>> lastAppliedFilter{owner_, group};
    // The smart filter whose settings are loaded; none for a new filter or a
    // filter layer.
    Published<std::optional<QUuid>> loadedSmartFilterID{owner_, group};
    Published<double> filterIntensity{owner_, group, 0.5};

    // One control per field of the filter settings table, made from its row:
    // `filter<Name>`, of the field's type, its value's, or an Override.
#define NILT_FILTER_CONTROL_plain(type, Name, start) Published<type> filter##Name{owner_, group, start};
#define NILT_FILTER_CONTROL_standIn(type, Name, start) Published<type> filter##Name{owner_, group, start};
#define NILT_FILTER_CONTROL_override(type, Name, start) Override filter##Name{owner_, group};
#define NILT_FILTER_CONTROL_shown(type, Name, start) Override filter##Name{owner_, group};
#define NILT_FILTER_FIELD(name, Name, type, control, start, ...) NILT_FILTER_CONTROL_##control(type, Name, start)
#include "document/filters/ImageEditorFilterSettingFields.def"
#undef NILT_FILTER_FIELD
#undef NILT_FILTER_CONTROL_plain
#undef NILT_FILTER_CONTROL_standIn
#undef NILT_FILTER_CONTROL_override
#undef NILT_FILTER_CONTROL_shown

    // --- the parameters as the panels show them ----------------------------
    // Reading gives the override exactly as stored when it is set, else the
    // derived value; writing stores the clamped value in the override (NaN
    // takes the upper end). Nothing is rounded. These publish nothing
    // themselves: views follow the override, the strength, the normalised
    // control and the document.
    // `effectiveFilter<Name>` for each override the table's row shows.
#define NILT_FILTER_SHOWN_plain(Name)
#define NILT_FILTER_SHOWN_standIn(Name)
#define NILT_FILTER_SHOWN_override(Name)
#define NILT_FILTER_SHOWN_shown(Name)                                                                                  \
    ComputedProperty<double> effectiveFilter##Name = effective(&ImageEditorFilterControlsState::filter##Name);
#define NILT_FILTER_FIELD(name, Name, type, control, start, ...) NILT_FILTER_SHOWN_##control(Name)
#include "document/filters/ImageEditorFilterSettingFields.def"
#undef NILT_FILTER_FIELD
#undef NILT_FILTER_SHOWN_plain
#undef NILT_FILTER_SHOWN_standIn
#undef NILT_FILTER_SHOWN_override
#undef NILT_FILTER_SHOWN_shown

    // The pixels a normalised liquify push of 1 moves at the current
    // strength: max(min(W, H) × 0.45, 2) × 0.42 × strength, where a value
    // below 2 or not a number takes 2.
    [[nodiscard]] double filterLiquifyPushPixelScale() const;

private:
    QSizeF canvasSize() const { return document_.get().canvasSize; }
    ComputedProperty<double> effective(Override ImageEditorFilterControlsState::*override);
    ComputedProperty<double> effective(Override& override, OverrideRule rule);
    void selectedFilterDidChange(ImageEditorFilter previous);

    struct AddedControl {
        AddedControl(ImageEditorFilterControlsState& state, const ImageEditorFilterSettingField& field);
        QLatin1StringView key;
        Override control;
        ComputedProperty<double> shown;
    };
    std::span<const ImageEditorFilterSettingField> fields_;
    // Held apart: the shown values hold their override's address.
    std::vector<std::unique_ptr<AddedControl>> added_;
};

} // namespace nilt
