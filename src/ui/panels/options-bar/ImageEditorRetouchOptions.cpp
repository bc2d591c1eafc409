/*
 * Builds the option controls for the sponge, tone, smudge, clone stamp and healing brush tools,
 * with pressure controls and a stylus readout. Values reach the widgets through bindings and
 * through refreshers registered in updates_; user actions go back through published values or
 * setter functions. The pressure toggle and the source sampling controls are built by shared
 * methods that the tool rows call with their own texts or names. Clone source controls look up the
 * active slot whenever they are read, so they follow a slot change without being rebuilt. The
 * lambdas keep view model references and raw widget pointers, which must still be valid when they
 * run.
 */
#include "ui/panels/options-bar/ImageEditorToolOptionsContent.h"

#include "editor/ImageEditorViewModel.h"
#include "paint/ImageEditorBrushSettingsOperations.h"
#include "paint/ImageEditorCloneSourceSlots.h"
#include "paint/ImageEditorHealingCommit.h"
#include "platform/L10n.h"
#include "ui/panels/options-bar/ImageEditorOptionBindings.h"
#include "ui/panels/options-bar/ImageEditorStylusReadout.h"
#include "ui/workspace/EditorButtonSurface.h"
#include "ui/workspace/EditorFonts.h"
#include "ui/workspace/ImageEditorView.h"

#include <QActionGroup>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace nilt {
namespace {

namespace Layout = ImageEditorOptionsBarLayout;
namespace Controls = ImageEditorOptionControls;
using Controls::menuButton;
using Controls::whiteSymbol;
using ImageEditorOptionBindings::bind;
using ImageEditorOptionBindings::bindEnum;
using ImageEditorOptionBindings::bindInt;

// The active clone source slot, or an untouched slot when the active index
// names none.
ImageEditorCloneSourceSlotState cloneSourceSlot(const ImageEditorViewModel& viewModel)
{
    // The result is a copy, so changing it would not alter the stored slot; edits go through the
    // setCloneSource functions. Falling back to a default state lets the callers read scales,
    // flips and the source point without testing for an absent slot.
    const std::optional<std::size_t> index = activeCloneSourceSlotIndex(viewModel);
    return index ? viewModel.colors.cloneSourceSlots.get()[*index] : ImageEditorCloneSourceSlotState{};
}

// The Shift-Option shortcut of a mode as this platform writes key glyphs.
QString shiftOptionKey(Qt::Key key)
{
    // This formats text and registers no shortcut. For Key_S, NativeText gives ⌥⇧S on macOS and
    // Alt+Shift+S on Windows.
    return QKeySequence(QKeyCombination(Qt::ShiftModifier | Qt::AltModifier, key)).toString(QKeySequence::NativeText);
}

} // namespace

// --- retouch rows --------------------------------------------------------------------

void ImageEditorToolOptionsContent::buildPressureSizeToggle(const QString& helpKey, const QString& identifier)
{
    // The sponge, tone and smudge rows pass their own help text and object name, but they share
    // the one setting retouchPressureControlsSize. Switching it in one row therefore changes what
    // the other two show.
    ImageEditorViewModel& viewModel = editorView_.viewModel();
    add(Controls::checkbox(this, updates_,
                           {QStringLiteral("imageEditor.option.pressureSize"), helpKey, identifier, true},
                           {[&viewModel] { return viewModel.brush.retouchPressureControlsSize.get(); },
                            [&viewModel](const bool& on) { setRetouchPressureControlsSize(viewModel, on); }}));
}

