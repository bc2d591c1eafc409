/*
 * Builds the inspector widget for one adjustment kind. buildAdjustmentEditor picks a builder,
 * which makes a row group, fills it and refreshes it once before returning it. Plain settings come
 * from the settings table through addSettingRows; the builders add by hand what needs more, such
 * as channel choices, the curve graph and the cube import. User input writes the pending controls
 * of the view model, and a group refresh reads them back into the widgets. Rows and handlers keep
 * references to the view model, so it must outlive the editor.
 */
#include "ui/inspector/sections/ImageEditorAdjustmentEditors.h"

#include "document/ImageEditorChannelMixerOutput.h"
#include "document/ImageEditorColorLookupCube.h"
#include "document/ImageEditorColorLookupPreset.h"
#include "document/ImageEditorGradientMapPreset.h"
#include "document/ImageEditorPhotoFilterPreset.h"
#include "document/adjustments/ImageEditorAdjustmentSettingFields.h"
#include "document/adjustments/ImageEditorSelectiveColorMethod.h"
#include "document/adjustments/ImageEditorSelectiveColorRange.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/adjustments/ImageEditorLevelsChannel.h"
#include "editor/adjustments/ImageEditorSelectiveColorComponent.h"
#include "adjustments/ImageEditorCurvesGraphEdits.h"
#include "layers/ImageEditorLayerAvailability.h"
#include "import/ImageEditorColorLookupCubeImport.h"
#include "platform/EnumNames.h"
#include "platform/L10n.h"
#include "platform/OutOfMemory.h"
#include "platform/PoolThreads.h"
#include "platform/WorkerPriority.h"
#include "ui/adjustments/ImageEditorCurvesGraph.h"
#include "ui/inspector/sections/ImageEditorAdjustmentEditorRows.h"
#include "ui/inspector/sections/ImageEditorAdjustmentRows.h"
#include "ui/inspector/sections/ImageEditorLayerStyleSection.h"
#include "ui/workspace/NiltFilePanelStart.h"
#include "workspace/ImageEditorTheme.h"
#include "workspace/sections/ImageEditorAdjustmentRowRules.h"
#include "workspace/sections/ImageEditorStyleRowRules.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace nilt {

