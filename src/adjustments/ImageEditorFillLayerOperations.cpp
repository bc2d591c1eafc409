/*
 * Creates fill layers and rewrites the selected ones from the fill controls, each as one undoable
 * edit. New layers of the three kinds pass through insertFillLayer, which takes a callback that
 * builds the layer. Updates first collect their target indices and then pass through
 * updateFillLayers, which either writes them all or reports why there are none. FillKeys supplies
 * the localisation keys, so the shared functions need no knowledge of the fill kind.
 */
#include "adjustments/ImageEditorFillLayerOperations.h"

#include "adjustments/ImageEditorFillContents.h"
#include "document/ImageEditorDocument.h"
#include "editor/ImageEditorEdit.h"
#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/layers/ImageEditorLayerSelection.h"
#include "platform/L10n.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace nilt {
namespace {

// The keys of one fill kind: layer name, new-layer history, update history
// for one and for several layers, update status for several.
struct FillKeys {
    // These hold localisation keys, not displayed text; L10n turns them into text when they are
    // used. fillKeys fills them by position, so the order here and the order of its return list
    // must change together.
    QString name;
    QString historyNew;
    QString historyUpdate;
    QString historyUpdateSelected;
    QString statusUpdatedSelected;
    QString statusNew;
};

// `kind` is the case name: "solidColorFill", "patternFill", "gradientFill".
FillKeys fillKeys(const QString& kind)
{
    // The layer key uses the case name as it is, and the others use it with a capital.
    // "patternFill" gives "imageEditor.layer.patternFillName" but
    // "imageEditor.history.layerPatternFillNew". The name must not be empty, since its first
    // character is read.
    const QString capitalized = kind.at(0).toUpper() + kind.mid(1);
    return {QStringLiteral("imageEditor.layer.%1Name").arg(kind),
            QStringLiteral("imageEditor.history.layer%1New").arg(capitalized),
            QStringLiteral("imageEditor.history.layer%1Update").arg(capitalized),
            QStringLiteral("imageEditor.history.layer%1UpdateSelected").arg(capitalized),
            QStringLiteral("imageEditor.status.layer%1UpdatedSelected").arg(capitalized),
            QStringLiteral("imageEditor.status.layer%1Added").arg(capitalized)};
}

const FillKeys& solidKeys()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid for callers to hold.
    static const FillKeys keys = fillKeys(QStringLiteral("solidColorFill"));
    return keys;
}
const FillKeys& patternKeys()
{
    static const FillKeys keys = fillKeys(QStringLiteral("patternFill"));
    return keys;
}
const FillKeys& gradientKeys()
{
    static const FillKeys keys = fillKeys(QStringLiteral("gradientFill"));
    return keys;
}

// `make` builds the layer from its name; called after the undo step, so the
// undo step sees the document before any content is read.
void insertFillLayer(ImageEditorViewModel& viewModel, const FillKeys& keys,
                     const std::function<ImageEditorLayer(const QString& name, QSizeF canvasSize)>& make)
{
    ImageEditorEdit edit(viewModel);
    ImageEditorDocument& document = edit.document();
    // The callback runs here and is not stored, so callers may capture their arguments by
    // reference.
    insertAboveActiveLayer(document, make(L10n::string(keys.name), document.canvasSize));
    viewModel.readouts.isEditingLayerMask = false;
    edit.commit(L10n::string(keys.historyNew), L10n::string(keys.statusNew));
}

// Why no selected layer of the kind takes the update: none is of it, each
// one of it is locked, or (the gradient) each already shows the settings.
const char* fillUpdateRefusalKey(const ImageEditorViewModel& viewModel,
                                 const std::function<bool(const ImageEditorLayer&)>& isOfKind)
{
    const ImageEditorDocument& document = viewModel.document.get();
    bool anyOfKind = false;
    for (const qsizetype index : viewModel.selectedLayerIndices()) {
        const ImageEditorLayer& layer = document.layers[std::size_t(index)];
        if (!isOfKind(layer))
            continue;
        // An unlocked layer of the kind that still was not a target can only be one whose content
        // already matches. Solid and pattern updates target every such layer, so this answer
        // arises for gradients alone. It wins over the lock: with one locked and one unlocked
        // gradient selected, the status is "unchanged", not "locked".
        if (!document.arePixelsLockedInHierarchy(layer))
            return "imageEditor.status.fillLayerUnchanged";
        anyOfKind = true;
    }
    return anyOfKind ? "imageEditor.status.fillLayerLocked" : "imageEditor.status.fillLayerNeedsLayer";
}

// Neither the kind nor the lock of a target is tested again here, so callers must pass indices
// that are already filtered. The predicate serves only to explain an empty list.
void updateFillLayers(ImageEditorViewModel& viewModel, const FillKeys& keys, const std::vector<qsizetype>& targets,
                      const ImageEditorLayerKind& kind, const std::function<bool(const ImageEditorLayer&)>& isOfKind)
{
    if (targets.empty()) {
        setStatus(viewModel, fillUpdateRefusalKey(viewModel, isOfKind));
        return;
    }
    // Opened only once there is something to write, so a refused update adds no undo step.
    ImageEditorEdit edit(viewModel);
    const QString name = L10n::string(keys.name);
    ImageEditorDocumentLayers& layers = edit.document().layers;
    for (const qsizetype index : targets) {
        ImageEditorLayer& layer = layers.edit(std::size_t(index));
        // Only the kind and the name are replaced; the layer's other properties are left as they
        // were.
        layer.kind = kind;
        layer.name = name;
    }
    // The number of targets decides between the single-layer and the several-layer texts.
    commitLayerCountEdit(edit, targets.size(), keys.historyUpdate, keys.historyUpdateSelected,
                         keys.statusUpdatedSelected);
}

