/*
 * Builds the definitions of the application, document, Figma and layer tools: a name, a
 * description, the argument schemas and the names of the required arguments.
 * appendLayerAndDocumentToolDefinitions runs five helpers that each push their group onto the
 * caller's vector, while layerEffectToolDefinition returns its single definition for the caller to
 * place. Choice lists come from enumerations or from lists shared with the editor where these
 * exist, and are spelled out otherwise. Nothing here runs a tool; limits that a schema cannot
 * express are told in the description texts.
 */
#include "automation/NiltAutomationLayerAndDocumentToolDefinitions.h"

#include "automation/NiltAutomationConversions.h"
#include "automation/NiltAutomationLayerStyleTools.h"
#include "automation/NiltAutomationSchema.h"
#include "automation/NiltAutomationSchemaFragments.h"
#include "automation/NiltAutomationToolCatalogue.h"
#include "document/ImageEditorLayerLabelColor.h"
#include "document/ImageEditorTool.h"
#include "document/NiltCanvasPreset.h"
#include "document/adjustments/ImageEditorGradientFillPreset.h"
#include "document/adjustments/ImageEditorGradientFillStyle.h"
#include "document/figma/NiltFigmaComponentRole.h"
#include "document/figma/NiltFigmaSizeConstraints.h"
#include "document/styles/ImageEditorBevelDirection.h"
#include "document/styles/ImageEditorBlendMode.h"
#include "document/styles/ImageEditorLayerStyleFields.h"
#include "document/styles/ImageEditorGlowTechnique.h"
#include "document/styles/ImageEditorInnerGlowSource.h"
#include "document/adjustments/ImageEditorPatternOverlayKind.h"
#include "document/styles/ImageEditorStrokeFillType.h"
#include "document/styles/ImageEditorStrokePosition.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/panels/ImageEditorHistogramChannel.h"
#include "editor/panels/ImageEditorHistogramSource.h"
#include "figma/NiltFigmaResourceType.h"
#include "layers/ImageEditorLayerRasterize.h"
#include "pixels/ImageEditorLayerEffectContour.h"
#include "pixels/NiltCanvasBackground.h"
#include "styles/ImageEditorLayerStylePresetLibrary.h"

