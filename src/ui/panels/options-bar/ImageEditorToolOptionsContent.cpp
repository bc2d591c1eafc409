/*
 * Builds the row of option controls for the selected tool and moves what does not fit into a popup
 * behind an overflow button. refresh compares the current conditions with those the row was built
 * for, rebuilds on a difference, and then runs the updaters that bring the controls in line with
 * the view model. Controls sit in a strip that is placed by hand, and placeStrip divides them
 * between strip and popup after a rebuild, a resize or a layout request from the strip. That
 * division rests on items_, trailingItems_ and firstOverflowed_ agreeing with what the two layouts
 * really hold, so widgets must enter the row through the methods that record them.
 */
#include "ui/panels/options-bar/ImageEditorToolOptionsContent.h"

#include "editor/ImageEditorViewModel.h"
#include "panels/ImageEditorColorSamplerOptions.h"
#include "platform/L10n.h"
#include "ui/controls/LayoutClearing.h"
#include "ui/panels/options-bar/ImageEditorOptionBindings.h"
#include "ui/panels/options-bar/ImageEditorUndoRedoButtons.h"
#include "ui/panels/sidebar/ImageEditorToolGlyphs.h"
#include "ui/workspace/EditorButtonSurface.h"
#include "ui/workspace/EditorFonts.h"
#include "ui/workspace/ImageEditorView.h"
#include "workspace/options/ImageEditorGradientOverlayStopFields.h"
#include "workspace/state/ImageEditorViewState.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace nilt {
namespace {

using Element = ImageEditorOptionsBarElement;
using Tool = ImageEditorTool;
namespace Layout = ImageEditorOptionsBarLayout;
namespace Controls = ImageEditorOptionControls;
using ImageEditorOptionBindings::bind;

// Hidden by its own refresher, not merely by sitting in the closed
// overflow panel: only such a control takes no room.
bool isHiddenOnPurpose(const QWidget* widget)
{
    // A child that has not been shown yet also reports isHidden, so that test alone would measure
    // a freshly built row as empty. The attribute is set once show or hide was called on the
    // widget itself.
    return widget->isHidden() && widget->testAttribute(Qt::WA_WState_ExplicitShowHide);
}

} // namespace

// The strip is a plain child and not part of a layout of this widget. Its width can therefore
// differ from the widget's own, and nothing but placeStrip gives it a geometry.
ImageEditorToolOptionsContent::ImageEditorToolOptionsContent(ImageEditorView& editorView, QWidget* parent)
    : QWidget(parent),
      editorView_(editorView),
      strip_(new QWidget(this)),
      row_(new QHBoxLayout(strip_))
{
    setObjectName(QStringLiteral("image-editor-tool-options"));
    // Without a layout on this widget, a changed size hint inside the strip would go unnoticed;
    // the filter picks up the strip's LayoutRequest instead.
    strip_->installEventFilter(this);
    row_->setContentsMargins(0, 0, 0, 0);
    row_->setSpacing(12);
    refresh();
}

// The strip's own hint covers just the controls still in the row, so naturalWidth_, last measured
// by placeStrip over both lists, supplies the rest.
QSize ImageEditorToolOptionsContent::sizeHint() const
{
    // What the whole row asks for, overflowed controls included, so a
    // wider window brings them back.
    return {std::max(naturalWidth_, strip_->sizeHint().width()), strip_->sizeHint().height()};
}

// A minimum width of 0 lets the surrounding layout squeeze this widget below the width of its row,
// which is what brings the overflow menu into use. The height is still held to what the strip
// needs.
QSize ImageEditorToolOptionsContent::minimumSizeHint() const { return {0, strip_->minimumSizeHint().height()}; }

void ImageEditorToolOptionsContent::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeStrip();
}

bool ImageEditorToolOptionsContent::eventFilter(QObject* watched, QEvent* event)
{
    // A value text that grows ("9px" to "100px") asks the strip for room.
    if (watched == strip_ && event->type() == QEvent::LayoutRequest) {
        // Tells the surrounding layout that the size hint may have changed. The controls are then
        // divided anew for the present width, without waiting for a resize that may not come.
        updateGeometry();
        placeStrip();
    }
    // The event is observed and not consumed, so the strip still lays itself out.
    return QWidget::eventFilter(watched, event);
}

