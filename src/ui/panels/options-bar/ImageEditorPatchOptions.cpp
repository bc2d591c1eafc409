/*
 * Builds the option controls for patching a selection: a row of direct settings, then a menu
 * button whose panel holds the pattern's settings. Settings published on their own are bound as
 * they are. The pattern's look and placement share one published content value, which is changed a
 * member at a time with modify or through functions that take the view model. Refreshers of the
 * panel go into the same updates_ as those of the bar, so both follow the model alike. Changing a
 * setting here just stores it; a button at the end of the panel applies the pattern.
 */
#include "ui/panels/options-bar/ImageEditorToolOptionsContent.h"

#include "editor/ImageEditorViewModel.h"
#include "platform/L10n.h"
#include "selection/ImageEditorPatternPatch.h"
#include "selection/ImageEditorSelectionFillTargets.h"
#include "ui/panels/options-bar/ImageEditorOptionBindings.h"
#include "ui/controls/ImageEditorColorWell.h"
#include "ui/workspace/EditorButtonSurface.h"
#include "ui/workspace/ImageEditorView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>

#include <cmath>

namespace nilt {
namespace {

namespace Controls = ImageEditorOptionControls;
using Controls::menuButton;
using Controls::whiteSymbol;
using ImageEditorOptionBindings::bind;
using ImageEditorOptionBindings::bindEnum;
using ImageEditorOptionBindings::bindInt;

} // namespace

// --- patch -------------------------------------------------------------------------

void ImageEditorToolOptionsContent::buildPatchRow()
{
    ImageEditorViewModel& viewModel = editorView_.viewModel();
    // A reference to the view model's own object, so the bindings and lambdas that capture it
    // remain valid after this method returns, for as long as the view model lives.
    auto& settings = viewModel.selectionSettings;
    add(Controls::segmented(this, updates_,
                            {QStringLiteral("imageEditor.option.patchMode"),
                             QStringLiteral("imageEditor.option.patchMode"), QStringLiteral("image-editor-patch-mode")},
                            Controls::enumItems<ImageEditorPatchMode>(), bindEnum(settings.patchMode), 150));
    add(Controls::checkbox(this, updates_,
                           {QStringLiteral("imageEditor.option.patchTransparent"),
                            QStringLiteral("imageEditor.option.patchTransparent.help"),
                            QStringLiteral("image-editor-patch-transparent")},
                           bind(settings.patchTransparentEnabled)));
    add(Controls::picker(this, updates_,
                         {QStringLiteral("imageEditor.option.patchSampleSource"),
                          QStringLiteral("imageEditor.option.patchSampleSource.help"),
                          QStringLiteral("image-editor-patch-sample-source"), true},
                         Controls::enumItems<ImageEditorCloneSampleSource>(), bindEnum(settings.patchSampleSource),
                         150));
    add(Controls::checkbox(this, updates_,
                           {QStringLiteral("imageEditor.option.colorSamplerIgnoreAdjustments"),
                            QStringLiteral("imageEditor.option.patchIgnoreAdjustments.help"),
                            QStringLiteral("image-editor-patch-ignore-adjustments"), true},
                           bind(settings.patchIgnoresAdjustmentLayers), [&settings] {
                               // The sample source is read inside the function, so the condition
                               // follows later picks. It is false for currentLayer and true for
                               // the other sources.
                               return settings.patchSampleSource.get() != ImageEditorCloneSampleSource::currentLayer;
                           }));
    // The setting is a qint64 and the stepper works in int; bindInt converts both ways, which
    // loses nothing in the range 1 to 7 offered here.
    add(Controls::intStepper(
        this, updates_,
        {QString(), QStringLiteral("imageEditor.option.patchDiffusion.help"),
         QStringLiteral("image-editor-patch-diffusion")},
        [](int value) { return L10n::format(QStringLiteral("imageEditor.option.patchDiffusionValue"), value); },
        bindInt(settings.patchDiffusion), 1, 7));
    buildPatchPatternMenu();
}

// Builds the panel from top to bottom. Widgets land in the column in the order of the addWidget
// calls, so moving a block moves its controls and may put them under another heading. The finished
// panel is wrapped in a widget action for the button's menu, and then the button is added to the
// bar.
void ImageEditorToolOptionsContent::buildPatchPatternMenu()
{
    ImageEditorViewModel& viewModel = editorView_.viewModel();
    auto& settings = viewModel.selectionSettings;
    QToolButton* menu = menuButton(this, QStringLiteral("image-editor-patch-pattern-menu"),
                                   QStringLiteral("imageEditor.option.patchPattern.help"));
    menu->setIcon(whiteSymbol(QStringLiteral("square.grid.2x2")));
    // The button's text sums up the pattern settings, so it needs a refresher even though the
    // settings themselves are edited inside the menu.
    updates_.add([menu, &viewModel] { menu->setText(patchPatternSummary(viewModel)); });

    // The menu's controls sit in one panel; their refreshers join the bar's.
    auto* panel = new QWidget(menu);
    panel->setObjectName(QStringLiteral("image-editor-patch-pattern-panel"));
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(12, 8, 12, 8);
    column->setSpacing(6);
    // Makes a binding for one double member of the published content. The member pointer is
    // captured by value because the binding outlives this call. Writing goes through modify and
    // touches that member alone: setting angle to 45 keeps scale and both offsets as they were.
    auto field = [&settings](double ImageEditorPatternFillContent::*member) {
        return ControlBinding<double>{[&settings, member] { return settings.patchPatternContent.get().*member; },
                                      [&settings, member](const double& value) {
                                          // The inner lambda captures value and member by
                                          // reference, so it relies on modify running it before
                                          // the setter returns.
                                          settings.patchPatternContent.modify(
                                              [&](ImageEditorPatternFillContent& content) { content.*member = value; });
                                      }};
    };
    // The counterpart of field for bool members. The two cannot share one lambda as written,
    // because the member pointer's type and the binding's type both change.
    auto flag = [&settings](bool ImageEditorPatternFillContent::*member) {
        return ControlBinding<bool>{[&settings, member] { return settings.patchPatternContent.get().*member; },
                                    [&settings, member](const bool& value) {
                                        settings.patchPatternContent.modify(
                                            [&](ImageEditorPatternFillContent& content) { content.*member = value; });
                                    }};
    };
    // Makes a formatter that scales and rounds a number and puts it into a localized string. Scale
    // 100 shows a fraction as a percentage, so 0.5 reads 50. Rounding matters because 0.29 * 100
    // comes out just below 29 in floating point, and the cast alone would cut it to 28. The key is
    // kept as a bare pointer, so it must be a string literal or otherwise outlive the formatter.
    auto valueText = [](const char* key, double scale) {
        return [key, scale](double value) {
            return L10n::format(QString::fromLatin1(key), static_cast<qint64>(std::round(value * scale)));
        };
    };
    // Appends the label at the current end of the column, so it has to be called just before the
    // controls it introduces.
    auto heading = [panel, column](const char* key) {
        QLabel* label = Controls::label(panel, L10n::string(QString::fromLatin1(key)), true);
        column->addWidget(label);
    };
    heading("imageEditor.section.patchPatternAppearance");
    // bindEnum needs an enum published on its own, but kind is a member of the published content.
    // The binding is therefore written out: the tag is the enum's int value, and modify replaces
    // that one member.
    column->addWidget(
        Controls::picker(panel, updates_, {QStringLiteral("imageEditor.option.patchPattern"), QString(), QString()},
                         Controls::enumItems<ImageEditorPatternOverlayKind>(),
                         {[&settings] { return static_cast<int>(settings.patchPatternContent.get().kind); },
                          [&settings](const int& tag) {
                              settings.patchPatternContent.modify([tag](ImageEditorPatternFillContent& content) {
                                  content.kind = static_cast<ImageEditorPatternOverlayKind>(tag);
                              });
                          }}));
    column->addWidget(buildPatchPatternColorRow(panel));
    // The range 0.05 to 1.0 is shown as 5 to 100, and one step moves the shown number by 5. Zero
    // lies outside the range.
    column->addWidget(Controls::stepper(panel, updates_,
                                        {QString(), QString(), QStringLiteral("image-editor-patch-pattern-opacity")},
                                        valueText("imageEditor.option.patchPatternOpacityValue", 100),
                                        field(&ImageEditorPatternFillContent::opacity), 0.05, 1.0, 0.05));
    // The entries come from layerBlendModes() and not from the whole enum, so a mode must be in
    // that list to be offered here.
    std::vector<Controls::PickerItem> blendModes;
    for (ImageEditorBlendMode mode : layerBlendModes())
        blendModes.push_back({title(mode), static_cast<int>(mode)});
    // The blend mode is published separately from the pattern content, so bindEnum fits, unlike
    // for the kind above and the repeat mode below.
    column->addWidget(Controls::picker(panel, updates_,
                                       {QStringLiteral("imageEditor.option.patchPatternBlendMode"), QString(),
                                        QStringLiteral("image-editor-patch-pattern-blend-mode")},
                                       blendModes, bindEnum(settings.patchPatternBlendMode)));
    column->addWidget(
        Controls::picker(panel, updates_,
                         {QStringLiteral("imageEditor.option.patchPatternRepeatMode"), QString(),
                          QStringLiteral("image-editor-patch-pattern-repeat-mode")},
                         Controls::enumItems<ImageEditorPatternRepeatMode>(),
                         {[&settings] { return static_cast<int>(settings.patchPatternContent.get().repeatMode); },
                          [&settings](const int& tag) {
                              settings.patchPatternContent.modify([tag](ImageEditorPatternFillContent& content) {
                                  content.repeatMode = static_cast<ImageEditorPatternRepeatMode>(tag);
                              });
                          }}));

    heading("imageEditor.section.patchPatternTransform");
    // This scale is shown unchanged, so 12 reads 12. The axis scales below are factors instead and
    // are shown times 100.
    column->addWidget(Controls::stepper(panel, updates_,
                                        {QString(), QString(), QStringLiteral("image-editor-patch-pattern-scale")},
                                        valueText("imageEditor.option.patchPatternScaleValue", 1),
                                        field(&ImageEditorPatternFillContent::scale), 6, 64, 1));
    // The link flag and the two axis scales are written by functions that take the whole view
    // model. Replacing them with flag() or field() would change a single member and bypass those
    // functions, so any coupling between the axes has to stay with them.
    column->addWidget(
        Controls::checkbox(panel, updates_,
                           {QStringLiteral("imageEditor.option.patchPatternLinkAxisScales"), QString(),
                            QStringLiteral("image-editor-patch-pattern-link-axis-scales")},
                           {[&settings] { return settings.patchPatternContent.get().linksAxisScales; },
                            [&viewModel](const bool& links) { setPatchPatternLinksAxisScales(viewModel, links); }}));
    // The factors 0.25 to 4 read as 25 to 400. One step up from 1 gives 1.05, shown as 105.
    column->addWidget(
        Controls::stepper(panel, updates_, {QString(), QString(), QStringLiteral("image-editor-patch-pattern-scale-x")},
                          valueText("imageEditor.option.patchPatternScaleXValue", 100),
                          {[&settings] { return settings.patchPatternContent.get().scaleX; },
                           [&viewModel](const double& value) { setPatchPatternScaleX(viewModel, value); }},
                          0.25, 4, 0.05));
    column->addWidget(
        Controls::stepper(panel, updates_, {QString(), QString(), QStringLiteral("image-editor-patch-pattern-scale-y")},
                          valueText("imageEditor.option.patchPatternScaleYValue", 100),
                          {[&settings] { return settings.patchPatternContent.get().scaleY; },
                           [&viewModel](const double& value) { setPatchPatternScaleY(viewModel, value); }},
                          0.25, 4, 0.05));
    // Rounding affects the text and not the stored value: an angle of 12.4 reads 12 while the
    // content keeps 12.4.
    column->addWidget(Controls::stepper(panel, updates_,
                                        {QString(), QString(), QStringLiteral("image-editor-patch-pattern-angle")},
                                        valueText("imageEditor.patternFill.angleValue", 1),
                                        field(&ImageEditorPatternFillContent::angle), -180, 180, 1));
    column->addWidget(Controls::checkbox(panel, updates_,
                                         {QStringLiteral("imageEditor.option.patchPatternFlipHorizontal"), QString(),
                                          QStringLiteral("image-editor-patch-pattern-flip-horizontal")},
                                         flag(&ImageEditorPatternFillContent::flipsHorizontally)));
    column->addWidget(Controls::checkbox(panel, updates_,
                                         {QStringLiteral("imageEditor.option.patchPatternFlipVertical"), QString(),
                                          QStringLiteral("image-editor-patch-pattern-flip-vertical")},
                                         flag(&ImageEditorPatternFillContent::flipsVertically)));
    // Offsets may be negative, and 0 is the resting value that the reset button below tests for.
    column->addWidget(Controls::stepper(panel, updates_,
                                        {QString(), QString(), QStringLiteral("image-editor-patch-pattern-offset-x")},
                                        valueText("imageEditor.patternFill.offsetXValue", 1),
                                        field(&ImageEditorPatternFillContent::offsetX), -128, 128, 1));
    column->addWidget(Controls::stepper(panel, updates_,
                                        {QString(), QString(), QStringLiteral("image-editor-patch-pattern-offset-y")},
                                        valueText("imageEditor.patternFill.offsetYValue", 1),
                                        field(&ImageEditorPatternFillContent::offsetY), -128, 128, 1));
    auto* resetOffset = new EditorButtonSurface(EditorTextButtonStyle{}, panel);
    resetOffset->setObjectName(QStringLiteral("image-editor-patch-pattern-reset-offset"));
    resetOffset->setText(L10n::string(QStringLiteral("imageEditor.action.patchPatternResetOffset")));
    connect(resetOffset, &QAbstractButton::clicked, resetOffset, [&viewModel] { resetPatchPatternOffset(viewModel); });
    // One axis away from zero is enough: 0 and -3 enable the button, 0 and 0 disable it. The test
    // is exact, so an offset of 0.2, which reads as 0 in the stepper, still enables it.
    updates_.add([resetOffset, &settings] {
        const ImageEditorPatternFillContent& content = settings.patchPatternContent.get();
        resetOffset->setEnabled(content.offsetX != 0 || content.offsetY != 0);
    });
    column->addWidget(resetOffset);
    auto* resetTransform = new EditorButtonSurface(EditorTextButtonStyle{}, panel);
    resetTransform->setObjectName(QStringLiteral("image-editor-patch-pattern-reset-transform"));
    resetTransform->setText(L10n::string(QStringLiteral("imageEditor.action.patchPatternResetTransform")));
    // The button is also the context object of the connection, so the handler is disconnected when
    // the button is destroyed.
    connect(resetTransform, &QAbstractButton::clicked, resetTransform,
            [&viewModel] { resetPatchPatternTransform(viewModel); });
    // The question of whether there is anything to reset goes to isPatchPatternTransformIdentity,
    // so the members that count as part of the transform are not listed again here.
    updates_.add(
        [resetTransform, &viewModel] { resetTransform->setEnabled(!isPatchPatternTransformIdentity(viewModel)); });
    column->addWidget(resetTransform);

    heading("imageEditor.section.patchPatternApplication");
    // This flag and the two after it are published on their own and not inside the pattern
    // content, so they use bind() where the flips above use flag().
    column->addWidget(Controls::checkbox(panel, updates_,
                                         {QStringLiteral("imageEditor.selectionFill.alignPatternWithCanvas"), QString(),
                                          QStringLiteral("image-editor-patch-pattern-align-canvas")},
                                         bind(settings.patchPatternAlignsWithCanvas)));
    column->addWidget(Controls::checkbox(panel, updates_,
                                         {QStringLiteral("imageEditor.selectionFill.preserveTransparency"), QString(),
                                          QStringLiteral("image-editor-patch-pattern-preserve-transparency")},
                                         bind(settings.patchPatternPreservesTransparency)));
    column->addWidget(Controls::checkbox(panel, updates_,
                                         {QStringLiteral("imageEditor.option.patchPatternInvertCoverage"), QString(),
                                          QStringLiteral("image-editor-patch-pattern-invert-coverage")},
                                         bind(settings.patchPatternInvertsCoverage)));
    auto* usePattern = new EditorButtonSurface(EditorTextButtonStyle{}, panel);
    usePattern->setObjectName(QStringLiteral("image-editor-patch-use-pattern"));
    usePattern->setText(L10n::string(QStringLiteral("imageEditor.action.patchUsePattern")));
    // Clicking the button leaves keyboard focus where it was.
    usePattern->setFocusPolicy(Qt::NoFocus);
    // A click on a widget embedded in a menu does not close the menu by itself, so the handler has
    // to do it.
    connect(usePattern, &QAbstractButton::clicked, usePattern, [menu, &viewModel] {
        // The menu closes first, so the patched canvas shows at once.
        menu->menu()->hide();
        patchSelectionWithPattern(viewModel);
    });
    // The condition is asked again on each refresh, so the button follows changes to the selection
    // made while the bar exists.
    updates_.add([usePattern, &viewModel] { usePattern->setEnabled(canFillSelection(viewModel)); });
    column->addWidget(usePattern);
    // Relies on menuButton having given the button a QMenu. That menu is the parent of the action
    // and so destroys it.
    auto* action = new QWidgetAction(menu->menu());
    // The action takes ownership of the panel, so the panel and its controls go away with the
    // action. Refreshers that captured those controls must not run after that.
    action->setDefaultWidget(panel);
    menu->menu()->addAction(action);
    add(menu);
}

// Creates the label and colour well of the pattern colour. The row has the panel as its parent but
// is in no layout yet; the caller places it in the column.
QWidget* ImageEditorToolOptionsContent::buildPatchPatternColorRow(QWidget* panel)
{
    auto& settings = editorView_.viewModel().selectionSettings;
    auto* row = new QWidget(panel);
    row->setObjectName(QStringLiteral("image-editor-patch-pattern-color-row"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    const QString title = L10n::string(QStringLiteral("imageEditor.option.patchPatternColor"));
    layout->addWidget(Controls::label(row, title));
    // The stretch takes up the spare width, so the label and the well sit at opposite ends of the
    // row.
    layout->addStretch(1);
    // The pattern is drawn in one opaque colour: the well reads it at full
    // alpha and a chosen colour's alpha is dropped.
    const auto wellOf = [&settings, title] {
        // Describes the well afresh on each call. One call creates the control and later calls
        // update it, so both use the same bindings and texts. The lambda is kept after this method
        // returns, hence title is captured by value, while settings refers to the view model's
        // object.
        ImageEditorColorWell well;
        well.color = {[&settings] { return settings.patchPatternContent.get().color(); },
                      [&settings](const RGBAColor& color) {
                          // One NaN or infinite channel rejects the whole colour and the stored
                          // one stays: with red 0.5 and green NaN, nothing is written. Alpha is
                          // not tested because it is not stored.
                          if (!std::isfinite(color.red) || !std::isfinite(color.green) || !std::isfinite(color.blue))
                              return;
                          // The three channels are set within one modify call, so the new colour
                          // is written as a unit and not as three separate changes.
                          settings.patchPatternContent.modify([&](ImageEditorPatternFillContent& content) {
                              content.red = color.red;
                              content.green = color.green;
                              content.blue = color.blue;
                          });
                      }};
        well.accessibilityIdentifier = QStringLiteral("image-editor-patch-pattern-color");
        well.accessibilityLabel = title;
        return well;
    };
    ImageEditorColorWellControl* well = wellOf().makeView(row);
    well->setFixedSize(26, 18);
    well->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(well);
    // The refresher holds its own copy of wellOf and builds a new description from it each time,
    // then hands that to the existing control. The widget itself is not created again.
    updates_.add([well, wellOf] { wellOf().updateView(*well); });
    return row;
}

} // namespace nilt
