#pragma once

#include "automation/NiltAutomationCallError.h"
#include "automation/NiltJSONValue.h"
#include "document/adjustments/ImageEditorGradientColorStop.h"
#include "editor/paint/ImageEditorBrushStrokeSample.h"
#include "platform/RGBAColor.h"

#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QUuid>

#include <functional>
#include <optional>
#include <vector>

namespace nilt {

class ImageEditorViewModel;

// Argument readers of the automation tools. Arguments are never converted
// between JSON types: a number sent as a string is a missing number. Each
// reader fails with the message its callers rely on, word for word.

// A JSON string with at least one character, as sent (no trimming).
NiltAutomationResult<QString> requiredStringArgument(const QString& name, const NiltJSONObject& arguments);
// A finite JSON number; no range.
NiltAutomationResult<double> requiredNumberArgument(const QString& name, const NiltJSONObject& arguments);
// A position or offset in canvas pixels: a finite number within
// maximumCanvasCoordinate either way.
NiltAutomationResult<double> requiredCoordinateArgument(const QString& name, const NiltJSONObject& arguments);
NiltAutomationResult<bool> requiredBoolArgument(const QString& name, const NiltJSONObject& arguments);
// The string argument "id" as a UUID (8-4-4-4-12, either case).
NiltAutomationResult<QUuid> requiredUUIDArgument(const NiltJSONObject& arguments);
// The raw value, or nothing when the key is absent.
std::optional<NiltJSONValue> optionalArgument(const QString& name, const NiltJSONObject& arguments);
// The text of a string argument; nothing when it is absent or of another kind.
std::optional<QString> optionalStringArgument(const QString& name, const NiltJSONObject& arguments);

// Runs the command of `table` (name and command pairs, searched in order)
// whose name is exactly `action`, or refuses the call with `unknownMessage`.
template <typename Table>
NiltAutomationResult<void> runNamedCommand(const QString& action, const Table& table, ImageEditorViewModel& viewModel,
                                           const QString& unknownMessage)
{
    for (const auto& [name, command] : table) {
        if (name == action) {
            command(viewModel);
            return {};
        }
    }
    return std::unexpected(NiltAutomationCallError::invalidArgument(unknownMessage));
}

// The state summary most editing tools answer with: the status line, the
// selected layer (upper-case UUID text or null) and the history count, read
// after the tool ran.
NiltJSONObject automationStateSummary(const ImageEditorViewModel& viewModel);
// The error of a call whose editor operation refused, or whose work ended
// without its result (short of memory, thrown): `subject`, then the reason
// the window's status line shows the user, or that the document closed when
// its window went first.
NiltAutomationCallError automationRefusal(const QString& subject, const ImageEditorViewModel* viewModel);
// Makes a call's answer with `make` as the document's background work, shown
// under `status`, and gives it to `answer` once that work has landed, or
// automationRefusal(`unfinished`) when nothing landed (the window went
// first, or the work ended short of memory).
void answerFromBackgroundWork(ImageEditorViewModel& viewModel, const QString& status,
                              std::function<NiltAutomationResult<NiltJSONValue>()> make,
                              std::function<void(NiltAutomationResult<NiltJSONValue>)> answer,
                              const QString& unfinished);

// Upper-case 8-4-4-4-12 text, as every result writes identifiers.
QString automationUUIDText(const QUuid& id);
// The text above, or null for no identifier.
NiltJSONValue automationUUIDValue(const std::optional<QUuid>& id);
// {x, y}, or null for no point.
NiltJSONValue automationPointValue(const std::optional<QPointF>& point);
// ISO 8601 in UTC with whole seconds and a Z.
QString automationDateText(const QDateTime& date);

// --- colours and gradients --------------------------------------------------

// {red, green, blue, alpha} of the colour's components.
NiltJSONObject automationColorObject(const RGBAColor& color);
// A number member of `object` within 0 through 1.
NiltAutomationResult<double> requiredUnitNumberArgument(const QString& name, const NiltJSONObject& object);
// Nothing when absent; otherwise an object of red, green, blue and an
// optional alpha (default 1), each within 0 through 1.
NiltAutomationResult<std::optional<RGBAColor>> optionalColorArgument(const QString& name,
                                                                     const NiltJSONObject& arguments);
// One component of the stop at `index`: messages name label[index].color.key.
NiltAutomationResult<double> gradientStopColorComponent(const QString& key, const NiltJSONObject& color, int index,
                                                        const QString& label);
// 2 to 16 ordered stops spanning 0 through 1 (within 0.0001 at the ends),
// each checked in turn; `label` leads every message.
NiltAutomationResult<std::vector<ImageEditorGradientColorStop>> gradientStopsArgument(const NiltJSONValue& value,
                                                                                      const QString& label);

// --- points -------------------------------------------------------------

// The point of a top-level numeric "x" and "y" within maximumCanvasCoordinate
// either way; nothing otherwise, never an error.
std::optional<QPointF> optionalPointArgument(const NiltJSONObject& arguments);
// "points": a non-empty array of objects with numeric x and y (other keys
// ignored, non-finite numbers passed on for the caller to check).
NiltAutomationResult<std::vector<QPointF>> requiredPointArrayArgument(const NiltJSONObject& arguments);
// "points" as stroke samples: finite coordinates clamped into the canvas,
// optional pressure (clamped to 0...1) and tilt (both axes or neither,
// clamped to -1...1).
NiltAutomationResult<std::vector<ImageEditorBrushStrokeSample>>
requiredBrushSampleArrayArgument(const NiltJSONObject& arguments, QSizeF canvasSize);

} // namespace nilt
