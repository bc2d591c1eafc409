/*
 * Answers automation calls about layer comps, the pixel selection, slices and hotspots. A tool
 * reads its arguments first, so a missing id or name ends the call before the view model is
 * changed, then calls the matching editor operation and turns what comes back into JSON. Create,
 * update and delete of slices and hotspots reply with the item itself, built by the same function
 * that builds the list entries, so both have one shape. Frames go out through one helper and come
 * in through another, which fills the sides a client left out from the item's current frame.
 */
#include "automation/NiltAutomationLayerCompAndSliceTools.h"

#include "automation/NiltAutomationArguments.h"
#include "document/ImageEditorDocument.h"
#include "document/selection/ImageEditorSelectionRasterization.h"
#include "editor/ImageEditorViewModel.h"
#include "export/ImageEditorDeliveryObjectCreation.h"
#include "export/ImageEditorDeliveryObjects.h"
#include "layers/ImageEditorLayerCompOperations.h"

#include <cmath>

namespace nilt {

using namespace Qt::StringLiterals;

namespace {

void addFrame(NiltJSONObject& object, const QRectF& frame)
{
    // A frame may be stored with negative sizes. normalized() swaps its edges, so x 50 with width
    // -20 goes out as x 30 with width 20.
    const QRectF standard = frame.normalized();
    object.emplace(u"x"_s, standard.x());
    object.emplace(u"y"_s, standard.y());
    object.emplace(u"width"_s, standard.width());
    object.emplace(u"height"_s, standard.height());
}

// The frame the update asks for, or nothing when it names no frame key. A
// key that is there but not a number keeps the current value, yet still
// makes the item's existence matter.
template <typename Item>
NiltAutomationResult<std::optional<QRectF>> requestedFrame(const NiltJSONObject& arguments,
                                                           const std::optional<Item>& current, const QString& kind,
                                                           const QUuid& id)
{
    static const QString keys[] = {u"x"_s, u"y"_s, u"width"_s, u"height"_s};
    // Only the presence of a key counts here. Returning before the test of current means that an
    // unknown id is not reported by this function when no frame key is given; the caller's update
    // operation then has to accept or refuse it.
    if (std::ranges::none_of(keys, [&](const QString& key) { return arguments.contains(key); }))
        return std::nullopt;
    if (!current)
        return std::unexpected(NiltAutomationCallError::notFound(kind + u' ' + automationUUIDText(id)));
    // Sides the client leaves out are taken from the normalized frame, the same numbers addFrame
    // reports, so a client can combine them with values it has read.
    const QRectF frame = current->frame.normalized();
    // This pass only checks. A number that requiredCoordinateArgument refuses ends the call with
    // its error, while other types are skipped. Having it done first lets the lambda below return
    // a plain double with no error path.
    for (const QString& key : keys) {
        const std::optional<NiltJSONValue> value = optionalArgument(key, arguments);
        if (value && value->numberValue())
            NILT_TRY_CHECK(requiredCoordinateArgument(key, arguments));
    }
    const auto number = [&](const QString& key, double fallback) {
        const std::optional<NiltJSONValue> value = optionalArgument(key, arguments);
        const std::optional<double> given = value ? value->numberValue() : std::nullopt;
        return given ? *given : fallback;
    };
    // With a current frame of 10, 20, 100, 50 and the arguments width 80 and x "left", the result
    // is 10, 20, 80, 50. The result is not normalized, so a negative width from the client reaches
    // the update operation as it was given.
    return QRectF(number(u"x"_s, frame.x()), number(u"y"_s, frame.y()), number(u"width"_s, frame.width()),
                  number(u"height"_s, frame.height()));
}

} // namespace

NiltJSONObject automationSliceObject(const ImageEditorSlice& slice)
{
    NiltJSONObject object{{u"id"_s, automationUUIDText(slice.id)}, {u"name"_s, slice.name}};
    addFrame(object, slice.frame);
    return object;
}

NiltJSONObject automationHotspotObject(const ImageEditorHotspot& hotspot)
{
    NiltJSONObject object{
        {u"id"_s, automationUUIDText(hotspot.id)}, {u"name"_s, hotspot.name}, {u"url"_s, hotspot.url}};
    addFrame(object, hotspot.frame);
    return object;
}

NiltJSONObject automationLayerCompSummary(const ImageEditorLayerComp& comp,
                                          const std::optional<QUuid>& selectedLayerCompID)
{
    // selectedLayerCompID is an optional compared with a plain id. When no comp is selected it
    // equals no id, so selected comes out false.
    return {{u"id"_s, automationUUIDText(comp.id)},
            {u"name"_s, comp.name},
            {u"selected"_s, selectedLayerCompID == comp.id},
            {u"layerStateCount"_s, comp.layerStates.size()},
            {u"createdAt"_s, automationDateText(comp.createdAt)}};
}

// --- layer comps and the selection --------------------------------------------

NiltAutomationToolOutcome layerCompActionTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel)
{
    // The action is matched exactly, case included. Each branch reads all the arguments it needs
    // before its first call on the view model, so a rename without a name changes nothing.
    NILT_TRY(action, requiredStringArgument(u"action"_s, arguments));
    if (action == u"create") {
        // The comps panel's remembered capture choices are for people; a
        // client's comp captures everything.
        newLayerComp(viewModel, optionalStringArgument(u"name"_s, arguments),
                     ImageEditorLayerCompCaptureOptions::all());
    } else if (action == u"select") {
        NILT_TRY(id, requiredUUIDArgument(arguments));
        selectLayerComp(viewModel, id);
    } else if (action == u"apply") {
        NILT_TRY(id, requiredUUIDArgument(arguments));
        applyLayerComp(viewModel, id);
    } else if (action == u"update") {
        NILT_TRY(id, requiredUUIDArgument(arguments));
        updateLayerComp(viewModel, id);
    } else if (action == u"rename") {
        NILT_TRY(id, requiredUUIDArgument(arguments));
        NILT_TRY(name, requiredStringArgument(u"name"_s, arguments));
        renameLayerComp(viewModel, id, name);
    } else if (action == u"delete") {
        NILT_TRY(id, requiredUUIDArgument(arguments));
        deleteLayerComp(viewModel, id);
    } else if (action == u"duplicate") {
        NILT_TRY(id, requiredUUIDArgument(arguments));
        // duplicateSelectedLayerComp takes no id and works on the selected comp, so the selection
        // has to be moved to the requested one first. Without this line the call would copy
        // whichever comp was selected before.
        selectLayerComp(viewModel, id);
        duplicateSelectedLayerComp(viewModel);
    } else if (action == u"previous") {
        // Stepping back or forward takes no id from the client; an id in the arguments is ignored
        // by these two actions.
        applyPreviousLayerComp(viewModel, QString(), ImageEditorLayerCompSearchScope::all, false);
    } else if (action == u"next") {
        applyNextLayerComp(viewModel, QString(), ImageEditorLayerCompSearchScope::all, false);
    } else {
        return std::unexpected(NiltAutomationCallError::invalidArgument(u"Unknown layer comp action"_s));
    }
    // Success carries no value. A client that wants to see the new state asks for it with
    // layerCompListTool.
    return std::nullopt;
}