// Returns the index in items_ of the first control that belongs in the overflow panel, or the size
// of items_ when the whole row fits. Example with spacing 12, width 300, one trailing button of
// 48, an overflow button of 20 and items of 80, 100 and 90: the sum is 366, so it does not fit.
// The room is 300 - 60 - 32 = 208; the first two items end at 192, the third would end at 294, and
// the result is 2.
int ImageEditorToolOptionsContent::firstOverflowingItem() const
{
    const int spacing = row_->spacing();
    const auto widthOf = [](const QWidget* widget) {
        // The minimum width counts as well because a control with a fixed width, such as the tool
        // label, may hint at less than it takes up.
        return isHiddenOnPurpose(widget) ? 0 : std::max(widget->sizeHint().width(), widget->minimumWidth());
    };
    // Trailing items are measured first and their room is set aside, since they never move into
    // the panel.
    int trailing = 0;
    for (const QWidget* widget : trailingItems_)
        trailing += widthOf(widget) + spacing;
    int all = trailing;
    for (const QWidget* item : items_)
        all += widthOf(item) + spacing;
    if (all <= width() || items_.empty())
        return int(items_.size());
    // The tool label always stays; the controls after it give way from the
    // trailing end into the overflow menu, keeping the row's order.
    const int room = width() - trailing - (overflowButton_ ? overflowButton_->sizeHint().width() + spacing : 0);
    int used = widthOf(items_.front()) + spacing;
    int first = 1;
    // The candidate is tested without a spacing after it, because the spacing before it is already
    // in used and the overflow button's share of the room includes its own.
    while (first < int(items_.size()) && used + widthOf(items_[std::size_t(first)]) <= room) {
        used += widthOf(items_[std::size_t(first)]) + spacing;
        ++first;
    }
    // A divider does not end the row.
    while (first > 1 && items_[std::size_t(first - 1)]->metaObject() == &QFrame::staticMetaObject)
        --first;
    return first;
}

// Moves controls between row and panel until the split matches firstOverflowingItem, then sizes
// the strip. firstOverflowed_ is the split as it stands and must be true on entry, because the
// loops take widgets out of the layout it names. At most one of the two loops has work to do.
void ImageEditorToolOptionsContent::placeStrip()
{
    if (overflowButton_ && overflowPanel_) {
        const int first = firstOverflowingItem();
        // The cast holds because buildOverflowMenu gives the panel a QVBoxLayout.
        auto* panelLayout = static_cast<QVBoxLayout*>(overflowPanel_->layout());
        // Only the controls that change side move, so placing again without
        // a change of room moves nothing and asks for no new layout.
        for (int i = first; i < firstOverflowed_; ++i) {
            row_->removeWidget(items_[std::size_t(i)]);
            panelLayout->insertWidget(i - first, items_[std::size_t(i)], 0, Qt::AlignLeft);
        }
        // The row got wider: with the split going from 3 to 5, items 3 and 4 return to row
        // positions 3 and 4. Item index and row position agree because items_ fills the front of
        // the row, with the overflow button and the trailing items behind it.
        for (int i = firstOverflowed_; i < first; ++i) {
            panelLayout->removeWidget(items_[std::size_t(i)]);
            row_->insertWidget(i, items_[std::size_t(i)], 0, Qt::AlignVCenter);
        }
        firstOverflowed_ = first;
        overflowButton_->setVisible(first < int(items_.size()));
        // Measured over both lists wherever the widgets now sit, so sizeHint keeps asking for the
        // overflowed controls too.
        int natural = 0;
        for (const auto* list : {&items_, &trailingItems_})
            for (const QWidget* widget : *list)
                natural += isHiddenOnPurpose(widget) ? 0 : widget->sizeHint().width() + row_->spacing();
        naturalWidth_ = natural;
    }
    const QSize hint = strip_->sizeHint();
    // The strip is never made narrower than its hint. If even the label and the trailing buttons
    // do not fit, its end is clipped by this widget instead of the controls being squashed.
    strip_->setGeometry(0, 0, std::max(width(), hint.width()), height());
}