namespace nilt {

namespace {

using namespace Qt::StringLiterals;
using namespace NiltAutomationSchema;

// An enumeration's raw values in declaration order, so that a case added
// to the editor shows up in the schema.
template <NamedEnum E>
QStringList caseNames()
{
    // Keeps the order of allCases, so a type with the cases a and b gives the list a, b.
    QStringList names;
    for (E value : allCases<E>())
        names.append(toString(value));
    return names;
}

// For choices narrower than the whole enumeration: the caller passes the permitted modes, and
// their order is kept. The layer style settings use it for effects that cannot offer every blend
// mode.
QStringList caseNames(const std::vector<ImageEditorBlendMode>& modes)
{
    QStringList names;
    for (ImageEditorBlendMode mode : modes)
        names.append(toString(mode));
    return names;
}

// Separate from caseNames because these names come from rawValue and not from toString.
QStringList figmaResourceTypeNames()
{
    QStringList names;
    for (NiltFigmaResourceType type : allCases<NiltFigmaResourceType>())
        names.append(rawValue(type));
    return names;
}

// Lets any member through, since the schema does not list the settings. A caller is meant to take
// the object from the get action, change it and send it back with set. Shared by the adjustment
// and filter layer tools.
NiltJSONValue settingsObject()
{
    return NiltJSONObject{{u"type"_s, u"object"_s},
                          {u"description"_s, u"Optional complete settings object returned by the get action"_s},
                          {u"additionalProperties"_s, true}};
}

// In the calls below the third argument of toolDefinition holds the argument schemas and the
// fourth names the required ones. A call without the fourth leaves every argument optional, and
// one without the third describes a tool that takes none.
void appendApplicationAndDocumentTools(std::vector<NiltAutomationToolDefinition>& tools)
{
    tools.push_back(
        toolDefinition(u"nilt.app.status"_s, u"Get Nilt app, version, active editor, and capability status."_s));

    // All four arguments may be left out. The two choices follow their enumerations, so their
    // names need no upkeep here.
    tools.push_back(toolDefinition(
        u"nilt.document.get"_s, u"Inspect the active Nilt document, canvas, and histogram."_s,
        {{u"histogramSource"_s, string(u"Histogram analysis source"_s, caseNames<ImageEditorHistogramSource>())},
         {u"histogramChannel"_s, string(u"Histogram channel to inspect"_s, caseNames<ImageEditorHistogramChannel>())},
         // The 0...255 range is told only: the handler reports its own
         // message for a level outside it.
         {u"histogramRangeLowerLevel"_s, integer(u"Optional inclusive histogram range start from 0 through 255"_s)},
         {u"histogramRangeUpperLevel"_s, integer(u"Optional inclusive histogram range end from 0 through 255"_s)}}));

    // No argument is required, neither the preset nor a custom size. The export scale's 1 to 3 is
    // stated in its text only, because number carries no bounds, unlike rangedNumber.
    tools.push_back(
        toolDefinition(u"nilt.document.create"_s, u"Replace the active document with a new preset or custom canvas."_s,
                       {{u"preset"_s, string(u"Canvas preset"_s, caseNames<NiltCanvasPreset>())},
                        {u"width"_s, number(u"Optional custom width"_s)},
                        {u"height"_s, number(u"Optional custom height"_s)},
                        {u"exportScale"_s, number(u"Export scale from 1 to 3"_s)},
                        {u"background"_s, string(u"Canvas background"_s, caseNames<NiltCanvasBackground>())}}));

    // Takes no arguments. Its base64 result is the format that nilt.project.import below expects.
    tools.push_back(toolDefinition(u"nilt.project.export"_s,
                                   u"Serialize the complete layered project and return base64 niltproject data."_s));

    // The data is required because the call replaces the whole active document and has nothing to
    // fall back on.
    tools.push_back(toolDefinition(
        u"nilt.project.import"_s,
        u"Replace the active document from base64 niltproject data (legacy weskproject payloads remain accepted)."_s,
        {{u"base64"_s, string(u"Base64 niltproject data"_s)}}, {u"base64"_s}));

    // Only the image data is required; the filename and masking to the selection are extras.
    tools.push_back(
        toolDefinition(u"nilt.import.image"_s, u"Import a base64 encoded image as an editable layer."_s,
                       {{u"base64"_s, string(u"Base64 image data"_s)},
                        {u"name"_s, string(u"Source filename"_s)},
                        {u"intoSelection"_s, boolean(u"Mask the imported layer to the current selection"_s)}},
                       {u"base64"_s}));

    // Reads from a path, not from base64 like the image import, and its text promises that the
    // active document stays as it is. nilt.psd.open is the one that replaces what is being edited.
    tools.push_back(
        toolDefinition(u"nilt.psd.inspect"_s,
                       u"Inspect a local PSD compatibility report without importing or changing the active document."_s,
                       {{u"path"_s, string(u"Local PSD file path"_s)}}, {u"path"_s}));

    // The description tells callers that the answer waits for the document, so they need not poll
    // before sending the next call.
    tools.push_back(
        toolDefinition(u"nilt.psd.open"_s,
                       u"Open a local PSD in the active Nilt editor using the same loading and fallback path as "
                       u"the UI; answers once the document is open, and later calls wait for it."_s,
                       {{u"path"_s, string(u"Local PSD file path"_s)}}, {u"path"_s}));

    // The path is a destination here, while for the two PSD tools above it names the file to read.
    tools.push_back(
        toolDefinition(u"nilt.psd.save"_s,
                       u"Save the current layered Nilt document as a PSD file and verify its compatibility report."_s,
                       {{u"path"_s, string(u"Destination PSD file path"_s)}}, {u"path"_s}));

    tools.push_back(toolDefinition(u"nilt.tool.list"_s, u"List all image editor tools."_s));

    // The choices are the cases of ImageEditorTool, so a new editor tool can be selected without a
    // change here.
    tools.push_back(toolDefinition(u"nilt.tool.select"_s, u"Select the active editor tool."_s,
                                   {{u"tool"_s, string(u"Tool identifier"_s, caseNames<ImageEditorTool>())}},
                                   {u"tool"_s}));
}

void appendLayerListingAndFigmaTools(std::vector<NiltAutomationToolDefinition>& tools)
{
    // "all" and "none" are filter words and not roles, so they are put in front by hand; the roles
    // from the enumeration follow them.
    QStringList componentRoles{u"all"_s, u"none"_s};
    componentRoles.append(caseNames<NiltFigmaComponentRole>());
    // Every argument is an optional filter. File key, node ID and node type are free text because
    // their values come from the imported file, while the others offer fixed choices. No "all" is
    // added to the resource type and import scope lists; leaving the argument out is the way not
    // to filter by them.
    tools.push_back(toolDefinition(
        u"nilt.layer.list"_s,
        u"List layers with hierarchy, bounds, visibility, locks, opacity, blend mode, and preserved Figma source, "
        u"including each layer's validated canonical node URL, bindings, and size constraints, with optional filters."_s,
        {{u"figmaBindings"_s,
          string(u"Filter by preserved Figma variable bindings"_s, {u"all"_s, u"bound"_s, u"unbound"_s})},
         {u"figmaConstraints"_s, string(u"Filter by effective Figma size constraints"_s,
                                        {u"all"_s, u"constrained"_s, u"overridden"_s, u"conflicted"_s})},
         {u"figmaSource"_s,
          string(u"Filter by retained Figma source identity"_s, {u"all"_s, u"imported"_s, u"local"_s})},
         {u"figmaFileKey"_s, string(u"Filter by exact Figma file key parsed from the retained canonical source URL"_s)},
         {u"figmaResourceType"_s,
          string(u"Filter by Figma resource path type parsed from the retained canonical source URL"_s,
                 figmaResourceTypeNames())},
         {u"figmaImportScope"_s, string(u"Filter by Nilt's planned import scope for the retained Figma resource"_s,
                                        caseNames<NiltFigmaPlannedImportScope>())},
         {u"figmaNodeId"_s, string(u"Filter by exact retained Figma node ID; canonical colon and URL hyphen "
                                   u"separators are accepted"_s)},
         {u"figmaNodeType"_s, string(u"Filter by exact retained Figma node type, case-insensitive"_s)},
         {u"figmaComponentRole"_s, string(u"Filter by retained Figma component role"_s, componentRoles)}}));

    // Works on the current selection, so it takes no arguments. The long text lists what the reply
    // holds, since a definition has no separate place to describe results.
    tools.push_back(
        toolDefinition(u"nilt.layer.selection_bounds"_s,
                       u"Inspect selected object bounds, transform reference point, and live move, resize, or "
                       u"rotate preview context, including original bounds, movement, size, scale, and "
                       u"rotation deltas."_s));

    // The required list covers the tool as a whole and not a single action. Reset has no use for a
    // point, so only the action is required and the texts of x and y say that set needs them.
    // Other tools with an action argument follow the same pattern.
    tools.push_back(toolDefinition(u"nilt.layer.transform_reference"_s,
                                   u"Set or reset the transform reference point for the current transformable layer "
                                   u"selection without changing document history."_s,
                                   {{u"action"_s, string(u"Transform reference action"_s, {u"set"_s, u"reset"_s})},
                                    {u"x"_s, number(u"Canvas x coordinate required by set"_s)},
                                    {u"y"_s, number(u"Canvas y coordinate required by set"_s)}},
                                   {u"action"_s}));

    // The point is required; selection depth, extending and clearing on a miss are optional
    // refinements.
    tools.push_back(toolDefinition(
        u"nilt.object.select_at"_s,
        u"Select the frontmost visible canvas object at a point using the editor's alpha-aware component and layer "
        u"hit testing."_s,
        {{u"x"_s, number(u"Canvas x coordinate"_s)},
         {u"y"_s, number(u"Canvas y coordinate"_s)},
         {u"mode"_s, string(u"Selection depth"_s, {u"auto"_s, u"component"_s, u"deep"_s})},
         {u"extend"_s, boolean(u"Extend the current layer selection"_s)},
         {u"clearOnMiss"_s, boolean(u"Clear layer selection when the point hits no visible object"_s)}},
        {u"x"_s, u"y"_s}));

    // Both actions work on the bindings of the current selection, so no layer id is asked for.
    tools.push_back(
        toolDefinition(u"nilt.figma.bindings"_s,
                       u"List or copy the deduplicated Figma variable bindings from the current layer selection."_s,
                       {{u"action"_s, string(u"Binding action"_s, {u"list"_s, u"copy"_s})}}, {u"action"_s}));

    // Works on the link text alone, so the URL is its one argument and it is required.
    tools.push_back(toolDefinition(
        u"nilt.figma.link"_s, u"Validate and canonicalize a Figma link without network access or credential storage."_s,
        {{u"url"_s, string(u"Figma design, file, prototype, board, or other supported resource URL"_s)}}, {u"url"_s}));

    // Only the action is required, because listing, copying, pasting and resetting all name no
    // single property. The texts carry the finer rule: set and reset need the key.
    tools.push_back(toolDefinition(
        u"nilt.figma.component_properties"_s,
        u"List, copy or paste overrides, locally override, reset one, or reset all preserved Figma component "
        u"properties on the selected layer."_s,
        {{u"action"_s, string(u"Component property action"_s, {u"list"_s, u"copyOverrides"_s, u"pasteOverrides"_s,
                                                               u"set"_s, u"reset"_s, u"resetAll"_s})},
         {u"key"_s, string(u"Figma component property name required by set and reset"_s)},
         {u"value"_s, string(u"New local property value"_s)}},
        {u"action"_s}));

    // Field and axis are separate arguments with separate enumerations: a field is one constraint,
    // such as a minimum or maximum, while an axis names a conflict to resolve. Neither is
    // required, since list, resetAll and resolveAll address no single one.
    tools.push_back(toolDefinition(
        u"nilt.figma.size_constraints"_s,
        u"List current and imported Figma min/max size constraints, locally set, clear or reset fields, or explicitly "
        u"resolve a conflicting axis by using its minimum."_s,
        {{u"action"_s, string(u"Size constraint action"_s, {u"list"_s, u"set"_s, u"clear"_s, u"reset"_s, u"resetAll"_s,
                                                            u"resolve"_s, u"resolveAll"_s})},
         {u"field"_s, string(u"Figma size constraint field"_s, caseNames<NiltFigmaSizeConstraintField>())},
         {u"axis"_s, string(u"Conflicting axis required by resolve"_s, caseNames<NiltFigmaSizeConstraintConflict>())},
         {u"value"_s, number(u"New local constraint value in pixels"_s)}},
        {u"action"_s}));

    // The property decides which of the other arguments matters: "rotation" goes with the numeric
    // value, "scaleMode" with the scaleMode argument and "filtersEnabled" with enabled. The schema
    // cannot tie them together, so all three are optional.
    tools.push_back(toolDefinition(
        u"nilt.figma.image_fill"_s,
        u"List or edit the retained source, transform, and filter controls of the selected Figma image fill."_s,
        {{u"action"_s, string(u"Image fill action"_s, {u"list"_s, u"set"_s})},
         {u"property"_s, string(u"Editable image fill property"_s,
                                {u"scaleMode"_s, u"scalingFactor"_s, u"rotation"_s, u"offsetX"_s, u"offsetY"_s,
                                 u"m11"_s, u"m12"_s, u"m21"_s, u"m22"_s, u"filtersEnabled"_s})},
         // The same list the scale-mode setter accepts.
         {u"scaleMode"_s,
          string(u"Figma image fill scale mode"_s, ImageEditorViewModel::niltFigmaImageFillScaleModes())},
         {u"value"_s, number(u"Numeric image fill value"_s)},
         {u"enabled"_s, boolean(u"Whether image fill filters are enabled"_s)}},
        {u"action"_s}));
}

void appendLayerCreationAndFillSettingsTools(std::vector<NiltAutomationToolDefinition>& tools)
{
    // The id is required, as this tool names its layer instead of working on the selection. Extend
    // adds to the selection.
    tools.push_back(toolDefinition(
        u"nilt.layer.select"_s, u"Select a layer by UUID."_s,
        {{u"id"_s, string(u"Layer UUID"_s)}, {u"extend"_s, boolean(u"Extend the current layer selection"_s)}},
        {u"id"_s}));

    // Every argument, even the kind, is optional: the handler falls back
    // to a pixel layer and to each kind's defaults.
    tools.push_back(toolDefinition(
        u"nilt.layer.create"_s, u"Create a pixel, group, text, adjustment, filter, or fill layer."_s,
        {{u"kind"_s, string(u"Layer kind"_s, {u"pixel"_s, u"group"_s, u"text"_s, u"adjustment"_s, u"filter"_s,
                                              u"solidColorFill"_s, u"patternFill"_s, u"gradientFill"_s})},
         {u"x"_s, number(u"Optional canvas x position"_s)},
         {u"y"_s, number(u"Optional canvas y position"_s)},
         {u"solidRed"_s, number(u"Optional solid-color-fill red channel from 0 to 1"_s)},
         {u"solidGreen"_s, number(u"Optional solid-color-fill green channel from 0 to 1"_s)},
         {u"solidBlue"_s, number(u"Optional solid-color-fill blue channel from 0 to 1"_s)},
         {u"patternKind"_s, string(u"Optional pattern-fill kind"_s, caseNames<ImageEditorPatternOverlayKind>())},
         {u"patternRed"_s, number(u"Optional pattern-fill red channel from 0 to 1"_s)},
         {u"patternGreen"_s, number(u"Optional pattern-fill green channel from 0 to 1"_s)},
         {u"patternBlue"_s, number(u"Optional pattern-fill blue channel from 0 to 1"_s)},
         {u"patternOpacity"_s, number(u"Optional pattern-fill opacity from 0.05 to 1"_s)},
         {u"patternScale"_s, number(u"Optional pattern-fill tile size from 6 to 64 pixels"_s)},
         {u"offsetX"_s, number(u"Optional pattern-fill horizontal phase in pixels"_s)},
         {u"offsetY"_s, number(u"Optional pattern-fill vertical phase in pixels"_s)},
         {u"preset"_s, string(u"Optional gradient-fill preset"_s, caseNames<ImageEditorGradientFillPreset>())},
         {u"style"_s, string(u"Optional gradient-fill style"_s, caseNames<ImageEditorGradientFillStyle>())},
         {u"reverse"_s, boolean(u"Optional gradient-fill reverse direction"_s)},
         {u"dither"_s, boolean(u"Optional deterministic gradient dithering"_s)},
         {u"angle"_s, rangedNumber(u"Optional gradient-fill angle in degrees"_s, -180, 180)},
         {u"scale"_s, rangedNumber(u"Optional gradient-fill span scale"_s, 0.25, 4)},
         {u"startColor"_s, rgbColorObject()},
         {u"endColor"_s, rgbColorObject()},
         {u"stops"_s, gradientStopsArray()}}));

    // Get needs no color, so the channels are not required. The update skips locked and unsuitable
    // layers, which is why the text promises the count actually changed and not the count
    // selected.
    tools.push_back(
        toolDefinition(u"nilt.layer.solid_color_fill_settings"_s,
                       u"Read or replace the RGB color of selected solid-color-fill layers, skipping locked "
                       u"and ineligible layers and reporting the actual updated count."_s,
                       {{u"action"_s, string(u"Solid-color-fill settings action"_s, {u"get"_s, u"set"_s})},
                        {u"red"_s, number(u"Red channel from 0 to 1"_s)},
                        {u"green"_s, number(u"Green channel from 0 to 1"_s)},
                        {u"blue"_s, number(u"Blue channel from 0 to 1"_s)}},
                       {u"action"_s}));

    // The range of amount depends on the adjustment: 2 to 32 for posterize, -1 to 1 for the
    // others. One pair of bounds cannot serve both, as -1 to 1 would refuse 8 posterize levels, so
    // the argument is a plain number and the ranges are told in its text.
    tools.push_back(toolDefinition(
        u"nilt.layer.adjustment_settings"_s,
        u"Read or replace the complete normalized settings of selected non-destructive adjustment layers while "
        u"skipping locked and ineligible layers."_s,
        {{u"action"_s, string(u"Adjustment-layer settings action"_s, {u"get"_s, u"set"_s})},
         {u"amount"_s, number(u"Optional main adjustment amount; posterize uses 2 to 32 and other adjustments use -1 "
                              u"to 1"_s)},
         {u"settings"_s, settingsObject()}},
        {u"action"_s}));

    // Same shape as the adjustment tool above, with an intensity in place of the amount. Its range
    // does not depend on the filter, yet it too is only told in the text.
    tools.push_back(toolDefinition(
        u"nilt.layer.filter_settings"_s,
        u"Read or replace the intensity and complete normalized settings of selected non-destructive filter layers "
        u"while skipping locked and ineligible layers."_s,
        {{u"action"_s, string(u"Filter-layer settings action"_s, {u"get"_s, u"set"_s})},
         {u"intensity"_s, number(u"Optional filter intensity from 0 to 1"_s)},
         {u"settings"_s, settingsObject()}},
        {u"action"_s}));

    // Angle and scale carry real bounds, -180 to 180 and 0.25 to 4, the same as the gradient
    // arguments of nilt.layer.create. Change them in both places together, or a layer could be
    // created with values that this tool's schema rules out.
    tools.push_back(toolDefinition(
        u"nilt.layer.gradient_fill_settings"_s,
        u"Read or replace the complete settings of selected gradient-fill layers, including optional ordered "
        u"multi-color stops, while skipping locked and ineligible layers."_s,
        {{u"action"_s, string(u"Gradient-fill settings action"_s, {u"get"_s, u"set"_s})},
         {u"preset"_s, string(u"Gradient preset"_s, caseNames<ImageEditorGradientFillPreset>())},
         {u"style"_s, string(u"Gradient style"_s, caseNames<ImageEditorGradientFillStyle>())},
         {u"reverse"_s, boolean(u"Reverse the gradient direction"_s)},
         {u"dither"_s, boolean(u"Apply deterministic gradient dithering"_s)},
         {u"angle"_s, rangedNumber(u"Gradient angle in degrees"_s, -180, 180)},
         {u"scale"_s, rangedNumber(u"Gradient span scale"_s, 0.25, 4)},
         {u"startColor"_s, rgbColorObject()},
         {u"endColor"_s, rgbColorObject()},
         {u"stops"_s, gradientStopsArray()}},
        {u"action"_s}));

    // The pattern numbers are normalised into their told ranges, not
    // refused, so the schema carries no bounds for them.
    tools.push_back(toolDefinition(
        u"nilt.layer.pattern_fill_settings"_s,
        u"Read or replace the complete settings of selected pattern-fill layers, skipping locked and ineligible "
        u"layers and reporting the actual updated count."_s,
        {{u"action"_s, string(u"Pattern-fill settings action"_s, {u"get"_s, u"set"_s})},
         {u"patternKind"_s, string(u"Pattern kind"_s, caseNames<ImageEditorPatternOverlayKind>())},
         {u"red"_s, number(u"Red channel from 0 to 1"_s)},
         {u"green"_s, number(u"Green channel from 0 to 1"_s)},
         {u"blue"_s, number(u"Blue channel from 0 to 1"_s)},
         {u"opacity"_s, number(u"Pattern opacity from 0.05 to 1"_s)},
         {u"scale"_s, number(u"Pattern tile size from 6 to 64 pixels"_s)},
         {u"offsetX"_s, number(u"Horizontal phase from -128 to 128 pixels"_s)},
         {u"offsetY"_s, number(u"Vertical phase from -128 to 128 pixels"_s)}},
        {u"action"_s}));
}

// Most of these tools act on the current selection or on the visible layers and so take few
// arguments or none; their descriptions have to say what happens to locked or hidden layers.
void appendLayerStructureTools(std::vector<NiltAutomationToolDefinition>& tools)
{
    // Speaks of layer roots because a selected group goes with everything below it.
    tools.push_back(toolDefinition(u"nilt.layer.delete"_s,
                                   u"Delete unlocked selected layer roots as complete subtrees and "
                                   u"preserve a visible selection fallback."_s));
    // Copies stay within the parent of their original, so duplicating does not change the nesting
    // of the layers around them.
    tools.push_back(toolDefinition(u"nilt.layer.duplicate"_s,
                                   u"Duplicate selected layer roots as hierarchy-safe subtrees within their original "
                                   u"parents."_s));
    // Only the primary selected layer is renamed, so several selected layers do not end up sharing
    // one name.
    tools.push_back(toolDefinition(u"nilt.layer.rename"_s, u"Rename the primary selected layer."_s,
                                   {{u"name"_s, string(u"New layer name"_s)}}, {u"name"_s}));
    // The key given to layerStateToggleProperties has to be the one in the required list; with two
    // different names, the schema would require an argument it does not describe. The id is
    // required as well, because visibility is set on a named layer and not on the selection.
    tools.push_back(toolDefinition(u"nilt.layer.set_visibility"_s, u"Set layer visibility."_s,
                                   layerStateToggleProperties(u"visible"_s), {u"id"_s, u"visible"_s}));
    // Built like the visibility tool with "locked" as the key. It sets the full lock; single lock
    // kinds, such as pixels or position, belong to nilt.layer.properties.
    tools.push_back(toolDefinition(u"nilt.layer.set_lock"_s, u"Set the full lock state of a layer."_s,
                                   layerStateToggleProperties(u"locked"_s), {u"id"_s, u"locked"_s}));
    // Acts on the selection, so unlike the two tools above it asks for no id.
    tools.push_back(toolDefinition(u"nilt.layer.set_opacity"_s, u"Set selected layer opacity from 0 to 1."_s,
                                   {{u"opacity"_s, number(u"Opacity from 0 to 1"_s)}}, {u"opacity"_s}));
    // Groups pass through, so the layer tool offers every mode.
    tools.push_back(toolDefinition(u"nilt.layer.set_blend_mode"_s, u"Set selected layer blend mode."_s,
                                   {{u"mode"_s, string(u"Blend mode"_s, caseNames<ImageEditorBlendMode>())}},
                                   {u"mode"_s}));
    // The properties come from a shared fragment, which has to go on describing dx and dy, since
    // both are required here by name.
    tools.push_back(toolDefinition(u"nilt.layer.nudge"_s,
                                   u"Move the active selection or selected layers by a canvas delta."_s,
                                   canvasDeltaProperties(), {u"dx"_s, u"dy"_s}));
    // Directions refer to the stack as it is shown: top and bottom are the far ends, up and down
    // the steps between them.
    tools.push_back(toolDefinition(
        u"nilt.layer.order"_s, u"Move selected layer subtrees in the current visible hierarchy order."_s,
        {{u"direction"_s, string(u"Visible stack direction"_s, {u"top"_s, u"up"_s, u"down"_s, u"bottom"_s})}},
        {u"direction"_s}));
    // Items to be grouped have to share a parent, which is why the text speaks of siblings; locked
    // ones stay where they are.
    tools.push_back(toolDefinition(u"nilt.layer.group"_s,
                                   u"Group selected editable sibling subtrees while leaving locked items in place."_s));
    tools.push_back(toolDefinition(u"nilt.layer.ungroup"_s,
                                   u"Ungroup selected editable groups while preserving unaffected selection."_s));
    // One tool with two outcomes, chosen by what is selected: a layer merges into the pixel layer
    // below it, a group is flattened by itself.
    tools.push_back(
        toolDefinition(u"nilt.layer.merge_down"_s,
                       u"Merge the selected visible layer into its adjacent lower pixel sibling, or flatten "
                       u"the selected group subtree."_s));
    tools.push_back(toolDefinition(u"nilt.layer.merge_selected"_s,
                                   u"Merge editable selected sibling subtrees while preserving locked selections."_s));
    // Merging replaces the visible layers, while stamping in the next tool adds their combined
    // content as a new layer.
    tools.push_back(toolDefinition(u"nilt.layer.merge_visible"_s, u"Merge all visible layers."_s));
    tools.push_back(toolDefinition(u"nilt.layer.stamp_visible"_s, u"Create a stamped layer from visible content."_s));
    tools.push_back(
        toolDefinition(u"nilt.layer.stamp_selected"_s, u"Create a stamped layer from selected layer subtrees."_s));
    // Hidden layers are lost here, and the text says so because callers cannot see it from the
    // name.
    tools.push_back(toolDefinition(u"nilt.layer.flatten"_s,
                                   u"Flatten visible content onto an opaque locked background and "
                                   u"discard hidden layers."_s));
    // Only scale and rotate make use of a number, so value is optional; actions such as
    // rotateLeft90 or flipVertical carry their amount in the name.
    tools.push_back(toolDefinition(
        u"nilt.layer.transform"_s, u"Scale, rotate, flip, fit, trim, or rasterize selected layers."_s,
        {{u"action"_s,
          string(u"Transform action"_s, {u"scale"_s, u"rotate"_s, u"rotateLeft90"_s, u"rotateRight90"_s, u"rotate180"_s,
                                         u"flipHorizontal"_s, u"flipVertical"_s, u"fitCanvas"_s, u"fillCanvas"_s,
                                         u"fitSelection"_s, u"fillSelection"_s, u"trimTransparent"_s, u"rasterize"_s})},
         {u"value"_s, number(u"Scale factor or rotation degrees"_s)}},
        {u"action"_s}));
    // Unlike the plain rasterize action of the transform tool above, this one picks which part of
    // a layer becomes pixels, with the choices taken from the enumeration.
    tools.push_back(toolDefinition(
        u"nilt.layer.rasterize"_s,
        u"Rasterize type, shape, fill content, vector masks, Smart Objects, layer styles, or "
        u"all vector data on selected layers."_s,
        {{u"target"_s, string(u"Rasterize target"_s, caseNames<ImageEditorRasterizeTarget>())}}, {u"target"_s}));
    // One mode list serves all actions: edges and centers for aligning, horizontal and vertical as
    // directions for distributing. The schema does not state which mode fits which action. The
    // target may be left out.
    tools.push_back(toolDefinition(
        u"nilt.layer.align"_s,
        u"Align or distribute selected layers against their bounds, canvas, or pixel selection."_s,
        {{u"action"_s, string(u"Layout action"_s, {u"align"_s, u"distribute"_s, u"distributeSpacing"_s})},
         {u"mode"_s, string(u"Alignment or distribution mode"_s,
                            {u"left"_s, u"horizontalCenter"_s, u"right"_s, u"top"_s, u"verticalCenter"_s, u"bottom"_s,
                             u"horizontal"_s, u"vertical"_s})},
         {u"target"_s, string(u"Alignment target"_s, {u"selectionBounds"_s, u"canvas"_s, u"pixelSelection"_s})}},
        {u"action"_s, u"mode"_s}));
}

// These tools bundle many commands behind an action or property argument, so their required list
// is short and the other arguments matter only for some of the choices.
void appendLayerStyleAndPropertyTools(std::vector<NiltAutomationToolDefinition>& tools)
{
    // Preset commands share this tool with copying and pasting styles, so id, name, favorite,
    // direction and path are optional and their texts name the actions that use them. The action
    // names are spelled out here, so a new one has to be added to this list by hand; only the move
    // directions follow an enumeration.
    tools.push_back(toolDefinition(
        u"nilt.layer.style"_s,
        u"Copy layer styles; paste, clear, hide, or show layers with actual affected counts; browse built-in styles, "
        u"or preview, import, and manage portable persisted complete layer style presets."_s,
        {{u"action"_s,
          string(
              u"Layer style action"_s,
              {u"copy"_s,         u"paste"_s,        u"clear"_s,       u"hideSelected"_s,        u"showSelected"_s,
               u"hideAll"_s,      u"showAll"_s,      u"presetList"_s,  u"presetCatalog"_s,       u"presetFavorites"_s,
               u"presetRecent"_s, u"presetCreate"_s, u"presetApply"_s, u"presetDuplicate"_s,     u"presetFavorite"_s,
               u"presetDelete"_s, u"presetRename"_s, u"presetMove"_s,  u"presetImportPreview"_s, u"presetImport"_s,
               u"presetExport"_s})},
         {u"id"_s, string(u"Layer style preset ID for apply, duplicate, favorite, delete, rename, move, or selected "
                          u"export"_s)},
         {u"favorite"_s, boolean(u"Whether presetFavorite should add or remove the preset from favorites"_s)},
         {u"name"_s, string(u"Custom preset name when creating or renaming"_s)},
         {u"direction"_s,
          string(u"Preset ordering direction"_s, caseNames<ImageEditorLayerStylePresetMoveDirection>())},
         {u"path"_s, string(u"Local .niltstyles path for preset import preview, import, or export"_s)}},
        {u"action"_s}));

    // The settings tool's own list, so a property is named once.
    const std::vector<QString>& styleList = layerStyleSettingProperties();
    // Copied because the shared list is a std::vector, while the schema helper is given its
    // choices as a QStringList.
    const QStringList styleProperties(styleList.begin(), styleList.end());
    // Started as a named object, not written inside the call, because the loop below still adds
    // one argument per choice setting. The fixed entries cover the other kinds of value: numbers,
    // gradient stops and flags. Colors have no argument, since they are taken from the current
    // foreground or background color.
    NiltJSONObject styleArguments{
        {u"property"_s, string(u"Layer style property"_s, styleProperties)},
        {u"value"_s, number(u"Numeric style value"_s)},
        {u"stops"_s, gradientStopsArray()},
        {u"enabled"_s, boolean(u"Boolean style value; color properties use the current foreground color except "
                               u"gradientOverlayEndColor, which uses the current background color"_s)}};
    // Each choice's argument, with its cases; an effect cannot pass through,
    // so the overlay's blend mode offers the layer modes only.
    forEachLayerStyleSetting([&]<typename Setting>(const Setting& setting) {
        // Only choice settings have an argument member; the others are skipped while compiling. A
        // plain if would not do, since the body names members that the other setting types lack.
        if constexpr (requires { setting.argument; }) {
            using E = std::remove_cvref_t<decltype(std::declval<ImageEditorLayerStyle>().*setting.member)>;
            // E is the type of the style field the setting points to, so the choices follow the
            // field. A setting marked layerBlendMode has the list cut down to the layer modes; any
            // other gets every case of its type.
            const QStringList cases = setting.rule == ImageEditorLayerStyleChoiceRule::layerBlendMode
                                          ? caseNames(layerBlendModes())
                                          : caseNames<E>();
            // Name and text both come from the settings table, so a new choice setting appears in
            // the schema without a change here.
            styleArguments.emplace(QString::fromLatin1(setting.argument),
                                   string(QString::fromLatin1(setting.schemaText), cases));
        }
    });
    // Has to come after the loop, because styleArguments is moved into the definition and is spent
    // afterwards. Only the property is required, as it decides whether value, stops, enabled or
    // one of the choices applies. The long text tells callers where colors come from and that an
    // angle change may reach other effects through the global light.
    tools.push_back(toolDefinition(
        u"nilt.layer.style_settings"_s,
        u"Set effect scale; complete stroke gradient endpoints, stroke pattern color/offset, and other stroke "
        u"settings; shadow; inner-shadow; outer/inner-glow settings; color-overlay color/opacity; complete "
        u"gradient-overlay stops, blend mode, and pattern-overlay settings including pattern phase offsets; bevel "
        u"settings; and per-effect global-light linkage with actual updated-layer counts. Stroke/overlay gradient "
        u"start, stroke/overlay pattern, and bevel colors use the current foreground color; stroke/overlay gradient "
        u"end colors use the current background color. Shadow, inner-shadow, and bevel angle updates report whether "
        u"global light changed; direct global-light updates report affected layer/effect counts across all linked "
        u"shadows, inner shadows, and bevels."_s,
        std::move(styleArguments), {u"property"_s}));

    // Relative choices such as sameKind, similar or parentGroup start from the current selection,
    // so the action is the only argument.
    tools.push_back(toolDefinition(
        u"nilt.layer.selection"_s, u"Select layers by state, relationship, kind, blend mode, or label."_s,
        {{u"action"_s,
          string(u"Layer selection action"_s,
                 {u"all"_s, u"clear"_s, u"invert"_s, u"visible"_s, u"hidden"_s, u"locked"_s, u"unlocked"_s, u"masked"_s,
                  u"styled"_s, u"clippingMasks"_s, u"smartFiltered"_s, u"sameKind"_s, u"similar"_s, u"sameBlendMode"_s,
                  u"sameLabel"_s, u"groupMembers"_s, u"parentGroup"_s})}},
        {u"action"_s}));

    // Link and unlink work on the selection; selectLinked goes the other way and changes the
    // selection to follow the links.
    tools.push_back(toolDefinition(
        u"nilt.layer.link"_s, u"Link, unlink, or select linked layers."_s,
        {{u"action"_s, string(u"Layer link action"_s, {u"link"_s, u"unlink"_s, u"unlinkAll"_s, u"selectLinked"_s})}},
        {u"action"_s}));

    // The path is optional in the schema because convert, resetTransform, makeUnique and
    // newViaCopy work without a file. Its text names the three actions that use it and the .png
    // ending that the export needs.
    tools.push_back(toolDefinition(
        u"nilt.layer.smart_object"_s, u"Place, convert, and manage embedded smart object layers."_s,
        {{u"action"_s,
          string(u"Smart object action"_s, {u"convert"_s, u"placeEmbedded"_s, u"replaceContents"_s, u"resetTransform"_s,
                                            u"makeUnique"_s, u"newViaCopy"_s, u"exportSourcePNG"_s})},
         {u"path"_s, string(u"Local path used by placeEmbedded, replaceContents, and exportSourcePNG; "
                            u"exportSourcePNG requires a .png destination"_s)}},
        {u"action"_s}));

    // The property picks the argument that goes with it: the opacity, Blend If and mask numbers
    // use value, lock uses kind and enabled, label uses label, and visibility uses action. For a
    // position lock, a caller sends property "lock", kind "position" and enabled true.
    tools.push_back(toolDefinition(
        u"nilt.layer.properties"_s, u"Set fill, Blend If, mask, clipping, lock, label, and visibility properties."_s,
        {{u"property"_s,
          string(u"Property group"_s, {u"fillOpacity"_s, u"blendIfSourceBlack"_s, u"blendIfSourceWhite"_s,
                                       u"blendIfUnderlyingBlack"_s, u"blendIfUnderlyingWhite"_s, u"maskDensity"_s,
                                       u"maskFeather"_s, u"clippingMask"_s, u"lock"_s, u"label"_s, u"visibility"_s})},
         {u"value"_s, number(u"Numeric property value"_s)},
         {u"kind"_s, string(u"Lock kind"_s, {u"all"_s, u"pixels"_s, u"position"_s, u"transparentPixels"_s})},
         {u"enabled"_s, boolean(u"Desired lock state"_s)},
         {u"label"_s, string(u"Layer label color"_s, caseNames<ImageEditorLayerLabelColor>())},
         {u"action"_s,
          string(u"Visibility action"_s, {u"isolate"_s, u"showAll"_s, u"showSelected"_s, u"hideSelected"_s})}},
        {u"property"_s}));

    // Collects commands that need no input beyond the selection, so the action is the only
    // argument. stampSelected is also offered as a tool of its own, nilt.layer.stamp_selected.
    tools.push_back(toolDefinition(
        u"nilt.layer.action"_s,
        u"Run background conversion, recursive group expansion, hierarchy-safe group movement, clipping, and "
        u"selected-layer stamping commands."_s,
        {{u"action"_s, string(u"Layer action"_s,
                              {u"backgroundToLayer"_s, u"layerToBackground"_s, u"moveIntoGroup"_s, u"moveOutOfGroup"_s,
                               u"expandSelectedGroups"_s, u"collapseSelectedGroups"_s, u"createClippingMasks"_s,
                               u"releaseClippingMasks"_s, u"toggleClippingMask"_s, u"stampSelected"_s})}},
        {u"action"_s}));

    // Takes no arguments. It is the natural first call for the tool below, which refers to a comp
    // by its UUID.
    tools.push_back(toolDefinition(u"nilt.layer_comp.list"_s, u"List saved layer composition states."_s));

    // Only the action is required: previous and next step through the comps without naming one,
    // while id and name serve the actions that address, create or rename a comp.
    tools.push_back(toolDefinition(
        u"nilt.layer_comp.action"_s,
        u"Create, select, apply, update, rename, duplicate, delete, or cycle through layer comps."_s,
        {{u"action"_s, string(u"Layer comp action"_s, {u"create"_s, u"select"_s, u"apply"_s, u"update"_s, u"rename"_s,
                                                       u"delete"_s, u"duplicate"_s, u"previous"_s, u"next"_s})},
         {u"id"_s, string(u"Layer comp UUID"_s)},
         {u"name"_s, string(u"Layer comp name"_s)}},
        {u"action"_s}));
}

} // namespace

// Appends to the end of the caller's vector and leaves the entries already there in place. The
// order of the five calls is the order in which the tools stand in the list.
void appendLayerAndDocumentToolDefinitions(std::vector<NiltAutomationToolDefinition>& definitions)
{
    appendApplicationAndDocumentTools(definitions);
    appendLayerListingAndFigmaTools(definitions);
    appendLayerCreationAndFillSettingsTools(definitions);
    appendLayerStructureTools(definitions);
    appendLayerStyleAndPropertyTools(definitions);
}

// Returned by itself, not pushed with the groups above, so the caller decides where it stands
// among the other tools. It is not part of what appendLayerAndDocumentToolDefinitions adds.
NiltAutomationToolDefinition layerEffectToolDefinition()
{
    // The ten effect names are written out, not taken from an enumeration, so a new effect has to
    // be added here by hand. The tool toggles the effect on the selected layers; its values are
    // set through nilt.layer.style_settings.
    return toolDefinition(
        u"nilt.layer.effect"_s, u"Toggle a layer effect on selected layers."_s,
        {{u"effect"_s, string(u"Layer effect"_s,
                              {u"stroke"_s, u"shadow"_s, u"innerShadow"_s, u"outerGlow"_s, u"innerGlow"_s,
                               u"colorOverlay"_s, u"gradientOverlay"_s, u"patternOverlay"_s, u"satin"_s, u"bevel"_s})}},
        {u"effect"_s});
}

} // namespace nilt
