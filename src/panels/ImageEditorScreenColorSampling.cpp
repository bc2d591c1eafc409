/*
 * Asks the screen colour picker for a colour and applies the answer to the foreground or
 * background. Each request records its picker in the view model, and the reply is accepted only if
 * the answering picker's token matches the recorded one.
 */
#include "panels/ImageEditorScreenColorSampling.h"

#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "panels/ImageEditorColorSampling.h"
#include "platform/L10n.h"

#include <QPointer>

namespace nilt {
namespace {

void sampleScreenColor(ImageEditorViewModel& viewModel, ImageEditorColorSampleTarget target)
{
    auto* picker = new ScreenColorPicker;
    // Recorded before the start, so that even a reply arriving during start finds its request in
    // place. This also displaces an earlier request.
    viewModel.colors.screenColorSampler = picker;
    // The window may close while the picker is open: the pick is then dropped.
    QPointer<ImageEditorViewModel> weak(&viewModel);
    picker->start([weak, target](ScreenColorPicker& answering, ScreenColorPicker::Outcome outcome,
                                 std::optional<RGBAColor> color) {
        if (weak)
            applyScreenColorPick(*weak, target, answering, outcome, color);
    });
}

} // namespace

void applyScreenColorPick(ImageEditorViewModel& viewModel, ImageEditorColorSampleTarget target,
                          const ScreenColorPicker& picker, ScreenColorPicker::Outcome outcome,
                          std::optional<RGBAColor> color)
{
    // The cast gives null when nothing is recorded, so a second reply to a finished request ends
    // here too.
    const auto* current = qobject_cast<const ScreenColorPicker*>(viewModel.colors.screenColorSampler.data());
    // A stale reply neither clears the newer request nor writes a colour.
    if (!current || current->token() != picker.token())
        return;
    // Cleared before the outcome is examined, so the request is over whichever way it ended.
    viewModel.colors.screenColorSampler.clear();
    if (outcome == ScreenColorPicker::Outcome::unavailable) {
        setStatus(viewModel, "imageEditor.status.screenColorPickerUnavailable");
        return;
    }
    // Other outcomes leave both the colours and the status as they were.
    if (outcome != ScreenColorPicker::Outcome::picked || !color)
        return;
    takeSampledColor(viewModel, target, *color, "imageEditor.status.colorScreenSampledForeground",
                     "imageEditor.status.colorScreenSampledBackground");
}

void sampleScreenColorForForeground(ImageEditorViewModel& viewModel)
{
    sampleScreenColor(viewModel, ImageEditorColorSampleTarget::foreground);
}

void sampleScreenColorForBackground(ImageEditorViewModel& viewModel)
{
    sampleScreenColor(viewModel, ImageEditorColorSampleTarget::background);
}

} // namespace nilt
