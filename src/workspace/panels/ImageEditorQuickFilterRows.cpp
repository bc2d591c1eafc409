/*
 * Builds the quick control rows of a filter and converts their values to texts and slider
 * positions. rows() writes out two filters by hand and collects the rest from the shared control
 * table. The read and write functions of a row take the state as an argument, so a row holds no
 * tie to one state. position() and valueAtPosition() translate between values and whole steps
 * counted from the minimum.
 */
#include "workspace/panels/ImageEditorQuickFilterRows.h"

#include "editor/state/ImageEditorFilterControlTable.h"
#include "platform/L10n.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>

namespace nilt::ImageEditorQuickFilterRows {
namespace {

using State = ImageEditorFilterControlsState;
using Placement = ImageEditorQuickFilterPlacement;

// By ImageEditorFilterValueRule: whole, × 100 (no quick row uses it), one
// decimal, signed.
constexpr Argument quickArguments[] = {Argument::whole, Argument::whole, Argument::oneDecimal, Argument::signedWhole};

// The inspector's identifier with "quick-" after "image-editor-filter-".
QString quickIdentifier(const char* identifier)
{
    // The insertion point is the length of the prefix, so the identifier must begin with it:
    // "image-editor-filter-size" would become "image-editor-filter-quick-size".
    QString text = QLatin1String(identifier);
    return text.insert(int(std::strlen("image-editor-filter-")), QLatin1String("quick-"));
}

} // namespace

std::vector<Row> rows(ImageEditorFilter filter)
{
    using F = ImageEditorFilter;
    switch (filter) {
    case F::median:
        // No minimum or maximum is given, so the defaults of Row apply. A step of 0.05 moves the
        // shown percentage by 5.
        return {Row{.labelKey = QStringLiteral("imageEditor.option.strength"),
                    .argument = Argument::percent,
                    .read = [](const State& s) { return s.filterIntensity.get(); },
                    .write = [](State& s, double v) { s.filterIntensity = v; },
                    .step = 0.05,
                    .valueWidth = 36,
                    .identifier = QStringLiteral("image-editor-filter-quick-median-strength")}};
    case F::findEdges:
        // A text row sets neither read nor write, so check the kind before calling them.
        return {Row{.kind = Kind::text,
                    .labelKey = QStringLiteral("imageEditor.filter.noAdjustableParameters"),
                    .identifier = QStringLiteral("image-editor-filter-quick-no-adjustable-parameters")}};
    default:
        break;
    }
    std::vector<Row> found;
    forEachFilterSettingControl([&](auto, const ImageEditorFilterSettingField& field, const auto& control) {
        const ImageEditorFilterSettingRow& row = field.row;
        // This return leaves only the callback, so the walk goes on with the next control.
        if (row.quick == Placement::none || !field.rowShownBy().contains(filter))
            return;
        // quickArguments is indexed by the numeric value of the rule, so its order must follow
        // that enum.
        Row built{.kind = row.quick == Placement::axis ? Kind::axis : Kind::slider,
                  .labelKey = QLatin1String(row.labelKey),
                  .valueKey = QLatin1String(row.valueKey),
                  .argument = quickArguments[int(row.rule)],
                  .minimum = field.number.edited.lower,
                  .maximum = field.number.edited.upper,
                  .step = field.number.step,
                  .valueWidth = row.quickValueWidth,
                  .identifier = quickIdentifier(row.identifier)};
        // A control with `shown` is read and written through that accessor, ahead of its raw
        // member. Otherwise only a published double is bound, which is decided at compile time,
        // and a member of another type leaves read and write unset. The member pointers are
        // captured by value because `control` is just a reference passed to the callback.
        if (const auto shown = control.shown) {
            built.read = [shown](const State& s) { return (s.*shown).get(); };
            built.write = [shown](State& s, double v) { (s.*shown).set(v); };
        } else if constexpr (std::is_same_v<decltype(control.member), Published<double> State::*>) {
            const auto member = control.member;
            built.read = [member](const State& s) { return (s.*member).get(); };
            built.write = [member](State& s, double v) { s.*member = v; };
        }
        found.push_back(std::move(built));
    });
    return found;
}

QString valueText(const Row& row, double value)
{
    // A derived value may be anything a damaged setting gives; texts show a
    // number, never an integer conversion of NaN.
    if (!std::isfinite(value))
        value = 0;
    // The limit keeps the conversion to a 64-bit integer defined for huge values. Halves round
    // away from zero, so 2.5 shows as +3 under signedWhole.
    const double rounded = std::clamp(std::round(value), -1e15, 1e15);
    switch (row.argument) {
    case Argument::whole:
        return L10n::format(row.valueKey, qint64(rounded));
    case Argument::oneDecimal:
        return L10n::format(row.valueKey, QString::asprintf("%.1f", value));
    case Argument::signedWhole:
        return L10n::format(row.valueKey, QString::asprintf("%+lld", static_cast<long long>(rounded)));
    case Argument::percent:
        // Scaled before rounding, so 0.05 gives "5%"; valueKey is not used here.
        return QStringLiteral("%1%").arg(qint64(std::clamp(std::round(value * 100), -1e15, 1e15)));
    }
    return {};
}

// Counts steps, not stops: 0 to 1 by 0.05 gives 20, so positions run from 0 to 20. The step must
// not be zero.
int positionCount(const Row& row) { return int(std::lround((row.maximum - row.minimum) / row.step)); }

int position(const Row& row, double value)
{
    // Needed before the clamp, which would pass NaN on to the integer conversion.
    if (!std::isfinite(value))
        return 0;
    // With minimum 0 and step 0.05, the value 0.52 is 10.4 steps and lands on position 10.
    const double steps = std::round((std::clamp(value, row.minimum, row.maximum) - row.minimum) / row.step);
    return int(steps);
}

double valueAtPosition(const Row& row, int position)
{
    // Positions outside the slider give the value at the nearer end. Position 3 with minimum 0 and
    // step 0.1 gives 0.3 and not 0.30000000000000004.
    const int clamped = std::clamp(position, 0, positionCount(row));
    // Rounded to 1e-9 so tenths land on their decimal value.
    return std::round((row.minimum + clamped * row.step) * 1e9) / 1e9;
}

} // namespace nilt::ImageEditorQuickFilterRows
