#pragma once

#include "editor/ImageEditorViewModel.h"
#include "editor/work/ImageEditorBackgroundWork.h"
#include "render/ImageEditorDocumentCompositor.h"

#include <utility>

namespace nilt {

// Work over the document's composite that would hold the window past a
// frame, run as background work: over the composite held, or, where a write
// left it to be made, one made there; `land` applies what `make` gave as the
// work finishes. False when other work runs.
template <typename Make, typename Land>
bool overCompositeOnAWorker(ImageEditorViewModel& viewModel, const QString& status, Make make, Land land)
{
    if (ImageEditorBackgroundWork::refuseWhileRunning(viewModel))
        return false;
    return ImageEditorBackgroundWork::start(
        viewModel, status,
        [held = viewModel.cachedCurrentImage, document = viewModel.document.get(), make = std::move(make),
         land = std::move(land)] {
            auto outcome = make(held ? *held : renderedImage(document));
            return ImageEditorBackgroundWork::Finish(
                [outcome = std::move(outcome), land](ImageEditorViewModel& viewModel) { land(viewModel, outcome); });
        });
}

} // namespace nilt
