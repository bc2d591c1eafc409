/*
 * Makes an adjustment current by storing its kind in the controls, asking for the properties panel
 * to be revealed at the adjustment topic, and setting a status text that carries the kind's title.
 */
#include "adjustments/ImageEditorAdjustmentSelection.h"

#include "editor/ImageEditorPropertiesReveal.h"
#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "platform/EnumNames.h"
#include "platform/L10n.h"

namespace nilt {

QString adjustmentTitleKey(ImageEditorAdjustment adjustment) { return titleKey(adjustment); }

void selectAdjustment(ImageEditorViewModel& viewModel, ImageEditorAdjustment adjustment)
{
    viewModel.adjustmentControls.selectedAdjustment = adjustment;
    requestPropertiesReveal(viewModel, ImageEditorPropertiesTopic::adjustment);
    setStatusText(viewModel, L10n::format(QStringLiteral("imageEditor.status.adjustmentReady"), title(adjustment)));
}

} // namespace nilt
