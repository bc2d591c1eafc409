/*
 * Turns the clone arguments of a request into a usable number, an empty optional when there is
 * none, or an error when it breaks limits taken from ImageEditorCloneSourceSlotState, fetching
 * through one shared helper.
 */
#include "automation/NiltAutomationCloneArguments.h"

#include "automation/NiltAutomationArguments.h"
#include "editor/paint/ImageEditorCloneSourceSlotState.h"

#include <cmath>

namespace nilt {
namespace {

using namespace Qt::StringLiterals;

std::optional<double> optionalNumber(const QString& key, const NiltJSONObject& arguments)
{
    const std::optional<NiltJSONValue> value = optionalArgument(key, arguments);
    return value ? value->numberValue() : std::nullopt;
}

} // namespace

NiltAutomationResult<std::optional<int>> cloneSourceSlotArgument(const NiltJSONObject& arguments)
{
    const std::optional<double> number = optionalNumber(u"sourceSlot"_s, arguments);
    if (!number)
        return std::optional<int>();
    constexpr int slotCount = ImageEditorCloneSourceSlotState::slotCount;
    // The trunc comparison refuses fractions: 2.5 truncates to 2 and differs, while 2.0 passes.
    // The range is tested on the double, before int() narrows it.
    if (!std::isfinite(*number) || std::trunc(*number) != *number || *number < 1 || *number > slotCount)
        return std::unexpected(NiltAutomationCallError::invalidArgument(
            u"Clone sourceSlot must be an integer from 1 through "_s + QString::number(slotCount)));
    // Request slot 1 becomes index 0.
    return std::optional<int>(int(*number) - 1);
}

NiltAutomationResult<std::optional<double>> clonePercentArgument(const QString& key, const NiltJSONObject& arguments)
{
    const std::optional<double> number = optionalNumber(key, arguments);
    if (!number)
        return std::optional<double>();
    constexpr double lower = ImageEditorCloneSourceSlotState::minimumScalePercent;
    constexpr double upper = ImageEditorCloneSourceSlotState::maximumScalePercent;
    // NaN compares false against both limits, so the range tests alone would accept it; the limits
    // themselves are allowed.
    if (!std::isfinite(*number) || *number < lower || *number > upper)
        return std::unexpected(NiltAutomationCallError::invalidArgument(
            u"Clone "_s + key + u" must be from "_s + QString::number(qint64(lower)) + u" through "_s
            + QString::number(qint64(upper))));
    return number;
}

} // namespace nilt
