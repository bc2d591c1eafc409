/*
 * Builds the layer style blocks of the inspector from tables of settings. Walking a table hands
 * each setting to a placer, which picks the row type by the setting's C++ type, binds it to the
 * functions that read and write that setting, and registers its refresh with the block's group.
 * Edits go from a row through its binding into the view model; changes come back when the group
 * refreshes, which a filter allows only if the style inputs differ from those last shown. The head
 * block is put together by hand around its table, as it also holds the preset menu, the visibility
 * button and the stroke's fill rows.
 */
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
#include "ui/panels/ImageEditorPointerReadoutRefresh.h"
#include "workspace/ImageEditorTheme.h"
#include "workspace/sections/ImageEditorLayerStyleRowInputs.h"

#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <array>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

namespace nilt {

namespace {

using ViewModel = ImageEditorViewModel;
namespace Settings = ImageEditorLayerStyleSettings;

QString key(const char* text) { return QString::fromLatin1(text); }

// "imageEditor.properties.<key><suffix>" unless the setting names its own.
template <typename Setting>
QString styleRowTextKey(const Setting& setting, const char* suffix = "")
{
    // A key "glowSize" with the suffix "Value" gives "imageEditor.properties.glowSizeValue". The
    // suffix is left out when the setting brings its own text key.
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
    // Each capital gets a dash before it and is lowered, so "glowSize" ends in "glow-size". Digits
    // pass unchanged, and a key that began with a capital would get two dashes in a row.
    for (const QChar c : key(setting.key)) {
        if (c.isUpper())
            identifier += u'-';
        identifier += c.toLower();
    }
    return identifier;
}

// Translates a number setting into what a stepper row needs. The functions hold the setting by
// reference and run for as long as the row lives, so the setting must be a lasting object such as
// a table entry, not a temporary.
ImageEditorStyleStepperBinding stepperBinding(const ImageEditorLayerStyleNumber& setting)
{
    ImageEditorStyleStepperBinding binding;
    binding.valueKey = styleRowTextKey(setting, "Value");
    binding.identifier = styleRowIdentifier(setting);
    binding.minimum = setting.number.edited.lower;
    binding.maximum = setting.number.edited.upper;
    binding.step = setting.number.step;
    binding.displayScale = setting.displayScale;
    // Only a reduced setting supplies a state function; any other gets a plain enabled test that
    // says yes, which a caller may replace before it creates the row.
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

// The rows read the style inputs alone, which only the document and the
// brush settings (the custom presets) hold.
void refreshOnlyForNewLayerStyleInputs(ImageEditorStyleRowGroup* group)
{
    // One bit per state group: with indices 0 and 3 the mask would be binary 1001. The cast comes
    // before the shift, so an index above 31 still lands in the 64-bit value.
    constexpr std::uint64_t read = (std::uint64_t(1) << groupIndex(ImageEditorStateGroup::document))
                                   | (std::uint64_t(1) << groupIndex(ImageEditorStateGroup::brush));
    // What the rows last showed, kept on the heap so that copies of the function below share one
    // record. It starts empty, which makes the first call let the refresh through.
    auto shown = std::make_shared<std::optional<ImageEditorLayerStyleRowInputs>>();
    // Two tests, the cheap one first: a write that touched neither group is turned away by its
    // bits, and only then are the inputs gathered and compared. A row that reads anything outside
    // these inputs would keep showing its old value, so such a source has to be added to both the
    // inputs and the mask.
    group->refreshOnlyWhenChanged([shown](const ViewModel& viewModel, std::uint64_t written) {
        if (*shown && (written & read) == 0)
            return false;
        ImageEditorLayerStyleRowInputs inputs = ImageEditorLayerStyleRowInputs::of(viewModel);
        // An empty record never equals a value, so the first inputs are always stored.
        if (*shown == inputs)
            return false;
        *shown = std::move(inputs);
        return true;
    });
}

// Adds the row to `layout` (the group's column or one of its lines) and its
// refresh to the group.
template <typename Row>
Row* place(ImageEditorStyleRowGroup* group, QBoxLayout* layout, Row* row)
{
    layout->addWidget(row);
    // The group keeps a bare pointer to the row, so the row must not be deleted while the group
    // can still refresh.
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
    // The line is a widget of its own inside the column; callers get the layout within it and add
    // their rows there.
    auto* line = new ImageEditorStyleRowLine;
    parent->addWidget(line);
    return line->rows();
}

void addStyleRow(ImageEditorStyleRowGroup* group, QBoxLayout* layout, const ImageEditorLayerStyleNumber& setting)
{
    place(group, layout, new ImageEditorStyleStepperRow(group->viewModel(), stepperBinding(setting)));
}

void addStyleRow(ImageEditorStyleRowGroup* group, QBoxLayout* layout, const ImageEditorLayerStyleColor& setting)
{
    ImageEditorStyleColorBinding binding;
    binding.labelKey = styleRowTextKey(setting);
    binding.identifier = styleRowIdentifier(setting);
    // As with the numbers, these functions refer to the setting and need it to outlive the row.
    binding.shown = [&setting](const ViewModel& viewModel) { return activeLayerStyleColor(viewModel, setting); };
    if (setting.reduced)
        binding.state = [&setting](const ViewModel& viewModel) { return layerStyleColorState(viewModel, setting); };
    binding.set = [&setting](ViewModel& viewModel, const RGBAColor& color) {
        (void)setLayerStyleColor(viewModel, setting, color);
    };
    // Only settings with a foreground fallback get the extra button. Its text key is built from
    // the setting's key: "glowColor" gives "imageEditor.action.glowColorFromForeground".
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
void addStyleRow(ImageEditorStyleRowGroup* group, QBoxLayout* layout, const ImageEditorLayerStyleChoice<E>& setting)
{
    std::vector<E> cases;
    if (setting.rule == ImageEditorLayerStyleChoiceRule::layerBlendMode) {
        // The test must happen at compile time: this template is also instantiated for other
        // enumerations, whose vectors could not take a list of blend modes. Another enumeration
        // with this rule would get an empty list.
        if constexpr (std::is_same_v<E, ImageEditorBlendMode>)
            cases = layerBlendModes();
    } else {
        // Without the blend mode rule the picker offers the enumeration's cases in their declared
        // order.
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
void addStyleRow(ImageEditorStyleRowGroup* group, QBoxLayout* layout, const ImageEditorLayerStyleFlag& setting)
{
    ImageEditorStyleCheckBoxBinding binding{
        styleRowTextKey(setting), styleRowIdentifier(setting),
        [&setting](const ViewModel& viewModel) { return layerStyleFlagState(viewModel, setting); },
        [&setting](ViewModel& viewModel, bool on) { (void)setLayerStyleFlag(viewModel, setting, on); }};
    place(group, layout, new ImageEditorStyleCheckBoxRow(group->viewModel(), std::move(binding)));
}

// Places a group's rows as the table lists them: a stroke row of one fill
// type among that type's rows, the effect scale beside the visibility
// button.
struct StyleRowPlacer {
    // The scale line and the fill columns stay null unless the caller sets them. They must be in
    // place before a table is walked that has a style scale row or rows tied to a stroke fill.
    ImageEditorStyleRowGroup* group;
    QVBoxLayout* layout;
    QBoxLayout* scaleLine = nullptr;
    // The stroke's rows of each fill type, shown while it is the targets' one.
    std::array<QVBoxLayout*, 3> fills{};

    template <typename Setting>
    QBoxLayout* layoutFor(const Setting& setting) const
    {
        if (!setting.strokeFill)
            return layout;
        // The fill type's numeric value is the index, so the columns have to be stored in the
        // order of the enumeration.
        return fills[std::size_t(*setting.strokeFill)];
    }

    template <typename Setting>
    void operator()(const Setting& setting) const
    {
        // Overload resolution on the setting's type picks the matching row builder, so a new kind
        // of setting needs an overload of its own.
        addStyleRow(group, layoutFor(setting), setting);
    }

    // Not a template, so it is preferred over the generic version for number settings. It has to
    // single out the effect scale, which goes to another line and has its own enabled rule.
    void operator()(const ImageEditorLayerStyleNumber& setting) const
    {
        if (setting.rule != ImageEditorLayerStyleNumberRule::styleScale) {
            addStyleRow(group, layoutFor(setting), setting);
            return;
        }
        ImageEditorStyleStepperBinding scale = stepperBinding(setting);
        // Replaces whatever the binding had, so the scale can be used only while a target layer
        // has a style.
        scale.enabled = hasStyledTargetLayers;
        place(group, scaleLine, new ImageEditorStyleStepperRow(group->viewModel(), std::move(scale)));
    }

    void operator()(const ImageEditorLayerStyleStops&) const
    {
        // The stops editor always goes into the block's main column and, unlike the rows, works
        // directly on the view model without a binding.
        auto* stops = new ImageEditorGradientOverlayStopsEditor(group->viewModel());
        layout->addWidget(stops);
        group->addRefresh([stops] { stops->refresh(); });
    }

    template <typename First, typename Second>
    void operator()(const ImageEditorLayerStyleLine<First, Second>& rows) const
    {
        // Both settings go straight into the shared line, past the choice of a fill column and
        // past the special case for the effect scale. Neither of those kinds should therefore be
        // paired in a line.
        QBoxLayout* rowLine = line(layout);
        addStyleRow(group, rowLine, rows.first);
        addStyleRow(group, rowLine, rows.second);
    }
};

ImageEditorStyleRowGroup* styleRowGroup(ImageEditorViewModel& viewModel, ImageEditorLayerStyleRows rows,
                                        const char* name)
{
    auto* group = new ImageEditorStyleRowGroup(viewModel);
    group->setObjectName(QString::fromLatin1(name));
    refreshOnlyForNewLayerStyleInputs(group);
    // The placer gets no scale line and no fill columns, so this suits only tables without an
    // effect scale or rows tied to a stroke fill. The head block sets those up itself.
    forEachLayerStyleRow(rows, StyleRowPlacer{group, layerStyleSectionColumn(group)});
    // Runs after all rows have registered, so that the block starts out with current values.
    group->refresh();
    return group;
}

QLabel* headerLabel(const QString& text)
{
    auto* label = new QLabel(text);
    // Keeps markup characters in a translated text from being read as rich text.
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    font.setBold(true);
    font.setPointSizeF(11);
    label->setFont(font);
    // HexRgb writes the colour as "#rrggbb", which leaves out any transparency.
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
    // The signal comes just before the menu opens, so the entries reflect the state at that
    // moment. Clearing first keeps them from piling up with every opening.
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
    refreshOnlyForNewLayerStyleInputs(group);
    QVBoxLayout* layout = layerStyleSectionColumn(group);
    layout->addWidget(headerLabel(L10n::string(QStringLiteral("imageEditor.properties.layerStyle"))));

    QToolButton* presets = presetMenuButton(viewModel);
    layout->addWidget(presets);
    // The button names the preset that matches the current style and falls back to a general
    // caption when none does, for instance after a single value was changed by hand.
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
        // The caption names what a click will do, while the symbol property gives the present
        // state: visible effects read as "hide" with an open eye.
        const bool visible = areSelectedLayerEffectsVisible(viewModel);
        visibility->setText(L10n::string(visible ? QStringLiteral("imageEditor.action.layerEffectsHideSelected")
                                                 : QStringLiteral("imageEditor.action.layerEffectsShowSelected")));
        visibility->setProperty("symbol", visible ? QStringLiteral("eye") : QStringLiteral("eye.slash"));
        visibility->setEnabled(hasSelectedStyledLayers(viewModel));
    });
    // The stroke's fill rows of the one fill type all targets share; none
    // while they differ or without a target.
    StyleRowPlacer placer{group, layout, visibilityLine};
    // Value initialised to null; the loop below creates the three containers and gives the placer
    // the column inside each one.
    std::array<QWidget*, 3> fills{};
    const char* fillNames[] = {"image-editor-layer-style-stroke-color-rows",
                               "image-editor-layer-style-stroke-gradient-rows",
                               "image-editor-layer-style-stroke-pattern-rows"};
    // Index, name and enumeration value have to agree, as the placer and the refresh below both go
    // from fill type to index: 0 is colour, 1 gradient and 2 pattern.
    for (std::size_t i = 0; i < fills.size(); ++i) {
        fills[i] = new QWidget;
        fills[i]->setObjectName(QString::fromLatin1(fillNames[i]));
        placer.fills[i] = layerStyleSectionColumn(fills[i]);
    }
    // The fill rows stand where the table's first stroke fill row does.
    bool fillsPlaced = false;
    forEachLayerStyleRow(ImageEditorLayerStyleRows::head, [&](const auto& setting) {
        // The lambda is compiled once per setting type, and types without this member leave the
        // block out altogether.
        if constexpr (requires { setting.strokeFill; }) {
            // The exchange returns the old value and sets the flag, so the body runs once. It is
            // evaluated only for a setting tied to a fill, so earlier ordinary rows do not use it
            // up.
            if (setting.strokeFill && !std::exchange(fillsPlaced, true)) {
                for (QWidget* fill : fills)
                    layout->addWidget(fill);
            }
        }
        // Comes after the containers are added, and rows tied to a fill then go into their
        // container while the others continue in the main column.
        placer(setting);
    });
    // The array of pointers is copied into the function, since the local one is gone when the
    // refresh runs.
    group->addRefresh([fills, &viewModel] {
        const std::optional<ImageEditorStrokeFillType> type =
            layerStyleChoiceState(viewModel, Settings::strokeFillType).currentValue();
        // An empty type equals none of the values, which hides all three containers. With the
        // gradient type shared by all targets, only index 1 matches and is shown.
        for (std::size_t i = 0; i < fills.size(); ++i)
            fills[i]->setVisible(type == ImageEditorStrokeFillType(i));
    });
    group->refresh();
    return group;
}

ImageEditorStyleRowGroup* buildDropShadowRows(ImageEditorViewModel& viewModel)
{
    // The object name says just "shadow", unlike the inner shadow's, so a lookup by name has to
    // use this spelling.
    return styleRowGroup(viewModel, ImageEditorLayerStyleRows::dropShadow, "image-editor-layer-style-shadow-rows");
}

ImageEditorStyleRowGroup* buildInnerShadowRows(ImageEditorViewModel& viewModel)
{
    return styleRowGroup(viewModel, ImageEditorLayerStyleRows::innerShadow,
                         "image-editor-layer-style-inner-shadow-rows");
}

ImageEditorStyleRowGroup* buildGlowRows(ImageEditorViewModel& viewModel)
{
    return styleRowGroup(viewModel, ImageEditorLayerStyleRows::glows, "image-editor-layer-style-glow-rows");
}

ImageEditorStyleRowGroup* buildOverlayRows(ImageEditorViewModel& viewModel)
{
    return styleRowGroup(viewModel, ImageEditorLayerStyleRows::overlays, "image-editor-layer-style-overlay-rows");
}

ImageEditorStyleRowGroup* buildSatinRows(ImageEditorViewModel& viewModel)
{
    return styleRowGroup(viewModel, ImageEditorLayerStyleRows::satin, "image-editor-layer-style-satin-rows");
}

ImageEditorStyleRowGroup* buildBevelRows(ImageEditorViewModel& viewModel)
{
    return styleRowGroup(viewModel, ImageEditorLayerStyleRows::bevel, "image-editor-layer-style-bevel-rows");
}

// Stacks the head and the six effect blocks in one widget for callers that want the whole section
// at once. Adding a block to the layout makes the section its owner, while the section itself
// comes back without a parent and is the caller's to place.
QWidget* buildLayerStyleSection(ImageEditorViewModel& viewModel)
{
    auto* section = new QWidget;
    QVBoxLayout* layout = layerStyleSectionColumn(section);
    // Overrides the 6 set by the column helper, so the gaps between blocks are wider than those
    // between rows.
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
