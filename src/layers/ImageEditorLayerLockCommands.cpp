/*
 * Sets, clears and toggles the four lock flags of layers, landing each change as one undo step
 * through ImageEditorEdit. Two tests carry the rules: supportsLock says which kinds a layer can
 * take, and wouldChange says whether a menu request would alter its flags. The menu path tests the
 * selection first and then writes only the layers that change; the context menu path brings the
 * selection to the row's layer and then joins the menu path. The row button works out its own
 * targets and gives them the opposite of the clicked layer's flag. Fully locking the active layer
 * by any of these paths also ends mask editing.
 */
#include "layers/ImageEditorLayerLockCommands.h"

#include "document/ImageEditorDocument.h"
#include "document/layers/ImageEditorLayerLookup.h"
#include "editor/ImageEditorEdit.h"
#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/layers/ImageEditorSelectedLayerIndices.h"
#include "layers/ImageEditorLayerHierarchyCommands.h"
#include "layers/ImageEditorLayerVisibilityCommands.h"
#include "platform/L10n.h"

#include <algorithm>
#include <set>
#include <vector>

namespace nilt {
namespace {

using LockKind = ImageEditorLayerLockKind;

bool flag(const ImageEditorLayer& layer, LockKind kind)
{
    switch (kind) {
    case LockKind::full:
        return layer.isLocked;
    case LockKind::pixels:
        return layer.locksPixels;
    case LockKind::position:
        return layer.locksPosition;
    case LockKind::transparentPixels:
        return layer.locksTransparentPixels;
    }
    return false;
}

bool anyFlag(const ImageEditorLayer& layer)
{
    return layer.isLocked || layer.locksPixels || layer.locksPosition || layer.locksTransparentPixels;
}

// Whether the lock or unlock item would change this layer.
bool wouldChange(const ImageEditorLayer& layer, LockKind kind, bool locked)
{
    // With isLocked false and locksPixels true, both directions count as a change: the lock would
    // set isLocked, and the unlock would clear locksPixels through write.
    if (kind == LockKind::full)
        return locked ? !layer.isLocked : anyFlag(layer);
    // Support is tested first, so a partial kind the layer cannot carry is no change, and a mixed
    // selection skips such layers instead of failing as a whole.
    return supportsLock(layer, kind) && flag(layer, kind) != locked;
}

void write(ImageEditorLayer& layer, LockKind kind, bool locked)
{
    switch (kind) {
    case LockKind::full:
        layer.isLocked = locked;
        // Only the unlock reaches the partial flags. Locking in full leaves them alone, so a layer
        // with locksPosition set keeps it beneath the full lock.
        if (!locked)
            layer.locksPixels = layer.locksPosition = layer.locksTransparentPixels = false;
        return;
    case LockKind::pixels:
        layer.locksPixels = locked;
        return;
    case LockKind::position:
        layer.locksPosition = locked;
        return;
    case LockKind::transparentPixels:
        layer.locksTransparentPixels = locked;
        return;
    }
}

// The word of each kind in its history and status keys.
QString keyWord(LockKind kind)
{
    switch (kind) {
    case LockKind::full:
        // The full lock adds no word, so its keys read layerLockSelected and layerUnlockSelected,
        // where the pixels kind gives layerPixelsLockSelected. Each word is part of a localisation
        // key and has to match the string table.
        return {};
    case LockKind::pixels:
        return QStringLiteral("Pixels");
    case LockKind::position:
        return QStringLiteral("Position");
    case LockKind::transparentPixels:
        return QStringLiteral("TransparentPixels");
    }
    return {};
}

bool anyWouldChange(const ImageEditorDocument& document, const std::set<QUuid>& ids, LockKind kind, bool locked)
{
    return std::ranges::any_of(document.layers.indicesOf(ids),
                               [&](std::size_t i) { return wouldChange(document.layers[i], kind, locked); });
}

} // namespace

bool supportsPixelAndPositionLock(const ImageEditorLayer& layer)
{
    return !layer.isAdjustmentLayer() && !layer.isFilterLayer() && !layer.isSolidColorFillLayer()
           && !layer.isPatternFillLayer() && !layer.isGradientFillLayer();
}

bool supportsTransparentPixelsLock(const ImageEditorLayer& layer)
{
    return layer.kind.isPixel() || layer.isSmartObjectLayer();
}

bool supportsLock(const ImageEditorLayer& layer, ImageEditorLayerLockKind kind)
{
    switch (kind) {
    case LockKind::full:
        return true;
    case LockKind::pixels:
    case LockKind::position:
        return supportsPixelAndPositionLock(layer);
    case LockKind::transparentPixels:
        return supportsTransparentPixelsLock(layer);
    }
    return false;
}

bool canSetLockOfSelectedLayers(const ImageEditorViewModel& viewModel, ImageEditorLayerLockKind kind, bool locked)
{
    // Eight rows of the Layer menu ask this: each reads the selection kept
    // for the document as it is, not the id set.
    const ImageEditorDocument& document = viewModel.document.get();
    // The kept indices are used directly on document.layers, so they have to describe this same
    // state of the document.
    return std::ranges::any_of(*keptSelectedLayerIndices(viewModel),
                               [&](std::size_t i) { return wouldChange(document.layers[i], kind, locked); });
}

bool canSetLockOfLayers(const ImageEditorViewModel& viewModel, const std::set<QUuid>& ids,
                        ImageEditorLayerLockKind kind, bool locked)
{
    return anyWouldChange(viewModel.document.get(), ids, kind, locked);
}

void setLockOfSelectedLayers(ImageEditorViewModel& viewModel, ImageEditorLayerLockKind kind, bool locked)
{
    // Tested before the edit is opened, so a request that changes nothing commits no undo step.
    if (!canSetLockOfSelectedLayers(viewModel, kind, locked))
        return;
    ImageEditorEdit edit(viewModel);
    ImageEditorDocument& document = edit.document();
    bool locksActiveLayer = false;
    // Only the layers that change are written: a write copies a layer the
    // history shares.
    for (const std::size_t i : document.layers.indicesOf(document.selectedLayerIDs)) {
        // Noted before the change test, so the active layer counts even if it was locked already
        // and only another selected layer changes.
        locksActiveLayer = locksActiveLayer || document.layers[i].id == document.selectedLayerID;
        if (wouldChange(document.layers[i], kind, locked))
            write(document.layers.edit(i), kind, locked);
    }
    // Only setting the full lock ends mask editing; partial locks and every unlock leave it as it
    // is.
    if (kind == LockKind::full && locked && locksActiveLayer)
        viewModel.readouts.isEditingLayerMask = false;
    const QString name = QStringLiteral("layer") + keyWord(kind)
                         + (locked ? QStringLiteral("LockSelected") : QStringLiteral("UnlockSelected"));
    edit.commit(L10n::string(QStringLiteral("imageEditor.history.") + name),
                L10n::string(QStringLiteral("imageEditor.status.") + name));
}

void toggleLayerLockKind(ImageEditorViewModel& viewModel, const QUuid& layerID, ImageEditorLayerLockKind kind,
                         bool appliesToSelection)
{
    const ImageEditorDocument& current = viewModel.document.get();
    const ImageEditorLayer* clicked = findLayer(current.layers, layerID);
    if (!clicked)
        return;
    if (!supportsLock(*clicked, kind)) {
        setStatus(viewModel, "imageEditor.status.operationFailed");
        return;
    }
    // The clicked layer's value decides the direction for all targets. It is copied before the
    // edit, so nothing later has to go back to the clicked pointer.
    const bool wasSet = flag(*clicked, kind);
    const std::vector<qsizetype> targets = rowToggleTargetIndices(viewModel, layerID, appliesToSelection);
    std::vector<qsizetype> changing;
    for (qsizetype index : targets) {
        const ImageEditorLayer& layer = current.layers[size_t(index)];
        // Targets already at the new value are left out, so the row ends up uniform. If the
        // clicked layer is unlocked and the targets are unlocked, locked, unlocked, the first and
        // third are locked and the second is not written.
        if (flag(layer, kind) == wasSet && supportsLock(layer, kind))
            changing.push_back(index);
    }
    if (changing.empty())
        return;
    ImageEditorEdit edit(viewModel);
    ImageEditorDocument& document = edit.document();
    // A row button sets or clears one flag only: unlike the menu's Unlock,
    // clearing the full lock keeps the partial ones.
    for (qsizetype index : changing) {
        ImageEditorLayer& layer = document.layers.edit(size_t(index));
        switch (kind) {
        case LockKind::full:
            layer.isLocked = !wasSet;
            break;
        default:
            write(layer, kind, !wasSet);
            break;
        }
    }
    // Searches all targets, not just the changing ones, so an active layer that already had the
    // full lock ends mask editing too.
    const bool locksActiveLayer = std::ranges::any_of(
        targets, [&](qsizetype index) { return document.layers[size_t(index)].id == document.selectedLayerID; });
    if (kind == LockKind::full && !wasSet && locksActiveLayer)
        viewModel.readouts.isEditingLayerMask = false;
    const QString word = QStringLiteral("layer") + keyWord(kind);
    // The wording follows the number of targets, not of layers changed: three targets with one
    // change still use the Selected keys. A single target passes no status text, and its history
    // key ends in Lock in both directions.
    if (targets.size() < 2) {
        edit.commit(L10n::string(QStringLiteral("imageEditor.history.") + word + QStringLiteral("Lock")));
        return;
    }
    const QString event = word + (wasSet ? QStringLiteral("UnlockSelected") : QStringLiteral("LockSelected"));
    edit.commit(L10n::string(QStringLiteral("imageEditor.history.") + event),
                L10n::string(QStringLiteral("imageEditor.status.") + event));
}

bool canApplyContextLayerLock(const ImageEditorViewModel& viewModel, const QUuid& layerID,
                              ImageEditorLayerLockKind kind, bool locked)
{
    return anyWouldChange(viewModel.document.get(), contextActionLayerIDs(viewModel, layerID), kind, locked);
}

bool applyContextLayerLock(ImageEditorViewModel& viewModel, const QUuid& layerID, ImageEditorLayerLockKind kind,
                           bool locked)
{
    // Tested before the selection is touched, so a refused request leaves the selection as it was.
    if (!canApplyContextLayerLock(viewModel, layerID, kind, locked))
        return false;
    // Has to come before the lock call, which takes no layer id and works on whatever the document
    // has selected.
    selectLayerIfNeeded(viewModel, layerID);
    setLockOfSelectedLayers(viewModel, kind, locked);
    return true;
}

} // namespace nilt
