/*
 * Builds the drop-down menus of the brush options and adds their buttons to a layout. A
 * short-lived builder makes one button with its menu, fills it with preset submenus and check
 * items, and is then dropped, while the widgets live on under their Qt parents. Data runs two
 * ways: a chosen item writes its setting through the view model, and closures handed to the shared
 * control updates read the settings back into button texts, check marks and enabled states. Those
 * closures hold the view model or its brush settings by reference, so it must outlive them.
 */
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

// Turns a preset into its menu text. Three formats go through a localized pattern, while
// sensitivity joins the number and a percent sign directly, so 25 reads "25%".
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
    // Reached only by a value outside the enumeration; a new format needs a case of its own above
    // or its items get no text.
    return {};
}

// The preset lists only decide what a menu offers. A setting may hold a value that is in none of
// them, and then no item is checked.
const std::vector<int> sensitivityPresets{0, 25, 50, 75, 100};
const std::vector<int> percentPresets{0, 10, 25, 50, 75, 100};
const std::vector<int> roundnessPresets{10, 25, 50, 75, 100};
// Starts at 1 where the general percent list starts at 0, so this menu offers no zero roundness.
const std::vector<int> minimumRoundnessPresets{1, 10, 25, 50, 75, 100};
const std::vector<int> anglePresets{-90, -45, 0, 45, 90};
// Shown as percentages too, though they run well past 100.
const std::vector<int> scatterPresets{0, 25, 50, 100, 200, 500, 1000};
const std::vector<int> countPresets{1, 2, 3, 4, 8, 16};

// Rounds halves away from zero, so 12.5 gives 13 and -12.5 gives -13. NaN and infinities give 0,
// since converting them to an integer is undefined.
long long rounded(double value) { return std::isfinite(value) ? static_cast<long long>(std::round(value)) : 0; }

using BrushMenuSettings = ImageEditorBrushSettingsState;

// Makes one tool button and its menu. The builder may go out of scope before the menu is used, so
// closures made here must capture the widgets, the view model or the setting pointer, and not the
// builder itself.
class MenuBuilder {
public:
    // The button is created before the menu because it is the menu's parent; members are
    // initialized in the order they are declared, so button_ must stay declared ahead of menu_.
    MenuBuilder(QWidget* parent, ImageEditorOptionControlUpdates& updates, ImageEditorViewModel& viewModel,
                const QString& identifier, const QString& helpKey)
        : updates_(updates),
          viewModel_(viewModel),
          button_(new QToolButton(parent)),
          menu_(new QMenu(button_))
    {
        button_->setObjectName(identifier);
        button_->setFocusPolicy(Qt::NoFocus);
        button_->setAutoRaise(true);
        // The button has no action of its own: a press opens the menu at once.
        button_->setPopupMode(QToolButton::InstantPopup);
        button_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button_->setFont(editorSystemFont(11, QFont::DemiBold));
        button_->setToolTip(L10n::string(helpKey));
        // Setting the menu does not hand over its ownership; the parent given at construction is
        // what deletes it with the button.
        button_->setMenu(menu_);
    }

    // For a button whose caption stays fixed: text and icon are set once and no update is
    // registered.
    void titled(const QString& titleKey, const QString& symbol)
    {
        button_->setText(L10n::string(titleKey));
        button_->setIcon(niltSymbolIcon(symbol, Qt::white));
    }
    // For a button whose caption shows current values: the text function runs again with the
    // control updates, and a lighter weight replaces the one set at construction.
    void valued(std::function<QString()> text)
    {
        button_->setFont(editorSystemFont(11, QFont::Medium));
        // Copied to a local so that the closure holds the button's pointer rather than this
        // builder, which is gone by the time later updates run.
        QToolButton* button = button_;
        updates_.add([button, text] { button->setText(text()); });
    }

