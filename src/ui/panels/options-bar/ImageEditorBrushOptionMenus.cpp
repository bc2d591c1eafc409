#include "ui/panels/options-bar/ImageEditorBrushOptionMenus.h"

#include "editor/ImageEditorViewModel.h"
#include "paint/ImageEditorBrushSettingsOperations.h"
#include "ui/icons/NiltSymbolIcons.h"
#include "ui/workspace/EditorFonts.h"

#include <QActionGroup>
#include <QLayout>
#include <QMenu>
#include <QSignalBlocker>
#include <QToolButton>

#include <cmath>
#include <vector>

namespace nilt {
namespace {

enum class RowFormat { percent, angle, count, sensitivity };

QString presetText(RowFormat format, int value)
{
    switch (format) {
    case RowFormat::percent:
        return L10n::format(QStringLiteral("imageEditor.option.percentPreset"), value);
    case RowFormat::angle:
        return L10n::format(QStringLiteral("imageEditor.option.degreePreset"), value);
    case RowFormat::count:
        return L10n::format(QStringLiteral("imageEditor.option.countPreset"), value);
    case RowFormat::sensitivity:
        return QString::number(value) + QStringLiteral("%");
    }
    return {};
}

const std::vector<int> sensitivityPresets{0, 25, 50, 75, 100};
const std::vector<int> percentPresets{0, 10, 25, 50, 75, 100};
const std::vector<int> roundnessPresets{10, 25, 50, 75, 100};
const std::vector<int> minimumRoundnessPresets{1, 10, 25, 50, 75, 100};
const std::vector<int> anglePresets{-90, -45, 0, 45, 90};
const std::vector<int> scatterPresets{0, 25, 50, 100, 200, 500, 1000};
const std::vector<int> countPresets{1, 2, 3, 4, 8, 16};

long long rounded(double value) { return std::isfinite(value) ? static_cast<long long>(std::round(value)) : 0; }

class MenuBuilder {
public:
    MenuBuilder(QWidget* parent, ImageEditorOptionControlUpdates& updates, const QString& identifier,
                const QString& helpKey)
        : updates_(updates),
          button_(new QToolButton(parent)),
          menu_(new QMenu(button_))
    {
        button_->setObjectName(identifier);
        button_->setFocusPolicy(Qt::NoFocus);
        button_->setAutoRaise(true);
        button_->setPopupMode(QToolButton::InstantPopup);
        button_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button_->setFont(editorSystemFont(11, QFont::DemiBold));
        button_->setToolTip(L10n::string(helpKey));
        button_->setMenu(menu_);
    }

    void titled(const QString& titleKey, const QString& symbol)
    {
        button_->setText(L10n::string(titleKey));
        button_->setIcon(niltSymbolIcon(symbol, Qt::white));
    }
    void valued(std::function<QString()> text)
    {
        button_->setFont(editorSystemFont(11, QFont::Medium));
        QToolButton* button = button_;
        updates_.add([button, text] { button->setText(text()); });
    }

    // Each control reads its setting and writes through the setting's
    // operation, which clamps, skips an unchanged value and saves.
    void picker(const QString& titleKey, const std::vector<int>& presets, RowFormat format, Published<double>& value,
                std::function<void(double)> set, std::function<bool()> isEnabled = {})
    {
        pickerOver(
            titleKey, presets, format, [&value] { return value.get(); }, std::move(set), std::move(isEnabled));
    }
    void countPicker(const QString& titleKey, Published<qint64>& value, std::function<void(double)> set)
    {
        pickerOver(
            titleKey, countPresets, RowFormat::count, [&value] { return double(value.get()); }, std::move(set));
    }
    void toggle(const QString& titleKey, Published<bool>& value, std::function<void(bool)> set)
    {
        QAction* action = menu_->addAction(L10n::string(titleKey));
        action->setCheckable(true);
        QObject::connect(action, &QAction::triggered, menu_, [set](bool on) { set(on); });
        updates_.add([action, &value] {
            const QSignalBlocker blocker(action);
            action->setChecked(value.get());
        });
    }
    void separator() { menu_->addSeparator(); }
    QToolButton* button() const { return button_; }

private:
    void pickerOver(const QString& titleKey, const std::vector<int>& presets, RowFormat format,
                    std::function<double()> get, std::function<void(double)> set, std::function<bool()> isEnabled = {})
    {
        QMenu* sub = menu_->addMenu(L10n::string(titleKey));
        auto* group = new QActionGroup(sub);
        group->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
        for (int preset : presets) {
            QAction* action = sub->addAction(presetText(format, preset));
            action->setCheckable(true);
            action->setData(preset);
            group->addAction(action);
            QObject::connect(action, &QAction::triggered, sub, [set, preset] { set(preset); });
        }
        updates_.add([sub, group, get, isEnabled] {
            const double value = get();
            for (QAction* action : group->actions()) {
                const QSignalBlocker blocker(action);
                action->setChecked(action->data().toInt() == value);
            }
            sub->setEnabled(!isEnabled || isEnabled());
        });
    }

