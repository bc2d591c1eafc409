/*
 * Switches quick mask mode on and off and changes how the mask is displayed, keeping its state in
 * the view model's selection settings. Entering makes sure there is a selection to paint on,
 * remembers the two paint colours and replaces them with black and white; leaving is handed to the
 * view model's exitQuickMaskMode. The setters for target, colour and opacity ignore an unchanged
 * value and otherwise pass through optionsChanged, which stores, redraws and reports. The preview
 * mode stands apart: it changes only while the mode is on and isn't written to the preferences.
 */
#include "selection/ImageEditorQuickMask.h"

#include "document/selection/ImageEditorSelectionRasterization.h"
#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/selection/ImageEditorQuickMaskPreferences.h"
#include "editor/selection/ImageEditorSelectionMatching.h"
#include "platform/L10n.h"

#include <algorithm>
#include <cmath>

namespace nilt {
namespace {

// Call it after the new value has been assigned: storing reads the options back from the settings,
// so an earlier call would save the old ones.
void optionsChanged(ImageEditorViewModel& viewModel)
{
    storeQuickMaskPreferences(viewModel);
    viewModel.refreshQuickMaskOverlay();
    setStatusText(viewModel, L10n::string(QStringLiteral("imageEditor.status.quickMaskOptionsUpdated")));
}

// Expects the mode to be off. A second call while it is on would record black and white as the
// original colours and lose the user's own.
void enterQuickMaskMode(ImageEditorViewModel& viewModel)
{
    auto& settings = viewModel.selectionSettings;
    const ImageEditorDocument& document = viewModel.document.get();
    // A selection without bounds inside the canvas is treated like no selection. The empty index
    // in the first branch marks a selection that was there before, and replaces any index left
    // from an earlier time in the mode.
    if (document.selection && boundsInCanvas(*document.selection, document.canvasSize)) {
        settings.quickMaskSelectionOriginUndoIndex = std::nullopt;
    } else {
        // The next recorded step will sit at this index and still hold the
        // whole-canvas selection; leaving clears it there.
        settings.quickMaskSelectionOriginUndoIndex = qint64(viewModel.undoStack.size());
        // The index above is the stack's size before the next step: with three recorded steps it
        // is 3, the place where a fourth will land.
        const ImageEditorSelection whole = fullCanvasSelection(document.canvasSize);
        viewModel.document.modify([&whole](ImageEditorDocument& changed) { changed.selection = whole; });
    }
    settings.isQuickMaskMode = true;
    settings.quickMaskPreviewMode = ImageEditorQuickMaskPreviewMode::overlay;
    // Both originals have to be read before the assignments below overwrite them.
    settings.quickMaskOriginalForegroundColor = viewModel.colors.foregroundColor.get();
    settings.quickMaskOriginalBackgroundColor = viewModel.colors.backgroundColor.get();
    viewModel.colors.foregroundColor = RGBAColor::black();
    viewModel.colors.backgroundColor = RGBAColor::white();
    // Ends the other mask and channel previews, so that the quick mask is shown over the
    // composite.
    viewModel.clearLayerMaskPreview();
    viewModel.readouts.selectedChannelPreview = ImageEditorChannelPreview::composite;
    viewModel.readouts.previewedAlphaChannelID = std::nullopt;
    // Comes after the selection, mode and colours are set, so the overlay is rebuilt from the new
    // state.
    viewModel.refreshQuickMaskOverlay();
    setStatusText(viewModel, L10n::string(QStringLiteral("imageEditor.status.quickMaskEnabled")));
}

} // namespace

ImageEditorQuickMaskControlAction quickMaskControlAction(Qt::KeyboardModifiers modifierFlags)
{
    // Drops other bits, such as the keypad one, which would otherwise spoil the comparison. Alt
    // with the keypad bit still switches the target, while Alt with Shift toggles the mode.
    const Qt::KeyboardModifiers relevant =
        modifierFlags & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    return relevant == Qt::AltModifier ? ImageEditorQuickMaskControlAction::toggleOverlayTarget
                                       : ImageEditorQuickMaskControlAction::toggleMode;
}

void toggleQuickMask(ImageEditorViewModel& viewModel)
{
    // Done in both directions, before the mode is looked at.
    viewModel.clearSmartFilterMaskPreview();
    if (!viewModel.selectionSettings.isQuickMaskMode.get()) {
        enterQuickMaskMode(viewModel);
        return;
    }
    // The status for leaving is set here, whereas enterQuickMaskMode sets its own.
    viewModel.exitQuickMaskMode();
    setStatusText(viewModel, L10n::string(QStringLiteral("imageEditor.status.quickMaskDisabled")));
}

void performQuickMaskControl(ImageEditorViewModel& viewModel, Qt::KeyboardModifiers modifierFlags)
{
    if (quickMaskControlAction(modifierFlags) == ImageEditorQuickMaskControlAction::toggleMode) {
        toggleQuickMask(viewModel);
        return;
    }
    // Hands the setter the opposite target, so its test for an unchanged value doesn't stop it and
    // the switch is stored and shown.
    const ImageEditorQuickMaskOverlayTarget current = viewModel.selectionSettings.quickMaskOverlayTarget.get();
    setQuickMaskOverlayTarget(viewModel, current == ImageEditorQuickMaskOverlayTarget::maskedAreas
                                             ? ImageEditorQuickMaskOverlayTarget::selectedAreas
                                             : ImageEditorQuickMaskOverlayTarget::maskedAreas);
}

void setQuickMaskOverlayTarget(ImageEditorViewModel& viewModel, ImageEditorQuickMaskOverlayTarget target)
{
    // Without this, choosing the same target again would write the preferences and replace the
    // status text for nothing.
    if (viewModel.selectionSettings.quickMaskOverlayTarget.get() == target)
        return;
    viewModel.selectionSettings.quickMaskOverlayTarget = target;
    optionsChanged(viewModel);
}

void setQuickMaskOverlayColor(ImageEditorViewModel& viewModel, const RGBAColor& color)
{
    // Through the stored form and back, so what is shown is what is stored.
    const RGBAColor normalised = ImageEditorProjectColor::make(color).color();
    // Compares after the conversion, so a colour that differs from the current one only in what
    // the stored form drops counts as unchanged.
    if (viewModel.selectionSettings.quickMaskOverlayColor.get() == normalised)
        return;
    viewModel.selectionSettings.quickMaskOverlayColor = normalised;
    optionsChanged(viewModel);
}

void setQuickMaskOverlayOpacity(ImageEditorViewModel& viewModel, double opacity)
{
    // NaN is caught first because std::clamp would hand it through, and as NaN equals nothing the
    // test below would then see a change on each call. An opacity of 0.01 becomes 0.05.
    const double clamped = std::isnan(opacity) ? ImageEditorQuickMaskPreferences::maximumOpacity
                                               : std::clamp(opacity, ImageEditorQuickMaskPreferences::minimumOpacity,
                                                            ImageEditorQuickMaskPreferences::maximumOpacity);
    if (viewModel.selectionSettings.quickMaskOverlayOpacity.get() == clamped)
        return;
    viewModel.selectionSettings.quickMaskOverlayOpacity = clamped;
    optionsChanged(viewModel);
}

void storeQuickMaskPreferences(ImageEditorViewModel& viewModel)
{
    // Without a preferences store the options still apply to this view model; they just aren't
    // saved.
    UserDefaults* defaults = viewModel.documentLevel.workspacePreferencesDefaults;
    if (!defaults)
        return;
    const auto& settings = viewModel.selectionSettings;
    // The three options are written together, so changing one also stores the current values of
    // the other two.
    ImageEditorQuickMaskPreferences::store(
        *defaults, ImageEditorQuickMaskPreferences{settings.quickMaskOverlayTarget.get(),
                                                   ImageEditorProjectColor::make(settings.quickMaskOverlayColor.get()),
                                                   settings.quickMaskOverlayOpacity.get()});
}

void setQuickMaskPreviewMode(ImageEditorViewModel& viewModel, ImageEditorQuickMaskPreviewMode mode)
{
    auto& settings = viewModel.selectionSettings;
    // Outside the mode the call does nothing, not even set a status.
    if (!settings.isQuickMaskMode.get() || settings.quickMaskPreviewMode.get() == mode)
        return;
    settings.quickMaskPreviewMode = mode;
    setStatusText(viewModel, mode == ImageEditorQuickMaskPreviewMode::grayscale
                                 ? L10n::string(QStringLiteral("imageEditor.status.quickMaskGrayscaleEnabled"))
                                 : L10n::string(QStringLiteral("imageEditor.status.quickMaskOverlayRestored")));
}

bool toggleQuickMaskGrayscalePreview(ImageEditorViewModel& viewModel)
{
    const auto& settings = viewModel.selectionSettings;
    if (!settings.isQuickMaskMode.get())
        return false;
    // Any mode but the overlay leads back to the overlay.
    setQuickMaskPreviewMode(viewModel, settings.quickMaskPreviewMode.get() == ImageEditorQuickMaskPreviewMode::overlay
                                           ? ImageEditorQuickMaskPreviewMode::grayscale
                                           : ImageEditorQuickMaskPreviewMode::overlay);
    // True tells the caller that the toggle was taken, which holds whenever the mode is on.
    return true;
}

} // namespace nilt
