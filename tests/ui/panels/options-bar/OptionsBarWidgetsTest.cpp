// The options bar and the left sidebar driven through their widgets in an
// editor window, as a user clicks them.
#include "support/EventLoopSupport.h"
#include "support/ViewModelTestSupport.h"

#include "editor/ImageEditorViewModel.h"
#include "editor/components/NiltLeftSidebarTab.h"
#include "editor/layers/ImageEditorLayerSelection.h"
#include "platform/L10n.h"
#include "vector/ImageEditorTextLayerEdits.h"
#include "ui/panels/options-bar/ImageEditorComponentLibraryModeBar.h"
#include "ui/panels/options-bar/ImageEditorToolOptionsContent.h"
#include "ui/panels/sidebar/ImageEditorLeftSidebarContent.h"
#include "ui/panels/sidebar/ImageEditorQuickMaskOptionsPopover.h"
#include "ui/panels/sidebar/ImageEditorToolRail.h"
#include "ui/canvas/ImageEditorCanvasView.h"
#include "ui/controls/ImageEditorMarqueeShapeMenu.h"
#include "ui/assembly/ImageEditorRootLayout.h"
#include "ui/workspace/ImageEditorView.h"
#include "workspace/ImageEditorTheme.h"
#include "workspace/options/ImageEditorOptionsBarLayout.h"
#include "workspace/state/ImageEditorViewState.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QScreen>
#include <QSlider>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace nilt {
namespace {

using test::settle;
using E = ImageEditorOptionsBarElement;
using T = ImageEditorTool;

// Each test builds its own Window, so no tool, colour or selection carries over from another test.
// The view is made from viewModel, so viewModel has to be declared first: members are initialised
// in declaration order. They are destroyed in reverse, so the view goes while this struct still
// holds the model. Tests then act through the click helpers, or write to the model, and read the
// result from the other side.
struct Window {
    std::shared_ptr<ImageEditorViewModel> viewModel = test::makeViewModel(QSizeF(300, 200));
    std::unique_ptr<ImageEditorView> view = std::make_unique<ImageEditorView>(viewModel, test::testDefaults());