    ImageEditorOptionControlUpdates& updates_;
    QToolButton* button_;
    QMenu* menu_;
};

} // namespace

void addBrushOptionMenus(QLayout& row, QWidget* parent, ImageEditorOptionControlUpdates& updates,
                         ImageEditorViewModel& viewModel, ImageEditorTool tool, bool afterSliders)
{
    auto& brush = viewModel.brush;
    if (afterSliders) {
        MenuBuilder smoothing(parent, updates, QStringLiteral("image-editor-brush-smoothing"),
                              QStringLiteral("imageEditor.help.brushSmoothing"));
        smoothing.valued([&brush] {
            return L10n::format(QStringLiteral("imageEditor.option.smoothingValue"),
                                rounded(brush.brushSmoothing.get()));
        });
        smoothing.picker(QStringLiteral("imageEditor.option.smoothing"), percentPresets, RowFormat::percent,
                         brush.brushSmoothing, [&viewModel](double v) { setBrushSmoothing(viewModel, v); });
        row.addWidget(smoothing.button());

        MenuBuilder stylus(parent, updates, QStringLiteral("image-editor-brush-pressure-menu"),
                           QStringLiteral("imageEditor.option.stylusDynamicsHelp"));
        stylus.titled(QStringLiteral("imageEditor.option.stylusDynamics"), QStringLiteral("scribble.variable"));
        stylus.toggle(QStringLiteral("imageEditor.option.pressureSize"), brush.brushPressureControlsSize,
                      [&viewModel](bool on) { setBrushPressureControlsSize(viewModel, on); });
        stylus.picker(
            QStringLiteral("imageEditor.option.minimumDiameter"), percentPresets, RowFormat::percent,
            brush.brushMinimumDiameter, [&viewModel](double v) { setBrushMinimumDiameter(viewModel, v); },
            [&brush] { return brush.brushPressureControlsSize.get(); });
        stylus.toggle(QStringLiteral("imageEditor.option.pressureOpacity"), brush.brushPressureControlsOpacity,
                      [&viewModel](bool on) { setBrushPressureControlsOpacity(viewModel, on); });
        stylus.picker(
            QStringLiteral("imageEditor.option.minimumOpacity"), percentPresets, RowFormat::percent,
            brush.brushMinimumOpacity, [&viewModel](double v) { setBrushMinimumOpacity(viewModel, v); },
            [&brush] { return brush.brushPressureControlsOpacity.get(); });
        stylus.toggle(QStringLiteral("imageEditor.option.pressureFlow"), brush.brushPressureControlsFlow,
                      [&viewModel](bool on) { setBrushPressureControlsFlow(viewModel, on); });
        stylus.picker(
            QStringLiteral("imageEditor.option.minimumFlow"), percentPresets, RowFormat::percent,
            brush.brushMinimumFlow, [&viewModel](double v) { setBrushMinimumFlow(viewModel, v); },
            [&brush] { return brush.brushPressureControlsFlow.get(); });
        stylus.toggle(QStringLiteral("imageEditor.option.tiltShape"), brush.brushTiltControlsShape,
                      [&viewModel](bool on) { setBrushTiltControlsShape(viewModel, on); });
        stylus.picker(QStringLiteral("imageEditor.option.pressureSensitivity"), sensitivityPresets,
                      RowFormat::sensitivity, brush.brushPressureSensitivity,
                      [&viewModel](double v) { setBrushPressureSensitivity(viewModel, v); });
        row.addWidget(stylus.button());
        return;
    }

    MenuBuilder tip(parent, updates, QStringLiteral("image-editor-brush-roundness"),
                    QStringLiteral("imageEditor.help.brushTipShape"));
    tip.valued([&brush] {
        return L10n::format(QStringLiteral("imageEditor.option.brushTipShapeValue"),
                            rounded(brush.brushTipRoundness.get()), rounded(brush.brushTipAngleDegrees.get()));
    });
    tip.picker(QStringLiteral("imageEditor.option.brushRoundness"), roundnessPresets, RowFormat::percent,
               brush.brushTipRoundness, [&viewModel](double v) { setBrushTipRoundness(viewModel, v); });
    tip.separator();
    tip.picker(QStringLiteral("imageEditor.option.brushAngle"), anglePresets, RowFormat::angle,
               brush.brushTipAngleDegrees, [&viewModel](double v) { setBrushTipAngleDegrees(viewModel, v); });
    tip.toggle(QStringLiteral("imageEditor.option.angleFollowsStrokeDirection"), brush.brushAngleFollowsStrokeDirection,
               [&viewModel](bool on) { setBrushAngleFollowsStrokeDirection(viewModel, on); });
    tip.separator();
    tip.picker(QStringLiteral("imageEditor.option.angleJitter"), percentPresets, RowFormat::percent,
               brush.brushAngleJitter, [&viewModel](double v) { setBrushAngleJitter(viewModel, v); });
    tip.separator();
    tip.picker(QStringLiteral("imageEditor.option.roundnessJitter"), percentPresets, RowFormat::percent,
               brush.brushRoundnessJitter, [&viewModel](double v) { setBrushRoundnessJitter(viewModel, v); });
    tip.picker(QStringLiteral("imageEditor.option.minimumRoundness"), minimumRoundnessPresets, RowFormat::percent,
               brush.brushMinimumRoundness, [&viewModel](double v) { setBrushMinimumRoundness(viewModel, v); });
    row.addWidget(tip.button());

    MenuBuilder size(parent, updates, QStringLiteral("image-editor-brush-size-jitter"),
                     QStringLiteral("imageEditor.help.sizeJitter"));
    size.valued([&brush] {
        return L10n::format(QStringLiteral("imageEditor.option.sizeJitterValue"), rounded(brush.brushSizeJitter.get()));
    });
    size.picker(QStringLiteral("imageEditor.option.sizeJitter"), percentPresets, RowFormat::percent,
                brush.brushSizeJitter, [&viewModel](double v) { setBrushSizeJitter(viewModel, v); });
    row.addWidget(size.button());

    MenuBuilder scatter(parent, updates, QStringLiteral("image-editor-brush-scattering"),
                        QStringLiteral("imageEditor.help.scattering"));
    scatter.titled(QStringLiteral("imageEditor.option.scattering"), QStringLiteral("circle.grid.cross"));
    scatter.picker(QStringLiteral("imageEditor.option.scatter"), scatterPresets, RowFormat::percent, brush.brushScatter,
                   [&viewModel](double v) { setBrushScatter(viewModel, v); });
    scatter.toggle(QStringLiteral("imageEditor.option.scatterBothAxes"), brush.brushScatterBothAxes,
                   [&viewModel](bool on) { setBrushScatterBothAxes(viewModel, on); });
    scatter.separator();
    scatter.countPicker(QStringLiteral("imageEditor.option.scatterCount"), brush.brushScatterCount,
                        [&viewModel](double v) { setBrushScatterCount(viewModel, static_cast<qint64>(v)); });
    scatter.picker(
        QStringLiteral("imageEditor.option.scatterCountJitter"), percentPresets, RowFormat::percent,
        brush.brushScatterCountJitter, [&viewModel](double v) { setBrushScatterCountJitter(viewModel, v); },
        [&brush] { return brush.brushScatterCount.get() != 1; });
    row.addWidget(scatter.button());

    MenuBuilder transfer(parent, updates, QStringLiteral("image-editor-brush-transfer"),
                         QStringLiteral("imageEditor.help.transfer"));
    transfer.titled(QStringLiteral("imageEditor.option.transfer"), QStringLiteral("drop.halffull"));
    transfer.picker(QStringLiteral("imageEditor.option.opacityJitter"), percentPresets, RowFormat::percent,
                    brush.brushOpacityJitter, [&viewModel](double v) { setBrushOpacityJitter(viewModel, v); });
    transfer.picker(QStringLiteral("imageEditor.option.flowJitter"), percentPresets, RowFormat::percent,
                    brush.brushFlowJitter, [&viewModel](double v) { setBrushFlowJitter(viewModel, v); });
    row.addWidget(transfer.button());

    if (tool != ImageEditorTool::pencil) {
        MenuBuilder finish(parent, updates, QStringLiteral("image-editor-brush-tip-finish"),
                           QStringLiteral("imageEditor.help.brushTipFinish"));
        finish.titled(QStringLiteral("imageEditor.option.brushTipFinish"), QStringLiteral("circle.dotted"));
        finish.toggle(QStringLiteral("imageEditor.option.noise"), brush.brushNoiseEnabled,
                      [&viewModel](bool on) { setBrushNoiseEnabled(viewModel, on); });
        finish.toggle(QStringLiteral("imageEditor.option.wetEdges"), brush.brushWetEdgesEnabled,
                      [&viewModel](bool on) { setBrushWetEdgesEnabled(viewModel, on); });
        row.addWidget(finish.button());
    }
}

} // namespace nilt
