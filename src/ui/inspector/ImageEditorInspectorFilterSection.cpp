/*
 * Shows the selected filter's parameters as slider rows, check boxes and pickers, each bound to
 * one control in a shared filter state. A group of widgets is built in advance for each listed
 * filter, and a refresh shows the one that belongs to the selected filter. User input writes
 * straight into the controls, and the refresh reads them back with signals held off where a write
 * would loop. A snapshot of the values last shown tells the refresh whether there is anything new.
 * The same class serves the general filters and the distortion filters, depending on the part it
 * is given.
 */
#include "ui/inspector/ImageEditorInspectorFilterSection.h"

#include "document/ImageEditorDocument.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/state/ImageEditorFilterControlTable.h"
#include "platform/EnumNames.h"
#include "platform/L10n.h"
#include "ui/controls/ImageEditorCasePicker.h"
#include "ui/controls/ImageEditorTypedValueField.h"
#include "ui/inspector/ImageEditorInspectorControls.h"
#include "ui/inspector/ImageEditorInspectorReadGate.h"
#include "ui/inspector/ImageEditorInspectorStepSlider.h"
#include "ui/workspace/EditorDivider.h"
#include "ui/workspace/EditorFonts.h"
#include "ui/workspace/ImageEditorView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <utility>
#include <type_traits>