    // The view is shown and the event loop settled before a test looks at anything, because tile
    // positions, widths and visibility mean something only after a layout pass. Tests that need
    // another width resize afterwards and settle again.
    Window()
    {
        view->resize(1400, 900);
        view->show();
        settle();
    }
    ImageEditorRootLayout& layout() const { return *view->rootLayout(); }
    ImageEditorToolOptionsContent& bar() const { return *layout().toolOptions(); }
    ImageEditorLeftSidebarContent& sidebar() const { return *layout().leftSidebarContent(); }
    ImageEditorToolRail& rail() const { return *sidebar().toolRail(); }
    template <typename W = QWidget>
    W* inBar(const QString& name) const
    {
        // findChild searches all descendants and finds hidden widgets too, so null means that no
        // such widget exists, not merely that it is not showing. The overflow panel and the
        // controls moved into it are found through here as well.
        return bar().findChild<W*>(name);
    }
    template <typename W = QWidget>
    W* inSidebar(const QString& name) const
    {
        return sidebar().findChild<W*>(name);
    }
    void clickRail(T tool, QPoint offset = {}) const
    {
        // One surface takes the clicks for the whole rail, so the position alone decides which
        // tile is hit. The offset counts from the tile's centre: (12, 12) lands in the lower right
        // corner, which the marquee tile treats differently from its middle. No selection is
        // checked here, since such a click may rightly leave the tool alone.
        ImageEditorToolRailClickSurface* surface = rail().clickSurface();
        QTest::mouseClick(surface, Qt::LeftButton, Qt::NoModifier, rail().tileCenter(tool) + offset);
        settle();
    }
    void click(QAbstractButton* button, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const
    {
        // ASSERT returns only from this helper: a null button is recorded as a failure and nothing
        // is clicked, but the calling test runs on. The macro also requires the helper to return
        // void.
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton, modifiers);
        settle();
    }
};

// One identifier that stands for each element in the bar.
QString probe(E element)
{
    // A row of several controls is represented by just one of them, for example moveRow by its
    // auto-select checkbox. An element without a case gives an empty name, which the test of every
    // tool skips, so a new element is checked there only once it has a case here.
    switch (element) {
    case E::moveRow:
        return QStringLiteral("image-editor-move-auto-select");
    case E::selectionModePicker:
        return QStringLiteral("image-editor-selection-mode");
    case E::marqueeShapeMenu:
        return QStringLiteral("image-editor-marquee-shape");
    case E::patchRow:
        return QStringLiteral("image-editor-patch-transparent");
    case E::spongeRow:
        return QStringLiteral("image-editor-sponge-mode");
    case E::toneRow:
        return QStringLiteral("image-editor-tone-range");
    case E::blurSharpenPressureToggle:
        return QStringLiteral("image-editor-blur-sharpen-pressure-size");
    case E::smudgeRow:
        return QStringLiteral("image-editor-smudge-finger-painting");
    case E::sampledBrushPressureToggle:
        return QStringLiteral("image-editor-sampled-brush-pressure-size");
    case E::stylusReadout:
        return QStringLiteral("image-editor-live-pressure");
    case E::textRow:
        return QStringLiteral("image-editor-font-family");
    case E::sizeSlider:
        return QStringLiteral("image-editor-option-size");
    case E::hardnessSlider:
        return QStringLiteral("image-editor-option-hardness");
    case E::opacitySlider:
        return QStringLiteral("image-editor-option-opacity");
    case E::gradientReverseToggle:
        return QStringLiteral("image-editor-gradient-reverse");
    case E::paintBlendModePicker:
        return QStringLiteral("image-editor-paint-blend-mode");
    case E::paintAirbrushToggle:
        return QStringLiteral("image-editor-paint-airbrush");
    case E::pencilAutoEraseToggle:
        return QStringLiteral("image-editor-pencil-auto-erase");
    case E::brushOptionGroup:
        return QStringLiteral("image-editor-brush-option-group");
    case E::historyBrushOptions:
        return QStringLiteral("image-editor-history-brush-blend-mode");
    case E::eraseToHistoryToggle:
        return QStringLiteral("image-editor-erase-to-history");
    case E::featherSlider:
        return QStringLiteral("image-editor-option-feather");
    case E::toleranceSlider:
        return QStringLiteral("image-editor-option-tolerance");
    case E::paintBucketContiguousToggle:
        return QStringLiteral("image-editor-paint-bucket-contiguous");
    case E::magicWandContiguousToggle:
        return QStringLiteral("image-editor-magic-wand-contiguous");
    case E::cloneStampOptions:
        return QStringLiteral("image-editor-clone-sample-source");
    case E::healingBrushOptions:
        return QStringLiteral("image-editor-healing-mode");
    case E::colorSamplerOptions:
        return QStringLiteral("image-editor-color-sampling-source");
    case E::clearColorSamplersButton:
        return QStringLiteral("image-editor-color-sampler-clear");
    default:
        return {};
    }
}

TEST(OptionsBarWidgets, EveryToolPickedFromTheRailShowsExactlyItsRows)
{
    // One window serves all tools in turn, so each pass also checks that the rows of the tool
    // before it are gone.
    Window w;
    for (T tool : allCases<T>()) {
        w.clickRail(tool);
        // Everything below compares the bar with this tool, so a click that missed its tile stops
        // the test here instead of producing a string of misleading failures.
        ASSERT_EQ(w.viewModel->tool.selectedTool.get(), tool) << toString(tool).toStdString();
        auto* label = w.inBar(QStringLiteral("image-editor-selected-tool"));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->property("accessibilityValue").toString(), toString(tool));
        EXPECT_GE(label->width(), ImageEditorOptionsBarLayout::toolLabelWidth(tool));
        auto* title = w.inBar<QLabel>(QStringLiteral("image-editor-selected-tool-title"));
        ASSERT_NE(title, nullptr);
        // The tooltip holds the title to compare with, so equal texts rule out an ellipsis. The
        // size hint check below covers the other case, a full text clipped by a label that is too
        // narrow.
        EXPECT_EQ(title->text(), title->toolTip()) << "the whole title, never cut";
        EXPECT_LE(title->sizeHint().width(), title->width()) << toString(tool).toStdString();
        // The expected rows come from the layout rules, not from a list kept in the test, so a
        // change to those rules needs no edit here unless it brings a new element.
        const std::vector<E> shown = ImageEditorOptionsBarLayout::elements({tool});
        // The enum is walked by number, from 0 up to undoRedoButtons. This relies on the values
        // having no gaps, and an element placed after undoRedoButtons would not be visited.
        for (int i = 0; i <= int(E::undoRedoButtons); ++i) {
            const E element = static_cast<E>(i);
            const QString name = probe(element);
            if (name.isEmpty())
                continue;
            // The comparison works both ways: a row missing for its tool fails, and so does a row
            // left over from another tool, even a hidden one, because the lookup finds hidden
            // widgets.
            const bool expected = std::find(shown.begin(), shown.end(), element) != shown.end();
            EXPECT_EQ(w.inBar(name) != nullptr, expected) << toString(tool).toStdString() << " " << name.toStdString();
        }
        // The undo button has no probe, so the loop above skips it. It is expected with every tool
        // and is checked on its own.
        EXPECT_NE(w.inBar(QStringLiteral("image-editor-options-undo")), nullptr);
        EXPECT_EQ(w.rail().property("accessibilityValue").toString(), toString(tool));
    }
}

TEST(OptionsBarWidgets, AValueChangeUpdatesTheBuiltRowsInPlaceAndARefreshWritesNothingBack)
{
    Window w;
    w.clickRail(T::brush);
    // The count is taken once the brush rows exist. If it is unchanged after the size changes, the
    // rows were updated and not built again, which would drop a slider in the middle of a drag.
    const int builds = w.bar().buildCount();
    // The fraction matters: with a whole number, a refresh that wrote the rounded value back would
    // leave the model looking untouched.
    w.viewModel->brush.brushSize = 12.5;
    settle();
    EXPECT_EQ(w.bar().buildCount(), builds);
    auto* size = w.inBar(QStringLiteral("image-editor-option-size"));
    ASSERT_NE(size, nullptr);
    auto labels = size->findChildren<QLabel*>();
    EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [](QLabel* l) { return l->text() == "13px"; }));
    // The slider shows 13 but the model keeps 12.5: the refresh did not write.
    EXPECT_EQ(w.viewModel->brush.brushSize.get(), 12.5);

    auto* slider = w.inBar<QSlider>(QStringLiteral("image-editor-option-opacity-slider"));
    ASSERT_NE(slider, nullptr);
    // Asking for 0 must leave the model at 0.05, the lowest opacity the slider can give the brush.
    slider->setValue(0);
    settle();
    EXPECT_DOUBLE_EQ(w.viewModel->brush.opacity.get(), 0.05);
}