// Assembles the mode switch from push buttons in a button group, followed by two checkboxes. The
// group's button ids are the enum values; they tie together the click handler, the published mode
// and the refresher.
void ImageEditorToolOptionsContent::buildSpongeRow()
{
    ImageEditorViewModel& viewModel = editorView_.viewModel();
    auto* picker = new QWidget(this);
    // The format string takes pairs of mode title and key, so the argument order matters: saturate
    // goes with S and desaturate with D. The result is finished text and not a key, which is why
    // applyTexts gets an empty help and the text is set on the widget afterwards.
    const QString help =
        L10n::format(QStringLiteral("imageEditor.option.spongeMode.help"), title(ImageEditorSpongeMode::saturate),
                     shiftOptionKey(Qt::Key_S), title(ImageEditorSpongeMode::desaturate), shiftOptionKey(Qt::Key_D));
    Controls::applyTexts(*picker, {QStringLiteral("imageEditor.option.spongeMode"), QString(),
                                   QStringLiteral("image-editor-sponge-mode")});
    picker->setToolTip(help);
    picker->setAccessibleDescription(help);
    picker->setFixedWidth(132);
    auto* layout = new QHBoxLayout(picker);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // A button group is exclusive by default, so checking one segment releases the one checked
    // before.
    auto* group = new QButtonGroup(picker);
    for (ImageEditorSpongeMode mode : allCases<ImageEditorSpongeMode>()) {
        auto* segment = new QPushButton(title(mode), picker);
        segment->setObjectName(QStringLiteral("image-editor-sponge-mode-") + toString(mode));
        segment->setCheckable(true);
        segment->setFocusPolicy(Qt::NoFocus);
        segment->setFont(editorSystemFont(11, QFont::Medium));
        // The id must not be -1: QButtonGroup would then pick an id itself, and the cast back to a
        // mode in the click handler would no longer match.
        group->addButton(segment, static_cast<int>(mode));
        layout->addWidget(segment, 1);
    }
    // idClicked follows clicks and not setChecked, so a refresh does not write the mode back to
    // the model.
    connect(group, &QButtonGroup::idClicked, picker,
            [&viewModel](int id) { viewModel.brush.spongeMode = static_cast<ImageEditorSpongeMode>(id); });
    updates_.add([group, &viewModel] {
        // This silences the group's own signals, such as idToggled. Exclusive checking does not
        // depend on them and still works.
        const QSignalBlocker blocker(group);
        // Checking the current mode's button is enough, since the group releases the other.
        // button() returns null for an unknown id, so allCases has to include whatever value
        // spongeMode can hold.
        group->button(static_cast<int>(viewModel.brush.spongeMode.get()))->setChecked(true);
    });
    add(picker);
    add(Controls::checkbox(this, updates_,
                           {QStringLiteral("imageEditor.option.spongeVibrance"),
                            QStringLiteral("imageEditor.option.spongeVibrance.help"),
                            QStringLiteral("image-editor-sponge-vibrance"), true},
                           bind(viewModel.brush.spongeVibranceEnabled)));
    buildPressureSizeToggle(QStringLiteral("imageEditor.option.spongePressureSize.help"),
                            QStringLiteral("image-editor-sponge-pressure-size"));
}

void ImageEditorToolOptionsContent::buildToneRow()
{
    ImageEditorViewModel& viewModel = editorView_.viewModel();
    // The picker is given no help key because its help needs arguments; the formatted text is set
    // on the returned combo box before it is added.
    QComboBox* range = Controls::picker(
        this, updates_,
        {QStringLiteral("imageEditor.option.toneRange"), QString(), QStringLiteral("image-editor-tone-range")},
        Controls::enumItems<ImageEditorToneRange>(), bindEnum(viewModel.brush.toneRange), 116);
    // Three pairs of title and key, in the order shadows with S, midtones with M and highlights
    // with H. The order has to match the localized format string.
    const QString help =
        L10n::format(QStringLiteral("imageEditor.option.toneRange.help"), title(ImageEditorToneRange::shadows),
                     shiftOptionKey(Qt::Key_S), title(ImageEditorToneRange::midtones), shiftOptionKey(Qt::Key_M),
                     title(ImageEditorToneRange::highlights), shiftOptionKey(Qt::Key_H));
    range->setToolTip(help);
    range->setAccessibleDescription(help);
    add(range);
    add(Controls::checkbox(this, updates_,
                           {QStringLiteral("imageEditor.option.protectTones"),
                            QStringLiteral("imageEditor.option.protectTones.help"),
                            QStringLiteral("image-editor-protect-tones")},
                           bind(viewModel.brush.protectToneBrushTones)));
    add(Controls::checkbox(this, updates_,
                           {QStringLiteral("imageEditor.option.airbrush"),
                            QStringLiteral("imageEditor.option.airbrush.help"),
                            QStringLiteral("image-editor-tone-airbrush")},
                           bind(viewModel.brush.toneBrushAirbrushEnabled)));
    buildPressureSizeToggle(QStringLiteral("imageEditor.option.tonePressureSize.help"),
                            QStringLiteral("image-editor-tone-pressure-size"));
}