namespace nilt {
namespace {

namespace Rows = ImageEditorFilterParameterRows;
using F = ImageEditorFilter;

// The groups of each section, in their order.
constexpr F filterGroups[] = {F::gaussianBlur, F::sharpen,     F::pixelate,     F::addNoise,           F::vignette,
                              F::oilPaint,     F::motionBlur,  F::unsharpMask,  F::highPass,           F::minimum,
                              F::emboss,       F::liquifyPush, F::liquifyTwirl, F::liquifyPuckerBloat, F::offset};
// A filter in neither list gets no group. Maximum is absent because it uses minimum's, and median
// because it has only the intensity slider.
constexpr F distortionGroups[] = {F::wave, F::ripple, F::pinch, F::spherize, F::lensCorrection};

QLabel* rowLabel(const QString& key, QWidget* parent)
{
    auto* label = new QLabel(L10n::string(key), parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(editorSystemFont(10, QFont::Medium));
    label->setPalette(inspectorSecondaryTextPalette(label->palette()));
    return label;
}

// Fills the picker from the cases of E. The handlers cast an item's data back to the enum through
// an int, so the data must hold the case's integer value.
template <typename E>
QComboBox* enumPicker(const char* identifier, QWidget* parent)
{
    QComboBox* picker = makeCasePicker(QLatin1String(identifier), parent);
    picker->setFont(editorSystemFont(10));
    addCaseItems<E>(picker);
    return picker;
}

// The flag boxes write on toggled, which setChecked emits. Without the blocker, showing a value
// would publish it again as if the user had changed it.
void showChecked(QCheckBox* box, bool checked)
{
    const QSignalBlocker blocker(box);
    box->setChecked(checked);
}

} // namespace

// A slider and a typed field over the same control. Both take the row's range and both write
// through Rows::setValue, so the row's rule is applied the same way whichever is used.
ImageEditorInspectorFilterSliderRow::ImageEditorInspectorFilterSliderRow(ImageEditorFilterControlsState& controls,
                                                                         const Rows::Row& row, QWidget* parent)
    : QWidget(parent),
      controls_(controls),
      row_(row),
      slider_(new ImageEditorInspectorStepSlider(row.minimum, row.maximum, row.step, this)),
      value_(new ImageEditorTypedValueField(this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(rowLabel(QLatin1String(row.labelKey), this));
    layout->addWidget(slider_, 1);
    value_->setFont(editorSystemFont(10, QFont::DemiBold));
    value_->setTextColor(inspectorPrimaryTextPalette(value_->palette()).color(QPalette::WindowText));
    value_->setAccessibleName(L10n::string(QLatin1String(row.labelKey)));
    value_->setRange(row.minimum, row.maximum);
    value_->setDecimals(row.rule == Rows::ValueRule::oneDecimal ? 1 : 0);
    // The field shows such a value a hundred times larger: 0.25 in the control reads as 25, with
    // no decimals.
    if (row.rule == Rows::ValueRule::integerTimes100)
        value_->setScale(100);
    // The table's width is meant for the text alone, so the field's padding is added on top.
    value_->setFixedWidth(row.valueWidth + ImageEditorTypedValueField::textPadding);
    value_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(value_);
    // The table decides whether the row or its slider carries the identifier. With another
    // placement neither is named here.
    if (row.placement == Rows::IdentifierPlacement::row)
        setObjectName(QLatin1String(row.identifier));
    else if (row.placement == Rows::IdentifierPlacement::slider)
        slider_->setObjectName(QLatin1String(row.identifier));
    connect(slider_, &ImageEditorInspectorStepSlider::valueMoved, this,
            [this](double value) { Rows::setValue(row_, controls_, value); });
    // A plain callback and not a signal. Capturing this is fine because the field is a child of
    // the row and goes with it.
    value_->onValueTyped = [this](double value) { Rows::setValue(row_, controls_, value); };
}

// Reads the control once, so the slider and the text show the same value.
void ImageEditorInspectorFilterSliderRow::refreshFromViewModel()
{
    const double value = Rows::value(row_, controls_);
    slider_->setShownValue(value);
    value_->setShown(Rows::valueText(row_, value), value);
}

// The values behind what is on screen, compared as a whole. A control that a row shows but that is
// missing here could change without the row being refreshed.
struct ImageEditorInspectorFilterSection::ShownReads {
    F filter = F::gaussianBlur;
    double intensity = 0;
    // Every control, the overrides included; the canvas size scales those
    // of the offset and liquify rows.
    ImageEditorFilterSettings controls;
    // One entry for each field beyond the fixed ones, in the order of fields(); an empty optional
    // means that no override is set.
    std::vector<std::optional<double>> added;
    QSizeF canvasSize;

    // The braces fill the members in the order they are declared, so moving a member means
    // changing this line. The two empty ones are filled by the loops below.
    static ShownReads of(const ImageEditorViewModel& viewModel, ImageEditorFilterControlsState& c)
    {
        ShownReads reads{c.selectedFilter.get(), c.filterIntensity.get(), {}, {}, viewModel.document.get().canvasSize};
        forEachFilterSettingControl([&](auto member, const ImageEditorFilterSettingField&, const auto& control) {
            reads.controls.*member = (c.*control.member).get();
        });
        // Skips the fixed fields, already read above, so fields() must list them first. The
        // lookup's result is used without a null check, so each remaining key must have an
        // override control.
        for (const ImageEditorFilterSettingField& field : c.fields().subspan(filterSettingFieldCount))
            reads.added.push_back(c.addedOverride(field.key)->get());
        return reads;
    }
    friend bool operator==(const ShownReads&, const ShownReads&) = default;
};

ImageEditorInspectorFilterSection::ImageEditorInspectorFilterSection(ImageEditorView& view, Part part, QWidget* parent)
    : ImageEditorInspectorFilterSection(view, part, view.viewModel().filterControls, parent)
{}

// The state passed in must outlive the section, as the handlers keep references to its controls.
ImageEditorInspectorFilterSection::ImageEditorInspectorFilterSection(ImageEditorView& view, Part part,
                                                                     ImageEditorFilterControlsState& controls,
                                                                     QWidget* parent)
    : QWidget(parent),
      view_(view),
      controls_(controls),
      part_(part),
      rows_(Rows::rowsOf(controls))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    // Only this part makes the filter picker and the intensity slider, which is why the refresh
    // tests both pointers before using them.
    if (part_ == Part::filters) {
        setObjectName(QStringLiteral("image-editor-inspector-filters"));
        column->addWidget(makeInspectorSectionDivider(this));
        auto* pickerRow = new QHBoxLayout;
        pickerRow->addWidget(rowLabel(QStringLiteral("imageEditor.properties.filter"), this));
        picker_ = enumPicker<ImageEditorFilter>("image-editor-inspector-filter-picker", this);
        connect(picker_, &QComboBox::activated, this,
                [this](int index) { controls_.selectedFilter = ImageEditorFilter(picker_->itemData(index).toInt()); });
        pickerRow->addWidget(picker_, 1);
        column->addLayout(pickerRow);
        intensity_ = new ImageEditorInspectorStepSlider(0, 1, 0.05, this);
        intensity_->setObjectName(QStringLiteral("image-editor-inspector-filter-intensity"));
        connect(intensity_, &ImageEditorInspectorStepSlider::valueMoved, this,
                [this](double value) { controls_.filterIntensity = value; });
        column->addWidget(intensity_);
        // The groups are built up front and hidden, so choosing a filter later changes visibility
        // and makes no widgets. buildGroup adds to layout(), so the column must already be
        // installed.
        for (F filter : filterGroups)
            buildGroup(filter);
    } else {
        setObjectName(QStringLiteral("image-editor-inspector-distortion-filters"));
        for (F filter : distortionGroups)
            buildGroup(filter);
    }
    constexpr std::uint64_t groupsRead = 0;
    gate_ = new ImageEditorInspectorReadGate(view_.viewModel(), groupsRead, *this, [this] { refreshFromViewModel(); });
    shown_ = std::make_shared<ShownReads>();
}

// Works in passes: make the flag boxes, place the slider rows with the governing boxes among them,
// add the pickers, then place the boxes left over at the bottom.
void ImageEditorInspectorFilterSection::buildGroup(ImageEditorFilter filter)
{
    Group group;
    group.widget = new QWidget(this);
    auto* column = new QVBoxLayout(group.widget);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    ImageEditorFilterControlsState& controls = controls_;
    // The table's flags: a check box over each one's control, made first and
    // placed below among the rows.
    std::vector<QLatin1StringView> governsFrom;
    forEachFilterSettingControl([&](auto, const ImageEditorFilterSettingField& field, const auto& control) {
        auto& published = controls.*control.member;
        // The lambda is compiled for each control type, and the body fits only bool controls, so
        // the test has to be made at compile time.
        if constexpr (std::is_same_v<std::remove_cvref_t<decltype(published)>, Published<bool>>) {
            if (!field.row.labelKey || !field.rowShownBy().contains(filter))
                return;
            QCheckBox* box = makeInspectorCheckBox(QLatin1String(field.row.labelKey),
                                                   QLatin1String(field.row.identifier), group.widget);
            if (field.row.textPoints)
                box->setFont(editorSystemFont(field.row.textPoints));
            // published is bound to the control inside the shared state, not to a local, so the
            // reference stays good after this function returns.
            connect(box, &QCheckBox::toggled, this, [&published](bool on) { published = on; });
            group.flags.push_back({box, &published, {}});
            // Grows in step with group.flags, so one index serves both lists.
            governsFrom.push_back(field.row.governsFrom);
        }
    });
    // A flag that governs rows sits before the first and enables the rest.
    std::vector<std::size_t> governing;
    // A flag takes effect from its named row to the last one. With rows a, b, c and a flag that
    // governs from b, the box sits between a and b, and b and c follow it. The key must name a row
    // of this filter, or the box is never placed.
    for (const Rows::Row* row : Rows::rowsFor(filter, rows_)) {
        for (std::size_t flag = 0; flag < group.flags.size(); ++flag) {
            if (!governsFrom[flag].isEmpty() && governsFrom[flag] == row->key) {
                column->addWidget(group.flags[flag].box);
                governing.push_back(flag);
            }
        }
        auto* sliderRow = new ImageEditorInspectorFilterSliderRow(controls_, *row, group.widget);
        for (const std::size_t flag : governing)
            group.flags[flag].governed.push_back(sliderRow);
        group.rows.push_back(sliderRow);
        column->addWidget(sliderRow);
    }
    // The table's choices: a picker of the field's cases over its control.
    forEachFilterSettingControl([&](auto, const ImageEditorFilterSettingField& field, const auto& control) {
        auto& published = controls.*control.member;
        using Choice = std::remove_cvref_t<decltype(published.get())>;
        // Keeps the pass to enum controls, as the picker needs a type with cases.
        if constexpr (std::is_enum_v<Choice>) {
            if (!field.row.labelKey || !field.rowShownBy().contains(filter))
                return;
            auto* choiceRow = new QHBoxLayout;
            choiceRow->addWidget(rowLabel(QLatin1String(field.row.labelKey), group.widget));
            QComboBox* picker = enumPicker<Choice>(field.row.identifier, group.widget);
            connect(picker, &QComboBox::activated, this,
                    [picker, &published](int index) { published = Choice(picker->itemData(index).toInt()); });
            // A width in the table fixes the picker's size after a small gap; a width of zero lets
            // it fill the rest of the line.
            if (field.row.valueWidth) {
                choiceRow->addSpacing(8);
                picker->setFixedWidth(field.row.valueWidth);
                choiceRow->addWidget(picker);
            } else {
                choiceRow->addWidget(picker, 1);
            }
            column->addLayout(choiceRow);
            // The getter returns an int, which hides the enum's type and lets the refresh treat
            // pickers of different enums alike.
            group.choices.push_back({picker, [&published] { return int(published.get()); }});
        }
    });
    for (std::size_t flag = 0; flag < group.flags.size(); ++flag) {
        if (governsFrom[flag].isEmpty())
            column->addWidget(group.flags[flag].box);
    }
    // Hidden explicitly, which the refresh relies on when it compares isHidden with the wanted
    // state.
    group.widget->hide();
    layout()->addWidget(group.widget);
    // Stored last, once the lists are complete, because the map receives a copy.
    groups_[filter] = group;
}

// The general part stays in the panel whatever is selected, since it holds the filter picker. The
// distortion part appears only for a distortion filter.
bool ImageEditorInspectorFilterSection::isShownInInspector() const
{
    if (part_ == Part::filters)
        return true;
    return Rows::isDistortionFilter(controls_.selectedFilter.get());
}

void ImageEditorInspectorFilterSection::refreshFromViewModel()
{
    // The snapshot is compared before it replaces the old one; the other way round it would always
    // match itself.
    ShownReads reads = ShownReads::of(view_.viewModel(), controls_);
    const bool areReadsNew = reads != *shown_;
    *shown_ = std::move(reads);
    // The gate's own test answers false because the snapshot already covers the values read here.
    if (!gate_->shouldRefresh([] { return false; }, areReadsNew))
        return;
    const ImageEditorFilterControlsState& controls = controls_;
    const F filter = controls.selectedFilter.get();
    // Minimum and maximum share one group.
    const F groupFilter = filter == F::maximum ? F::minimum : filter;
    // Shows the filter itself and not the group's: with maximum selected the picker says maximum,
    // though minimum's group is open.
    if (picker_)
        showCase(picker_, filter);
    if (intensity_) {
        intensity_->setVisible(filter == F::median);
        if (filter == F::median)
            intensity_->setShownValue(controls.filterIntensity.get());
    }
    for (auto& [groupKey, group] : groups_) {
        const bool shown = groupKey == groupFilter;
        // True when the widget's state is the wrong one, either hidden but wanted or the reverse.
        // isHidden looks at the widget's own flag, so the test also holds while a parent is
        // hidden.
        if (group.widget->isHidden() == shown)
            group.widget->setVisible(shown);
        // Hidden groups keep old values. They are brought up to date when their filter is
        // selected, because the filter is part of the snapshot.
        if (!shown)
            continue;
        for (ImageEditorInspectorFilterSliderRow* row : group.rows)
            row->refreshFromViewModel();
        for (const Group::Choice& choice : group.choices)
            showCase(choice.picker, choice.shown());
        // A flag that is off greys out its governed rows but leaves them in place with their
        // values.
        for (const Group::Flag& flag : group.flags) {
            const bool on = flag.control->get();
            showChecked(flag.box, on);
            for (ImageEditorInspectorFilterSliderRow* row : flag.governed)
                row->setEnabled(on);
        }
    }
}

} // namespace nilt
