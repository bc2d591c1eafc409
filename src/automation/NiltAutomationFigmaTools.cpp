/*
 * Answers automation calls about the Figma data on the selected layers: variable bindings,
 * component properties, size constraints and image fills, plus a link tool that only parses text.
 * The three editing tools follow one path: read an action string, check that the selected layer
 * carries the data, hand a change to an editing function of the view model, then read the state
 * back for the answer. A change is therefore answered in the same form as a plain listing. Bad
 * arguments and unsuitable selections are reported as invalid arguments, while locked data,
 * missing imported defaults and a failed copy are reported as failed operations.
 */
#include "automation/NiltAutomationLayerInspection.h"

#include "automation/NiltAutomationArguments.h"
#include "components/ImageEditorStackSizeConstraints.h"
#include "editor/ImageEditorViewModel.h"
#include "figma/ImageEditorFigmaComponentPropertyEditing.h"
#include "figma/ImageEditorFigmaComponentPropertyPasteboard.h"
#include "figma/ImageEditorFigmaImageFillOperations.h"
#include "figma/ImageEditorFigmaVariableCopy.h"
#include "figma/NiltFigmaLinkParser.h"
#include "figma/NiltFigmaResourceType.h"
#include "platform/EnumNames.h"

namespace nilt {
namespace {

using namespace Qt::StringLiterals;

// For requests the caller has to word or aim differently: a bad argument, an unknown action or a
// selection without the needed data. A well-formed request that the layer's state rules out goes
// through failed() instead, so the two kinds of refusal stay distinct for the client.
NiltAutomationCallError figmaToolsInvalid(const QString& message)
{
    return NiltAutomationCallError::invalidArgument(message);
}

NiltAutomationCallError failed(const QString& message) { return NiltAutomationCallError::operationFailed(message); }

} // namespace

// --- variable bindings and links ----------------------------------------------

NiltAutomationResult<NiltJSONValue> figmaBindingsTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel)
{
    NILT_TRY(action, requiredStringArgument(u"action"_s, arguments));
    // The bindings are read and the answer is built before the action is looked at, because "list"
    // and "copy" return the same object. An unknown action only discards that work; nothing has
    // been changed by then.
    const std::vector<NiltFigmaVariableBinding> bindings = selectedLayersNiltFigmaVariableBindings(viewModel);
    NiltJSONArray variableIDs;
    NiltJSONArray objects;
    // Both arrays get one entry per binding, in the same order, and repeats are kept. If two
    // fields are bound to one variable, its ID stands twice in "variableIds" and "count" is 2.
    for (const NiltFigmaVariableBinding& binding : bindings) {
        variableIDs.emplace_back(binding.variableID);
        objects.emplace_back(NiltJSONObject{
            {u"id"_s, binding.id()}, {u"field"_s, binding.field}, {u"variableId"_s, binding.variableID}});
    }
    NiltJSONObject result{
        {u"count"_s, bindings.size()},
        {u"variableIds"_s, std::move(variableIDs)},
        {u"bindings"_s, std::move(objects)},
    };
    if (action == u"copy"_s) {
        // An empty result is an error for "copy" alone. For "list" it is a normal answer with a
        // count of 0 and two empty arrays.
        if (bindings.empty())
            return std::unexpected(figmaToolsInvalid(u"No selected Figma variable bindings"_s));
        copyFigmaVariables(viewModel);
    } else if (action != u"list"_s) {
        return std::unexpected(figmaToolsInvalid(u"Unknown Figma binding action"_s));
    }
    return NiltJSONValue(std::move(result));
}

