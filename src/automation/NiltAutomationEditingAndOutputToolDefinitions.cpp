/*
 * Appends automation tool definitions, each a name, a description, a property schema and a list of
 * required properties, to a vector the caller owns. The exported function at the end runs the
 * local helpers and the paint and shape ones in a fixed order, and that order becomes the order of
 * the entries. The local helpers share no state beyond the vector, and they only describe tools;
 * nothing here carries one out. Choices for an argument come either from an enum through
 * caseNames, which follows the enum, or from a list written out by hand, which has to be edited
 * when an action is added or renamed.
 */
#include "automation/NiltAutomationToolCatalogue.h"

#include "automation/NiltAutomationConversions.h"
#include "automation/NiltAutomationLayerAndDocumentToolDefinitions.h"
#include "automation/NiltAutomationPaintAndVectorToolDefinitions.h"
#include "automation/NiltAutomationSchema.h"
#include "automation/NiltAutomationSchemaFragments.h"
#include "automation/NiltAutomationSettingsSchemas.h"
#include "document/ImageEditorAdjustment.h"
#include "document/ImageEditorColorSamplerOptions.h"
#include "document/ImageEditorGuide.h"
#include "document/components/NiltComponentKind.h"
#include "document/components/NiltComponentTheme.h"
#include "document/export/ImageEditorExportFormat.h"
#include "document/export/ImageEditorExportScope.h"
#include "document/filters/ImageEditorFilter.h"
#include "document/styles/ImageEditorBlendMode.h"
#include "editor/import/ImageEditorCanvasAnchor.h"
#include "editor/selection/ImageEditorQuickMaskOverlayTarget.h"

#include <utility>

using namespace Qt::StringLiterals;