// Gives the targets for solid and pattern updates, in selection order. Content is not compared, so
// a layer that already matches the controls is included as well.
std::vector<qsizetype> selectedUnlockedLayers(const ImageEditorViewModel& viewModel,
                                              const std::function<bool(const ImageEditorLayer&)>& isOfKind)
{
    const ImageEditorDocument& document = viewModel.document.get();
    std::vector<qsizetype> targets;
    for (const qsizetype index : viewModel.selectedLayerIndices()) {
        const ImageEditorLayer& layer = document.layers[std::size_t(index)];
        if (isOfKind(layer) && !document.arePixelsLockedInHierarchy(layer))
            targets.push_back(index);
    }
    return targets;
}

} // namespace

void newSolidColorFillLayer(ImageEditorViewModel& viewModel, double red, double green, double blue)
{
    insertFillLayer(viewModel, solidKeys(), [&](const QString& name, QSizeF size) {
        return ImageEditorLayer::solidColorFillLayer(name, size, red, green, blue);
    });
}

void newGradientFillLayer(ImageEditorViewModel& viewModel, const ImageEditorGradientFillContent& content)
{
    insertFillLayer(viewModel, gradientKeys(), [&](const QString& name, QSizeF size) {
        // Normalised here because this function is also called with content that did not come from
        // the controls.
        return ImageEditorLayer::gradientFillLayer(name, normalized(content), size);
    });
}

void newSolidColorFillLayerFromControls(ImageEditorViewModel& viewModel)
{
    const ImageEditorSolidColorFillContent content = solidColorFillContentFromControls(viewModel);
    newSolidColorFillLayer(viewModel, content.red, content.green, content.blue);
}

void newPatternFillLayerFromControls(ImageEditorViewModel& viewModel)
{
    insertFillLayer(viewModel, patternKeys(), [&](const QString& name, QSizeF size) {
        return ImageEditorLayer::patternFillLayer(name, patternFillContentFromControls(viewModel), size);
    });
}

void newGradientFillLayerFromControls(ImageEditorViewModel& viewModel)
{
    newGradientFillLayer(viewModel, gradientFillContentFromControls(viewModel));
}

void updateSolidColorFillLayers(ImageEditorViewModel& viewModel)
{
    // The accessor returns an optional, and a filled one marks the layer as being of this kind.
    // The same predicate picks the targets and explains an empty result, so the two cannot
    // disagree.
    const auto isSolid = [](const ImageEditorLayer& layer) { return layer.solidColorFill().has_value(); };
    const std::vector<qsizetype> targets = selectedUnlockedLayers(viewModel, isSolid);
    updateFillLayers(viewModel, solidKeys(), targets,
                     ImageEditorLayerKind::SolidColorFill{solidColorFillContentFromControls(viewModel)}, isSolid);
}

void updatePatternFillLayers(ImageEditorViewModel& viewModel)
{
    const auto isPattern = [](const ImageEditorLayer& layer) { return layer.patternFill().has_value(); };
    const std::vector<qsizetype> targets = selectedUnlockedLayers(viewModel, isPattern);
    updateFillLayers(viewModel, patternKeys(), targets,
                     ImageEditorLayerKind::PatternFill{patternFillContentFromControls(viewModel)}, isPattern);
}

bool isGradientFillUpdateTarget(const ImageEditorViewModel& viewModel, qsizetype index,
                                const ImageEditorGradientFillContent& content)
{
    const ImageEditorDocument& document = viewModel.document.get();
    // The index comes from the caller and may be out of range; the negative test has to come
    // first, since the cast would turn -1 into a huge unsigned number.
    if (index < 0 || std::size_t(index) >= document.layers.size())
        return false;
    const ImageEditorLayer& layer = document.layers[std::size_t(index)];
    const std::optional<ImageEditorGradientFillContent> fill = layer.gradientFill();
    // Only the layer's side is normalised for the comparison, so the caller must pass content that
    // is normalised already, as gradientFillContentFromControls returns it. Otherwise equal
    // gradients could count as different.
    return fill && !document.arePixelsLockedInHierarchy(layer) && !(normalized(*fill) == content);
}

void updateGradientFillLayers(ImageEditorViewModel& viewModel)
{
    // Read once and used both for the comparison and for the write, so a layer receives exactly
    // the content it was compared with. If one of three selected gradients already matches, the
    // other two are rewritten and counted.
    const ImageEditorGradientFillContent content = gradientFillContentFromControls(viewModel);
    std::vector<qsizetype> targets;
    for (const qsizetype index : viewModel.selectedLayerIndices()) {
        if (isGradientFillUpdateTarget(viewModel, index, content))
            targets.push_back(index);
    }
    updateFillLayers(viewModel, gradientKeys(), targets, ImageEditorLayerKind::GradientFill{content},
                     [](const ImageEditorLayer& layer) { return layer.gradientFill().has_value(); });
}

} // namespace nilt