namespace {

using namespace adjustment_editor_rows;
using Controls = ImageEditorAdjustmentControlsState;

// The table's rows of `kind` in its order, the custom ones or the others:
// sliders, check boxes and pickers over their controls. A row with a
// caption opens a section; `section(caption)` gives the layout it and the
// rows after it go to.
void addSettingRows(Group* group, QBoxLayout* layout, ImageEditorAdjustment kind, bool custom = false,
                    const std::function<QBoxLayout*(const char* caption)>& section = {})
{
    Controls& c = group->viewModel().adjustmentControls;
    QBoxLayout* target = layout;
    // The callback runs for each table field with its member pointer, whose type differs from
    // field to field; that is why it is a generic lambda and picks the row type at compile time.
    forEachAdjustmentSettingField([&](auto member, const ImageEditorAdjustmentSettingField& field) {
        const ImageEditorAdjustmentSettingRow& row = field.row;
        // Fields of other kinds, fields without a title and fields on the other side of the custom
        // split get no row. A builder that wants both sides has to ask twice, once with `custom`
        // false and once with true.
        if (field.kind != kind || !row.titleKey || row.custom != custom)
            return;
        // The new target stays in use until the next caption. A caller whose rows carry captions
        // must pass `section`, since calling an empty std::function throws.
        if (row.caption)
            target = section(row.caption);
        using T = std::remove_cvref_t<decltype(std::declval<const ImageEditorAdjustmentSettings&>().*member)>;
        // The setting's type decides the row: a double gets a slider with the range and step of
        // its table entry, a bool a check box, an enum a picker over all its cases. Other types
        // fall through without a row and need one built by hand.
        if constexpr (std::is_same_v<T, double>)
            addSlider(group, target, row.titleKey, adjustmentControl(c, member), field.number, row.text);
        else if constexpr (std::is_same_v<T, bool>)
            addCheckBox(group, target, row.titleKey, adjustmentControl(c, member));
        else if constexpr (std::is_enum_v<T>)
            addPicker(group, target, row.titleKey, adjustmentControl(c, member));
    });
}

// The table's custom rows of `kind` in a block of their own, shown while
// `isCustom` holds; a caption among them heads the rows after it.
void addCustomSettingRows(Group* group, QBoxLayout* layout, ImageEditorAdjustment kind, int spacing,
                          std::function<bool()> isCustom)
{
    // The rows sit in one widget so that a single setVisible call hides or shows them together.
    // They still register with the group, not with this block, so they are refreshed along with
    // the other rows even while hidden.
    auto* custom = new QWidget(group);
    QVBoxLayout* customLayout = makeInspectorColumn(custom, spacing);
    addSettingRows(group, customLayout, kind, true, [customLayout](const char* caption) {
        customLayout->addWidget(adjustmentCaption(QString::fromLatin1(caption)));
        return customLayout;
    });
    layout->addWidget(custom);
    // The condition is asked again at each refresh, so the block follows the preset only as far as
    // the group is refreshed after a change.
    group->addRefresh([custom, isCustom = std::move(isCustom)] { custom->setVisible(isCustom()); });
}

// Levels ----------------------------------------------------------------------

QWidget* levelsEditor(ImageEditorViewModel& viewModel)
{
    Group* group = editorGroup(viewModel, "image-editor-levels-editor");
    QVBoxLayout* layout = makeInspectorColumn(group, 6);
    Controls& controls = viewModel.adjustmentControls;

    // The channel as segments.
    auto* channels = new QWidget(group);
    channels->setObjectName(QStringLiteral("image-editor-levels-channel"));
    channels->setAccessibleName(L10n::string(QStringLiteral("imageEditor.levels.channel")));
    auto* channelLayout = new QHBoxLayout(channels);
    channelLayout->setContentsMargins(0, 0, 0, 0);
    channelLayout->setSpacing(0);
    // A QButtonGroup is exclusive by default, so checking one segment unchecks the one before it.
    auto* segments = new QButtonGroup(channels);
    for (const ImageEditorLevelsChannel channel : allCases<ImageEditorLevelsChannel>()) {
        auto* segment = new QToolButton(channels);
        segment->setText(title(channel));
        segment->setCheckable(true);
        segment->setFocusPolicy(Qt::NoFocus);
        // The enum's integer value is the button id. The click handler uses that id as an index
        // into allCases, and the refresh turns the enum back into an id, so the enum values must
        // run 0, 1, 2 and so on in the order of allCases.
        segments->addButton(segment, int(channel));
        channelLayout->addWidget(segment);
    }
    channelLayout->addStretch(1);
    layout->addWidget(channels);
    // idClicked comes from clicks, not from setChecked, so the refresh below cannot write the
    // channel back. The group refresh that follows makes the fields read their values again after
    // the switch.
    QObject::connect(segments, &QButtonGroup::idClicked, group, [&controls, group](int id) {
        controls.levelsChannel = allCases<ImageEditorLevelsChannel>()[std::size_t(id)];
        group->refresh();
    });
    // The button group belongs to the `channels` widget. The QPointer turns null once it is
    // deleted, and a refresh arriving after that does nothing.
    group->addRefresh([segments = QPointer<QButtonGroup>(segments), &controls] {
        if (segments)
            segments->button(int(controls.levelsChannel.get()))->setChecked(true);
    });

    // This lambda is called only within this function and may capture by reference. The handlers
    // inside it live on with the widgets, so they copy the field, its spec and the widget
    // pointers, and keep only the view model by reference.
    auto addField = [&](LevelsField field) {
        const LevelsFieldSpec& spec = levelsFieldSpec(field);
        auto* row = new QWidget(group);
        QVBoxLayout* rowLayout = makeInspectorColumn(row, 3);
        auto* titleLine = new QHBoxLayout;
        QLabel* title = adjustmentCaption(QString::fromLatin1(spec.titleKey));
        title->setParent(row);
        auto* edit = new QLineEdit(row);
        edit->setObjectName(QString::fromLatin1(spec.identifier));
        edit->setAccessibleName(title->text());
        edit->setFixedWidth(54);
        edit->setAlignment(Qt::AlignRight);
        titleLine->addWidget(title);
        titleLine->addStretch(1);
        titleLine->addWidget(edit);
        rowLayout->addLayout(titleLine);
        auto* slider = new QSlider(Qt::Horizontal, row);
        // The slider counts whole ticks from 0; tickForValue and valueForTick translate between
        // ticks and the field's value. The range is set before valueChanged is connected, so
        // setting it up writes nothing to the controls.
        slider->setRange(0, tickCount(spec.slider));
        slider->setFocusPolicy(Qt::NoFocus);
        rowLayout->addWidget(slider);
        layout->addWidget(row);

        auto refresh = [&viewModel, field, edit, slider, spec] {
            const double value = levelsFieldValue(viewModel, field);
            // A refresh must not replace text the user is still typing, so a focused field keeps
            // its text. The slider and the accessible description are updated all the same.
            if (!edit->hasFocus())
                edit->setText(levelsFieldText(value, field, QLocale()));
            edit->setAccessibleDescription(levelsAccessibilityValue(value, field));
            // Without the blocker, setValue would emit valueChanged and the handler below would
            // store the value of the tick. A typed value lying between two ticks would then be
            // overwritten by a mere refresh.
            const QSignalBlocker blocker(slider);
            slider->setValue(tickForValue(value, spec.slider));
        };
        // After Return the field still has the focus, so the group refresh would skip its text;
        // the handler therefore sets the text itself. QLineEdit::setText also clears the modified
        // flag, so the focus leaving later does not commit the same text a second time.
        QObject::connect(edit, &QLineEdit::editingFinished, group, [&viewModel, field, edit, group] {
            // Focus leaving an untouched field (also while the editor is
            // torn down) commits nothing.
            if (!edit->isModified())
                return;
            (void)commitLevelsFieldText(viewModel, field, edit->text(), QLocale());
            // Show what was stored (clamped), or the old value after a refusal.
            edit->setText(levelsFieldText(levelsFieldValue(viewModel, field), field, QLocale()));
            group->refresh();
        });
        // Runs for moves of the slider by the user, since refresh blocks its signals. The group
        // refresh afterwards reads the stored value back, which may differ from the one the tick
        // stands for.
        QObject::connect(slider, &QSlider::valueChanged, group, [&viewModel, field, spec, group](int tick) {
            (void)setLevelsField(viewModel, field, valueForTick(tick, spec.slider));
            group->refresh();
        });
        group->addRefresh(refresh);
    };
    addField(LevelsField::blackPoint);
    addField(LevelsField::gamma);
    addField(LevelsField::whitePoint);
    layout->addSpacing(3);
    layout->addWidget(adjustmentCaption(QStringLiteral("imageEditor.levels.output")));
    addField(LevelsField::outputBlackPoint);
    addField(LevelsField::outputWhitePoint);
    // The fields and segments made above are still empty at this point; this first refresh fills
    // them from the view model.
    group->refresh();
    return group;
}

// Curves ----------------------------------------------------------------------

QWidget* curvesEditor(ImageEditorViewModel& viewModel)
{
    Group* group = editorGroup(viewModel, "image-editor-curves-editor");
    QVBoxLayout* layout = makeInspectorColumn(group, 6);
    Controls& c = viewModel.adjustmentControls;
    std::vector<QString> titles;
    for (const ImageEditorLevelsChannel channel : allCases<ImageEditorLevelsChannel>())
        titles.push_back(L10n::string(QStringLiteral("imageEditor.curves.channel.") + toString(channel)));
    // The row is made directly, not through addPicker, because the titles come from the curves'
    // own keys. The index is the enum's integer value, so the same rule holds as for the levels
    // segments: the enum values must match their positions in allCases.
    auto* picker = new ImageEditorAdjustmentPickerRow(
        QStringLiteral("imageEditor.curves.channel"), titles, [&c] { return int(c.curvesChannel.get()); },
        [&c](int index) { c.curvesChannel = allCases<ImageEditorLevelsChannel>()[std::size_t(index)]; });
    picker->comboBox()->setObjectName(QStringLiteral("image-editor-curves-channel-picker"));
    layout->addWidget(picker);
    group->addRefresh([picker] { picker->refresh(); });

    auto* graph = new ImageEditorCurvesGraph(group);
    layout->addWidget(graph);
    // The graph writes every drag step into the pending controls, so the
    // anchor rows follow a drag while it runs.
    QObject::connect(graph, &ImageEditorCurvesGraph::curveEdited, group, [graph, &viewModel, &c] {
        // The curve goes to the channel selected at the time of the edit, read from the control
        // and not remembered from when the editor was built.
        setCurvesControlsCurve(viewModel, c.curvesChannel.get(), graph->curve());
    });
    group->addRefresh([graph, &viewModel, &c] {
        // One channel value drives the graph's channel and its histogram. Red, green and blue
        // select the histogram of the same name; any other channel selects rgb. The curve is put
        // together from the three tone anchors and the control points.
        const ImageEditorLevelsChannel channel = c.curvesChannel.get();
        graph->setChannel(channel);
        graph->setCurve({c.curvesChannelShadows.get(), c.curvesChannelMidtones.get(), c.curvesChannelHighlights.get(),
                         c.curvesChannelControlPoints.get()});
        // The histogram is the one already summarised: a drag never
        // recomputes it.
        const ImageEditorHistogramChannel histogram =
            channel == ImageEditorLevelsChannel::red     ? ImageEditorHistogramChannel::red
            : channel == ImageEditorLevelsChannel::green ? ImageEditorHistogramChannel::green
            : channel == ImageEditorLevelsChannel::blue  ? ImageEditorHistogramChannel::blue
                                                         : ImageEditorHistogramChannel::rgb;
        // As long as no summary is cached, the graph gets the empty one; nothing here starts a
        // calculation.
        graph->setHistogram(viewModel.cachedHistogramSummary.value_or(ImageEditorHistogramSummary::empty()), histogram);
    });

    // These are computed properties, not stored ones, so their sliders use the addSlider template
    // that takes any control with get and set. The array is local, but `*anchor` names the control
    // itself, so the references kept by the rows stay valid after this function returns.
    const std::pair<const char*, ComputedProperty<double>*> anchors[] = {
        {"imageEditor.curves.shadows", &c.curvesChannelShadows},
        {"imageEditor.curves.midtones", &c.curvesChannelMidtones},
        {"imageEditor.curves.highlights", &c.curvesChannelHighlights},
    };
    for (const auto& [key, anchor] : anchors)
        addSlider(group, layout, QString::fromLatin1(key), *anchor,
                  adjustmentSliderOf(ImageEditorAdjustmentSettingTable::curvesTone), textOf(ValueText::percent));
    group->refresh();
    return group;
}

// Colour balance ----------------------------------------------------------------

QWidget* colorBalanceEditor(ImageEditorViewModel& viewModel)
{
    Group* group = editorGroup(viewModel, "image-editor-color-balance-editor");
    QVBoxLayout* layout = makeInspectorColumn(group, 8);
    // Each caption in the table opens a block of its own: rows within a block are 6 apart, the
    // blocks 8 apart. Rows that come before the first caption would go straight into the outer
    // layout.
    addSettingRows(group, layout, ImageEditorAdjustment::colorBalance, false, [group, layout](const char* heading) {
        auto* block = new QWidget(group);
        QVBoxLayout* blockLayout = makeInspectorColumn(block, 6);
        blockLayout->addWidget(adjustmentCaption(QString::fromLatin1(heading)));
        layout->addWidget(block);
        return blockLayout;
    });
    group->refresh();
    return group;
}

// Channel mixer -----------------------------------------------------------------

QWidget* channelMixerEditor(ImageEditorViewModel& viewModel)
{
    Group* group = editorGroup(viewModel, "image-editor-channel-mixer-editor");
    QVBoxLayout* layout = makeInspectorColumn(group, 6);
    Controls& c = viewModel.adjustmentControls;
    auto* monochrome = new ImageEditorAdjustmentCheckBoxRow(
        QStringLiteral("imageEditor.channelMixer.monochrome"), [&c] { return c.monochromeMix.get(); },
        [&c](bool on) { c.monochromeMix = on; });
    layout->addWidget(monochrome);
    group->addRefresh([monochrome] { monochrome->refresh(); });
    // Only these three outputs are offered. While the control holds another one, the picker finds
    // no match and shows no entry.
    ImageEditorAdjustmentPickerRow* output =
        addPicker(group, layout, "imageEditor.channelMixer.output", c.selectedChannelMixerOutput,
                  {ImageEditorChannelMixerOutput::red, ImageEditorChannelMixerOutput::green,
                   ImageEditorChannelMixerOutput::blue});
    // Choosing an output has no place in a monochrome mix, so the picker is hidden while the check
    // box is on.
    group->addRefresh([output, &c] { output->setVisible(!c.monochromeMix.get()); });

    // The four rows name the source channels (the monochrome weights carry
    // the rows) and rebind to the shown output.
    forEachAdjustmentSettingField([&](auto member, const ImageEditorAdjustmentSettingField& field) {
        // The type test comes first and at compile time, because the body looks up controls for
        // double settings only and must not be compiled for other member types.
        if constexpr (std::is_same_v<decltype(member), double ImageEditorAdjustmentSettings::*>) {
            if (field.place.channel != ImageEditorAdjustmentChannel::monochrome)
                return;
            // The control is looked up anew at each read and write, from the selected output and
            // this row's fixed source. Switching the output from red to green therefore makes the
            // same slider show and change another control. The return type is spelled out because
            // plain deduction would drop the reference, and `set` would then not reach the
            // control.
            auto shown = [&c, source = field.place.value]() -> Published<double>& {
                const ImageEditorAdjustmentChannel channel = settingsChannel(c.selectedChannelMixerOutput.get());
                return adjustmentControl(c, adjustmentSettingAt<double>({channel, source}));
            };
            addSliderRow(
                group, layout, QString::fromLatin1(field.row.titleKey), adjustmentSliderOf(field.number),
                [shown] { return shown().get(); }, [shown](double value) { shown().set(value); },
                textOf(field.row.text));
        }
    });
    group->refresh();
    return group;
}

// Photo filter and colour lookup ------------------------------------------------

QWidget* photoFilterEditor(ImageEditorViewModel& viewModel)
{
    Group* group = editorGroup(viewModel, "image-editor-photo-filter-editor");
    QVBoxLayout* layout = makeInspectorColumn(group, 6);
    Controls& c = viewModel.adjustmentControls;
    // The table's ordinary rows come first; the custom ones follow in a block that shows only
    // while the custom preset is selected.
    addSettingRows(group, layout, ImageEditorAdjustment::photoFilter);
    addCustomSettingRows(group, layout, ImageEditorAdjustment::photoFilter, 6,
                         [&c] { return c.photoFilterPreset.get() == ImageEditorPhotoFilterPreset::custom; });
    group->refresh();
    return group;
}

QWidget* colorLookupEditor(ImageEditorViewModel& viewModel)
{
    Group* group = editorGroup(viewModel, "image-editor-color-lookup-editor");
    QVBoxLayout* layout = makeInspectorColumn(group, 6);
    Controls& c = viewModel.adjustmentControls;
    // The cube is neither a number, a flag nor an enum, so the table gives no row for it; the
    // button and the label below stand in for one.
    addSettingRows(group, layout, ImageEditorAdjustment::colorLookup);
    auto* line = new QHBoxLayout;
    line->setSpacing(8);
    auto* import = new QPushButton(L10n::string(QStringLiteral("imageEditor.action.colorLookupImportCube")), group);
    import->setObjectName(QStringLiteral("image-editor-color-lookup-import"));
    import->setFlat(true);
    import->setFocusPolicy(Qt::NoFocus);
    auto* table = new QLabel(group);
    table->setObjectName(QStringLiteral("image-editor-color-lookup-table"));
    // The table's name comes from a file: never rich text.
    table->setTextFormat(Qt::PlainText);
    QFont font = table->font();
    font.setPointSizeF(10);
    font.setWeight(QFont::DemiBold);
    table->setFont(font);
    table->setStyleSheet(
        QStringLiteral("color: %1;").arg(ImageEditorTheme::qColor(ImageEditorTheme::mutedText()).name(QColor::HexRgb)));
    line->addWidget(import);
    line->addWidget(table, 1);
    layout->addLayout(line);
    // A valid cube is shown with its name and dimension, otherwise the label says that none is
    // loaded.
    group->addRefresh([table, &c] {
        const ImageEditorColorLookupCube& cube = c.colorLookupCube.get();
        table->setText(cube.isValid() ? L10n::format(QStringLiteral("imageEditor.colorLookup.cubeLoaded"), cube.name,
                                                     cube.dimension)
                                      : L10n::string(QStringLiteral("imageEditor.colorLookup.cubeMissing")));
    });
    QObject::connect(import, &QPushButton::clicked, group, [group, &viewModel] {
        // Window-modal like every other file panel: the editor keeps
        // repainting while the panel is up.
        auto* panel =
            new QFileDialog(group->window(), L10n::string(QStringLiteral("imageEditor.action.colorLookupImportCube")));
        panel->setObjectName(QStringLiteral("image-editor-color-lookup-panel"));
        // open() returns at once, so no code here could delete the panel after use; it deletes
        // itself when closed.
        panel->setAttribute(Qt::WA_DeleteOnClose);
        panel->setWindowModality(Qt::WindowModal);
        panel->setAcceptMode(QFileDialog::AcceptOpen);
        panel->setFileMode(QFileDialog::ExistingFile);
        panel->setNameFilter(QStringLiteral("*.cube"));
        startInDocumentFolder(*panel, &viewModel);
        // The panel is a child of the window and can outlive the editor. With the group as context
        // object, the connection ends when the group is deleted, and a file picked later is
        // ignored.
        QObject::connect(panel, &QFileDialog::fileSelected, group, [group, &viewModel](const QString& path) {
            if (path.isEmpty())
                return;
            // Read and parse off the main thread; the view model is only
            // touched back on it, and only while the editor still exists.
            auto* watcher = new QFutureWatcher<std::expected<ImageEditorColorLookupCube, QString>>(group);
            // The watcher is a child of the group, so deleting the editor deletes it too and the
            // result is dropped. The signal is connected before setFuture, so a quick read cannot
            // finish unnoticed.
            QObject::connect(watcher, &QFutureWatcherBase::finished, group, [watcher, &viewModel, path] {
                // The watcher is inside its own signal here, so it must not be deleted directly.
                // deleteLater waits for the event loop, which keeps its future and result usable
                // below.
                watcher->deleteLater();
                // A file too large for the memory there is, as a file past
                // the size a read takes is told.
                if (OutOfMemory::endedIn(watcher->future())) {
                    (void)finishColorLookupCubeImport(
                        viewModel, std::unexpected(L10n::format(QStringLiteral("imageEditor.error.fileTooLarge"),
                                                                QFileInfo(path).fileName())));
                    return;
                }
                (void)finishColorLookupCubeImport(viewModel, watcher->result());
            });
            // The job captures only a copy of the path, so it can run on after the editor is gone.
            // A failed read comes back as the error string inside the expected value and goes to
            // finishColorLookupCubeImport the same way as a cube.
            watcher->setFuture(OutOfMemory::run(
                longWorkPool(), WorkerPriority::lowering([path] { return readColorLookupCube(path); })));
        });
        panel->open();
    });
    group->refresh();
    return group;
}

// Rows only, selective colour and gradient map ---------------------------------

// The editor of an adjustment that is its table's rows and nothing more.
QWidget* settingRowsEditor(ImageEditorViewModel& viewModel, ImageEditorAdjustment kind, const char* name)
{
    // `name` becomes the object name of the group, while `kind` alone decides which table rows it
    // contains.
    Group* group = editorGroup(viewModel, name);
    addSettingRows(group, makeInspectorColumn(group, 6), kind);
    group->refresh();
    return group;
}

QWidget* selectiveColorEditor(ImageEditorViewModel& viewModel)
{
    Group* group = editorGroup(viewModel, "image-editor-selective-color-editor");
    QVBoxLayout* layout = makeInspectorColumn(group, 6);
    Controls& c = viewModel.adjustmentControls;
    // No list of cases is passed, so the picker offers every range.
    addPicker(group, layout, "imageEditor.selectiveColor.range", c.selectedSelectiveColorRange);
    addSettingRows(group, layout, ImageEditorAdjustment::selectiveColor);
    // A component is reached through a pair of functions and not through a control object, so
    // these rows use addSliderRow directly. The functions take no range, only the component;
    // values run from -1 to 1 in steps of 0.05 and are shown as percent.
    for (const ImageEditorSelectiveColorComponent component : allCases<ImageEditorSelectiveColorComponent>())
        addSliderRow(
            group, layout, titleKey(component), signedUnit,
            [&c, component] { return c.selectiveColorComponent(component); },
            [&c, component](double value) { c.setSelectiveColorComponent(component, value); },
            textOf(ValueText::percent));
    group->refresh();
    return group;
}

QWidget* gradientMapEditor(ImageEditorViewModel& viewModel)
{
    Group* group = editorGroup(viewModel, "image-editor-gradient-map-editor");
    QVBoxLayout* layout = makeInspectorColumn(group, 6);
    Controls& c = viewModel.adjustmentControls;
    addSettingRows(group, layout, ImageEditorAdjustment::gradientMap);
    // Same split as in the photo filter editor: this block is visible only while the preset is
    // custom.
    addCustomSettingRows(group, layout, ImageEditorAdjustment::gradientMap, 5,
                         [&c] { return c.gradientMapPreset.get() == ImageEditorGradientMapPreset::custom; });
    group->refresh();
    return group;
}

} // namespace