namespace nilt {

namespace {

namespace Schema = NiltAutomationSchema;

// Builds the choices for the blendMode arguments from layerBlendModes() instead of caseNames, so
// the schema offers exactly the modes that function returns, in its order. A mode that exists in
// the enum but is left out of that function is not offered to callers.
QStringList layerBlendModeNames()
{
    QStringList names;
    for (ImageEditorBlendMode mode : layerBlendModes())
        names.append(toString(mode));
    return names;
}

NiltJSONValue toleranceNumber() { return Schema::number(u"Color-distance tolerance from 0 to 1"_s, 0.0, 1.0); }

// Appends the tools that make and change the pixel selection, together with those that work from
// it: slices, hotspots and the clipboard. It only adds to the end of the vector and does not look
// for names already present, so a second call on the same vector would list these tools twice.
// Growing the vector can also move its elements, so a caller must not keep references to earlier
// entries across the call.
void appendSelectionSliceHotspotAndClipboardToolDefinitions(std::vector<NiltAutomationToolDefinition>& definitions)
{
    definitions.push_back(toolDefinition(u"nilt.selection.get"_s, u"Inspect the active pixel selection."_s));
    definitions.push_back(toolDefinition(u"nilt.selection.all"_s, u"Select the full canvas."_s));

    // With no required list, a call with empty arguments meets this schema. The rectangle is not
    // an argument at all: it comes from the current pixel selection, so a client makes a selection
    // first and then calls this.
    definitions.push_back(toolDefinition(u"nilt.slice.create"_s,
                                         u"Create a named rectangular slice from the current pixel selection."_s,
                                         {{u"name"_s, Schema::string(u"Optional slice name; defaults to Slice N"_s)}}));
    definitions.push_back(
        toolDefinition(u"nilt.slice.list"_s, u"List named rectangular slices in the active document."_s));
    // The property set holding the id is shared by the tools that need nothing but an id. The
    // required list is still given separately, because describing a property does not make it
    // mandatory; without the fourth argument, a delete naming no slice would meet the schema.
    definitions.push_back(toolDefinition(u"nilt.slice.delete"_s, u"Delete a named slice by UUID."_s,
                                         Schema::objectIDProperties(), {u"id"_s}));
    // Only the id is required, so a caller can send a partial change: an id and a name to rename,
    // or an id and a width to resize. The properties are written out here, not taken from
    // canvasRectProperties, because they carry a name and the wording of an update.
    definitions.push_back(toolDefinition(u"nilt.slice.update"_s, u"Update a slice name or rectangle."_s,
                                         {{u"id"_s, Schema::string(u"Slice UUID"_s)},
                                          {u"name"_s, Schema::string(u"Updated slice name"_s)},
                                          {u"x"_s, Schema::number(u"Updated canvas X coordinate"_s)},
                                          {u"y"_s, Schema::number(u"Updated canvas Y coordinate"_s)},
                                          {u"width"_s, Schema::number(u"Updated slice width"_s)},
                                          {u"height"_s, Schema::number(u"Updated slice height"_s)}},
                                         {u"id"_s}));

    definitions.push_back(
        toolDefinition(u"nilt.hotspot.create"_s, u"Create a named hotspot from the current pixel selection."_s,
                       {{u"name"_s, Schema::string(u"Optional hotspot name; defaults to Hotspot N"_s)},
                        {u"url"_s, Schema::string(u"Optional destination URL for the hotspot"_s)}}));
    definitions.push_back(
        toolDefinition(u"nilt.hotspot.list"_s, u"List named rectangular hotspots in the active document."_s));
    definitions.push_back(toolDefinition(u"nilt.hotspot.delete"_s, u"Delete a named hotspot by UUID."_s,
                                         Schema::objectIDProperties(), {u"id"_s}));
    // Follows the slice update, with a url added. The id again is the sole required property, so a
    // new destination can be sent without repeating the rectangle.
    definitions.push_back(toolDefinition(u"nilt.hotspot.update"_s,
                                         u"Update a hotspot name, destination URL, or rectangle."_s,
                                         {{u"id"_s, Schema::string(u"Hotspot UUID"_s)},
                                          {u"name"_s, Schema::string(u"Updated hotspot name"_s)},
                                          {u"url"_s, Schema::string(u"Updated destination URL"_s)},
                                          {u"x"_s, Schema::number(u"Updated canvas X coordinate"_s)},
                                          {u"y"_s, Schema::number(u"Updated canvas Y coordinate"_s)},
                                          {u"width"_s, Schema::number(u"Updated hotspot width"_s)},
                                          {u"height"_s, Schema::number(u"Updated hotspot height"_s)}},
                                         {u"id"_s}));
    definitions.push_back(
        toolDefinition(u"nilt.hotspot.export_html"_s,
                       u"Export the composited canvas and hotspots as a self-contained HTML image map."_s));

    // The names must match keys in canvasRectProperties, since the list refers to properties by
    // name. All four are mandatory when a selection is drawn, unlike in the slice and hotspot
    // updates above, where an existing rectangle is being changed.
    const QStringList rectangleRequired{u"x"_s, u"y"_s, u"width"_s, u"height"_s};
    definitions.push_back(toolDefinition(u"nilt.selection.rectangle"_s, u"Create a rectangular canvas selection."_s,
                                         Schema::canvasRectProperties(), rectangleRequired));
    definitions.push_back(toolDefinition(u"nilt.selection.ellipse"_s, u"Create an elliptical canvas selection."_s,
                                         Schema::canvasRectProperties(), rectangleRequired));
    definitions.push_back(toolDefinition(u"nilt.selection.lasso"_s,
                                         u"Create a polygonal lasso selection from canvas points."_s,
                                         {{u"points"_s, Schema::canvasPointsArray()}}, {u"points"_s}));
    // The shared wand properties may describe more than a point, but only x and y are demanded. A
    // call such as x 120, y 80 is therefore complete as far as the schema goes.
    definitions.push_back(toolDefinition(u"nilt.selection.magic"_s,
                                         u"Create a magic-wand selection at a canvas point."_s,
                                         Schema::magicWandProperties(), {u"x"_s, u"y"_s}));
    // Takes a list of points where the magic wand takes a single one. Tolerance stays out of the
    // required list, so points alone are enough.
    definitions.push_back(toolDefinition(
        u"nilt.selection.quick"_s, u"Create a quick selection from sampled canvas points."_s,
        {{u"points"_s, Schema::canvasPointsArray()}, {u"tolerance"_s, toleranceNumber()}}, {u"points"_s}));
    definitions.push_back(toolDefinition(u"nilt.selection.clear"_s, u"Deselect the current selection."_s));
    definitions.push_back(toolDefinition(u"nilt.selection.invert"_s, u"Invert the current selection."_s));
    // The radius is bounded from 1 to 64 but not required. Zero is outside the range, so a caller
    // who wants no feathering leaves the tool uncalled instead of sending 0.
    definitions.push_back(toolDefinition(u"nilt.selection.feather"_s, u"Feather the current selection."_s,
                                         {{u"radius"_s, Schema::integer(u"Feather radius in pixels"_s, 1, 64)}}));
    definitions.push_back(toolDefinition(u"nilt.selection.smooth"_s, u"Smooth the current selection boundary."_s,
                                         {{u"radius"_s, Schema::integer(u"Smoothing radius in pixels"_s, 1, 16)}}));
    // One tool covers nine edits, chosen by the action string, which keeps the catalogue shorter
    // than one tool per edit would. The names are matched as text, so a spelling changed here
    // changes what clients have to send.
    definitions.push_back(
        toolDefinition(u"nilt.selection.edit"_s,
                       u"Edit selected pixels; copy merged and duplicate can also operate without a selection."_s,
                       {{u"action"_s, Schema::string(u"Selection edit action"_s,
                                                     {u"fillForeground"_s, u"fillBackground"_s, u"stroke"_s,
                                                      u"contentAwareFill"_s, u"clearPixels"_s, u"copyToLayer"_s,
                                                      u"cutToLayer"_s, u"copyMergedToLayer"_s, u"duplicate"_s})}},
                       {u"action"_s}));
    // The schema is flat: the arguments of every action sit side by side, and only action is
    // required, because no other argument applies to all of them. For example, loadTransparency
    // goes with threshold and nudge goes with dx and dy, while centerCanvas needs nothing more.
    // The amount has one range for all the actions using it, so 40 is within the numeric bounds
    // whatever the action, and the lower limit of 16 for smooth is told in the description alone.
    definitions.push_back(toolDefinition(
        u"nilt.selection.modify"_s, u"Save, restore, transform, clean, color-match, or nudge the pixel selection."_s,
        {{u"action"_s, Schema::string(u"Selection modification"_s, {u"loadTransparency"_s,
                                                                    u"save"_s,
                                                                    u"reselect"_s,
                                                                    u"restoreSaved"_s,
                                                                    u"colorRange"_s,
                                                                    u"similarColors"_s,
                                                                    u"growColor"_s,
                                                                    u"expand"_s,
                                                                    u"contract"_s,
                                                                    u"border"_s,
                                                                    u"smooth"_s,
                                                                    u"fillHoles"_s,
                                                                    u"removeSpeckles"_s,
                                                                    u"centerHorizontal"_s,
                                                                    u"centerVertical"_s,
                                                                    u"centerCanvas"_s,
                                                                    u"flipHorizontal"_s,
                                                                    u"flipVertical"_s,
                                                                    u"rotateClockwise"_s,
                                                                    u"rotateCounterclockwise"_s,
                                                                    u"rotate180"_s,
                                                                    u"scaleUp"_s,
                                                                    u"scaleDown"_s,
                                                                    u"fitCanvas"_s,
                                                                    u"nudge"_s})},
         {u"amount"_s,
          Schema::integer(u"Selection modification amount from 1 to 64 pixels; smooth accepts at most 16"_s, 1, 64)},
         {u"tolerance"_s, toleranceNumber()},
         {u"threshold"_s, Schema::integer(u"Layer alpha threshold from 0 to 255 for loadTransparency"_s, 0, 255)},
         {u"dx"_s, Schema::number(u"Horizontal selection delta"_s)},
         {u"dy"_s, Schema::number(u"Vertical selection delta"_s)}},
        {u"action"_s}));

    // A nested object with its own required list. That list counts only when a color is sent: the
    // color may be left out as a whole, but one that is present must have red, green and blue.
    // Alpha may be missing. Unlike the tolerance, the channels have their 0 to 1 range in the text
    // only, with no numeric bounds passed.
    const NiltJSONValue quickMaskColor =
        Schema::object({{u"red"_s, Schema::number(u"Red channel from 0 to 1"_s)},
                        {u"green"_s, Schema::number(u"Green channel from 0 to 1"_s)},
                        {u"blue"_s, Schema::number(u"Blue channel from 0 to 1"_s)},
                        {u"alpha"_s, Schema::number(u"Optional alpha channel from 0 to 1"_s)}},
                       {u"red"_s, u"green"_s, u"blue"_s});
    // Reading and changing share this tool, so only action can be required: get and toggle have no
    // use for a color or for points. Paint is the action that goes with points and reveal, for
    // instance points along a stroke with reveal set to true to uncover instead of mask. The
    // overlay targets come from the enum, so a new enum case shows up without an edit here, while
    // a new action must be added to the list by hand.
    definitions.push_back(toolDefinition(
        u"nilt.selection.quick_mask"_s, u"Inspect and edit the current selection through Quick Mask mode."_s,
        {{u"action"_s, Schema::string(u"Quick Mask action"_s, {u"get"_s, u"toggle"_s, u"setTarget"_s, u"setColor"_s,
                                                               u"setOpacity"_s, u"paint"_s})},
         {u"target"_s, Schema::string(u"Overlay target"_s, caseNames<ImageEditorQuickMaskOverlayTarget>())},
         {u"color"_s, quickMaskColor},
         {u"opacity"_s, Schema::number(u"Overlay opacity from 0 to 1"_s)},
         {u"points"_s, Schema::canvasPointsArray()},
         {u"reveal"_s, Schema::boolean(u"Reveal selected areas instead of masking them while painting"_s)}},
        {u"action"_s}));

    // The adjacent literals are joined into one string before the suffix applies, so the space
    // closing the first piece is what separates the words across the break. The action is the only
    // argument: what is copied or cut follows from the selection or the selected layers, which the
    // client sets up beforehand.
    definitions.push_back(toolDefinition(
        u"nilt.clipboard.action"_s,
        u"Copy or cut pixel selections and native editable objects, then paste clipboard images or Nilt object "
        u"archives as editable layers, including in-place paste."_s,
        {{u"action"_s,
          Schema::string(u"Clipboard action"_s,
                         {u"pasteAsLayer"_s, u"pasteIntoSelection"_s, u"pasteInPlace"_s, u"copySelection"_s,
                          u"cutSelection"_s, u"cutSelectedLayers"_s, u"copyMerged"_s, u"copySelectedLayers"_s})}},
        {u"action"_s}));
}

// Appends the channel, history, canvas, component and color tools. The entries do not depend on
// one another, apart from the theme list that two of the component tools share, so one can be
// moved or changed alone; moving it changes its place in the catalogue.
void appendChannelHistoryCanvasComponentAndColorToolDefinitions(std::vector<NiltAutomationToolDefinition>& definitions)
{
    definitions.push_back(toolDefinition(u"nilt.channel.list"_s, u"List alpha channels."_s));
    definitions.push_back(toolDefinition(u"nilt.channel.create"_s, u"Create a blank alpha channel."_s));
    definitions.push_back(toolDefinition(u"nilt.channel.select"_s, u"Select an alpha channel."_s,
                                         Schema::objectIDProperties(), {u"id"_s}));
    definitions.push_back(toolDefinition(
        u"nilt.channel.rename"_s, u"Rename an alpha channel."_s,
        {{u"id"_s, Schema::string(u"Channel UUID"_s)}, {u"name"_s, Schema::string(u"New channel name"_s)}},
        {u"id"_s, u"name"_s}));
    definitions.push_back(toolDefinition(u"nilt.channel.delete"_s, u"Delete an alpha channel."_s,
                                         Schema::objectIDProperties(), {u"id"_s}));
    definitions.push_back(toolDefinition(u"nilt.channel.duplicate"_s, u"Duplicate an alpha channel."_s,
                                         Schema::objectIDProperties(), {u"id"_s}));
    // Both id and action are mandatory, so the channel is always named and never taken from the
    // one last selected. No size or level can be sent: feather, expand, contract and threshold
    // carry no amount here, unlike their counterparts in nilt.selection.modify.
    definitions.push_back(toolDefinition(
        u"nilt.channel.action"_s, u"Apply a selection or mask operation to an alpha channel."_s,
        {{u"id"_s, Schema::string(u"Channel UUID"_s)},
         {u"action"_s, Schema::string(u"Channel action"_s,
                                      {u"loadSelection"_s, u"addSelection"_s, u"subtractSelection"_s,
                                       u"intersectSelection"_s, u"invert"_s, u"fillWhite"_s, u"clear"_s, u"threshold"_s,
                                       u"feather"_s, u"expand"_s, u"contract"_s, u"smooth"_s})}},
        {u"id"_s, u"action"_s}));

    definitions.push_back(toolDefinition(u"nilt.history.list"_s, u"List document history states."_s));
    definitions.push_back(toolDefinition(u"nilt.history.undo"_s, u"Undo the last document operation."_s));
    definitions.push_back(toolDefinition(u"nilt.history.redo"_s, u"Redo the last undone operation."_s));
    definitions.push_back(toolDefinition(u"nilt.history.restore"_s, u"Restore a history state by UUID."_s,
                                         Schema::objectIDProperties(), {u"id"_s}));
    definitions.push_back(toolDefinition(u"nilt.history.snapshot_list"_s, u"List named history snapshots."_s));
    // The id property serves two kinds of object, a history entry or a snapshot, and the action
    // decides which is meant. Neither id nor name is required by the schema, as the actions differ
    // in what they use: renameSnapshot goes with both, while nextSnapshot needs neither.
    definitions.push_back(toolDefinition(
        u"nilt.history.action"_s, u"Truncate history or create and manage named snapshots."_s,
        {{u"action"_s, Schema::string(u"History action"_s,
                                      {u"truncate"_s, u"clearStates"_s, u"createSnapshot"_s, u"selectSnapshot"_s,
                                       u"restoreSnapshot"_s, u"renameSnapshot"_s, u"deleteSnapshot"_s,
                                       u"duplicateSnapshot"_s, u"previousSnapshot"_s, u"nextSnapshot"_s})},
         {u"id"_s, Schema::string(u"History entry or snapshot UUID"_s)},
         {u"name"_s, Schema::string(u"Snapshot name"_s)}},
        {u"action"_s}));

    definitions.push_back(toolDefinition(u"nilt.canvas.resize_image"_s, u"Resize the image and all layer content."_s,
                                         Schema::sizeProperties(), {u"width"_s, u"height"_s}));
    // Spells out width and height instead of using sizeProperties, as nilt.canvas.resize_image
    // does, because it adds an anchor that matters only when the content is not scaled. Growing a
    // 100 wide canvas to 140 leaves 40 to place, and the anchor tells where. It is optional; both
    // sizes are not.
    definitions.push_back(
        toolDefinition(u"nilt.canvas.resize_canvas"_s, u"Resize the canvas without scaling layer content."_s,
                       {{u"width"_s, Schema::number(u"Canvas width"_s)},
                        {u"height"_s, Schema::number(u"Canvas height"_s)},
                        {u"anchor"_s, Schema::string(u"Canvas anchor"_s, caseNames<ImageEditorCanvasAnchor>())}},
                       {u"width"_s, u"height"_s}));
    definitions.push_back(
        toolDefinition(u"nilt.canvas.crop_to_selection"_s, u"Crop the document to the current selection."_s));
    definitions.push_back(toolDefinition(
        u"nilt.canvas.transform"_s, u"Rotate, flip, crop, trim, or reveal the complete canvas."_s,
        {{u"action"_s, Schema::string(u"Canvas action"_s, {u"rotateClockwise"_s, u"rotateCounterclockwise"_s,
                                                           u"rotate180"_s, u"flipHorizontal"_s, u"flipVertical"_s,
                                                           u"cropCenter"_s, u"trimTransparent"_s, u"revealAll"_s})}},
        {u"action"_s}));

    // Computed once and offered by both the token and the insert tool, so the two cannot drift
    // apart in the themes they name. QStringList shares its data between copies, so passing it
    // twice costs little.
    const QStringList themes = caseNames<NiltComponentTheme>();
    definitions.push_back(toolDefinition(u"nilt.component.list"_s, u"List editable Nilt UI components and themes."_s));
    definitions.push_back(toolDefinition(
        u"nilt.component.tokens"_s,
        u"Read, import, export, apply, clear, or refresh local component design tokens as a .nilttokens.json "
        u"file."_s,
        {{u"action"_s, Schema::string(u"Token action"_s,
                                      {u"get"_s, u"import"_s, u"export"_s, u"apply"_s, u"clear"_s, u"refresh"_s})},
         {u"theme"_s, Schema::string(u"Optional theme; defaults to the active component theme"_s, themes)},
         {u"path"_s, Schema::string(u"Destination file path for export"_s)}}));
    // Only the component has to be named. Its choices come from the component enum, so adding a
    // case there also extends what clients are offered.
    definitions.push_back(
        toolDefinition(u"nilt.component.insert"_s, u"Insert an editable UI component as native layers."_s,
                       {{u"component"_s, Schema::string(u"Component identifier"_s, caseNames<NiltComponentKind>())},
                        {u"theme"_s, Schema::string(u"Optional theme"_s, themes)},
                        {u"x"_s, Schema::number(u"Optional canvas x position"_s)},
                        {u"y"_s, Schema::number(u"Optional canvas y position"_s)}},
                       {u"component"_s}));
    definitions.push_back(
        toolDefinition(u"nilt.component.instance"_s,
                       u"Create a component master, link selected components, synchronize linked instances, or detach "
                       u"instances."_s,
                       {{u"action"_s, Schema::string(u"Component instance action"_s,
                                                     {u"makeMaster"_s, u"link"_s, u"sync"_s, u"detach"_s})}},
                       {u"action"_s}));

    definitions.push_back(toolDefinition(u"nilt.color.get"_s, u"Read foreground and background RGBA colors."_s));
    // The three color channels are required together, so one channel cannot be changed alone: a
    // client that wants only more red reads the color first and sends green and blue back with it.
    // Target and alpha may be left out.
    definitions.push_back(
        toolDefinition(u"nilt.color.set"_s, u"Set the foreground or background RGBA color."_s,
                       {{u"target"_s, Schema::string(u"Color target"_s, {u"foreground"_s, u"background"_s})},
                        {u"red"_s, Schema::number(u"Red from 0 to 1"_s)},
                        {u"green"_s, Schema::number(u"Green from 0 to 1"_s)},
                        {u"blue"_s, Schema::number(u"Blue from 0 to 1"_s)},
                        {u"alpha"_s, Schema::number(u"Alpha from 0 to 1"_s)}},
                       {u"red"_s, u"green"_s, u"blue"_s}));
    definitions.push_back(toolDefinition(u"nilt.color.swap"_s, u"Swap foreground and background colors."_s));
    definitions.push_back(
        toolDefinition(u"nilt.color.reset"_s, u"Reset foreground to black and background to white."_s));

    definitions.push_back(toolDefinition(u"nilt.color_sampler.list"_s,
                                         u"List up to four canvas color samplers with coordinates and RGBA colors."_s));
    // Four samplers are the most kept at once, so by this description a fifth one pushes out the
    // oldest. A client holding the ids of earlier samplers should list them again after adding,
    // since one of those ids may no longer exist.
    definitions.push_back(toolDefinition(
        u"nilt.color_sampler.add"_s,
        u"Add a color sampler at a canvas coordinate, retaining the newest four samples."_s,
        {{u"x"_s, Schema::number(u"Canvas x coordinate"_s)},
         {u"y"_s, Schema::number(u"Canvas y coordinate"_s)},
         {u"sampleSize"_s,
          Schema::string(u"Optional square pixel sampling area"_s, caseNames<ImageEditorColorSamplerSampleSize>())},
         {u"sampleSource"_s,
          Schema::string(u"Optional rendered source to sample"_s, caseNames<ImageEditorColorSamplerSource>())},
         {u"ignoresAdjustmentLayers"_s, Schema::boolean(u"Ignore adjustment layers while sampling"_s)}},
        {u"x"_s, u"y"_s}));
    // All three properties are required, so a move along one axis still has to send the other
    // coordinate unchanged. The position is absolute, not an offset.
    definitions.push_back(toolDefinition(u"nilt.color_sampler.move"_s,
                                         u"Move one color sampler by stable id without writing document history."_s,
                                         {{u"id"_s, Schema::string(u"Stable color sampler UUID"_s)},
                                          {u"x"_s, Schema::number(u"New canvas x coordinate"_s)},
                                          {u"y"_s, Schema::number(u"New canvas y coordinate"_s)}},
                                         {u"id"_s, u"x"_s, u"y"_s}));
    definitions.push_back(toolDefinition(u"nilt.color_sampler.remove"_s,
                                         u"Remove one color sampler by stable id without clearing the other points."_s,
                                         {{u"id"_s, Schema::string(u"Stable color sampler UUID"_s)}}, {u"id"_s}));
    definitions.push_back(toolDefinition(u"nilt.color_sampler.clear"_s,
                                         u"Clear all canvas color samplers and report the actual cleared count."_s));
}

// Keeps the layer effect entry as a step of its own, so the exported function can place it between
// the shape and path tools and the guide tools. The definition comes whole from
// layerEffectToolDefinition, and changes to its schema belong there.
void appendLayerEffectToolDefinition(std::vector<NiltAutomationToolDefinition>& definitions)
{
    definitions.push_back(layerEffectToolDefinition());
}

// Appends the guide, view, filter, adjustment and export tools, the last group of the catalogue.
// The filter, blend mode and adjustment names are worked out once in local lists and reused, so
// tools that take the same kind of identifier offer the same choices.
void appendGuideViewFilterAdjustmentAndExportToolDefinitions(std::vector<NiltAutomationToolDefinition>& definitions)
{
    definitions.push_back(
        toolDefinition(u"nilt.guide.list"_s, u"List guides, grid, visibility, locks, and snapping settings."_s));
    definitions.push_back(toolDefinition(
        u"nilt.guide.add"_s, u"Add a horizontal or vertical guide."_s,
        {{u"orientation"_s, Schema::string(u"Guide orientation"_s, caseNames<ImageEditorGuideOrientation>())},
         {u"position"_s, Schema::number(u"Canvas position"_s)}},
        {u"orientation"_s, u"position"_s}));
    definitions.push_back(
        toolDefinition(u"nilt.guide.delete"_s, u"Delete a guide by UUID."_s, Schema::objectIDProperties(), {u"id"_s}));
    definitions.push_back(toolDefinition(u"nilt.guide.clear"_s, u"Delete all guides."_s));
    // None of the five switches is required, so a client can send only the one it means to change,
    // such as gridVisible alone. A call with no switch at all also meets the schema.
    definitions.push_back(toolDefinition(u"nilt.guide.settings"_s,
                                         u"Set guide and grid visibility, locks, and snapping."_s,
                                         {{u"visible"_s, Schema::boolean(u"Guide visibility"_s)},
                                          {u"locked"_s, Schema::boolean(u"Guide lock state"_s)},
                                          {u"snapping"_s, Schema::boolean(u"Guide snapping"_s)},
                                          {u"gridVisible"_s, Schema::boolean(u"Grid visibility"_s)},
                                          {u"gridSnapping"_s, Schema::boolean(u"Grid snapping"_s)}}));

    // The value belongs to the set action; in, out, actual and fit do without it. Neither property
    // is required, so the schema by itself does not tie set to a value.
    definitions.push_back(toolDefinition(
        u"nilt.view.zoom"_s, u"Set or change canvas zoom."_s,
        {{u"action"_s, Schema::string(u"Zoom action"_s, {u"set"_s, u"in"_s, u"out"_s, u"actual"_s, u"fit"_s})},
         {u"value"_s, Schema::number(u"Zoom factor for set action"_s)}}));
    // Two pairs of numbers with different meanings stand side by side: dx and dy are a relative
    // shift for nudge, while x and y are a point on the canvas for center. Reset uses neither
    // pair. They keep separate names so that an offset cannot be taken for a position.
    definitions.push_back(toolDefinition(
        u"nilt.view.pan"_s, u"Nudge, center, or reset the canvas viewport without changing document History."_s,
        {{u"action"_s, Schema::string(u"Viewport action"_s, {u"nudge"_s, u"center"_s, u"reset"_s})},
         {u"dx"_s, Schema::number(u"Horizontal viewport delta for nudge"_s)},
         {u"dy"_s, Schema::number(u"Vertical viewport delta for nudge"_s)},
         {u"x"_s, Schema::number(u"Canvas x coordinate for center"_s)},
         {u"y"_s, Schema::number(u"Canvas y coordinate for center"_s)}}));

    // Used by the smart filter add tool and by the apply and configure tools for raster filters.
    // An identifier accepted by one of these schemas is therefore accepted by the others.
    const QStringList filters = caseNames<ImageEditorFilter>();
    const QStringList blendModes = layerBlendModeNames();
    definitions.push_back(toolDefinition(u"nilt.smart_filter.list"_s, u"List smart filters on the selected layer."_s));
    definitions.push_back(toolDefinition(
        u"nilt.smart_filter.add"_s,
        u"Add a non-destructive smart filter to selected editable layers and return the added layer count."_s,
        {{u"filter"_s, Schema::string(u"Filter identifier"_s, filters)},
         {u"intensity"_s, Schema::number(u"Filter intensity from 0 to 1"_s)},
         {u"opacity"_s, Schema::number(u"Result opacity from 0 to 1"_s)},
         {u"blendMode"_s, Schema::string(u"Result blend mode"_s, blendModes)}},
        {u"filter"_s}));
    // There is no argument for the wanted state: the call flips the present one, so sending it
    // twice brings the filter back to where it was. A client that retries after a lost answer
    // should list the filters first.
    definitions.push_back(
        toolDefinition(u"nilt.smart_filter.toggle"_s,
                       u"Enable or disable a smart filter by UUID and return the toggled layer count."_s,
                       Schema::objectIDProperties(), {u"id"_s}));
    definitions.push_back(
        toolDefinition(u"nilt.smart_filter.clear"_s,
                       u"Remove all smart filters from selected layers and return the cleared layer count."_s));
    // Both id and action are mandatory because every operation here works on one existing filter.
    // The remaining properties hold the new value for the matching action, such as maskDensity 0.5
    // with setMaskDensity, and are left out for actions like duplicate or moveUp.
    definitions.push_back(toolDefinition(
        u"nilt.smart_filter.manage"_s,
        u"Load, update, mask from the current selection, clear a filter mask, duplicate, reorder, or remove a "
        u"smart filter; mutations return their affected layer count."_s,
        {{u"id"_s, Schema::string(u"Smart filter UUID"_s)},
         {u"action"_s, Schema::string(u"Management action"_s,
                                      {u"load"_s, u"update"_s, u"setOpacity"_s, u"setBlendMode"_s,
                                       u"maskFromSelection"_s, u"clearMask"_s, u"setMaskDensity"_s, u"setMaskFeather"_s,
                                       u"invertMask"_s, u"duplicate"_s, u"remove"_s, u"moveUp"_s, u"moveDown"_s})},
         {u"intensity"_s, Schema::number(u"Updated filter intensity"_s)},
         {u"opacity"_s, Schema::number(u"Result opacity from 0 to 1"_s)},
         {u"blendMode"_s, Schema::string(u"Result blend mode"_s, blendModes)},
         {u"maskDensity"_s, Schema::number(u"Smart filter mask density from 0 to 1"_s)},
         {u"maskFeather"_s, Schema::number(u"Smart filter mask feather radius from 0 to 80 pixels"_s)}},
        {u"id"_s, u"action"_s}));

    definitions.push_back(toolDefinition(u"nilt.filter.list"_s, u"List raster filters."_s));
    definitions.push_back(toolDefinition(u"nilt.filter.apply"_s, u"Apply a raster filter to selected layers."_s,
                                         {{u"filter"_s, Schema::string(u"Filter identifier"_s, filters)},
                                          {u"intensity"_s, Schema::number(u"Filter intensity from 0 to 1"_s)}},
                                         {u"filter"_s}));
    // Differs from nilt.filter.apply in taking a settings object instead of a single intensity,
    // and in letting the action choose where the result goes. Only the filter is required; action
    // and settings may both be absent.
    definitions.push_back(toolDefinition(
        u"nilt.filter.configure"_s,
        u"Configure detailed filter settings and apply, add, update, or create a smart filter; addSmartFilter "
        u"returns the added layer count."_s,
        {{u"filter"_s, Schema::string(u"Filter identifier"_s, filters)},
         {u"action"_s,
          Schema::string(u"Filter destination"_s, {u"apply"_s, u"addLayer"_s, u"updateLayer"_s, u"addSmartFilter"_s})},
         {u"settings"_s, Schema::filterSettingsObject()}},
        {u"filter"_s}));

    // Shared by the apply and configure tools below, which split the work as the filter tools do:
    // one plain amount in the first, a settings object and a destination in the second.
    const QStringList adjustments = caseNames<ImageEditorAdjustment>();
    definitions.push_back(toolDefinition(u"nilt.adjustment.list"_s, u"List image adjustments."_s));
    definitions.push_back(toolDefinition(u"nilt.adjustment.apply"_s, u"Apply an adjustment to selected layers."_s,
                                         {{u"adjustment"_s, Schema::string(u"Adjustment identifier"_s, adjustments)},
                                          {u"amount"_s, Schema::number(u"Adjustment amount"_s)}},
                                         {u"adjustment"_s}));
    definitions.push_back(toolDefinition(
        u"nilt.adjustment.configure"_s,
        u"Configure detailed adjustment settings and apply, add, or update an adjustment layer."_s,
        {{u"adjustment"_s, Schema::string(u"Adjustment identifier"_s, adjustments)},
         {u"action"_s, Schema::string(u"Adjustment destination"_s, {u"apply"_s, u"addLayer"_s, u"updateLayer"_s})},
         {u"settings"_s, Schema::adjustmentSettingsObject()}},
        {u"adjustment"_s}));

    // The five names here are the keys exportArguments looks up, so a property renamed on one side
    // only would be dropped without an error. The kinds must agree too: format, scope and sliceID
    // are read as strings, scale and quality as numbers, and a value of another kind is left out
    // as if it had not been sent. A scale sent as the text "2" is thus ignored, while the number 2
    // is passed on. Nothing is required, so an empty call is a valid request.
    definitions.push_back(
        toolDefinition(u"nilt.export.render"_s, u"Render the active document and return base64 encoded export data."_s,
                       {{u"format"_s, Schema::string(u"Export format"_s, caseNames<ImageEditorExportFormat>())},
                        {u"scope"_s, Schema::string(u"Export scope"_s, caseNames<ImageEditorExportScope>())},
                        {u"sliceID"_s, Schema::string(u"Named slice UUID when scope is slice"_s)},
                        {u"scale"_s, Schema::number(u"Bitmap export scale"_s)},
                        {u"quality"_s, Schema::number(u"JPEG or WebP quality from 0 to 1"_s)}}));
}

} // namespace

// The only function here visible outside, since the helpers above sit in an unnamed namespace. It
// adds to whatever the vector already holds and never clears it, so call it once per catalogue.
void appendEditingAndOutputToolDefinitions(std::vector<NiltAutomationToolDefinition>& definitions)
{
    // The sequence of these calls sets the order in which the tools are listed. The brush and
    // shape groups come from the paint and vector header and stand between the local ones, so a
    // new group goes in at the place where it should appear in the list.
    appendSelectionSliceHotspotAndClipboardToolDefinitions(definitions);
    appendChannelHistoryCanvasComponentAndColorToolDefinitions(definitions);
    appendBrushAndPaintToolDefinitions(definitions);
    appendShapeTextMaskAndPathToolDefinitions(definitions);
    appendLayerEffectToolDefinition(definitions);
    appendGuideViewFilterAdjustmentAndExportToolDefinitions(definitions);
}

} // namespace nilt