// Creates the overflow button at the given row position, where -1 appends it, together with the
// popup panel it opens. The panel starts empty; placeStrip fills it and shows or hides the button.
void ImageEditorToolOptionsContent::buildOverflowMenu(int index)
{
    auto* button = new QToolButton(strip_);
    button->setObjectName(QStringLiteral("image-editor-options-overflow"));
    button->setText(QStringLiteral("\u00BB"));
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoRaise(true);
    button->setFont(editorSystemFont(13, QFont::DemiBold));
    button->setToolTip(L10n::string(QStringLiteral("imageEditor.option.moreOptions")));
    button->setAccessibleName(button->toolTip());
    // As a child of the button the panel is destroyed with it, along with the controls moved into
    // it. The Popup flag still makes it a window of its own that closes on a click outside.
    auto* panel = new QFrame(button, Qt::Popup);
    panel->setObjectName(QStringLiteral("image-editor-options-overflow-panel"));
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setAutoFillBackground(true);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(10, 8, 10, 8);
    column->setSpacing(8);
    // The panel is the connection's context, so the handler cannot run once the panel is gone.
    // Size and position are worked out on each click, as the contents and the window may have
    // changed since the last one.
    connect(button, &QToolButton::clicked, panel, [button, panel] {
        // No wider than the window, nor than the screen it is on: a group
        // wider than that (the brush options) wraps its controls instead.
        QRect room = button->window()->geometry();
        if (const QScreen* screen = button->screen())
            room = room.intersected(screen->availableGeometry());
        // Sized here rather than by adjustSize, which would hold a window to
        // two thirds of the screen and ignore how the group wraps.
        int width = panel->sizeHint().width();
        if (room.width() > 0)
            width = std::min(width, room.width());
        // Applied last, so the contents' minimum wins even over the available room.
        width = std::max(width, panel->minimumSizeHint().width());
        // The height is asked for at the final width, since a group that wraps grows taller as it
        // gets narrower.
        panel->resize(width, panel->hasHeightForWidth() ? panel->heightForWidth(width) : panel->sizeHint().height());
        // Below the button, its trailing edge under the button's, kept
        // inside that room.
        QPoint at = button->mapToGlobal(QPoint(button->width() - width, button->height()));
        if (!room.isEmpty())
            at.setX(std::clamp(at.x(), room.left(), std::max(room.left(), room.right() + 1 - width)));
        panel->move(at);
        panel->show();
        // A platform may offset a window from where it was moved (by a frame
        // it adds); what shows is brought back inside the room.
        const QRect shown = panel->geometry();
        // The right edge is corrected first and the left edge checked after it, so a panel wider
        // than the room ends up aligned to the left, where its controls begin.
        int dx = shown.right() > room.right() ? room.right() - shown.right() : 0;
        if (shown.left() + dx < room.left())
            dx = room.left() - shown.left();
        if (!room.isEmpty() && dx != 0)
            panel->move(panel->pos() + QPoint(dx, 0));
    });
    row_->insertWidget(index, button, 0, Qt::AlignVCenter);
    overflowButton_ = button;
    overflowPanel_ = panel;
}

