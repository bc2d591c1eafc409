/*
 * Tells whether the view model holds a PSD compatibility report and sets the flag that presents
 * it; without a report, showing does nothing.
 */
#include "project/ImageEditorPSDCompatibilityReportActions.h"

#include "editor/ImageEditorViewModel.h"

namespace nilt {

bool canShowPSDCompatibilityReport(const ImageEditorViewModel& viewModel)
{
    return viewModel.documentLevel.psdCompatibilityReport.get().has_value();
}

void showPSDCompatibilityReport(ImageEditorViewModel& viewModel)
{
    if (!canShowPSDCompatibilityReport(viewModel))
        return;
    viewModel.documentLevel.isPSDCompatibilityReportPresented = true;
}

} // namespace nilt
