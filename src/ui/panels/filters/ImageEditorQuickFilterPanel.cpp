/*
 * Builds the filter section and keeps it in step with the view model's filter controls. The
 * constructor makes the parts that stay for the panel's life, then calls refresh(), which has
 * rebuildRows() make the parameter controls whenever the selected filter differs from the one they
 * were built for. Edits travel from a slider or typed field through the row's write function into
 * the filter controls, and the text is read back from there. rowControls_ runs parallel to the
 * rows of the built filter, so refresh() can pair the two by index.
 */
#include "ui/panels/filters/ImageEditorQuickFilterPanel.h"

#include "editor/ImageEditorViewModel.h"
#include "editor/layers/ImageEditorPixelEditTargets.h"
#include "filters/ImageEditorDestructiveFilters.h"
#include "filters/ImageEditorFilterLayers.h"
#include "filters/ImageEditorSmartFilterEditing.h"
#include "platform/L10n.h"
#include "ui/controls/ImageEditorDarkFilterPickers.h"
#include "ui/controls/ImageEditorFilterPopUpButton.h"
#include "ui/controls/ImageEditorTypedValueField.h"
#include "ui/controls/LayoutClearing.h"
#include "ui/workspace/ImageEditorView.h"
#include "workspace/ImageEditorTheme.h"
#include "workspace/panels/ImageEditorQuickFilterRows.h"

#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

namespace nilt {
namespace {

namespace Rows = ImageEditorQuickFilterRows;

// Works on a copy of the widget's own font, so the family and other traits stay and only size and
// weight change.
QFont secondaryFont(const QFont& base, int pointSize, QFont::Weight weight)
{
    QFont font = base;
    font.setPointSize(pointSize);
    font.setWeight(weight);
    return font;
}

// The label has no parent yet: the caller must put it in a layout, which hands it to the panel.
QLabel* secondaryText(int pointSize, QFont::Weight weight)
{
    auto* label = new QLabel;
    label->setFont(secondaryFont(label->font(), pointSize, weight));
    label->setStyleSheet(
        QStringLiteral("color: %1;").arg(ImageEditorTheme::qColor(ImageEditorTheme::secondaryText()).name()));
    return label;
}

// Takes no focus, so a click leaves the keyboard where it was, and expands sideways so that
// buttons sharing a line fill it.
QPushButton* actionButton(const char* key, const char* name)
{
    auto* button = new QPushButton(L10n::string(QLatin1String(key)));
    button->setObjectName(QLatin1String(name));
    button->setFocusPolicy(Qt::NoFocus);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return button;
}

} // namespace

ImageEditorQuickFilterPanel::ImageEditorQuickFilterPanel(ImageEditorView& editorView, QWidget* parent)
    : QWidget(parent),
      editorView_(editorView)
{
    setObjectName(QStringLiteral("image-editor-quick-filter-panel"));
    // Its natural height always: a short dock scrolls the other sections
    // rather than drawing the sliders over the buttons.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    ImageEditorViewModel& viewModel = editorView_.viewModel();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    // Choosing a filter here only stores it; the parameter rows follow at the next refresh().
    const ImageEditorDarkFilterPicker picker{
        {[&viewModel] { return viewModel.filterControls.selectedFilter.get(); },
         [&viewModel](const ImageEditorFilter& filter) { viewModel.filterControls.selectedFilter = filter; }}};
    picker_ = picker.makeView();
    picker_->setObjectName(QStringLiteral("image-editor-filter-picker"));
    picker_->setMinimumHeight(24);
    column->addWidget(picker_);

    parameters_ = new QWidget;
    parameters_->setObjectName(QStringLiteral("image-editor-filter-quick-parameters"));
    parameterLayout_ = new QHBoxLayout(parameters_);
    parameterLayout_->setContentsMargins(0, 0, 0, 0);
    parameterLayout_->setSpacing(8);
    column->addWidget(parameters_);

    auto* apply = actionButton("imageEditor.action.applyFilter", "image-editor-filter-apply");
    apply->setDefault(true);
    connect(apply, &QPushButton::clicked, this, [this] { applySelectedFilter(editorView_.viewModel()); });
    column->addWidget(apply);
    auto* secondary = new QHBoxLayout;
    secondary->setSpacing(8);
    auto* layerNew = actionButton("imageEditor.action.layerFilterNew", "image-editor-filter-layer-new");
    connect(layerNew, &QPushButton::clicked, this, [this] { newFilterLayer(editorView_.viewModel()); });
    secondary->addWidget(layerNew);
    smartFilterAdd_ = actionButton("imageEditor.action.layerSmartFilterAdd", "image-editor-filter-smart-add");
    connect(smartFilterAdd_, &QPushButton::clicked, this,
            [this] { addSmartFilter(editorView_.viewModel(), ImageEditorBlendMode::normal, 1); });
    secondary->addWidget(smartFilterAdd_);
    column->addLayout(secondary);
    // Must come last, as refresh() uses the picker, the parameter layout and smartFilterAdd_.
    // builtFilter_ is still empty and so differs from any filter, which makes this first call
    // build the rows.
    refresh();
}

// Leaves the new sliders and fields without their stored values; refresh() fills them right after.
void ImageEditorQuickFilterPanel::rebuildRows(ImageEditorFilter filter)
{
    builtFilter_ = filter;
    // Cleared along with the layout, since its pointers are to the widgets about to go.
    rowControls_.clear();
    deleteLayoutItemsLater(parameterLayout_);
    const std::vector<Rows::Row> rows = Rows::rows(filter);
    QVBoxLayout* axisColumn = nullptr;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Rows::Row& row = rows[i];
        if (row.kind == Rows::Kind::text) {
            QLabel* note = secondaryText(11, QFont::Medium);
            note->setObjectName(row.identifier);
            note->setText(L10n::string(row.labelKey));
            note->setWordWrap(true);
            parameterLayout_->addWidget(note, 1);
            // An empty pair holds the note's place. With a note at index 0 and a slider at index
            // 1, leaving it out would pair the slider with the note's row in refresh().
            rowControls_.push_back({});
            continue;
        }
        auto* slider = new QSlider(Qt::Horizontal);
        slider->setObjectName(row.identifier);
        slider->setFocusPolicy(Qt::NoFocus);
        slider->setAccessibleName(L10n::string(row.labelKey));
        // Both ends count as positions: a count of 100 gives the stops 0 to 100, 101 in all.
        slider->setRange(0, Rows::positionCount(row));
        const bool axis = row.kind == Rows::Kind::axis;
        auto* value = new ImageEditorTypedValueField;
        value->setFont(secondaryFont(value->font(), axis ? 10 : 11, QFont::DemiBold));
        value->setTextColor(ImageEditorTheme::qColor(ImageEditorTheme::secondaryText()));
        value->setObjectName(row.identifier + QStringLiteral("-value"));
        value->setAccessibleName(L10n::string(row.labelKey));
        value->setFixedWidth(row.valueWidth + ImageEditorTypedValueField::textPadding);
        value->setAlignment(axis ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter);
        value->setRange(row.minimum, row.maximum);
        value->setDecimals(row.argument == Rows::Argument::oneDecimal ? 1 : 0);
        if (row.argument == Rows::Argument::percent)
            value->setScale(100);
        const auto write = row.write;
        // A copy, because the handlers below outlive the local list that `row` refers to.
        const Rows::Row captured = row;
        const auto show = [this, captured, value] {
            // Reads back from the filter controls, so the text shows what was stored rather than
            // what was asked for.
            const double stored = captured.read(editorView_.viewModel().filterControls);
            value->setShown(Rows::valueText(captured, stored), stored);
        };
        connect(slider, &QSlider::valueChanged, this, [this, write, captured, show](int position) {
            const double newValue = Rows::valueAtPosition(captured, position);
            write(editorView_.viewModel().filterControls, newValue);
            // The text follows the slider while it is dragged.
            show();
        });
        // A typed value is stored as typed, between the slider's steps.
        value->onValueTyped = [this, write, show](double typed) {
            // The slider is not moved here; refresh() places it from the stored value.
            write(editorView_.viewModel().filterControls, typed);
            show();
        };
        if (axis) {
            // Axis rows stack in one column, made by the first of them. With two, the first adds
            // the column to the layout and the second only adds its line to it.
            if (!axisColumn) {
                axisColumn = new QVBoxLayout;
                axisColumn->setSpacing(6);
                parameterLayout_->addLayout(axisColumn, 1);
            }
            auto* line = new QHBoxLayout;
            line->setSpacing(8);
            QLabel* name = secondaryText(10, QFont::Medium);
            name->setText(L10n::string(row.labelKey));
            // One width for the names lets the stacked sliders start at the same place.
            name->setFixedWidth(58);
            line->addWidget(name);
            line->addWidget(slider, 1);
            line->addWidget(value);
            axisColumn->addLayout(line);
        } else {
            parameterLayout_->addWidget(value);
            parameterLayout_->addWidget(slider, 1);
        }
        rowControls_.push_back({slider, value});
    }
}

