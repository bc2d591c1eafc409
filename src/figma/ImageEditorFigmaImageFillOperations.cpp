/*
 * Reads, edits and copies the image fill of the selected layer. The getters look the layer up
 * afresh on each call and put a default in place of whatever is absent. The setters first bring
 * their argument into range, then hand a small lambda to one shared function, which tests whether
 * editing is permitted, runs the lambda on a copy of the layer and commits that copy only if the
 * lambda reports a change. The two copy functions skip the edit test, since they only read the
 * layer, and write text to the clipboard before setting a status.
 */
#include "figma/ImageEditorFigmaImageFillOperations.h"

#include "document/ImageEditorDocument.h"
#include "editor/ImageEditorEdit.h"
#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "figma/NiltFigmaClipboardWriter.h"
#include "platform/L10n.h"

#include <QClipboard>
#include <QJsonDocument>

#include <algorithm>
#include <cmath>
#include <functional>

namespace nilt {
namespace {

using Component = NiltFigmaImageFillTransformComponent;

// Smallest difference that counts as a new scaling factor or rotation. With a stored factor of 1,
// a request for 1.00005 differs by 0.00005 and is dropped, so it makes no undo step.
constexpr double changeTolerance = 0.0001;
// Tighter than the change tolerance, because a transform that passes this test is removed from the
// fill altogether.
constexpr double identityTolerance = 0.000001;

// Null when nothing is selected. The pointer refers into the document's own layer list, so use it
// before the document changes and don't keep it.
const ImageEditorLayer* imageFillOperationsSelectedLayer(const ImageEditorDocument& document)
{
    const std::optional<qsizetype> index = document.selectedLayerIndex();
    return index ? &document.layers[std::size_t(*index)] : nullptr;
}

// Returns a reference into `transform`, so one mapping serves both reading and assigning; the
// reference lives only as long as the transform passed in.
double& field(NiltFigmaPlanTransform& transform, Component component)
{
    switch (component) {
    case Component::offsetX:
        return transform.translationX;
    case Component::offsetY:
        return transform.translationY;
    case Component::m11:
        return transform.m11;
    case Component::m12:
        return transform.m12;
    case Component::m21:
        return transform.m21;
    case Component::m22:
        return transform.m22;
    }
    // Reached only by a value outside the enumerators; the function still has to return a valid
    // reference.
    return transform.m11;
}

// Must stay in step with `field`: the suffix completes both localization keys, so offsetX gives
// "imageEditor.history.figmaImageFillOffsetX" and the matching status key. A new component needs a
// case in both switches.
const char* keySuffix(Component component)
{
    switch (component) {
    case Component::offsetX:
        return "OffsetX";
    case Component::offsetY:
        return "OffsetY";
    case Component::m11:
        return "MatrixM11";
    case Component::m12:
        return "MatrixM12";
    case Component::m21:
        return "MatrixM21";
    case Component::m22:
        return "MatrixM22";
    }
    return "";
}

// Compares each value by its distance from 1 on the diagonal and from 0 elsewhere, so rounding
// left by earlier edits still counts as identity: an m11 of 1.0000005 passes, 1.00001 does not.
bool isIdentity(const NiltFigmaPlanTransform& t)
{
    return std::abs(t.m11 - 1) <= identityTolerance && std::abs(t.m12) <= identityTolerance
           && std::abs(t.m21) <= identityTolerance && std::abs(t.m22 - 1) <= identityTolerance
           && std::abs(t.translationX) <= identityTolerance && std::abs(t.translationY) <= identityTolerance;
}

// The common frame of every fill setter. `change` edits the layer and
// answers whether anything changed; `suffix` names the history and status
// keys ("imageEditor.history.figmaImageFill" + suffix).
void changeFill(ImageEditorViewModel& viewModel, const std::function<bool(ImageEditorLayer&)>& change,
                const QString& suffix)
{
    // Tested before the layer is copied, so a locked layer or one without a fill costs no copy.
    if (!canEditSelectedLayerNiltFigmaImageFill(viewModel))
        return;
    const std::optional<qsizetype> index = viewModel.document.get().selectedLayerIndex();
    if (!index)
        return;
    // Changed on a copy first: a change that does not apply records nothing.
    ImageEditorLayer edited = viewModel.document.get().layers[std::size_t(*index)];
    // `change` stands last on purpose: short-circuiting guarantees that the fill exists when it
    // runs, and the setters' lambdas dereference the fill without testing it.
    if (!edited.niltFigma->niltFigmaImageFill || !edited.niltFigma->niltFigmaImageFillSourceImage || !change(edited))
        return;
    // The edit is opened only once a change is certain. `index` still holds here, as nothing has
    // altered the document since it was looked up.
    ImageEditorEdit edit(viewModel);
    edit.document().layers.assign(std::size_t(*index), std::move(edited));
    edit.commit(L10n::string(QStringLiteral("imageEditor.history.figmaImageFill") + suffix),
                L10n::string(QStringLiteral("imageEditor.status.figmaImageFill") + suffix));
}

} // namespace

const QStringList& niltFigmaImageScaleModes()
{
    static const QStringList modes{QStringLiteral("FILL"), QStringLiteral("FIT"), QStringLiteral("CROP"),
                                   QStringLiteral("TILE"), QStringLiteral("STRETCH")};
    return modes;
}

// Returns a copy, so callers may keep it across edits. Empty both when no layer is selected and
// when the layer has no fill.
std::optional<NiltFigmaImageFillMetadata> selectedLayerNiltFigmaImageFill(const ImageEditorViewModel& viewModel)
{
    const ImageEditorLayer* layer = imageFillOperationsSelectedLayer(viewModel.document.get());
    return layer ? layer->niltFigma->niltFigmaImageFill : std::nullopt;
}

QString selectedLayerNiltFigmaImageFillScaleMode(const ImageEditorViewModel& viewModel)
{
    const auto fill = selectedLayerNiltFigmaImageFill(viewModel);
    return fill && fill->scaleMode ? *fill->scaleMode : QStringLiteral("FILL");
}

double selectedLayerNiltFigmaImageFillScalingFactor(const ImageEditorViewModel& viewModel)
{
    const auto fill = selectedLayerNiltFigmaImageFill(viewModel);
    return fill ? fill->scalingFactor.value_or(1) : 1;
}

double selectedLayerNiltFigmaImageFillRotation(const ImageEditorViewModel& viewModel)
{
    const auto fill = selectedLayerNiltFigmaImageFill(viewModel);
    return fill ? fill->rotation.value_or(0) : 0;
}

double selectedLayerNiltFigmaImageFillTransformValue(const ImageEditorViewModel& viewModel, Component component)
{
    const auto fill = selectedLayerNiltFigmaImageFill(viewModel);
    // A local, non-const copy is needed because `field` takes a mutable reference; the document is
    // not touched.
    NiltFigmaPlanTransform transform =
        fill ? fill->imageTransform.value_or(NiltFigmaPlanTransform{}) : NiltFigmaPlanTransform{};
    return field(transform, component);
}

bool selectedLayerNiltFigmaImageFillFiltersEnabled(const ImageEditorViewModel& viewModel)
{
    const ImageEditorLayer* layer = imageFillOperationsSelectedLayer(viewModel.document.get());
    return layer && layer->niltFigma->niltFigmaImageFillFiltersEnabled;
}

// The test asks for the lock state through the hierarchy, so a layer can be refused although it
// isn't locked itself. The setters apply it again through `changeFill`.
bool canEditSelectedLayerNiltFigmaImageFill(const ImageEditorViewModel& viewModel)
{
    const ImageEditorDocument& document = viewModel.document.get();
    const ImageEditorLayer* layer = imageFillOperationsSelectedLayer(document);
    return layer && layer->niltFigma->niltFigmaImageFill && layer->niltFigma->niltFigmaImageFillSourceImage
           && !document.arePixelsLockedInHierarchy(*layer);
}

void setNiltFigmaImageFillScaleMode(ImageEditorViewModel& viewModel, const QString& mode)
{
    // Upper-casing comes before the lookup, so "fit" is accepted and stored as "FIT", while an
    // unknown mode leaves before any layer is copied.
    const QString upper = mode.toUpper();
    if (!niltFigmaImageScaleModes().contains(upper))
        return;
    changeFill(
        viewModel,
        [&](ImageEditorLayer& layer) {
            // An absent mode equals no string, so choosing "FILL" on a fill without a mode stores
            // it and records a step, although the getter already read "FILL".
            if (layer.niltFigma->niltFigmaImageFill->scaleMode == upper)
                return false;
            layer.niltFigma.edit().niltFigmaImageFill->scaleMode = upper;
            return true;
        },
        QStringLiteral("ScaleMode"));
}

void setNiltFigmaImageFillScalingFactor(ImageEditorViewModel& viewModel, double factor)
{
    // Non-finite input is replaced before clamping, so infinity becomes 1 and not 100, whereas 250
    // becomes 100 and 0 becomes 0.01.
    const double clamped = std::clamp(std::isfinite(factor) ? factor : 1.0, 0.01, 100.0);
    changeFill(
        viewModel,
        [&](ImageEditorLayer& layer) {
            // An absent factor compares as 1, so setting 1 on such a fill changes nothing and
            // leaves the field absent.
            if (std::abs(layer.niltFigma->niltFigmaImageFill->scalingFactor.value_or(1) - clamped) <= changeTolerance)
                return false;
            layer.niltFigma.edit().niltFigmaImageFill->scalingFactor = clamped;
            return true;
        },
        QStringLiteral("ScalingFactor"));
}

void setNiltFigmaImageFillRotation(ImageEditorViewModel& viewModel, double degrees)
{
    // Angles are not wrapped: 450 is stored as 450, and 360 counts as different from 0.
    const double value = std::isfinite(degrees) ? degrees : 0.0;
    changeFill(
        viewModel,
        [&](ImageEditorLayer& layer) {
            if (std::abs(layer.niltFigma->niltFigmaImageFill->rotation.value_or(0) - value) <= changeTolerance)
                return false;
            layer.niltFigma.edit().niltFigmaImageFill->rotation = value;
            return true;
        },
        QStringLiteral("Rotation"));
}

void setNiltFigmaImageFillTransformValue(ImageEditorViewModel& viewModel, Component component, double value)
{
    // NaN and infinity become 0 for each component, the diagonal ones included, where the identity
    // would have 1.
    const double clamped = std::clamp(std::isfinite(value) ? value : 0.0, -10.0, 10.0);
    changeFill(
        viewModel,
        [&](ImageEditorLayer& layer) {
            // Opening the layer for editing before knowing whether anything changes is harmless,
            // since this is `changeFill`'s copy, which is dropped when the lambda answers false.
            std::optional<NiltFigmaPlanTransform>& stored = layer.niltFigma.edit().niltFigmaImageFill->imageTransform;
            NiltFigmaPlanTransform next = stored.value_or(NiltFigmaPlanTransform{});
            // Only one component changes; the rest come from the stored transform or the default.
            // Setting offsetX to 25 on a fill without a transform stores a translationX of 10, and
            // setting it back to 0 removes the transform again.
            field(next, component) = clamped;
            if (isIdentity(next)) {
                // Back at the identity: no transform at all, as imported fills
                // without one are stored.
                if (!stored)
                    return false;
                stored.reset();
                return true;
            }
            if (stored == next)
                return false;
            stored = next;
            return true;
        },
        QLatin1String(keySuffix(component)));
}

void setNiltFigmaImageFillFiltersEnabled(ImageEditorViewModel& viewModel, bool enabled)
{
    changeFill(
        viewModel,
        [&](ImageEditorLayer& layer) {
            if (layer.niltFigma->niltFigmaImageFillFiltersEnabled == enabled)
                return false;
            layer.niltFigma.edit().niltFigmaImageFillFiltersEnabled = enabled;
            return true;
        },
        enabled ? QStringLiteral("FiltersEnabled") : QStringLiteral("FiltersDisabled"));
}

void copyNiltFigmaImageFill(ImageEditorViewModel& viewModel, QClipboard* clipboard)
{
    const std::optional<NiltFigmaImageFillMetadata> fill = selectedLayerNiltFigmaImageFill(viewModel);
    if (!fill)
        return;
    // QJsonObject keeps its keys sorted, so the text is stable.
    const QByteArray json = QJsonDocument(toJson(*fill)).toJson(QJsonDocument::Indented);
    if (json.isEmpty()) {
        setStatus(viewModel, "imageEditor.status.figmaImageFillCopyFailed");
        return;
    }
    NiltFigmaClipboardWriter::writeText(QString::fromUtf8(json), clipboard);
    setStatus(viewModel, "imageEditor.status.figmaImageFillCopied");
}

void copyNiltFigmaSource(ImageEditorViewModel& viewModel, QClipboard* clipboard)
{
    const ImageEditorLayer* layer = imageFillOperationsSelectedLayer(viewModel.document.get());
    // Trimming serves only to detect a blank id; the id is written untrimmed.
    if (!layer || !layer->niltFigma->niltFigmaSourceID || layer->niltFigma->niltFigmaSourceID->trimmed().isEmpty())
        return;
    const QString& id = *layer->niltFigma->niltFigmaSourceID;
    const bool typed = layer->niltFigma->niltFigmaNodeType && !layer->niltFigma->niltFigmaNodeType->isEmpty();
    // A node type "FRAME" with the id "12:3" gives "FRAME:12:3", so the first colon ends the type
    // and later ones belong to the id.
    NiltFigmaClipboardWriter::writeText(typed ? *layer->niltFigma->niltFigmaNodeType + QLatin1Char(':') + id : id,
                                        clipboard);
    setStatus(viewModel, "imageEditor.status.figmaSourceCopied");
}

} // namespace nilt
