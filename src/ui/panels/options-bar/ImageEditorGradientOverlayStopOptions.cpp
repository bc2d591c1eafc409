/*
 * Builds the option fields for a gradient overlay's stop and for the midpoint between stops. Each
 * builder asks a model function whether its fields apply, adds nothing if not, and otherwise fixes
 * the stop index in its handlers. Edits go out through functions on the view model or view state,
 * and entries in the update list read the current values back into the controls. Because the index
 * is fixed at build time, the fields have to be built again to serve another stop.
 */
#include "ui/panels/options-bar/ImageEditorToolOptionsContent.h"

#include "editor/ImageEditorViewModel.h"
#include "paint/ImageEditorGradientOverlayCanvasEdits.h"
#include "platform/L10n.h"
#include "ui/controls/ImageEditorColorWell.h"
#include "ui/controls/ImageEditorPercentageField.h"
#include "ui/workspace/ImageEditorView.h"
#include "workspace/options/ImageEditorGradientOverlayStopFields.h"
#include "workspace/state/ImageEditorViewState.h"

#include <QLabel>

namespace nilt {
namespace {

namespace Controls = ImageEditorOptionControls;

} // namespace

// --- gradient overlay stops -------------------------------------------------------

void ImageEditorToolOptionsContent::buildGradientOverlayStopFields()
{
    ImageEditorViewModel& viewModel = editorView_.viewModel();
    const std::optional<ImageEditorGradientOverlayStopFieldsModel> built =
        gradientOverlayStopFields(viewModel, editorView_.state());
    // Without a model there is no stop to edit, so neither separator nor label appears.
    if (!built)
        return;
    // The index counts from zero, while the label shows it plus one: index 0 reads as stop 1.
    // Object names keep the zero-based number.
    const int index = built->index;
    const QString suffix = QString::number(index);
    add(Controls::separator(this));
    add(Controls::label(this,
                        L10n::format(QStringLiteral("imageEditor.properties.shapeGradientStopColor"), index + 1)));

    // Describes the colour well afresh on each call, once to create the control and again at each
    // update. It captures by value because the update entry keeps a copy after this method has
    // returned.
    const auto wellOf = [this, index] {
        ImageEditorViewModel& vm = editorView_.viewModel();
        ImageEditorColorWell well;
        // Stops may have been removed since the field was built, so the index is checked at each
        // read. With two stops, index 2 fails the test and the well gets the clear colour instead
        // of a read past the end.
        well.color = {[&vm, index] {
                          const auto stops = activeGradientOverlayStops(vm);
                          return index >= 0 && std::size_t(index) < stops.size() ? stops[std::size_t(index)].color()
                                                                                 : RGBAColor::clear();
                      },
                      [&vm](const RGBAColor& color) { updateGradientOverlayStopColor(vm, color); }};
        well.accessibilityIdentifier =
            QStringLiteral("image-editor-gradient-overlay-canvas-stop-color-") + QString::number(index);
        well.accessibilityLabel =
            L10n::format(QStringLiteral("imageEditor.properties.shapeGradientStopColor"), index + 1);
        // Editing is refused once another stop is selected. The colour setter above passes no
        // index, so the edit has to begin for the stop this well was built for.
        well.onEditingBegan = [this, index] {
            if (editorView_.state().selectedGradientOverlayStopIndex != index)
                return false;
            return beginGradientOverlayStopColorEdit(editorView_.viewModel(), index);
        };
        well.onEditingEnded = [this] { endGradientOverlayStopColorEdit(editorView_.viewModel()); };
        // Reading the request id on every call is how a later activation request reaches the
        // existing control through updateView.
        well.activationRequestID = editorView_.state().gradientOverlayStopColorActivationRequestID;
        return well;
    };
    ImageEditorColorWellControl* well = wellOf().makeView(this);
    well->setFixedSize(26, 26);
    well->setFocusPolicy(Qt::NoFocus);
    add(well);
    updates_.add([well, wellOf] { wellOf().updateView(*well); });

    auto* opacity = new ImageEditorPercentageField(
        L10n::string(QStringLiteral("imageEditor.option.gradientOverlayStopOpacity")), built->stop.alpha,
        QStringLiteral("image-editor-gradient-overlay-canvas-stop-opacity-") + suffix,
        [&viewModel, index](double value) { setGradientOverlayStopOpacity(viewModel, index, value); }, this);
    add(opacity);
    // Stays null when the model shows no position for this stop; the update below tests for that.
    ImageEditorPercentageField* position = nullptr;
    if (built->showsPosition) {
        position = new ImageEditorPercentageField(
            L10n::string(QStringLiteral("imageEditor.option.gradientOverlayStopPosition")), built->shownPosition,
            QStringLiteral("image-editor-gradient-overlay-canvas-stop-position-") + suffix,
            [this, index](double value) {
                ImageEditorView& view = editorView_;
                // Committing a position takes the mutable view state as well as the view model, so
                // it runs inside updateState. Opacity needs the view model alone.
                view.updateState([&](ImageEditorViewState& state) {
                    commitGradientOverlayStopPositionField(view.viewModel(), state, index, value);
                });
            },
            this);
        add(position);
    }
    // One lookup serves both fields. If the model is gone by then, they keep their last values.
    // The pointers are captured by value, as the locals end with this method.
    updates_.add([this, opacity, position] {
        const auto current = gradientOverlayStopFields(editorView_.viewModel(), editorView_.state());
        if (!current)
            return;
        opacity->setNormalizedValue(current->stop.alpha);
        if (position)
            position->setNormalizedValue(current->shownPosition);
    });
}

void ImageEditorToolOptionsContent::buildGradientOverlayMidpointField()
{
    ImageEditorViewModel& viewModel = editorView_.viewModel();
    const std::optional<ImageEditorGradientOverlayMidpointFieldModel> built =
        gradientOverlayMidpointField(viewModel, editorView_.state());
    // No midpoint to edit means no field and no separator.
    if (!built)
        return;
    // A midpoint is identified by the lower of the two stops it lies between, and the setter takes
    // that same index.
    const int index = built->lowerStopIndex;
    add(Controls::separator(this));
    auto* field = new ImageEditorPercentageField(
        L10n::string(QStringLiteral("imageEditor.option.gradientOverlayMidpoint")), built->midpoint,
        QStringLiteral("image-editor-gradient-overlay-canvas-midpoint-position-") + QString::number(index),
        [&viewModel, index](double value) { setGradientOverlayMidpoint(viewModel, index, value); }, this);
    add(field);
    // Shows the current midpoint after changes made elsewhere, and leaves the field alone when
    // none is available.
    updates_.add([this, field] {
        if (const auto current = gradientOverlayMidpointField(editorView_.viewModel(), editorView_.state()))
            field->setNormalizedValue(current->midpoint);
    });
}

} // namespace nilt