NiltAutomationToolOutcome layerCompListTool(const NiltJSONObject&, ImageEditorViewModel& viewModel)
{
    const ImageEditorDocument& document = viewModel.document.get();
    // Entries keep the document's order, and a document without comps gives an empty array, not an
    // error.
    NiltJSONArray comps;
    comps.reserve(document.layerComps.size());
    for (const ImageEditorLayerComp& comp : document.layerComps)
        comps.emplace_back(automationLayerCompSummary(comp, document.selectedLayerCompID));
    return NiltJSONValue(std::move(comps));
}

NiltAutomationToolOutcome selectionGetTool(const NiltJSONObject&, ImageEditorViewModel& viewModel)
{
    // Shared answer for three cases: no selection, a selection without bounds, and bounds that
    // leave nothing on the canvas. It holds no frame keys, so a client has to look at active
    // before it reads x or width.
    const NiltJSONObject inactive{{u"active"_s, false}};
    const ImageEditorDocument& document = viewModel.document.get();
    if (!document.selection)
        return NiltJSONValue(inactive);
    const std::optional<QRectF> bounds = boundsInCanvas(*document.selection, document.canvasSize);
    if (!bounds)
        return NiltJSONValue(inactive);
    const QRectF standard = bounds->normalized();
    // The edges are rounded outward so that partly covered pixels are counted. A selection from
    // 10.3 to 20.1 starts at 10 and ends at 21.
    const double left = std::floor(standard.left());
    const double top = std::floor(standard.top());
    // The size is taken from the rounded edges, not by rounding the width. In the example above
    // the width is 21 - 10 = 11; rounding up 9.8 would give 10, end at 20 and lose the last
    // column.
    const QRectF outward(left, top, std::ceil(standard.right()) - left, std::ceil(standard.bottom()) - top);
    // Bounds can reach past the canvas. On a canvas 100 wide, bounds from -5 to 30 are cut to x 0
    // and width 30.
    const QRectF visible = outward.intersected(QRectF(QPointF(0, 0), document.canvasSize));
    // isNull() is true only when both sizes are zero, so the two size tests are needed for a frame
    // that is flat in one direction.
    if (visible.isNull() || visible.width() <= 0 || visible.height() <= 0)
        return NiltJSONValue(inactive);
    return NiltJSONValue(NiltJSONObject{{u"active"_s, true},
                                        {u"inverted"_s, document.selection->isInverted},
                                        {u"x"_s, visible.x()},
                                        {u"y"_s, visible.y()},
                                        {u"width"_s, visible.width()},
                                        {u"height"_s, visible.height()}});
}

// --- slices -------------------------------------------------------------------

NiltAutomationToolOutcome createSliceTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel)
{
    // The frame comes from the current selection, and frame keys in the arguments are not read. A
    // client therefore has to make a selection before this call and can adjust the frame later
    // with updateSliceTool.
    const std::optional<ImageEditorSlice> slice =
        createSliceFromSelection(viewModel, optionalStringArgument(u"name"_s, arguments));
    if (!slice)
        return std::unexpected(NiltAutomationCallError::operationFailed(
            u"Create slice requires a non-empty pixel selection or an inverted selection"_s));
    return NiltJSONValue(automationSliceObject(*slice));
}

