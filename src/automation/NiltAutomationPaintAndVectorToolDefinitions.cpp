/*
 * Builds the entries that tell clients which brush, paint, shape, text, mask and path tools exist
 * and what arguments each takes. No tool runs here: the two public functions only append names,
 * descriptions and argument schemas to the caller's list, in the order of their push_back calls.
 * Schema pieces used by more than one tool are built once as locals and copied into each, so their
 * wording and limits stay equal. Some value lists come from enumerations through caseNames and
 * others are spelled out, and the latter have to be kept in step with the handlers by hand. Many
 * ranges stand only in the description text, with no numeric limit in the schema.
 */
#include "automation/NiltAutomationPaintAndVectorToolDefinitions.h"

#include "automation/NiltAutomationConversions.h"
#include "automation/NiltAutomationSchema.h"
#include "automation/NiltAutomationSchemaFragments.h"
#include "automation/NiltAutomationToolCatalogue.h"
#include "document/ImageEditorStrokeCap.h"
#include "document/ImageEditorStrokeDecoration.h"
#include "document/ImageEditorStrokeJoin.h"
#include "document/ImageEditorTextAlignment.h"
#include "document/ImageEditorTextCase.h"
#include "document/ImageEditorTextVerticalAlignment.h"
#include "document/adjustments/ImageEditorPatternRepeatMode.h"
#include "document/styles/ImageEditorBlendMode.h"
#include "document/styles/ImageEditorStrokePosition.h"
#include "editor/paint/ImageEditorBrushPresetPanelSettings.h"
#include "editor/paint/ImageEditorBrushPresetPreferences.h"
#include "editor/paint/ImageEditorBrushSettingFields.h"
#include "paint/ImageEditorBrushPresetManager.h"

#include <optional>
#include <type_traits>
#include <utility>

using namespace Qt::StringLiterals;

