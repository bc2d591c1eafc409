/*
 * Builds the export form and keeps it in step with the view model's export settings. User input
 * goes one way: a control's signal changes the settings through modify or selectSlice, without
 * touching the other controls. The way back is refresh, which runs on groupsChanged and rewrites
 * the controls from one copy of the settings. While it runs, refreshing_ is set so that controls
 * which also signal programmatic changes do not write their values back. The buttons hand over to
 * the export operations or clear the flag that presents the sheet.
 */
#include "ui/export/ImageEditorExportPanel.h"

#include "document/export/ImageEditorExportRecords.h"
#include "editor/ImageEditorViewModel.h"
#include "export/ImageEditorDeliveryObjects.h"
#include "export/ImageEditorExportNaming.h"
#include "export/ImageEditorExportOperations.h"
#include "export/ImageEditorExportSource.h"
#include "platform/EnumNames.h"
#include "platform/L10n.h"
#include "ui/controls/ImageEditorCasePicker.h"
#include "ui/export/ImageEditorExportPanels.h"
#include "ui/export/ImageEditorExportPreviewPanel.h"
#include "ui/workspace/ImageEditorDarkPanelControlAppearance.h"
#include "ui/workspace/ImageEditorView.h"
#include "ui/workspace/ImageEditorViewSheets.h"
#include "workspace/ImageEditorTheme.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QStandardItemModel>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace nilt {
namespace {

// QComboBox has no call to disable a single entry, so this goes through its item model. Another
// kind of model, or an index without an item such as the -1 of a failed findData, changes nothing.
void setItemEnabled(QComboBox* combo, int index, bool enabled)
{
    if (auto* model = qobject_cast<QStandardItemModel*>(combo->model())) {
        if (QStandardItem* item = model->item(index))
            item->setEnabled(enabled);
    }
}

} // namespace