// Collects what decides which controls the row has. A value placed here causes a rebuild when it
// changes, so one that merely alters what a control displays belongs in an updater instead.
ImageEditorOptionsBarConditions ImageEditorToolOptionsContent::currentConditions() const
{
    const ImageEditorViewModel& viewModel = editorView_.viewModel();
    const ImageEditorViewState& state = editorView_.state();
    ImageEditorOptionsBarConditions conditions;
    conditions.tool = viewModel.tool.selectedTool.get();
    // With no stop to edit, the fields keep their defaults, so leftover stop values cannot make
    // two equal rows look different. The midpoint below works the same way.
    if (const auto stop = gradientOverlayStopFields(viewModel, state)) {
        conditions.showsGradientOverlayStop = true;
        conditions.gradientOverlayStopIndex = stop->index;
        conditions.gradientOverlayStopShowsPosition = stop->showsPosition;
    }
    if (const auto midpoint = gradientOverlayMidpointField(viewModel, state)) {
        conditions.showsGradientOverlayMidpoint = true;
        conditions.gradientOverlayMidpointIndex = midpoint->lowerStopIndex;
    }
    // Read for this tool alone, so that a change of the healing mode does not rebuild the row of
    // another tool.
    if (conditions.tool == ImageEditorTool::healingBrush)
        conditions.healingBrushUsesSource =
            viewModel.colors.healingBrushMode.get() == ImageEditorHealingBrushMode::source;
    return conditions;
}

void ImageEditorToolOptionsContent::refresh()
{
    const ImageEditorOptionsBarConditions conditions = currentConditions();
    // Unchanged conditions keep the existing widgets, and with them an open panel or a drag in
    // progress.
    if (conditions != builtConditions_)
        rebuild(conditions);
    // Runs after a rebuild as well, so new controls are brought up to date by the same updaters as
    // old ones.
    updates_.run();
}

// Appends to the row and to items_ together, which keeps item index and row position equal. The
// order of calls is also the order in which controls stay: later ones overflow first.
void ImageEditorToolOptionsContent::add(QWidget* widget)
{
    row_->addWidget(widget, 0, Qt::AlignVCenter);
    items_.push_back(widget);
}

// Throws away the current row and builds the one for the given conditions. The lists, pointers and
// updaters that refer to the old widgets are emptied before the first new control is added.
void ImageEditorToolOptionsContent::rebuild(const ImageEditorOptionsBarConditions& conditions)
{
    ++buildCount_;
    builtConditions_ = conditions;
    // The updaters hold plain pointers to the controls, so they must go along with the widgets
    // they refer to.
    updates_.clear();
    // The overflowed controls live in the overflow panel, which goes with
    // its button.
    deleteLayoutItemsLater(row_);
    items_.clear();
    trailingItems_.clear();
    // buildOverflowMenu sets both pointers again. Until then null tells placeStrip that there is
    // no panel to move controls into, and the check after the loop that a button is still needed.
    overflowButton_ = nullptr;
    overflowPanel_ = nullptr;
    elements_ = Layout::elements(conditions);
    for (Element element : elements_)
        build(element, conditions.tool);
    // A row with undo buttons already got its overflow button in front of them; any other row gets
    // it at the end.
    if (!overflowButton_)
        buildOverflowMenu(-1);
    // At this point each control is in the row and the new panel is empty, so the split starts at
    // the end and placeStrip moves out what does not fit.
    firstOverflowed_ = int(items_.size());
    placeStrip();
}

