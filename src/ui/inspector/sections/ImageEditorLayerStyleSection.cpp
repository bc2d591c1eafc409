#include "ui/inspector/sections/ImageEditorLayerStyleSection.h"

#include "commands/NiltLayerStyleMenuItems.h"
#include "document/ImageEditorDocument.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/styles/ImageEditorLayerStyleBuiltInPresetCatalog.h"
#include "editor/styles/ImageEditorLayerStylePreset.h"
#include "platform/EnumNames.h"
#include "platform/L10n.h"
#include "styles/ImageEditorLayerStyleCommands.h"
#include "styles/ImageEditorLayerStyleSetters.h"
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

#include <algorithm>
#include <array>
#include <memory>
#include <span>

namespace nilt {

namespace {

using ViewModel = ImageEditorViewModel;
using NumberState = ImageEditorLayerStyleValueState<double>;
using ColorState = ImageEditorLayerStyleValueState<RGBAColor>;

// One number row of an effect, as the descriptor tables below list them.
struct NumberRow {
    const char* valueKey;
    const char* identifier;
    double minimum;
    double maximum;
    double step;
    double displayScale;
    NumberState (*state)(const ViewModel&);
    double (*start)(const ViewModel&);
    int (*set)(ViewModel&, double);
};

struct ColorRow {
    const char* labelKey;
    const char* identifier;
    RGBAColor (*shown)(const ViewModel&);
    ColorState (*state)(const ViewModel&);
    int (*set)(ViewModel&, const RGBAColor&);
    const char* foregroundKey = nullptr;
    int (*fromForeground)(ViewModel&) = nullptr;
};

template <typename E>
struct ChoiceRow {
    const char* labelKey;
    const char* identifier;
    ImageEditorLayerStyleValueState<E> (*state)(const ViewModel&);
    int (*set)(ViewModel&, E);
};

struct FlagRow {
    const char* labelKey;
    const char* identifier;
    ImageEditorLayerStyleSelectionState (*state)(const ViewModel&);
    void (*set)(ViewModel&, bool);
};

QString key(const char* text) { return QString::fromLatin1(text); }

ImageEditorStyleStepperBinding stepperBinding(const NumberRow& row)
{
    ImageEditorStyleStepperBinding binding;
    binding.valueKey = key(row.valueKey);
    binding.identifier = key(row.identifier);
    binding.minimum = row.minimum;
    binding.maximum = row.maximum;
    binding.step = row.step;
    binding.displayScale = row.displayScale;
    if (row.state)
        binding.state = row.state;
    binding.start = row.start;
    binding.set = [set = row.set](ViewModel& viewModel, double value) { (void)set(viewModel, value); };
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

void addNumber(ImageEditorStyleRowGroup* group, QBoxLayout* layout, const NumberRow& row)
{
    place(group, layout, new ImageEditorStyleStepperRow(group->viewModel(), stepperBinding(row)));
}

void addNumbers(ImageEditorStyleRowGroup* group, QVBoxLayout* layout, std::span<const NumberRow> rows)
{
    for (const NumberRow& row : rows)
        addNumber(group, layout, row);
}

void addColor(ImageEditorStyleRowGroup* group, QBoxLayout* layout, const ColorRow& row)
{
    ImageEditorStyleColorBinding binding;
    binding.labelKey = key(row.labelKey);
    binding.identifier = row.identifier ? key(row.identifier) : QString();
    binding.shown = row.shown;
    if (row.state)
        binding.state = row.state;
    binding.set = [set = row.set](ViewModel& viewModel, const RGBAColor& color) { (void)set(viewModel, color); };
    if (row.fromForeground) {
        binding.foregroundButtonKey = key(row.foregroundKey);
        binding.fromForeground = [f = row.fromForeground](ViewModel& viewModel) { (void)f(viewModel); };
    }
    place(group, layout, new ImageEditorStyleColorRow(group->viewModel(), std::move(binding)));
}

template <typename E>
void addChoice(ImageEditorStyleRowGroup* group, QBoxLayout* layout, const ChoiceRow<E>& row, std::vector<E> cases = {})
{
    if (cases.empty()) {
        const auto all = allCases<E>();
        cases.assign(all.begin(), all.end());
    }
    ImageEditorStylePickerBinding binding = makeStylePickerBinding<E>(
        key(row.labelKey), key(row.identifier), row.state,
        [set = row.set](ViewModel& viewModel, E value) { (void)set(viewModel, value); }, std::move(cases));
    place(group, layout, new ImageEditorStylePickerRow(group->viewModel(), std::move(binding)));
}

void addFlag(ImageEditorStyleRowGroup* group, QBoxLayout* layout, const FlagRow& row)
{
    ImageEditorStyleCheckBoxBinding binding{key(row.labelKey), key(row.identifier), row.state, row.set};
    place(group, layout, new ImageEditorStyleCheckBoxRow(group->viewModel(), std::move(binding)));
}

// Light effects: the check box presses through the toggle, which reads the
// same state the symbol shows.
template <ImageEditorLayerLightEffect Effect>
ImageEditorLayerStyleSelectionState globalLightState(const ViewModel& viewModel)
{
    return layerStyleGlobalLightState(viewModel, Effect);
}

template <ImageEditorLayerLightEffect Effect>
void setUsesGlobalLight(ViewModel& viewModel, bool flag)
{
    (void)setLayerStyleUsesGlobalLight(viewModel, flag, Effect);
}

template <ImageEditorLayerLightEffect Effect>
int setLightAngle(ViewModel& viewModel, double degrees)
{
    return setLayerStyleLightAngle(viewModel, degrees, Effect);
}

int setGlobalLight(ViewModel& viewModel, double degrees)
{
    return setGlobalLightAngle(viewModel, degrees).didUpdate ? 1 : 0;
}

constexpr double stylePercent = 100;

// Stroke ---------------------------------------------------------------------

constexpr NumberRow strokeWidthRow{"imageEditor.properties.strokeWidthValue",
                                   "image-editor-layer-style-stroke-width",
                                   1,
                                   24,
                                   1,
                                   1,
                                   layerStyleStrokeWidthState,
                                   activeLayerStrokeWidth,
                                   setLayerStyleStrokeWidth};
constexpr NumberRow strokeOpacityRow{"imageEditor.properties.strokeOpacityValue",
                                     "image-editor-layer-style-stroke-opacity",
                                     0.05,
                                     1,
                                     0.05,
                                     stylePercent,
                                     layerStyleStrokeOpacityState,
                                     activeLayerStrokeOpacity,
                                     setLayerStyleStrokeOpacity};
constexpr NumberRow strokeGradientAngleRow{"imageEditor.properties.strokeGradientAngleValue",
                                           "image-editor-layer-style-stroke-gradient-angle",
                                           -180,
                                           180,
                                           15,
                                           1,
                                           layerStyleStrokeGradientAngleState,
                                           activeLayerStrokeGradientAngle,
                                           setLayerStyleStrokeGradientAngle};
constexpr std::array strokePatternNumberRows{
    NumberRow{"imageEditor.properties.strokePatternScaleValue", "image-editor-layer-style-stroke-pattern-scale", 6, 64,
              2, 1, layerStyleStrokePatternScaleState, activeLayerStrokePatternScale, setLayerStyleStrokePatternScale},
    NumberRow{"imageEditor.properties.strokePatternOffsetXValue", "image-editor-layer-style-stroke-pattern-offset-x",
              -128, 128, 1, 1, layerStyleStrokePatternOffsetXState, activeLayerStrokePatternOffsetX,
              setLayerStyleStrokePatternOffsetX},
    NumberRow{"imageEditor.properties.strokePatternOffsetYValue", "image-editor-layer-style-stroke-pattern-offset-y",
              -128, 128, 1, 1, layerStyleStrokePatternOffsetYState, activeLayerStrokePatternOffsetY,
              setLayerStyleStrokePatternOffsetY},
};

// Drop shadow ----------------------------------------------------------------

constexpr NumberRow shadowOpacityRow{"imageEditor.properties.shadowOpacityValue",
                                     "image-editor-layer-style-shadow-opacity",
                                     0.05,
                                     1,
                                     0.05,
                                     stylePercent,
                                     layerStyleShadowOpacityState,
                                     activeLayerShadowOpacity,
                                     setLayerStyleShadowOpacity};
constexpr std::array shadowNumberRows{
    NumberRow{"imageEditor.properties.shadowBlurValue", "image-editor-layer-style-shadow-blur", 0, 30, 1, 1,
              layerStyleShadowBlurState, activeLayerShadowBlur, setLayerStyleShadowBlur},
    NumberRow{"imageEditor.properties.shadowSpreadValue", "image-editor-layer-style-shadow-spread", 0, 24, 1, 1,
              layerStyleShadowSpreadState, activeLayerShadowSpread, setLayerStyleShadowSpread},
    NumberRow{"imageEditor.properties.shadowNoiseValue", "image-editor-layer-style-shadow-noise", 0, 1, 0.05,
              stylePercent, layerStyleShadowNoiseState, activeLayerShadowNoise, setLayerStyleShadowNoise},
};
constexpr NumberRow shadowDistanceRow{"imageEditor.properties.shadowDistanceValue",
                                      "image-editor-layer-style-shadow-distance",
                                      0,
                                      80,
                                      1,
                                      1,
                                      layerStyleShadowDistanceState,
                                      activeLayerShadowDistance,
                                      setLayerStyleShadowDistance};
constexpr NumberRow shadowAngleRow{"imageEditor.properties.shadowAngleValue",
                                   "image-editor-layer-style-shadow-angle",
                                   -180,
                                   180,
                                   15,
                                   1,
                                   layerStyleShadowAngleState,
                                   activeLayerShadowAngle,
                                   setLightAngle<ImageEditorLayerLightEffect::shadow>};
// The offset rows show the selected layer alone: no state, no identifier.
constexpr NumberRow shadowOffsetXRow{"imageEditor.properties.shadowOffsetXValue",
                                     "",
                                     -40,
                                     40,
                                     1,
                                     1,
                                     nullptr,
                                     activeLayerShadowOffsetX,
                                     setLayerStyleShadowOffsetX};
constexpr NumberRow shadowOffsetYRow{"imageEditor.properties.shadowOffsetYValue",
                                     "",
                                     -40,
                                     40,
                                     1,
                                     1,
                                     nullptr,
                                     activeLayerShadowOffsetY,
                                     setLayerStyleShadowOffsetY};
constexpr NumberRow globalLightRow{"imageEditor.properties.globalLightAngleValue",
                                   "image-editor-layer-style-global-light-angle",
                                   -180,
                                   180,
                                   15,
                                   1,
                                   nullptr,
                                   globalLightAngle,
                                   setGlobalLight};

// Inner shadow ---------------------------------------------------------------

constexpr std::array innerShadowNumberRows{
    NumberRow{"imageEditor.properties.innerShadowOpacityValue", "image-editor-layer-style-inner-shadow-opacity", 0.05,
              1, 0.05, stylePercent, layerStyleInnerShadowOpacityState, activeLayerInnerShadowOpacity,
              setLayerStyleInnerShadowOpacity},
    NumberRow{"imageEditor.properties.innerShadowBlurValue", "image-editor-layer-style-inner-shadow-blur", 0, 40, 1, 1,
              layerStyleInnerShadowBlurState, activeLayerInnerShadowBlur, setLayerStyleInnerShadowBlur},
    NumberRow{"imageEditor.properties.innerShadowChokeValue", "image-editor-layer-style-inner-shadow-choke", 0, 24, 1,
              1, layerStyleInnerShadowChokeState, activeLayerInnerShadowChoke, setLayerStyleInnerShadowChoke},
    NumberRow{"imageEditor.properties.innerShadowDistanceValue", "image-editor-layer-style-inner-shadow-distance", 0,
              48, 1, 1, layerStyleInnerShadowDistanceState, activeLayerInnerShadowDistance,
              setLayerStyleInnerShadowDistance},
    NumberRow{"imageEditor.properties.innerShadowNoiseValue", "image-editor-layer-style-inner-shadow-noise", 0, 1, 0.05,
              stylePercent, layerStyleInnerShadowNoiseState, activeLayerInnerShadowNoise,
              setLayerStyleInnerShadowNoise},
};
constexpr NumberRow innerShadowAngleRow{"imageEditor.properties.innerShadowAngleValue",
                                        "image-editor-layer-style-inner-shadow-angle",
                                        -180,
                                        180,
                                        15,
                                        1,
                                        layerStyleInnerShadowAngleState,
                                        activeLayerInnerShadowAngle,
                                        setLightAngle<ImageEditorLayerLightEffect::innerShadow>};

// Glows ----------------------------------------------------------------------

constexpr std::array outerGlowNumberRows{
    NumberRow{"imageEditor.properties.outerGlowOpacityValue", "image-editor-layer-style-outer-glow-opacity", 0.05, 1,
              0.05, stylePercent, layerStyleOuterGlowOpacityState, activeLayerOuterGlowOpacity,
              setLayerStyleOuterGlowOpacity},
    NumberRow{"imageEditor.properties.outerGlowBlurValue", "image-editor-layer-style-outer-glow-blur", 0, 40, 1, 1,
              layerStyleOuterGlowBlurState, activeLayerOuterGlowBlur, setLayerStyleOuterGlowBlur},
    NumberRow{"imageEditor.properties.outerGlowSpreadValue", "image-editor-layer-style-outer-glow-spread", 0, 24, 1, 1,
              layerStyleOuterGlowSpreadState, activeLayerOuterGlowSpread, setLayerStyleOuterGlowSpread},
    NumberRow{"imageEditor.properties.outerGlowNoiseValue", "image-editor-layer-style-outer-glow-noise", 0, 1, 0.05,
              stylePercent, layerStyleOuterGlowNoiseState, activeLayerOuterGlowNoise, setLayerStyleOuterGlowNoise},
};
constexpr std::array outerGlowRangeRows{
    NumberRow{"imageEditor.properties.outerGlowRangeValue", "image-editor-layer-style-outer-glow-range", 0.01, 1, 0.05,
              stylePercent, layerStyleOuterGlowRangeState, activeLayerOuterGlowRange, setLayerStyleOuterGlowRange},
    NumberRow{"imageEditor.properties.outerGlowJitterValue", "image-editor-layer-style-outer-glow-jitter", 0, 1, 0.05,
              stylePercent, layerStyleOuterGlowJitterState, activeLayerOuterGlowJitter, setLayerStyleOuterGlowJitter},
};
constexpr std::array innerGlowNumberRows{
    NumberRow{"imageEditor.properties.innerGlowOpacityValue", "image-editor-layer-style-inner-glow-opacity", 0.05, 1,
              0.05, stylePercent, layerStyleInnerGlowOpacityState, activeLayerInnerGlowOpacity,
              setLayerStyleInnerGlowOpacity},
    NumberRow{"imageEditor.properties.innerGlowBlurValue", "image-editor-layer-style-inner-glow-blur", 0, 40, 1, 1,
              layerStyleInnerGlowBlurState, activeLayerInnerGlowBlur, setLayerStyleInnerGlowBlur},
    NumberRow{"imageEditor.properties.innerGlowChokeValue", "image-editor-layer-style-inner-glow-choke", 0, 24, 1, 1,
              layerStyleInnerGlowChokeState, activeLayerInnerGlowChoke, setLayerStyleInnerGlowChoke},
    NumberRow{"imageEditor.properties.innerGlowNoiseValue", "image-editor-layer-style-inner-glow-noise", 0, 1, 0.05,
              stylePercent, layerStyleInnerGlowNoiseState, activeLayerInnerGlowNoise, setLayerStyleInnerGlowNoise},
};
constexpr std::array innerGlowRangeRows{
    NumberRow{"imageEditor.properties.innerGlowRangeValue", "image-editor-layer-style-inner-glow-range", 0.01, 1, 0.05,
              stylePercent, layerStyleInnerGlowRangeState, activeLayerInnerGlowRange, setLayerStyleInnerGlowRange},
    NumberRow{"imageEditor.properties.innerGlowJitterValue", "image-editor-layer-style-inner-glow-jitter", 0, 1, 0.05,
              stylePercent, layerStyleInnerGlowJitterState, activeLayerInnerGlowJitter, setLayerStyleInnerGlowJitter},
};

// Overlays -------------------------------------------------------------------

constexpr NumberRow colorOverlayOpacityRow{"imageEditor.properties.colorOverlayOpacityValue",
                                           "image-editor-layer-style-color-overlay-opacity",
                                           0.05,
                                           1,
                                           0.05,
                                           stylePercent,
                                           layerStyleColorOverlayOpacityState,
                                           activeLayerColorOverlayOpacity,
                                           setLayerStyleColorOverlayOpacity};
constexpr std::array gradientOverlayNumberRows{
    NumberRow{"imageEditor.properties.gradientOverlayOpacityValue", "image-editor-layer-style-gradient-overlay-opacity",
              0.05, 1, 0.05, stylePercent, layerStyleGradientOverlayOpacityState, activeLayerGradientOverlayOpacity,
              setLayerStyleGradientOverlayOpacity},
    NumberRow{"imageEditor.properties.gradientOverlayAngleValue", "image-editor-layer-style-gradient-overlay-angle",
              -180, 180, 15, 1, layerStyleGradientOverlayAngleState, activeLayerGradientOverlayAngle,
              setLayerStyleGradientOverlayAngle},
    NumberRow{"imageEditor.properties.gradientOverlayScaleValue", "image-editor-layer-style-gradient-overlay-scale",
              0.25, 4, 0.05, stylePercent, layerStyleGradientOverlayScaleState, activeLayerGradientOverlayScale,
              setLayerStyleGradientOverlayScale},
    NumberRow{"imageEditor.properties.gradientOverlayCenterXValue",
              "image-editor-layer-style-gradient-overlay-center-x", -4, 5, 0.01, stylePercent,
              layerStyleGradientOverlayCenterXState, activeLayerGradientOverlayCenterX,
              setLayerStyleGradientOverlayCenterX},
    NumberRow{"imageEditor.properties.gradientOverlayCenterYValue",
              "image-editor-layer-style-gradient-overlay-center-y", -4, 5, 0.01, stylePercent,
              layerStyleGradientOverlayCenterYState, activeLayerGradientOverlayCenterY,
              setLayerStyleGradientOverlayCenterY},
};
constexpr std::array patternOverlayNumberRows{
    NumberRow{"imageEditor.properties.patternOverlayOpacityValue", "image-editor-layer-style-pattern-overlay-opacity",
              0.05, 1, 0.05, stylePercent, layerStylePatternOverlayOpacityState, activeLayerPatternOverlayOpacity,
              setLayerStylePatternOverlayOpacity},
    NumberRow{"imageEditor.properties.patternOverlayScaleValue", "image-editor-layer-style-pattern-overlay-scale", 6,
              64, 2, 1, layerStylePatternOverlayScaleState, activeLayerPatternOverlayScale,
              setLayerStylePatternOverlayScale},
    NumberRow{"imageEditor.properties.patternOverlayOffsetXValue", "image-editor-layer-style-pattern-overlay-offset-x",
              -128, 128, 1, 1, layerStylePatternOverlayOffsetXState, activeLayerPatternOverlayOffsetX,
              setLayerStylePatternOverlayOffsetX},
    NumberRow{"imageEditor.properties.patternOverlayOffsetYValue", "image-editor-layer-style-pattern-overlay-offset-y",
              -128, 128, 1, 1, layerStylePatternOverlayOffsetYState, activeLayerPatternOverlayOffsetY,
              setLayerStylePatternOverlayOffsetY},
};

// Satin and bevel ------------------------------------------------------------

// The satin steppers show the selected layer's value: no state, no
// identifier, never disabled.
constexpr std::array satinNumberRows{
    NumberRow{"imageEditor.properties.satinOpacityValue", "", 0.05, 1, 0.05, stylePercent, nullptr,
              activeLayerSatinOpacity, setLayerStyleSatinOpacity},
    NumberRow{"imageEditor.properties.satinDistanceValue", "", 1, 48, 1, 1, nullptr, activeLayerSatinDistance,
              setLayerStyleSatinDistance},
    NumberRow{"imageEditor.properties.satinSizeValue", "", 0, 40, 1, 1, nullptr, activeLayerSatinSize,
              setLayerStyleSatinSize},
    NumberRow{"imageEditor.properties.satinAngleValue", "", -180, 180, 15, 1, nullptr, activeLayerSatinAngle,
              setLayerStyleSatinAngle},
};
constexpr std::array bevelNumberRows{
    NumberRow{"imageEditor.properties.bevelSizeValue", "image-editor-layer-style-bevel-size", 1, 24, 1, 1,
              layerStyleBevelSizeState, activeLayerBevelSize, setLayerStyleBevelSize},
    NumberRow{"imageEditor.properties.bevelOpacityValue", "image-editor-layer-style-bevel-opacity", 0.05, 1, 0.05,
              stylePercent, layerStyleBevelOpacityState, activeLayerBevelOpacity, setLayerStyleBevelOpacity},
    NumberRow{"imageEditor.properties.bevelSoftenValue", "image-editor-layer-style-bevel-soften", 0, 24, 1, 1,
              layerStyleBevelSoftenState, activeLayerBevelSoften, setLayerStyleBevelSoften},
    NumberRow{"imageEditor.properties.bevelAngleValue", "image-editor-layer-style-bevel-angle", -180, 180, 15, 1,
              layerStyleBevelAngleState, activeLayerBevelAngle, setLightAngle<ImageEditorLayerLightEffect::bevel>},
};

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
    ImageEditorStyleStepperBinding scale;
    scale.valueKey = QStringLiteral("imageEditor.properties.layerEffectScaleValue");
    scale.identifier = QStringLiteral("image-editor-layer-style-effect-scale");
    scale.minimum = 1;
    scale.maximum = 1000;
    scale.step = 5;
    scale.start = layerEffectsScalePercent;
    scale.set = [](ViewModel& model, double value) { (void)scaleLayerEffects(model, value); };
    scale.enabled = hasStyledTargetLayers;
    place(group, visibilityLine, new ImageEditorStyleStepperRow(viewModel, std::move(scale)));

    // Stroke.
    addNumber(group, layout, strokeWidthRow);
    addChoice(group, layout,
              ChoiceRow<ImageEditorStrokePosition>{"imageEditor.properties.strokePosition",
                                                   "image-editor-layer-style-stroke-position",
                                                   layerStyleStrokePositionState, setLayerStyleStrokePosition});
    addNumber(group, layout, strokeOpacityRow);
    addChoice(group, layout,
              ChoiceRow<ImageEditorStrokeFillType>{"imageEditor.properties.strokeFillType",
                                                   "image-editor-layer-style-stroke-fill-type",
                                                   layerStyleStrokeFillTypeState, setLayerStyleStrokeFillType});

    // The fill rows of the one fill type all targets share; none while they
    // differ or without a target.
    auto* colorFill = new QWidget;
    auto* gradientFill = new QWidget;
    auto* patternFill = new QWidget;
    colorFill->setObjectName(QStringLiteral("image-editor-layer-style-stroke-color-rows"));
    gradientFill->setObjectName(QStringLiteral("image-editor-layer-style-stroke-gradient-rows"));
    patternFill->setObjectName(QStringLiteral("image-editor-layer-style-stroke-pattern-rows"));
    addColor(group, layerStyleSectionColumn(colorFill),
             ColorRow{"imageEditor.properties.strokeColor", nullptr, activeLayerStrokeColor, layerStyleStrokeColorState,
                      setLayerStyleStrokeColor, "imageEditor.action.strokeColorFromForeground",
                      setLayerStyleStrokeColorFromForeground});
    QVBoxLayout* gradientLayout = layerStyleSectionColumn(gradientFill);
    addColor(group, gradientLayout,
             ColorRow{"imageEditor.properties.strokeGradientStartColor",
                      "image-editor-layer-style-stroke-gradient-start-color", activeLayerStrokeGradientStartColor,
                      layerStyleStrokeGradientStartColorState, setLayerStyleStrokeGradientStartColor});
    addColor(group, gradientLayout,
             ColorRow{"imageEditor.properties.strokeGradientEndColor",
                      "image-editor-layer-style-stroke-gradient-end-color", activeLayerStrokeGradientEndColor,
                      layerStyleStrokeGradientEndColorState, setLayerStyleStrokeGradientEndColor});
    addChoice(group, gradientLayout,
              ChoiceRow<ImageEditorGradientFillStyle>{
                  "imageEditor.properties.strokeGradientStyle", "image-editor-layer-style-stroke-gradient-style",
                  layerStyleStrokeGradientStyleState, setLayerStyleStrokeGradientStyle});
    addNumber(group, gradientLayout, strokeGradientAngleRow);
    QVBoxLayout* patternLayout = layerStyleSectionColumn(patternFill);
    addColor(group, patternLayout,
             ColorRow{"imageEditor.properties.strokePatternColor", "image-editor-layer-style-stroke-pattern-color",
                      activeLayerStrokePatternColor, layerStyleStrokePatternColorState,
                      setLayerStyleStrokePatternColor});
    addChoice(group, patternLayout,
              ChoiceRow<ImageEditorPatternOverlayKind>{
                  "imageEditor.properties.strokePatternKind", "image-editor-layer-style-stroke-pattern-kind",
                  layerStyleStrokePatternKindState, setLayerStyleStrokePatternKind});
    addNumbers(group, patternLayout, strokePatternNumberRows);
    layout->addWidget(colorFill);
    layout->addWidget(gradientFill);
    layout->addWidget(patternFill);
    group->addRefresh([colorFill, gradientFill, patternFill, &viewModel] {
        const std::optional<ImageEditorStrokeFillType> type = layerStyleStrokeFillTypeState(viewModel).currentValue();
        colorFill->setVisible(type == ImageEditorStrokeFillType::color);
        gradientFill->setVisible(type == ImageEditorStrokeFillType::gradient);
        patternFill->setVisible(type == ImageEditorStrokeFillType::pattern);
    });

    addNumber(group, layout, shadowOpacityRow);
    group->refresh();
    return group;
}

ImageEditorStyleRowGroup* buildDropShadowRows(ImageEditorViewModel& viewModel)
{
    auto* group = new ImageEditorStyleRowGroup(viewModel);
    group->setObjectName(QStringLiteral("image-editor-layer-style-shadow-rows"));
    QVBoxLayout* layout = layerStyleSectionColumn(group);
    addColor(group, layout,
             ColorRow{"imageEditor.properties.shadowColor", nullptr, activeLayerShadowColor, layerStyleShadowColorState,
                      setLayerStyleShadowColor, "imageEditor.action.shadowColorFromForeground",
                      setLayerStyleShadowColorFromForeground});
    addNumbers(group, layout, shadowNumberRows);
    addChoice(group, layout,
              ChoiceRow<ImageEditorLayerEffectContour>{"imageEditor.properties.shadowContour",
                                                       "image-editor-layer-style-shadow-contour",
                                                       layerStyleShadowContourState, setLayerStyleShadowContour});
    addFlag(group, layout,
            FlagRow{"imageEditor.properties.shadowUseGlobalLight", "image-editor-shadow-global-light",
                    globalLightState<ImageEditorLayerLightEffect::shadow>,
                    setUsesGlobalLight<ImageEditorLayerLightEffect::shadow>});
    ImageEditorStyleStepperBinding globalLight = stepperBinding(globalLightRow);
    globalLight.enabled = [](const ViewModel&) { return true; };
    place(group, layout, new ImageEditorStyleStepperRow(viewModel, std::move(globalLight)));
    QBoxLayout* distanceLine = line(layout);
    addNumber(group, distanceLine, shadowDistanceRow);
    addNumber(group, distanceLine, shadowAngleRow);
    QBoxLayout* offsetLine = line(layout);
    for (const NumberRow& row : {shadowOffsetXRow, shadowOffsetYRow}) {
        ImageEditorStyleStepperBinding binding = stepperBinding(row);
        binding.enabled = [](const ViewModel&) { return true; };
        place(group, offsetLine, new ImageEditorStyleStepperRow(viewModel, std::move(binding)));
    }
    group->refresh();
    return group;
}

ImageEditorStyleRowGroup* buildInnerShadowRows(ImageEditorViewModel& viewModel)
{
    auto* group = new ImageEditorStyleRowGroup(viewModel);
    group->setObjectName(QStringLiteral("image-editor-layer-style-inner-shadow-rows"));
    QVBoxLayout* layout = layerStyleSectionColumn(group);
    addNumber(group, layout, innerShadowNumberRows[0]);
    QBoxLayout* blurLine = line(layout);
    addNumber(group, blurLine, innerShadowNumberRows[1]);
    addNumber(group, blurLine, innerShadowNumberRows[2]);
    QBoxLayout* distanceLine = line(layout);
    addNumber(group, distanceLine, innerShadowNumberRows[3]);
    addNumber(group, distanceLine, innerShadowNumberRows[4]);
    addChoice(group, layout,
              ChoiceRow<ImageEditorLayerEffectContour>{
                  "imageEditor.properties.innerShadowContour", "image-editor-layer-style-inner-shadow-contour",
                  layerStyleInnerShadowContourState, setLayerStyleInnerShadowContour});
    addNumber(group, layout, innerShadowAngleRow);
    addFlag(group, layout,
            FlagRow{"imageEditor.properties.innerShadowUseGlobalLight", "image-editor-inner-shadow-global-light",
                    globalLightState<ImageEditorLayerLightEffect::innerShadow>,
                    setUsesGlobalLight<ImageEditorLayerLightEffect::innerShadow>});
    group->refresh();
    return group;
}

ImageEditorStyleRowGroup* buildGlowRows(ImageEditorViewModel& viewModel)
{
    auto* group = new ImageEditorStyleRowGroup(viewModel);
    group->setObjectName(QStringLiteral("image-editor-layer-style-glow-rows"));
    QVBoxLayout* layout = layerStyleSectionColumn(group);
    addColor(group, layout,
             ColorRow{"imageEditor.properties.outerGlowColor", "image-editor-layer-style-outer-glow-color",
                      activeLayerOuterGlowColor, layerStyleOuterGlowColorState, setLayerStyleOuterGlowColor});
    addNumbers(group, layout, outerGlowNumberRows);
    addChoice(group, layout,
              ChoiceRow<ImageEditorGlowTechnique>{"imageEditor.properties.outerGlowTechnique",
                                                  "image-editor-layer-style-outer-glow-technique",
                                                  layerStyleOuterGlowTechniqueState, setLayerStyleOuterGlowTechnique});
    addChoice(group, layout,
              ChoiceRow<ImageEditorLayerEffectContour>{"imageEditor.properties.outerGlowContour",
                                                       "image-editor-layer-style-outer-glow-contour",
                                                       layerStyleOuterGlowContourState, setLayerStyleOuterGlowContour});
    addNumbers(group, layout, outerGlowRangeRows);

    addColor(group, layout,
             ColorRow{"imageEditor.properties.innerGlowColor", "image-editor-layer-style-inner-glow-color",
                      activeLayerInnerGlowColor, layerStyleInnerGlowColorState, setLayerStyleInnerGlowColor});
    addNumbers(group, layout, innerGlowNumberRows);
    addChoice(group, layout,
              ChoiceRow<ImageEditorGlowTechnique>{"imageEditor.properties.innerGlowTechnique",
                                                  "image-editor-layer-style-inner-glow-technique",
                                                  layerStyleInnerGlowTechniqueState, setLayerStyleInnerGlowTechnique});
    addChoice(group, layout,
              ChoiceRow<ImageEditorInnerGlowSource>{"imageEditor.properties.innerGlowSource",
                                                    "image-editor-layer-style-inner-glow-source",
                                                    layerStyleInnerGlowSourceState, setLayerStyleInnerGlowSource});
    addChoice(group, layout,
              ChoiceRow<ImageEditorLayerEffectContour>{"imageEditor.properties.innerGlowContour",
                                                       "image-editor-layer-style-inner-glow-contour",
                                                       layerStyleInnerGlowContourState, setLayerStyleInnerGlowContour});
    addNumbers(group, layout, innerGlowRangeRows);
    group->refresh();
    return group;
}

ImageEditorStyleRowGroup* buildOverlayRows(ImageEditorViewModel& viewModel)
{
    auto* group = new ImageEditorStyleRowGroup(viewModel);
    group->setObjectName(QStringLiteral("image-editor-layer-style-overlay-rows"));
    QVBoxLayout* layout = layerStyleSectionColumn(group);
    // Colour overlay.
    addColor(group, layout,
             ColorRow{"imageEditor.properties.colorOverlayColor", nullptr, activeLayerColorOverlayColor, nullptr,
                      setLayerStyleColorOverlayColor});
    addNumber(group, layout, colorOverlayOpacityRow);
    // Gradient overlay.
    addColor(group, layout,
             ColorRow{"imageEditor.properties.gradientOverlayStartColor", nullptr, activeLayerGradientOverlayStartColor,
                      nullptr, setLayerStyleGradientOverlayStartColor});
    addColor(group, layout,
             ColorRow{"imageEditor.properties.gradientOverlayEndColor", nullptr, activeLayerGradientOverlayEndColor,
                      nullptr, setLayerStyleGradientOverlayEndColor});
    auto* stops = new ImageEditorGradientOverlayStopsEditor(viewModel);
    layout->addWidget(stops);
    group->addRefresh([stops] { stops->refresh(); });
    addNumbers(group, layout, std::span(gradientOverlayNumberRows).first(3));
    addChoice(group, layout,
              ChoiceRow<ImageEditorGradientFillStyle>{
                  "imageEditor.properties.gradientOverlayStyle", "image-editor-layer-style-gradient-overlay-style",
                  layerStyleGradientOverlayStyleState, setLayerStyleGradientOverlayStyle});
    addChoice(group, layout,
              ChoiceRow<ImageEditorBlendMode>{"imageEditor.properties.gradientOverlayBlendMode",
                                              "image-editor-layer-style-gradient-overlay-blend-mode",
                                              layerStyleGradientOverlayBlendModeState,
                                              setLayerStyleGradientOverlayBlendMode},
              layerBlendModes());
    QBoxLayout* centerLine = line(layout);
    addNumber(group, centerLine, gradientOverlayNumberRows[3]);
    addNumber(group, centerLine, gradientOverlayNumberRows[4]);
    addFlag(group, layout,
            FlagRow{"imageEditor.gradientFill.reverse", "image-editor-layer-style-gradient-overlay-reverse",
                    layerStyleGradientOverlayReverseState,
                    [](ViewModel& model, bool flag) { (void)setLayerStyleGradientOverlayReverse(model, flag); }});
    addFlag(group, layout,
            FlagRow{"imageEditor.gradientFill.dither", "image-editor-layer-style-gradient-overlay-dither",
                    layerStyleGradientOverlayDitherState,
                    [](ViewModel& model, bool flag) { (void)setLayerStyleGradientOverlayDither(model, flag); }});
    // Pattern overlay.
    addChoice(group, layout,
              ChoiceRow<ImageEditorPatternOverlayKind>{
                  "imageEditor.properties.patternOverlayKind", "image-editor-layer-style-pattern-overlay-kind",
                  layerStylePatternOverlayKindState, setLayerStylePatternOverlayKind});
    addColor(group, layout,
             ColorRow{"imageEditor.properties.patternOverlayColor", "image-editor-layer-style-pattern-overlay-color",
                      activeLayerPatternOverlayColor, layerStylePatternOverlayColorState,
                      setLayerStylePatternOverlayColor});
    addNumbers(group, layout, patternOverlayNumberRows);
    group->refresh();
    return group;
}

ImageEditorStyleRowGroup* buildSatinRows(ImageEditorViewModel& viewModel)
{
    auto* group = new ImageEditorStyleRowGroup(viewModel);
    group->setObjectName(QStringLiteral("image-editor-layer-style-satin-rows"));
    QVBoxLayout* layout = layerStyleSectionColumn(group);
    addColor(group, layout,
             ColorRow{"imageEditor.properties.satinColor", nullptr, activeLayerSatinColor, nullptr,
                      setLayerStyleSatinColor, "imageEditor.action.satinColorFromForeground",
                      setLayerStyleSatinColorFromForeground});
    for (const NumberRow& row : satinNumberRows) {
        ImageEditorStyleStepperBinding binding = stepperBinding(row);
        binding.enabled = [](const ViewModel&) { return true; };
        place(group, layout, new ImageEditorStyleStepperRow(viewModel, std::move(binding)));
    }
    addFlag(group, layout,
            FlagRow{"imageEditor.properties.satinInvert", "image-editor-satin-invert", layerStyleSatinInvertState,
                    [](ViewModel& model, bool flag) { (void)setLayerStyleSatinInvert(model, flag); }});
    addChoice(group, layout,
              ChoiceRow<ImageEditorLayerEffectContour>{"imageEditor.properties.satinContour",
                                                       "image-editor-layer-style-satin-contour",
                                                       layerStyleSatinContourState, setLayerStyleSatinContour});
    group->refresh();
    return group;
}

ImageEditorStyleRowGroup* buildBevelRows(ImageEditorViewModel& viewModel)
{
    auto* group = new ImageEditorStyleRowGroup(viewModel);
    group->setObjectName(QStringLiteral("image-editor-layer-style-bevel-rows"));
    QVBoxLayout* layout = layerStyleSectionColumn(group);
    addColor(group, layout,
             ColorRow{"imageEditor.properties.bevelHighlightColor", "image-editor-layer-style-bevel-highlight-color",
                      activeLayerBevelHighlightColor, layerStyleBevelHighlightColorState,
                      setLayerStyleBevelHighlightColor});
    addColor(group, layout,
             ColorRow{"imageEditor.properties.bevelShadowColor", "image-editor-layer-style-bevel-shadow-color",
                      activeLayerBevelShadowColor, layerStyleBevelShadowColorState, setLayerStyleBevelShadowColor});
    addNumbers(group, layout, bevelNumberRows);
    addFlag(group, layout,
            FlagRow{"imageEditor.properties.bevelUseGlobalLight", "image-editor-bevel-global-light",
                    globalLightState<ImageEditorLayerLightEffect::bevel>,
                    setUsesGlobalLight<ImageEditorLayerLightEffect::bevel>});
    addChoice(group, layout,
              ChoiceRow<ImageEditorBevelDirection>{"imageEditor.properties.bevelDirection",
                                                   "image-editor-layer-style-bevel-direction",
                                                   layerStyleBevelDirectionState, setLayerStyleBevelDirection});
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