QWidget* buildAdjustmentEditor(ImageEditorViewModel& viewModel, ImageEditorAdjustment kind)
{
    // The returned widget has no owner yet, so the caller must place it. Kinds not listed give
    // nullptr, which the caller has to check before using the result.
    switch (kind) {
    case ImageEditorAdjustment::levels:
        return levelsEditor(viewModel);
    case ImageEditorAdjustment::curves:
        return curvesEditor(viewModel);
    case ImageEditorAdjustment::colorBalance:
        return colorBalanceEditor(viewModel);
    case ImageEditorAdjustment::blackWhite:
        return settingRowsEditor(viewModel, kind, "image-editor-black-white-editor");
    case ImageEditorAdjustment::hueSaturation:
        return settingRowsEditor(viewModel, kind, "image-editor-hue-saturation-editor");
    case ImageEditorAdjustment::channelMixer:
        return channelMixerEditor(viewModel);
    case ImageEditorAdjustment::photoFilter:
        return photoFilterEditor(viewModel);
    case ImageEditorAdjustment::colorLookup:
        return colorLookupEditor(viewModel);
    // These four share one builder and one object name; what differs is the set of rows the table
    // holds for each kind.
    case ImageEditorAdjustment::shadowsHighlights:
    case ImageEditorAdjustment::vibrance:
    case ImageEditorAdjustment::exposure:
    case ImageEditorAdjustment::brightnessContrast:
        return settingRowsEditor(viewModel, kind, "image-editor-tone-editor");
    case ImageEditorAdjustment::selectiveColor:
        return selectiveColorEditor(viewModel);
    case ImageEditorAdjustment::gradientMap:
        return gradientMapEditor(viewModel);
    default:
        return nullptr;
    }
}

QWidget* buildPosterizeRow(ImageEditorViewModel& viewModel)
{
    Group* group = editorGroup(viewModel, "image-editor-posterize-row");
    QVBoxLayout* layout = makeInspectorColumn(group, 0);
    Controls& c = viewModel.adjustmentControls;
    // The control is shared with other adjustments and does not hold the level count as such. The
    // two posterize rules convert between the stored value and the 2 to 32 levels shown, in whole
    // steps.
    addSliderRow(
        group, layout, QStringLiteral("imageEditor.option.posterizeLevels"), {2, 32, 1},
        [&c] { return ImageEditorStyleRowRules::posterizeLevelsValue(c.adjustmentValue.get()); },
        [&c](double value) {
            // When the rule gives no stored value for a level count, the control stays as it was.
            if (const std::optional<double> stored = ImageEditorStyleRowRules::posterizeLevelsStoredValue(value))
                c.adjustmentValue = *stored;
        },
        textOf(ValueText::integer));
    group->refresh();
    return group;
}

} // namespace nilt