// Sends each element to the method that builds it. There is no default case, so an element without
// a case of its own adds nothing to the row.
void ImageEditorToolOptionsContent::build(Element element, Tool tool)
{
    switch (element) {
    case Element::toolLabel:
        return buildToolLabel(tool);
    case Element::moveRow:
        return buildMoveRow();
    case Element::selectionModePicker:
        return buildSelectionModePicker();
    case Element::marqueeShapeMenu:
        return buildMarqueeShapeMenu();
    case Element::gradientOverlayStopFields:
        return buildGradientOverlayStopFields();
    case Element::gradientOverlayMidpointField:
        return buildGradientOverlayMidpointField();
    case Element::patchRow:
        return buildPatchRow();
    case Element::spongeRow:
        return buildSpongeRow();
    case Element::toneRow:
        return buildToneRow();
    case Element::blurSharpenPressureToggle:
        return buildPressureSizeToggle(QStringLiteral("imageEditor.option.blurSharpenPressureSize.help"),
                                       QStringLiteral("image-editor-blur-sharpen-pressure-size"));
    case Element::smudgeRow:
        return buildSmudgeRow();
    case Element::sampledBrushPressureToggle:
        return buildPressureSizeToggle(QStringLiteral("imageEditor.option.sampledBrushPressureSize.help"),
                                       QStringLiteral("image-editor-sampled-brush-pressure-size"));
    case Element::retouchPressureSensitivity:
        return buildRetouchPressureSensitivity();
    case Element::stylusReadout:
        return buildStylusReadout();
    case Element::textRow:
        return buildTextRow();
    // These elements differ in little more than range and bound value, so one method builds them
    // and picks by element.
    case Element::sizeSlider:
    case Element::hardnessSlider:
    case Element::opacitySlider:
    case Element::featherSlider:
    case Element::toleranceSlider:
        return buildSliders(element, tool);
    case Element::gradientReverseToggle:
        add(Controls::checkbox(this, updates_,
                               {QStringLiteral("imageEditor.option.gradientReverse"),
                                QStringLiteral("imageEditor.option.gradientReverse.help"),
                                QStringLiteral("image-editor-gradient-reverse"), true},
                               bind(editorView_.viewModel().brush.isGradientReversed)));
        return;
    case Element::paintBlendModePicker:
    case Element::paintAirbrushToggle:
    case Element::pencilAutoEraseToggle:
    case Element::brushOptionGroup:
    case Element::historyBrushOptions:
    case Element::eraseToHistoryToggle:
        return buildPaintRows(element, tool);
    case Element::paintBucketContiguousToggle:
    case Element::magicWandContiguousToggle:
        return buildSelectionToggles(element);
    case Element::cloneStampOptions:
        return buildCloneStampOptions();
    case Element::healingBrushOptions:
        return buildHealingBrushOptions();
    case Element::colorSamplerOptions:
        return buildColorSamplerOptions(tool);
    case Element::clearColorSamplersButton:
        return buildClearColorSamplers();
    case Element::undoRedoButtons:
        return buildUndoRedoButtons();
    }
}

// --- tool label ----------------------------------------------------------------

void ImageEditorToolOptionsContent::buildToolLabel(Tool tool)
{
    auto* label = new QWidget(this);
    label->setObjectName(QStringLiteral("image-editor-selected-tool"));
    label->setProperty("accessibilityValue", toString(tool));
    auto* layout = new QHBoxLayout(label);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    auto* icon = new QLabel(label);
    icon->setObjectName(QStringLiteral("image-editor-selected-tool-icon"));
    icon->setPixmap(toolGlyphPixmap(tool, editorView_.viewModel().tool.marqueeShape.get(), 16, devicePixelRatioF()));
    if (tool == ImageEditorTool::marquee) {
        // The marquee's glyph draws the current shape.
        updates_.add([this, icon, shape = editorView_.viewModel().tool.marqueeShape.get()]() mutable {
            // The closure keeps the shape it last drew and renders a new pixmap only when the
            // shape differs, as updaters run on each refresh. A change of shape needs no rebuild.
            const ImageEditorMarqueeShape current = editorView_.viewModel().tool.marqueeShape.get();
            if (current == shape)
                return;
            shape = current;
            icon->setPixmap(toolGlyphPixmap(ImageEditorTool::marquee, current, 16, devicePixelRatioF()));
        });
    }
    layout->addWidget(icon);
    auto* text = new QLabel(label);
    text->setObjectName(QStringLiteral("image-editor-selected-tool-title"));
    text->setFont(editorSystemFont(12, QFont::DemiBold));
    // The label has its width, or the room its whole title needs beside the
    // glyph where that is more: a cut title would leave the tool unnamed.
    text->setText(title(tool));
    // 16 for the glyph, the spacing of 6, the title and one spare pixel: a title of 90 needs 113,
    // which replaces a layout width of 100 but not one of 120.
    label->setFixedWidth(
        std::max(Layout::toolLabelWidth(tool),
                 16 + layout->spacing() + QFontMetrics(text->font()).horizontalAdvance(title(tool)) + 1));
    text->setToolTip(title(tool));
    text->setAccessibleName(title(tool));
    layout->addWidget(text, 1);
    add(label);
}

// --- sliders -------------------------------------------------------------------------