void ImageEditorToolOptionsContent::buildSmudgeRow()
{
    ImageEditorViewModel& viewModel = editorView_.viewModel();
    // This flag and the next are written straight to their published values, while the pressure
    // toggle at the end of the row goes through a setter function.
    add(Controls::checkbox(this, updates_,
                           {QStringLiteral("imageEditor.option.sampleAllLayers"),
                            QStringLiteral("imageEditor.option.sampleAllLayers.help"),
                            QStringLiteral("image-editor-smudge-sample-all-layers"), true},
                           bind(viewModel.brush.smudgeSampleAllLayersEnabled)));
    add(Controls::checkbox(this, updates_,
                           {QStringLiteral("imageEditor.option.fingerPainting"),
                            QStringLiteral("imageEditor.option.fingerPainting.help"),
                            QStringLiteral("image-editor-smudge-finger-painting"), true},
                           bind(viewModel.brush.smudgeFingerPaintingEnabled)));
    buildPressureSizeToggle(QStringLiteral("imageEditor.option.smudgePressureSize.help"),
                            QStringLiteral("image-editor-smudge-pressure-size"));
}

// Offers fixed presets for a value that can also lie between them. Choosing a menu entry sets the
// value, and the button's text shows the current percentage whether or not it matches a preset.
void ImageEditorToolOptionsContent::buildRetouchPressureSensitivity()
{
    ImageEditorViewModel& viewModel = editorView_.viewModel();
    auto& sensitivity = viewModel.brush.retouchPressureSensitivity;
    QToolButton* menu = menuButton(this, QStringLiteral("image-editor-retouch-pressure-sensitivity"),
                                   QStringLiteral("imageEditor.option.retouchPressureSensitivity.help"));
    menu->setIcon(whiteSymbol(QStringLiteral("slider.horizontal.3")));
    // The button's text is the percentage, which does not say what it measures, so the name is set
    // separately and the refresher below passes the percentage on as a value.
    menu->setAccessibleName(L10n::string(QStringLiteral("imageEditor.option.pressureSensitivity")));
    // A value between the presets checks none of them.
    auto* presets = new QActionGroup(menu);
    presets->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    for (int preset : {0, 25, 50, 75, 100}) {
        QAction* action =
            menu->menu()->addAction(L10n::format(QStringLiteral("imageEditor.option.percentPreset"), preset));
        action->setObjectName(QStringLiteral("image-editor-retouch-pressure-preset-") + QString::number(preset));
        action->setCheckable(true);
        // The number is stored on the action so that the refresher can compare it without parsing
        // the text or the object name.
        action->setData(preset);
        presets->addAction(action);
        // triggered follows the user's choice and is not emitted by setChecked, so ticking a
        // preset during a refresh does not set the value again.
        connect(action, &QAction::triggered, menu,
                [&viewModel, preset] { setRetouchPressureSensitivity(viewModel, double(preset)); });
    }
    updates_.add([menu, presets, &sensitivity] {
        // The text uses the clamped and rounded value, while the preset test below uses the raw
        // one. A value of 50.4 reads 50 but ticks nothing, 50 ticks its preset, and 130 would read
        // 100 with nothing ticked.
        const double value = sensitivity.get();
        const QString text = L10n::format(QStringLiteral("imageEditor.option.percentPreset"),
                                          static_cast<int>(std::round(std::clamp(value, 0.0, 100.0))));
        menu->setText(text);
        menu->setProperty("accessibilityValue", text);
        for (QAction* action : presets->actions()) {
            const QSignalBlocker blocker(action);
            action->setChecked(action->data().toInt() == value);
        }
    });
    add(menu);
}

