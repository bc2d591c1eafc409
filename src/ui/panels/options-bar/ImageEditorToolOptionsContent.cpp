#include "ui/panels/options-bar/ImageEditorToolOptionsContent.h"

#include "document/ImageEditorDocument.h"
#include "document/ImageEditorTextContent.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/components/NiltLeftSidebarTab.h"
#include "layers/ImageEditorLayerAlignment.h"
#include "panels/ImageEditorColorSamplerOptions.h"
#include "panels/NiltWorkspaceInputMode.h"
#include "platform/L10n.h"
#include "paint/ImageEditorBrushSettingsOperations.h"
#include "paint/ImageEditorCloneSourceSlots.h"
#include "paint/ImageEditorGradientOverlayCanvasEdits.h"
#include "paint/ImageEditorHealingCommit.h"
#include "selection/ImageEditorHistoryBrush.h"
#include "pointer/ImageEditorCanvasAidToggles.h"
#include "selection/ImageEditorSelectionFillTargets.h"
#include "selection/ImageEditorPatternPatch.h"
#include "selection/ImageEditorSelectionOperations.h"
#include "ui/controls/ImageEditorColorWell.h"
#include "ui/controls/ImageEditorPercentageField.h"
#include "ui/controls/LayoutClearing.h"
#include "ui/icons/NiltSymbolIcons.h"
#include "ui/inspector/ImageEditorTextControlEdits.h"
#include "ui/panels/options-bar/ImageEditorBrushOptionMenus.h"
#include "ui/panels/options-bar/ImageEditorBrushPresetMenu.h"
#include "ui/panels/options-bar/ImageEditorFontFamilyPicker.h"
#include "ui/panels/options-bar/ImageEditorStylusReadout.h"
#include "ui/panels/options-bar/ImageEditorUndoRedoButtons.h"
#include "ui/panels/sidebar/ImageEditorToolGlyphs.h"
#include "ui/workspace/EditorButtonSurface.h"
#include "ui/workspace/EditorFonts.h"
#include "ui/workspace/ImageEditorView.h"
#include "workspace/ImageEditorTheme.h"
#include "workspace/options/ImageEditorGradientOverlayStopFields.h"
#include "workspace/state/ImageEditorViewState.h"

#include <QActionGroup>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>

#include <algorithm>
#include <cmath>
#include <tuple>

namespace nilt {
namespace {

using Element = ImageEditorOptionsBarElement;
using Tool = ImageEditorTool;
namespace Layout = ImageEditorOptionsBarLayout;
namespace Controls = ImageEditorOptionControls;

template <typename T>
ControlBinding<T> bind(Published<T>& value)
{
    return {[&value] { return value.get(); }, [&value](const T& newValue) { value = newValue; }};
}

template <TitledEnum E>
ControlBinding<int> bindEnum(Published<E>& value)
{
    return Controls::enumBinding<E>([&value] { return value.get(); }, [&value](E newValue) { value = newValue; });
}

ControlBinding<int> bindInt(Published<qint64>& value)
{
    return {[&value] { return static_cast<int>(value.get()); }, [&value](const int& v) { value = v; }};
}

// The active clone source slot, or an untouched slot when the active index
// names none.
ImageEditorCloneSourceSlotState cloneSourceSlot(const ImageEditorViewModel& viewModel)
{
    const std::optional<std::size_t> index = activeCloneSourceSlotIndex(viewModel);
    return index ? viewModel.colors.cloneSourceSlots.get()[*index] : ImageEditorCloneSourceSlotState{};
}

// The Shift-Option shortcut of a mode as this platform writes key glyphs.
QString shiftOptionKey(Qt::Key key)
{
    return QKeySequence(QKeyCombination(Qt::ShiftModifier | Qt::AltModifier, key)).toString(QKeySequence::NativeText);
}

QIcon whiteSymbol(const QString& symbol)
{
    return niltSymbolIcon(symbol, Qt::white);
}

// A titled menu button of the bar (distribute, marquee shape): borderless,
// never focused, opening its menu on a press.
QToolButton* menuButton(QWidget* parent, const QString& identifier, const QString& helpKey)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(identifier);
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoRaise(true);
    button->setPopupMode(QToolButton::InstantPopup);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setFont(editorSystemFont(11, QFont::DemiBold));
    button->setToolTip(L10n::string(helpKey));
    button->setMenu(new QMenu(button));
    return button;
}

} // namespace

ImageEditorToolOptionsContent::ImageEditorToolOptionsContent(ImageEditorView& editorView, QWidget* parent)
    : QWidget(parent)
    , editorView_(editorView)
    , strip_(new QWidget(this))
    , row_(new QHBoxLayout(strip_))
{
    setObjectName(QStringLiteral("image-editor-tool-options"));
    strip_->installEventFilter(this);
    row_->setContentsMargins(0, 0, 0, 0);
    row_->setSpacing(12);
    refresh();
}

QSize ImageEditorToolOptionsContent::sizeHint() const
{
    return strip_->sizeHint();
}

QSize ImageEditorToolOptionsContent::minimumSizeHint() const
{
    return {0, strip_->minimumSizeHint().height()};
}

void ImageEditorToolOptionsContent::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeStrip();
}

bool ImageEditorToolOptionsContent::eventFilter(QObject* watched, QEvent* event)
{
    // A value text that grows ("9px" to "100px") asks the strip for room.
    if (watched == strip_ && event->type() == QEvent::LayoutRequest) {
        updateGeometry();
        placeStrip();
    }
    return QWidget::eventFilter(watched, event);
}

void ImageEditorToolOptionsContent::placeStrip()
{
    const QSize hint = strip_->sizeHint();
    strip_->setGeometry(0, 0, std::max(width(), hint.width()), height());
}

ImageEditorOptionsBarConditions ImageEditorToolOptionsContent::currentConditions() const
{
    const ImageEditorViewModel& viewModel = editorView_.viewModel();
    const ImageEditorViewState& state = editorView_.state();
    ImageEditorOptionsBarConditions conditions;
    conditions.tool = viewModel.tool.selectedTool.get();
    if (const auto stop = gradientOverlayStopFields(viewModel, state)) {
        conditions.showsGradientOverlayStop = true;
        conditions.gradientOverlayStopIndex = stop->index;
        conditions.gradientOverlayStopShowsPosition = stop->showsPosition;
    }
    if (const auto midpoint = gradientOverlayMidpointField(viewModel, state)) {
        conditions.showsGradientOverlayMidpoint = true;
        conditions.gradientOverlayMidpointIndex = midpoint->lowerStopIndex;
    }
    if (conditions.tool == ImageEditorTool::healingBrush)
        conditions.healingBrushUsesSource =
            viewModel.colors.healingBrushMode.get() == ImageEditorHealingBrushMode::source;
    return conditions;
}

void ImageEditorToolOptionsContent::refresh()
{
    const ImageEditorOptionsBarConditions conditions = currentConditions();
    if (conditions != builtConditions_)
        rebuild(conditions);
    updates_.run();
}

void ImageEditorToolOptionsContent::add(QWidget* widget)
{
    row_->addWidget(widget, 0, Qt::AlignVCenter);
}

void ImageEditorToolOptionsContent::rebuild(const ImageEditorOptionsBarConditions& conditions)
{
    ++buildCount_;
    builtConditions_ = conditions;
    updates_.clear();
    deleteLayoutItemsLater(row_);
    elements_ = Layout::elements(conditions);
    for (Element element : elements_)
        build(element, conditions.tool);
}