    // Each control reads its setting and writes through setBrushSetting,
    // which clamps, skips an unchanged value and saves.
    template <typename T>
    void picker(const QString& titleKey, const std::vector<int>& presets, RowFormat format,
                Published<T> BrushMenuSettings::*setting, std::function<bool()> isEnabled = {})
    {
        ImageEditorViewModel& viewModel = viewModel_;
        QMenu* sub = menu_->addMenu(L10n::string(titleKey));
        auto* group = new QActionGroup(sub);
        // The optional form lets the group have no checked item, which a value between presets
        // needs: 30 matches nothing in 0, 10, 25, 50, 75, 100.
        group->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
        for (int preset : presets) {
            QAction* action = sub->addAction(presetText(format, preset));
            action->setCheckable(true);
            action->setData(preset);
            group->addAction(action);
            // Connected to triggered, which a user's choice emits and setChecked does not, so
            // showing a value in the menu cannot write it back. The integer preset is converted to
            // the setting's own type.
            QObject::connect(action, &QAction::triggered, sub,
                             [&viewModel, setting, preset] { setBrushSetting(viewModel, setting, T(preset)); });
        }
        updates_.add([sub, group, &viewModel, setting, isEnabled] {
            // Compared as a double, without rounding, so 25.0 checks the 25 item while 25.4 checks
            // none, even where the button's text rounds to 25.
            const double value = double((viewModel.brush.*setting).get());
            for (QAction* action : group->actions()) {
                // Signals are held back while the mark is set from the setting. The loop sets each
                // action itself, so clearing the old mark does not depend on the group.
                const QSignalBlocker blocker(action);
                action->setChecked(action->data().toInt() == value);
            }
            // An empty function counts as enabled; the test for it must come first, since calling
            // an empty std::function throws.
            sub->setEnabled(!isEnabled || isEnabled());
        });
    }
    // A check item bound to a boolean setting. Triggered passes the state after the click, which
    // is written as it is, and the update closure brings the mark back in line when the setting
    // changes elsewhere.
    void toggle(const QString& titleKey, Published<bool> BrushMenuSettings::*setting)
    {
        ImageEditorViewModel& viewModel = viewModel_;
        QAction* action = menu_->addAction(L10n::string(titleKey));
        action->setCheckable(true);
        QObject::connect(action, &QAction::triggered, menu_,
                         [&viewModel, setting](bool on) { setBrushSetting(viewModel, setting, on); });
        updates_.add([action, &viewModel, setting] {
            const QSignalBlocker blocker(action);
            action->setChecked((viewModel.brush.*setting).get());
        });
    }
    void separator() { menu_->addSeparator(); }
    // The caller must place the button in a layout; the builder only gives it a parent.
    QToolButton* button() const { return button_; }

private:
    ImageEditorOptionControlUpdates& updates_;
    ImageEditorViewModel& viewModel_;
    QToolButton* button_;
    QMenu* menu_;
};

} // namespace