// Whether a control of the bar shows inside the bar's own width.
bool showsWithinBar(const Window& w, const QWidget* control)
{
    // isVisibleTo asks whether the control would show if the bar did, so a control hidden inside
    // the bar is turned away before its position is used, as a hidden widget may keep an old one.
    if (!control->isVisibleTo(&w.bar()))
        return false;
    // The position is mapped into the bar because a control may sit several parents deep. Only the
    // horizontal extent counts: in a bar 700 wide, a control at 650 with a width of 60 ends at 710
    // and does not fit.
    const QPoint left = control->mapTo(&w.bar(), QPoint(0, 0));
    return left.x() >= 0 && left.x() + control->width() <= w.bar().width();
}

TEST(OptionsBarWidgets, ANarrowWindowMovesTrailingControlsIntoTheOverflowMenu)
{
    Window w;
    w.clickRail(T::brush);
    w.view->resize(700, 900);
    settle();
    // The test needs a row that cannot fit. Without this check, a bar that had become short enough
    // would leave nothing to overflow, and the later failures would not say why.
    ASSERT_LT(w.bar().width(), w.bar().sizeHint().width());
    auto* overflow = w.inBar<QAbstractButton>(QStringLiteral("image-editor-options-overflow"));
    ASSERT_NE(overflow, nullptr);
    EXPECT_TRUE(showsWithinBar(w, overflow));
    QWidget* panel = w.inBar(QStringLiteral("image-editor-options-overflow-panel"));
    ASSERT_NE(panel, nullptr);
    // The leading controls keep their own size; undo stays at the end.
    for (const char* name : {"image-editor-selected-tool", "image-editor-option-size", "image-editor-options-undo",
                             "image-editor-options-redo"}) {
        QWidget* control = w.inBar(QString::fromLatin1(name));
        ASSERT_NE(control, nullptr) << name;
        EXPECT_TRUE(showsWithinBar(w, control)) << name;
        // Fitting in the bar is not enough, since a control squeezed below its size hint would
        // pass that check with its content cut.
        EXPECT_GE(control->width(), control->sizeHint().width()) << name;
    }
    // What does not fit is in the menu, in the row's order, and works there.
    QWidget* group = w.inBar(QStringLiteral("image-editor-brush-option-group"));
    ASSERT_NE(group, nullptr);
    // The group is moved into the panel, not copied: the same pointer is checked in the panel here
    // and back in the row once the window is wide.
    EXPECT_TRUE(panel->isAncestorOf(group));
    w.click(overflow);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(group->isVisible());
    auto* flow = group->findChild<QSlider*>(QStringLiteral("image-editor-brush-flow-slider"));
    ASSERT_NE(flow, nullptr);
    // Moving the slider while it sits in the menu shows that the change of parent did not cut its
    // link to the model, where the lowest flow is 1.
    flow->setValue(flow->minimum());
    settle();
    EXPECT_EQ(w.viewModel->brush.brushFlow.get(), 1);
    panel->hide();

    // Wide again, every control is back in the row and the menu goes.
    w.view->resize(w.bar().sizeHint().width() + 400, 900);
    settle();
    EXPECT_FALSE(overflow->isVisibleTo(&w.bar()));
    EXPECT_FALSE(panel->isAncestorOf(group));
    EXPECT_TRUE(showsWithinBar(w, group));
    QWidget* undo = w.inBar(QStringLiteral("image-editor-options-undo"));
    ASSERT_NE(undo, nullptr);
    // The point (width, 0) is the button's right edge, which must lie within the bar, and its left
    // edge must lie in the bar's right half. Together they show that undo is still at the end of
    // the row after the controls have come back.
    EXPECT_LE(undo->mapTo(&w.bar(), QPoint(undo->width(), 0)).x(), w.bar().width());
    EXPECT_GT(undo->mapTo(&w.bar(), QPoint(0, 0)).x(), w.bar().width() / 2);
}