void ImageEditorToolOptionsContent::build(Element element, Tool tool)
{
    switch (element) {
    case Element::toolLabel:
        return buildToolLabel(tool);
    case Element::moveRow:
        return buildMoveRow();
    case Element::selectionModePicker:
        return buildSelectionModePicker();
    case Element::marqueeShapeMenu:
        return buildMarqueeShapeMenu();
    case Element::gradientOverlayStopFields:
        return buildGradientOverlayStopFields();
    case Element::gradientOverlayMidpointField:
        return buildGradientOverlayMidpointField();
    case Element::patchRow:
        return buildPatchRow();
    case Element::spongeRow:
        return buildSpongeRow();
    case Element::toneRow:
        return buildToneRow();
    case Element::blurSharpenPressureToggle:
        return buildPressureSizeToggle(QStringLiteral("imageEditor.option.blurSharpenPressureSize.help"),
                                       QStringLiteral("image-editor-blur-sharpen-pressure-size"));
    case Element::smudgeRow:
        return buildSmudgeRow();
    case Element::sampledBrushPressureToggle:
        return buildPressureSizeToggle(QStringLiteral("imageEditor.option.sampledBrushPressureSize.help"),
                                       QStringLiteral("image-editor-sampled-brush-pressure-size"));
    case Element::retouchPressureSensitivity:
        return buildRetouchPressureSensitivity();
    case Element::stylusReadout:
        return buildStylusReadout();
    case Element::textRow:
        return buildTextRow();
    case Element::sizeSlider:
    case Element::hardnessSlider:
    case Element::opacitySlider:
    case Element::featherSlider:
    case Element::toleranceSlider:
        return buildSliders(element, tool);
    case Element::gradientReverseToggle:
        add(Controls::checkbox(this, updates_,
                               {QStringLiteral("imageEditor.option.gradientReverse"),
                                QStringLiteral("imageEditor.option.gradientReverse.help"),
                                QStringLiteral("image-editor-gradient-reverse"), true},
                               bind(editorView_.viewModel().brush.isGradientReversed)));
        return;
    case Element::paintBlendModePicker:
    case Element::paintAirbrushToggle:
    case Element::pencilAutoEraseToggle:
    case Element::brushOptionGroup:
    case Element::historyBrushOptions:
    case Element::eraseToHistoryToggle:
        return buildPaintRows(element, tool);
    case Element::paintBucketContiguousToggle:
    case Element::magicWandContiguousToggle:
        return buildSelectionToggles(element);
    case Element::cloneStampOptions:
        return buildCloneStampOptions();
    case Element::healingBrushOptions:
        return buildHealingBrushOptions();
    case Element::colorSamplerOptions:
        return buildColorSamplerOptions(tool);
    case Element::clearColorSamplersButton:
        return buildClearColorSamplers();
    case Element::undoRedoButtons:
        return buildUndoRedoButtons();
    }
}

// --- tool label ----------------------------------------------------------------

void ImageEditorToolOptionsContent::buildToolLabel(Tool tool)
{
    auto* label = new QWidget(this);
    label->setObjectName(QStringLiteral("image-editor-selected-tool"));
    label->setProperty("accessibilityValue", toString(tool));
    label->setFixedWidth(Layout::toolLabelWidth(tool));
    auto* layout = new QHBoxLayout(label);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    auto* icon = new QLabel(label);
    icon->setObjectName(QStringLiteral("image-editor-selected-tool-icon"));
    icon->setPixmap(toolGlyphPixmap(tool, editorView_.viewModel().tool.marqueeShape.get(), 16, devicePixelRatioF()));
    if (tool == ImageEditorTool::marquee) {
        // The marquee's glyph draws the current shape.
        updates_.add([this, icon, shape = editorView_.viewModel().tool.marqueeShape.get()]() mutable {
            const ImageEditorMarqueeShape current = editorView_.viewModel().tool.marqueeShape.get();
            if (current == shape)
                return;
            shape = current;
            icon->setPixmap(toolGlyphPixmap(ImageEditorTool::marquee, current, 16, devicePixelRatioF()));
        });
    }
    layout->addWidget(icon);
    auto* text = new QLabel(label);
    text->setObjectName(QStringLiteral("image-editor-selected-tool-title"));
    text->setFont(editorSystemFont(12, QFont::DemiBold));
    // A title longer than the fixed label ends in an ellipsis rather than
    // being cut mid-letter; the whole title stays in the tooltip.
    const int room = Layout::toolLabelWidth(tool) - 16 - layout->spacing();
    text->setText(QFontMetrics(text->font()).elidedText(title(tool), Qt::ElideRight, room));
    text->setToolTip(title(tool));
    text->setAccessibleName(title(tool));
    layout->addWidget(text, 1);
    add(label);
}

// --- move row ------------------------------------------------------------------

