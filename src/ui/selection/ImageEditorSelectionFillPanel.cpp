/*
 * Builds the sheet that fills a selection, along with the title and column layout that the Color
 * Range sheet shares. What the user picks goes straight into the view model's selection settings,
 * and the Fill button hands the view model to applySelectionFillSheet. When the view model reports
 * a change, refresh() sets the controls from the stored values, shows the rows that belong to the
 * chosen contents and decides whether Fill is enabled. It does so with the signals of combo boxes,
 * sliders, fields and checkboxes blocked, because they show rounded or limited values that must
 * not flow back into the settings.
 */
#include "ui/selection/ImageEditorSelectionFillPanel.h"

#include "document/adjustments/ImageEditorPatternOverlayKind.h"
#include "document/styles/ImageEditorBlendMode.h"
#include "editor/ImageEditorViewModel.h"
#include "platform/EnumNames.h"
#include "platform/L10n.h"
#include "selection/ImageEditorSelectionFill.h"
#include "selection/ImageEditorSelectionFillTargets.h"
#include "ui/controls/ImageEditorColorWell.h"
#include "ui/icons/NiltSymbolIcons.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace nilt {
namespace {

// Keys are read as Latin-1, so they must be plain string literals without other characters.
QString selectionFillPanelText(const char* key) { return L10n::string(QString::fromLatin1(key)); }

// The fixed width keeps the slider beside it from changing length as the text grows, say from 5 to
// 100.
QLabel* valueLabel(QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setFixedWidth(48);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

// Takes a fraction and shows whole percent, halves rounded away from zero: 0.375 becomes 37.5 and
// reads 38.
QString percentText(double value)
{
    return L10n::format(QStringLiteral("imageEditor.selectionFill.opacityValue"), qint64(std::round(value * 100)));
}

} // namespace

// Constructing the column with the sheet installs it as the sheet's layout, so call this once, on
// a widget that has none yet. Both layouts belong to the sheet, and the caller only adds to them.
// Widgets added to the header land after the stretch, at the right; those added to the column land
// below the header.
ImageEditorSelectionSheetColumn selectionSheetColumn(QWidget* sheet, const QString& title)
{
    auto* column = new QVBoxLayout(sheet);
    column->setContentsMargins(18, 18, 18, 18);
    column->setSpacing(16);
    auto* header = new QHBoxLayout;
    auto* label = new QLabel(title, sheet);
    QFont titleFont = label->font();
    titleFont.setPointSize(15);
    titleFont.setBold(true);
    label->setFont(titleFont);
    header->addWidget(label);
    header->addStretch(1);
    column->addLayout(header);
    return {column, header};
}

// The view model is held by reference and must outlive the panel. Widgets are made in the order
// they appear, and refresh() follows at the very end, since it uses nearly every member set here.
ImageEditorSelectionFillPanel::ImageEditorSelectionFillPanel(ImageEditorViewModel& viewModel, QWidget* parent)
    : QWidget(parent),
      viewModel_(viewModel)
{
    setObjectName(QStringLiteral("image-editor-selection-fill-panel"));
    setFixedWidth(420);
    const auto [column, header] = selectionSheetColumn(this, selectionFillPanelText("imageEditor.selectionFill.title"));
    auto* close = new QToolButton(this);
    close->setObjectName(QStringLiteral("image-editor-fill-close"));
    close->setAutoRaise(true);
    close->setIcon(niltSymbolIcon(u"xmark"));
    close->setToolTip(selectionFillPanelText("imageEditor.action.cancel"));
    // The button shows an icon and no text, so a screen reader needs the name given here.
    close->setAccessibleName(close->toolTip());
    connect(close, &QToolButton::clicked, this,
            [this] { viewModel_.selectionSettings.isSelectionFillSheetPresented = false; });
    header->addWidget(close);

    auto* contentsBox = new QGroupBox(selectionFillPanelText("imageEditor.selectionFill.contents"), this);
    auto* contentsColumn = new QVBoxLayout(contentsBox);
    contentsColumn->setSpacing(10);
    auto* useRow = new QHBoxLayout;
    useRow->addWidget(new QLabel(selectionFillPanelText("imageEditor.selectionFill.use"), contentsBox));
    contents_ = new QComboBox(contentsBox);
    contents_->setObjectName(QStringLiteral("image-editor-fill-contents"));
    // activated reports a choice made by the user and not one made by setCurrentIndex. The value
    // comes from the item's data, not its index: the list depends on quick mask mode, so a
    // position does not stand for a fixed option.
    connect(contents_, &QComboBox::activated, this, [this](int index) {
        viewModel_.selectionSettings.selectionFillContents =
            static_cast<ImageEditorSelectionFillContents>(contents_->itemData(index).toInt());
    });
    useRow->addWidget(contents_, 1);
    contentsColumn->addLayout(useRow);

    // The label and the well sit in a widget of their own so that refresh() can hide the row in
    // one call; a bare layout has no setVisible.
    customColorRow_ = new QWidget(contentsBox);
    customColorRow_->setObjectName(QStringLiteral("image-editor-fill-custom-color"));
    auto* customRow = new QHBoxLayout(customColorRow_);
    customRow->setContentsMargins(0, 0, 0, 0);
    customRow->addWidget(new QLabel(selectionFillPanelText("imageEditor.selectionFill.customColor"), customColorRow_));
    customColor_ = new ImageEditorColorWellControl(customColorRow_);
    // Alpha is forced to 1, so the custom colour is stored opaque and the fill's strength is left
    // to the opacity slider further down.
    customColor_->onColorChange = [this](const RGBAColor& color) {
        viewModel_.selectionSettings.selectionFillCustomColor = color.withAlpha(1);
    };
    customRow->addWidget(customColor_);
    customRow->addStretch(1);
    contentsColumn->addWidget(customColorRow_);

    patternControls_ = new QWidget(contentsBox);
    patternControls_->setObjectName(QStringLiteral("image-editor-fill-pattern-controls"));
    auto* patternColumn = new QVBoxLayout(patternControls_);
    patternColumn->setContentsMargins(0, 0, 0, 0);
    patternColumn->setSpacing(10);
    // Changes the stored pattern in place, so an edit of one field leaves the others as they are.
    // The handlers below capture this helper by value: it is a local of the constructor, and a
    // reference to it would dangle by the time a signal arrives.
    const auto editPattern = [this](const std::function<void(ImageEditorPatternFillContent&)>& change) {
        viewModel_.selectionSettings.selectionFillPatternContent.modify(change);
    };
    auto* kindRow = new QHBoxLayout;
    kindRow->addWidget(new QLabel(selectionFillPanelText("imageEditor.patternFill.kind"), patternControls_));
    patternKind_ = new QComboBox(patternControls_);
    // The enum value travels as item data, which both the handler below and findData in refresh()
    // rely on.
    for (const ImageEditorPatternOverlayKind kind : allCases<ImageEditorPatternOverlayKind>())
        patternKind_->addItem(nilt::title(kind), int(kind));
    connect(patternKind_, &QComboBox::activated, this, [this, editPattern](int index) {
        const auto kind = static_cast<ImageEditorPatternOverlayKind>(patternKind_->itemData(index).toInt());
        editPattern([kind](ImageEditorPatternFillContent& p) { p.kind = kind; });
    });
    kindRow->addWidget(patternKind_, 1);
    patternColor_ = new ImageEditorColorWellControl(patternControls_);
    patternColor_->onColorChange = [editPattern](const RGBAColor& color) {
        // Only the colour: the pattern's opacity stays as its slider set it.
        editPattern([&color](ImageEditorPatternFillContent& p) { p.red = color.red; });
        editPattern([&color](ImageEditorPatternFillContent& p) { p.green = color.green; });
        editPattern([&color](ImageEditorPatternFillContent& p) { p.blue = color.blue; });
    };
    kindRow->addWidget(new QLabel(selectionFillPanelText("imageEditor.selectionFill.patternColor"), patternControls_));
    kindRow->addWidget(patternColor_);
    patternColumn->addLayout(kindRow);

    auto* patternOpacityRow = new QHBoxLayout;
    patternOpacityRow->addWidget(
        new QLabel(selectionFillPanelText("imageEditor.selectionFill.patternOpacity"), patternControls_));
    // The slider covers opacities from 0.05 to 1. A stored 0.02 would stand at 5 while the label
    // reads 2, and it stays 0.02 until the slider is moved.
    patternOpacity_ = new QSlider(Qt::Horizontal, patternControls_);
    patternOpacity_->setRange(5, 100);
    connect(patternOpacity_, &QSlider::valueChanged, this, [editPattern](int value) {
        editPattern([value](ImageEditorPatternFillContent& p) { p.opacity = value / 100.0; });
    });
    patternOpacityRow->addWidget(patternOpacity_, 1);
    patternOpacityValue_ = valueLabel(patternControls_);
    patternOpacityRow->addWidget(patternOpacityValue_);
    patternColumn->addLayout(patternOpacityRow);

    auto* scaleRow = new QHBoxLayout;
    scaleRow->addWidget(new QLabel(selectionFillPanelText("imageEditor.patternFill.scale"), patternControls_));
    // Moves in whole steps from 6 to 64. A stored scale of 12.4 stands at 12 and is replaced only
    // when the user moves the slider.
    patternScale_ = new QSlider(Qt::Horizontal, patternControls_);
    patternScale_->setRange(6, 64);
    connect(patternScale_, &QSlider::valueChanged, this,
            [editPattern](int value) { editPattern([value](ImageEditorPatternFillContent& p) { p.scale = value; }); });
    scaleRow->addWidget(patternScale_, 1);
    patternScaleValue_ = valueLabel(patternControls_);
    scaleRow->addWidget(patternScaleValue_);
    patternColumn->addLayout(scaleRow);

    auto* offsetRow = new QHBoxLayout;
    offsetRow->addWidget(
        new QLabel(selectionFillPanelText("imageEditor.selectionFill.patternOffset"), patternControls_));
    // The loop goes through the addresses of the two members, so both fields get the same setup
    // and are assigned before anything connects to them. With keyboard tracking off, typing 120
    // reports 120 once editing ends, rather than 1, 12 and 120 in turn.
    for (QDoubleSpinBox** field : {&offsetX_, &offsetY_}) {
        *field = new QDoubleSpinBox(patternControls_);
        // The field takes any number and the pattern stores it clamped: with
        // the stored range as the field's own, typing 500 stopped at 50.
        (*field)->setRange(-1e9, 1e9);
        (*field)->setKeyboardTracking(false);
        (*field)->setDecimals(0);
        (*field)->setFixedWidth(64);
        offsetRow->addWidget(*field);
    }
    offsetX_->setToolTip(selectionFillPanelText("imageEditor.patternFill.offsetX"));
    offsetY_->setToolTip(selectionFillPanelText("imageEditor.patternFill.offsetY"));
    // The limit is applied here, not by the field: 500 is stored as 128, and the next refresh()
    // puts 128 into the field.
    connect(offsetX_, &QDoubleSpinBox::valueChanged, this, [editPattern](double value) {
        editPattern([value](ImageEditorPatternFillContent& p) { p.offsetX = std::clamp(value, -128.0, 128.0); });
    });
    connect(offsetY_, &QDoubleSpinBox::valueChanged, this, [editPattern](double value) {
        editPattern([value](ImageEditorPatternFillContent& p) { p.offsetY = std::clamp(value, -128.0, 128.0); });
    });
    offsetRow->addStretch(1);
    patternColumn->addLayout(offsetRow);
    alignsWithCanvas_ =
        new QCheckBox(selectionFillPanelText("imageEditor.selectionFill.alignPatternWithCanvas"), patternControls_);
    // toggled also fires when code changes the box, so refresh() has to block it; the same holds
    // for the other checkboxes of this panel.
    connect(alignsWithCanvas_, &QCheckBox::toggled, this,
            [this](bool on) { viewModel_.selectionSettings.selectionFillPatternAlignsWithCanvas = on; });
    patternColumn->addWidget(alignsWithCanvas_);
    contentsColumn->addWidget(patternControls_);

    // Sits outside the pattern controls because it belongs to content-aware contents; refresh()
    // shows it for those alone.
    colorAdaptation_ = new QCheckBox(selectionFillPanelText("imageEditor.selectionFill.colorAdaptation"), contentsBox);
    colorAdaptation_->setToolTip(selectionFillPanelText("imageEditor.selectionFill.colorAdaptationHelp"));
    connect(colorAdaptation_, &QCheckBox::toggled, this,
            [this](bool on) { viewModel_.selectionSettings.selectionFillContentAwareColorAdaptation = on; });
    contentsColumn->addWidget(colorAdaptation_);

    historyRow_ = new QWidget(contentsBox);
    historyRow_->setObjectName(QStringLiteral("image-editor-fill-history-source"));
    historyRow_->setToolTip(selectionFillPanelText("imageEditor.selectionFill.historySourceHelp"));
    auto* historyLayout = new QHBoxLayout(historyRow_);
    historyLayout->setContentsMargins(0, 0, 0, 0);
    historyLayout->addWidget(
        new QLabel(selectionFillPanelText("imageEditor.selectionFill.historySource"), historyRow_));
    historyLayout->addStretch(1);
    // Stays empty here. refresh() fills in the text, and only while history is the chosen
    // contents.
    historySource_ = new QLabel(historyRow_);
    historyLayout->addWidget(historySource_);
    contentsColumn->addWidget(historyRow_);
    column->addWidget(contentsBox);

    auto* blendingBox = new QGroupBox(selectionFillPanelText("imageEditor.selectionFill.blending"), this);
    auto* blendingColumn = new QVBoxLayout(blendingBox);
    blendingColumn->setSpacing(12);
    auto* modeRow = new QHBoxLayout;
    modeRow->addWidget(new QLabel(selectionFillPanelText("imageEditor.selectionFill.mode"), blendingBox));
    blendMode_ = new QComboBox(blendingBox);
    blendMode_->setObjectName(QStringLiteral("image-editor-fill-blend-mode"));
    // Offers the modes from layerBlendModes() instead of every case of the enum. refresh() looks
    // the stored mode up by its data, and a mode outside this list would leave the box with
    // nothing selected.
    for (const ImageEditorBlendMode mode : layerBlendModes())
        blendMode_->addItem(nilt::title(mode), int(mode));
    connect(blendMode_, &QComboBox::activated, this, [this](int index) {
        viewModel_.selectionSettings.selectionFillBlendMode =
            static_cast<ImageEditorBlendMode>(blendMode_->itemData(index).toInt());
    });
    modeRow->addWidget(blendMode_, 1);
    blendingColumn->addLayout(modeRow);
    auto* opacityRow = new QHBoxLayout;
    opacityRow->addWidget(new QLabel(selectionFillPanelText("imageEditor.selectionFill.opacity"), blendingBox));
    // Unlike the pattern's opacity this one goes down to 0. The two are stored apart: this one
    // belongs to the fill, the other to the pattern's content.
    opacity_ = new QSlider(Qt::Horizontal, blendingBox);
    opacity_->setObjectName(QStringLiteral("image-editor-fill-opacity"));
    opacity_->setRange(0, 100);
    connect(opacity_, &QSlider::valueChanged, this,
            [this](int value) { viewModel_.selectionSettings.selectionFillOpacity = value / 100.0; });
    opacityRow->addWidget(opacity_, 1);
    opacityValue_ = valueLabel(blendingBox);
    opacityRow->addWidget(opacityValue_);
    blendingColumn->addLayout(opacityRow);
    preservesTransparency_ =
        new QCheckBox(selectionFillPanelText("imageEditor.selectionFill.preserveTransparency"), blendingBox);
    preservesTransparency_->setObjectName(QStringLiteral("image-editor-fill-preserve-transparency"));
    connect(preservesTransparency_, &QCheckBox::toggled, this,
            [this](bool on) { viewModel_.selectionSettings.selectionFillPreservesTransparency = on; });
    blendingColumn->addWidget(preservesTransparency_);
    column->addWidget(blendingBox);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* cancel = new QPushButton(selectionFillPanelText("imageEditor.action.cancel"), this);
    // The shortcut lets Escape run the same handler as a click. That handler, like the one of the
    // close button, clears the flag and leaves the settings as edited.
    cancel->setShortcut(Qt::Key_Escape);
    connect(cancel, &QPushButton::clicked, this,
            [this] { viewModel_.selectionSettings.isSelectionFillSheetPresented = false; });
    buttons->addWidget(cancel);
    fill_ = new QPushButton(selectionFillPanelText("imageEditor.action.fillSelection"), this);
    fill_->setObjectName(QStringLiteral("image-editor-fill-apply"));
    // In a dialog, Return then triggers Fill, unless it is disabled or another auto-default button
    // has the focus.
    fill_->setDefault(true);
    connect(fill_, &QPushButton::clicked, this, [this] { applySelectionFillSheet(viewModel_); });
    buttons->addWidget(fill_);
    column->addLayout(buttons);

    // The panel's own edits come back through this signal as well, which is how a value label
    // follows its slider: the slider's handler sets no text itself.
    connect(&viewModel_, &ObservableObject::groupsChanged, this, [this] { refresh(); });
    refresh();
}

// Reads the settings and writes none of them. It can run in the middle of a slider drag, as the
// drag changes the view model, so setting a control here must not start another write.
void ImageEditorSelectionFillPanel::refresh()
{
    const auto& settings = viewModel_.selectionSettings;
    const bool quickMask = settings.isQuickMaskMode.get();
    const ImageEditorSelectionFillContents contents = settings.selectionFillContents.get();
    {
        // The list is filled anew because the options depend on quick mask mode. The blocker spans
        // the clearing, the adding and the selecting, so listeners see none of the steps between.
        const QSignalBlocker blocker(contents_);
        contents_->clear();
        for (const ImageEditorSelectionFillContents option : availableCases(quickMask)) {
            contents_->addItem(title(option), int(option));
            if (option == contents)
                contents_->setCurrentIndex(contents_->count() - 1);
        }
    }
    // The choice of contents decides which rows show: the custom colour row, the pattern controls,
    // the adaptation box or the history row. Contents other than these four hide them all.
    customColorRow_->setVisible(contents == ImageEditorSelectionFillContents::color);
    customColor_->setColor(settings.selectionFillCustomColor.get());
    patternControls_->setVisible(contents == ImageEditorSelectionFillContents::pattern);
    const ImageEditorPatternFillContent& pattern = settings.selectionFillPatternContent.get();
    {
        // Each blocker lasts until the closing brace, so it also covers the lines after its own
        // control. Without them a stored opacity of 0.333 would set the slider to 33, whose
        // handler would then write 0.33. The scale slider and the whole-number offset fields would
        // round the stored pattern in the same way.
        const QSignalBlocker kind(patternKind_);
        patternKind_->setCurrentIndex(patternKind_->findData(int(pattern.kind)));
        const QSignalBlocker opacity(patternOpacity_);
        patternOpacity_->setValue(int(std::lround(pattern.opacity * 100)));
        const QSignalBlocker scale(patternScale_);
        patternScale_->setValue(int(std::lround(pattern.scale)));
        const QSignalBlocker x(offsetX_);
        offsetX_->setValue(pattern.offsetX);
        const QSignalBlocker y(offsetY_);
        offsetY_->setValue(pattern.offsetY);
        const QSignalBlocker align(alignsWithCanvas_);
        alignsWithCanvas_->setChecked(settings.selectionFillPatternAlignsWithCanvas.get());
    }
    patternColor_->setColor(pattern.color());
    // Made from the stored value, not read back from the slider, so the text is right even where
    // the slider's range stops short.
    patternOpacityValue_->setText(percentText(pattern.opacity));
    patternScaleValue_->setText(
        L10n::format(QStringLiteral("imageEditor.patternFill.scaleValue"), qint64(std::round(pattern.scale))));
    colorAdaptation_->setVisible(contents == ImageEditorSelectionFillContents::contentAware);
    {
        const QSignalBlocker blocker(colorAdaptation_);
        colorAdaptation_->setChecked(settings.selectionFillContentAwareColorAdaptation.get());
    }
    historyRow_->setVisible(contents == ImageEditorSelectionFillContents::history);
    // The source's title is looked up only while its row is visible; otherwise the label keeps its
    // old text, which nobody sees.
    if (contents == ImageEditorSelectionFillContents::history)
        historySource_->setText(historyFillSourceTitle(viewModel_));
    {
        // Same reason as for the pattern: a fill opacity of 0.666 shows as 67 and must stay 0.666.
        // The clamp holds the product within the slider's 0 to 100 before it becomes an int.
        const QSignalBlocker blocker(blendMode_);
        blendMode_->setCurrentIndex(blendMode_->findData(int(settings.selectionFillBlendMode.get())));
        const QSignalBlocker opacity(opacity_);
        opacity_->setValue(int(std::lround(std::clamp(settings.selectionFillOpacity.get(), 0.0, 1.0) * 100)));
        const QSignalBlocker preserve(preservesTransparency_);
        preservesTransparency_->setChecked(settings.selectionFillPreservesTransparency.get());
    }
    opacityValue_->setText(percentText(settings.selectionFillOpacity.get()));
    // Quick mask mode greys the box out but does not clear it, so the stored choice still shows
    // and applies again after the mode ends. The tooltip gives the reason and is emptied
    // otherwise, lest it linger on an enabled box.
    preservesTransparency_->setEnabled(!quickMask);
    preservesTransparency_->setToolTip(
        quickMask ? selectionFillPanelText("imageEditor.selectionFill.quickMaskTransparencyHelp") : QString());
    // Asked again at every refresh, because whether a fill is possible can change while the sheet
    // is open.
    fill_->setEnabled(canOpenSelectionFill(viewModel_));
}

} // namespace nilt
