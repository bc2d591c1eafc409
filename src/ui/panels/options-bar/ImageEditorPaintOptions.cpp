/*
 * Builds the option controls for the painting tools and the text tool. One method turns a single
 * options-bar element into its controls, and the other lays out the font family and text size. A
 * control reads its value from the view model through a binding, and a user action goes back
 * through a setter function or straight into the published value. Refreshers registered in
 * updates_ copy model state into the widgets. These lambdas hold references to the view model and
 * raw widget pointers, so they must not run after either is gone.
 */
#include "ui/panels/options-bar/ImageEditorToolOptionsContent.h"

#include "document/ImageEditorTextContent.h"
#include "editor/ImageEditorViewModel.h"
#include "paint/ImageEditorBrushSettingsOperations.h"
#include "platform/L10n.h"
#include "paint/history/ImageEditorHistoryBrush.h"
#include "selection/ImageEditorSelectionFillTargets.h"
#include "ui/inspector/ImageEditorInspectorFlowLayout.h"
#include "ui/inspector/ImageEditorTextControlEdits.h"
#include "ui/panels/options-bar/ImageEditorBrushOptionMenus.h"
#include "ui/panels/options-bar/ImageEditorBrushPresetMenu.h"
#include "ui/controls/ImageEditorFontFamilyPicker.h"
#include "ui/panels/options-bar/ImageEditorOptionBindings.h"
#include "ui/workspace/EditorButtonSurface.h"
#include "ui/workspace/ImageEditorView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QToolButton>

namespace nilt {
namespace {

using Element = ImageEditorOptionsBarElement;
using Tool = ImageEditorTool;
namespace Layout = ImageEditorOptionsBarLayout;
namespace Controls = ImageEditorOptionControls;
using Controls::whiteSymbol;
using ImageEditorOptionBindings::bind;

} // namespace

// --- painting tools --------------------------------------------------------------------

void ImageEditorToolOptionsContent::buildPaintRows(Element element, Tool tool)
{
    ImageEditorViewModel& viewModel = editorView_.viewModel();
    // brush is itself a reference, so a lambda capturing [&brush] refers to the view model's
    // object and not to this local, and stays valid after the method returns. Making it a copy
    // would leave the controls bound to a dead local.
    auto& brush = viewModel.brush;
    // Pairs the title of a mode with its enum value as an int tag. The pickers deal in these tags,
    // so their getters cast the enum to int and their setters cast the tag back. Entries keep the
    // order of the list passed in.
    auto blendItems = [](const std::vector<ImageEditorBlendMode>& modes) {
        std::vector<Controls::PickerItem> items;
        for (ImageEditorBlendMode mode : modes)
            items.push_back({title(mode), static_cast<int>(mode)});
        return items;
    };
    // A case adds its controls and returns; an element that has no case here adds nothing.
    switch (element) {
    case Element::paintBlendModePicker:
        add(Controls::picker(
            this, updates_,
            {QStringLiteral("imageEditor.option.paintBlendMode"),
             QStringLiteral("imageEditor.option.paintBlendMode.help"), QStringLiteral("image-editor-paint-blend-mode")},
            blendItems(paintBlendModes()),
            {[&brush] { return static_cast<int>(brush.paintBlendMode.get()); },
             [&viewModel](const int& tag) { setPaintBlendMode(viewModel, static_cast<ImageEditorBlendMode>(tag)); }},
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
        // clicked comes from activating the button and not from setChecked, so the refresher below
        // cannot call the setter again.
        connect(airbrush, &QAbstractButton::clicked, airbrush,
                [&viewModel](bool on) { setPaintAirbrushEnabled(viewModel, on); });
        updates_.add([airbrush, &brush] {
            // setChecked emits toggled when the state changes; the blocker keeps that quiet while
            // model state is copied in.
            const QSignalBlocker blocker(airbrush);
            airbrush->setChecked(brush.paintAirbrushEnabled.get());
            // The style takes the enabled flag by value, so it is built anew together with the
            // check state. Otherwise the look and the state could disagree.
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
        // The controls take the group as their parent and go into its layout, so the bar receives
        // a single widget.
        auto* group = new QWidget(this);
        group->setObjectName(QStringLiteral("image-editor-brush-option-group"));
        // One line in the bar; in the overflow panel of a narrow window the
        // group is wider than the panel may be, and its controls wrap there.
        auto* layout =
            new ImageEditorInspectorFlowLayout(group, 8, ImageEditorInspectorFlowLayout::Preference::oneLine);
        layout->addWidget(makeBrushPresetMenuButton(group, updates_, editorView_));
        // This helper runs twice, before and after the two sliders, and just the last argument
        // differs. The layout places widgets in the order they are added, so moving either call
        // moves its menus relative to the sliders.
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
        // The entries come from layerBlendModes(), while the paint picker above uses
        // paintBlendModes(). Both use tags of the same enum, but the lists have separate sources.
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
        // The label starts empty; its text comes from the refresher below, which asks for the
        // history source title each time it runs.
        QLabel* name = Controls::label(source, QString(), false, 10);
        name->setObjectName(QStringLiteral("image-editor-history-brush-source-name"));
        layout->addWidget(name);
        updates_.add([name, &viewModel] { name->setText(historyFillSourceTitle(viewModel)); });
        add(source);
        return;
    }
    case Element::eraseToHistoryToggle:
        // The flag is bound directly, so a click writes it without a setter. The condition is
        // passed as a function, not as a value, so it can be asked again when the history source
        // changes.
        add(Controls::checkbox(
            this, updates_,
            {QStringLiteral("imageEditor.option.eraseToHistory"),
             QStringLiteral("imageEditor.option.eraseToHistory.help"), QStringLiteral("image-editor-erase-to-history")},
            bind(brush.eraserErasesToHistory), [&viewModel] { return canPaintFromHistorySource(viewModel); }));
        return;
    default:
        return;
    }
}

// --- text ----------------------------------------------------------------------------

void ImageEditorToolOptionsContent::buildTextRow()
{
    ImageEditorViewModel& viewModel = editorView_.viewModel();
    auto* family = makeFontFamilyPicker(this, updates_, viewModel);
    family->setFixedWidth(190);
    add(family);
    auto& textSize = viewModel.textTool.textSize;
    // The stored size is a double while the stepper counts whole numbers. textSizeStepperValue
    // converts for reading and the cast converts for writing, so stepping stores a whole size even
    // if the earlier one had a fraction. The limits are cast to int too, which drops any fraction
    // they have.
    add(Controls::intStepper(
        this, updates_, {QString(), QString(), QStringLiteral("image-editor-text-size")},
        [](int value) { return L10n::format(QStringLiteral("imageEditor.properties.textSizeValue"), value); },
        {[&textSize] { return Layout::textSizeStepperValue(textSize.get()); },
         [this, &textSize](const int& value) {
             // The new size has to be stored before the controls are applied:
             // applyTextControlsToSelection is given just the view and no size, so in the reverse
             // order it could not know the new value.
             textSize = static_cast<double>(value);
             applyTextControlsToSelection(editorView_);
         }},
        static_cast<int>(ImageEditorTextContent::minimumFontSize),
        static_cast<int>(ImageEditorTextContent::maximumFontSize)));
}

} // namespace nilt