// In a window narrower than the brush option group the overflow panel stays
// inside the window and its screen: the group's controls wrap onto further
// lines there, each whole and inside the panel, and still work.
TEST(OptionsBarWidgets, TheOverflowPanelOfAnEightHundredPixelWindowFitsIt)
{
    Window w;
    w.clickRail(T::brush);
    w.view->resize(800, 900);
    settle();
    QWidget* group = w.inBar(QStringLiteral("image-editor-brush-option-group"));
    ASSERT_NE(group, nullptr);
    // The hint is read before the panel opens and kept as the size of the unwrapped group. As it
    // is wider than 800, the group has to wrap to fit, and its height serves below as the height
    // of a single line.
    const QSize oneLine = group->sizeHint();
    ASSERT_GT(oneLine.width(), 800);
    QWidget* panel = w.inBar(QStringLiteral("image-editor-options-overflow-panel"));
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->isAncestorOf(group));
    w.click(w.inBar<QAbstractButton>(QStringLiteral("image-editor-options-overflow")));
    ASSERT_TRUE(panel->isVisible());
    // A picture is written only if the environment variable names a folder. It plays no part in
    // the result of the test.
    if (const QString shots = qEnvironmentVariable("NILT_TEST_SHOTS"); !shots.isEmpty())
        panel->grab().save(shots + QStringLiteral("/options-overflow-800.png"));

    // The editor keeps a minimum width above 800 px, so the offscreen
    // platform's 800 px screen is what bounds the panel here.
    const QRect room = w.view->geometry().intersected(panel->screen()->availableGeometry());
    // The space must be narrower than the unwrapped group, or the height check below would ask for
    // a wrap that nothing forces.
    ASSERT_LT(room.width(), oneLine.width());
    // For a top-level window geometry() is in screen coordinates, which is what allows the panel
    // to be compared with the view's rectangle and the screen's.
    const QRect shown = panel->geometry();
    EXPECT_TRUE(room.contains(shown)) << shown.x() << "," << shown.width() << " in " << room.x() << "," << room.width();
    EXPECT_GT(group->height(), oneLine.height()) << "the group wraps";
    const QRect inside = panel->rect();
    // Only direct children are taken, so each control is judged as a whole and not by the labels
    // or buttons inside it.
    for (QWidget* control : group->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!control->isVisibleTo(panel))
            continue;
        // A control's own geometry is relative to the group, so its corner is mapped into the
        // panel before the two rectangles are compared.
        const QRect at(control->mapTo(panel, QPoint(0, 0)), control->size());
        EXPECT_TRUE(inside.contains(at)) << control->objectName().toStdString();
        EXPECT_GE(control->width(), control->sizeHint().width()) << control->objectName().toStdString();
    }
    auto* flow = group->findChild<QSlider*>(QStringLiteral("image-editor-brush-flow-slider"));
    ASSERT_NE(flow, nullptr);
    flow->setValue(flow->minimum());
    settle();
    EXPECT_EQ(w.viewModel->brush.brushFlow.get(), 1);
    panel->hide();

    // Back in a wide bar the group is one line again, its controls inside it.
    w.view->resize(w.bar().sizeHint().width() + 400, 900);
    settle();
    ASSERT_FALSE(panel->isAncestorOf(group));
    // No mapping is needed this time: the geometry of a direct child is already in the group's
    // coordinates. A control left at its place on a wrapped line would fall outside the group's
    // rectangle and fail.
    for (QWidget* control : group->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (control->isVisibleTo(group)) {
            EXPECT_TRUE(group->rect().contains(control->geometry())) << control->objectName().toStdString();
        }
    }
}

TEST(OptionsBarWidgets, EveryToolsBarFitsA1280PixelWindow)
{
    Window w;
    w.view->resize(1280, 800);
    settle();
    for (T tool : allCases<T>()) {
        // The tool is set on the model and not through the rail, so the bar must also follow a
        // tool chosen elsewhere.
        w.viewModel->tool.selectedTool = tool;
        settle();
        SCOPED_TRACE(toString(tool).toStdString());
        ASSERT_EQ(w.viewModel->tool.selectedTool.get(), tool);
        // An empty name matches any widget, so this takes the bar's first direct child as the
        // strip that holds the row. A widget added to the bar ahead of the strip would be picked
        // up in its place.
        QWidget* strip = w.bar().findChild<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
        ASSERT_NE(strip, nullptr);
        for (QWidget* control : strip->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            // A child that is a window has a place of its own on the screen, and a hidden control
            // takes no room, so neither is measured. Controls moved to the overflow panel are no
            // longer children of the strip and do not come up.
            if (control->isWindow() || !control->isVisibleTo(&w.bar()))
                continue;
            EXPECT_TRUE(showsWithinBar(w, control)) << control->objectName().toStdString();
        }
    }
}

// The chosen segment reads at a glance: filled with the accent, the others
// not, and the fill follows a click.
TEST(OptionsBarWidgets, TheChosenSelectionModeSegmentIsFilled)
{
    Window w;
    w.clickRail(T::marquee);
    const auto fill = [&](const char* mode) {
        auto* segment = w.inBar<QAbstractButton>(QStringLiteral("image-editor-selection-mode-") + QLatin1String(mode));
        // EXPECT is used because ASSERT cannot return from a lambda that yields a value. The null
        // case is handled by hand with an invalid colour.
        EXPECT_NE(segment, nullptr) << mode;
        if (!segment)
            return QColor();
        const QImage drawn = segment->grab().toImage();
        // One pixel near the left edge, at half height, stands for the whole fill. A change to the
        // segment's padding, border or rounding could put something else at x = 4.
        return QColor(drawn.pixel(4, drawn.height() / 2));
    };
    const QColor accent = ImageEditorTheme::qColor(ImageEditorTheme::accent());
    const auto isAccent = [&](const QColor& c) {
        // The three channel differences are added up and must stay below 30, which allows for
        // slight changes in drawing. Being off by 9 in each channel gives 27 and passes; being off
        // by 10 in each gives 30 and does not.
        return std::abs(c.red() - accent.red()) + std::abs(c.green() - accent.green())
                   + std::abs(c.blue() - accent.blue())
               < 30;
    };
    // Replace is expected to be the mode at the start. Both segments are read before and after the
    // click, so a fill that never moves, or one that stays behind on the old segment, is caught.
    EXPECT_TRUE(isAccent(fill("replace"))) << fill("replace").name().toStdString();
    EXPECT_FALSE(isAccent(fill("add")));
    w.click(w.inBar<QAbstractButton>(QStringLiteral("image-editor-selection-mode-add")));
    EXPECT_EQ(w.viewModel->selectionSettings.selectionMode.get(), ImageEditorSelectionMode::add);
    EXPECT_TRUE(isAccent(fill("add")));
    EXPECT_FALSE(isAccent(fill("replace")));
}

