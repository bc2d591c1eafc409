/*
 * Shows a collapsible section of layer blending and mask settings, whose open or closed state
 * lives in the editor's view state. A header click only flips that flag; refresh, run by
 * stateChanged and groupsChanged, then shows or hides the viewport. The first refresh that finds
 * the section open calls makeContent, and from then on each open refresh copies the model's values
 * into the labels, the blend mode picker and the sliders. While the section is closed, refresh
 * returns before touching those controls, which may not exist yet.
 */
#include "ui/panels/layers/ImageEditorLayerAdvancedControls.h"

#include "document/styles/ImageEditorBlendMode.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/layers/ImageEditorLayerPropertyTransactions.h"
#include "layers/ImageEditorLayerTargetQueries.h"
#include "platform/EnumNames.h"
#include "platform/L10n.h"
#include "ui/controls/ImageEditorLayerPropertySlider.h"
#include "ui/icons/NiltSymbolIcons.h"
#include "ui/panels/layers/ImageEditorLayerFilterBar.h"
#include "ui/workspace/EditorRoundedFill.h"
#include "ui/workspace/EditorFonts.h"
#include "ui/workspace/ImageEditorView.h"
#include "workspace/ImageEditorLayerAdvancedControlsTexts.h"
#include "workspace/ImageEditorTheme.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <QVariant>

#include <algorithm>