void ImageEditorToolOptionsContent::buildStylusReadout()
{
    // The readout receives the editor view itself, and no refresher is registered for it here.
    auto* readout = new ImageEditorStylusReadout(editorView_, this);
    add(readout);
}

// --- clone stamp and healing brush -----------------------------------------------------

void ImageEditorToolOptionsContent::buildSourceSamplingControls(bool isHealing)
{
    // One body serves both tools: isHealing selects the published values, the object name prefix
    // and the action of the pick button. A change made here affects the clone stamp and the
    // healing brush alike.
    ImageEditorViewModel& viewModel = editorView_.viewModel();
    auto& colors = viewModel.colors;
    // The prefix keeps object names apart, giving image-editor-healing-aligned for one tool and
    // image-editor-clone-aligned for the other.
    const QString prefix = isHealing ? QStringLiteral("image-editor-healing") : QStringLiteral("image-editor-clone");
    // The conditional picks between two existing objects, so the reference names the tool's own
    // published value and not a temporary. The bindings and conditions below may therefore keep it
    // after the method returns.
    auto& aligned = isHealing ? colors.isHealingBrushAligned : colors.isCloneStampAligned;
    auto& source = isHealing ? colors.healingBrushSampleSource : colors.cloneStampSampleSource;
    auto& ignores = isHealing ? colors.healingBrushIgnoresAdjustmentLayers : colors.cloneStampIgnoresAdjustmentLayers;
    // The clone stamp passes this test in any mode, the healing brush just in source mode. It is
    // read once, while the row is built, so a later mode change affects these controls only when
    // the row is built again.
    const bool showsAligned = !isHealing || colors.healingBrushMode.get() == ImageEditorHealingBrushMode::source;
    if (showsAligned)
        add(Controls::checkbox(
            this, updates_,
            {QStringLiteral("imageEditor.option.cloneAligned"), QString(), prefix + QStringLiteral("-aligned")},
            bind(aligned)));
    add(Controls::picker(
        this, updates_,
        {QStringLiteral("imageEditor.option.cloneSampleSource"), QString(), prefix + QStringLiteral("-sample-source")},
        Controls::enumItems<ImageEditorCloneSampleSource>(), bindEnum(source), 150));
    // The condition reads the tool's own sample source when asked: it is false for currentLayer
    // and true for the other sources.
    add(Controls::checkbox(this, updates_,
                           {QStringLiteral("imageEditor.option.colorSamplerIgnoreAdjustments"), QString(),
                            prefix + QStringLiteral("-ignore-adjustments")},
                           bind(ignores),
                           [&source] { return source.get() != ImageEditorCloneSampleSource::currentLayer; }));
    // The pick button uses the same test as the aligned checkbox, so the two are added together or
    // both left out.
    if (showsAligned) {
        auto* pick = new EditorButtonSurface(EditorTextButtonStyle{}, this);
        pick->setObjectName(prefix + QStringLiteral("-pick"));
        pick->setText(L10n::string(isHealing ? QStringLiteral("imageEditor.action.healingSourcePick")
                                             : QStringLiteral("imageEditor.action.cloneSourcePick")));
        pick->setToolTip(pick->text());
        // isHealing is captured by value because the click comes after this method has returned
        // and its parameter is gone.
        connect(pick, &QAbstractButton::clicked, pick, [&viewModel, isHealing] {
            if (isHealing)
                beginSettingHealingSource(viewModel);
            else
                beginSettingCloneSource(viewModel);
        });
        add(pick);
    }
}