// The view model is left unnamed because the answer comes from the link's text alone; neither the
// document nor the selection plays a part.
NiltAutomationResult<NiltJSONValue> figmaLinkTool(const NiltJSONObject& arguments, ImageEditorViewModel&)
{
    NILT_TRY(url, requiredStringArgument(u"url"_s, arguments));
    const auto parsed = NiltFigmaLinkParser::parse(url);
    if (!parsed)
        return std::unexpected(figmaToolsInvalid(u"Figma link rejected: "_s + title(parsed.error())));
    const NiltFigmaLinkPreview& preview = *parsed;
    // The optional parts keep their keys in the answer even when the link lacks them, with a
    // default-constructed JSON value in place of text, so the object has the same set of keys for
    // each accepted link.
    const auto optionalText = [](const std::optional<QString>& text) {
        return text ? NiltJSONValue(*text) : NiltJSONValue();
    };
    // The authorization state is a constant here: parsing a link says nothing about access to the
    // file, and the answer states that no check was made.
    return NiltJSONValue(NiltJSONObject{
        {u"resourceType"_s, rawValue(preview.resourceType)},
        {u"fileKey"_s, preview.fileKey},
        {u"fileSlug"_s, preview.fileSlug},
        {u"displayName"_s, preview.displayName()},
        {u"nodeId"_s, optionalText(preview.nodeID)},
        {u"startingPointNodeId"_s, optionalText(preview.startingPointNodeID)},
        {u"versionId"_s, optionalText(preview.versionID)},
        {u"canonicalUrl"_s, absoluteText(preview.canonicalURL)},
        {u"discardedQueryItemCount"_s, preview.discardedQueryItemCount},
        {u"plannedImportScope"_s, toString(preview.plannedImportScope())},
        {u"authorizationState"_s, toString(NiltFigmaAuthorizationState::notChecked)},
    });
}

// --- component properties --------------------------------------------------------

