#include "editor/state/ImageEditorFilterControlsState.h"

#include "document/filters/ImageEditorFilterSettingFields.h"

#include <algorithm>

namespace nilt {

namespace {

// clamp(x, lo...hi): a value above hi, or not a number, becomes hi; then a
// value below lo becomes lo. A value in range stays as it is, −0 included.
double clampedUpperFirst(double value, NumberRange range)
{
    if (!(value <= range.upper))
        value = range.upper;
    if (value < range.lower)
        value = range.lower;
    return value;
}

} // namespace

ImageEditorFilterControlsState::ImageEditorFilterControlsState(ObservableObject* owner,
                                                               const Published<ImageEditorDocument>& document)
    : ImageEditorFilterControlsState(owner, document, filterSettingFields())
{}

ImageEditorFilterControlsState::ImageEditorFilterControlsState(ObservableObject* owner,
                                                               const Published<ImageEditorDocument>& document,
                                                               std::span<const ImageEditorFilterSettingField> fields)
    : owner_(owner),
      document_(document),
      fields_(fields)
{
    // The settings table's own fields have their typed controls above.
    Q_ASSERT(fields.size() >= filterSettingFieldCount);
    for (std::size_t index = 0; index < fields.size(); ++index) {
        if (index < filterSettingFieldCount) {
            Q_ASSERT(fields[index].key == filterSettingFields()[index].key);
            continue;
        }
        Q_ASSERT(fields[index].number.step > 0);
        added_.push_back(std::make_unique<AddedControl>(*this, fields[index]));
    }
    selectedFilter.setChangeHandlerWithOld(
        [this](const ImageEditorFilter& previous) { selectedFilterDidChange(previous); });
}

ImageEditorFilterControlsState::AddedControl::AddedControl(ImageEditorFilterControlsState& state,
                                                           const ImageEditorFilterSettingField& field)
    : key(field.key),
      control(state.owner_, group),
      shown(state.effective(control, {&field.absent, &field.number, nullptr}))
{}

ImageEditorFilterControlsState::Override* ImageEditorFilterControlsState::addedOverride(QLatin1StringView key)
{
    for (const std::unique_ptr<AddedControl>& added : added_) {
        if (added->key == key)
            return &added->control;
    }
    return nullptr;
}

ComputedProperty<double>* ImageEditorFilterControlsState::addedShown(QLatin1StringView key)
{
    for (const std::unique_ptr<AddedControl>& added : added_) {
        if (added->key == key)
            return &added->shown;
    }
    return nullptr;
}

double ImageEditorFilterControlsState::filterLiquifyPushPixelScale() const
{
    const QSizeF size = canvasSize();
    double base = std::min(size.width(), size.height()) * 0.45;
    if (!(base >= 2))
        base = 2;
    return base * 0.42 * filterIntensity.get();
}

double ImageEditorFilterControlsState::derivedValue(const OverrideRule& rule) const
{
    // Products are evaluated left to right in the order the panels' formulas
    // are written, so each value is exactly its formula's: × 1 changes
    // nothing, and a zero offset is not added (−0 stays −0).
    const ImageEditorFilterStandIn& absent = *rule.standIn;
    const double strength = absent.followsStrength ? filterIntensity.get() : 1;
    const double times = rule.times ? (this->*rule.times).get() : 1;
    double value = 0;
    switch (absent.extent) {
    case ImageEditorFilterStandInExtent::one:
        value = times * strength * absent.factor;
        break;
    case ImageEditorFilterStandInExtent::halfCanvasWidth:
        value = times * canvasSize().width() * 0.5 * strength * absent.factor;
        break;
    case ImageEditorFilterStandInExtent::halfCanvasHeight:
        value = times * canvasSize().height() * 0.5 * strength * absent.factor;
        break;
    case ImageEditorFilterStandInExtent::pushReach:
        // The push pixel scale holds the strength already.
        value = filterLiquifyPushPixelScale() * times * absent.factor;
        break;
    }
    if (absent.offset != 0)
        value += absent.offset;
    // One that follows a plain control alone (the unsharp radius and
    // threshold) is not clamped: only a written override is.
    return absent.followsStrength ? clampedUpperFirst(value, rule.setting->stored) : value;
}

ComputedProperty<double> ImageEditorFilterControlsState::effective(Override ImageEditorFilterControlsState::*override)
{
    return effective(this->*override, overrideRule(override));
}

ComputedProperty<double> ImageEditorFilterControlsState::effective(Override& override, OverrideRule rule)
{
    return {[this, &override, rule] {
                if (const std::optional<double>& stored = override.get())
                    return *stored;
                return derivedValue(rule);
            },
            [&override, rule](double value) { override.set(clampedUpperFirst(value, rule.setting->edited)); }};
}

} // namespace nilt
