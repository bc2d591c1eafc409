#include "ui/inspector/sections/ImageEditorLayerStyleSection.h"

#include "commands/NiltLayerStyleMenuItems.h"
#include "document/ImageEditorDocument.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/styles/ImageEditorLayerStyleBuiltInPresetCatalog.h"
#include "editor/styles/ImageEditorLayerStylePreset.h"
#include "platform/EnumNames.h"
#include "platform/L10n.h"
#include "styles/ImageEditorLayerStyleCommands.h"
#include "styles/ImageEditorLayerStyleSettingEdits.h"
#include "styles/ImageEditorLayerStyleTargets.h"
#include "styles/ImageEditorLayerStyleValueReaders.h"
#include "ui/commands/NiltMenuPopulation.h"
#include "ui/icons/NiltSymbolIcons.h"
#include "ui/inspector/sections/ImageEditorGradientOverlayStopsEditor.h"
#include "ui/inspector/sections/ImageEditorStyleRowWidgets.h"
#include "ui/workspace/ImageEditorPointerReadoutRefresh.h"
#include "workspace/ImageEditorTheme.h"

#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <type_traits>

namespace nilt {

namespace {

using ViewModel = ImageEditorViewModel;
namespace Settings = ImageEditorLayerStyleSettings;

QString key(const char* text) { return QString::fromLatin1(text); }

// "imageEditor.properties.<key><suffix>" unless the setting names its own.
template <typename Setting>
QString styleRowTextKey(const Setting& setting, const char* suffix = "")
{
    return setting.textKey ? key(setting.textKey)
                           : QStringLiteral("imageEditor.properties.") + key(setting.key) + key(suffix);
}

// "image-editor-layer-style-" and the key in kebab case, unless the setting
// names its own.
template <typename Setting>
QString styleRowIdentifier(const Setting& setting)
{
    if (setting.identifier)
        return key(setting.identifier);
    QString identifier = QStringLiteral("image-editor-layer-style-");
    for (const QChar c : key(setting.key)) {
        if (c.isUpper())
            identifier += u'-';
        identifier += c.toLower();
    }
    return identifier;
}

ImageEditorStyleStepperBinding stepperBinding(const ImageEditorLayerStyleNumber& setting)
{
    ImageEditorStyleStepperBinding binding;
    binding.valueKey = styleRowTextKey(setting, "Value");
    binding.identifier = styleRowIdentifier(setting);
    binding.minimum = setting.number.edited.lower;
    binding.maximum = setting.number.edited.upper;
    binding.step = setting.number.step;
    binding.displayScale = setting.displayScale;
    if (setting.reduced)
        binding.state = [&setting](const ViewModel& viewModel) { return layerStyleNumberState(viewModel, setting); };
    else
        binding.enabled = [](const ViewModel&) { return true; };
    binding.start = [&setting](const ViewModel& viewModel) { return activeLayerStyleNumber(viewModel, setting); };
    binding.set = [&setting](ViewModel& viewModel, double value) {
        (void)setLayerStyleNumber(viewModel, setting, value);
    };
    return binding;
}

// Adds the row to `layout` (the group's column or one of its lines) and its
// refresh to the group.
template <typename Row>
Row* place(ImageEditorStyleRowGroup* group, QBoxLayout* layout, Row* row)
{
    layout->addWidget(row);
    group->addRefresh([row] { row->refresh(); });
    return row;
}

QVBoxLayout* layerStyleSectionColumn(QWidget* widget)
{
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    return layout;
}

QBoxLayout* line(QVBoxLayout* parent)
{
    auto* line = new ImageEditorStyleRowLine;
    parent->addWidget(line);
    return line->rows();
}

void add(ImageEditorStyleRowGroup* group, QBoxLayout* layout, const ImageEditorLayerStyleNumber& setting)
{
    place(group, layout, new ImageEditorStyleStepperRow(group->viewModel(), stepperBinding(setting)));
}

void add(ImageEditorStyleRowGroup* group, QBoxLayout* layout, const ImageEditorLayerStyleColor& setting)
{
    ImageEditorStyleColorBinding binding;
    binding.labelKey = styleRowTextKey(setting);
    binding.identifier = styleRowIdentifier(setting);
    binding.shown = [&setting](const ViewModel& viewModel) { return activeLayerStyleColor(viewModel, setting); };
    if (setting.reduced)
        binding.state = [&setting](const ViewModel& viewModel) { return layerStyleColorState(viewModel, setting); };
    binding.set = [&setting](ViewModel& viewModel, const RGBAColor& color) {
        (void)setLayerStyleColor(viewModel, setting, color);
    };
    if (setting.foregroundFallback) {
        binding.foregroundButtonKey =
            QStringLiteral("imageEditor.action.") + key(setting.key) + QStringLiteral("FromForeground");
        binding.fromForeground = [&setting](ViewModel& viewModel) {
            (void)setLayerStyleColorFromForeground(viewModel, setting);
        };
    }
    place(group, layout, new ImageEditorStyleColorRow(group->viewModel(), std::move(binding)));
}

template <typename E>
void add(ImageEditorStyleRowGroup* group, QBoxLayout* layout, const ImageEditorLayerStyleChoice<E>& setting)
{
    std::vector<E> cases;
    if (setting.rule == ImageEditorLayerStyleChoiceRule::layerBlendMode) {
        if constexpr (std::is_same_v<E, ImageEditorBlendMode>)
            cases = layerBlendModes();
    } else {
        const auto all = allCases<E>();
        cases.assign(all.begin(), all.end());
    }
    ImageEditorStylePickerBinding binding = makeStylePickerBinding<E>(
        styleRowTextKey(setting), styleRowIdentifier(setting),
        [&setting](const ViewModel& viewModel) { return layerStyleChoiceState(viewModel, setting); },
        [&setting](ViewModel& viewModel, E value) { (void)setLayerStyleChoice(viewModel, setting, value); },
        std::move(cases));
    place(group, layout, new ImageEditorStylePickerRow(group->viewModel(), std::move(binding)));
}

// Light effects: the check box presses through the setter with the value
// the state the symbol shows asks for.
void add(ImageEditorStyleRowGroup* group, QBoxLayout* layout, const ImageEditorLayerStyleFlag& setting)
{
    ImageEditorStyleCheckBoxBinding binding{
        styleRowTextKey(setting), styleRowIdentifier(setting),
        [&setting](const ViewModel& viewModel) { return layerStyleFlagState(viewModel, setting); },
        [&setting](ViewModel& viewModel, bool on) { (void)setLayerStyleFlag(viewModel, setting, on); }};
    place(group, layout, new ImageEditorStyleCheckBoxRow(group->viewModel(), std::move(binding)));
}

template <typename... Settings>
void addAll(ImageEditorStyleRowGroup* group, QBoxLayout* layout, const Settings&... settings)
{
    (add(group, layout, settings), ...);
}

// Rows side by side while the column has room.
template <typename... Settings>
void addLine(ImageEditorStyleRowGroup* group, QVBoxLayout* layout, const Settings&... settings)
{
    addAll(group, line(layout), settings...);
}

QLabel* headerLabel(const QString& text)
{
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    font.setBold(true);
    font.setPointSizeF(11);
    label->setFont(font);
    label->setStyleSheet(
        QStringLiteral("color: %1;").arg(ImageEditorTheme::qColor(ImageEditorTheme::mutedText()).name(QColor::HexRgb)));
    return label;
}

// The preset menu: the same entries as the Layer menu's style presets,
// rebuilt each time it opens.
QToolButton* presetMenuButton(ViewModel& viewModel)
{
    auto* button = new QToolButton;
    button->setObjectName(QStringLiteral("image-editor-layer-style-preset-menu"));
    button->setPopupMode(QToolButton::InstantPopup);
    button->setFocusPolicy(Qt::NoFocus);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setIcon(niltSymbolIcon(u"square.stack.3d.up"));
    button->setToolTip(L10n::string(QStringLiteral("imageEditor.help.layerStylePreset")));
    auto* menu = new QMenu(button);
    button->setMenu(menu);
    QObject::connect(menu, &QMenu::aboutToShow, menu, [menu, &viewModel] {
        menu->clear();
        populateMenu(*menu, layerStylePresetMenuItems(&viewModel));
    });
    return button;
}

} // namespace

ImageEditorStyleRowGroup* buildLayerStyleSectionHead(ImageEditorViewModel& viewModel)
{
    auto* group = new ImageEditorStyleRowGroup(viewModel);
    group->setObjectName(QStringLiteral("image-editor-layer-style-section"));
    QVBoxLayout* layout = layerStyleSectionColumn(group);
    layout->addWidget(headerLabel(L10n::string(QStringLiteral("imageEditor.properties.layerStyle"))));

    QToolButton* presets = presetMenuButton(viewModel);
    layout->addWidget(presets);
    group->addRefresh([presets, &viewModel] {
        const std::optional<ImageEditorLayerStylePreset> match = matchingLayerStylePreset(viewModel);
        presets->setText(match ? match->name : L10n::string(QStringLiteral("imageEditor.option.layerStylePreset")));
    });

    // Effects visibility and effect scale.
    QBoxLayout* visibilityLine = line(layout);
    auto* visibility = new QPushButton;
    visibility->setObjectName(QStringLiteral("image-editor-layer-style-effects-visibility"));
    visibility->setFlat(true);
    visibility->setFocusPolicy(Qt::NoFocus);
    visibilityLine->addWidget(visibility);
    QObject::connect(visibility, &QPushButton::clicked, group,
                     [&viewModel] { (void)toggleSelectedLayerEffectsVisibility(viewModel); });
    group->addRefresh([visibility, &viewModel] {
        const bool visible = areSelectedLayerEffectsVisible(viewModel);
        visibility->setText(L10n::string(visible ? QStringLiteral("imageEditor.action.layerEffectsHideSelected")
                                                 : QStringLiteral("imageEditor.action.layerEffectsShowSelected")));
        visibility->setProperty("symbol", visible ? QStringLiteral("eye") : QStringLiteral("eye.slash"));
        visibility->setEnabled(hasSelectedStyledLayers(viewModel));
    });
    ImageEditorStyleStepperBinding scale = stepperBinding(Settings::effectScale);
    scale.enabled = hasStyledTargetLayers;
    place(group, visibilityLine, new ImageEditorStyleStepperRow(viewModel, std::move(scale)));

    // Stroke.
    addAll(group, layout, Settings::strokeWidth, Settings::strokePosition, Settings::strokeOpacity,
           Settings::strokeFillType);

    // The fill rows of the one fill type all targets share; none while they
    // differ or without a target.
    auto* colorFill = new QWidget;
    auto* gradientFill = new QWidget;
    auto* patternFill = new QWidget;
    colorFill->setObjectName(QStringLiteral("image-editor-layer-style-stroke-color-rows"));
    gradientFill->setObjectName(QStringLiteral("image-editor-layer-style-stroke-gradient-rows"));
    patternFill->setObjectName(QStringLiteral("image-editor-layer-style-stroke-pattern-rows"));
    addAll(group, layerStyleSectionColumn(colorFill), Settings::strokeColor);
    addAll(group, layerStyleSectionColumn(gradientFill), Settings::strokeGradientStartColor,
           Settings::strokeGradientEndColor, Settings::strokeGradientStyle, Settings::strokeGradientAngle);
    addAll(group, layerStyleSectionColumn(patternFill), Settings::strokePatternColor, Settings::strokePatternKind,
           Settings::strokePatternScale, Settings::strokePatternOffsetX, Settings::strokePatternOffsetY);
    layout->addWidget(colorFill);
    layout->addWidget(gradientFill);
    layout->addWidget(patternFill);
    group->addRefresh([colorFill, gradientFill, patternFill, &viewModel] {
        const std::optional<ImageEditorStrokeFillType> type =
            layerStyleChoiceState(viewModel, Settings::strokeFillType).currentValue();
        colorFill->setVisible(type == ImageEditorStrokeFillType::color);
        gradientFill->setVisible(type == ImageEditorStrokeFillType::gradient);
        patternFill->setVisible(type == ImageEditorStrokeFillType::pattern);
    });

    addAll(group, layout, Settings::shadowOpacity);
    group->refresh();
    return group;
}

ImageEditorStyleRowGroup* buildDropShadowRows(ImageEditorViewModel& viewModel)
{
    auto* group = new ImageEditorStyleRowGroup(viewModel);
    group->setObjectName(QStringLiteral("image-editor-layer-style-shadow-rows"));
    QVBoxLayout* layout = layerStyleSectionColumn(group);
    addAll(group, layout, Settings::shadowColor, Settings::shadowBlur, Settings::shadowSpread, Settings::shadowNoise,
           Settings::shadowContour, Settings::shadowUsesGlobalLight, Settings::globalLightAngle);
    addLine(group, layout, Settings::shadowDistance, Settings::shadowAngle);
    addLine(group, layout, Settings::shadowOffsetX, Settings::shadowOffsetY);
    group->refresh();
    return group;
}

ImageEditorStyleRowGroup* buildInnerShadowRows(ImageEditorViewModel& viewModel)
{
    auto* group = new ImageEditorStyleRowGroup(viewModel);
    group->setObjectName(QStringLiteral("image-editor-layer-style-inner-shadow-rows"));
    QVBoxLayout* layout = layerStyleSectionColumn(group);
    addAll(group, layout, Settings::innerShadowOpacity);
    addLine(group, layout, Settings::innerShadowBlur, Settings::innerShadowChoke);
    addLine(group, layout, Settings::innerShadowDistance, Settings::innerShadowNoise);
    addAll(group, layout, Settings::innerShadowContour, Settings::innerShadowAngle,
           Settings::innerShadowUsesGlobalLight);
    group->refresh();
    return group;
}

ImageEditorStyleRowGroup* buildGlowRows(ImageEditorViewModel& viewModel)
{
    auto* group = new ImageEditorStyleRowGroup(viewModel);
    group->setObjectName(QStringLiteral("image-editor-layer-style-glow-rows"));
    QVBoxLayout* layout = layerStyleSectionColumn(group);
    addAll(group, layout, Settings::outerGlowColor, Settings::outerGlowOpacity, Settings::outerGlowBlur,
           Settings::outerGlowSpread, Settings::outerGlowNoise, Settings::outerGlowTechnique,
           Settings::outerGlowContour, Settings::outerGlowRange, Settings::outerGlowJitter);
    addAll(group, layout, Settings::innerGlowColor, Settings::innerGlowOpacity, Settings::innerGlowBlur,
           Settings::innerGlowChoke, Settings::innerGlowNoise, Settings::innerGlowTechnique, Settings::innerGlowSource,
           Settings::innerGlowContour, Settings::innerGlowRange, Settings::innerGlowJitter);
    group->refresh();
    return group;
}

ImageEditorStyleRowGroup* buildOverlayRows(ImageEditorViewModel& viewModel)
{
    auto* group = new ImageEditorStyleRowGroup(viewModel);
    group->setObjectName(QStringLiteral("image-editor-layer-style-overlay-rows"));
    QVBoxLayout* layout = layerStyleSectionColumn(group);
    addAll(group, layout, Settings::colorOverlayColor, Settings::colorOverlayOpacity,
           Settings::gradientOverlayStartColor, Settings::gradientOverlayEndColor);
    auto* stops = new ImageEditorGradientOverlayStopsEditor(viewModel);
    layout->addWidget(stops);
    group->addRefresh([stops] { stops->refresh(); });
    addAll(group, layout, Settings::gradientOverlayOpacity, Settings::gradientOverlayAngle,
           Settings::gradientOverlayScale, Settings::gradientOverlayStyle, Settings::gradientOverlayBlendMode);
    addLine(group, layout, Settings::gradientOverlayCenterX, Settings::gradientOverlayCenterY);
    addAll(group, layout, Settings::gradientOverlayReverse, Settings::gradientOverlayDither,
           Settings::patternOverlayKind, Settings::patternOverlayColor, Settings::patternOverlayOpacity,
           Settings::patternOverlayScale, Settings::patternOverlayOffsetX, Settings::patternOverlayOffsetY);
    group->refresh();
    return group;
}

ImageEditorStyleRowGroup* buildSatinRows(ImageEditorViewModel& viewModel)
{
    auto* group = new ImageEditorStyleRowGroup(viewModel);
    group->setObjectName(QStringLiteral("image-editor-layer-style-satin-rows"));
    QVBoxLayout* layout = layerStyleSectionColumn(group);
    addAll(group, layout, Settings::satinColor, Settings::satinOpacity, Settings::satinDistance, Settings::satinSize,
           Settings::satinAngle, Settings::satinInvert, Settings::satinContour);
    group->refresh();
    return group;
}

ImageEditorStyleRowGroup* buildBevelRows(ImageEditorViewModel& viewModel)
{
    auto* group = new ImageEditorStyleRowGroup(viewModel);
    group->setObjectName(QStringLiteral("image-editor-layer-style-bevel-rows"));
    QVBoxLayout* layout = layerStyleSectionColumn(group);
    addAll(group, layout, Settings::bevelHighlightColor, Settings::bevelShadowColor, Settings::bevelSize,
           Settings::bevelOpacity, Settings::bevelSoften, Settings::bevelAngle, Settings::bevelUsesGlobalLight,
           Settings::bevelDirection);
    group->refresh();
    return group;
}

QWidget* buildLayerStyleSection(ImageEditorViewModel& viewModel)
{
    auto* section = new QWidget;
    QVBoxLayout* layout = layerStyleSectionColumn(section);
    layout->setSpacing(10);
    layout->addWidget(buildLayerStyleSectionHead(viewModel));
    layout->addWidget(buildDropShadowRows(viewModel));
    layout->addWidget(buildInnerShadowRows(viewModel));
    layout->addWidget(buildGlowRows(viewModel));
    layout->addWidget(buildOverlayRows(viewModel));
    layout->addWidget(buildSatinRows(viewModel));
    layout->addWidget(buildBevelRows(viewModel));
    return section;
}

} // namespace nilt