// Builds the clone stamp row in order: slot picker, transform of the active slot, overlay
// settings, flips, reset and clear, then the shared sampling controls. The transform and flips
// belong to the active slot, whereas the overlay settings are single values that stay the same
// when the slot changes.
void ImageEditorToolOptionsContent::buildCloneStampOptions()
{
    ImageEditorViewModel& viewModel = editorView_.viewModel();
    auto& colors = viewModel.colors;
    // Source slotPicker: the number and a dot that is filled while the slot has
    // a source.
    auto* slotPicker = new QWidget(this);
    Controls::applyTexts(*slotPicker, {QStringLiteral("imageEditor.option.cloneSourceSlot"), QString(),
                                       QStringLiteral("image-editor-clone-source-slot")});
    slotPicker->setFixedWidth(130);
    auto* slotRow = new QHBoxLayout(slotPicker);
    slotRow->setContentsMargins(0, 0, 0, 0);
    slotRow->setSpacing(0);
    auto* slotGroup = new QButtonGroup(slotPicker);
    for (int index = 0; index < ImageEditorCloneSourceSlotState::slotCount; ++index) {
        auto* segment = new QPushButton(slotPicker);
        segment->setObjectName(QStringLiteral("image-editor-clone-source-slot-") + QString::number(index));
        segment->setCheckable(true);
        segment->setFocusPolicy(Qt::NoFocus);
        segment->setFont(editorSystemFont(10, QFont::Medium));
        // Ids are slot indexes counted from 0, and the visible number is one higher, so index 0 is
        // labelled 1.
        slotGroup->addButton(segment, index);
        slotRow->addWidget(segment, 1);
    }
    // Selection goes through a function and not through a plain write of the index. The other
    // controls need no notice from here, as they look up the active slot when they are read.
    connect(slotGroup, &QButtonGroup::idClicked, slotPicker,
            [&viewModel](int index) { selectCloneSourceSlot(viewModel, index); });
    // Labels are rewritten along with the check state, because a slot can gain or lose its source
    // while the bar is shown. The buttons have no text until this has run.
    updates_.add([slotGroup, &viewModel, &colors] {
        const QSignalBlocker blocker(slotGroup);
        for (QAbstractButton* button : slotGroup->buttons()) {
            const int index = slotGroup->id(button);
            const bool populated = cloneSourceSlotHasSource(viewModel, index);
            button->setText(QString::number(index + 1) + (populated ? QStringLiteral("●") : QStringLiteral("○")));
            // The accessible name puts into words what the dot shows, since a filled or hollow
            // circle says little when read aloud.
            button->setAccessibleName(
                L10n::format(populated ? QStringLiteral("imageEditor.accessibility.cloneSourceSlotPopulated")
                                       : QStringLiteral("imageEditor.accessibility.cloneSourceSlotEmpty"),
                             index + 1));
            // An exclusive group ignores setChecked(false) on its checked button. In a move from
            // slot 0 to slot 2, the call for slot 0 has no effect, and slot 0 is released when the
            // loop reaches slot 2 and checks it.
            button->setChecked(index == colors.activeCloneSourceSlotIndex.get());
        }
    });
    add(slotPicker);

    const int width = Layout::optionSliderWidth(ImageEditorTool::cloneStamp);
    // Fills in the fields the sliders of this row have in common; despite its name it also serves
    // the rotation slider, with a degree sign. The suffix is read as UTF-8 because that sign takes
    // two bytes there, and fromLatin1 would show it as two characters.
    auto percent = [](const char* key, double minimum, double maximum, double step, const char* suffix) {
        return Layout::SliderSpec{QString::fromLatin1(key), minimum, maximum, step, QString::fromUtf8(suffix), 1, 42};
    };
    // The slot is looked up inside the getter, so the slider shows the values of whichever slot is
    // active at the time. Capturing a slot here would tie the slider to the one active when the
    // row was built.
    add(Controls::slider(this, updates_, percent("imageEditor.option.cloneSourceScaleWidth", 25, 400, 1, "%"),
                         {[&viewModel] { return cloneSourceSlot(viewModel).horizontalScalePercent; },
                          [&viewModel](const double& v) { setCloneSourceHorizontalScalePercent(viewModel, v); }},
                         width, QStringLiteral("image-editor-clone-source-scale-width")));
    // Nothing in this row copies the width scale to the height scale or back. What linking means
    // for the two sliders is left to the setter functions.
    add(Controls::checkbox(this, updates_,
                           {QStringLiteral("imageEditor.option.cloneSourceScaleLink"), QString(),
                            QStringLiteral("image-editor-clone-source-scale-link")},
                           {[&viewModel] { return cloneSourceSlot(viewModel).scalesLinked; },
                            [&viewModel](const bool& on) { setCloneSourceScalesLinked(viewModel, on); }}));
    add(Controls::slider(this, updates_, percent("imageEditor.option.cloneSourceScaleHeight", 25, 400, 1, "%"),
                         {[&viewModel] { return cloneSourceSlot(viewModel).verticalScalePercent; },
                          [&viewModel](const double& v) { setCloneSourceVerticalScalePercent(viewModel, v); }},
                         width, QStringLiteral("image-editor-clone-source-scale-height")));
    // The rotation can be set from -180 to 180 in steps of 1, with 0 in the middle as no rotation.
    add(Controls::slider(this, updates_, percent("imageEditor.option.cloneSourceRotation", -180, 180, 1, "°"),
                         {[&viewModel] { return cloneSourceSlot(viewModel).rotationDegrees; },
                          [&viewModel](const double& v) { setCloneSourceRotationDegrees(viewModel, v); }},
                         width, QStringLiteral("image-editor-clone-source-rotation")));

    // This switch carries no condition, unlike the overlay controls after it: it has to stay
    // usable so that the overlay can be turned on again.
    add(Controls::checkbox(this, updates_,
                           {QStringLiteral("imageEditor.option.cloneSourceShowOverlay"), QString(),
                            QStringLiteral("image-editor-clone-source-show-overlay")},
                           bind(colors.cloneStampShowsOverlay)));
    // The condition shared by the controls that depend on the overlay. It reads the flag when
    // called, and copies of it may outlive this method because colors refers to the view model's
    // object.
    auto overlayOn = [&colors] { return colors.cloneStampShowsOverlay.get(); };
    add(Controls::checkbox(this, updates_,
                           {QStringLiteral("imageEditor.option.cloneSourceOverlayClipped"), QString(),
                            QStringLiteral("image-editor-clone-source-overlay-clipped")},
                           bind(colors.cloneStampOverlayClipsToBrush), overlayOn));
    add(Controls::checkbox(this, updates_,
                           {QStringLiteral("imageEditor.option.cloneSourceOverlayAutoHide"), QString(),
                            QStringLiteral("image-editor-clone-source-overlay-auto-hide")},
                           bind(colors.cloneStampOverlayAutoHidesWhilePainting), overlayOn));
    add(Controls::checkbox(this, updates_,
                           {QStringLiteral("imageEditor.option.cloneSourceOverlayInvert"), QString(),
                            QStringLiteral("image-editor-clone-source-overlay-invert")},
                           bind(colors.cloneStampOverlayInvertsColors), overlayOn));
    add(Controls::picker(this, updates_,
                         {QStringLiteral("imageEditor.option.cloneSourceOverlayBlendMode"), QString(),
                          QStringLiteral("image-editor-clone-source-overlay-blend-mode")},
                         Controls::enumItems<ImageEditorCloneStampOverlayBlendMode>(),
                         bindEnum(colors.cloneStampOverlayBlendMode), 105, overlayOn));
    QWidget* opacity =
        Controls::slider(this, updates_, percent("imageEditor.option.cloneSourceOverlayOpacity", 0, 100, 5, "%"),
                         {[&colors] { return colors.cloneStampOverlayOpacityPercent.get(); },
                          [&viewModel](const double& v) { setCloneStampOverlayOpacityPercent(viewModel, v); }},
                         width, QStringLiteral("image-editor-clone-source-overlay-opacity"));
    // The slider is created without a condition, so this refresher applies the overlay test to it.
    // Without it, opacity would stay enabled while the other overlay controls follow the switch.
    updates_.add([opacity, overlayOn] { opacity->setEnabled(overlayOn()); });
    add(opacity);
    // Flips are read from the active slot like the scales, so two slots can hold different flips.
    add(Controls::checkbox(this, updates_,
                           {QStringLiteral("imageEditor.option.cloneSourceFlipHorizontal"), QString(),
                            QStringLiteral("image-editor-clone-source-flip-horizontal")},
                           {[&viewModel] { return cloneSourceSlot(viewModel).flipsHorizontally; },
                            [&viewModel](const bool& on) { setCloneSourceFlipsHorizontally(viewModel, on); }}));
    add(Controls::checkbox(this, updates_,
                           {QStringLiteral("imageEditor.option.cloneSourceFlipVertical"), QString(),
                            QStringLiteral("image-editor-clone-source-flip-vertical")},
                           {[&viewModel] { return cloneSourceSlot(viewModel).flipsVertically; },
                            [&viewModel](const bool& on) { setCloneSourceFlipsVertically(viewModel, on); }}));
    // Creates an icon button but neither connects nor adds it; the caller does both, which leaves
    // the position in the row to the caller. The button has no text, so the tooltip serves as its
    // accessible name too.
    auto iconAction = [this](const char* symbol, const char* key, const char* identifier) {
        auto* button = new EditorButtonSurface(EditorIconButtonStyle{}, this);
        button->setObjectName(QString::fromLatin1(identifier));
        button->setIcon(whiteSymbol(QString::fromLatin1(symbol)));
        button->setIconSize(QSize(12, 12));
        button->setFixedSize(28, 28);
        button->setToolTip(L10n::string(QString::fromLatin1(key)));
        button->setAccessibleName(button->toolTip());
        return button;
    };
    EditorButtonSurface* reset = iconAction("arrow.counterclockwise", "imageEditor.action.cloneSourceResetTransform",
                                            "image-editor-clone-source-reset-transform");
    connect(reset, &QAbstractButton::clicked, reset, [&viewModel] { resetCloneSourceTransform(viewModel); });
    // Reset depends on the transform, and clear below on the source point. A slot that has been
    // rotated but has no source enables reset and disables clear.
    updates_.add([reset, &viewModel] { reset->setEnabled(!cloneSourceSlot(viewModel).hasIdentityTransform()); });
    add(reset);
    EditorButtonSurface* clear =
        iconAction("xmark.circle", "imageEditor.action.cloneSourceClear", "image-editor-clone-source-clear");
    // Clearing takes no slot argument, so which slot it affects is decided inside
    // clearCloneSource.
    connect(clear, &QAbstractButton::clicked, clear, [&viewModel] { clearCloneSource(viewModel); });
    updates_.add([clear, &viewModel] { clear->setEnabled(cloneSourceSlot(viewModel).sourcePoint.has_value()); });
    add(clear);
    // Passing false selects the clone stamp's values; the aligned checkbox and the pick button are
    // then part of the row.
    buildSourceSamplingControls(false);
}

