#pragma once

#include "automation/NiltAutomationToolRoutes.h"
#include "editor/paint/ImageEditorBrushStrokeSample.h"

#include <QPointF>
#include <QString>

#include <cstddef>
#include <optional>
#include <vector>

namespace nilt {

// The component library and retouch tools of the automation interface. Each
// drives the same operations as the component library panel, the options
// bar and the canvas.

// --- component library ------------------------------------------------------

// Answers the token set in force (or the one a file received) in the form a
// token file carries.
NiltAutomationToolOutcome componentTokensTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel);
NiltAutomationToolOutcome componentInsertTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel);
// Answers componentInstanceListing after the action.
NiltAutomationToolOutcome componentInstanceTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel);
// {action, activeMasterId, components}: every component group of the
// document in layer order, nested ones included. Changes nothing.
NiltJSONObject componentInstanceListing(const QString& action, const ImageEditorViewModel& viewModel);

// --- retouch tools ----------------------------------------------------------

NiltAutomationToolOutcome specialPaintTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel);

// Absent or not a number: nothing; a finite number within 25...400: the
// percentage; any other number fails, naming `name`.
NiltAutomationResult<std::optional<double>> cloneScalePercentArgument(const QString& name,
                                                                      const NiltJSONObject& arguments);
// "sourceSlot", one-based in the call: absent or not a number gives nothing;
// a whole number within the slots gives the zero-based index; any other
// number fails.
NiltAutomationResult<std::optional<qint64>> cloneSourceSlotArgument(const NiltJSONObject& arguments);

[[nodiscard]] std::vector<ImageEditorBrushStrokeSample>
repeatedStrokeSamples(const ImageEditorBrushStrokeSample& sample, std::size_t count);

} // namespace nilt