void ImageEditorQuickFilterPanel::refresh()
{
    ImageEditorViewModel& viewModel = editorView_.viewModel();
    const ImageEditorFilter filter = viewModel.filterControls.selectedFilter.get();
    // The full binding: updating the host points its coordinator at it.
    const ImageEditorDarkFilterPicker picker{
        {[&viewModel] { return viewModel.filterControls.selectedFilter.get(); },
         [&viewModel](const ImageEditorFilter& chosen) { viewModel.filterControls.selectedFilter = chosen; }}};
    picker.updateView(*picker_);
    // Rows are rebuilt only for another filter, so a change of value keeps the slider being
    // dragged alive.
    if (builtFilter_ != filter)
        rebuildRows(filter);
    const std::vector<Rows::Row> rows = Rows::rows(filter);
    for (std::size_t i = 0; i < rows.size() && i < rowControls_.size(); ++i) {
        const RowControls& controls = rowControls_[i];
        // A note has no value to show.
        if (!controls.slider)
            continue;
        const double value = rows[i].read(viewModel.filterControls);
        // A slider held by the user keeps its position, while its text is still updated below.
        if (!controls.slider->isSliderDown()) {
            // Without the blocker, setValue() would emit valueChanged and write the position's
            // value back, replacing a typed value that lies between two steps.
            const QSignalBlocker blocker(controls.slider);
            controls.slider->setValue(Rows::position(rows[i], value));
        }
        controls.value->setShown(Rows::valueText(rows[i], value), value);
    }
    // Of the three buttons, only this one depends on the selected layers, so a change of selection
    // shows here once refresh() runs.
    smartFilterAdd_->setEnabled(hasFilterableSelectedLayers(viewModel));
}

} // namespace nilt