void ImageEditorToolOptionsContent::buildSliders(Element element, Tool tool)
{
    ImageEditorViewModel& viewModel = editorView_.viewModel();
    // The width depends on the tool and not on the element, so the sliders of one tool line up at
    // equal width.
    const int width = Layout::optionSliderWidth(tool);
    switch (element) {
    case Element::sizeSlider:
        add(Controls::slider(this, updates_, Layout::sizeSlider(), bind(viewModel.brush.brushSize), width,
                             QStringLiteral("image-editor-option-size")));
        return;
    case Element::hardnessSlider:
        add(Controls::slider(this, updates_, Layout::hardnessSlider(), bind(viewModel.brush.hardness), width,
                             QStringLiteral("image-editor-option-hardness")));
        return;
    // The slider's description varies with the tool, but the bound value is the same opacity
    // property for each of them, so a value set under one tool carries over to the next.
    case Element::opacitySlider:
        add(Controls::slider(this, updates_, Layout::strengthSlider(tool), bind(viewModel.brush.opacity), width,
                             QStringLiteral("image-editor-option-opacity")));
        return;
    case Element::featherSlider:
        add(Controls::slider(this, updates_, Layout::featherSlider(), bind(viewModel.selectionSettings.feather), width,
                             QStringLiteral("image-editor-option-feather")));
        return;
    case Element::toleranceSlider:
        add(Controls::slider(this, updates_, Layout::toleranceSlider(), bind(viewModel.selectionSettings.tolerance),
                             width, QStringLiteral("image-editor-option-tolerance")));
        return;
    default:
        return;
    }
}

// Both toggles share a caption but are bound to separate properties, so bucket and wand remember
// their own setting. An element other than the bucket's is treated as the wand's; build passes
// just these two.
void ImageEditorToolOptionsContent::buildSelectionToggles(Element element)
{
    ImageEditorViewModel& viewModel = editorView_.viewModel();
    const bool isBucket = element == Element::paintBucketContiguousToggle;
    add(Controls::checkbox(this, updates_,
                           {QStringLiteral("imageEditor.option.contiguous"), QString(),
                            isBucket ? QStringLiteral("image-editor-paint-bucket-contiguous")
                                     : QStringLiteral("image-editor-magic-wand-contiguous")},
                           bind(isBucket ? viewModel.selectionSettings.isPaintBucketContiguous
                                         : viewModel.selectionSettings.isMagicWandContiguous)));
}

// --- colour sampler ----------------------------------------------------------------------

