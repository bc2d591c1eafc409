#pragma once

#include "document/ImageEditorDocument.h"
#include "editor/ImageEditorEdit.h"
#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "platform/L10n.h"
#include "layers/masks/ImageEditorMaskEditPlans.h"

namespace nilt::ImageEditorMaskCopy {

// The localisation keys of one kind of mask copy.
struct Texts {
    const char* unchanged; // status when every target already matches
    const char* history;
    const char* copied; // status, formatted with the number of targets
};

// Carries out a copy plan from the selected layer as one undo step:
// `copyOnto(target, entry, source)` gives each target its planned mask and
// the source's mask settings. A failed plan and one with nothing to change
// only report so.
template <typename Plan, typename CopyOnto>
void carryOut(ImageEditorViewModel& viewModel, const std::optional<ImageEditorMaskEditPlans::CopyPlan<Plan>>& plan,
              const Texts& texts, CopyOnto&& copyOnto)
{
    if (!plan || !plan->entries) {
        setStatus(viewModel, "imageEditor.status.operationFailed");
        return;
    }
    if (plan->entries->empty()) {
        setStatus(viewModel, texts.unchanged);
        return;
    }
    const ImageEditorLayer source = viewModel.document.get().layers[std::size_t(plan->sourceIndex)];
    ImageEditorEdit edit(viewModel);
    ImageEditorDocument& document = edit.document();
    for (const auto& [index, entry] : *plan->entries)
        copyOnto(document.layers.edit(std::size_t(index)), entry, source);
    viewModel.readouts.isEditingLayerMask = false;
    edit.commit(L10n::string(QString::fromLatin1(texts.history)),
                L10n::format(QString::fromLatin1(texts.copied), qsizetype(plan->entries->size())));
}

} // namespace nilt::ImageEditorMaskCopy
