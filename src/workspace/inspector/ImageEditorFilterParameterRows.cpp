/*
 * Builds the slider rows of the inspector's filter sections and reads, writes and formats their
 * values. rowTable makes the fixed rows once, rowsOf adds the extra fields of one control state,
 * and rowsFor picks the rows of one filter. value and setValue follow a row's binding to the
 * number behind it. The emboss strength is appended by hand and must stay last, because rowsOf
 * cuts it off and puts it back by position.
 */
#include "workspace/inspector/ImageEditorFilterParameterRows.h"

#include "editor/state/ImageEditorFilterControlTable.h"
#include "platform/L10n.h"
#include "workspace/inspector/ImageEditorInspectorNumbers.h"

#include <type_traits>
#include <utility>

namespace nilt::ImageEditorFilterParameterRows {
namespace {

using F = ImageEditorFilter;
using S = ImageEditorFilterControlsState;
using R = ValueRule;
using I = IdentifierPlacement;

// The filter of a field's row, and the one other filter that may share it.
std::pair<ImageEditorFilter, std::optional<ImageEditorFilter>> rowFilters(ImageEditorFilterSet readBy)
{
    std::vector<ImageEditorFilter> found;
    // Tries the values 0 to 31 in ascending order, so the lower one becomes the row's main filter:
    // a set of 3 and 7 gives 3 first, then 7.
    for (unsigned bit = 0; bit < 32; ++bit) {
        if (readBy.contains(ImageEditorFilter(bit)))
            found.push_back(ImageEditorFilter(bit));
    }
    // A field with a row must be shown by one or two filters: front() needs one, and a third would
    // have no place in a row.
    Q_ASSERT(found.size() == 1 || found.size() == 2);
    return {found.front(), found.size() > 1 ? std::optional(found[1]) : std::nullopt};
}

// A field's slider row; a choice, which has no number, shows a picker instead.
std::optional<Row> rowOf(const ImageEditorFilterSettingField& field, Binding binding)
{
    const ImageEditorFilterSettingRow& row = field.row;
    // A field without a label or with no positive step gets no slider row; callers skip the empty
    // result.
    if (!row.labelKey || field.number.step <= 0)
        return std::nullopt;
    const auto [filter, alsoFilter] = rowFilters(field.rowShownBy());
    return Row{filter,
               alsoFilter,
               row.labelKey,
               row.valueKey,
               binding,
               field.number.edited.lower,
               field.number.edited.upper,
               field.number.step,
               row.rule,
               row.valueWidth,
               row.identifier,
               !row.identifier        ? I::none
               : row.identifiesSlider ? I::slider
                                      : I::row,
               field.key};
}

const std::vector<Row>& rowTable()
{
    // Built on the first call and kept for the rest of the program, so the span and the row
    // pointers taken from it stay valid.
    static const std::vector<Row> rows = [] {
        std::vector<Row> built;
        forEachFilterSettingControl([&](auto, const ImageEditorFilterSettingField& field, const auto& control) {
            // The shown value is bound where the control has one. Failing that, a plain number is
            // bound to its stored member; a published double is the only stored kind that Binding
            // can hold, hence the compile-time test.
            Binding binding = control.shown;
            if constexpr (std::is_same_v<decltype(control.member), Published<double> S::*>) {
                if (!control.shown)
                    binding = control.member;
            }
            if (std::optional<Row> row = rowOf(field, binding))
                built.push_back(*row);
        });
        built.push_back({F::emboss,
                         {},
                         "imageEditor.filter.embossAmount",
                         "imageEditor.filter.embossAmountValue",
                         &S::filterIntensity,
                         0,
                         1,
                         0.05,
                         R::integerTimes100,
                         54,
                         "image-editor-filter-emboss-amount",
                         I::row});
        return built;
    }();
    return rows;
}

} // namespace

std::span<const Row> allRows() { return rowTable(); }

std::vector<Row> rowsOf(ImageEditorFilterControlsState& controls)
{
    const std::vector<Row>& table = rowTable();
    // The emboss strength stays last.
    std::vector<Row> rows(table.begin(), table.end() - 1);
    // The settings' own fields come first in the list, so skipping their count leaves the added
    // ones. These rows point into this one control state and must not outlive it.
    for (const ImageEditorFilterSettingField& field : controls.fields().subspan(filterSettingFieldCount)) {
        if (std::optional<Row> row = rowOf(field, controls.addedShown(field.key)))
            rows.push_back(*row);
    }
    rows.push_back(table.back());
    return rows;
}

// The results point into `rows`, which the caller has to keep alive while using them.
std::vector<const Row*> rowsFor(ImageEditorFilter filter, std::span<const Row> rows)
{
    std::vector<const Row*> found;
    for (const Row& row : rows) {
        // An empty alsoFilter equals no filter, so it never matches by accident.
        if (row.filter == filter || row.alsoFilter == filter)
            found.push_back(&row);
    }
    return found;
}

bool isDistortionFilter(ImageEditorFilter filter)
{
    switch (filter) {
    case F::wave:
    case F::ripple:
    case F::pinch:
    case F::spherize:
    case F::lensCorrection:
        return true;
    default:
        return false;
    }
}

double value(const Row& row, const ImageEditorFilterControlsState& controls)
{
    return std::visit(
        [&](auto bound) -> double {
            // A pointer to a member does not count as a pointer in this test. So a true answer
            // means the property itself, and `controls` is then left unused.
            if constexpr (std::is_pointer_v<decltype(bound)>)
                return bound->get();
            else
                return (controls.*bound).get();
        },
        row.binding);
}

void setValue(const Row& row, ImageEditorFilterControlsState& controls, double value)
{
    std::visit(
        [&](auto bound) {
            // Assigns through the property, so a computed one applies its own setter instead of
            // being overwritten.
            if constexpr (std::is_pointer_v<decltype(bound)>)
                *bound = value;
            else
                controls.*bound = value;
        },
        row.binding);
}

QString valueText(const Row& row, double value)
{
    const QString key = QLatin1String(row.valueKey);
    switch (row.rule) {
    case R::integer:
        return L10n::format(key, qint64(ImageEditorInspectorNumbers::displayedInteger(value)));
    case R::integerTimes100:
        // For fractions shown as a percentage: 0.35 gives 35.
        return L10n::format(key, qint64(ImageEditorInspectorNumbers::displayedScaledInteger(value, 100)));
    case R::oneDecimal:
        // Formatted without the locale, so the decimal separator is a point in every language.
        return L10n::format(key, QString::asprintf("%.1f", value));
    case R::signedInteger:
        // The sign is printed for positive values and zero too: 12 gives "+12" and 0 gives "+0".
        return L10n::format(key, QString::asprintf("%+lld", static_cast<long long>(
                                                                ImageEditorInspectorNumbers::displayedInteger(value))));
    }
    return {};
}

} // namespace nilt::ImageEditorFilterParameterRows