NiltAutomationToolOutcome listSlicesTool(const NiltJSONObject&, ImageEditorViewModel& viewModel)
{
    NiltJSONArray slices;
    for (const ImageEditorSlice& slice : documentSlices(viewModel))
        slices.emplace_back(automationSliceObject(slice));
    return NiltJSONValue(std::move(slices));
}

NiltAutomationToolOutcome deleteSliceTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel)
{
    NILT_TRY(id, requiredUUIDArgument(arguments));
    // The operation hands back the slice it removed, which is what lets the reply describe an item
    // the client can no longer look up.
    const std::optional<ImageEditorSlice> removed = deleteSlice(viewModel, id);
    if (!removed)
        return std::unexpected(NiltAutomationCallError::notFound(u"Slice "_s + automationUUIDText(id)));
    return NiltJSONValue(automationSliceObject(*removed));
}

NiltAutomationToolOutcome updateSliceTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel)
{
    NILT_TRY(id, requiredUUIDArgument(arguments));
    // The current slice is looked up to fill in missing sides and to report an unknown id. The
    // result holds no frame when no frame key was given, which leaves a call that only renames.
    NILT_TRY(frame, requestedFrame(arguments, sliceWithID(viewModel, id), u"Slice"_s, id));
    const std::optional<ImageEditorSlice> updated =
        updateSlice(viewModel, id, optionalStringArgument(u"name"_s, arguments), frame);
    // Reached for any update the operation refuses. An unknown id ends earlier with notFound if
    // the call named a frame key.
    if (!updated)
        return std::unexpected(NiltAutomationCallError::operationFailed(u"Slice update is invalid"_s));
    return NiltJSONValue(automationSliceObject(*updated));
}

// --- hotspots -----------------------------------------------------------------

NiltAutomationToolOutcome createHotspotTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel)
{
    // Works like createSliceTool, with the frame taken from the selection, plus an optional url.
    const std::optional<ImageEditorHotspot> hotspot = createHotspotFromSelection(
        viewModel, optionalStringArgument(u"name"_s, arguments), optionalStringArgument(u"url"_s, arguments));
    if (!hotspot)
        return std::unexpected(NiltAutomationCallError::operationFailed(
            u"Create hotspot requires a non-empty pixel selection or an inverted selection"_s));
    return NiltJSONValue(automationHotspotObject(*hotspot));
}

NiltAutomationToolOutcome listHotspotsTool(const NiltJSONObject&, ImageEditorViewModel& viewModel)
{
    NiltJSONArray list;
    for (const ImageEditorHotspot& hotspot : hotspots(viewModel))
        list.emplace_back(automationHotspotObject(hotspot));
    return NiltJSONValue(std::move(list));
}

NiltAutomationToolOutcome deleteHotspotTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel)
{
    NILT_TRY(id, requiredUUIDArgument(arguments));
    const std::optional<ImageEditorHotspot> removed = deleteHotspot(viewModel, id);
    if (!removed)
        return std::unexpected(NiltAutomationCallError::notFound(u"Hotspot "_s + automationUUIDText(id)));
    return NiltJSONValue(automationHotspotObject(*removed));
}

NiltAutomationToolOutcome updateHotspotTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel)
{
    NILT_TRY(id, requiredUUIDArgument(arguments));
    // Same rules as for slices: frame keys for an unknown id give notFound, and a call with only a
    // name or url passes on no frame.
    NILT_TRY(frame, requestedFrame(arguments, hotspotWithID(viewModel, id), u"Hotspot"_s, id));
    const std::optional<ImageEditorHotspot> updated =
        updateHotspot(viewModel, id, optionalStringArgument(u"name"_s, arguments),
                      optionalStringArgument(u"url"_s, arguments), frame);
    if (!updated)
        return std::unexpected(NiltAutomationCallError::operationFailed(u"Hotspot update is invalid"_s));
    return NiltJSONValue(automationHotspotObject(*updated));
}

NiltAutomationToolOutcome exportHotspotHTMLTool(const NiltJSONObject&, ImageEditorViewModel& viewModel)
{
    // Holds the page as bytes. Base64 is plain ASCII, so fromLatin1 below turns it into text
    // without loss whatever the page's own encoding is. A source named photo.png gives the file
    // name photo.png.hotspots.html.
    const std::optional<QByteArray> page = hotspotHTML(viewModel);
    if (!page)
        return std::unexpected(
            NiltAutomationCallError::operationFailed(u"HTML export requires at least one hotspot"_s));
    // Unlike the save panel's proposal, the whole source name stays, its
    // extension included.
    return NiltJSONValue(NiltJSONObject{
        {u"filename"_s, viewModel.document.get().sourceName + u".hotspots.html"_s},
        {u"mimeType"_s, u"text/html"_s},
        {u"base64"_s, QString::fromLatin1(page->toBase64())},
    });
}

} // namespace nilt
