/*
 * Reads, changes and creates solid colour, gradient and pattern fill layers for automation calls.
 * The settings tools share one dispatcher, which either lists the selected layers of a kind or
 * passes the arguments to that kind's setter. A setter parses its arguments completely, works out
 * which selected layers would really change, refuses if there are none, and only then edits and
 * lists the layers again. Solid and pattern values travel to the update functions through the view
 * model's fill controls, whereas the gradient setter writes the layers itself inside one edit. The
 * two creation functions use the current controls when the call names no fill argument.
 */
#include "automation/NiltAutomationArguments.h"
#include "automation/NiltAutomationLayerTools.h"

#include "adjustments/ImageEditorFillLayerOperations.h"
#include "document/ImageEditorDocument.h"
#include "document/adjustments/ImageEditorPatternFillContent.h"
#include "document/adjustments/ImageEditorSolidColorFillContent.h"
#include "editor/ImageEditorEdit.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/adjustments/ImageEditorFillControlLoading.h"
#include "platform/L10n.h"

#include <cmath>

namespace nilt {
namespace {

using namespace Qt::StringLiterals;

// Used for faults in the arguments. A valid request that finds no layer to change is reported as a
// failed operation instead.
NiltAutomationCallError invalid(const QString& message) { return NiltAutomationCallError::invalidArgument(message); }

// A present, finite number; the message is shared by every fill argument.
NiltAutomationResult<double> requiredFiniteNumberArgument(const QString& key, const NiltJSONObject& arguments)
{
    if (const auto value = optionalArgument(key, arguments)) {
        if (const auto number = value->numberValue(); number && std::isfinite(*number))
            return *number;
    }
    return std::unexpected(invalid(u"Missing or invalid number argument: "_s + key));
}

// The fields common to the listings of all three kinds. The lock is asked of the layer's
// hierarchy, the same test by which the solid and pattern setters pass over a layer, so one listed
// as locked is one they would not count.
NiltJSONObject layerHeader(const ImageEditorDocument& document, const ImageEditorLayer& layer)
{
    return {{u"id"_s, automationUUIDText(layer.id)},
            {u"name"_s, layer.name},
            {u"locked"_s, document.arePixelsLockedInHierarchy(layer)}};
}

NiltJSONObject rgbObject(double red, double green, double blue)
{
    return {{u"red"_s, red}, {u"green"_s, green}, {u"blue"_s, blue}};
}

// The count and the list can differ: the count covers the layers that changed, the list the
// selected layers with that kind of fill. With three selected and one already matching, the count
// is 2 and the list has 3 entries.
NiltJSONValue settingsResult(int count, NiltJSONArray layers)
{
    return NiltJSONObject{{u"updatedLayerCount"_s, count}, {u"layers"_s, std::move(layers)}};
}

// The selected layers that `fillOf` finds a fill in, each as its header
// and the fields `describe` adds for that fill.
template <typename FillOf, typename Describe>
NiltJSONArray selectedFillLayerList(const ImageEditorViewModel& viewModel, FillOf fillOf, Describe describe)
{
    const ImageEditorDocument& document = viewModel.document.get();
    NiltJSONArray list;
    for (const std::size_t index : document.layers.indicesOf(document.selectedLayerIDs)) {
        const ImageEditorLayer& layer = document.layers[index];
        const auto fill = fillOf(layer);
        // A mixed selection is fine: layers with another kind of content are passed over without
        // an error, and a selection with no match gives an empty list.
        if (!fill)
            continue;
        NiltJSONObject entry = layerHeader(document, layer);
        describe(*fill, entry);
        list.emplace_back(std::move(entry));
    }
    return list;
}

// --- solid colour ------------------------------------------------------------------

NiltJSONArray solidColorFillLayerList(const ImageEditorViewModel& viewModel)
{
    return selectedFillLayerList(
        viewModel, [](const ImageEditorLayer& layer) { return layer.solidColorFill(); },
        [](const ImageEditorSolidColorFillContent& fill, NiltJSONObject& entry) {
            const RGBAColor color = fill.color();
            entry.merge(rgbObject(color.red, color.green, color.blue));
        });
}

NiltAutomationResult<NiltJSONValue> setSolidColorFill(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel)
{
    // All three components are read before anything is touched, so a bad "blue" leaves the
    // controls and the layers as they were.
    NILT_TRY(red, requiredFiniteNumberArgument(u"red"_s, arguments));
    NILT_TRY(green, requiredFiniteNumberArgument(u"green"_s, arguments));
    NILT_TRY(blue, requiredFiniteNumberArgument(u"blue"_s, arguments));
    const ImageEditorSolidColorFillContent target(red, green, blue);

    const ImageEditorDocument& document = viewModel.document.get();
    int count = 0;
    for (const std::size_t index : document.layers.indicesOf(document.selectedLayerIDs)) {
        const ImageEditorLayer& layer = document.layers[index];
        const auto fill = layer.solidColorFill();
        // The layer's stored components go through the same constructor as the requested ones
        // before they are compared. Any adjustment the constructor makes then applies to both
        // sides, and a layer that already has the resulting colour is not counted.
        if (fill && !document.arePixelsLockedInHierarchy(layer)
            && ImageEditorSolidColorFillContent(fill->red, fill->green, fill->blue) != target)
            ++count;
    }
    // Without this, a call that changes nothing would be answered as a success with a count of 0.
    // The controls have not been written yet, so a refused call leaves them alone.
    if (count == 0)
        return std::unexpected(NiltAutomationCallError::operationFailed(
            u"Solid color fill settings require a changed editable selected solid-color-fill layer"_s));

    // The update function takes no colour, only the view model, so the controls have to be filled
    // first. The values come from the constructed content and not from the raw arguments, to match
    // what the count was based on. The count itself must be taken earlier, since after the update
    // the layers no longer differ.
    viewModel.fillControls.solidColorFillRed = target.red;
    viewModel.fillControls.solidColorFillGreen = target.green;
    viewModel.fillControls.solidColorFillBlue = target.blue;
    updateSolidColorFillLayers(viewModel);
    return settingsResult(count, solidColorFillLayerList(viewModel));
}

// --- gradient ---------------------------------------------------------------------

NiltJSONArray gradientFillLayerList(const ImageEditorViewModel& viewModel)
{
    return selectedFillLayerList(
        viewModel, [](const ImageEditorLayer& layer) { return layer.gradientFill(); },
        [](const ImageEditorGradientFillContent& fill, NiltJSONObject& entry) {
            // Normalized before it is described, so the listing shows the same form that
            // parseGradientFillContent produces for new settings.
            const ImageEditorGradientFillContent content = normalized(fill);
            entry.insert({{u"preset"_s, toString(content.preset)},
                          {u"style"_s, toString(content.style)},
                          {u"reverse"_s, content.reverse},
                          {u"dither"_s, content.dither},
                          {u"angle"_s, content.angle},
                          {u"scale"_s, content.scale},
                          {u"startColor"_s, rgbObject(content.startRed, content.startGreen, content.startBlue)},
                          {u"endColor"_s, rgbObject(content.endRed, content.endGreen, content.endBlue)}});
            // The "stops" key appears only when the fill has its own colour stops. Its absence
            // tells a client that there are none, as distinct from an empty list.
            if (content.colorStops) {
                NiltJSONArray stops;
                for (const ImageEditorGradientColorStop& stop : *content.colorStops) {
                    // Stops carry an alpha, unlike the start and end colours, which is why it is
                    // added here and not in the shared RGB helper.
                    NiltJSONObject color = rgbObject(stop.red, stop.green, stop.blue);
                    color.insert({u"alpha"_s, stop.alpha});
                    stops.emplace_back(NiltJSONObject{{u"position"_s, stop.position},
                                                      {u"midpoint"_s, stop.midpoint},
                                                      {u"color"_s, std::move(color)}});
                }
                entry.insert({u"stops"_s, std::move(stops)});
            }
        });
}

// One colour component under `prefix` (for example "startColor.red").
NiltAutomationResult<double> parseUnitComponent(const NiltJSONObject& color, const QString& key, const QString& label)
{
    // Names the component by its full path, so with the label "startColor" and the key "red" a
    // missing value reads "startColor.red is required".
    const QString prefix = label + u'.' + key;
    const auto it = color.find(key);
    if (it == color.end())
        return std::unexpected(invalid(prefix + u" is required"_s));
    const auto number = it->second.numberValue();
    if (!number || !std::isfinite(*number))
        return std::unexpected(invalid(prefix + u" must be a number"_s));
    // Both ends are allowed: 0 and 1 pass, while 1.2 is refused rather than pulled back into
    // range. The finite test above has to come first, because NaN would make both comparisons
    // false and pass.
    if (*number < 0 || *number > 1)
        return std::unexpected(invalid(prefix + u" must be between 0 and 1"_s));
    return *number;
}

// An end colour: red, green and blue only; gradient fills have no alpha at
// their ends.
NiltAutomationResult<RGBAColor> parseGradientColor(const QString& key, const NiltJSONObject& arguments)
{
    const auto value = optionalArgument(key, arguments);
    // The pointer refers to the object held by the optional above, which must therefore stay in
    // scope while the components are read.
    const NiltJSONObject* color = value ? value->objectValue() : nullptr;
    if (!color)
        return std::unexpected(invalid(key + u" must be an object"_s));
    // Refused rather than ignored, so a client that sends a transparent end colour learns that it
    // would have no effect.
    if (color->contains(u"alpha"_s))
        return std::unexpected(invalid(key + u".alpha is unsupported; gradient fill colors use RGB channels"_s));
    NILT_TRY(red, parseUnitComponent(*color, u"red"_s, key));
    NILT_TRY(green, parseUnitComponent(*color, u"green"_s, key));
    NILT_TRY(blue, parseUnitComponent(*color, u"blue"_s, key));
    // The alpha of 1 only completes the colour type; parseGradientFillContent takes the three
    // other components and leaves it.
    return RGBAColor{red, green, blue, 1};
}

// A missing argument, one that is not a string and a string that names no case of E all fall
// through to the same refusal, which names the key but not the text received.
template <typename E>
NiltAutomationResult<E> requiredCaseArgument(const QString& key, const NiltJSONObject& arguments)
{
    if (const auto value = optionalArgument(key, arguments)) {
        if (const auto text = value->stringValue()) {
            if (const auto parsed = fromString<E>(*text))
                return *parsed;
        }
    }
    return std::unexpected(invalid(u"Missing or invalid string argument: "_s + key));
}

// Has to list each key that parseGradientFillContent reads. If a new argument were left out here,
// a creation call with that key alone would be taken for one without settings, and the layer would
// be made from the controls with the argument ignored.
const QStringList& gradientFillCreationKeys()
{
    static const QStringList keys{u"preset"_s, u"style"_s,      u"reverse"_s,  u"dither"_s, u"angle"_s,
                                  u"scale"_s,  u"startColor"_s, u"endColor"_s, u"stops"_s};
    return keys;
}

// Creation uses these prefixed names, while the settings tool reads plain "red", "green" and
// "blue". The two sets are not interchangeable.
const QStringList& solidColorFillCreationKeys()
{
    static const QStringList keys{u"solidRed"_s, u"solidGreen"_s, u"solidBlue"_s};
    return keys;
}

// Presence is enough, whatever the value. A single key from the list commits the call to the full
// set of required arguments instead of the controls.
bool hasAnyKey(const NiltJSONObject& arguments, const QStringList& keys)
{
    return std::ranges::any_of(keys, [&](const QString& key) { return arguments.contains(key); });
}

NiltAutomationResult<NiltJSONValue> setGradientFill(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel)
{
    NILT_TRY(content, parseGradientFillContent(arguments));
    // The targets are collected before the edit begins, because the test compares each layer with
    // the new content and because the call must be refused if none qualifies. The inner block ends
    // the reference to the document before it is modified.
    std::vector<qsizetype> targets;
    {
        const ImageEditorDocument& document = viewModel.document.get();
        for (const std::size_t i : document.layers.indicesOf(document.selectedLayerIDs)) {
            if (isGradientFillUpdateTarget(viewModel, qsizetype(i), content))
                targets.push_back(qsizetype(i));
        }
    }
    if (targets.empty())
        return std::unexpected(NiltAutomationCallError::operationFailed(
            u"Gradient fill settings require a changed editable selected gradient-fill layer"_s));

    // Opened only once there is something to change, so a refused call never starts an edit. The
    // change and the loading of the controls both lie between this and the commit.
    ImageEditorEdit edit(viewModel);
    const QString name = L10n::string(u"imageEditor.layer.gradientFillName"_s);
    viewModel.document.modify([&](ImageEditorDocument& document) {
        // The collected indices stay valid throughout, as the loop replaces the contents of layers
        // but neither adds, removes nor moves one.
        for (const qsizetype index : targets) {
            ImageEditorLayer& layer = document.layers.edit(std::size_t(index));
            // The whole content is replaced, so settings of the old gradient do not survive; stops
            // left out of the call are gone afterwards. The layer also takes the standard
            // localized name, whatever it was called before.
            layer.kind = ImageEditorLayerKind::GradientFill{content};
            layer.name = name;
        }
    });
    loadGradientFillControls(viewModel, content);
    const int count = int(targets.size());
    // One commit covers all the targets. The history text depends on how many there were: 1 uses
    // the single-layer wording, 2 or more the wording for a selection.
    edit.commit(L10n::string(count == 1 ? u"imageEditor.history.layerGradientFillUpdate"_s
                                        : u"imageEditor.history.layerGradientFillUpdateSelected"_s));
    return settingsResult(count, gradientFillLayerList(viewModel));
}

// --- pattern ----------------------------------------------------------------------

NiltJSONArray patternFillLayerList(const ImageEditorViewModel& viewModel)
{
    return selectedFillLayerList(
        viewModel, [](const ImageEditorLayer& layer) { return layer.patternFill(); },
        [](const ImageEditorPatternFillContent& fill, NiltJSONObject& entry) {
            // The same normalized form that setPatternFill compares, so what is listed here can be
            // sent back and will count as unchanged.
            const ImageEditorPatternFillContent content = normalized(fill);
            entry.insert({{u"patternKind"_s, toString(content.kind)},
                          {u"red"_s, content.red},
                          {u"green"_s, content.green},
                          {u"blue"_s, content.blue},
                          {u"opacity"_s, content.opacity},
                          {u"scale"_s, content.scale},
                          {u"offsetX"_s, content.offsetX},
                          {u"offsetY"_s, content.offsetY}});
        });
}

NiltAutomationResult<NiltJSONValue> setPatternFill(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel)
{
    NILT_TRY(kindText, requiredStringArgument(u"patternKind"_s, arguments));
    const auto kind = fromString<ImageEditorPatternOverlayKind>(kindText);
    // The kind is parsed apart from the other arguments so that the refusal can quote the unknown
    // text, and it is reported before any missing number.
    if (!kind)
        return std::unexpected(invalid(u"Unknown pattern fill kind: "_s + kindText));
    NILT_TRY(red, requiredNumberArgument(u"red"_s, arguments));
    NILT_TRY(green, requiredNumberArgument(u"green"_s, arguments));
    NILT_TRY(blue, requiredNumberArgument(u"blue"_s, arguments));
    NILT_TRY(opacity, requiredNumberArgument(u"opacity"_s, arguments));
    NILT_TRY(scale, requiredNumberArgument(u"scale"_s, arguments));
    NILT_TRY(offsetX, requiredCoordinateArgument(u"offsetX"_s, arguments));
    NILT_TRY(offsetY, requiredCoordinateArgument(u"offsetY"_s, arguments));
    ImageEditorPatternFillContent given;
    given.kind = *kind;
    given.red = red;
    given.green = green;
    given.blue = blue;
    given.opacity = opacity;
    given.scale = scale;
    given.offsetX = offsetX;
    given.offsetY = offsetY;
    // No ranges are tested in this function; the values that count are those normalized() returns.
    // The answer is read from the layers afterwards, so the client sees what was stored, which
    // need not be what it sent.
    const ImageEditorPatternFillContent content = normalized(given);

    const ImageEditorDocument& document = viewModel.document.get();
    int count = 0;
    for (const std::size_t index : document.layers.indicesOf(document.selectedLayerIDs)) {
        const ImageEditorLayer& layer = document.layers[index];
        const auto fill = layer.patternFill();
        // Both sides are normalized, so a layer whose stored values differ from the request only
        // before normalization is not taken for a change.
        if (fill && !document.arePixelsLockedInHierarchy(layer) && normalized(*fill) != content)
            ++count;
    }
    if (count == 0)
        return std::unexpected(NiltAutomationCallError::operationFailed(
            u"Pattern fill settings require a changed editable selected pattern-fill layer"_s));

    // Must come before the update, which receives only the view model and no content. Swapped
    // round, the layers would be updated without the new values in the controls.
    loadPatternFillControls(viewModel, content);
    updatePatternFillLayers(viewModel);
    return settingsResult(count, patternFillLayerList(viewModel));
}

// A settings tool's two actions: "get" lists the layers of its kind, "set"
// writes them; `unknown` words the refusal of any other.
template <typename Unknown>
NiltAutomationResult<NiltJSONValue>
fillSettingsAction(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel,
                   NiltJSONArray (*list)(const ImageEditorViewModel&),
                   NiltAutomationResult<NiltJSONValue> (*set)(const NiltJSONObject&, ImageEditorViewModel&),
                   Unknown unknown)
{
    NILT_TRY(action, requiredStringArgument(u"action"_s, arguments));
    // "get" answers with the bare list, "set" with an object that holds the count and the list.
    // Nothing is required of the selection here, so "get" can return an empty list where "set"
    // would fail.
    if (action == u"get")
        return NiltJSONValue(list(viewModel));
    if (action == u"set")
        return set(arguments, viewModel);
    return std::unexpected(invalid(unknown(action)));
}

} // namespace

// Used both by the settings tool and by layer creation, so a gradient meets the same requirements
// on either path. It changes nothing and stops at the first bad argument, which lets callers run
// it before they touch the editor.
NiltAutomationResult<ImageEditorGradientFillContent> parseGradientFillContent(const NiltJSONObject& arguments)
{
    NILT_TRY(preset, requiredCaseArgument<ImageEditorGradientFillPreset>(u"preset"_s, arguments));
    NILT_TRY(style, requiredCaseArgument<ImageEditorGradientFillStyle>(u"style"_s, arguments));
    NILT_TRY(reverse, requiredBoolArgument(u"reverse"_s, arguments));
    // Dither may be left out and is then off, while "reverse" is required. A value that is present
    // but not a boolean is still refused, not treated as off.
    bool dither = false;
    if (const auto value = optionalArgument(u"dither"_s, arguments)) {
        const auto flag = value->boolValue();
        if (!flag)
            return std::unexpected(invalid(u"dither must be a boolean"_s));
        dither = *flag;
    }
    NILT_TRY(angle, requiredFiniteNumberArgument(u"angle"_s, arguments));
    // Both limits are included: 180 and -180 pass and 181 is refused. The angle is already known
    // to be finite, which matters because NaN would pass this comparison.
    if (std::fabs(angle) > 180)
        return std::unexpected(invalid(u"angle must be between -180 and 180"_s));
    NILT_TRY(scale, requiredFiniteNumberArgument(u"scale"_s, arguments));
    // The limits themselves are accepted, so 0.25 and 4 pass while 0.2 and 4.5 are refused.
    if (scale < 0.25 || scale > 4)
        return std::unexpected(invalid(u"scale must be between 0.25 and 4"_s));
    NILT_TRY(start, parseGradientColor(u"startColor"_s, arguments));
    NILT_TRY(end, parseGradientColor(u"endColor"_s, arguments));
    // Stays empty when the call has no stops, which is different from a list without entries. The
    // start and end colours are required in either case.
    std::optional<std::vector<ImageEditorGradientColorStop>> stops;
    if (const auto value = optionalArgument(u"stops"_s, arguments)) {
        NILT_TRY(read, gradientStopsArgument(*value, u"stops"_s));
        stops = std::move(read);
    }
    return normalized(ImageEditorGradientFillContent{
        .preset = preset,
        .style = style,
        .reverse = reverse,
        .dither = dither,
        .angle = angle,
        .scale = scale,
        .startRed = start.red,
        .startGreen = start.green,
        .startBlue = start.blue,
        .endRed = end.red,
        .endGreen = end.green,
        .endBlue = end.blue,
        .colorStops = std::move(stops),
    });
}

NiltAutomationResult<NiltJSONValue> solidColorFillSettings(const NiltJSONObject& arguments,
                                                           ImageEditorViewModel& viewModel)
{
    return fillSettingsAction(
        arguments, viewModel, solidColorFillLayerList, setSolidColorFill,
        [](const QString& action) { return u"Unknown solid color fill settings action: "_s + action; });
}

NiltAutomationResult<NiltJSONValue> gradientFillSettings(const NiltJSONObject& arguments,
                                                         ImageEditorViewModel& viewModel)
{
    // The same function pointers and dispatcher as for the other kinds; only the wording of the
    // refusal is specific to gradients.
    return fillSettingsAction(arguments, viewModel, gradientFillLayerList, setGradientFill, [](const QString& action) {
        return u"Unknown gradient fill settings action: "_s + action;
    });
}

NiltAutomationResult<NiltJSONValue> patternFillSettings(const NiltJSONObject& arguments,
                                                        ImageEditorViewModel& viewModel)
{
    // The refusal takes the action, as the dispatcher demands, but does not quote it, unlike the
    // solid colour and gradient ones.
    return fillSettingsAction(arguments, viewModel, patternFillLayerList, setPatternFill,
                              [](const QString&) { return u"Unknown pattern fill settings action"_s; });
}

NiltAutomationResult<void> createSolidColorFillLayer(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel)
{
    // Either no colour key is given, and the controls decide, or all three are needed. With only
    // "solidRed" present the call fails on "solidGreen", and no layer is made.
    if (!hasAnyKey(arguments, solidColorFillCreationKeys())) {
        newSolidColorFillLayerFromControls(viewModel);
        return {};
    }
    NILT_TRY(red, requiredFiniteNumberArgument(u"solidRed"_s, arguments));
    NILT_TRY(green, requiredFiniteNumberArgument(u"solidGreen"_s, arguments));
    NILT_TRY(blue, requiredFiniteNumberArgument(u"solidBlue"_s, arguments));
    const ImageEditorSolidColorFillContent content(red, green, blue);
    // The controls are brought into line with the new layer, using the values as the content type
    // holds them. The layer itself gets its colour from the arguments of the call below, not by
    // way of the controls.
    viewModel.fillControls.solidColorFillRed = content.red;
    viewModel.fillControls.solidColorFillGreen = content.green;
    viewModel.fillControls.solidColorFillBlue = content.blue;
    newSolidColorFillLayer(viewModel, content.red, content.green, content.blue);
    return {};
}

NiltAutomationResult<void> createGradientFillLayer(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel)
{
    if (!hasAnyKey(arguments, gradientFillCreationKeys())) {
        newGradientFillLayerFromControls(viewModel);
        return {};
    }
    // Parsed before the controls are loaded, so a call with a bad argument neither alters them nor
    // creates a layer.
    NILT_TRY(content, parseGradientFillContent(arguments));
    loadGradientFillControls(viewModel, content);
    newGradientFillLayer(viewModel, content);
    return {};
}

} // namespace nilt