void ImageEditorToolOptionsContent::buildColorSamplerOptions(Tool tool)
{
    ImageEditorViewModel& viewModel = editorView_.viewModel();
    // The closures below outlive this call. What they capture are references, which lead to the
    // view model and its readouts themselves and not to these local names.
    auto& readouts = viewModel.readouts;
    // Wraps caption and picker in one box that is added as a single item, so the two overflow
    // together. The picker is created under this widget and then handed to the box.
    auto group = [this](const QString& captionKey, QWidget* picker) {
        auto* box = new QWidget(this);
        auto* layout = new QHBoxLayout(box);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(4);
        layout->addWidget(Controls::label(box, L10n::string(captionKey), true));
        picker->setParent(box);
        layout->addWidget(picker);
        add(box);
    };
    // The enum value serves as the picker's integer tag and is cast back in the callbacks, so the
    // order of the entries has no influence on what is stored.
    std::vector<Controls::PickerItem> sources;
    for (ImageEditorColorSamplerSource source : allCases<ImageEditorColorSamplerSource>())
        sources.push_back({shortTitle(source), static_cast<int>(source)});
    // The picker shows the effective source and not the stored choice, while a selection goes
    // through setColorSamplerSource. The last callback tells the picker which sources can be used
    // at present.
    group(QStringLiteral("imageEditor.info.colorSampler.source"),
          Controls::picker(this, updates_,
                           {QStringLiteral("imageEditor.info.colorSampler.source"), QString(),
                            QStringLiteral("image-editor-color-sampling-source")},
                           sources,
                           {[&viewModel] { return static_cast<int>(effectiveColorSamplerSource(viewModel)); },
                            [&viewModel](const int& tag) {
                                setColorSamplerSource(viewModel, static_cast<ImageEditorColorSamplerSource>(tag));
                            }},
                           0, {}, [&viewModel](int tag) {
                               return isColorSamplerSourceAvailable(viewModel,
                                                                    static_cast<ImageEditorColorSamplerSource>(tag));
                           }));
    std::vector<Controls::PickerItem> sizes;
    for (ImageEditorColorSamplerSampleSize size : allCases<ImageEditorColorSamplerSampleSize>())
        sizes.push_back({shortTitle(size), static_cast<int>(size)});
    group(QStringLiteral("imageEditor.info.colorSampler.sampleSize"),
          Controls::picker(this, updates_,
                           {QStringLiteral("imageEditor.info.colorSampler.sampleSize"), QString(),
                            QStringLiteral("image-editor-color-sampling-size")},
                           sizes,
                           {[&readouts] { return static_cast<int>(readouts.selectedColorSamplerSampleSize.get()); },
                            [&viewModel](const int& tag) {
                                setColorSamplerSampleSize(viewModel,
                                                          static_cast<ImageEditorColorSamplerSampleSize>(tag));
                            }}));
    add(Controls::checkbox(
        this, updates_,
        {QStringLiteral("imageEditor.option.colorSamplerIgnoreAdjustments"), QString(),
         QStringLiteral("image-editor-color-sampling-ignore-adjustments")},
        {[&readouts] { return readouts.colorSamplerIgnoresAdjustmentLayers.get(); },
         [&viewModel](const bool& value) { setColorSamplerIgnoresAdjustmentLayers(viewModel, value); }}));
    // The other tools that share these options get no ring toggle. The tool is part of the
    // conditions, so switching tools rebuilds the row and this test is made again.
    if (tool == Tool::eyedropper)
        add(Controls::checkbox(this, updates_,
                               {QStringLiteral("imageEditor.option.eyedropperSamplingRing"), QString(),
                                QStringLiteral("image-editor-eyedropper-sampling-ring")},
                               bind(viewModel.colors.eyedropperShowsSamplingRing)));
}

// Adds the button that removes the sampler points. Its updater disables it while the list of
// points is empty, so it follows points added or removed elsewhere at the next refresh.
void ImageEditorToolOptionsContent::buildClearColorSamplers()
{
    auto* clear = new EditorButtonSurface(EditorTextButtonStyle{}, this);
    clear->setObjectName(QStringLiteral("image-editor-color-sampler-clear"));
    clear->setText(L10n::string(QStringLiteral("imageEditor.action.colorSamplerClear")));
    clear->setToolTip(clear->text());
    connect(clear, &QAbstractButton::clicked, clear, [this] { editorView_.clearColorSamplers(); });
    updates_.add(
        [clear, this] { clear->setEnabled(!editorView_.viewModel().colors.colorSamplerPoints.get().empty()); });
    add(clear);
}

// Adds the undo and redo buttons as trailing items, which keep their place at any width. This has
// to be the last element built: a control added later would sit behind these buttons, and its row
// position would no longer equal its index in items_.
void ImageEditorToolOptionsContent::buildUndoRedoButtons()
{
    // The helper appends straight to the row, so the count before the call marks where its entries
    // begin. Entries without a widget, such as spacers, are passed over.
    const int before = row_->count();
    addUndoRedoButtons(*row_, strip_, editorView_, updates_);
    for (int i = before; i < row_->count(); ++i)
        if (QWidget* widget = row_->itemAt(i)->widget())
            trailingItems_.push_back(widget);
    // The overflow button sits at the trailing end, just before undo.
    for (int i = before; i < row_->count(); ++i)
        if (row_->itemAt(i)->widget() == trailingItems_.front()) {
            buildOverflowMenu(i);
            // Needed to end the loop: the insertion pushes the matched button to i + 1, where the
            // next pass would match it again and insert another overflow button.
            break;
        }
}

} // namespace nilt