NiltAutomationResult<NiltJSONValue> figmaComponentPropertiesTool(const NiltJSONObject& arguments,
                                                                 ImageEditorViewModel& viewModel)
{
    NILT_TRY(action, requiredStringArgument(u"action"_s, arguments));
    const std::optional<qsizetype> index = viewModel.document.get().selectedLayerIndex();
    // Looks the layer up in the document on each call instead of keeping a pointer, so a pointer
    // need not outlive an edit. The bounds test comes before the conversion to an unsigned index;
    // with 3 layers, indices 0 to 2 pass and 3 or -1 gives null.
    const auto layerAt = [&]() -> const ImageEditorLayer* {
        const ImageEditorDocument& document = viewModel.document.get();
        if (!index || *index < 0 || *index >= qsizetype(document.layers.size()))
            return nullptr;
        return &document.layers[std::size_t(*index)];
    };
    // This guard covers all the actions below. Once past it, the index holds a value and the layer
    // exists, which the later dereferences of both rely on.
    if (const ImageEditorLayer* layer = layerAt(); !layer || layer->niltFigma->niltFigmaComponentProperties.empty())
        return std::unexpected(figmaToolsInvalid(u"No selected Figma component properties"_s));
    const QString locked = u"Selected Figma component properties are locked"_s;
    // Filled in by "pasteOverrides" alone. A paste that applied nothing would give 0, which
    // differs from the empty value that the other actions pass on.
    std::optional<int> appliedCount;

    // Deliberately empty: listing needs no work beyond the shared answer at the end, but the
    // branch must exist or "list" would fall through to the unknown-action refusal.
    if (action == u"list"_s) {
    } else if (action == u"copyOverrides"_s) {
        // Having no overrides is told apart from a copy that did not succeed: the first is an
        // invalid request, the second a failed operation.
        if (overriddenNiltFigmaComponentPropertyKeys(viewModel).empty())
            return std::unexpected(figmaToolsInvalid(u"No selected Figma component property overrides"_s));
        if (!copyNiltFigmaComponentPropertyOverrides(viewModel))
            return std::unexpected(failed(u"Failed to copy Figma component property overrides"_s));
    } else if (action == u"pasteOverrides"_s) {
        const auto pasted = pasteNiltFigmaComponentPropertyOverrides(viewModel);
        if (!pasted) {
            // The two payload errors return from inside the switch. The locked case only breaks
            // out of it, and so reaches the locked refusal just after.
            switch (pasted.error()) {
            case NiltFigmaComponentPropertyOverridesPasteError::invalidPayload:
                return std::unexpected(
                    figmaToolsInvalid(u"Clipboard does not contain valid Figma component property overrides"_s));
            case NiltFigmaComponentPropertyOverridesPasteError::incompatiblePayload:
                return std::unexpected(
                    figmaToolsInvalid(u"Clipboard Figma component property overrides are incompatible"_s));
            case NiltFigmaComponentPropertyOverridesPasteError::locked:
                break;
            }
            return std::unexpected(failed(locked));
        }
        appliedCount = *pasted;
    } else if (action == u"set"_s) {
        NILT_TRY(key, requiredStringArgument(u"key"_s, arguments));
        const std::optional<NiltJSONValue> value = optionalArgument(u"value"_s, arguments);
        // A missing value and one of another type, such as the number 5, both end as an empty
        // optional and share one message. The test looks at the optional and not at the text
        // inside it.
        const std::optional<QString> text = value ? value->stringValue() : std::nullopt;
        if (!text)
            return std::unexpected(figmaToolsInvalid(u"Missing string argument: value"_s));
        switch (setNiltFigmaComponentPropertyValue(viewModel, key, *text)) {
        // Setting a property to the value it already has counts as success, so a client can repeat
        // a call without getting an error.
        case NiltFigmaComponentPropertyUpdateResult::changed:
        case NiltFigmaComponentPropertyUpdateResult::unchanged:
            break;
        case NiltFigmaComponentPropertyUpdateResult::invalid:
            return std::unexpected(figmaToolsInvalid(u"Invalid Figma component property value for "_s + key));
        case NiltFigmaComponentPropertyUpdateResult::locked:
            return std::unexpected(failed(locked));
        case NiltFigmaComponentPropertyUpdateResult::notFound:
            return std::unexpected(NiltAutomationCallError::notFound(u"Figma component property "_s + key));
        }
    } else if (action == u"reset"_s) {
        NILT_TRY(key, requiredStringArgument(u"key"_s, arguments));
        // Safe to dereference because of the guard above and because nothing has edited the
        // document since. The reference is used only for the checks before the reset, not after
        // it.
        const ImageEditorLayer& layer = *layerAt();
        if (!layer.niltFigma->niltFigmaComponentProperties.contains(key))
            return std::unexpected(NiltAutomationCallError::notFound(u"Figma component property "_s + key));
        // A reset needs an imported default to go back to. The checks run from the key to the
        // default to the lock, so an unknown key is reported as not found even on a locked layer.
        if (!layer.niltFigma->niltFigmaComponentPropertyDefaults.contains(key))
            return std::unexpected(failed(u"Figma component property "_s + key + u" has no imported default"_s));
        if (!canEditSelectedLayerNiltFigmaComponentProperties(viewModel))
            return std::unexpected(failed(locked));
        resetNiltFigmaComponentProperty(viewModel, key);
    } else if (action == u"resetAll"_s) {
        // The editing function's outcome is not looked at here, so the lock has to be tested first
        // for the caller to hear of it.
        if (!canEditSelectedLayerNiltFigmaComponentProperties(viewModel))
            return std::unexpected(failed(locked));
        resetAllNiltFigmaComponentPropertyOverrides(viewModel);
    } else {
        return std::unexpected(figmaToolsInvalid(u"Unknown Figma component property action"_s));
    }
    // Built from the view model after the action, so it shows the properties as they now are.
    return NiltJSONValue(automationFigmaComponentPropertiesObject(appliedCount, viewModel, *index));
}

// --- size constraints ---------------------------------------------------------------

