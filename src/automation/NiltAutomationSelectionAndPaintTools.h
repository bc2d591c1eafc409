#pragma once

#include "automation/NiltAutomationToolRoutes.h"
#include "document/ImageEditorColorSamplerOptions.h"
#include "document/ImageEditorColorSamplerPoint.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>
#include <vector>

namespace nilt {

// The selection, clipboard, colour and paint stroke tools of the automation
// interface. Each reads its own arguments, checks them before anything
// changes, and drives the same operations as the editor's menus and tools.
// A tool that answers nothing is answered with the state summary.

// --- argument readers -------------------------------------------------------

// "x", "y", "width", "height": wider and higher than 2 pixels, inside the
// canvas (touching its right or bottom edge is allowed).
NiltAutomationResult<QRectF> selectionRectangleArgument(const NiltJSONObject& arguments, QSizeF canvasSize);
// "points": at least three, each on the canvas (edges included), not all on
// one line.
NiltAutomationResult<std::vector<QPointF>> lassoPointArrayArgument(const NiltJSONObject& arguments, QSizeF canvasSize);
// Absent: none; present: a number from 0 through 1.
NiltAutomationResult<std::optional<double>> selectionToleranceArgument(const std::optional<NiltJSONValue>& value);
// Absent: none; present: a whole number from 1 through `limit`.
NiltAutomationResult<std::optional<qint64>> selectionRadiusArgument(const std::optional<NiltJSONValue>& value,
                                                                    int limit);
// Fails, naming the action, when no selection covers any of the canvas.
NiltAutomationResult<void> requireActiveSelection(const QString& action, const ImageEditorViewModel& viewModel);

// --- selection tools --------------------------------------------------------

NiltAutomationToolOutcome selectionRectangleTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel);
NiltAutomationToolOutcome selectionEllipseTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel);
NiltAutomationToolOutcome selectionLassoTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel);
NiltAutomationToolOutcome selectionMagicTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel);
NiltAutomationToolOutcome selectionQuickTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel);
NiltAutomationToolOutcome selectionInvertTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel);
NiltAutomationToolOutcome selectionFeatherTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel);
NiltAutomationToolOutcome selectionSmoothTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel);
NiltAutomationToolOutcome selectionEditTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel);
NiltAutomationToolOutcome selectionModifyTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel);
// Answers the quick mask state object after every action.
NiltAutomationToolOutcome selectionQuickMaskTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel);
NiltAutomationToolOutcome clipboardActionTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel);

// --- colours and colour samplers --------------------------------------------

// The readout of one sampler at `position` (0-based) in the sampler list.
NiltJSONObject colorSamplerValue(const ImageEditorColorSamplerPoint& sampler, std::size_t position,
                                 ImageEditorColorSamplerSampleSize sampleSize, ImageEditorColorSamplerSource source,
                                 bool ignoresAdjustmentLayers);

NiltAutomationToolOutcome colorGetTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel);
NiltAutomationToolOutcome colorSetTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel);
NiltAutomationToolOutcome colorSamplerListTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel);
NiltAutomationToolOutcome colorSamplerAddTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel);
NiltAutomationToolOutcome colorSamplerMoveTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel);
NiltAutomationToolOutcome colorSamplerRemoveTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel);
NiltAutomationToolOutcome colorSamplerClearTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel);

// --- painting ---------------------------------------------------------------

NiltAutomationToolOutcome paintStrokeTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel);
NiltAutomationToolOutcome paintGradientTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel);

} // namespace nilt