void ImageEditorToolOptionsContent::buildHealingBrushOptions()
{
    ImageEditorViewModel& viewModel = editorView_.viewModel();
    auto& colors = viewModel.colors;
    // The picker changes the mode that buildSourceSamplingControls reads at the end of this
    // method. That read happens while the row is built, so picking another mode does not by itself
    // add or remove the aligned checkbox and the pick button.
    add(Controls::picker(this, updates_,
                         {QStringLiteral("imageEditor.option.healingMode"),
                          QStringLiteral("imageEditor.option.healingMode"),
                          QStringLiteral("image-editor-healing-mode")},
                         Controls::enumItems<ImageEditorHealingBrushMode>(), bindEnum(colors.healingBrushMode), 116));
    // The stepper offers whole values from 1 to 7, and bindInt converts between them and the
    // stored qint64.
    add(Controls::intStepper(
        this, updates_,
        {QString(), QStringLiteral("imageEditor.option.healingDiffusion.help"),
         QStringLiteral("image-editor-healing-diffusion")},
        [](int value) { return L10n::format(QStringLiteral("imageEditor.option.healingDiffusionValue"), value); },
        bindInt(colors.healingBrushDiffusion), 1, 7));
    // Passing true selects the healing brush's values and names and makes the aligned and pick
    // controls depend on the mode.
    buildSourceSamplingControls(true);
}

} // namespace nilt