namespace nilt {

namespace {

namespace Schema = NiltAutomationSchema;

// Builds a JSON Schema for an array whose elements all follow `items`. The limits are optional
// because an absent keyword and a zero differ: no "maxItems" means no upper limit, whereas a
// "maxItems" of 0 would allow only an empty array. `items` is taken by value and moved in, so a
// caller may pass a temporary or keep its own copy.
NiltJSONValue arraySchema(const QString& description, NiltJSONValue items, std::optional<int> minItems,
                          std::optional<std::size_t> maxItems, bool uniqueItems = false)
{
    NiltJSONObject schema{{u"type"_s, u"array"_s}, {u"description"_s, description}, {u"items"_s, std::move(items)}};
    // The keys added from here on differ from the three above. That matters because emplace keeps
    // an existing entry and would silently drop a second value for the same key.
    if (minItems)
        schema.emplace(u"minItems"_s, *minItems);
    if (maxItems)
        schema.emplace(u"maxItems"_s, *maxItems);
    // Written only when true, since JSON Schema reads a missing "uniqueItems" as false.
    if (uniqueItems)
        schema.emplace(u"uniqueItems"_s, true);
    return schema;
}

// Value lists of editor settings that have no enumeration of their own with
// stored names; they are the handlers' accepted texts, in their order.
const QStringList textLayoutModes{u"point"_s, u"paragraph"_s};
// These are the modes of "nilt.text.fitBox", as the list above serves "nilt.text.convert". Both
// are namespace-scope objects built at run time, so the append functions must not be called from
// another source file's static initialiser, which could run before the lists exist.
const QStringList textBoxFitModes{u"fitContent"_s, u"expandHeight"_s};

} // namespace

// Appends the brush preset entry and then the stroke, gradient and special paint entries. What the
// list already holds stays in place, but growing the vector can invalidate references the caller
// holds to its elements.
void appendBrushAndPaintToolDefinitions(std::vector<NiltAutomationToolDefinition>& definitions)
{
    // No required list is passed, so even "action" is not marked as needed here, unlike in
    // "nilt.paint.special". For "presetIndexes" the 0 is the smallest index and the 1 after it the
    // smallest number of entries: [0, 2] fits the schema, [2, 2] repeats an entry and [] is too
    // short. A client that wants the default selection from inspectLibrary therefore leaves the
    // key out instead of sending an empty array.
    definitions.push_back(toolDefinition(
        u"nilt.brush.preset"_s,
        u"Search, list, favorite, apply, create, update, duplicate, reorder, inspect, import, replace, reset, "
        u"export, rename, or delete persisted brush presets."_s,
        {{u"action"_s, Schema::string(u"Brush preset action"_s,
                                      {u"list"_s, u"favorites"_s, u"recent"_s, u"create"_s, u"apply"_s, u"favorite"_s,
                                       u"update"_s, u"duplicate"_s, u"moveToIndex"_s, u"inspectLibrary"_s, u"import"_s,
                                       u"replace"_s, u"resetLibrary"_s, u"export"_s, u"rename"_s, u"delete"_s})},
         {u"query"_s, Schema::string(u"Optional name terms and numeric filters for list, favorites, or recent, "
                                     u"such as size:>=24px hardness:80%"_s)},
         {u"scope"_s, Schema::string(u"Optional preset source scope for list, favorites, or recent"_s,
                                     caseNames<ImageEditorBrushPresetScope>())},
         {u"sortOrder"_s, Schema::string(u"Optional result order for list, favorites, or recent"_s,
                                         caseNames<ImageEditorBrushPresetSortOrder>())},
         {u"id"_s, Schema::string(u"Preset identifier for apply, favorite, update, duplicate, moveToIndex, "
                                  u"single-preset export, rename, or delete"_s)},
         {u"favorite"_s, Schema::boolean(u"Whether favorite should add or remove the preset from favorites"_s)},
         {u"index"_s, Schema::integer(u"Zero-based destination index within custom presets for moveToIndex"_s, 0)},
         {u"path"_s, Schema::string(u"Source path for inspect/import/replace or destination path for export of "
                                    u"a .niltbrushes file"_s)},
         {u"inspectionMode"_s,
          Schema::string(u"Capacity policy for inspectLibrary; append preserves current custom presets, while "
                         u"replace starts from an empty custom library"_s,
                         caseNames<ImageEditorBrushPresetLibraryInspectionMode>())},
         {u"presetIndexes"_s,
          arraySchema(u"Optional zero-based source library indexes to preview, import, or replace in source "
                      u"order; inspectLibrary omits it to preview the default capacity-limited selection"_s,
                      Schema::integer(u"Zero-based index from inspectLibrary titles"_s, 0), 1,
                      ImageEditorBrushPresetPreferences::customPresetLimit, true)},
         {u"name"_s, Schema::string(u"New custom preset name for rename"_s)}}));

    // A named object rather than an inline list, because the loop below adds to it. The units
    // differ from key to key: half opacity or hardness is 0.5, but half flow is 50, as flow and
    // spacing are percentages. By its description, a spacing of 25 with a size of 40 puts stamps
    // 10 pixels apart. None of these ranges is passed to the schema as a limit.
    NiltJSONObject strokeSettings{
        {u"tool"_s, Schema::string(u"Stroke tool"_s, {u"brush"_s, u"eraser"_s})},
        {u"points"_s, Schema::canvasPointsArray()},
        {u"size"_s, Schema::number(u"Brush diameter in pixels"_s)},
        {u"opacity"_s, Schema::number(u"Stroke opacity cap from 0 to 1"_s)},
        {u"hardness"_s, Schema::number(u"Edge hardness from 0 to 1"_s)},
        {u"flow"_s, Schema::number(u"Per-stamp flow from 1 to 100 percent"_s)},
        {u"spacing"_s, Schema::number(u"Stamp spacing from 1 to 200 percent of brush diameter"_s)}};
    // Adds one property for each brush setting that has a script key; a setting with an empty key
    // is skipped and so is not offered to clients. The lambda is generic because the fields'
    // member pointers differ in type and the choice of schema below is made per type at compile
    // time. Assigning through the subscript replaces an existing entry, so a field whose key
    // matched one written above, such as "size", would override it.
    forEachBrushSettingField([&](const auto& field) {
        if (!field.script.key.size())
            return;
        // The description is read as Latin-1, one character per byte, so a non-ASCII letter stored
        // as UTF-8 would come out as two wrong characters. The test that follows looks at the type
        // of the member the field points to: bool gives a boolean schema, anything else, integers
        // included, a number. The member access yields a reference type, hence remove_cvref_t,
        // without which the comparison with bool would never hold. It sits inside decltype, so no
        // brush dynamics object is created.
        const QString description = QString::fromLatin1(field.script.description);
        if constexpr (std::is_same_v<std::remove_cvref_t<decltype(ImageEditorBrushDynamics().*field.member)>, bool>)
            strokeSettings[field.script.key] = Schema::boolean(description);
        else
            strokeSettings[field.script.key] = Schema::number(description);
    });
    // Has to come after the loop, since the settings are moved out here and must not be read
    // again. Only "points" is required; the tool, size and every dynamics setting may be left out.
    definitions.push_back(toolDefinition(u"nilt.paint.stroke"_s,
                                         u"Paint a brush or eraser stroke from canvas points."_s,
                                         std::move(strokeSettings), {u"points"_s}));

    // The count of two is told in the description. The points schema is the same fragment the
    // stroke entry uses and receives no count here.
    definitions.push_back(toolDefinition(u"nilt.paint.gradient"_s,
                                         u"Paint a gradient between exactly two canvas points."_s,
                                         {{u"points"_s, Schema::canvasPointsArray()}}, {u"points"_s}));

    const QStringList sampleSources{u"currentLayer"_s, u"currentAndBelow"_s, u"allVisible"_s};
    // Filled from layerBlendModes() rather than from every name of the enumeration, so
    // "patternBlendMode" offers just the modes that function returns, in its order, and follows it
    // when it changes.
    QStringList patternBlendModes;
    for (ImageEditorBlendMode mode : layerBlendModes())
        patternBlendModes.append(toString(mode));
    // One flat set of properties serves all sixteen actions, so only "action" can be required:
    // whether "points", "x" and "y" or a pattern setting matters depends on the action, which the
    // schema does not express. Beware of units shared with "nilt.paint.stroke": flow runs from 0
    // to 1 here but from 1 to 100 there, so half flow is 0.5 in one and 50 in the other.
    // "sourceSlot" counts from 1, while the preset indexes above count from 0. Where numbers
    // follow a description they are limits in the schema, as 1 and 7 are for "diffusion";
    // elsewhere the range is only told.
    definitions.push_back(toolDefinition(
        u"nilt.paint.special"_s,
        u"Use clone, tone, sponge, blur, sharpen, smudge, healing, red-eye, or paint-bucket tools."_s,
        {{u"action"_s,
          Schema::string(u"Paint action"_s,
                         {u"setCloneSource"_s, u"clearCloneSource"_s, u"resetCloneSourceTransform"_s, u"cloneStamp"_s,
                          u"setHealingSource"_s, u"healing"_s, u"patch"_s, u"patchPattern"_s, u"dodge"_s, u"burn"_s,
                          u"sponge"_s, u"blur"_s, u"sharpen"_s, u"smudge"_s, u"redEye"_s, u"paintBucket"_s})},
         {u"points"_s, Schema::canvasPointsArray()},
         {u"x"_s, Schema::number(u"Canvas x coordinate for point actions"_s)},
         {u"y"_s, Schema::number(u"Canvas y coordinate for point actions"_s)},
         {u"size"_s, Schema::number(u"Brush diameter"_s)},
         {u"opacity"_s, Schema::number(u"Brush opacity"_s)},
         {u"flow"_s, Schema::number(u"Sponge flow from 0 to 1; preferred over legacy opacity"_s)},
         {u"strength"_s,
          Schema::number(u"Blur, sharpen, or smudge strength from 0 to 1; preferred over legacy opacity"_s)},
         {u"exposure"_s, Schema::number(u"Dodge or burn exposure from 0 to 1; preferred over legacy opacity"_s)},
         {u"toneRange"_s,
          Schema::string(u"Dodge or burn tonal range"_s, {u"shadows"_s, u"midtones"_s, u"highlights"_s})},
         {u"protectTones"_s,
          Schema::boolean(u"Preserve dodge or burn chroma and reduce highlight or shadow clipping"_s)},
         {u"airbrush"_s, Schema::boolean(u"Enable gradual dodge or burn airbrush buildup"_s)},
         // The range is told only: the handler clamps pulses, it does not refuse them.
         {u"airbrushPulses"_s, Schema::integer(u"Deterministic dodge or burn dwell pulses from 0 to 80; implies "
                                               u"airbrush when airbrush is omitted"_s)},
         {u"hardness"_s, Schema::number(u"Brush edge hardness from 0 to 1"_s)},
         {u"tolerance"_s, Schema::number(u"Paint-bucket color-distance tolerance from 0 to 1"_s)},
         {u"contiguous"_s,
          Schema::boolean(u"Restrict paint-bucket fill to the connected region containing the seed"_s)},
         {u"feather"_s, Schema::number(u"Patch selection feather radius"_s)},
         {u"mode"_s, Schema::string(u"Patch mode"_s, {u"source"_s, u"destination"_s})},
         {u"transparent"_s,
          Schema::boolean(u"Transfer sampled texture while preserving patch target color and alpha"_s)},
         {u"diffusion"_s, Schema::integer(u"Patch or Healing brush texture diffusion from 1 for sharp detail "
                                          u"through 7 for smooth regions"_s,
                                          1, 7)},
         {u"patternKind"_s, Schema::string(u"Built-in pattern used by patchPattern"_s,
                                           {u"checkerboard"_s, u"diagonalStripes"_s, u"dots"_s})},
         {u"patternRepeatMode"_s,
          Schema::string(u"Patch pattern repeat mode"_s, caseNames<ImageEditorPatternRepeatMode>())},
         {u"patternScale"_s, Schema::number(u"Patch pattern tile size from 6 through 64 pixels"_s, 6.0, 64.0)},
         {u"patternScaleXPercent"_s,
          Schema::number(u"Patch pattern horizontal scale from 25 through 400 percent"_s, 25.0, 400.0)},
         {u"patternScaleYPercent"_s,
          Schema::number(u"Patch pattern vertical scale from 25 through 400 percent"_s, 25.0, 400.0)},
         {u"patternScaleLinked"_s, Schema::boolean(u"Link patch pattern horizontal and vertical scale changes"_s)},
         {u"patternResetTransform"_s,
          Schema::boolean(u"Reset patch pattern axis scales, rotation, flips, and phase before applying explicit "
                          u"transform overrides"_s)},
         {u"patternOpacity"_s, Schema::number(u"Patch pattern opacity from 0.05 through 1"_s, 0.05, 1.0)},
         {u"patternOffsetX"_s, Schema::number(u"Patch pattern horizontal phase offset in pixels"_s, -128.0, 128.0)},
         {u"patternOffsetY"_s, Schema::number(u"Patch pattern vertical phase offset in pixels"_s, -128.0, 128.0)},
         {u"patternAngle"_s, Schema::number(u"Patch pattern rotation from -180 through 180 degrees"_s, -180.0, 180.0)},
         {u"patternBlendMode"_s, Schema::string(u"Patch pattern blend mode"_s, patternBlendModes)},
         {u"patternAlignsWithCanvas"_s,
          Schema::boolean(u"Align the patch pattern phase with canvas coordinates instead of the active layer"_s)},
         {u"patternPreservesTransparency"_s,
          Schema::boolean(u"Apply the patch pattern only where the active layer already has alpha"_s)},
         {u"patternInvertsCoverage"_s,
          Schema::boolean(u"Swap the painted and transparent regions of the patch pattern"_s)},
         {u"patternFlipsHorizontally"_s, Schema::boolean(u"Flip the patch pattern horizontally before rotation"_s)},
         {u"patternFlipsVertically"_s, Schema::boolean(u"Flip the patch pattern vertically before rotation"_s)},
         {u"patternRed"_s, Schema::number(u"Patch pattern red channel from 0 through 1"_s, 0.0, 1.0)},
         {u"patternGreen"_s, Schema::number(u"Patch pattern green channel from 0 through 1"_s, 0.0, 1.0)},
         {u"patternBlue"_s, Schema::number(u"Patch pattern blue channel from 0 through 1"_s, 0.0, 1.0)},
         {u"healingMode"_s, Schema::string(u"Healing mode"_s, {u"source"_s, u"spot"_s})},
         {u"spongeMode"_s, Schema::string(u"Sponge mode"_s, {u"saturate"_s, u"desaturate"_s})},
         {u"spongeVibrance"_s, Schema::boolean(u"Reduce clipping near fully saturated or desaturated colors"_s)},
         {u"fingerPainting"_s, Schema::boolean(u"Start each Smudge stroke with the current foreground color"_s)},
         {u"sampleAllLayers"_s,
          Schema::boolean(u"Smudge or patch from the composite of all visible layers into the active layer"_s)},
         {u"pressureSize"_s, Schema::boolean(u"Use point pressure to control retouch brush diameter"_s)},
         {u"pressureSensitivity"_s, Schema::number(u"Retouch brush pressure curve sensitivity from 0 to 100"_s)},
         {u"aligned"_s, Schema::boolean(u"Keep the clone or healing source offset aligned across strokes"_s)},
         {u"sourceSlot"_s, Schema::integer(u"One-based clone source slot from 1 through 5"_s, 1, 5)},
         {u"scalePercent"_s,
          Schema::number(u"Uniform scale for the active clone source from 25 through 400 percent"_s, 25.0, 400.0)},
         {u"scaleXPercent"_s,
          Schema::number(u"Horizontal scale for the active clone source from 25 through 400 percent"_s, 25.0, 400.0)},
         {u"scaleYPercent"_s,
          Schema::number(u"Vertical scale for the active clone source from 25 through 400 percent"_s, 25.0, 400.0)},
         {u"scaleLinked"_s, Schema::boolean(u"Link clone source width and height changes proportionally"_s)},
         {u"rotationDegrees"_s,
          Schema::number(u"Clockwise clone source rotation from -180 through 180 degrees"_s, -180.0, 180.0)},
         {u"showOverlay"_s,
          Schema::boolean(u"Show transformed clone source pixels under the pointer before painting"_s)},
         {u"clipOverlayToBrush"_s,
          Schema::boolean(u"Clip the clone source overlay to the pressure-adjusted brush footprint"_s)},
         {u"autoHideOverlay"_s, Schema::boolean(u"Hide the clone source overlay while a paint stroke is active"_s)},
         {u"invertOverlay"_s, Schema::boolean(u"Invert clone source overlay colors without changing sampled pixels"_s)},
         {u"overlayBlendMode"_s, Schema::string(u"Blend the clone source overlay with the canvas"_s,
                                                {u"normal"_s, u"darken"_s, u"lighten"_s, u"difference"_s})},
         {u"overlayOpacityPercent"_s,
          Schema::number(u"Clone source overlay opacity from 0 through 100 percent"_s, 0.0, 100.0)},
         {u"flipHorizontal"_s,
          Schema::boolean(u"Mirror the active clone source horizontally around its sampling origin"_s)},
         {u"flipVertical"_s,
          Schema::boolean(u"Mirror the active clone source vertically around its sampling origin"_s)},
         {u"sampleSource"_s, Schema::string(u"Clone, healing, or patch sampling layer range"_s, sampleSources)},
         {u"ignoresAdjustmentLayers"_s,
          Schema::boolean(u"Exclude adjustment layers from clone, healing, or patch composite sampling"_s)}},
        {u"action"_s}));
}

// Appends the shape entries, then text, mask and path, after whatever the list already holds. The
// locals along the way exist to be shared: the style block by two shape tools, the case names,
// alignment and paragraph spacing by two text tools.
void appendShapeTextMaskAndPathToolDefinitions(std::vector<NiltAutomationToolDefinition>& definitions)
{
    // One solid kind and five gradient kinds. The schema does not tie the kind to its data, so
    // "fillColor" and "fillGradient" are both open to a client whichever kind it names.
    const QStringList fillKinds{u"solid"_s,         u"linearGradient"_s,    u"radialGradient"_s,
                                u"angleGradient"_s, u"reflectedGradient"_s, u"diamondGradient"_s};
    // No lower limit is given because an empty list has a meaning of its own, the solid stroke,
    // and a minimum of 2 would rule it out. The pairing and the allowed lengths are told in the
    // text, and only the maximum of 16 entries is in the schema. As an example, [8, 4] describes
    // dashes of 8 pixels with gaps of 4.
    const NiltJSONValue dashPattern = arraySchema(
        u"Empty for a solid stroke, or 2 to 16 alternating dash and gap lengths from greater than 0 through 2048 "
        u"pixels"_s,
        Schema::number(u"Dash or gap length in pixels"_s), std::nullopt, 16);

    // The fill and stroke properties both shape tools share.
    NiltJSONObject shapeStyle{
        {u"fillKind"_s, Schema::string(u"Shape fill type"_s, fillKinds)},
        {u"fillColor"_s, Schema::colorWithAlphaObject()},
        {u"fillGradient"_s, Schema::shapeGradientObject()},
        {u"fillOpacity"_s, Schema::unitIntervalNumber(u"Independent fill opacity"_s)},
        {u"strokeColor"_s, Schema::colorWithAlphaObject()},
        {u"strokeOpacity"_s, Schema::unitIntervalNumber(u"Independent stroke opacity"_s)},
        {u"strokeWidth"_s, Schema::shapeStrokeWidth()},
        {u"strokePosition"_s,
         Schema::string(u"Stroke alignment relative to the shape boundary"_s, caseNames<ImageEditorStrokePosition>())},
        {u"strokeCap"_s, Schema::string(u"Stroke endpoint cap"_s, caseNames<ImageEditorStrokeCap>())},
        {u"strokeJoin"_s, Schema::string(u"Stroke corner join"_s, caseNames<ImageEditorStrokeJoin>())},
        {u"strokeMiterLimit"_s, Schema::number(u"Miter join limit from 1 to 1000"_s)},
        {u"strokeDashPattern"_s, dashPattern},
        {u"strokeDashOffset"_s, Schema::number(u"Dash phase offset from -2048 through 2048 pixels"_s)},
        {u"cornerRadii"_s, Schema::cornerRadiiObject()},
    };

    // Has to be a copy: the same style block is needed again for "nilt.shape.update", which takes
    // the original.
    NiltJSONObject create = shapeStyle;
    // insert leaves an entry that already exists untouched, so a key repeated from the style block
    // would keep its old schema. None is repeated: "cornerRadii" in the block and "cornerRadius"
    // here are separate keys, the first an object and the second one number for a uniform radius.
    create.insert(
        {{u"kind"_s, Schema::string(u"Shape kind"_s, {u"rectangle"_s, u"ellipse"_s})},
         {u"x"_s, Schema::number(u"Left coordinate"_s)},
         {u"y"_s, Schema::number(u"Top coordinate"_s)},
         {u"width"_s, Schema::number(u"Width"_s)},
         {u"height"_s, Schema::number(u"Height"_s)},
         {u"cornerRadius"_s, Schema::nonNegativeNumber(u"Rectangle-only uniform corner radius in pixels"_s)},
         {u"cornerSmoothing"_s, Schema::unitIntervalNumber(u"Rectangle-only editable superellipse smoothing"_s)}});
    // Kind and geometry are required together, while all style properties stay optional, so the
    // smallest call the schema admits names a kind, a position and a size.
    definitions.push_back(toolDefinition(
        u"nilt.shape.create"_s,
        u"Create an editable rectangle or ellipse and return its final layer ID, geometry, and normalized style."_s,
        std::move(create), {u"kind"_s, u"x"_s, u"y"_s, u"width"_s, u"height"_s}));
    // Declares no arguments, as it works on the selected layer. The endpoint decorations it
    // mentions are set through "nilt.shape.update" and not at creation, which offers only
    // rectangles and ellipses and so no open ends.
    definitions.push_back(
        toolDefinition(u"nilt.shape.get"_s,
                       u"Inspect the selected editable shape layer, including open-path endpoint decorations."_s));

    const QStringList decorations = caseNames<ImageEditorStrokeDecoration>();
    // This is the last use of the style block, so it is moved. Placed before the copy for
    // "nilt.shape.create", the move would leave that tool without reliable style properties.
    NiltJSONObject update = std::move(shapeStyle);
    // "opacity" covers fill and stroke together and stands beside the independent "fillOpacity"
    // and "strokeOpacity" from the style block. The two corner keys are declared again because
    // they were added to the creation copy only. Kind, position and size are absent, so this entry
    // offers no way to change a shape's geometry other than its corners.
    update.insert({{u"opacity"_s, Schema::unitIntervalNumber(u"Legacy shared fill and stroke opacity"_s)},
                   {u"strokeStartDecoration"_s, Schema::string(u"Open-path start marker"_s, decorations)},
                   {u"strokeEndDecoration"_s, Schema::string(u"Open-path end marker"_s, decorations)},
                   {u"cornerRadius"_s, Schema::nonNegativeNumber(u"Uniform rectangle corner radius in pixels"_s)},
                   {u"cornerSmoothing"_s, Schema::unitIntervalNumber(u"Editable superellipse smoothing"_s)}});
    // Nothing is required, because a key left out means that the property stays as it is. A client
    // should therefore send only what it wants changed, not a full style with defaults filled in.
    definitions.push_back(toolDefinition(
        u"nilt.shape.update"_s,
        u"Update only the specified fill, stroke, open-path endpoint decoration, and rectangle corner properties "
        u"of selected editable shapes."_s,
        std::move(update)));

    const QStringList textCases = caseNames<ImageEditorTextCase>();
    // Built once and copied into both the create and update entries, as is the paragraph spacing
    // below, so the two tools cannot drift apart in what they accept or say.
    const NiltJSONValue verticalAlignment =
        Schema::string(u"Vertical alignment inside a fixed-height paragraph text box"_s,
                       caseNames<ImageEditorTextVerticalAlignment>());
    // The range is in the text only; unlike the pattern settings above, no limits follow the
    // description.
    const NiltJSONValue paragraphSpacing = Schema::number(u"Paragraph spacing from 0 to 400 pixels"_s);
    // Only the text itself is required. The box options depend on one another in ways the schema
    // leaves to its descriptions: "autoHeight" set to true excludes "boxHeight", and
    // "truncateOverflow" and "verticalAlignment" concern a box of fixed height. A call with a
    // "boxHeight" of 120 and "autoHeight" true would thus match the schema while going against the
    // description.
    definitions.push_back(toolDefinition(
        u"nilt.text.create"_s, u"Create an editable text layer."_s,
        {{u"text"_s, Schema::string(u"Text content"_s)},
         {u"fontSize"_s, Schema::number(u"Font size in points"_s)},
         {u"textCase"_s, Schema::string(u"Editable letter-case style"_s, textCases)},
         {u"paragraphSpacing"_s, paragraphSpacing},
         {u"boxWidth"_s, Schema::number(u"Optional paragraph text box width"_s)},
         {u"boxHeight"_s, Schema::number(u"Optional fixed paragraph text box height"_s)},
         {u"autoHeight"_s, Schema::boolean(u"Use content-driven height for a paragraph text box; do not combine "
                                           u"true with boxHeight"_s)},
         {u"truncateOverflow"_s, Schema::boolean(u"Show an ellipsis on the last visible line of a fixed-height "
                                                 u"paragraph text box"_s)},
         {u"verticalAlignment"_s, verticalAlignment},
         {u"x"_s, Schema::number(u"Optional canvas x position"_s)},
         {u"y"_s, Schema::number(u"Optional canvas y position"_s)}},
        {u"text"_s}));
    definitions.push_back(toolDefinition(u"nilt.text.get"_s, u"Inspect the selected editable text layer."_s));
    // Here even "text" is optional, so typography can be changed alone. Zero is a value in its own
    // right for the box sizes: a "boxHeight" of 0 asks for automatic height, which is not the same
    // as leaving the key out. Going by the descriptions, "autoHeight" false with a "boxHeight" of
    // 120 fixes the box at 120, and without one at the height the text needs now. Unlike creation,
    // this entry declares no "x" or "y".
    definitions.push_back(toolDefinition(
        u"nilt.text.update"_s, u"Update selected text content and typography."_s,
        {{u"text"_s, Schema::string(u"Text content"_s)},
         {u"fontSize"_s, Schema::number(u"Font size"_s)},
         {u"textCase"_s, Schema::string(u"Editable letter-case style"_s, textCases)},
         {u"bold"_s, Schema::boolean(u"Bold style"_s)},
         {u"italic"_s, Schema::boolean(u"Italic style"_s)},
         {u"underline"_s, Schema::boolean(u"Underline style"_s)},
         {u"strikethrough"_s, Schema::boolean(u"Strikethrough style"_s)},
         {u"characterSpacing"_s, Schema::number(u"Character spacing"_s)},
         {u"lineSpacing"_s, Schema::number(u"Line spacing"_s)},
         {u"paragraphSpacing"_s, paragraphSpacing},
         {u"boxWidth"_s, Schema::number(u"Text box width, zero for auto"_s)},
         {u"boxHeight"_s, Schema::number(u"Fixed text box height, zero for auto"_s)},
         {u"autoHeight"_s, Schema::boolean(u"Enable content-driven paragraph height; false fixes the current "
                                           u"required height unless boxHeight is supplied"_s)},
         {u"truncateOverflow"_s,
          Schema::boolean(u"Show an ellipsis on overflow; requires a fixed-height paragraph text box"_s)},
         {u"verticalAlignment"_s, verticalAlignment},
         {u"alignment"_s, Schema::string(u"Paragraph alignment"_s, caseNames<ImageEditorTextAlignment>())},
         {u"leftIndent"_s, Schema::number(u"Paragraph left indent"_s)},
         {u"rightIndent"_s, Schema::number(u"Paragraph right indent"_s)},
         {u"firstLineIndent"_s, Schema::number(u"First-line indent relative to the left indent"_s)}}));
    // The mode names the layout wanted, not a switch between the two, so it has to be given.
    definitions.push_back(toolDefinition(
        u"nilt.text.convert"_s, u"Convert selected editable text layers between point and paragraph text."_s,
        {{u"mode"_s, Schema::string(u"Target text layout mode"_s, textLayoutModes)}}, {u"mode"_s}));
    // Shares the key "mode" with the convert tool but draws on a different list, so "paragraph" is
    // no valid value here, nor "fitContent" there.
    definitions.push_back(toolDefinition(
        u"nilt.text.fitBox"_s, u"Fit selected paragraph text boxes to content or expand overflowing boxes."_s,
        {{u"mode"_s, Schema::string(u"Text box fit mode"_s, textBoxFitModes)}}, {u"mode"_s}));

    // These names repeat the keys of maskCommands in NiltAutomationMaskActionTool.cpp, in the same
    // order, and nothing at compile time ties the two together. A name added only here would be
    // offered to clients without a command behind it, and one added only there would work without
    // being announced. There is no argument for a target layer, as each command picks its own.
    definitions.push_back(toolDefinition(u"nilt.mask.action"_s,
                                         u"Create, edit, copy, apply, rasterize, or delete raster and vector masks."_s,
                                         {{u"action"_s, Schema::string(u"Mask action"_s, {u"addRevealAll"_s,
                                                                                          u"addFromSelection"_s,
                                                                                          u"addHideAll"_s,
                                                                                          u"addHideSelection"_s,
                                                                                          u"delete"_s,
                                                                                          u"apply"_s,
                                                                                          u"invert"_s,
                                                                                          u"revealSelection"_s,
                                                                                          u"hideSelection"_s,
                                                                                          u"intersectSelection"_s,
                                                                                          u"loadSelection"_s,
                                                                                          u"copyToSelected"_s,
                                                                                          u"toggleEnabled"_s,
                                                                                          u"toggleLinked"_s,
                                                                                          u"addVectorFromSelection"_s,
                                                                                          u"copyVectorToSelected"_s,
                                                                                          u"applyVector"_s,
                                                                                          u"rasterizeVector"_s,
                                                                                          u"loadVectorSelection"_s,
                                                                                          u"toggleVectorEnabled"_s,
                                                                                          u"deleteVector"_s})}},
                                         {u"action"_s}));

    // Takes no arguments. It reports the subpaths and anchors that "nilt.path.action" addresses by
    // zero-based index, so a client can look here before it edits.
    definitions.push_back(toolDefinition(
        u"nilt.path.get"_s, u"Inspect anchors, control handles, subpaths, closure, and active path selection."_s));
    // As with the special paint tools, one flat property set covers all the actions, and only
    // "action" can be required. "value" is a coordinate and "dx" and "dy" are offsets: for an
    // anchor at x 100, a value of 40 means x 40, while a "dx" of 40 means a shift to 140. "role"
    // tells an anchor from its incoming and outgoing handles.
    definitions.push_back(toolDefinition(
        u"nilt.path.action"_s, u"Create and edit vector paths, anchors, subpaths, masks, fills, and strokes."_s,
        {{u"action"_s, Schema::string(u"Path action"_s, {u"create"_s,
                                                         u"select"_s,
                                                         u"nextAnchor"_s,
                                                         u"previousAnchor"_s,
                                                         u"nextSubpath"_s,
                                                         u"previousSubpath"_s,
                                                         u"setAnchorX"_s,
                                                         u"setAnchorY"_s,
                                                         u"nudgeAnchor"_s,
                                                         u"smoothAnchor"_s,
                                                         u"symmetrizeHandles"_s,
                                                         u"clearHandles"_s,
                                                         u"moveSubpath"_s,
                                                         u"duplicateSubpath"_s,
                                                         u"deleteAnchor"_s,
                                                         u"deleteSubpath"_s,
                                                         u"insertAnchorAfter"_s,
                                                         u"toggleClosed"_s,
                                                         u"reverse"_s,
                                                         u"strokeToPixelLayer"_s,
                                                         u"fillToPixelLayer"_s,
                                                         u"fromSelection"_s,
                                                         u"loadSelection"_s,
                                                         u"applyVectorMask"_s,
                                                         u"applyLayerMask"_s,
                                                         u"editVectorMask"_s})},
         {u"points"_s, Schema::canvasPointsArray()},
         {u"closed"_s, Schema::boolean(u"Close a newly created path"_s)},
         {u"subpath"_s, Schema::number(u"Zero-based subpath index"_s)},
         {u"anchor"_s, Schema::number(u"Zero-based anchor index"_s)},
         {u"role"_s, Schema::string(u"Selected control role"_s, {u"anchor"_s, u"inHandle"_s, u"outHandle"_s})},
         {u"value"_s, Schema::number(u"Anchor coordinate value"_s)},
         {u"dx"_s, Schema::number(u"Horizontal path delta"_s)},
         {u"dy"_s, Schema::number(u"Vertical path delta"_s)}},
        {u"action"_s}));
    // Saved paths are named by "id", so a reference does not depend on their order; "index" is
    // only the destination for moveToIndex. What each action needs beyond "action" is told in the
    // descriptions: list and save take no id, and a name is optional for save but needed for
    // rename. "visible" carries the wanted state, so sending true twice asks for the same result
    // and does not toggle.
    definitions.push_back(toolDefinition(
        u"nilt.path.saved"_s,
        u"List, save, select, rename, duplicate, reorder, update, load, render, show, make a selection from, or "
        u"delete independent named paths."_s,
        {{u"action"_s,
          Schema::string(u"Saved path action"_s,
                         {u"list"_s, u"save"_s, u"select"_s, u"rename"_s, u"duplicate"_s, u"moveUp"_s, u"moveDown"_s,
                          u"moveToTop"_s, u"moveToBottom"_s, u"moveToIndex"_s, u"update"_s, u"load"_s, u"selection"_s,
                          u"fill"_s, u"stroke"_s, u"visibility"_s, u"delete"_s})},
         {u"id"_s, Schema::string(u"Saved path UUID for select, rename, duplicate, reorder, update, load, "
                                  u"selection, fill, stroke, visibility, or delete"_s)},
         {u"index"_s, Schema::integer(u"Zero-based destination index for moveToIndex"_s)},
         {u"name"_s, Schema::string(u"Optional name when saving or required name when renaming"_s)},
         {u"visible"_s, Schema::boolean(u"Persistent canvas overlay state for visibility"_s)}},
        {u"action"_s}));
}

} // namespace nilt