namespace {

// Reads a string and turns it into a case of E. The refused text is appended to the message, so
// the message passed in should end with its separator: "foo" as a field gives "Unknown Figma size
// constraint field: foo".
template <typename E>
NiltAutomationResult<E> requiredCaseArgument(const QString& key, const QString& unknownMessage,
                                             const NiltJSONObject& arguments)
{
    NILT_TRY(text, requiredStringArgument(key, arguments));
    if (const std::optional<E> found = fromString<E>(text))
        return *found;
    return std::unexpected(figmaToolsInvalid(unknownMessage + text));
}

NiltAutomationResult<NiltFigmaSizeConstraintField>
requiredFigmaSizeConstraintFieldArgument(const NiltJSONObject& arguments)
{
    return requiredCaseArgument<NiltFigmaSizeConstraintField>(u"field"_s, u"Unknown Figma size constraint field: "_s,
                                                              arguments);
}

// The "axis" argument is read as the conflict type itself, since that is what the resolve function
// takes.
NiltAutomationResult<NiltFigmaSizeConstraintConflict>
requiredFigmaSizeConstraintAxisArgument(const NiltJSONObject& arguments)
{
    return requiredCaseArgument<NiltFigmaSizeConstraintConflict>(u"axis"_s, u"Unknown Figma size constraint axis: "_s,
                                                                 arguments);
}

} // namespace

NiltAutomationResult<NiltJSONValue> figmaSizeConstraintsTool(const NiltJSONObject& arguments,
                                                             ImageEditorViewModel& viewModel)
{
    NILT_TRY(action, requiredStringArgument(u"action"_s, arguments));
    // This is a copy taken before any action. It serves the checks only; the answer at the end is
    // made from the view model, not from this copy.
    const std::optional<ImageEditorLayer> layer = viewModel.document.get().selectedLayer();
    if (!layer || !layer->niltFigma->niltFigmaSourceID)
        return std::unexpected(figmaToolsInvalid(u"No selected Figma source layer"_s));
    // Shared by the two reset actions, which restore imported values and have nothing to restore
    // without them. The other actions do not need defaults and must not be refused for lacking
    // them.
    const auto requireDefaults = [&]() -> NiltAutomationResult<void> {
        if (!layer->niltFigma->niltFigmaSizeConstraintDefaults)
            return std::unexpected(failed(u"Selected Figma layer has no imported size constraint defaults"_s));
        return {};
    };

    if (action == u"list"_s) {
    } else if (action == u"set"_s) {
        NILT_TRY(field, requiredFigmaSizeConstraintFieldArgument(arguments));
        NILT_TRY(value, requiredNumberArgument(u"value"_s, arguments));
        setFigmaSizeConstraint(viewModel, field, value);
    } else if (action == u"clear"_s) {
        NILT_TRY(field, requiredFigmaSizeConstraintFieldArgument(arguments));
        // An empty optional stands for removing the constraint, which keeps clearing apart from
        // setting it to 0.
        setFigmaSizeConstraint(viewModel, field, std::nullopt);
    } else if (action == u"reset"_s) {
        // Checked before the field is read, so on a layer without defaults the caller is told that
        // first, even if the field is also wrong.
        NILT_TRY_CHECK(requireDefaults());
        NILT_TRY(field, requiredFigmaSizeConstraintFieldArgument(arguments));
        resetFigmaSizeConstraint(viewModel, field);
    } else if (action == u"resetAll"_s) {
        NILT_TRY_CHECK(requireDefaults());
        resetFigmaSizeConstraints(viewModel);
    } else if (action == u"resolve"_s) {
        NILT_TRY(axis, requiredFigmaSizeConstraintAxisArgument(arguments));
        resolveFigmaSizeConstraintConflict(viewModel, axis);
    } else if (action == u"resolveAll"_s) {
        resolveFigmaSizeConstraintConflicts(viewModel);
    } else {
        return std::unexpected(figmaToolsInvalid(u"Unknown Figma size constraint action"_s));
    }
    return NiltJSONValue(automationFigmaSizeConstraintsObject(viewModel));
}