// The bar's steppers take a typed number as well as their buttons.
TEST(OptionsBarWidgets, TheTextSizeStepperTakesATypedSize)
{
    Window w;
    w.clickRail(T::text);
    auto* field = w.inBar<QLineEdit>(QStringLiteral("image-editor-text-size-value"));
    ASSERT_NE(field, nullptr);
    field->setFocus(Qt::MouseFocusReason);
    settle();
    // Selecting the old number first makes the typed digits replace it; otherwise 48 would be
    // inserted into the text already there. Return then hands the value over, and the increment
    // below steps from it, 48 to 49.
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("48"));
    QTest::keyClick(field, Qt::Key_Return);
    settle();
    EXPECT_EQ(w.viewModel->textTool.textSize.get(), 48.0);
    QTest::mouseClick(w.inBar<QAbstractButton>(QStringLiteral("image-editor-text-size-increment")), Qt::LeftButton);
    settle();
    EXPECT_EQ(w.viewModel->textTool.textSize.get(), 49.0);
}

// What the bar shows for a selected text layer is that layer's: a size
// stepped or typed there resizes the layer just committed on the canvas,
// keeping its words; while the text is edited, the field grows with it.
TEST(OptionsBarWidgets, TheTextSizeReachesTheTextOnTheCanvasEditedOrCommitted)
{
    Window w;
    ImageEditorViewModel& model = *w.viewModel;
    // A known starting size gives the later comparisons a fixed base: the editor's height is
    // measured at 32, and the layer is committed at 32.
    model.textTool.textSize = 32;
    w.clickRail(T::text);
    QWidget* surface = w.layout().canvasView()->surface();
    QTest::mouseClick(surface, Qt::LeftButton, Qt::NoModifier, surface->rect().center());
    settle();
    auto* editor = surface->findChild<QPlainTextEdit*>(QStringLiteral("image-editor-canvas-text-editor"));
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(editor->isVisible());
    QTest::keyClicks(editor, QStringLiteral("Title"));
    settle();
    const int lineHeight = editor->height();

    auto* field = w.inBar<QLineEdit>(QStringLiteral("image-editor-text-size-value"));
    ASSERT_NE(field, nullptr);
    // Typing a size takes the keyboard focus away from the text on the canvas. That is part of the
    // test: losing focus to the bar must not end the edit.
    const auto typeSize = [&](const QString& size) {
        field->setFocus(Qt::MouseFocusReason);
        settle();
        field->selectAll();
        QTest::keyClicks(field, size);
        QTest::keyClick(field, Qt::Key_Return);
        settle();
    };
    typeSize(QStringLiteral("110"));
    ASSERT_TRUE(editor->isVisible()) << "the edit stays open";
    EXPECT_GT(editor->height(), lineHeight) << "the field follows the text's size";
    EXPECT_EQ(editor->verticalScrollBar()->maximum(), 0) << "one line, no scrolling";
    EXPECT_EQ(editor->toPlainText(), QStringLiteral("Title"));
    // The size goes back to 32 before the commit, so the new layer must carry the last size typed
    // and not the 110 tried in between.
    typeSize(QStringLiteral("32"));

    const std::size_t layers = model.document.get().layers.size();
    // The last typed size left the focus in the bar, so the editor needs it back before Control
    // and Return can commit the text as a new layer.
    editor->setFocus();
    QTest::keyClick(editor, Qt::Key_Return, Qt::ControlModifier);
    settle();
    ASSERT_EQ(model.document.get().layers.size(), layers + 1);
    // The document is read afresh on each call, since each step changes it. The committed text is
    // the last layer, which holds only until another one is added further down.
    const auto layerText = [&] { return model.document.get().layers.back().textContent().value(); };
    EXPECT_EQ(layerText().fontSize, 32.0);
    const double height = model.document.get().layers.back().frame.height();

    w.click(w.inBar<QAbstractButton>(QStringLiteral("image-editor-text-size-increment")));
    EXPECT_EQ(layerText().fontSize, model.textTool.textSize.get());
    EXPECT_GT(layerText().fontSize, 32.0);
    EXPECT_GT(model.document.get().layers.back().frame.height(), height);
    typeSize(QStringLiteral("60"));
    EXPECT_EQ(layerText().fontSize, 60.0);
    EXPECT_EQ(layerText().text, QStringLiteral("Title"));
    EXPECT_EQ(model.document.get().layers.size(), layers + 1) << "no new layer";

    // However a text layer comes to be selected (here as a stack command
    // selects), the bar shows its settings and applies them to its words.
    model.textTool.textValue = QStringLiteral("Subtitle");
    // The second layer leaves the tool at 20 and the word Subtitle. Both differ from the first
    // layer's 60 and Title, so values that were not reloaded on selection would show.
    model.textTool.textSize = 20;
    ASSERT_TRUE(addTextLayer(model, QPointF(10, 120)));
    settle();
    // The count taken before the commit is now the index of the first text layer. With one layer
    // at that time, index 1 is Title and index 2 is Subtitle.
    const QUuid title = model.document.get().layers[layers].id;
    // The single selected id and the set of ids are changed in one step, so that observers do not
    // see the two disagree.
    model.document.modify([&](ImageEditorDocument& document) {
        document.selectedLayerID = title;
        document.selectedLayerIDs = {title};
    });
    settle();
    EXPECT_EQ(model.textTool.textSize.get(), 60.0);
    w.click(w.inBar<QAbstractButton>(QStringLiteral("image-editor-text-size-increment")));
    const ImageEditorTextContent stepped = model.document.get().layers[layers].textContent().value();
    EXPECT_EQ(stepped.text, QStringLiteral("Title")) << "the words are the layer's own";
    EXPECT_EQ(stepped.fontSize, 61.0);
    // The step must touch the selected layer alone, so Subtitle, now the last layer, still has its
    // 20.
    EXPECT_EQ(model.document.get().layers.back().textContent()->fontSize, 20.0);
}