// One call adds one of two groups, chosen by afterSliders: smoothing and stylus when true,
// otherwise tip shape, size jitter, scattering, transfer and finish. The tool matters only to the
// second group. Buttons appear in the order they are added to the row.
void addBrushOptionMenus(QLayout& row, QWidget* parent, ImageEditorOptionControlUpdates& updates,
                         ImageEditorViewModel& viewModel, ImageEditorTool tool, bool afterSliders)
{
    auto& brush = viewModel.brush;
    if (afterSliders) {
        MenuBuilder smoothing(parent, updates, viewModel, QStringLiteral("image-editor-brush-smoothing"),
                              QStringLiteral("imageEditor.help.brushSmoothing"));
        // Captures the brush settings by reference, so each update reads the smoothing of that
        // moment.
        smoothing.valued([&brush] {
            return L10n::format(QStringLiteral("imageEditor.option.smoothingValue"),
                                rounded(brush.brushSmoothing.get()));
        });
        smoothing.picker(QStringLiteral("imageEditor.option.smoothing"), percentPresets, RowFormat::percent,
                         &BrushMenuSettings::brushSmoothing);
        row.addWidget(smoothing.button());

        MenuBuilder stylus(parent, updates, viewModel, QStringLiteral("image-editor-brush-pressure-menu"),
                           QStringLiteral("imageEditor.option.stylusDynamicsHelp"));
        stylus.titled(QStringLiteral("imageEditor.option.stylusDynamics"), QStringLiteral("scribble.variable"));
        stylus.toggle(QStringLiteral("imageEditor.option.pressureSize"), &BrushMenuSettings::brushPressureControlsSize);
        // Each minimum can be opened only while the pressure switch above it is on; the predicate
        // is read again with every update, so flipping the switch takes effect in the submenu
        // then.
        stylus.picker(QStringLiteral("imageEditor.option.minimumDiameter"), percentPresets, RowFormat::percent,
                      &BrushMenuSettings::brushMinimumDiameter,
                      [&brush] { return brush.brushPressureControlsSize.get(); });
        stylus.toggle(QStringLiteral("imageEditor.option.pressureOpacity"),
                      &BrushMenuSettings::brushPressureControlsOpacity);
        stylus.picker(QStringLiteral("imageEditor.option.minimumOpacity"), percentPresets, RowFormat::percent,
                      &BrushMenuSettings::brushMinimumOpacity,
                      [&brush] { return brush.brushPressureControlsOpacity.get(); });
        stylus.toggle(QStringLiteral("imageEditor.option.pressureFlow"), &BrushMenuSettings::brushPressureControlsFlow);
        stylus.picker(QStringLiteral("imageEditor.option.minimumFlow"), percentPresets, RowFormat::percent,
                      &BrushMenuSettings::brushMinimumFlow, [&brush] { return brush.brushPressureControlsFlow.get(); });
        stylus.toggle(QStringLiteral("imageEditor.option.tiltShape"), &BrushMenuSettings::brushTiltControlsShape);
        // Given no predicate, so it stays available whichever pressure switches are on.
        stylus.picker(QStringLiteral("imageEditor.option.pressureSensitivity"), sensitivityPresets,
                      RowFormat::sensitivity, &BrushMenuSettings::brushPressureSensitivity);
        row.addWidget(stylus.button());
        // Ends the group here, so the menus below are not added a second time to a row that holds
        // the stylus controls.
        return;
    }

    MenuBuilder tip(parent, updates, viewModel, QStringLiteral("image-editor-brush-roundness"),
                    QStringLiteral("imageEditor.help.brushTipShape"));
    // The caption joins two settings, each rounded for display only: a roundness of 49.6 and an
    // angle of 45 are shown as 50 and 45, while the stored values keep their fractions.
    tip.valued([&brush] {
        return L10n::format(QStringLiteral("imageEditor.option.brushTipShapeValue"),
                            rounded(brush.brushTipRoundness.get()), rounded(brush.brushTipAngleDegrees.get()));
    });
    tip.picker(QStringLiteral("imageEditor.option.brushRoundness"), roundnessPresets, RowFormat::percent,
               &BrushMenuSettings::brushTipRoundness);
    tip.separator();
    tip.picker(QStringLiteral("imageEditor.option.brushAngle"), anglePresets, RowFormat::angle,
               &BrushMenuSettings::brushTipAngleDegrees);
    tip.toggle(QStringLiteral("imageEditor.option.angleFollowsStrokeDirection"),
               &BrushMenuSettings::brushAngleFollowsStrokeDirection);
    tip.separator();
    tip.picker(QStringLiteral("imageEditor.option.angleJitter"), percentPresets, RowFormat::percent,
               &BrushMenuSettings::brushAngleJitter);
    tip.separator();
    tip.picker(QStringLiteral("imageEditor.option.roundnessJitter"), percentPresets, RowFormat::percent,
               &BrushMenuSettings::brushRoundnessJitter);
    tip.picker(QStringLiteral("imageEditor.option.minimumRoundness"), minimumRoundnessPresets, RowFormat::percent,
               &BrushMenuSettings::brushMinimumRoundness);
    row.addWidget(tip.button());

    MenuBuilder size(parent, updates, viewModel, QStringLiteral("image-editor-brush-size-jitter"),
                     QStringLiteral("imageEditor.help.sizeJitter"));
    size.valued([&brush] {
        return L10n::format(QStringLiteral("imageEditor.option.sizeJitterValue"), rounded(brush.brushSizeJitter.get()));
    });
    size.picker(QStringLiteral("imageEditor.option.sizeJitter"), percentPresets, RowFormat::percent,
                &BrushMenuSettings::brushSizeJitter);
    row.addWidget(size.button());

    MenuBuilder scatter(parent, updates, viewModel, QStringLiteral("image-editor-brush-scattering"),
                        QStringLiteral("imageEditor.help.scattering"));
    scatter.titled(QStringLiteral("imageEditor.option.scattering"), QStringLiteral("circle.grid.cross"));
    scatter.picker(QStringLiteral("imageEditor.option.scatter"), scatterPresets, RowFormat::percent,
                   &BrushMenuSettings::brushScatter);
    scatter.toggle(QStringLiteral("imageEditor.option.scatterBothAxes"), &BrushMenuSettings::brushScatterBothAxes);
    scatter.separator();
    scatter.picker(QStringLiteral("imageEditor.option.scatterCount"), countPresets, RowFormat::count,
                   &BrushMenuSettings::brushScatterCount);
    // Count jitter is closed off at a count of exactly 1 and opens from the next preset, 2.
    scatter.picker(QStringLiteral("imageEditor.option.scatterCountJitter"), percentPresets, RowFormat::percent,
                   &BrushMenuSettings::brushScatterCountJitter,
                   [&brush] { return brush.brushScatterCount.get() != 1; });
    row.addWidget(scatter.button());

    MenuBuilder transfer(parent, updates, viewModel, QStringLiteral("image-editor-brush-transfer"),
                         QStringLiteral("imageEditor.help.transfer"));
    transfer.titled(QStringLiteral("imageEditor.option.transfer"), QStringLiteral("drop.halffull"));
    transfer.picker(QStringLiteral("imageEditor.option.opacityJitter"), percentPresets, RowFormat::percent,
                    &BrushMenuSettings::brushOpacityJitter);
    transfer.picker(QStringLiteral("imageEditor.option.flowJitter"), percentPresets, RowFormat::percent,
                    &BrushMenuSettings::brushFlowJitter);
    row.addWidget(transfer.button());

    // The pencil gets no noise or wet edges menu; any other tool passed in does.
    if (tool != ImageEditorTool::pencil) {
        MenuBuilder finish(parent, updates, viewModel, QStringLiteral("image-editor-brush-tip-finish"),
                           QStringLiteral("imageEditor.help.brushTipFinish"));
        finish.titled(QStringLiteral("imageEditor.option.brushTipFinish"), QStringLiteral("circle.dotted"));
        finish.toggle(QStringLiteral("imageEditor.option.noise"), &BrushMenuSettings::brushNoiseEnabled);
        finish.toggle(QStringLiteral("imageEditor.option.wetEdges"), &BrushMenuSettings::brushWetEdgesEnabled);
        row.addWidget(finish.button());
    }
}

} // namespace nilt