void ImageEditorToolOptionsContent::buildMoveRow()
{
    ImageEditorViewModel& viewModel = editorView_.viewModel();
    auto autoSelectOn = [&viewModel] { return viewModel.tool.isMoveToolAutoSelectEnabled.get(); };
    add(Controls::checkbox(this, updates_,
                           {QStringLiteral("imageEditor.option.moveAutoSelect"),
                            QStringLiteral("imageEditor.option.moveAutoSelectHelp"),
                            QStringLiteral("image-editor-move-auto-select")},
                           bind(viewModel.tool.isMoveToolAutoSelectEnabled)));
    add(Controls::picker(this, updates_,
                         {QStringLiteral("imageEditor.option.moveAutoSelectTarget"),
                          QStringLiteral("imageEditor.option.moveAutoSelectTargetHelp"),
                          QStringLiteral("image-editor-move-auto-select-target")},
                         Controls::enumItems<ImageEditorMoveAutoSelectTarget>(),
                         bindEnum(viewModel.tool.moveToolAutoSelectTarget), 0, autoSelectOn));
    add(Controls::picker(this, updates_,
                         {QStringLiteral("imageEditor.option.moveBoxSelectionInclusion"),
                          QStringLiteral("imageEditor.option.moveBoxSelectionInclusionHelp"),
                          QStringLiteral("image-editor-move-box-selection-inclusion")},
                         Controls::enumItems<ImageEditorObjectBoxSelectionInclusion>(),
                         bindEnum(viewModel.tool.moveToolBoxSelectionInclusion), 0, autoSelectOn));
    // Whatever the box shows, a click flips the document's flag exactly once.
    add(Controls::checkbox(this, updates_,
                           {QStringLiteral("imageEditor.action.transformControlsVisible"),
                            QStringLiteral("imageEditor.action.transformControlsVisible"),
                            QStringLiteral("image-editor-move-transform-controls")},
                           {[&viewModel] { return viewModel.document.get().areTransformControlsVisible; },
                            [&viewModel](const bool&) { toggleTransformControls(viewModel); }}));
    add(Controls::separator(this));
    add(Controls::picker(this, updates_,
                         {QStringLiteral("imageEditor.option.moveAlignmentTarget"),
                          QStringLiteral("imageEditor.option.moveAlignmentTargetHelp"),
                          QStringLiteral("image-editor-move-alignment-target")},
                         Controls::enumItems<ImageEditorMoveAlignmentTarget>(),
                         bindEnum(viewModel.tool.moveToolAlignmentTarget)));

    auto* alignGroup = new QWidget(this);
    alignGroup->setObjectName(QStringLiteral("image-editor-move-alignment-controls"));
    auto* alignRow = new QHBoxLayout(alignGroup);
    alignRow->setContentsMargins(0, 0, 0, 0);
    alignRow->setSpacing(2);
    for (ImageEditorLayerAlignment edge : allCases<ImageEditorLayerAlignment>()) {
        auto* button = new EditorButtonSurface(EditorIconButtonStyle{}, alignGroup);
        button->setObjectName(accessibilityIdentifier(edge));
        button->setIcon(whiteSymbol(symbolName(edge)));
        button->setIconSize(QSize(14, 14));
        button->setFixedSize(22, 22);
        connect(button, &QAbstractButton::clicked, button,
                [&viewModel, edge] { alignSelectedLayersToCurrentTarget(viewModel, edge); });
        updates_.add([button, edge, &viewModel] {
            const QString help = L10n::string(titleKey(edge, viewModel.tool.moveToolAlignmentTarget.get()));
            button->setToolTip(help);
            button->setAccessibleName(help);
            button->setEnabled(canAlignSelectedLayersToCurrentTarget(viewModel));
        });
        alignRow->addWidget(button);
    }
    add(alignGroup);

    QToolButton* distribute = menuButton(this, QStringLiteral("image-editor-move-distribute-menu"),
                                         QStringLiteral("imageEditor.option.moveDistributeHelp"));
    distribute->setText(L10n::string(QStringLiteral("imageEditor.option.moveDistribute")));
    distribute->setIcon(whiteSymbol(QStringLiteral("rectangle.split.3x1")));
    for (ImageEditorLayerDistribution distribution : allCases<ImageEditorLayerDistribution>()) {
        QAction* action = distribute->menu()->addAction(niltSymbolIcon(symbolName(distribution)),
                                                        L10n::string(titleKey(distribution)));
        action->setObjectName(accessibilityIdentifier(distribution));
        connect(action, &QAction::triggered, distribute,
                [&viewModel, distribution] { distributeSelectedLayers(viewModel, distribution); });
    }
    distribute->menu()->addSeparator();
    for (ImageEditorLayerSpacingDistribution distribution : allCases<ImageEditorLayerSpacingDistribution>()) {
        QAction* action = distribute->menu()->addAction(niltSymbolIcon(symbolName(distribution)),
                                                        L10n::string(titleKey(distribution)));
        action->setObjectName(accessibilityIdentifier(distribution));
        connect(action, &QAction::triggered, distribute,
                [&viewModel, distribution] { distributeSelectedLayerSpacing(viewModel, distribution); });
    }
    updates_.add([distribute, &viewModel] { distribute->setEnabled(canDistributeLayers(viewModel)); });
    add(distribute);
}

// --- selection mode and marquee shape ---------------------------------------------

void ImageEditorToolOptionsContent::buildSelectionModePicker()
{
    ImageEditorViewModel& viewModel = editorView_.viewModel();
    auto* picker = new QWidget(this);
    picker->setObjectName(QStringLiteral("image-editor-selection-mode"));
    picker->setToolTip(L10n::string(QStringLiteral("imageEditor.option.selectionMode")));
    picker->setFixedWidth(226);
    auto* layout = new QHBoxLayout(picker);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* group = new QButtonGroup(picker);
    group->setExclusive(true);
    for (ImageEditorSelectionMode mode : allCases<ImageEditorSelectionMode>()) {
        auto* segment = new QPushButton(L10n::string(titleKey(mode) + QStringLiteral(".short")), picker);
        segment->setObjectName(QStringLiteral("image-editor-selection-mode-") + toString(mode));
        segment->setCheckable(true);
        segment->setFocusPolicy(Qt::NoFocus);
        segment->setFont(editorSystemFont(11, QFont::Medium));
        segment->setToolTip(title(mode));
        group->addButton(segment, static_cast<int>(mode));
        layout->addWidget(segment, 1);
    }
    Controls::styleSegments(*picker);
    connect(group, &QButtonGroup::idClicked, picker, [&viewModel](int id) {
        viewModel.selectionSettings.selectionMode = static_cast<ImageEditorSelectionMode>(id);
    });
    updates_.add([group, &viewModel] {
        const QSignalBlocker blocker(group);
        if (QAbstractButton* button = group->button(static_cast<int>(viewModel.selectionSettings.selectionMode.get())))
            button->setChecked(true);
    });
    add(picker);
}

void ImageEditorToolOptionsContent::buildMarqueeShapeMenu()
{
    ImageEditorViewModel& viewModel = editorView_.viewModel();
    QToolButton* menu = menuButton(this, QStringLiteral("image-editor-marquee-shape"),
                                   QStringLiteral("imageEditor.option.marqueeShape"));
    menu->setMinimumWidth(88);
    for (ImageEditorMarqueeShape shape : allCases<ImageEditorMarqueeShape>()) {
        QAction* action = menu->menu()->addAction(niltSymbolIcon(symbolName(shape)), title(shape));
        action->setObjectName(QStringLiteral("image-editor-marquee-shape-") + toString(shape));
        connect(action, &QAction::triggered, menu, [&viewModel, shape] { selectMarqueeShape(viewModel, shape); });
    }
    updates_.add([menu, &viewModel] {
        const ImageEditorMarqueeShape shape = viewModel.tool.marqueeShape.get();
        menu->setText(title(shape));
        menu->setIcon(whiteSymbol(symbolName(shape)));
        menu->setProperty("accessibilityValue", toString(shape));
    });
    add(menu);
}

