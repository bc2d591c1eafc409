/*
 * Builds the editors for solid colour, pattern and gradient fill layers, whose rows are bound to
 * the view model's pending fill controls. Each builder makes a group, adds rows that register
 * their own refresh, ends with a pair of buttons and then refreshes once. The create and update
 * buttons hand the controls over to the layer operations. A shared filter lets a group refresh
 * only when the fill controls were written or the active layer's kind changed, so whatever a row
 * shows must depend on those two alone.
 */
#include "ui/inspector/sections/ImageEditorAdjustmentEditors.h"

#include "adjustments/ImageEditorFillContents.h"
#include "adjustments/ImageEditorFillLayerOperations.h"
#include "document/ImageEditorDocument.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/state/ImageEditorFillControlsState.h"
#include "layers/ImageEditorLayerAvailability.h"
#include "platform/L10n.h"
#include "ui/inspector/sections/ImageEditorAdjustmentEditorRows.h"
#include "ui/inspector/sections/ImageEditorGradientFillStopsEditor.h"
#include "workspace/sections/ImageEditorStyleRowRules.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

// The fill layers' editors, over the pending fill controls.
namespace nilt {

using namespace adjustment_editor_rows;

namespace {

// Makes the value text of a slider: the value is scaled, rounded to a whole number and put into
// the localised format. With a scale of 100 a stored 0.25 reads 25, while the control itself keeps
// 0.25. The closure keeps only the `key` pointer, so the characters must outlive it; string
// literals do.
std::function<QString(double)> formatted(const char* key, double scale = 1)
{
    return [key, scale](double value) {
        return L10n::format(QString::fromLatin1(key),
                            qint64(ImageEditorStyleRowRules::roundedDisplayInteger(value * scale)));
    };
}

// Adds three sliders whose title keys are the prefix plus a suffix, such as
// "imageEditor.patternFill." and "red". The pointers must come in the order red, green, blue and
// must not be null, since they are matched to the suffixes by position and dereferenced.
void addComponents(Group* group, QBoxLayout* layout, const QString& prefix, std::array<Published<double>*, 3> values)
{
    constexpr const char* suffixes[3] = {"red", "green", "blue"};
    for (int i = 0; i < 3; ++i)
        addSlider(group, layout, prefix + QString::fromLatin1(suffixes[i]), *values[std::size_t(i)], unit,
                  textOf(ValueText::percent));
}

// The row that ends each fill editor: a new fill layer from the controls,
// and, only while the active layer is of the editor's kind, writing the
// controls into the selected layers of that kind.
void addFillButtons(Group* group, QBoxLayout* layout, const char* newKey, void (*create)(ImageEditorViewModel&),
                    const char* updateKey, bool (*isActiveKind)(const ImageEditorViewModel&),
                    void (*update)(ImageEditorViewModel&))
{
    ImageEditorViewModel& viewModel = group->viewModel();
    auto* row = new QHBoxLayout;
    row->setSpacing(6);
    auto* createButton = new QPushButton(L10n::string(QString::fromLatin1(newKey)), group);
    createButton->setObjectName(QString::fromLatin1(newKey));
    createButton->setFocusPolicy(Qt::NoFocus);
    // The closure copies the function pointer but refers to the view model itself, so a click
    // works on the controls as they are then.
    QObject::connect(createButton, &QPushButton::clicked, group, [&viewModel, create] { create(viewModel); });
    auto* updateButton = new QPushButton(L10n::string(QString::fromLatin1(updateKey)), group);
    updateButton->setObjectName(QString::fromLatin1(updateKey));
    updateButton->setFocusPolicy(Qt::NoFocus);
    QObject::connect(updateButton, &QPushButton::clicked, group, [&viewModel, update] { update(viewModel); });
    row->addWidget(createButton);
    row->addWidget(updateButton);
    row->addStretch(1);
    layout->addLayout(row);
    // Visibility changes only when the group refreshes, which is why the filter in
    // `fillEditorGroup` has to watch the active layer's kind as well as the controls.
    group->addRefresh([updateButton, &viewModel, isActiveKind] { updateButton->setVisible(isActiveKind(viewModel)); });
}

// The fill editors read the fill controls and, of the document, only the
// active layer's kind (whether the update button shows).
Group* fillEditorGroup(ImageEditorViewModel& viewModel, const char* name)
{
    Group* group = editorGroup(viewModel, name);
    // One bit per state group, at the position `groupIndex` gives; `written` is tested against it
    // with a bitwise and.
    constexpr std::uint64_t controls = std::uint64_t(1) << groupIndex(ImageEditorStateGroup::fillControls);
    // Kept in shared storage because the callback must change it between calls although its
    // captures are const; copies of the callback then share one remembered kind.
    auto shownKind = std::make_shared<std::optional<std::optional<ImageEditorLayerKind::Case>>>();
    group->refreshOnlyWhenChanged([shownKind](const ImageEditorViewModel& model, std::uint64_t written) {
        const ImageEditorDocument& document = model.document.get();
        const std::optional<qsizetype> active = document.selectedLayerIndex();
        // The layer list is indexed only when there is an active layer; without one the kind is
        // empty.
        const std::optional<ImageEditorLayerKind::Case> kind =
            active ? std::optional(document.layers[std::size_t(*active)].kind.kindCase()) : std::nullopt;
        // Moving from one pattern layer to another without a write to the fill controls gives
        // false, moving from a pattern to a gradient layer gives true.
        const bool changed = (written & controls) != 0 || *shownKind != kind;
        *shownKind = kind;
        return changed;
    });
    return group;
}

} // namespace

QWidget* buildSolidColorFillEditor(ImageEditorViewModel& viewModel)
{
    Group* group = fillEditorGroup(viewModel, "image-editor-solid-color-fill-editor");
    QVBoxLayout* layout = makeInspectorColumn(group, 5);
    // A reference, not a copy: the rows bind to the addresses of these controls and must write
    // into the view model's own state.
    ImageEditorFillControlsState& f = viewModel.fillControls;
    layout->addWidget(adjustmentCaption(QStringLiteral("imageEditor.solidColorFill.title")));
    addComponents(group, layout, QStringLiteral("imageEditor.solidColorFill."),
                  {&f.solidColorFillRed, &f.solidColorFillGreen, &f.solidColorFillBlue});
    addFillButtons(group, layout, "imageEditor.action.layerSolidColorFillNew", newSolidColorFillLayerFromControls,
                   "imageEditor.action.layerSolidColorFillUpdate", isActiveLayerSolidColorFill,
                   updateSolidColorFillLayers);
    // Comes after every row and button has registered its refresh, so that all of them start from
    // the current controls.
    group->refresh();
    return group;
}

QWidget* buildPatternFillEditor(ImageEditorViewModel& viewModel)
{
    Group* group = fillEditorGroup(viewModel, "image-editor-pattern-fill-editor");
    QVBoxLayout* layout = makeInspectorColumn(group, 5);
    ImageEditorFillControlsState& f = viewModel.fillControls;
    layout->addWidget(adjustmentCaption(QStringLiteral("imageEditor.patternFill.title")));
    addPicker(group, layout, "imageEditor.patternFill.kind", f.selectedPatternFillKind);
    addComponents(group, layout, QStringLiteral("imageEditor.patternFill."),
                  {&f.patternFillRed, &f.patternFillGreen, &f.patternFillBlue});
    // `scale` affects only the text, never the stored value. A null `identifier` leaves the row's
    // object name as `addSlider` returned it.
    struct Row {
        const char* title;
        const char* valueKey;
        double scale;
        SliderRange range;
        Published<double>* control;
        const char* identifier;
    };
    // Ranges are lower end, upper end and step in the control's own unit. Opacity at tick 9 is
    // 0.05 + 9 × 0.05 = 0.5 and, scaled by 100, reads 50; its lower end keeps the slider from
    // reaching zero.
    const Row rows[] = {
        {"imageEditor.patternFill.opacity",
         "imageEditor.patternFill.opacityValue",
         100,
         {0.05, 1, 0.05},
         &f.patternFillOpacity,
         nullptr},
        {"imageEditor.patternFill.scale",
         "imageEditor.patternFill.scaleValue",
         1,
         {6, 64, 1},
         &f.patternFillScale,
         nullptr},
        {"imageEditor.patternFill.offsetX",
         "imageEditor.patternFill.offsetXValue",
         1,
         {-128, 128, 1},
         &f.patternFillOffsetX,
         "image-editor-pattern-fill-offset-x"},
        {"imageEditor.patternFill.offsetY",
         "imageEditor.patternFill.offsetYValue",
         1,
         {-128, 128, 1},
         &f.patternFillOffsetY,
         "image-editor-pattern-fill-offset-y"},
    };
    for (const Row& r : rows) {
        auto* row =
            addSlider(group, layout, QString::fromLatin1(r.title), *r.control, r.range, formatted(r.valueKey, r.scale));
        if (r.identifier)
            row->setObjectName(QString::fromLatin1(r.identifier));
    }
    addFillButtons(group, layout, "imageEditor.action.layerPatternFillNew", newPatternFillLayerFromControls,
                   "imageEditor.action.layerPatternFillUpdate", isActiveLayerPatternFill, updatePatternFillLayers);
    group->refresh();
    return group;
}

QWidget* buildGradientFillEditor(ImageEditorViewModel& viewModel)
{
    Group* group = fillEditorGroup(viewModel, "image-editor-gradient-fill-editor");
    QVBoxLayout* layout = makeInspectorColumn(group, 6);
    ImageEditorFillControlsState& f = viewModel.fillControls;
    addPicker(group, layout, "imageEditor.gradientFill.preset", f.selectedGradientFillPreset);
    addPicker(group, layout, "imageEditor.gradientFill.style", f.selectedGradientFillStyle);
    addCheckBox(group, layout, "imageEditor.gradientFill.reverse", f.gradientFillReverse);
    addCheckBox(group, layout, "imageEditor.gradientFill.dither", f.gradientFillDither)
        ->checkBox()
        ->setObjectName(QStringLiteral("image-editor-gradient-fill-dither"));
    // Angle moves in steps of 5 from -180 to 180, which is 72 ticks. Scale runs from 0.25 to 4 and
    // reads 25 to 400 because its text is multiplied by 100.
    for (const auto& [title, valueKey, scale, range, control] :
         {std::tuple{"imageEditor.gradientFill.angle", "imageEditor.gradientFill.angleValue", 1.0,
                     SliderRange{-180, 180, 5}, &f.gradientFillAngle},
          std::tuple{"imageEditor.gradientFill.scale", "imageEditor.gradientFill.scaleValue", 100.0,
                     SliderRange{0.25, 4, 0.05}, &f.gradientFillScale}})
        addSlider(group, layout, QString::fromLatin1(title), *control, range, formatted(valueKey, scale));
    auto* stops = new ImageEditorGradientFillStopsEditor(viewModel, group);
    layout->addWidget(stops);
    // A new preset, whatever chose it (the picker, a loaded layer, undo),
    // brings its stops while the editor is on screen; only `custom` keeps
    // the edited ones and shows them.
    group->addRefresh(
        [group, stops, &viewModel, &f,
         shownPreset = std::make_shared<ImageEditorGradientFillPreset>(f.selectedGradientFillPreset.get())] {
            // The remembered preset starts as the one selected at build time, so building the
            // editor does not replace stops that are already in the controls.
            const ImageEditorGradientFillPreset preset = f.selectedGradientFillPreset.get();
            // While the group is hidden the remembered preset is left alone, so the change stays
            // pending and is picked up by the first refresh that runs with the group visible.
            if (preset != *shownPreset && group->isVisible()) {
                *shownPreset = preset;
                // The preset is recorded before this call, so a refresh set off from inside it
                // finds both values equal and does not apply the stops again.
                applyGradientFillPresetStops(viewModel, preset);
            }
            const bool isCustom = preset == ImageEditorGradientFillPreset::custom;
            stops->setVisible(isCustom);
            // The stops editor is refreshed only while `custom` is chosen; for other presets it is
            // hidden and its contents do not matter.
            if (isCustom)
                stops->refresh();
        });
    addFillButtons(group, layout, "imageEditor.action.layerGradientFillNew", newGradientFillLayerFromControls,
                   "imageEditor.action.layerGradientFillUpdate", isActiveLayerGradientFill, updateGradientFillLayers);
    group->refresh();
    return group;
}

} // namespace nilt