// Creates the controls once and connects them; their values come from the refresh at the end.
// Local layouts and widgets need no delete, as the panel's widget tree owns them.
ImageEditorExportPanel::ImageEditorExportPanel(ImageEditorViewModel& viewModel, QWidget* parent)
    : QWidget(parent),
      viewModel_(viewModel)
{
    setObjectName(QStringLiteral("image-editor-export-sheet-content"));
    setFixedWidth(532);
    ImageEditorDarkPanelControlAppearance::fillWithPanelBackground(*this);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(18, 18, 18, 18);
    column->setSpacing(16);

    // Header.
    auto* header = new QHBoxLayout;
    auto* heading = new QLabel(L10n::string(QStringLiteral("imageEditor.export.title")), this);
    heading->setObjectName(QStringLiteral("image-editor-export-panel"));
    QFont titleFont = heading->font();
    titleFont.setPointSizeF(15);
    titleFont.setBold(true);
    heading->setFont(titleFont);
    header->addWidget(heading);
    header->addStretch(1);
    auto* close = new QToolButton(this);
    close->setObjectName(QStringLiteral("image-editor-export-close"));
    close->setText(QStringLiteral("✕"));
    close->setAutoRaise(true);
    close->setToolTip(L10n::string(QStringLiteral("imageEditor.action.cancel")));
    // The panel does not close itself. It only clears the presentation flag, and settings already
    // changed stay changed, since each control writes at once.
    connect(close, &QToolButton::clicked, this, [this] { viewModel_.documentLevel.isExportSheetPresented = false; });
    header->addWidget(close);
    column->addLayout(header);

    // The handlers below outlive this constructor, so they capture this helper by value; it holds
    // nothing but the panel pointer.
    const auto modify = [this](auto change) { viewModel_.documentLevel.exportSettings.modify(change); };

    // Form.
    auto* form = new QVBoxLayout;
    form->setSpacing(10);
    format_ = new QComboBox(this);
    format_->setObjectName(QStringLiteral("image-editor-export-format"));
    format_->setFixedWidth(190);
    addCaseItems<ImageEditorExportFormat>(format_);
    // activated is emitted for a user's choice only, not when code sets the index, so the combo
    // box handlers need no refreshing_ check.
    connect(format_, &QComboBox::activated, this, [this, modify](int index) {
        const auto format = ImageEditorExportFormat(format_->itemData(index).toInt());
        modify([format](ImageEditorExportSettings& s) { s.format = format; });
        // SVG is exported from the whole composite at its own size, so both settings are forced. A
        // slice at scale 2 becomes composited at 1.0 on switching to SVG; switching back to
        // another format does not restore them.
        if (format == ImageEditorExportFormat::svg) {
            modify([](ImageEditorExportSettings& s) { s.scope = ImageEditorExportScope::composited; });
            modify([](ImageEditorExportSettings& s) { s.scale = 1.0; });
        }
    });
    form->addWidget(row(QStringLiteral("imageEditor.export.format"), format_));

    auto* scopeBox = new QWidget(this);
    auto* scopeRow = new QHBoxLayout(scopeBox);
    scopeRow->setContentsMargins(0, 0, 0, 0);
    scopeRow->setSpacing(0);
    scopes_ = new QButtonGroup(this);
    scopes_->setExclusive(true);
    for (const ImageEditorExportScope scope : allCases<ImageEditorExportScope>()) {
        auto* button = new QPushButton(title(scope), scopeBox);
        button->setObjectName(QStringLiteral("image-editor-export-scope-") + toString(scope));
        button->setCheckable(true);
        // The enum value serves as the button id, so idClicked can cast it back and refresh can
        // find the button by its scope.
        scopes_->addButton(button, int(scope));
        scopeRow->addWidget(button);
    }
    scopeBox->setMinimumWidth(392);
    connect(scopes_, &QButtonGroup::idClicked, this, [this, modify](int id) {
        const auto scope = ImageEditorExportScope(id);
        modify([scope](ImageEditorExportSettings& s) { s.scope = scope; });
        // Slice scope needs a slice to work on. If none was chosen yet, the document's first one
        // is taken; an earlier choice is kept, and with no slices the id stays unset.
        if (scope == ImageEditorExportScope::slice && !viewModel_.documentLevel.exportSettings.get().sliceID) {
            const std::vector<ImageEditorSlice>& slices = documentSlices(viewModel_);
            if (!slices.empty()) {
                // The id is copied out so that the change does not depend on a reference into the
                // document's slice list.
                const QUuid first = slices.front().id;
                modify([first](ImageEditorExportSettings& s) { s.sliceID = first; });
            }
        }
    });
    form->addWidget(row(QStringLiteral("imageEditor.export.scope"), scopeBox));

    slice_ = new QComboBox(this);
    slice_->setObjectName(QStringLiteral("image-editor-export-slice"));
    slice_->setFixedWidth(240);
    // The item data holds the slice's id as text without braces, which QUuid::fromString accepts.
    // The choice goes through selectSlice instead of modify, and its result is not used here.
    connect(slice_, &QComboBox::activated, this, [this](int index) {
        (void)selectSlice(viewModel_, QUuid::fromString(slice_->itemData(index).toString()));
    });
    // The whole row is kept, not just the combo box, so that refresh hides the title along with
    // the control.
    sliceRow_ = row(QStringLiteral("imageEditor.export.slice"), slice_);
    form->addWidget(sliceRow_);

    conflict_ = new QComboBox(this);
    conflict_->setObjectName(QStringLiteral("image-editor-export-slice-conflict-policy"));
    conflict_->setFixedWidth(240);
    addCaseItems<ImageEditorSliceExportConflictPolicy>(conflict_);
    connect(conflict_, &QComboBox::activated, this, [this, modify](int index) {
        const auto policy = ImageEditorSliceExportConflictPolicy(conflict_->itemData(index).toInt());
        modify([policy](ImageEditorExportSettings& s) { s.sliceConflictPolicy = policy; });
    });
    conflictRow_ = row(QStringLiteral("imageEditor.export.sliceConflictPolicy"), conflict_);
    form->addWidget(conflictRow_);

    naming_ = new QComboBox(this);
    naming_->setObjectName(QStringLiteral("image-editor-export-naming-rule"));
    naming_->setFixedWidth(240);
    addCaseItems<ImageEditorExportNamingRule>(naming_);
    connect(naming_, &QComboBox::activated, this, [this, modify](int index) {
        const auto rule = ImageEditorExportNamingRule(naming_->itemData(index).toInt());
        modify([rule](ImageEditorExportSettings& s) { s.namingRule = rule; });
    });
    form->addWidget(row(QStringLiteral("imageEditor.export.namingRule"), naming_));

    scale_ = new QDoubleSpinBox(this);
    scale_->setObjectName(QStringLiteral("image-editor-export-scale"));
    // The range is set before the signal is connected, so a value moved by the new bounds cannot
    // reach the settings.
    scale_->setRange(ImageEditorExportSettings::scaleRange.lowerBound,
                     ImageEditorExportSettings::scaleRange.upperBound);
    scale_->setSingleStep(0.25);
    scale_->setDecimals(2);
    // valueChanged is also emitted when refresh calls setValue, hence the check. Without it a
    // stored scale of 0.333 would be shown as 0.33 and then saved back as 0.33.
    connect(scale_, &QDoubleSpinBox::valueChanged, this, [this, modify](double value) {
        if (!refreshing_)
            modify([value](ImageEditorExportSettings& s) { s.scale = value; });
    });
    scaleRow_ = row(QStringLiteral("imageEditor.export.scaleValue"), scale_, &scaleLabel_);
    form->addWidget(scaleRow_);

    auto* batchBox = new QWidget(this);
    auto* batchLayout = new QHBoxLayout(batchBox);
    batchLayout->setContentsMargins(0, 0, 0, 0);
    batchLayout->setSpacing(10);
    // One check box is made per offered scale. The same double is the label's number, the key in
    // batch_ and the entry in batchScales, so lookups compare identical values and need no
    // tolerance.
    for (const double option : batchScaleOptions) {
        auto* box = new QCheckBox(L10n::format(QStringLiteral("imageEditor.export.batchScaleValue"), option), batchBox);
        box->setObjectName(QStringLiteral("image-editor-export-batch-scale-") + QString::number(option));
        // toggled follows setChecked as well as clicks, so the flag keeps refresh from editing the
        // set it is reading from.
        connect(box, &QCheckBox::toggled, this, [this, modify, option](bool on) {
            if (refreshing_)
                return;
            modify([on, option](ImageEditorExportSettings& s) {
                if (on)
                    s.batchScales.insert(option);
                else
                    s.batchScales.erase(option);
            });
        });
        batch_[option] = box;
        batchLayout->addWidget(box);
    }
    batchLayout->addStretch(1);
    batchRow_ = row(QStringLiteral("imageEditor.export.batchScales"), batchBox);
    form->addWidget(batchRow_);

    auto* qualityBox = new QWidget(this);
    auto* qualityLayout = new QHBoxLayout(qualityBox);
    qualityLayout->setContentsMargins(0, 0, 0, 0);
    quality_ = new QSlider(Qt::Horizontal, qualityBox);
    quality_->setObjectName(QStringLiteral("image-editor-export-quality"));
    // Twentieths: 0.1 ... 1.0 in steps of 0.05.
    quality_->setRange(2, 20);
    quality_->setPageStep(1);
    // Connected after setRange on purpose: a new slider stands at 0, so the range moves it to 2,
    // and a connection made earlier would store a quality of 0.1 before the first refresh.
    // Position 17 is stored as 17 / 20 = 0.85.
    connect(quality_, &QSlider::valueChanged, this, [this, modify](int value) {
        if (!refreshing_)
            modify([value](ImageEditorExportSettings& s) { s.quality = value / 20.0; });
    });
    qualityValue_ = new QLabel(qualityBox);
    qualityValue_->setObjectName(QStringLiteral("image-editor-export-quality-value"));
    // A fixed width keeps the slider from changing length when the text gains or loses a digit.
    qualityValue_->setFixedWidth(44);
    qualityValue_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    qualityLayout->addWidget(quality_, 1);
    qualityLayout->addWidget(qualityValue_);
    qualityRow_ = row(QStringLiteral("imageEditor.export.quality"), qualityBox);
    form->addWidget(qualityRow_);

    auto* sizeBox = new QWidget(this);
    auto* sizeLayout = new QHBoxLayout(sizeBox);
    sizeLayout->setContentsMargins(0, 0, 0, 0);
    sizeLayout->addStretch(1);
    outputSize_ = new QLabel(sizeBox);
    outputSize_->setObjectName(QStringLiteral("image-editor-export-output-size"));
    QPalette secondary = outputSize_->palette();
    secondary.setColor(QPalette::WindowText, ImageEditorTheme::qColor(ImageEditorTheme::secondaryText()));
    outputSize_->setPalette(secondary);
    sizeLayout->addWidget(outputSize_);
    form->addWidget(row(QStringLiteral("imageEditor.export.outputSize"), sizeBox));
    column->addLayout(form);

    // Buttons.
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* cancel = new QPushButton(L10n::string(QStringLiteral("imageEditor.action.cancel")), this);
    cancel->setObjectName(QStringLiteral("image-editor-export-cancel"));
    connect(cancel, &QPushButton::clicked, this, [this] { viewModel_.documentLevel.isExportSheetPresented = false; });
    buttons->addWidget(cancel);
    // This button and the next are for slices; refresh shows them in slice scope only and enables
    // each by its own condition.
    selectedSlicePresets_ =
        new QPushButton(L10n::string(QStringLiteral("imageEditor.export.saveSelectedSlicePresets")), this);
    selectedSlicePresets_->setObjectName(QStringLiteral("image-editor-export-selected-slice-presets"));
    connect(selectedSlicePresets_, &QPushButton::clicked, this, [this] { exportSelectedSlicePresets(viewModel_); });
    buttons->addWidget(selectedSlicePresets_);
    allSlices_ = new QPushButton(L10n::string(QStringLiteral("imageEditor.export.saveAllSlices")), this);
    allSlices_->setObjectName(QStringLiteral("image-editor-export-all-slices"));
    connect(allSlices_, &QPushButton::clicked, this, [this] { exportAllSlices(viewModel_); });
    buttons->addWidget(allSlices_);
    auto* saveAs = new QPushButton(L10n::string(QStringLiteral("imageEditor.export.saveAs")), this);
    saveAs->setObjectName(QStringLiteral("image-editor-export-save-as"));
    saveAs->setDefault(true);
    connect(saveAs, &QPushButton::clicked, this, [this] { presentExportSavePanel(viewModel_); });
    buttons->addWidget(saveAs);
    column->addStretch(1);
    column->addLayout(buttons);

    // One height whatever the format and scope show, so the buttons stay
    // where they are: room for every row, which all show until the first
    // refresh; a row a setting hides leaves its room empty above them.
    setMinimumHeight(sizeHint().height());
    connect(&viewModel_, &ObservableObject::groupsChanged, this, [this] { refresh(); });
    // The signal reports later changes only, so the first values are filled in here. This has to
    // come after all the controls exist, because refresh uses their pointers without checking
    // them.
    refresh();
}