// --- image fill ----------------------------------------------------------------------

namespace {

// Fetches the selected layer afresh so that the answer shows the fill after a "set". With no fill
// to describe, the object holds only the "imageFill" key, without a layer ID or an editable flag.
NiltJSONObject automationFigmaImageFillState(const ImageEditorViewModel& viewModel)
{
    const std::optional<ImageEditorLayer> layer = viewModel.document.get().selectedLayer();
    if (!layer || !layer->niltFigma->niltFigmaImageFill)
        return {{u"imageFill"_s, NiltJSONValue()}};
    return {
        {u"layerId"_s, automationUUIDText(layer->id)},
        {u"editable"_s, canEditSelectedLayerNiltFigmaImageFill(viewModel)},
        {u"imageFill"_s, automationFigmaImageFillMetadataObject(layer->niltFigma->niltFigmaImageFill)},
    };
}

} // namespace

NiltAutomationResult<NiltJSONValue> figmaImageFillTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel)
{
    NILT_TRY(action, requiredStringArgument(u"action"_s, arguments));
    const std::optional<ImageEditorLayer> layer = viewModel.document.get().selectedLayer();
    if (!layer || !layer->niltFigma->niltFigmaImageFill)
        return std::unexpected(figmaToolsInvalid(u"No selected Figma image fill"_s));
    if (action == u"set"_s) {
        // Tested once, before any property is read, and so applies to each property below. Listing
        // skips it, and a locked fill can still be inspected.
        if (!canEditSelectedLayerNiltFigmaImageFill(viewModel))
            return std::unexpected(failed(u"Selected Figma image fill is locked or has no retained source image"_s));
        NILT_TRY(property, requiredStringArgument(u"property"_s, arguments));
        using Component = NiltFigmaImageFillTransformComponent;
        // Built on the first call that gets here and kept afterwards. It lets the six transform
        // components share one branch; a new component needs only an entry in this table.
        static const std::map<QString, Component> components{
            {u"offsetX"_s, Component::offsetX}, {u"offsetY"_s, Component::offsetY}, {u"m11"_s, Component::m11},
            {u"m12"_s, Component::m12},         {u"m21"_s, Component::m21},         {u"m22"_s, Component::m22},
        };
        if (property == u"scaleMode"_s) {
            // The argument that holds the new setting depends on the property: "scaleMode" for the
            // mode, "enabled" for the filters and "value" for the numeric ones.
            NILT_TRY(mode, requiredStringArgument(u"scaleMode"_s, arguments));
            setNiltFigmaImageFillScaleMode(viewModel, mode);
        } else if (property == u"scalingFactor"_s) {
            NILT_TRY(value, requiredNumberArgument(u"value"_s, arguments));
            setNiltFigmaImageFillScalingFactor(viewModel, value);
        } else if (property == u"rotation"_s) {
            NILT_TRY(value, requiredNumberArgument(u"value"_s, arguments));
            setNiltFigmaImageFillRotation(viewModel, value);
        } else if (const auto component = components.find(property); component != components.end()) {
            NILT_TRY(value, requiredNumberArgument(u"value"_s, arguments));
            setNiltFigmaImageFillTransformValue(viewModel, component->second, value);
        } else if (property == u"filtersEnabled"_s) {
            NILT_TRY(enabled, requiredBoolArgument(u"enabled"_s, arguments));
            setNiltFigmaImageFillFiltersEnabled(viewModel, enabled);
        } else {
            return std::unexpected(figmaToolsInvalid(u"Unknown Figma image fill property"_s));
        }
    } else if (action != u"list"_s) {
        return std::unexpected(figmaToolsInvalid(u"Unknown Figma image fill action"_s));
    }
    return NiltJSONValue(automationFigmaImageFillState(viewModel));
}

} // namespace nilt