namespace nilt {
namespace {

namespace Texts = ImageEditorLayerAdvancedControlsTexts;
using P = ImageEditorLayerGestureProperty;

// What sets one slider apart from another: the layer property it edits and the texts at its two
// ends. The texts are labels only. The slider is given no numeric range from here, so changing
// "80" would change what is shown and not how far the slider goes.
struct SliderSpec {
    P property;
    const char* minimumText;
    const char* maximumText;
};

constexpr SliderSpec opacitySpec{P::opacity, "0", "100"};
constexpr SliderSpec fillSpec{P::fillOpacity, "0", "100"};
// The blend-if sliders come in pairs, and each labels one end: the black slider its minimum, the
// white slider its maximum. The empty text leaves the other end bare.
constexpr SliderSpec sourceBlackSpec{P::sourceBlack, "imageEditor.option.blendIfBlackShort", ""};
constexpr SliderSpec sourceWhiteSpec{P::sourceWhite, "", "imageEditor.option.blendIfWhiteShort"};
constexpr SliderSpec underlyingBlackSpec{P::underlyingBlack, "imageEditor.option.blendIfBlackShort", ""};
constexpr SliderSpec underlyingWhiteSpec{P::underlyingWhite, "", "imageEditor.option.blendIfWhiteShort"};
constexpr SliderSpec densitySpec{P::maskDensity, "0", "100"};
constexpr SliderSpec featherSpec{P::maskFeather, "0", "80"};

// A bound label that is a key shows its text; "0", "100" and "80" show as
// they are.
QString boundText(const char* text) { return text[0] ? L10n::string(QString::fromLatin1(text)) : QString(); }

// The 11 point text shared by the titles and values of this section, differing only in weight.
QLabel* makeText(const QString& text, QFont::Weight weight, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setFont(editorSystemFont(11, weight));
    return label;
}

// A value label starts out empty and gets its text from refresh, which runs on right after
// makeContent. The identifier becomes its object name.
QLabel* makeValue(const char* identifier, QWidget* parent)
{
    QLabel* label = makeText(QString(), QFont::DemiBold, parent);
    label->setObjectName(QString::fromLatin1(identifier));
    return label;
}

} // namespace

// Builds the header and an empty viewport only. chevron_ is created as a child of header_, and
// members are initialised in the order they are declared, so header_ has to stay declared before
// chevron_.
ImageEditorLayerAdvancedControls::ImageEditorLayerAdvancedControls(ImageEditorView& editorView, QWidget* parent)
    : QWidget(parent),
      editorView_(editorView),
      header_(new QPushButton(this)),
      chevron_(new QLabel(header_)),
      viewport_(new QScrollArea(this))
{
    setObjectName(QStringLiteral("image-editor-layer-advanced-controls-section"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);

    // The header: symbol, title, spacer, chevron; the whole row clicks.
    header_->setObjectName(QStringLiteral("image-editor-layer-advanced-controls"));
    header_->setFlat(true);
    // A click on the header leaves the keyboard focus where it was.
    header_->setFocusPolicy(Qt::NoFocus);
    header_->setFixedHeight(28);
    header_->setAccessibleName(L10n::string(QStringLiteral("imageEditor.layer.advancedControls")));
    auto* headerRow = new QHBoxLayout(header_);
    headerRow->setContentsMargins(8, 0, 8, 0);
    headerRow->setSpacing(7);
    const QColor primary = ImageEditorTheme::qColor(ImageEditorTheme::primaryText());
    auto* symbol = new QLabel(header_);
    symbol->setPixmap(niltSymbolPixmap(u"slider.horizontal.3", QSize(12, 12), primary, devicePixelRatioF()));
    headerRow->addWidget(symbol);
    QLabel* title = makeText(L10n::string(QStringLiteral("imageEditor.layer.advancedControls")), QFont::Bold, header_);
    headerRow->addWidget(title);
    headerRow->addStretch(1);
    headerRow->addWidget(chevron_);
    // The labels lie on top of the button and would otherwise be the ones under the pointer;
    // letting the mouse through makes the whole row act as one button.
    for (QLabel* label : {symbol, title, chevron_})
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Only the flag is changed here. Showing, hiding and the chevron follow in refresh, so the
    // section also obeys a change of the flag made elsewhere.
    connect(header_, &QPushButton::clicked, this, [this] {
        editorView_.updateState(
            [](ImageEditorViewState& s) { s.isLayerAdvancedControlsExpanded = !s.isLayerAdvancedControlsExpanded; });
    });
    column->addWidget(header_);

    // The open section: a viewport of fixed height that scrolls vertically.
    // Its controls are made when it first opens: collapsed at start, they
    // were most of the panel's construction on the turn the dock comes in.
    viewport_->setObjectName(QStringLiteral("image-editor-layer-advanced-controls-viewport"));
    viewport_->setFixedHeight(int(Texts::viewportHeight));
    // The content takes the viewport's width, which matters because the horizontal scroll bar is
    // off. Only the height can overflow.
    viewport_->setWidgetResizable(true);
    viewport_->setFrameShape(QFrame::NoFrame);
    viewport_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    column->addWidget(viewport_);

    // Pointer moves leave the panel as it is.
    connect(&editorView_, &ImageEditorView::stateChanged, this, [this] {
        if (!editorView_.isHoverOnlyStateChange())
            refresh();
    });
    connect(&editorView_.viewModel(), &ObservableObject::groupsChanged, this,
            &ImageEditorLayerAdvancedControls::refresh);
    // Sets the chevron and, if the view state already says expanded, builds the content at once.
    refresh();
}

// Must run once only. The viewport's missing widget is the sign that it has not run yet. A second
// run would append a second set to sliders_, while QScrollArea deletes its former widget and with
// it the sliders the older pointers refer to.
void ImageEditorLayerAdvancedControls::makeContent()
{
    // Made without a parent; the viewport takes ownership at the end of this method.
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("image-editor-layer-advanced-controls-content"));
    auto* stack = new QVBoxLayout(content);
    stack->setContentsMargins(8, 4, 8, 4);
    stack->setSpacing(8);

    // Creates a slider, records it in sliders_ so that refresh reaches it, and places it in the
    // given layout. The parent passed is content, but adding it to maskStack moves it under
    // maskControls_, so the density and feather sliders are hidden along with that widget.
    const auto addSlider = [&](const SliderSpec& spec, QVBoxLayout* into) {
        auto* slider = new ImageEditorLayerPropertySlider(
            editorView_.viewModel(), spec.property, L10n::string(layerPropertySliderTitleKey(spec.property)),
            boundText(spec.minimumText), boundText(spec.maximumText), content);
        slider->setObjectName(QStringLiteral("image-editor-layer-advanced-") + toString(spec.property));
        // The Properties section holds a slider of the same property: each
        // keeps an identifier of its own.
        slider->slider()->setObjectName(slider->objectName() + QStringLiteral("-slider"));
        slider->setFont(editorSystemFont(10, QFont::Medium));
        sliders_.push_back(slider);
        into->addWidget(slider);
    };
    // The row joins its parent layout before it is filled, so it takes its place above the slider
    // that is added next.
    const auto headerRowOf = [&](QVBoxLayout* into) {
        auto* row = new QHBoxLayout;
        row->setSpacing(8);
        into->addLayout(row);
        return row;
    };

    // Blend mode, opacity and fill.
    QHBoxLayout* opacityHeader = headerRowOf(stack);
    blendMode_ = new QComboBox(content);
    blendMode_->setObjectName(QStringLiteral("image-editor-layer-blend-mode"));
    blendMode_->setFixedWidth(136);
    blendMode_->setFocusPolicy(Qt::NoFocus);
    // activated is emitted for a choice by the user and not when refreshBlendModes sets the index,
    // so a refresh cannot write back to the layers. The item data holds the mode's name, and a
    // name that does not parse is ignored. Choosing the mode already in use makes no edit.
    connect(blendMode_, &QComboBox::activated, this, [this](int index) {
        const std::optional<ImageEditorBlendMode> mode =
            fromString<ImageEditorBlendMode>(blendMode_->itemData(index).toString());
        if (mode && *mode != editorView_.viewModel().selectedLayerBlendMode())
            setLayerBlendMode(editorView_.viewModel(), *mode);
    });
    opacityHeader->addWidget(blendMode_);
    opacityHeader->addWidget(
        makeText(L10n::string(QStringLiteral("imageEditor.option.opacity")), QFont::Medium, content));
    opacityValue_ = makeValue("image-editor-layer-opacity-value", content);
    opacityHeader->addWidget(opacityValue_);
    opacityHeader->addStretch(1);
    addSlider(opacitySpec, stack);
    QHBoxLayout* fillHeader = headerRowOf(stack);
    fillHeader->addWidget(
        makeText(L10n::string(QStringLiteral("imageEditor.option.fillOpacity")), QFont::Medium, content));
    fillValue_ = makeValue("image-editor-layer-fill-value", content);
    fillHeader->addWidget(fillValue_);
    fillHeader->addStretch(1);
    addSlider(fillSpec, stack);

    // Blend-if.
    QHBoxLayout* sourceHeader = headerRowOf(stack);
    sourceHeader->addWidget(
        makeText(L10n::string(QStringLiteral("imageEditor.option.blendIfSource")), QFont::Medium, content));
    // The stretch stands between title and range here, pushing the range to the right edge. In the
    // opacity, fill and mask rows it comes last, so the value sits right beside its title.
    sourceHeader->addStretch(1);
    sourceRange_ = makeValue("image-editor-layer-blend-if-source-range", content);
    sourceHeader->addWidget(sourceRange_);
    addSlider(sourceBlackSpec, stack);
    addSlider(sourceWhiteSpec, stack);
    QHBoxLayout* underlyingHeader = headerRowOf(stack);
    underlyingHeader->addWidget(
        makeText(L10n::string(QStringLiteral("imageEditor.option.blendIfUnderlying")), QFont::Medium, content));
    underlyingHeader->addStretch(1);
    underlyingRange_ = makeValue("image-editor-layer-blend-if-underlying-range", content);
    underlyingHeader->addWidget(underlyingRange_);
    addSlider(underlyingBlackSpec, stack);
    addSlider(underlyingWhiteSpec, stack);

    // Mask density and feather, while a selected layer has a raster mask.
    maskControls_ = new QWidget(content);
    maskControls_->setObjectName(QStringLiteral("image-editor-layer-mask-controls"));
    auto* maskStack = new QVBoxLayout(maskControls_);
    maskStack->setContentsMargins(0, 0, 0, 0);
    maskStack->setSpacing(6);
    QHBoxLayout* densityHeader = headerRowOf(maskStack);
    densityHeader->addWidget(
        makeText(L10n::string(QStringLiteral("imageEditor.option.maskDensity")), QFont::Medium, maskControls_));
    densityValue_ = makeValue("image-editor-layer-mask-density-value", maskControls_);
    densityHeader->addWidget(densityValue_);
    densityHeader->addStretch(1);
    addSlider(densitySpec, maskStack);
    QHBoxLayout* featherHeader = headerRowOf(maskStack);
    featherHeader->addWidget(
        makeText(L10n::string(QStringLiteral("imageEditor.option.maskFeather")), QFont::Medium, maskControls_));
    featherValue_ = makeValue("image-editor-layer-mask-feather-value", maskControls_);
    featherHeader->addWidget(featherValue_);
    featherHeader->addStretch(1);
    addSlider(featherSpec, maskStack);
    stack->addWidget(maskControls_);

    // The filter bar scrolls sideways inside the viewport.
    auto* filterScroller = new QScrollArea(content);
    filterScroller->setObjectName(QStringLiteral("image-editor-layer-filter-bar-scroller"));
    filterScroller->setFrameShape(QFrame::NoFrame);
    filterScroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    filterScroller->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Has no parent until the scroller takes it over on the next line. The scroller is not set to
    // resize its widget, so the bar keeps its natural width and can be wider than the viewport.
    filterBar_ = new ImageEditorLayerFilterBar(editorView_);
    filterScroller->setWidget(filterBar_);
    // With both scroll bars off nothing else takes up height, so the bar's own size hint is enough
    // to show it uncut.
    filterScroller->setFixedHeight(filterBar_->sizeHint().height());
    stack->addWidget(filterScroller);
    // Takes up spare height, keeping the controls at the top when they are shorter than the
    // viewport.
    stack->addStretch(1);
    // Comes last, and makes viewport_->widget() non-null, which stops refresh from building the
    // content again.
    viewport_->setWidget(content);
}

// Brings the picker's list and choice in step with the model. The list is refilled only when it
// differs, since refresh runs often and refilling would disturb a picker that is open.
void ImageEditorLayerAdvancedControls::refreshBlendModes()
{
    const ImageEditorViewModel& model = editorView_.viewModel();
    const std::vector<ImageEditorBlendMode> modes = model.availableBlendModes();
    // Clearing, refilling and selecting would each emit index signals; the blocker silences them
    // until the method returns.
    const QSignalBlocker blocker(blendMode_);
    // The count is compared first, which also keeps the index into modes in range. With 3 items
    // shown and 4 modes available the names are not compared at all; with 4 and 4 the loop stops
    // at the first name that differs.
    bool same = blendMode_->count() == int(modes.size());
    for (int i = 0; same && i < blendMode_->count(); ++i)
        same = blendMode_->itemData(i).toString() == toString(modes[size_t(i)]);
    if (!same) {
        blendMode_->clear();
        for (const ImageEditorBlendMode mode : modes)
            blendMode_->addItem(title(mode), toString(mode));
    }
    // Runs even when the list was kept, as the selected layer may have changed. findData gives -1
    // for a mode that is not listed, and the picker then shows no choice.
    blendMode_->setCurrentIndex(blendMode_->findData(toString(model.selectedLayerBlendMode())));
}

// Safe to call at any time after construction, and repeatedly: the header is updated in both
// states, the content only when open.
void ImageEditorLayerAdvancedControls::refresh()
{
    const bool expanded = editorView_.state().isLayerAdvancedControlsExpanded;
    const QColor primary = ImageEditorTheme::qColor(ImageEditorTheme::primaryText());
    // A new pixmap repaints the header even when it is the same picture, and
    // this runs on every turn the view model changes (pointer moves too).
    if (chevron_->property("shownExpanded") != QVariant(expanded)) {
        // Before the first refresh the property is unset, and an invalid QVariant equals neither
        // true nor false, so the chevron is drawn on the first pass in either state.
        chevron_->setPixmap(niltSymbolPixmap(expanded ? u"chevron.down" : u"chevron.right", QSize(10, 10), primary,
                                             devicePixelRatioF()));
        chevron_->setProperty("shownExpanded", expanded);
    }
    // One word serves twice: as it stands for the accessibilityValue property, and as the key of
    // the localised description.
    const QString value = expanded ? QStringLiteral("expanded") : QStringLiteral("collapsed");
    header_->setProperty("accessibilityValue", value);
    header_->setAccessibleDescription(L10n::string(value));
    // The value labels and the picker are null until the first opening, so nothing below may run
    // before this return. Values that change while the section is closed are picked up by the
    // refresh that opens it.
    if (!expanded) {
        viewport_->hide();
        return;
    }
    // Has to come before the updates below, which use the pointers that makeContent sets.
    if (!viewport_->widget())
        makeContent();
    viewport_->show();

    const ImageEditorViewModel& model = editorView_.viewModel();
    refreshBlendModes();
    opacityValue_->setText(Texts::percentText(model.selectedLayerOpacity()));
    fillValue_->setText(Texts::percentText(model.selectedLayerFillOpacity()));
    sourceRange_->setText(Texts::rangeText(QStringLiteral("imageEditor.option.blendIfSourceRange"),
                                           model.selectedLayerBlendIfSourceBlack(),
                                           model.selectedLayerBlendIfSourceWhite()));
    underlyingRange_->setText(Texts::rangeText(QStringLiteral("imageEditor.option.blendIfUnderlyingRange"),
                                               model.selectedLayerBlendIfUnderlyingBlack(),
                                               model.selectedLayerBlendIfUnderlyingWhite()));
    // Density and feather are written even when no selected layer has a mask, so they are current
    // when the mask controls come into view.
    densityValue_->setText(Texts::percentText(model.selectedLayerMaskDensity()));
    featherValue_->setText(Texts::featherText(model.selectedLayerMaskFeather()));
    maskControls_->setVisible(selectedLayersHaveMask(model));

    // Covers the mask sliders too, whether or not they are visible.
    for (ImageEditorLayerPropertySlider* slider : sliders_)
        slider->refresh(model);
}

// A widget paints before its children, so this rounded ground lies behind the header and the
// viewport.
void ImageEditorLayerAdvancedControls::paintEvent(QPaintEvent*)
{
    // The control grey (white 0.29) at 38 %.
    paintRoundedFill(*this, 4, QColor::fromRgbF(0.29f, 0.29f, 0.29f, 0.38f));
}

} // namespace nilt