// Wraps a control and its title in one widget that can be shown or hidden as a unit. Adding the
// content to the layout reparents it to that widget, whatever parent it was created with. Pass
// labelOut when the title has to change later, as the scale's does.
QWidget* ImageEditorExportPanel::row(const QString& titleKey, QWidget* content, QLabel** labelOut)
{
    auto* box = new QWidget(this);
    box->setMinimumHeight(26);
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    auto* label = new QLabel(L10n::string(titleKey), box);
    // Shorter titles are widened to this, so the controls of different rows start at the same x; a
    // longer title pushes its own control to the right.
    label->setMinimumWidth(72);
    QFont font = label->font();
    font.setPointSizeF(12);
    font.setWeight(QFont::DemiBold);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, ImageEditorTheme::qColor(ImageEditorTheme::secondaryText()));
    label->setPalette(palette);
    layout->addWidget(label);
    // The stretch gives the cell the spare width, while the left alignment keeps the control from
    // being stretched over it.
    layout->addWidget(content, 1, Qt::AlignLeft);
    if (labelOut)
        *labelOut = label;
    return box;
}

// Rewrites the controls from the settings. It may run at any time after construction and as often
// as needed, since it takes nothing from the controls' old values.
void ImageEditorExportPanel::refresh()
{
    // Set before the first control is touched and cleared after the last; the spin box, slider and
    // check box handlers rely on it.
    refreshing_ = true;
    // Taken as a copy, so the whole pass works from the same values.
    const ImageEditorExportSettings settings = viewModel_.documentLevel.exportSettings.get();
    // These two formats offer the composited scope only; the switch below disables the others for
    // them.
    const bool vectorOrLayered =
        settings.format == ImageEditorExportFormat::psd || settings.format == ImageEditorExportFormat::svg;

    showCase(format_, settings.format);
    // SVG stays in the list but cannot be picked while the document does not allow it.
    setItemEnabled(format_, format_->findData(int(ImageEditorExportFormat::svg)), canExportSVG(viewModel_));

    for (const ImageEditorExportScope scope : allCases<ImageEditorExportScope>()) {
        QAbstractButton* button = scopes_->button(int(scope));
        bool enabled = true;
        // There is no default case, so a compiler that warns about unhandled enum values points
        // here when a scope is added.
        switch (scope) {
        case ImageEditorExportScope::composited:
            break;
        case ImageEditorExportScope::selectedLayer:
            enabled = !vectorOrLayered && canExportSelectedLayer(viewModel_);
            break;
        case ImageEditorExportScope::selectedLayers:
            enabled = !vectorOrLayered && canExportSelectedLayers(viewModel_);
            break;
        case ImageEditorExportScope::selection:
            enabled = !vectorOrLayered && canExportSelection(viewModel_);
            break;
        case ImageEditorExportScope::slice:
            enabled = !vectorOrLayered && canExportSlices(viewModel_);
            break;
        }
        button->setEnabled(enabled);
        const QSignalBlocker blocker(button);
        // In an exclusive group, unchecking the checked button has no effect; checking another one
        // is what releases it. Going from composited to slice, the first call is ignored and the
        // later one for slice moves the mark.
        button->setChecked(scope == settings.scope);
    }

    const bool isSlice = settings.scope == ImageEditorExportScope::slice;
    sliceRow_->setVisible(isSlice);
    conflictRow_->setVisible(isSlice);
    {
        const QSignalBlocker blocker(slice_);
        // The list is rebuilt on each refresh because slices may have been added, renamed or
        // removed since the last one.
        slice_->clear();
        int selected = -1;
        for (const ImageEditorSlice& slice : documentSlices(viewModel_)) {
            // The count before adding is the index the item is about to get: if the third slice
            // matches, two items are present and selected becomes 2.
            if (settings.sliceID == slice.id)
                selected = slice_->count();
            slice_->addItem(slice.name, slice.id.toString(QUuid::WithoutBraces));
        }
        // Adding to an empty combo box makes its first item current, so the index is set even when
        // it is -1. An unset id, or one whose slice is gone, then shows no choice instead of the
        // wrong slice.
        slice_->setCurrentIndex(selected);
    }
    showCase(conflict_, settings.sliceConflictPolicy);
    showCase(naming_, settings.namingRule);

    // Single scale and batch scales depend on the same condition, so both rows come and go
    // together.
    const bool scales = supportsScale(settings);
    scaleRow_->setVisible(scales);
    batchRow_->setVisible(scales);
    qualityRow_->setVisible(supportsQuality(settings));
    scaleLabel_->setText(
        L10n::format(QStringLiteral("imageEditor.export.scaleValue"), exportScaleDisplayText(settings.scale)));
    // The visible title contains the scale, so the accessible name is renewed with it.
    scale_->setAccessibleName(scaleLabel_->text());
    scale_->setValue(settings.scale);
    for (const auto& [option, box] : batch_)
        box->setChecked(settings.batchScales.contains(option));
    // Rounds to the nearest twentieth and clamps to the slider's range. A quality of 0.87 gives
    // 17.4 and so position 17, while the label beside it still reads 87; the stored 0.87 is not
    // altered, as refreshing_ is set.
    quality_->setValue(int(std::lround(std::clamp(settings.quality, 0.1, 1.0) * 20)));
    qualityValue_->setText(
        L10n::format(QStringLiteral("imageEditor.export.qualityValue"), qint64(std::round(settings.quality * 100))));
    outputSize_->setText(exportOutputSizeText(viewModel_));

    selectedSlicePresets_->setVisible(isSlice);
    selectedSlicePresets_->setEnabled(canSaveSelectedSlicePresets(viewModel_));
    allSlices_->setVisible(isSlice);
    allSlices_->setEnabled(canExportSlices(viewModel_));
    // From here on, changes in the controls count as the user's again.
    refreshing_ = false;
}

// Call this before a sheet is to be shown. The factories only record how to build the contents,
// and each call makes a new widget owned by the parent it is given.
void registerExportSheetContents()
{
    ImageEditorViewSheets::setContentFactory(ImageEditorViewSheets::Sheet::exportPanel,
                                             [](ImageEditorView& view, QWidget* parent) -> QWidget* {
                                                 return new ImageEditorExportPanel(view.viewModel(), parent);
                                             });
    ImageEditorViewSheets::setContentFactory(ImageEditorViewSheets::Sheet::preview,
                                             [](ImageEditorView& view, QWidget* parent) -> QWidget* {
                                                 return new ImageEditorExportPreviewPanel(view.viewModel(), parent);
                                             });
    ImageEditorExportPanels::install();
}

} // namespace nilt
