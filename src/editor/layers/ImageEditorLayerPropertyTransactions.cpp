/*
 * Applies opacity, blend-if and mask property edits to layers live and folds a run of them into
 * one undo step. Three families of state slots share the templates open, setLive, end and commit,
 * while overloads on the kind choose the field, the eligible layers, the limits and the history
 * key. Opening records the targets and the undo step, live values go straight into the document,
 * and the commit compares the result with the top of the undo stack. Gestures drive the same path
 * under an id of their own. The blend mode is set apart from this, as one ImageEditorEdit.
 */
#include "editor/layers/ImageEditorLayerPropertyTransactions.h"

#include "editor/ImageEditorEdit.h"
#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "platform/L10n.h"

#include <algorithm>
#include <cmath>

namespace nilt {
namespace {

using State = ImageEditorLayerPropertyTransactionState;
using OpacityKind = ImageEditorLayerOpacityEditKind;
using BlendIfKind = ImageEditorLayerBlendIfEditKind;
using MaskKind = ImageEditorLayerMaskPropertyEditKind;
using Field = double ImageEditorLayer::*;

// One family's slots in the state: its open kind, the layers it was opened
// on and its undo step.
template <typename Kind>
struct Family {
    // These are references into the view model's state, so a Family passed by value or held const
    // still reads and changes the one shared transaction.
    std::optional<Kind>& edit;
    std::set<QUuid>& targetIDs;
    ImageEditorGestureStep& step;
};

// The kind only picks the overload and its value is not read, so any kind of a family will do to
// reach its slots.
Family<OpacityKind> familyOf(State& s, OpacityKind)
{
    return {s.activeLayerOpacityEdit, s.activeLayerOpacityTargetIDs, s.activeLayerOpacityStep};
}

Family<BlendIfKind> familyOf(State& s, BlendIfKind)
{
    return {s.activeLayerBlendIfEdit, s.activeLayerBlendIfTargetIDs, s.activeLayerBlendIfStep};
}

Family<MaskKind> familyOf(State& s, MaskKind)
{
    return {s.activeLayerMaskPropertyEdit, s.activeLayerMaskPropertyTargetIDs, s.activeLayerMaskPropertyStep};
}

// A pointer to member lets one piece of code compare and write whichever property the kind stands
// for.
Field fieldOf(OpacityKind kind)
{
    return kind == OpacityKind::opacity ? &ImageEditorLayer::opacity : &ImageEditorLayer::fillOpacity;
}

Field fieldOf(BlendIfKind kind)
{
    switch (kind) {
    case BlendIfKind::sourceBlack:
        return &ImageEditorLayer::blendIfSourceBlack;
    case BlendIfKind::sourceWhite:
        return &ImageEditorLayer::blendIfSourceWhite;
    case BlendIfKind::underlyingBlack:
        return &ImageEditorLayer::blendIfUnderlyingBlack;
    case BlendIfKind::underlyingWhite:
        return &ImageEditorLayer::blendIfUnderlyingWhite;
    }
    // Only a value outside the enum gets here; the return gives that path a field too.
    return &ImageEditorLayer::blendIfSourceBlack;
}

Field fieldOf(MaskKind kind)
{
    return kind == MaskKind::density ? &ImageEditorLayer::maskDensity : &ImageEditorLayer::maskFeather;
}

QString historyKey(OpacityKind kind)
{
    return kind == OpacityKind::opacity ? QStringLiteral("imageEditor.history.layerOpacity")
                                        : QStringLiteral("imageEditor.history.layerFillOpacity");
}

// All four blend-if kinds share one key, so the history entry does not tell which of them moved.
QString historyKey(BlendIfKind) { return QStringLiteral("imageEditor.history.layerBlendIf"); }

QString historyKey(MaskKind kind)
{
    return kind == MaskKind::density ? QStringLiteral("imageEditor.history.layerMaskDensity")
                                     : QStringLiteral("imageEditor.history.layerMaskFeather");
}

// The selected layers a begin may open the transaction on.
std::vector<qsizetype> eligibleIndices(const ImageEditorViewModel& viewModel, OpacityKind kind)
{
    // Opacity has a target list of its own, while fill opacity takes the same layers as blend-if.
    return kind == OpacityKind::opacity ? viewModel.opacityEditTargetIndices() : viewModel.contentEditTargetIndices();
}

std::vector<qsizetype> eligibleIndices(const ImageEditorViewModel& viewModel, BlendIfKind)
{
    return viewModel.contentEditTargetIndices();
}

std::vector<qsizetype> eligibleIndices(const ImageEditorViewModel& viewModel, MaskKind)
{
    return viewModel.maskEditTargetIndices();
}

// Whether an open transaction still writes a layer it was opened on.
bool keepsTarget(const ImageEditorLayer& layer, OpacityKind kind)
{
    // A group goes on taking opacity but not fill opacity.
    return kind == OpacityKind::opacity || !layer.isGroup();
}

bool keepsTarget(const ImageEditorLayer& layer, BlendIfKind) { return !layer.isGroup(); }

// Asked again at each live value, so a layer that loses its mask during the edit is skipped from
// then on while the transaction stays open.
bool keepsTarget(const ImageEditorLayer& layer, MaskKind) { return layer.mask.has_value(); }

// What the setter stores for a requested value on one layer. NaN never gets
// here: the setters refuse values that are not finite.
double liveValue(const ImageEditorLayer&, OpacityKind, double value) { return std::clamp(value, 0.0, 1.0); }

// Black is held between 0 and its white, white between its black and 1. With a white of 0.6, a
// black asked for at 0.8 becomes 0.6 and one at -0.2 becomes 0; with a black of 0.3, a white asked
// for at 0.1 becomes 0.3. The partner is read from the layer, so one slider value can land
// differently on each target.
double liveValue(const ImageEditorLayer& layer, BlendIfKind kind, double value)
{
    switch (kind) {
    case BlendIfKind::sourceBlack:
        return std::min(std::max(value, 0.0), layer.blendIfSourceWhite);
    case BlendIfKind::sourceWhite:
        return std::max(std::min(value, 1.0), layer.blendIfSourceBlack);
    case BlendIfKind::underlyingBlack:
        return std::min(std::max(value, 0.0), layer.blendIfUnderlyingWhite);
    case BlendIfKind::underlyingWhite:
        return std::max(std::min(value, 1.0), layer.blendIfUnderlyingBlack);
    }
    return value;
}

double liveValue(const ImageEditorLayer&, MaskKind kind, double value)
{
    // Density ends at 1 and feather at 80: a request of 95 stores 1 for the first and 80 for the
    // second.
    return std::clamp(value, 0.0, kind == MaskKind::density ? 1.0 : 80.0);
}

// Gives null when no layer has the id. The pointer leads into the document passed in and must not
// outlive a change to its layers.
const ImageEditorLayer* findLayer(const ImageEditorDocument& document, const QUuid& id)
{
    const auto it = std::ranges::find(document.layers, id, &ImageEditorLayer::id);
    return it == document.layers.end() ? nullptr : &*it;
}

// Whether the edited field of any target differs between the two documents
// (a layer that appeared or went counts as a difference).
bool targetsDiffer(const ImageEditorDocument& current, const ImageEditorDocument& recorded,
                   const std::set<QUuid>& targetIDs, Field field)
{
    for (const QUuid& id : targetIDs) {
        const ImageEditorLayer* now = findLayer(current, id);
        const ImageEditorLayer* before = findLayer(recorded, id);
        // The null tests come first because the comparison dereferences both pointers. Values are
        // compared exactly, so a slider moved from 0.5 to 0.7 and back counts as unchanged only if
        // the very same double is stored again.
        if (!now || !before || now->*field != before->*field)
            return true;
    }
    return false;
}

// Closes the family's transaction, whichever of its kinds is open, and settles its undo step; does
// nothing when the family is closed.
template <typename Kind>
void commit(ImageEditorViewModel& viewModel, Family<Kind> family)
{
    if (!family.edit)
        return;
    // Any commit ends the active gesture, also when the transaction was closed from outside it, so
    // that gesture's later updates find no match.
    viewModel.layerPropertyTransactionState->activeGesture.reset();
    // Copied out because family.edit is the state's own slot, emptied below, while the field and
    // the history key still depend on the kind.
    const Kind kind = *family.edit;
    // The top of the undo stack stands for the document before the edit, so nothing else may have
    // pushed a step meanwhile. The emptiness test must come first, as back() needs an entry; an
    // empty stack counts as no change. Only the edited field of the recorded targets is looked at.
    const bool changed = !viewModel.undoStack.empty()
                         && targetsDiffer(viewModel.document.get(), viewModel.undoStack.back().withoutPixels(),
                                          family.targetIDs, fieldOf(kind));
    // The slots are emptied after the comparison, which needs the targets, and before finish, so
    // the family already reads as closed while the step is settled.
    family.edit.reset();
    family.targetIDs.clear();
    family.step.finish(viewModel, changed, L10n::string(historyKey(kind)), false);
}

// Why no selected layer takes an edit of its properties, in the status
// line: a control that did nothing left the user guessing.
void sayWhyNoLayerTakesTheEdit(ImageEditorViewModel& viewModel)
{
    const std::vector<qsizetype> selected = viewModel.selectedLayerIndices();
    const ImageEditorDocument& document = viewModel.document.get();
    // The empty selection must be tested first: all_of is true for an empty range and would report
    // locked layers where none is selected.
    if (selected.empty())
        setStatus(viewModel, "imageEditor.status.layerPropertyNeedsLayer");
    else if (std::ranges::all_of(selected, [&](qsizetype index) {
                 return document.isLayerLockedInHierarchy(document.layers[std::size_t(index)]);
             }))
        setStatus(viewModel, "imageEditor.status.layerPropertyTargetsLocked");
    else
        setStatus(viewModel, "imageEditor.status.layerPropertyNotTaken");
}

// Opens a transaction of the given kind, goes on with one already open, or closes another kind of
// the family first. It returns nothing; a caller learns from the state whether a transaction is
// open.
template <typename Kind>
void open(ImageEditorViewModel& viewModel, Kind kind)
{
    State& state = *viewModel.layerPropertyTransactionState;
    Family<Kind> family = familyOf(state, kind);
    // Cleared before the early return as well, so a begin of the kind already open takes the
    // transaction over from a running gesture. A new gesture must therefore store its id after
    // this call.
    state.activeGesture.reset();
    // An empty optional equals no kind, so this holds only for a transaction of this very kind.
    // Its recorded targets stay, whatever is selected now.
    if (family.edit == kind)
        return;
    // With opacity open, a begin of fill opacity commits the opacity edit as a step of its own.
    // This comes before the search for eligible layers, so the earlier edit ends even when the new
    // one finds none.
    commit(viewModel, family);
    const std::vector<qsizetype> eligible = eligibleIndices(viewModel, kind);
    if (eligible.empty()) {
        sayWhyNoLayerTakesTheEdit(viewModel);
        return;
    }
    // A gesture that changes nothing gives the redo history back.
    family.step.open(viewModel, layerPropertyGesture);
    // From here on the family counts as open; the return for an empty list above leaves it closed.
    family.edit = kind;
    // Ids are kept rather than indices, because an index would name another layer once the stack
    // is reordered.
    std::set<QUuid> ids;
    for (const qsizetype index : eligible)
        ids.insert(viewModel.document.get().layers[std::size_t(index)].id);
    family.targetIDs = std::move(ids);
}

// Writes one requested value to each target within that layer's own limits, as a single change of
// the document. It records no undo state itself; that is the work of open and commit.
template <typename Kind>
void setLive(ImageEditorViewModel& viewModel, Kind kind, double value)
{
    // Automation hands values straight through; a NaN would poison the
    // stored layer, so it is no edit.
    if (!std::isfinite(value))
        return;
    const Family<Kind> family = familyOf(*viewModel.layerPropertyTransactionState, kind);
    const ImageEditorDocument& document = viewModel.document.get();
    std::vector<qsizetype> targets;
    // An open transaction looks its layers up again by id, so a change of selection does not turn
    // the edit to other layers. A layer that is locked now, itself or through a group, is left out
    // of this write but stays a target.
    if (family.edit == kind) {
        for (const std::size_t i : document.layers.indicesOf(family.targetIDs)) {
            const ImageEditorLayer& layer = document.layers[i];
            if (!document.isLayerLockedInHierarchy(layer) && keepsTarget(layer, kind))
                targets.push_back(qsizetype(i));
        }
    } else {
        targets = eligibleIndices(viewModel, kind);
    }
    const Field field = fieldOf(kind);
    // New values are gathered before anything is written, so a request that changes no layer
    // neither publishes the document nor touches the status line.
    std::vector<std::pair<std::size_t, double>> writes;
    for (const qsizetype index : targets) {
        const ImageEditorLayer& layer = document.layers[std::size_t(index)];
        const double next = liveValue(layer, kind, value);
        // Compared after the limits are applied: with opacity stored as 1, a request for 1.3
        // becomes 1 and causes no write.
        if (layer.*field != next)
            writes.emplace_back(std::size_t(index), next);
    }
    if (writes.empty())
        return;
    // The write's own change handler makes the composite again where the
    // layers lie, or leaves it standing for a worker: dropped after it, a
    // large canvas's composite was made again whole on the window's thread
    // at each step of the slider.
    viewModel.document.modify([&](ImageEditorDocument& edited) {
        for (const auto& [index, next] : writes)
            edited.layers.edit(index).*field = next;
    });
    viewModel.resetStatusToReady();
}

// Does nothing for a kind that is no longer open: once fill opacity has replaced opacity, a late
// end of opacity leaves the fill opacity edit running.
template <typename Kind>
void end(ImageEditorViewModel& viewModel, Kind kind)
{
    const Family<Kind> family = familyOf(*viewModel.layerPropertyTransactionState, kind);
    if (family.edit == kind)
        commit(viewModel, family);
}

// The default takes sourceBlack together with the properties that are not blend-if at all, so a
// caller must pick out the blend-if cases first, as both gesture switches do.
BlendIfKind blendIfKind(ImageEditorLayerGestureProperty property)
{
    switch (property) {
    case ImageEditorLayerGestureProperty::sourceWhite:
        return BlendIfKind::sourceWhite;
    case ImageEditorLayerGestureProperty::underlyingBlack:
        return BlendIfKind::underlyingBlack;
    case ImageEditorLayerGestureProperty::underlyingWhite:
        return BlendIfKind::underlyingWhite;
    default:
        return BlendIfKind::sourceBlack;
    }
}

} // namespace

bool isLayerPropertyTransactionActive(const ImageEditorViewModel& viewModel)
{
    return viewModel.layerPropertyTransactionState->hasOpenTransaction();
}

void finishLayerPropertyTransactions(ImageEditorViewModel& viewModel)
{
    State& state = *viewModel.layerPropertyTransactionState;
    // Needed besides the reset in commit, which returns early for a closed family and would then
    // leave the gesture in place.
    state.activeGesture.reset();
    // The empty braces make a kind that only selects the family; commit reads the open kind from
    // the state.
    commit(viewModel, familyOf(state, OpacityKind{}));
    commit(viewModel, familyOf(state, BlendIfKind{}));
    commit(viewModel, familyOf(state, MaskKind{}));
}

void resetLayerPropertyTransactions(ImageEditorViewModel& viewModel)
{
    *viewModel.layerPropertyTransactionState = ImageEditorLayerPropertyTransactionState();
}

bool rollBackLayerPropertyTransaction(ImageEditorViewModel& viewModel)
{
    if (!isLayerPropertyTransactionActive(viewModel))
        return false;
    // With no recorded document to return to, the slots are emptied and the document stays as it
    // is. The result is still true, because an edit was open and has been ended.
    if (viewModel.undoStack.empty()) {
        resetLayerPropertyTransactions(viewModel);
        return true;
    }
    // The document must go back before the transactions are finished: commit then compares it with
    // the same undo entry and finds the targets equal. In the other order the edit would be kept
    // as a change.
    viewModel.document = viewModel.undoStack.back().document(viewModel.document.get());
    finishLayerPropertyTransactions(viewModel);
    return true;
}

void beginLayerOpacityEdit(ImageEditorViewModel& viewModel, ImageEditorLayerOpacityEditKind kind)
{
    open(viewModel, kind);
}

void beginLayerBlendIfEdit(ImageEditorViewModel& viewModel, ImageEditorLayerBlendIfEditKind kind)
{
    open(viewModel, kind);
}

void beginLayerMaskPropertyEdit(ImageEditorViewModel& viewModel, ImageEditorLayerMaskPropertyEditKind kind)
{
    open(viewModel, kind);
}

void setLayerOpacityLive(ImageEditorViewModel& viewModel, double value)
{
    setLive(viewModel, OpacityKind::opacity, value);
}

// Fill opacity shares its slots with opacity. While an opacity edit is open, this writes to the
// eligible selection instead of that edit's targets and leaves the edit open.
void setLayerFillOpacityLive(ImageEditorViewModel& viewModel, double value)
{
    setLive(viewModel, OpacityKind::fillOpacity, value);
}

void setLayerBlendIfLive(ImageEditorViewModel& viewModel, ImageEditorLayerBlendIfEditKind kind, double value)
{
    setLive(viewModel, kind, value);
}

void setLayerMaskDensityLive(ImageEditorViewModel& viewModel, double value)
{
    setLive(viewModel, MaskKind::density, value);
}

void setLayerMaskFeatherLive(ImageEditorViewModel& viewModel, double value)
{
    setLive(viewModel, MaskKind::feather, value);
}

void endLayerOpacityEdit(ImageEditorViewModel& viewModel, ImageEditorLayerOpacityEditKind kind)
{
    end(viewModel, kind);
}

void endLayerBlendIfEdit(ImageEditorViewModel& viewModel, ImageEditorLayerBlendIfEditKind kind)
{
    end(viewModel, kind);
}

void endLayerMaskPropertyEdit(ImageEditorViewModel& viewModel, ImageEditorLayerMaskPropertyEditKind kind)
{
    end(viewModel, kind);
}

std::optional<ImageEditorLayerPropertyGesture> beginLayerPropertyGesture(ImageEditorViewModel& viewModel,
                                                                         ImageEditorLayerGestureProperty property)
{
    using P = ImageEditorLayerGestureProperty;
    // Closes every family, not only the one about to open, so the check after the switch can see
    // no transaction but the new one.
    finishLayerPropertyTransactions(viewModel);
    switch (property) {
    case P::opacity:
        open(viewModel, OpacityKind::opacity);
        break;
    case P::fillOpacity:
        open(viewModel, OpacityKind::fillOpacity);
        break;
    case P::sourceBlack:
    case P::sourceWhite:
    case P::underlyingBlack:
    case P::underlyingWhite:
        open(viewModel, blendIfKind(property));
        break;
    case P::maskDensity:
        open(viewModel, MaskKind::density);
        break;
    case P::maskFeather:
        open(viewModel, MaskKind::feather);
        break;
    }
    State& state = *viewModel.layerPropertyTransactionState;
    // Everything was closed above, so no open transaction here means that no selected layer was
    // eligible; open has already set the status line.
    if (!state.hasOpenTransaction())
        return std::nullopt;
    // The fresh id tells two gestures on the same property apart, so a late update of the first
    // does not reach the second.
    state.activeGesture = ImageEditorLayerPropertyGesture{QUuid::createUuid(), property};
    return state.activeGesture;
}

bool updateLayerPropertyGesture(ImageEditorViewModel& viewModel, const ImageEditorLayerPropertyGesture& gesture,
                                double value)
{
    using P = ImageEditorLayerGestureProperty;
    // An empty activeGesture equals no gesture, so updates after a commit are refused here. A true
    // result means the value was accepted, not that a layer changed.
    if (!std::isfinite(value) || viewModel.layerPropertyTransactionState->activeGesture != gesture)
        return false;
    switch (gesture.property) {
    case P::opacity:
        setLayerOpacityLive(viewModel, value);
        break;
    case P::fillOpacity:
        setLayerFillOpacityLive(viewModel, value);
        break;
    case P::sourceBlack:
    case P::sourceWhite:
    case P::underlyingBlack:
    case P::underlyingWhite:
        setLayerBlendIfLive(viewModel, blendIfKind(gesture.property), value);
        break;
    case P::maskDensity:
        setLayerMaskDensityLive(viewModel, value);
        break;
    case P::maskFeather:
        setLayerMaskFeatherLive(viewModel, value);
        break;
    }
    return true;
}

bool endLayerPropertyGesture(ImageEditorViewModel& viewModel, const ImageEditorLayerPropertyGesture& gesture)
{
    if (viewModel.layerPropertyTransactionState->activeGesture != gesture)
        return false;
    // This also clears the active gesture, so a second end with the same gesture returns false.
    finishLayerPropertyTransactions(viewModel);
    return true;
}

double selectedLayerPropertyValue(const ImageEditorViewModel& viewModel, ImageEditorLayerGestureProperty property)
{
    using P = ImageEditorLayerGestureProperty;
    switch (property) {
    case P::opacity:
        return viewModel.selectedLayerOpacity();
    case P::fillOpacity:
        return viewModel.selectedLayerFillOpacity();
    case P::sourceBlack:
        return viewModel.selectedLayerBlendIfSourceBlack();
    case P::sourceWhite:
        return viewModel.selectedLayerBlendIfSourceWhite();
    case P::underlyingBlack:
        return viewModel.selectedLayerBlendIfUnderlyingBlack();
    case P::underlyingWhite:
        return viewModel.selectedLayerBlendIfUnderlyingWhite();
    case P::maskDensity:
        return viewModel.selectedLayerMaskDensity();
    case P::maskFeather:
        return viewModel.selectedLayerMaskFeather();
    }
    return 0;
}

void setLayerBlendMode(ImageEditorViewModel& viewModel, ImageEditorBlendMode mode)
{
    // Eligibility depends on the mode asked for, so the list cannot be reused for another mode.
    const std::vector<qsizetype> eligible = viewModel.blendModeEditTargetIndices(mode);
    if (eligible.empty()) {
        sayWhyNoLayerTakesTheEdit(viewModel);
        return;
    }
    // Layers that already have the mode are sorted out before the edit object is made, so a
    // repeated choice adds no undo step.
    std::vector<std::size_t> changing;
    for (const qsizetype index : eligible) {
        if (viewModel.document.get().layers[std::size_t(index)].blendMode != mode)
            changing.push_back(std::size_t(index));
    }
    // Unlike an empty eligible list, this case sets no status: the layers do take the mode and
    // already have it.
    if (changing.empty())
        return;
    ImageEditorEdit edit(viewModel);
    ImageEditorDocument& document = edit.document();
    for (const std::size_t index : changing)
        document.layers.edit(index).blendMode = mode;
    edit.commit(L10n::string(QStringLiteral("imageEditor.history.layerBlendMode")));
}

} // namespace nilt