void ImageEditorToolOptionsContent::buildGradientOverlayStopFields()
{
    ImageEditorViewModel& viewModel = editorView_.viewModel();
    const std::optional<ImageEditorGradientOverlayStopFieldsModel> built =
        gradientOverlayStopFields(viewModel, editorView_.state());
    if (!built)
        return;
    const int index = built->index;
    const QString suffix = QString::number(index);
    add(Controls::separator(this));
    add(Controls::label(this, L10n::format(QStringLiteral("imageEditor.properties.shapeGradientStopColor"), index + 1)));

    const auto wellOf = [this, index] {
        ImageEditorViewModel& vm = editorView_.viewModel();
        ImageEditorColorWell well;
        well.color = {[&vm, index] {
                          const auto stops = activeGradientOverlayStops(vm);
                          return index >= 0 && std::size_t(index) < stops.size() ? stops[std::size_t(index)].color()
                                                                                 : RGBAColor::clear();
                      },
                      [&vm](const RGBAColor& color) { updateGradientOverlayStopColor(vm, color); }};
        well.accessibilityIdentifier = QStringLiteral("image-editor-gradient-overlay-canvas-stop-color-") + QString::number(index);
        well.accessibilityLabel = L10n::format(QStringLiteral("imageEditor.properties.shapeGradientStopColor"), index + 1);
        well.onEditingBegan = [this, index] {
            if (editorView_.state().selectedGradientOverlayStopIndex != index)
                return false;
            return beginGradientOverlayStopColorEdit(editorView_.viewModel(), index);
        };
        well.onEditingEnded = [this] { endGradientOverlayStopColorEdit(editorView_.viewModel()); };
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
    ImageEditorPercentageField* position = nullptr;
    if (built->showsPosition) {
        position = new ImageEditorPercentageField(
            L10n::string(QStringLiteral("imageEditor.option.gradientOverlayStopPosition")), built->shownPosition,
            QStringLiteral("image-editor-gradient-overlay-canvas-stop-position-") + suffix,
            [this, index](double value) {
                ImageEditorView& view = editorView_;
                view.updateState([&](ImageEditorViewState& state) {
                    commitGradientOverlayStopPositionField(view.viewModel(), state, index, value);
                });
            },
            this);
        add(position);
    }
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
    if (!built)
        return;
    const int index = built->lowerStopIndex;
    add(Controls::separator(this));
    auto* field = new ImageEditorPercentageField(
        L10n::string(QStringLiteral("imageEditor.option.gradientOverlayMidpoint")), built->midpoint,
        QStringLiteral("image-editor-gradient-overlay-canvas-midpoint-position-") + QString::number(index),
        [&viewModel, index](double value) { setGradientOverlayMidpoint(viewModel, index, value); }, this);
    add(field);
    updates_.add([this, field] {
        if (const auto current = gradientOverlayMidpointField(editorView_.viewModel(), editorView_.state()))
            field->setNormalizedValue(current->midpoint);
    });
}

// --- patch -------------------------------------------------------------------------

void ImageEditorToolOptionsContent::buildPatchRow()
{
    ImageEditorViewModel& viewModel = editorView_.viewModel();
    auto& settings = viewModel.selectionSettings;
    add(Controls::segmented(this, updates_,
                            {QStringLiteral("imageEditor.option.patchMode"), QStringLiteral("imageEditor.option.patchMode"),
                             QStringLiteral("image-editor-patch-mode")},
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
    add(Controls::checkbox(
        this, updates_,
        {QStringLiteral("imageEditor.option.colorSamplerIgnoreAdjustments"),
         QStringLiteral("imageEditor.option.patchIgnoreAdjustments.help"),
         QStringLiteral("image-editor-patch-ignore-adjustments"), true},
        bind(settings.patchIgnoresAdjustmentLayers),
        [&settings] { return settings.patchSampleSource.get() != ImageEditorCloneSampleSource::currentLayer; }));
    add(Controls::intStepper(this, updates_,
                   {QString(), QStringLiteral("imageEditor.option.patchDiffusion.help"),
                    QStringLiteral("image-editor-patch-diffusion")},
                   [](int value) { return L10n::format(QStringLiteral("imageEditor.option.patchDiffusionValue"), value); },
                   bindInt(settings.patchDiffusion), 1, 7));
    buildPatchPatternMenu();
}

void ImageEditorToolOptionsContent::buildPatchPatternMenu()
{
    ImageEditorViewModel& viewModel = editorView_.viewModel();
    auto& settings = viewModel.selectionSettings;
    QToolButton* menu = menuButton(this, QStringLiteral("image-editor-patch-pattern-menu"),
                                   QStringLiteral("imageEditor.option.patchPattern.help"));
    menu->setIcon(whiteSymbol(QStringLiteral("square.grid.2x2")));
    updates_.add([menu, &viewModel] { menu->setText(patchPatternSummary(viewModel)); });

    // The menu's controls sit in one panel; their refreshers join the bar's.
    auto* panel = new QWidget(menu);
    panel->setObjectName(QStringLiteral("image-editor-patch-pattern-panel"));
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(12, 8, 12, 8);
    column->setSpacing(6);
    auto field = [&settings](double ImageEditorPatternFillContent::*member) {
        return ControlBinding<double>{[&settings, member] { return settings.patchPatternContent.get().*member; },
                                      [&settings, member](const double& value) {
                                          settings.patchPatternContent.modify(
                                              [&](ImageEditorPatternFillContent& content) { content.*member = value; });
                                      }};
    };
    auto flag = [&settings](bool ImageEditorPatternFillContent::*member) {
        return ControlBinding<bool>{[&settings, member] { return settings.patchPatternContent.get().*member; },
                                    [&settings, member](const bool& value) {
                                        settings.patchPatternContent.modify(
                                            [&](ImageEditorPatternFillContent& content) { content.*member = value; });
                                    }};
    };
    auto valueText = [](const char* key, double scale) {
        return [key, scale](double value) {
            return L10n::format(QString::fromLatin1(key), static_cast<qint64>(std::round(value * scale)));
        };
    };
    auto heading = [panel, column](const char* key) {
        QLabel* label = Controls::label(panel, L10n::string(QString::fromLatin1(key)), true);
        column->addWidget(label);
    };
    heading("imageEditor.section.patchPatternAppearance");
    column->addWidget(Controls::picker(
        panel, updates_, {QStringLiteral("imageEditor.option.patchPattern"), QString(), QString()},
        Controls::enumItems<ImageEditorPatternOverlayKind>(),
        {[&settings] { return static_cast<int>(settings.patchPatternContent.get().kind); },
         [&settings](const int& tag) {
             settings.patchPatternContent.modify([tag](ImageEditorPatternFillContent& content) {
                 content.kind = static_cast<ImageEditorPatternOverlayKind>(tag);
             });
         }}));
    column->addWidget(Controls::stepper(panel, updates_,
                                        {QString(), QString(), QStringLiteral("image-editor-patch-pattern-opacity")},
                                        valueText("imageEditor.option.patchPatternOpacityValue", 100),
                                        field(&ImageEditorPatternFillContent::opacity), 0.05, 1.0, 0.05));
    std::vector<Controls::PickerItem> blendModes;
    for (ImageEditorBlendMode mode : layerBlendModes())
        blendModes.push_back({title(mode), static_cast<int>(mode)});
    column->addWidget(Controls::picker(panel, updates_,
                                       {QStringLiteral("imageEditor.option.patchPatternBlendMode"), QString(),
                                        QStringLiteral("image-editor-patch-pattern-blend-mode")},
                                       blendModes, bindEnum(settings.patchPatternBlendMode)));
    column->addWidget(Controls::picker(
        panel, updates_,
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
    column->addWidget(Controls::stepper(panel, updates_,
                                        {QString(), QString(), QStringLiteral("image-editor-patch-pattern-scale")},
                                        valueText("imageEditor.option.patchPatternScaleValue", 1),
                                        field(&ImageEditorPatternFillContent::scale), 6, 64, 1));
    column->addWidget(Controls::checkbox(
        panel, updates_,
        {QStringLiteral("imageEditor.option.patchPatternLinkAxisScales"), QString(),
         QStringLiteral("image-editor-patch-pattern-link-axis-scales")},
        {[&settings] { return settings.patchPatternContent.get().linksAxisScales; },
         [&viewModel](const bool& links) { setPatchPatternLinksAxisScales(viewModel, links); }}));
    column->addWidget(Controls::stepper(
        panel, updates_, {QString(), QString(), QStringLiteral("image-editor-patch-pattern-scale-x")},
        valueText("imageEditor.option.patchPatternScaleXValue", 100),
        {[&settings] { return settings.patchPatternContent.get().scaleX; },
         [&viewModel](const double& value) { setPatchPatternScaleX(viewModel, value); }},
        0.25, 4, 0.05));
    column->addWidget(Controls::stepper(
        panel, updates_, {QString(), QString(), QStringLiteral("image-editor-patch-pattern-scale-y")},
        valueText("imageEditor.option.patchPatternScaleYValue", 100),
        {[&settings] { return settings.patchPatternContent.get().scaleY; },
         [&viewModel](const double& value) { setPatchPatternScaleY(viewModel, value); }},
        0.25, 4, 0.05));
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
    updates_.add([resetOffset, &settings] {
        const ImageEditorPatternFillContent& content = settings.patchPatternContent.get();
        resetOffset->setEnabled(content.offsetX != 0 || content.offsetY != 0);
    });
    column->addWidget(resetOffset);
    auto* resetTransform = new EditorButtonSurface(EditorTextButtonStyle{}, panel);
    resetTransform->setObjectName(QStringLiteral("image-editor-patch-pattern-reset-transform"));
    resetTransform->setText(L10n::string(QStringLiteral("imageEditor.action.patchPatternResetTransform")));
    connect(resetTransform, &QAbstractButton::clicked, resetTransform,
            [&viewModel] { resetPatchPatternTransform(viewModel); });
    updates_.add(
        [resetTransform, &viewModel] { resetTransform->setEnabled(!isPatchPatternTransformIdentity(viewModel)); });
    column->addWidget(resetTransform);

    heading("imageEditor.section.patchPatternApplication");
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
    usePattern->setFocusPolicy(Qt::NoFocus);
    connect(usePattern, &QAbstractButton::clicked, usePattern, [menu, &viewModel] {
        // The menu closes first, so the patched canvas shows at once.
        menu->menu()->hide();
        patchSelectionWithPattern(viewModel);
    });
    updates_.add([usePattern, &viewModel] { usePattern->setEnabled(canFillSelection(viewModel)); });
    column->addWidget(usePattern);
    auto* action = new QWidgetAction(menu->menu());
    action->setDefaultWidget(panel);
    menu->menu()->addAction(action);
    add(menu);
}

// --- retouch rows --------------------------------------------------------------------

void ImageEditorToolOptionsContent::buildPressureSizeToggle(const QString& helpKey, const QString& identifier)
{
    ImageEditorViewModel& viewModel = editorView_.viewModel();
    add(Controls::checkbox(this, updates_, {QStringLiteral("imageEditor.option.pressureSize"), helpKey, identifier, true},
                           {[&viewModel] { return viewModel.brush.retouchPressureControlsSize.get(); },
                            [&viewModel](const bool& on) { setRetouchPressureControlsSize(viewModel, on); }}));
}

void ImageEditorToolOptionsContent::buildSpongeRow()
{
    ImageEditorViewModel& viewModel = editorView_.viewModel();
    auto* picker = new QWidget(this);
    const QString help = L10n::format(QStringLiteral("imageEditor.option.spongeMode.help"),
                                      title(ImageEditorSpongeMode::saturate), shiftOptionKey(Qt::Key_S),
                                      title(ImageEditorSpongeMode::desaturate), shiftOptionKey(Qt::Key_D));
    Controls::applyTexts(*picker, {QStringLiteral("imageEditor.option.spongeMode"), QString(),
                                   QStringLiteral("image-editor-sponge-mode")});
    picker->setToolTip(help);
    picker->setAccessibleDescription(help);
    picker->setFixedWidth(132);
    auto* layout = new QHBoxLayout(picker);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* group = new QButtonGroup(picker);
    for (ImageEditorSpongeMode mode : allCases<ImageEditorSpongeMode>()) {
        auto* segment = new QPushButton(title(mode), picker);
        segment->setObjectName(QStringLiteral("image-editor-sponge-mode-") + toString(mode));
        segment->setCheckable(true);
        segment->setFocusPolicy(Qt::NoFocus);
        segment->setFont(editorSystemFont(11, QFont::Medium));
        group->addButton(segment, static_cast<int>(mode));
        layout->addWidget(segment, 1);
    }
    connect(group, &QButtonGroup::idClicked, picker,
            [&viewModel](int id) { viewModel.brush.spongeMode = static_cast<ImageEditorSpongeMode>(id); });
    updates_.add([group, &viewModel] {
        const QSignalBlocker blocker(group);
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
    QComboBox* range = Controls::picker(this, updates_,
                                        {QStringLiteral("imageEditor.option.toneRange"), QString(),
                                         QStringLiteral("image-editor-tone-range")},
                                        Controls::enumItems<ImageEditorToneRange>(), bindEnum(viewModel.brush.toneRange),
                                        116);
    const QString help = L10n::format(QStringLiteral("imageEditor.option.toneRange.help"),
                                      title(ImageEditorToneRange::shadows), shiftOptionKey(Qt::Key_S),
                                      title(ImageEditorToneRange::midtones), shiftOptionKey(Qt::Key_M),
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
                           {QStringLiteral("imageEditor.option.airbrush"), QStringLiteral("imageEditor.option.airbrush.help"),
                            QStringLiteral("image-editor-tone-airbrush")},
                           bind(viewModel.brush.toneBrushAirbrushEnabled)));
    buildPressureSizeToggle(QStringLiteral("imageEditor.option.tonePressureSize.help"),
                            QStringLiteral("image-editor-tone-pressure-size"));
}

void ImageEditorToolOptionsContent::buildSmudgeRow()
{
    ImageEditorViewModel& viewModel = editorView_.viewModel();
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

void ImageEditorToolOptionsContent::buildRetouchPressureSensitivity()
{
    ImageEditorViewModel& viewModel = editorView_.viewModel();
    auto& sensitivity = viewModel.brush.retouchPressureSensitivity;
    QToolButton* menu = menuButton(this, QStringLiteral("image-editor-retouch-pressure-sensitivity"),
                                   QStringLiteral("imageEditor.option.retouchPressureSensitivity.help"));
    menu->setIcon(whiteSymbol(QStringLiteral("slider.horizontal.3")));
    menu->setAccessibleName(L10n::string(QStringLiteral("imageEditor.option.pressureSensitivity")));
    // A value between the presets checks none of them.
    auto* presets = new QActionGroup(menu);
    presets->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    for (int preset : {0, 25, 50, 75, 100}) {
        QAction* action = menu->menu()->addAction(L10n::format(QStringLiteral("imageEditor.option.percentPreset"), preset));
        action->setObjectName(QStringLiteral("image-editor-retouch-pressure-preset-") + QString::number(preset));
        action->setCheckable(true);
        action->setData(preset);
        presets->addAction(action);
        connect(action, &QAction::triggered, menu,
                [&viewModel, preset] { setRetouchPressureSensitivity(viewModel, double(preset)); });
    }
    updates_.add([menu, presets, &sensitivity] {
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
    auto* readout = new ImageEditorStylusReadout(editorView_, this);
    add(readout);
}

// --- text ----------------------------------------------------------------------------

void ImageEditorToolOptionsContent::buildTextRow()
{
    ImageEditorViewModel& viewModel = editorView_.viewModel();
    auto* family = makeFontFamilyPicker(this, updates_, viewModel);
    family->setFixedWidth(190);
    add(family);
    auto& textSize = viewModel.textTool.textSize;
    add(Controls::intStepper(this, updates_, {QString(), QString(), QStringLiteral("image-editor-text-size")},
                   [](int value) { return L10n::format(QStringLiteral("imageEditor.properties.textSizeValue"), value); },
                   {[&textSize] { return Layout::textSizeStepperValue(textSize.get()); },
                    [this, &textSize](const int& value) {
                        textSize = static_cast<double>(value);
                        applyTextControlsToSelection(editorView_);
                    }},
                   static_cast<int>(ImageEditorTextContent::minimumFontSize),
                   static_cast<int>(ImageEditorTextContent::maximumFontSize)));
}

// --- sliders -------------------------------------------------------------------------

void ImageEditorToolOptionsContent::buildSliders(Element element, Tool tool)
{
    ImageEditorViewModel& viewModel = editorView_.viewModel();
    const int width = Layout::optionSliderWidth(tool);
    switch (element) {
    case Element::sizeSlider:
        add(Controls::slider(this, updates_, Layout::sizeSlider(), bind(viewModel.brush.brushSize), width,
                             QStringLiteral("image-editor-option-size")));
        return;
    case Element::hardnessSlider:
        add(Controls::slider(this, updates_, Layout::hardnessSlider(), bind(viewModel.brush.hardness), width,
                             QStringLiteral("image-editor-option-hardness")));
        return;
    case Element::opacitySlider:
        add(Controls::slider(this, updates_, Layout::strengthSlider(tool), bind(viewModel.brush.opacity), width,
                             QStringLiteral("image-editor-option-opacity")));
        return;
    case Element::featherSlider:
        add(Controls::slider(this, updates_, Layout::featherSlider(), bind(viewModel.selectionSettings.feather), width,
                             QStringLiteral("image-editor-option-feather")));
        return;
    case Element::toleranceSlider:
        add(Controls::slider(this, updates_, Layout::toleranceSlider(), bind(viewModel.selectionSettings.tolerance),
                             width, QStringLiteral("image-editor-option-tolerance")));
        return;
    default:
        return;
    }
}

// --- painting tools --------------------------------------------------------------------

void ImageEditorToolOptionsContent::buildPaintRows(Element element, Tool tool)
{
    ImageEditorViewModel& viewModel = editorView_.viewModel();
    auto& brush = viewModel.brush;
    auto blendItems = [](const std::vector<ImageEditorBlendMode>& modes) {
        std::vector<Controls::PickerItem> items;
        for (ImageEditorBlendMode mode : modes)
            items.push_back({title(mode), static_cast<int>(mode)});
        return items;
    };
    switch (element) {
    case Element::paintBlendModePicker:
        add(Controls::picker(this, updates_,
                             {QStringLiteral("imageEditor.option.paintBlendMode"),
                              QStringLiteral("imageEditor.option.paintBlendMode.help"),
                              QStringLiteral("image-editor-paint-blend-mode")},
                             blendItems(paintBlendModes()),
                             {[&brush] { return static_cast<int>(brush.paintBlendMode.get()); },
                              [&viewModel](const int& tag) {
                                  setPaintBlendMode(viewModel, static_cast<ImageEditorBlendMode>(tag));
                              }},
                             132));
        return;
    case Element::paintAirbrushToggle: {
        auto* airbrush = new EditorButtonSurface(EditorIconButtonStyle{}, this);
        airbrush->setObjectName(QStringLiteral("image-editor-paint-airbrush"));
        airbrush->setCheckable(true);
        airbrush->setIcon(whiteSymbol(QStringLiteral("wind")));
        airbrush->setIconSize(QSize(14, 14));
        airbrush->setFixedSize(26, 26);
        airbrush->setToolTip(L10n::string(QStringLiteral("imageEditor.option.paintAirbrush.help")));
        airbrush->setAccessibleName(L10n::string(QStringLiteral("imageEditor.option.paintAirbrush")));
        connect(airbrush, &QAbstractButton::clicked, airbrush,
                [&viewModel](bool on) { setPaintAirbrushEnabled(viewModel, on); });
        updates_.add([airbrush, &brush] {
            const QSignalBlocker blocker(airbrush);
            airbrush->setChecked(brush.paintAirbrushEnabled.get());
            airbrush->setButtonStyle(EditorIconButtonStyle{brush.paintAirbrushEnabled.get()});
        });
        add(airbrush);
        return;
    }
    case Element::pencilAutoEraseToggle:
        add(Controls::checkbox(this, updates_,
                               {QStringLiteral("imageEditor.option.pencilAutoErase"),
                                QStringLiteral("imageEditor.option.pencilAutoErase.help"),
                                QStringLiteral("image-editor-pencil-auto-erase"), true},
                               {[&brush] { return brush.pencilAutoEraseEnabled.get(); },
                                [&viewModel](const bool& on) { setPencilAutoEraseEnabled(viewModel, on); }}));
        return;
    case Element::brushOptionGroup: {
        auto* group = new QWidget(this);
        group->setObjectName(QStringLiteral("image-editor-brush-option-group"));
        auto* layout = new QHBoxLayout(group);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(8);
        layout->addWidget(makeBrushPresetMenuButton(group, updates_, editorView_));
        addBrushOptionMenus(*layout, group, updates_, viewModel, tool, false);
        const int width = Layout::optionSliderWidth(tool);
        layout->addWidget(Controls::slider(group, updates_, Layout::brushFlowSlider(), bind(brush.brushFlow), width,
                                           QStringLiteral("image-editor-brush-flow")));
        layout->addWidget(Controls::slider(group, updates_, Layout::brushSpacingSlider(), bind(brush.brushSpacing),
                                           width, QStringLiteral("image-editor-brush-spacing")));
        addBrushOptionMenus(*layout, group, updates_, viewModel, tool, true);
        add(group);
        return;
    }
    case Element::historyBrushOptions: {
        add(Controls::picker(this, updates_,
                             {QStringLiteral("imageEditor.option.historyBrushBlendMode"),
                              QStringLiteral("imageEditor.option.historyBrushBlendMode"),
                              QStringLiteral("image-editor-history-brush-blend-mode")},
                             blendItems(layerBlendModes()),
                             {[&brush] { return static_cast<int>(brush.historyBrushBlendMode.get()); },
                              [&viewModel](const int& tag) {
                                  setHistoryBrushBlendMode(viewModel, static_cast<ImageEditorBlendMode>(tag));
                              }},
                             132));
        auto* source = new QWidget(this);
        source->setObjectName(QStringLiteral("image-editor-history-brush-source"));
        source->setToolTip(L10n::string(QStringLiteral("imageEditor.tool.historyBrush.sourceHelp")));
        auto* layout = new QHBoxLayout(source);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(4);
        layout->addWidget(
            Controls::label(source, L10n::string(QStringLiteral("imageEditor.selectionFill.historySource")), true, 10));
        QLabel* name = Controls::label(source, QString(), false, 10);
        name->setObjectName(QStringLiteral("image-editor-history-brush-source-name"));
        layout->addWidget(name);
        updates_.add([name, &viewModel] { name->setText(historyFillSourceTitle(viewModel)); });
        add(source);
        return;
    }
    case Element::eraseToHistoryToggle:
        add(Controls::checkbox(this, updates_,
                               {QStringLiteral("imageEditor.option.eraseToHistory"),
                                QStringLiteral("imageEditor.option.eraseToHistory.help"),
                                QStringLiteral("image-editor-erase-to-history")},
                               bind(brush.eraserErasesToHistory),
                               [&viewModel] { return canPaintFromHistorySource(viewModel); }));
        return;
    default:
        return;
    }
}

void ImageEditorToolOptionsContent::buildSelectionToggles(Element element)
{
    ImageEditorViewModel& viewModel = editorView_.viewModel();
    const bool isBucket = element == Element::paintBucketContiguousToggle;
    add(Controls::checkbox(this, updates_,
                           {QStringLiteral("imageEditor.option.contiguous"), QString(),
                            isBucket ? QStringLiteral("image-editor-paint-bucket-contiguous")
                                     : QStringLiteral("image-editor-magic-wand-contiguous")},
                           bind(isBucket ? viewModel.selectionSettings.isPaintBucketContiguous
                                         : viewModel.selectionSettings.isMagicWandContiguous)));
}

// --- clone stamp and healing brush -----------------------------------------------------

void ImageEditorToolOptionsContent::buildSourceSamplingControls(bool isHealing)
{
    ImageEditorViewModel& viewModel = editorView_.viewModel();
    auto& colors = viewModel.colors;
    const QString prefix = isHealing ? QStringLiteral("image-editor-healing") : QStringLiteral("image-editor-clone");
    auto& aligned = isHealing ? colors.isHealingBrushAligned : colors.isCloneStampAligned;
    auto& source = isHealing ? colors.healingBrushSampleSource : colors.cloneStampSampleSource;
    auto& ignores = isHealing ? colors.healingBrushIgnoresAdjustmentLayers : colors.cloneStampIgnoresAdjustmentLayers;
    const bool showsAligned = !isHealing || colors.healingBrushMode.get() == ImageEditorHealingBrushMode::source;
    if (showsAligned)
        add(Controls::checkbox(this, updates_,
                               {QStringLiteral("imageEditor.option.cloneAligned"), QString(), prefix + QStringLiteral("-aligned")},
                               bind(aligned)));
    add(Controls::picker(this, updates_,
                         {QStringLiteral("imageEditor.option.cloneSampleSource"), QString(), prefix + QStringLiteral("-sample-source")},
                         Controls::enumItems<ImageEditorCloneSampleSource>(), bindEnum(source), 150));
    add(Controls::checkbox(this, updates_,
                           {QStringLiteral("imageEditor.option.colorSamplerIgnoreAdjustments"), QString(),
                            prefix + QStringLiteral("-ignore-adjustments")},
                           bind(ignores),
                           [&source] { return source.get() != ImageEditorCloneSampleSource::currentLayer; }));
    if (showsAligned) {
        auto* pick = new EditorButtonSurface(EditorTextButtonStyle{}, this);
        pick->setObjectName(prefix + QStringLiteral("-pick"));
        pick->setText(L10n::string(isHealing ? QStringLiteral("imageEditor.action.healingSourcePick")
                                             : QStringLiteral("imageEditor.action.cloneSourcePick")));
        pick->setToolTip(pick->text());
        connect(pick, &QAbstractButton::clicked, pick, [&viewModel, isHealing] {
            if (isHealing)
                beginSettingHealingSource(viewModel);
            else
                beginSettingCloneSource(viewModel);
        });
        add(pick);
    }
}

void ImageEditorToolOptionsContent::buildCloneStampOptions()
{
    ImageEditorViewModel& viewModel = editorView_.viewModel();
    auto& colors = viewModel.colors;
    // Source slotPicker: the number and a dot that is filled while the slot has
    // a source.
    auto* slotPicker = new QWidget(this);
    Controls::applyTexts(*slotPicker, {QStringLiteral("imageEditor.option.cloneSourceSlot"),
                                  QString(),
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
        slotGroup->addButton(segment, index);
        slotRow->addWidget(segment, 1);
    }
    connect(slotGroup, &QButtonGroup::idClicked, slotPicker,
            [&viewModel](int index) { selectCloneSourceSlot(viewModel, index); });
    updates_.add([slotGroup, &viewModel, &colors] {
        const QSignalBlocker blocker(slotGroup);
        for (QAbstractButton* button : slotGroup->buttons()) {
            const int index = slotGroup->id(button);
            const bool populated = cloneSourceSlotHasSource(viewModel, index);
            button->setText(QString::number(index + 1) + (populated ? QStringLiteral("●") : QStringLiteral("○")));
            button->setAccessibleName(L10n::format(populated
                                                       ? QStringLiteral("imageEditor.accessibility.cloneSourceSlotPopulated")
                                                       : QStringLiteral("imageEditor.accessibility.cloneSourceSlotEmpty"),
                                                   index + 1));
            button->setChecked(index == colors.activeCloneSourceSlotIndex.get());
        }
    });
    add(slotPicker);

    const int width = Layout::optionSliderWidth(ImageEditorTool::cloneStamp);
    auto percent = [](const char* key, double minimum, double maximum, double step, const char* suffix) {
        return Layout::SliderSpec{QString::fromLatin1(key), minimum, maximum, step, QString::fromUtf8(suffix), 1, 42};
    };
    add(Controls::slider(this, updates_, percent("imageEditor.option.cloneSourceScaleWidth", 25, 400, 1, "%"),
                         {[&viewModel] { return cloneSourceSlot(viewModel).horizontalScalePercent; },
                          [&viewModel](const double& v) { setCloneSourceHorizontalScalePercent(viewModel, v); }},
                         width, QStringLiteral("image-editor-clone-source-scale-width")));
    add(Controls::checkbox(this, updates_,
                           {QStringLiteral("imageEditor.option.cloneSourceScaleLink"), QString(),
                            QStringLiteral("image-editor-clone-source-scale-link")},
                           {[&viewModel] { return cloneSourceSlot(viewModel).scalesLinked; },
                            [&viewModel](const bool& on) { setCloneSourceScalesLinked(viewModel, on); }}));
    add(Controls::slider(this, updates_, percent("imageEditor.option.cloneSourceScaleHeight", 25, 400, 1, "%"),
                         {[&viewModel] { return cloneSourceSlot(viewModel).verticalScalePercent; },
                          [&viewModel](const double& v) { setCloneSourceVerticalScalePercent(viewModel, v); }},
                         width, QStringLiteral("image-editor-clone-source-scale-height")));
    add(Controls::slider(this, updates_, percent("imageEditor.option.cloneSourceRotation", -180, 180, 1, "°"),
                         {[&viewModel] { return cloneSourceSlot(viewModel).rotationDegrees; },
                          [&viewModel](const double& v) { setCloneSourceRotationDegrees(viewModel, v); }},
                         width, QStringLiteral("image-editor-clone-source-rotation")));

    add(Controls::checkbox(this, updates_,
                           {QStringLiteral("imageEditor.option.cloneSourceShowOverlay"), QString(),
                            QStringLiteral("image-editor-clone-source-show-overlay")},
                           bind(colors.cloneStampShowsOverlay)));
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
    updates_.add([opacity, overlayOn] { opacity->setEnabled(overlayOn()); });
    add(opacity);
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
    updates_.add([reset, &viewModel] { reset->setEnabled(!cloneSourceSlot(viewModel).hasIdentityTransform()); });
    add(reset);
    EditorButtonSurface* clear =
        iconAction("xmark.circle", "imageEditor.action.cloneSourceClear", "image-editor-clone-source-clear");
    connect(clear, &QAbstractButton::clicked, clear, [&viewModel] { clearCloneSource(viewModel); });
    updates_.add([clear, &viewModel] { clear->setEnabled(cloneSourceSlot(viewModel).sourcePoint.has_value()); });
    add(clear);
    buildSourceSamplingControls(false);
}

void ImageEditorToolOptionsContent::buildHealingBrushOptions()
{
    ImageEditorViewModel& viewModel = editorView_.viewModel();
    auto& colors = viewModel.colors;
    add(Controls::picker(this, updates_,
                         {QStringLiteral("imageEditor.option.healingMode"), QStringLiteral("imageEditor.option.healingMode"),
                          QStringLiteral("image-editor-healing-mode")},
                         Controls::enumItems<ImageEditorHealingBrushMode>(), bindEnum(colors.healingBrushMode), 116));
    add(Controls::intStepper(this, updates_,
                   {QString(), QStringLiteral("imageEditor.option.healingDiffusion.help"),
                    QStringLiteral("image-editor-healing-diffusion")},
                   [](int value) { return L10n::format(QStringLiteral("imageEditor.option.healingDiffusionValue"), value); },
                   bindInt(colors.healingBrushDiffusion), 1, 7));
    buildSourceSamplingControls(true);
}

// --- colour sampler ----------------------------------------------------------------------

void ImageEditorToolOptionsContent::buildColorSamplerOptions(Tool tool)
{
    ImageEditorViewModel& viewModel = editorView_.viewModel();
    auto& readouts = viewModel.readouts;
    auto group = [this](const QString& captionKey, QWidget* picker) {
        auto* box = new QWidget(this);
        auto* layout = new QHBoxLayout(box);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(4);
        layout->addWidget(Controls::label(box, L10n::string(captionKey), true));
        picker->setParent(box);
        layout->addWidget(picker);
        add(box);
    };
    std::vector<Controls::PickerItem> sources;
    for (ImageEditorColorSamplerSource source : allCases<ImageEditorColorSamplerSource>())
        sources.push_back({shortTitle(source), static_cast<int>(source)});
    group(QStringLiteral("imageEditor.info.colorSampler.source"),
          Controls::picker(
              this, updates_,
              {QStringLiteral("imageEditor.info.colorSampler.source"), QString(),
               QStringLiteral("image-editor-color-sampling-source")},
              sources,
              {[&viewModel] { return static_cast<int>(effectiveColorSamplerSource(viewModel)); },
               [&viewModel](const int& tag) {
                   setColorSamplerSource(viewModel, static_cast<ImageEditorColorSamplerSource>(tag));
               }},
              0, {},
              [&viewModel](int tag) {
                  return isColorSamplerSourceAvailable(viewModel, static_cast<ImageEditorColorSamplerSource>(tag));
              }));
    std::vector<Controls::PickerItem> sizes;
    for (ImageEditorColorSamplerSampleSize size : allCases<ImageEditorColorSamplerSampleSize>())
        sizes.push_back({shortTitle(size), static_cast<int>(size)});
    group(QStringLiteral("imageEditor.info.colorSampler.sampleSize"),
          Controls::picker(this, updates_,
                           {QStringLiteral("imageEditor.info.colorSampler.sampleSize"), QString(),
                            QStringLiteral("image-editor-color-sampling-size")},
                           sizes,
                           {[&readouts] { return static_cast<int>(readouts.selectedColorSamplerSampleSize.get()); },
                            [&viewModel](const int& tag) {
                                setColorSamplerSampleSize(viewModel, static_cast<ImageEditorColorSamplerSampleSize>(tag));
                            }}));
    add(Controls::checkbox(this, updates_,
                           {QStringLiteral("imageEditor.option.colorSamplerIgnoreAdjustments"), QString(),
                            QStringLiteral("image-editor-color-sampling-ignore-adjustments")},
                           {[&readouts] { return readouts.colorSamplerIgnoresAdjustmentLayers.get(); },
                            [&viewModel](const bool& value) { setColorSamplerIgnoresAdjustmentLayers(viewModel, value); }}));
    if (tool == Tool::eyedropper)
        add(Controls::checkbox(this, updates_,
                               {QStringLiteral("imageEditor.option.eyedropperSamplingRing"), QString(),
                                QStringLiteral("image-editor-eyedropper-sampling-ring")},
                               bind(viewModel.colors.eyedropperShowsSamplingRing)));
}

void ImageEditorToolOptionsContent::buildClearColorSamplers()
{
    auto* clear = new EditorButtonSurface(EditorTextButtonStyle{}, this);
    clear->setObjectName(QStringLiteral("image-editor-color-sampler-clear"));
    clear->setText(L10n::string(QStringLiteral("imageEditor.action.colorSamplerClear")));
    clear->setToolTip(clear->text());
    connect(clear, &QAbstractButton::clicked, clear, [this] { editorView_.clearColorSamplers(); });
    updates_.add([clear, this] { clear->setEnabled(!editorView_.viewModel().colors.colorSamplerPoints.get().empty()); });
    add(clear);
}

void ImageEditorToolOptionsContent::buildUndoRedoButtons()
{
    addUndoRedoButtons(*row_, strip_, editorView_, updates_);
}

// --- component library row ----------------------------------------------------------------

ImageEditorComponentLibraryModeBar::ImageEditorComponentLibraryModeBar(ImageEditorView& editorView, QWidget* parent)
    : QWidget(parent)
    , editorView_(editorView)
    , modeLabel_(new QLabel(this))
    , subtitle_(new QLabel(this))
    , divider_(Controls::separator(this))
    , kindTitle_(new QLabel(this))
{
    setObjectName(QStringLiteral("nilt-component-library-mode-bar"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    auto* mode = new QWidget(this);
    mode->setObjectName(QStringLiteral("image-editor-component-library-mode"));
    mode->setFixedWidth(132);
    auto* modeRow = new QHBoxLayout(mode);
    modeRow->setContentsMargins(0, 0, 0, 0);
    modeRow->setSpacing(6);
    auto* icon = new QLabel(mode);
    icon->setPixmap(niltSymbolPixmap(systemImage(NiltLeftSidebarTab::components), QSize(14, 14), Qt::white,
                                     devicePixelRatioF()));
    modeRow->addWidget(icon);
    modeLabel_->setParent(mode);
    modeLabel_->setText(title(NiltLeftSidebarTab::components));
    modeLabel_->setFont(editorSystemFont(12, QFont::DemiBold));
    modeRow->addWidget(modeLabel_, 1);
    row->addWidget(mode);
    subtitle_->setObjectName(QStringLiteral("image-editor-component-library-hint"));
    subtitle_->setText(L10n::string(QStringLiteral("nilt.componentLibrary.subtitle")));
    subtitle_->setFont(editorSystemFont(11));
    QPalette dim = subtitle_->palette();
    dim.setColor(QPalette::WindowText, ImageEditorTheme::qColor(ImageEditorTheme::secondaryText()));
    subtitle_->setPalette(dim);
    row->addWidget(subtitle_);
    row->addWidget(divider_);
    kindTitle_->setObjectName(QStringLiteral("image-editor-selected-component"));
    kindTitle_->setFont(editorSystemFont(11, QFont::DemiBold));
    row->addWidget(kindTitle_);
    addUndoRedoButtons(*row, this, editorView_, updates_);
    refresh();
}

void ImageEditorComponentLibraryModeBar::refresh()
{
    const NiltWorkspaceInputMode mode = workspaceInputMode(editorView_.viewModel());
    const std::optional<NiltComponentKind> kind =
        mode.kind == NiltWorkspaceInputMode::Case::componentLibrary ? mode.componentKind : std::nullopt;
    if (QWidget* label = findChild<QWidget*>(QStringLiteral("image-editor-component-library-mode")))
        label->setProperty("accessibilityValue", kind ? toString(*kind) : toString(NiltLeftSidebarTab::components));
    subtitle_->setVisible(!kind);
    divider_->setVisible(kind.has_value());
    kindTitle_->setVisible(kind.has_value());
    if (kind) {
        kindTitle_->setText(L10n::string(QStringLiteral("nilt.component.") + toString(*kind)));
        kindTitle_->setProperty("accessibilityValue", toString(*kind));
    }
    updates_.run();
}

} // namespace nilt