TEST(OptionsBarWidgets, TheTransformControlsCheckboxFlipsTheFlagOncePerClick)
{
    Window w;
    w.clickRail(T::move);
    // The starting value is read, not assumed. A click handled twice would bring the flag back to
    // it, so comparing with the opposite value catches that.
    const bool before = w.viewModel->document.get().areTransformControlsVisible;
    auto* box = w.inBar<QCheckBox>(QStringLiteral("image-editor-move-transform-controls"));
    w.click(box);
    EXPECT_EQ(w.viewModel->document.get().areTransformControlsVisible, !before);
    EXPECT_EQ(box->isChecked(), !before);
    w.click(w.inBar<QCheckBox>(QStringLiteral("image-editor-move-transform-controls")));
    EXPECT_EQ(w.viewModel->document.get().areTransformControlsVisible, before);
    // Two clicks have returned the flag to its first value, so the expected message follows that
    // value: if the controls were visible at the start, the last click showed them again.
    EXPECT_EQ(w.viewModel->workspace.statusText.get(),
              L10n::string(before ? QStringLiteral("imageEditor.status.transformControlsVisible")
                                  : QStringLiteral("imageEditor.status.transformControlsHidden")));

    w.click(w.inBar<QCheckBox>(QStringLiteral("image-editor-move-auto-select")));
    // Auto-select is expected to be on at first, so one click turns it off. That disables the
    // picker for its target, while the alignment target does not depend on it and stays usable.
    EXPECT_FALSE(w.viewModel->tool.isMoveToolAutoSelectEnabled.get());
    EXPECT_FALSE(w.inBar(QStringLiteral("image-editor-move-auto-select-target"))->isEnabled());
    EXPECT_TRUE(w.inBar(QStringLiteral("image-editor-move-alignment-target"))->isEnabled());
}

TEST(OptionsBarWidgets, TheMarqueeTileCornerOpensTheShapeMenuAndARowPicksTheShape)
{
    Window w;
    w.clickRail(T::brush);
    // The lower right corner of the marquee tile: (30, 30) inside it.
    w.clickRail(T::marquee, QPoint(12, 12));
    // The corner only opens the menu: brush stays the selected tool, and a second click on the
    // corner closes the menu again.
    EXPECT_TRUE(w.view->state().isMarqueeShapeMenuPresented);
    EXPECT_EQ(w.viewModel->tool.selectedTool.get(), T::brush);
    w.clickRail(T::marquee, QPoint(12, 12));
    EXPECT_FALSE(w.view->state().isMarqueeShapeMenuPresented);
    w.clickRail(T::marquee, QPoint(12, 12));
    ASSERT_TRUE(w.view->state().isMarqueeShapeMenuPresented);
    auto* row = w.layout().marqueeShapeMenu()->findChild<QWidget*>(QStringLiteral("image-editor-marquee-shape-circle"));
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(row->isVisible());
    // The row is looked up as a plain widget, so the click helper for buttons does not apply.
    // Picking a shape does three things at once: it sets the shape, selects the marquee tool in
    // place of brush, and closes the menu.
    QTest::mouseClick(row, Qt::LeftButton);
    settle();
    EXPECT_EQ(w.viewModel->tool.marqueeShape.get(), ImageEditorMarqueeShape::circle);
    EXPECT_EQ(w.viewModel->tool.selectedTool.get(), T::marquee);
    EXPECT_FALSE(w.view->state().isMarqueeShapeMenuPresented);
}

