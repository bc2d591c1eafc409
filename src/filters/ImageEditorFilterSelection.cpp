/*
 * Makes a filter the panel's current choice and supplies the table that groups the filters into
 * menu families. Choosing one only sets up the panel and reports it as ready; no layer is touched
 * here, and the strength and settings controls are not written.
 */
#include "filters/ImageEditorFilterSelection.h"

#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "platform/L10n.h"

namespace nilt {

void selectFilter(ImageEditorViewModel& viewModel, ImageEditorFilter filter)
{
    auto& controls = viewModel.filterControls;
    controls.loadedSmartFilterID = std::nullopt;
    controls.selectedFilter = filter;
    // A counter rather than a flag, so choosing the same filter twice still yields a new value,
    // say 4 and then 5.
    controls.filterPanelPresentationRequest = controls.filterPanelPresentationRequest.get() + 1;
    viewModel.workspace.isPropertiesPanelVisible = true;
    setStatusText(viewModel, L10n::format(QStringLiteral("imageEditor.status.filterReady"), title(filter)));
}

const std::array<ImageEditorFilterFamily, 9>& filterMenuFamilies()
{
    using F = ImageEditorFilter;
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The size is part of the type: a further family needs the 9 raised here and in the
    // return type.
    static const std::array<ImageEditorFilterFamily, 9> families{{
        {"imageEditor.menu.filter.blur", {F::gaussianBlur, F::motionBlur}},
        {"imageEditor.menu.filter.sharpen", {F::sharpen, F::unsharpMask}},
        {"imageEditor.menu.filter.noise", {F::addNoise, F::median}},
        {"imageEditor.menu.filter.pixelate", {F::pixelate}},
        {"imageEditor.menu.filter.stylize", {F::emboss, F::findEdges}},
        // Vignette sits with the lens corrections, last.
        {"imageEditor.menu.filter.distort",
         {F::offset, F::wave, F::ripple, F::pinch, F::spherize, F::lensCorrection, F::vignette}},
        {"imageEditor.menu.filter.artistic", {F::oilPaint}},
        {"imageEditor.menu.filter.liquify", {F::liquifyPush, F::liquifyTwirl, F::liquifyPuckerBloat}},
        {"imageEditor.menu.filter.other", {F::highPass, F::minimum, F::maximum}},
    }};
    return families;
}

} // namespace nilt
