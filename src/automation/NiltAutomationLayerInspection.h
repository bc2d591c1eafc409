#pragma once

#include "automation/NiltAutomationCallError.h"
#include "automation/NiltJSONValue.h"
#include "document/ImageEditorLayerKind.h"
#include "document/figma/NiltFigmaImageFillMetadata.h"
#include "document/figma/NiltFigmaSizeConstraints.h"
#include "figma/NiltFigmaLinkPreview.h"

#include <QUuid>

#include <optional>
#include <set>

namespace nilt {

class ImageEditorViewModel;
struct ImageEditorLayer;

// How the automation results describe layers and what they kept of a Figma
// import. Every writer is pure: it reads the document and the window and
// changes nothing.

// The case name of the layer's kind ("pixel", "group", "solidColorFill", ...).
QString layerKindName(const ImageEditorLayerKind& kind);

// The six-member image fill description, or null without an image fill.
NiltJSONValue automationFigmaImageFillMetadataObject(const std::optional<NiltFigmaImageFillMetadata>& metadata);

// One member per constraint field, a number or null. An absent set is
// written as the unconstrained one (four nulls).
NiltJSONObject sizeConstraintsValue(const NiltFigmaSizeConstraints& constraints);
NiltJSONObject optionalSizeConstraintsValue(const std::optional<NiltFigmaSizeConstraints>& constraints);

// The layer's stored source link rewritten to select its own node and read
// back through the link parser; nothing when any step gives nothing.
std::optional<NiltFigmaLinkPreview> figmaSourceLinkPreview(const ImageEditorLayer& layer);
// Where a layer came from in Figma; null for a layer with no source id.
NiltJSONValue figmaSourceValue(const ImageEditorLayer& layer);

// The 18-member layer description of the layer list.
NiltJSONObject layerSummaryValue(const ImageEditorLayer& layer, const ImageEditorViewModel& viewModel);

// The report of the component properties of the layer at `layerIndex`,
// with "appliedCount" only when a count is given.
NiltJSONObject automationFigmaComponentPropertiesObject(std::optional<int> appliedCount,
                                                        const ImageEditorViewModel& viewModel, qsizetype layerIndex);
// The report of the selected layer's size constraints; {} without one.
NiltJSONObject automationFigmaSizeConstraintsObject(const ImageEditorViewModel& viewModel);

// Upper-case UUID texts in ascending text order.
NiltJSONArray automationSortedLayerIDTexts(const std::set<QUuid>& ids);

// --- tools -----------------------------------------------------------------

// "nilt.layer.list": the layers bottom first, narrowed by the Figma filters;
// every filter is checked before a layer is looked at.
NiltAutomationResult<NiltJSONValue> layerListTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel);

// "nilt.layer.selection_bounds", "nilt.layer.transform_reference".
NiltAutomationResult<NiltJSONValue> selectionBoundsTool(const NiltJSONObject& arguments,
                                                        ImageEditorViewModel& viewModel);
NiltAutomationResult<NiltJSONValue> transformReferenceTool(const NiltJSONObject& arguments,
                                                           ImageEditorViewModel& viewModel);
// "nilt.object.select_at": what a move-tool click at the point selects.
NiltAutomationResult<NiltJSONValue> objectSelectAtTool(const NiltJSONObject& arguments,
                                                       ImageEditorViewModel& viewModel);

// The Figma tools: "nilt.figma.bindings", "nilt.figma.link",
// "nilt.figma.component_properties", "nilt.figma.size_constraints",
// "nilt.figma.image_fill".
NiltAutomationResult<NiltJSONValue> figmaBindingsTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel);
NiltAutomationResult<NiltJSONValue> figmaLinkTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel);
NiltAutomationResult<NiltJSONValue> figmaComponentPropertiesTool(const NiltJSONObject& arguments,
                                                                 ImageEditorViewModel& viewModel);
NiltAutomationResult<NiltJSONValue> figmaSizeConstraintsTool(const NiltJSONObject& arguments,
                                                             ImageEditorViewModel& viewModel);
NiltAutomationResult<NiltJSONValue> figmaImageFillTool(const NiltJSONObject& arguments,
                                                       ImageEditorViewModel& viewModel);

} // namespace nilt