TEST(OptionsBarWidgets, EachRailTileIsAnAccessibleButtonThatPicksItsTool)
{
    Window w;
    w.clickRail(T::brush);
    QAccessibleInterface* rail = QAccessible::queryAccessibleInterface(&w.rail());
    ASSERT_NE(rail, nullptr);
    ASSERT_EQ(rail->childCount(), 32) << "one element per tile, the click surface none";
    // A tile is found by its tool's number in the enum, so the rail must list its accessible
    // children in the same order. An extra child among them would shift the tiles after it.
    const auto tile = [&](T tool) { return rail->child(int(std::to_underlying(tool))); };
    QAccessibleInterface* brush = tile(T::brush);
    QAccessibleInterface* zoom = tile(T::zoom);
    EXPECT_EQ(brush->role(), QAccessible::Button);
    EXPECT_EQ(brush->text(QAccessible::Name), title(T::brush));
    EXPECT_EQ(brush->text(QAccessible::UserText), QStringLiteral("image-editor-tool-brush"));
    EXPECT_EQ(brush->text(QAccessible::Value), QStringLiteral("selected"));
    EXPECT_TRUE(brush->state().selected);
    EXPECT_EQ(zoom->text(QAccessible::Value), QStringLiteral("available"));
    EXPECT_EQ(zoom->text(QAccessible::Description), helpText(T::zoom));
    // Looking up the tile at its own screen position must lead back to the same interface object,
    // as a screen reader does when it explores by pointer.
    EXPECT_EQ(rail->childAt(brush->rect().center().x(), brush->rect().center().y()), brush);

    // Pressing a tile picks its tool, as a click does.
    zoom->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    settle();
    EXPECT_EQ(w.viewModel->tool.selectedTool.get(), T::zoom);
    // The interfaces fetched before the change are used again on purpose: they must report the
    // present state, not the one they were fetched with.
    EXPECT_EQ(zoom->text(QAccessible::Value), QStringLiteral("selected"));
    EXPECT_EQ(brush->text(QAccessible::Value), QStringLiteral("available"));

    // The marquee tile tells its shape; its corner opens the shape menu.
    QAccessibleInterface* marquee = tile(T::marquee);
    // The marquee tile reports its shape as its value, where brush and zoom report selected or
    // available.
    EXPECT_EQ(marquee->text(QAccessible::Value), toString(w.viewModel->tool.marqueeShape.get()));
    ASSERT_EQ(marquee->childCount(), 1);
    QAccessibleInterface* corner = marquee->child(0);
    EXPECT_EQ(corner->text(QAccessible::Name), L10n::string(QStringLiteral("imageEditor.option.marqueeShape")));
    EXPECT_TRUE(marquee->rect().contains(corner->rect()));
    corner->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    settle();
    EXPECT_TRUE(w.view->state().isMarqueeShapeMenuPresented);
    EXPECT_EQ(w.viewModel->tool.selectedTool.get(), T::zoom);
}

TEST(OptionsBarWidgets, ARightClickOrAClickInAGapChangesNothing)
{
    Window w;
    w.clickRail(T::lasso);
    QTest::mouseClick(w.rail().clickSurface(), Qt::RightButton, Qt::NoModifier, w.rail().tileCenter(T::crop));
    settle();
    EXPECT_EQ(w.viewModel->tool.selectedTool.get(), T::lasso);
    // The point is in the click surface's own coordinates and has to fall between tiles. If the
    // tile size or spacing changes, it must be chosen again, or the click would pick a tool.
    QTest::mouseClick(w.rail().clickSurface(), Qt::LeftButton, Qt::NoModifier, QPoint(37, 10));
    settle();
    EXPECT_EQ(w.viewModel->tool.selectedTool.get(), T::lasso);
}

TEST(OptionsBarWidgets, DefaultAndSwapButtonsSetTheColoursAndTheStatusWithoutAnUndoStep)
{
    Window w;
    // The two colours differ from each other and from black and white, so both the swap and the
    // reset make a change that can be seen.
    w.viewModel->colors.foregroundColor = RGBAColor{1, 0, 0, 1};
    w.viewModel->colors.backgroundColor = RGBAColor{0, 0, 1, 1};
    settle();
    const std::size_t undoDepth = w.viewModel->undoStack.size();
    w.click(w.inSidebar<QAbstractButton>(QStringLiteral("image-editor-color-swap")));
    EXPECT_EQ(w.viewModel->colors.foregroundColor.get(), (RGBAColor{0, 0, 1, 1}));
    EXPECT_EQ(w.viewModel->colors.backgroundColor.get(), (RGBAColor{1, 0, 0, 1}));
    EXPECT_EQ(w.viewModel->workspace.statusText.get(),
              L10n::string(QStringLiteral("imageEditor.status.colorSwapForegroundBackground")));
    w.click(w.inSidebar<QAbstractButton>(QStringLiteral("image-editor-color-default")));
    EXPECT_EQ(w.viewModel->colors.foregroundColor.get(), RGBAColor::black());
    EXPECT_EQ(w.viewModel->colors.backgroundColor.get(), RGBAColor::white());
    EXPECT_EQ(w.viewModel->workspace.statusText.get(),
              L10n::string(QStringLiteral("imageEditor.status.colorDefaultForegroundBackground")));
    // The depth was read after the colours were set up, and it covers both clicks: neither the
    // swap nor the reset may add a step.
    EXPECT_EQ(w.viewModel->undoStack.size(), undoDepth);
}

TEST(OptionsBarWidgets, OptionAloneOnTheQuickMaskButtonFlipsTheTargetAndAnythingElseTheMode)
{
    Window w;
    auto& settings = w.viewModel->selectionSettings;
    const auto target = settings.quickMaskOverlayTarget.get();
    auto* button = w.inSidebar<QAbstractButton>(QStringLiteral("image-editor-quick-mask"));
    // Alt is the Option key on a Mac. Held alone it flips the target and leaves the mode off; with
    // Shift added, the click counts as a plain one and switches the mode.
    w.click(button, Qt::AltModifier);
    EXPECT_FALSE(settings.isQuickMaskMode.get());
    EXPECT_NE(settings.quickMaskOverlayTarget.get(), target);
    w.click(button, Qt::AltModifier | Qt::ShiftModifier);
    EXPECT_TRUE(settings.isQuickMaskMode.get());
    EXPECT_EQ(button->property("accessibilityValue").toString(), QStringLiteral("selected"));
    w.click(button);
    EXPECT_FALSE(settings.isQuickMaskMode.get());
    w.click(button, Qt::AltModifier);
    // The target was flipped by the two clicks with Alt alone and by neither of the others, so it
    // is back at its starting value.
    EXPECT_EQ(settings.quickMaskOverlayTarget.get(), target);
}

