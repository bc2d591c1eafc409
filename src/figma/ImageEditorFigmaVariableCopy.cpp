#include "figma/ImageEditorFigmaVariableCopy.h"

#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/layers/ImageEditorSelectedLayerIndices.h"
#include "figma/NiltFigmaClipboardWriter.h"
#include "platform/L10n.h"

#include <QClipboard>
#include <QStringList>

#include <set>

namespace nilt {

std::vector<NiltFigmaVariableBinding> selectedLayersNiltFigmaVariableBindings(const ImageEditorViewModel& viewModel)
{
    // The kept positions, bottom first as the stack is walked: the Properties
    // panel asks this at each refresh, and a copy of thousands of selected
    // ids with a walk of the whole stack was most of a row menu's opening.
    const ImageEditorDocument& document = viewModel.document.get();
    const auto targets = keptTargetLayerIndices(viewModel);
    std::vector<NiltFigmaVariableBinding> bindings;
    std::set<QString> seen;
    for (const std::size_t index : *targets) {
        for (const NiltFigmaVariableBinding& binding : document.layers[index].niltFigma->niltFigmaVariableBindings) {
            if (seen.insert(binding.id()).second)
                bindings.push_back(binding);
        }
    }
    return bindings;
}

void copyFigmaVariable(ImageEditorViewModel& viewModel, const QString& name, const QString& value,
                       QClipboard* clipboard)
{
    const QString trimmed = value.trimmed();
    if (trimmed.isEmpty())
        return;
    NiltFigmaClipboardWriter::writeText(trimmed, clipboard);
    setStatusText(viewModel, L10n::format(QStringLiteral("imageEditor.status.figmaVariableCopied"), name));
}

void copyFigmaVariables(ImageEditorViewModel& viewModel, QClipboard* clipboard)
{
    QStringList ids;
    for (const NiltFigmaVariableBinding& binding : selectedLayersNiltFigmaVariableBindings(viewModel)) {
        if (!binding.variableID.isEmpty())
            ids.push_back(binding.variableID);
    }
    if (ids.isEmpty())
        return;
    NiltFigmaClipboardWriter::writeText(ids.join(QLatin1Char('\n')), clipboard);
    setStatus(viewModel, "imageEditor.status.figmaVariablesCopied");
}

} // namespace nilt
