/*
 * Describes layers and their Figma data as JSON and answers the layer list call. For a list, the
 * arguments are first turned into one set of filters, each layer is tested against it, and those
 * that pass are written out as summaries. Filters and summaries use the same rules for what counts
 * as imported or overridden and the same link preview, so a layer's summary agrees with the filter
 * that let it through. Missing optional values mostly appear as empty values under their usual
 * key, which keeps the shape of the objects steady. The reports on component properties and size
 * constraints are built from the same small helpers.
 */
#include "automation/NiltAutomationLayerInspection.h"

#include "automation/NiltAutomationArguments.h"
#include "components/ImageEditorStackSizeConstraints.h"
#include "document/figma/NiltFigmaComponentPropertyDiagnosis.h"
#include "editor/ImageEditorViewModel.h"
#include "figma/ImageEditorFigmaComponentPropertyEditing.h"
#include "figma/NiltFigmaLinkParser.h"
#include "figma/NiltFigmaResourceType.h"
#include "platform/EnumNames.h"
#include "platform/RectMath.h"

#include <algorithm>

namespace nilt {
namespace {

using namespace Qt::StringLiterals;

// A missing text becomes an empty JSON value, so the key stays in the object and a client can tell
// it from an empty string.
NiltJSONValue optionalText(const std::optional<QString>& text) { return text ? NiltJSONValue(*text) : NiltJSONValue(); }

// The optional is tested, not the number, so a stored 0 goes out as 0 and not as an empty value.
NiltJSONValue layerInspectionOptionalNumber(const std::optional<double>& number)
{
    return number ? NiltJSONValue(*number) : NiltJSONValue();
}

QString editorKindName(NiltFigmaComponentPropertyEditorKind kind)
{
    // There is no default label, so compilers can warn when a new kind is added to the enum.
    // readOnly leaves the switch and shares the final return, which also gives a value outside the
    // enum a name.
    switch (kind) {
    case NiltFigmaComponentPropertyEditorKind::text:
        return u"text"_s;
    case NiltFigmaComponentPropertyEditorKind::boolean:
        return u"boolean"_s;
    case NiltFigmaComponentPropertyEditorKind::picker:
        return u"picker"_s;
    case NiltFigmaComponentPropertyEditorKind::readOnly:
        break;
    }
    return u"readOnly"_s;
}

// Used for both the current property and its imported default, so a client can compare the two key
// by key.
NiltJSONObject componentPropertyObject(const NiltFigmaComponentProperty& property)
{
    NiltJSONArray preferred;
    for (const NiltFigmaComponentPreferredValue& value : property.preferredValues)
        preferred.emplace_back(NiltJSONObject{{u"key"_s, value.key}, {u"name"_s, value.name}});
    return {{u"type"_s, property.type}, {u"value"_s, property.value}, {u"preferredValues"_s, std::move(preferred)}};
}

// Callers derive hasConflicts from whether this array is empty, so the flag and the list cannot
// disagree.
NiltJSONArray conflictNames(const NiltFigmaSizeConstraints& constraints)
{
    NiltJSONArray names;
    for (NiltFigmaSizeConstraintConflict conflict : constraints.conflicts())
        names.emplace_back(toString(conflict));
    return names;
}

NiltJSONValue layerSizeConstraintsValue(const ImageEditorLayer& layer)
{
    // A layer that stores no constraints is treated as unconstrained, which lets the comparison
    // with the defaults below work without a special case.
    const NiltFigmaSizeConstraints current =
        layer.niltFigma->niltFigmaSizeConstraints.value_or(NiltFigmaSizeConstraints::unconstrained());
    const std::optional<NiltFigmaSizeConstraints>& defaults = layer.niltFigma->niltFigmaSizeConstraintDefaults;
    // An empty set of constraints alone is not enough to leave the report out. If the import
    // brought constraints and they were cleared since, the layer has overrides, and the client
    // should still see them.
    if (current.isEmpty() && !defaults)
        return {};
    NiltJSONArray conflicts = conflictNames(current);
    // The entries of a braced list are evaluated from left to right, so hasConflicts reads the
    // array before the last entry moves it away. Putting conflicts first would make hasConflicts
    // look at a moved-from array.
    return NiltJSONObject{
        {u"current"_s, sizeConstraintsValue(current)},
        {u"importedDefaults"_s, defaults ? NiltJSONValue(sizeConstraintsValue(*defaults)) : NiltJSONValue()},
        {u"hasImportedDefaults"_s, defaults.has_value()},
        {u"hasOverrides"_s, defaults && current != *defaults},
        {u"hasConflicts"_s, !conflicts.empty()},
        {u"conflicts"_s, std::move(conflicts)},
    };
}

} // namespace

QString layerKindName(const ImageEditorLayerKind& kind)
{
    using Case = ImageEditorLayerKind::Case;
    // group leaves the switch and shares the return after it. The texts go out as kind in each
    // layer summary, so changing one changes what clients see.
    switch (kind.kindCase()) {
    case Case::adjustment:
        return u"adjustment"_s;
    case Case::filter:
        return u"filter"_s;
    case Case::solidColorFill:
        return u"solidColorFill"_s;
    case Case::patternFill:
        return u"patternFill"_s;
    case Case::gradientFill:
        return u"gradientFill"_s;
    case Case::text:
        return u"text"_s;
    case Case::shape:
        return u"shape"_s;
    case Case::smartObject:
        return u"smartObject"_s;
    case Case::pixel:
        return u"pixel"_s;
    case Case::group:
        break;
    }
    return u"group"_s;
}

NiltJSONValue automationFigmaImageFillMetadataObject(const std::optional<NiltFigmaImageFillMetadata>& metadata)
{
    if (!metadata)
        return {};
    // Stays empty when the metadata has no transform; the imageTransform key is written in both
    // cases. The matrix uses named entries, so a client does not depend on their order.
    NiltJSONValue transform;
    if (const std::optional<NiltFigmaPlanTransform>& t = metadata->imageTransform) {
        // Each value made in its place: copied out of a braced list, the
        // values' copies were read by GCC as of a string never made.
        NiltJSONObject matrix;
        for (const auto& [key, value] :
             {std::pair{u"m11"_s, t->m11}, std::pair{u"m12"_s, t->m12}, std::pair{u"translationX"_s, t->translationX},
              std::pair{u"m21"_s, t->m21}, std::pair{u"m22"_s, t->m22}, std::pair{u"translationY"_s, t->translationY}})
            matrix.emplace(key, value);
        transform = std::move(matrix);
    }
    const NiltFigmaPlanImageFilters& f = metadata->filters;
    // scaleMode, scalingFactor and rotation are optional and go through the helpers. The filter
    // amounts are plain members, so all seven are written whenever there is metadata.
    return NiltJSONObject{
        {u"imageReference"_s, metadata->imageReference},
        {u"scaleMode"_s, optionalText(metadata->scaleMode)},
        {u"imageTransform"_s, std::move(transform)},
        {u"scalingFactor"_s, layerInspectionOptionalNumber(metadata->scalingFactor)},
        {u"rotation"_s, layerInspectionOptionalNumber(metadata->rotation)},
        {u"filters"_s, NiltJSONObject{{u"exposure"_s, f.exposure},
                                      {u"contrast"_s, f.contrast},
                                      {u"saturation"_s, f.saturation},
                                      {u"temperature"_s, f.temperature},
                                      {u"tint"_s, f.tint},
                                      {u"highlights"_s, f.highlights},
                                      {u"shadows"_s, f.shadows}}},
    };
}

// Walks the enum instead of naming fields, so each object has the same keys whatever is set, and a
// field without a value appears with an empty one.
NiltJSONObject sizeConstraintsValue(const NiltFigmaSizeConstraints& constraints)
{
    NiltJSONObject object;
    for (NiltFigmaSizeConstraintField field : allCases<NiltFigmaSizeConstraintField>())
        object.emplace(toString(field), layerInspectionOptionalNumber(constraints.value(field)));
    return object;
}

// No constraints and unconstrained ones give the same object here. A caller for whom the
// difference matters has to report it separately, as hasImportedDefaults does.
NiltJSONObject optionalSizeConstraintsValue(const std::optional<NiltFigmaSizeConstraints>& constraints)
{
    return sizeConstraintsValue(constraints.value_or(NiltFigmaSizeConstraints::unconstrained()));
}

std::optional<NiltFigmaLinkPreview> figmaSourceLinkPreview(const ImageEditorLayer& layer)
{
    // The link is built from both the source URL and the source ID, then parsed again from its
    // text, so the preview describes a link to this layer's node and not just the stored URL.
    // Failure of either step gives nothing.
    const std::optional<QUrl> link =
        NiltFigmaLinkParser::linkSelectingNode(layer.niltFigma->niltFigmaSourceURL, layer.niltFigma->niltFigmaSourceID);
    if (!link)
        return std::nullopt;
    const QString text = absoluteText(*link);
    auto preview = NiltFigmaLinkParser::parse(text);
    if (!preview)
        return std::nullopt;
    return *std::move(preview);
}

NiltJSONValue figmaSourceValue(const ImageEditorLayer& layer)
{
    // The source ID alone decides whether a layer has a source, the same test the imported filter
    // uses.
    if (!layer.niltFigma->niltFigmaSourceID)
        return {};
    // May be empty although the layer has an ID, for example when no link can be built. The object
    // is still returned then, with its ID, node type and role, and only the four link entries are
    // empty.
    const std::optional<NiltFigmaLinkPreview> preview = figmaSourceLinkPreview(layer);
    NiltJSONObject source{
        {u"id"_s, *layer.niltFigma->niltFigmaSourceID},
        {u"fileKey"_s, preview ? NiltJSONValue(preview->fileKey) : NiltJSONValue()},
        {u"resourceType"_s, preview ? NiltJSONValue(rawValue(preview->resourceType)) : NiltJSONValue()},
        {u"importScope"_s, preview ? NiltJSONValue(toString(preview->plannedImportScope())) : NiltJSONValue()},
        {u"url"_s, preview ? NiltJSONValue(absoluteText(preview->canonicalURL)) : NiltJSONValue()},
        {u"nodeType"_s, optionalText(layer.niltFigma->niltFigmaNodeType)},
        {u"componentRole"_s, layer.niltFigma->niltFigmaComponentRole
                                 ? NiltJSONValue(toString(*layer.niltFigma->niltFigmaComponentRole))
                                 : NiltJSONValue()},
    };
    return source;
}

NiltJSONObject layerSummaryValue(const ImageEditorLayer& layer, const ImageEditorViewModel& viewModel)
{
    const ImageEditorDocument& document = viewModel.document.get();
    // Sizes are reported as non-negative, with x and y at the top left corner, even if the stored
    // frame runs backwards.
    const QRectF frame = RectMath::standardized(layer.frame);
    NiltJSONArray bindings;
    for (const NiltFigmaVariableBinding& binding : layer.niltFigma->niltFigmaVariableBindings)
        bindings.emplace_back(NiltJSONObject{
            {u"id"_s, binding.id()}, {u"field"_s, binding.field}, {u"variableId"_s, binding.variableID}});
    // The binding count is read from the layer and not from the local array, so moving that array
    // into the result does not affect it.
    return {
        {u"id"_s, automationUUIDText(layer.id)},
        {u"name"_s, layer.name},
        {u"kind"_s, layerKindName(layer.kind)},
        {u"selected"_s, document.selectedLayerIDs.contains(layer.id)},
        {u"visible"_s, layer.isVisible},
        {u"locked"_s, layer.isLocked},
        {u"opacity"_s, layer.opacity},
        {u"blendMode"_s, toString(layer.blendMode)},
        {u"groupId"_s, automationUUIDValue(layer.groupID)},
        {u"x"_s, frame.x()},
        {u"y"_s, frame.y()},
        {u"width"_s, frame.width()},
        {u"height"_s, frame.height()},
        {u"figmaVariableBindingCount"_s, layer.niltFigma->niltFigmaVariableBindings.size()},
        {u"figmaVariableBindings"_s, std::move(bindings)},
        {u"figmaImageFill"_s, automationFigmaImageFillMetadataObject(layer.niltFigma->niltFigmaImageFill)},
        {u"figmaSizeConstraints"_s, layerSizeConstraintsValue(layer)},
        {u"figmaSource"_s, figmaSourceValue(layer)},
    };
}

NiltJSONObject automationFigmaComponentPropertiesObject(std::optional<int> appliedCount,
                                                        const ImageEditorViewModel& viewModel, qsizetype layerIndex)
{
    const ImageEditorDocument& document = viewModel.document.get();
    // An index outside the list gives an empty object, not an error. With three layers, -1 and 3
    // both end here. The size is cast to a signed type so that both sides of the comparison are
    // signed.
    if (layerIndex < 0 || layerIndex >= qsizetype(document.layers.size()))
        return {};
    const ImageEditorLayer& layer = document.layers[std::size_t(layerIndex)];
    // This asks about the selected layer and is not given layerIndex. The caller has to pass the
    // index of that layer for editable and writable to describe the layer reported here.
    const bool editable = canEditSelectedLayerNiltFigmaComponentProperties(viewModel);
    const auto health =
        NiltFigmaComponentPropertyHealthSummary::summarize(layer.niltFigma->niltFigmaComponentProperties);
    NiltJSONObject properties;
    int overrideCount = 0;
    // Runs over the current properties only, so an imported default whose property is gone is not
    // listed and not counted.
    for (const auto& [name, property] : layer.niltFigma->niltFigmaComponentProperties) {
        NiltJSONObject entry = componentPropertyObject(property);
        const auto found = layer.niltFigma->niltFigmaComponentPropertyDefaults.find(name);
        const NiltFigmaComponentProperty* imported =
            found == layer.niltFigma->niltFigmaComponentPropertyDefaults.end() ? nullptr : &found->second;
        // A property needs an imported default to count as overridden. Of three properties, one
        // equal to its default, one changed and one without a default, only the changed one raises
        // overrideCount, to 1.
        const bool overridden = imported && *imported != property;
        overrideCount += overridden ? 1 : 0;
        const NiltFigmaComponentPropertyDiagnosis diagnosis = diagnose(property);
        // importedDefault holds the whole imported property, type and preferred values included,
        // while defaultValue repeats just its value for simple clients.
        entry.emplace(u"importedDefault"_s,
                      imported ? NiltJSONValue(componentPropertyObject(*imported)) : NiltJSONValue());
        entry.emplace(u"defaultValue"_s, imported ? NiltJSONValue(imported->value) : NiltJSONValue());
        entry.emplace(u"overridden"_s, overridden);
        // dataWritable speaks of the property by itself, and writable also needs the layer to be
        // editable. A sound property on a layer that cannot be edited has dataWritable true and
        // writable false, which tells the client where the obstacle is.
        entry.emplace(
            u"diagnostic"_s,
            NiltJSONObject{
                {u"editor"_s, editorKindName(diagnosis.editor)},
                {u"writable"_s, diagnosis.writable && editable},
                {u"dataWritable"_s, diagnosis.writable},
                {u"code"_s, diagnosis.diagnostic ? NiltJSONValue(toString(*diagnosis.diagnostic)) : NiltJSONValue()},
                {u"selectionKey"_s, optionalText(diagnosis.selectionKey)},
            });
        properties.emplace(name, std::move(entry));
    }
    // propertyCount has to stay ahead of properties in this list: entries are evaluated in order,
    // and the last one moves the map away.
    NiltJSONObject report{
        {u"layerId"_s, automationUUIDText(layer.id)},   {u"editable"_s, editable},
        {u"propertyCount"_s, properties.size()},        {u"overrideCount"_s, overrideCount},
        {u"diagnosticCount"_s, health.diagnosticCount}, {u"blockedCount"_s, health.blockedCount},
        {u"properties"_s, std::move(properties)},
    };
    // The optional is tested, so a change that applied to no property still reports 0. The key is
    // left out when the caller passes no count.
    if (appliedCount)
        report.emplace(u"appliedCount"_s, *appliedCount);
    return report;
}

NiltJSONObject automationFigmaSizeConstraintsObject(const ImageEditorViewModel& viewModel)
{
    // Holds its own copy of the layer. Without a selected layer the result is an empty object.
    const std::optional<ImageEditorLayer> layer = viewModel.document.get().selectedLayer();
    if (!layer)
        return {};
    NiltJSONObject overrides;
    // One flag for each field, so a client can see which single constraint differs from the
    // import, where hasOverrides only says that something does.
    for (NiltFigmaSizeConstraintField field : allCases<NiltFigmaSizeConstraintField>())
        overrides.emplace(toString(field), isFigmaSizeConstraintOverridden(viewModel, field));
    NiltJSONArray conflicts =
        conflictNames(layer->niltFigma->niltFigmaSizeConstraints.value_or(NiltFigmaSizeConstraints::unconstrained()));
    // Unlike the constraints in a layer summary, this report is complete even for an unconstrained
    // layer. hasConflicts again has to come before the entry that moves the array.
    return {
        {u"layerId"_s, automationUUIDText(layer->id)},
        {u"current"_s, optionalSizeConstraintsValue(layer->niltFigma->niltFigmaSizeConstraints)},
        {u"importedDefaults"_s, optionalSizeConstraintsValue(layer->niltFigma->niltFigmaSizeConstraintDefaults)},
        {u"hasImportedDefaults"_s, layer->niltFigma->niltFigmaSizeConstraintDefaults.has_value()},
        {u"hasOverrides"_s, hasOverriddenFigmaSizeConstraints(viewModel)},
        {u"overrides"_s, std::move(overrides)},
        {u"hasConflicts"_s, !conflicts.empty()},
        {u"conflicts"_s, std::move(conflicts)},
    };
}

NiltJSONArray automationSortedLayerIDTexts(const std::set<QUuid>& ids)
{
    QStringList texts;
    for (const QUuid& id : ids)
        texts.append(automationUUIDText(id));
    // The set is ordered by QUuid's own comparison, which need not match the order of the texts.
    // Sorting the texts gives clients an order they can check and compare.
    std::ranges::sort(texts);
    NiltJSONArray values;
    for (const QString& text : texts)
        values.emplace_back(text);
    return values;
}

// --- the layer list ----------------------------------------------------------

namespace {

enum class BindingFilter { all, bound, unbound };
// constrained asks for at least one constraint, overridden for imported defaults that differ from
// the current values, and conflicted for constraints that clash.
enum class ConstraintFilter { all, constrained, overridden, conflicted };
enum class SourceFilter { all, imported, local };

// The filters of one call, all read and checked before any layer is seen.
struct LayerListFilters {
    // The default values let all layers through, so a call without arguments lists the whole
    // document.
    BindingFilter bindings = BindingFilter::all;
    ConstraintFilter constraints = ConstraintFilter::all;
    SourceFilter source = SourceFilter::all;
    std::optional<QString> nodeType; // upper-cased
    // Compared exactly, case included, unlike the node type above.
    std::optional<QString> nodeID;
    std::optional<QString> fileKey;
    std::optional<NiltFigmaResourceType> resourceType;
    std::optional<NiltFigmaPlannedImportScope> importScope;
    // Outer nothing: every role; inner nothing: no role.
    std::optional<std::optional<NiltFigmaComponentRole>> componentRole;
};

// A text from a fixed list; absent or not a string means the first ("all").
template <typename E>
NiltAutomationResult<E> choiceFilter(const QString& key, std::initializer_list<std::pair<QString, E>> choices,
                                     const QString& unknownMessage, const NiltJSONObject& arguments)
{
    const std::optional<NiltJSONValue> value = optionalArgument(key, arguments);
    const std::optional<QString> text = value ? value->stringValue() : std::nullopt;
    // The first entry of choices is the fallback, so the list must not be empty and has to start
    // with the neutral choice.
    if (!text)
        return choices.begin()->second;
    // Names must match exactly: "Bound" is refused, and the message ends with the text that was
    // sent.
    for (const auto& [name, choice] : choices) {
        if (name == *text)
            return choice;
    }
    return std::unexpected(NiltAutomationCallError::invalidArgument(unknownMessage + *text));
}

// Present: a string with something left after trimming.
NiltAutomationResult<std::optional<QString>> trimmedTextFilter(const QString& key, const QString& emptyMessage,
                                                               const NiltJSONObject& arguments)
{
    const std::optional<NiltJSONValue> value = optionalArgument(key, arguments);
    if (!value)
        return std::optional<QString>();
    // A value that is not a string becomes an empty text and is refused below, while choiceFilter
    // ignores such a value. " 12 " is kept as "12", and a text of blanks is an error.
    const QString text = value->stringValue().value_or(QString()).trimmed();
    if (text.isEmpty())
        return std::unexpected(NiltAutomationCallError::invalidArgument(emptyMessage));
    return std::optional<QString>(text);
}

// Used only in error messages, where a number or an object has no text of its own to quote.
QString filterText(const NiltJSONValue& value) { return value.stringValue().value_or(u"non-string"_s); }

NiltAutomationResult<LayerListFilters> readLayerListFilters(const NiltJSONObject& arguments)
{
    LayerListFilters filters;
    // The filters are checked one after the other, so a call with several bad ones reports the
    // first in this order.
    NILT_TRY(bindings, choiceFilter<BindingFilter>(u"figmaBindings"_s,
                                                   {{u"all"_s, BindingFilter::all},
                                                    {u"bound"_s, BindingFilter::bound},
                                                    {u"unbound"_s, BindingFilter::unbound}},
                                                   u"Unknown Figma variable binding filter: "_s, arguments));
    NILT_TRY(constraints, choiceFilter<ConstraintFilter>(u"figmaConstraints"_s,
                                                         {{u"all"_s, ConstraintFilter::all},
                                                          {u"constrained"_s, ConstraintFilter::constrained},
                                                          {u"overridden"_s, ConstraintFilter::overridden},
                                                          {u"conflicted"_s, ConstraintFilter::conflicted}},
                                                         u"Unknown Figma size constraint filter: "_s, arguments));
    NILT_TRY(source, choiceFilter<SourceFilter>(u"figmaSource"_s,
                                                {{u"all"_s, SourceFilter::all},
                                                 {u"imported"_s, SourceFilter::imported},
                                                 {u"local"_s, SourceFilter::local}},
                                                u"Unknown Figma source filter: "_s, arguments));
    NILT_TRY(nodeType, trimmedTextFilter(u"figmaNodeType"_s, u"Figma node type filter must not be empty"_s, arguments));
    NILT_TRY(nodeID,
             trimmedTextFilter(u"figmaNodeId"_s, u"Figma node ID filter must be a non-empty string"_s, arguments));
    NILT_TRY(fileKey,
             trimmedTextFilter(u"figmaFileKey"_s, u"Figma file key filter must be a non-empty string"_s, arguments));
    filters.bindings = bindings;
    filters.constraints = constraints;
    filters.source = source;
    // Upper-cased once here. passes does the same to the layer's node type, so "frame" finds
    // "FRAME".
    if (nodeType)
        filters.nodeType = nodeType->toUpper();
    filters.nodeID = nodeID;
    filters.fileKey = fileKey;

    if (const std::optional<NiltJSONValue> value = optionalArgument(u"figmaResourceType"_s, arguments)) {
        const std::optional<QString> text = value->stringValue();
        // A value that is not a string and a text that names no resource type both leave the
        // filter empty, and the test below turns either into an error instead of silently listing
        // everything.
        filters.resourceType = text ? resourceTypeFromRawValue(*text) : std::nullopt;
        if (!filters.resourceType)
            return std::unexpected(NiltAutomationCallError::invalidArgument(u"Unknown Figma resource type filter: "_s
                                                                            + filterText(*value)));
    }
    if (const std::optional<NiltJSONValue> value = optionalArgument(u"figmaImportScope"_s, arguments)) {
        const std::optional<QString> text = value->stringValue();
        // An empty optional differs from any text, so a value that is not a string also enters
        // this branch and is refused there. Only "all" skips it and leaves the filter unset.
        if (text != u"all"_s) {
            filters.importScope = text ? fromString<NiltFigmaPlannedImportScope>(*text) : std::nullopt;
            if (!filters.importScope)
                return std::unexpected(NiltAutomationCallError::invalidArgument(u"Unknown Figma import scope filter: "_s
                                                                                + filterText(*value)));
        }
    }
    if (const std::optional<NiltJSONValue> value = optionalArgument(u"figmaComponentRole"_s, arguments)) {
        const std::optional<QString> text = value->stringValue();
        if (!text)
            return std::unexpected(
                NiltAutomationCallError::invalidArgument(u"Figma component role filter must be a string"_s));
        if (*text == u"none"_s) {
            // Sets the outer optional and leaves the inner one empty, which asks for layers
            // without a role. Assigning std::nullopt would clear the outer one and ask for every
            // role.
            filters.componentRole = std::optional<NiltFigmaComponentRole>();
        } else if (*text != u"all"_s) {
            // "all" gets past both tests and leaves the outer optional empty, the same as a
            // missing key.
            const std::optional<NiltFigmaComponentRole> role = fromString<NiltFigmaComponentRole>(*text);
            if (!role)
                return std::unexpected(
                    NiltAutomationCallError::invalidArgument(u"Unknown Figma component role filter: "_s + *text));
            filters.componentRole = role;
        }
    }
    return filters;
}

// All filters must agree, and the first that does not ends the test.
bool passes(const LayerListFilters& filters, const ImageEditorLayer& layer)
{
    const bool bound = !layer.niltFigma->niltFigmaVariableBindings.empty();
    if ((filters.bindings == BindingFilter::bound && !bound) || (filters.bindings == BindingFilter::unbound && bound))
        return false;
    const NiltFigmaSizeConstraints current =
        layer.niltFigma->niltFigmaSizeConstraints.value_or(NiltFigmaSizeConstraints::unconstrained());
    switch (filters.constraints) {
    case ConstraintFilter::all:
        break;
    case ConstraintFilter::constrained:
        if (current.isEmpty())
            return false;
        break;
    case ConstraintFilter::overridden:
        // A layer without imported defaults has nothing to override and is left out, the same rule
        // that sets hasOverrides in its summary.
        if (!layer.niltFigma->niltFigmaSizeConstraintDefaults
            || current == *layer.niltFigma->niltFigmaSizeConstraintDefaults)
            return false;
        break;
    case ConstraintFilter::conflicted:
        if (current.conflicts().empty())
            return false;
        break;
    }
    const bool imported = layer.niltFigma->niltFigmaSourceID.has_value();
    if ((filters.source == SourceFilter::imported && !imported) || (filters.source == SourceFilter::local && imported))
        return false;
    if (filters.nodeType
        && (!layer.niltFigma->niltFigmaNodeType || layer.niltFigma->niltFigmaNodeType->toUpper() != *filters.nodeType))
        return false;
    // Both sides are optionals. The filter is known to be set here, so a layer without a source ID
    // compares unequal and is left out.
    if (filters.nodeID && layer.niltFigma->niltFigmaSourceID != filters.nodeID)
        return false;
    // Compares the layer's optional role with the inner optional. For "none" that one is empty, so
    // only layers without a role are equal to it.
    if (filters.componentRole && layer.niltFigma->niltFigmaComponentRole != *filters.componentRole)
        return false;
    // These three filters need the layer's link to be built and parsed, so that is done once,
    // after the simpler tests and only when one of them is set. A layer without a usable link
    // fails whichever was asked for.
    if (filters.fileKey || filters.resourceType || filters.importScope) {
        const std::optional<NiltFigmaLinkPreview> preview = figmaSourceLinkPreview(layer);
        if (!preview)
            return false;
        if ((filters.fileKey && preview->fileKey != *filters.fileKey)
            || (filters.resourceType && preview->resourceType != *filters.resourceType)
            || (filters.importScope && preview->plannedImportScope() != *filters.importScope))
            return false;
    }
    return true;
}

} // namespace

NiltAutomationResult<NiltJSONValue> layerListTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel)
{
    // A bad filter ends the call here, before any layer is looked at, so a client gets either an
    // error or a complete list.
    NILT_TRY(filters, readLayerListFilters(arguments));
    NiltJSONArray layers;
    // Layers come out in the document's order. If none passes, the result is an empty array.
    for (const ImageEditorLayer& layer : viewModel.document.get().layers) {
        if (passes(filters, layer))
            layers.emplace_back(layerSummaryValue(layer, viewModel));
    }
    return NiltJSONValue(std::move(layers));
}

} // namespace nilt