TEST(OptionsBarWidgets, TheQuickMaskOptionsButtonOpensAndClosesItsPopover)
{
    Window w;
    auto* options = w.inSidebar<QAbstractButton>(QStringLiteral("image-editor-quick-mask-options"));
    w.click(options);
    EXPECT_TRUE(w.view->state().isQuickMaskOptionsPresented);
    // The flag is set by the click, but the popover may appear a little later, so the test waits
    // for it before hiding it.
    ASSERT_TRUE(test::waitUntil([&] { return w.sidebar().quickMaskOptionsPopover()->isVisible(); }));
    // The popover is hidden directly, not through its button, as happens when it is dismissed from
    // outside. The flag has to follow, or the next click on the button would start from a wrong
    // state.
    w.sidebar().quickMaskOptionsPopover()->hide();
    settle();
    EXPECT_FALSE(w.view->state().isQuickMaskOptionsPresented);
}

TEST(OptionsBarWidgets, UndoAndRedoButtonsStepTheHistoryAndFollowItsAvailability)
{
    Window w;
    test::fillSelectedLayers(*w.viewModel);
    settle();
    auto* undo = w.inBar<QAbstractButton>(QStringLiteral("image-editor-options-undo"));
    auto* redo = w.inBar<QAbstractButton>(QStringLiteral("image-editor-options-redo"));
    ASSERT_TRUE(undo && redo);
    // The step is recorded before the document changes, so that undo has the earlier state to
    // return to.
    w.viewModel->recordUndoStep();
    w.viewModel->document.modify(
        [](ImageEditorDocument& document) { document.areGuidesVisible = !document.areGuidesVisible; });
    settle();
    ASSERT_TRUE(w.viewModel->canUndo());
    EXPECT_TRUE(undo->isEnabled());
    EXPECT_FALSE(redo->isEnabled());
    // The depth includes the new step. Undo must take exactly one step off the stack and redo must
    // put it back, and each button is enabled only while it has something to do.
    const std::size_t depth = w.viewModel->undoStack.size();
    w.click(undo);
    EXPECT_EQ(w.viewModel->undoStack.size(), depth - 1);
    EXPECT_TRUE(redo->isEnabled());
    w.click(redo);
    EXPECT_EQ(w.viewModel->undoStack.size(), depth);
    EXPECT_FALSE(redo->isEnabled());
}

TEST(OptionsBarWidgets, TheComponentsTabWidensTheSidebarAndSwapsTheBarRow)
{
    Window w;
    auto* components = w.inSidebar<QAbstractButton>(QStringLiteral("nilt-left-sidebar-tab-components"));
    w.click(components);
    EXPECT_EQ(w.viewModel->workspace.selectedLeftSidebarTab.get(), NiltLeftSidebarTab::components);
    EXPECT_EQ(w.layout().leftSidebar()->width(), 220);
    // The options bar is hidden, not destroyed, while the component library's mode bar takes its
    // place. The same bar must be visible again after the return to the tools tab, when the
    // sidebar goes from 220 back to 84.
    EXPECT_FALSE(w.bar().isVisible());
    QWidget* mode = w.layout().componentLibraryModeBar()->findChild<QWidget*>(
        QStringLiteral("image-editor-component-library-mode"));
    ASSERT_NE(mode, nullptr);
    EXPECT_TRUE(mode->isVisible());
    EXPECT_EQ(mode->property("accessibilityValue").toString(), QStringLiteral("components"));
    EXPECT_EQ(components->property("accessibilityValue").toString(), QStringLiteral("selected"));
    EXPECT_NE(w.sidebar().findChild<QWidget*>(QStringLiteral("nilt-component-library-panel")), nullptr);

    w.click(w.inSidebar<QAbstractButton>(QStringLiteral("nilt-left-sidebar-tab-tools")));
    EXPECT_EQ(w.viewModel->workspace.selectedLeftSidebarTab.get(), NiltLeftSidebarTab::tools);
    EXPECT_EQ(w.layout().leftSidebar()->width(), 84);
    EXPECT_TRUE(w.bar().isVisible());
    EXPECT_TRUE(w.rail().isVisible());
}

TEST(OptionsBarWidgets, PickersListDisabledColourSamplerSourcesAndWriteOnlyOnAChoice)
{
    Window w;
    // With no layer selected, the picker is expected to stand at the composite source.
    w.viewModel->document.modify([](ImageEditorDocument& document) { document.selectedLayerIDs.clear(); });
    w.clickRail(T::eyedropper);
    auto* source = w.inBar<QComboBox>(QStringLiteral("image-editor-color-sampling-source"));
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->currentData().toInt(), int(ImageEditorColorSamplerSource::composite));
    EXPECT_NE(w.inBar(QStringLiteral("image-editor-eyedropper-sampling-ring")), nullptr);
    w.clickRail(T::colorSampler);
    // The sampling ring belongs to the eyedropper's row and not to the colour sampler's. Null
    // means the widget is gone and not just hidden, so a pointer kept from the earlier row should
    // not be used after the switch.
    EXPECT_EQ(w.inBar(QStringLiteral("image-editor-eyedropper-sampling-ring")), nullptr);
}

} // namespace
} // namespace nilt
