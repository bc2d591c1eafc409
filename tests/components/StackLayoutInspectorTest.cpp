// The auto layout controls, the size constraints block and the shape style
// panel inside a whole editor window's inspector.
#include "StackLayoutSupport.h"

#include "document/ImageEditorShapeContent.h"
#include "vector/ImageEditorStrokeDashPreset.h"
#include "platform/L10n.h"
#include "support/EventLoopSupport.h"
#include "support/IdleLoopSupport.h"
#include "support/RightDockBuilt.h"
#include "ui/inspector/ImageEditorPropertiesInspector.h"
#include "ui/inspector/ImageEditorInspectorValueStepper.h"
#include "ui/assembly/ImageEditorRightDockColumn.h"
#include "ui/assembly/ImageEditorRootLayout.h"
#include "ui/workspace/ImageEditorView.h"
#include "workspace/state/ImageEditorViewState.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace nilt {
namespace {

using test::rowLayout;

// Opens an editor view on a small document, works its controls as a user would, and checks both
// the widgets and the document behind them. Controls are found by object name, so renaming one in
// the inspector breaks these tests. The row holds A, 40 wide, and B, 60 wide, and tests add
// further layers to the draft before calling open.
class StackInspector : public ::testing::Test {
protected:
    test::StackDocument doc;
    // Empty until open runs, so the lookup helpers below can't be used before it. Declared after
    // doc, it is destroyed first.
    std::unique_ptr<ImageEditorView> view;
    QUuid stack = doc.group(QStringLiteral("Stack"), QRectF(10, 10, 200, 100), rowLayout());
    QUuid a = doc.child(QStringLiteral("A"), QRectF(0, 0, 40, 20), stack);
    QUuid b = doc.child(QStringLiteral("B"), QRectF(0, 0, 60, 30), stack);

    // Publishes the draft with the given layer selected, then builds the window and waits until
    // the inspector is complete. The order matters, because each stage creates widgets that the
    // next one uses. A failed ASSERT leaves just this helper, not the calling test.
    void open(const QUuid& selected)
    {
        doc.commit(selected);
        view = std::make_unique<ImageEditorView>(doc.viewModel, test::testDefaults());
        view->resize(1400, 1000);
        view->show();
        view->activateWindow();
        test::settle();
        // The dock is built some time after the window is shown, and the column and inspector read
        // below belong to it.
        ASSERT_TRUE(test::waitUntil([this] { return test::isRightDockBuilt(view); }));
        // A widget counts as visible when its ancestors are shown too, so the dock has to be
        // expanded before shown can return true.
        view->updateState([](ImageEditorViewState& state) { state.isPropertiesDockExpanded = true; });
        test::settle();
        // The inspector's lower sections open in the idle turns after it.
        const auto* inspector = view->rootLayout()->rightDockColumn()->propertiesInspector();
        ASSERT_TRUE(test::waitIdleUntil([inspector] { return inspector->sectionsToOpen() == 0; }));
    }
    // Changes the selection in the open window. The draft is first refreshed from the live
    // document, otherwise the commit would undo what the controls have edited since open.
    void select(const QUuid& id)
    {
        doc.draft = doc.viewModel->document.get();
        doc.commit(id);
        test::settlePublishedChanges();
    }
    template <typename T>
    T* find(const char* name) const
    {
        return view->findChild<T*>(QLatin1String(name));
    }
    // False covers both a hidden widget and one that doesn't exist, so a test can ask about
    // controls that the inspector may not have created.
    bool shown(const char* name) const
    {
        QWidget* widget = find<QWidget>(name);
        return widget && widget->isVisible();
    }
    // Chooses the entry by its stored enum value, so neither the order nor the language of the
    // entries matters.
    void pick(const char* picker, int value)
    {
        auto* combo = find<QComboBox>(picker);
        ASSERT_NE(combo, nullptr) << picker;
        const int index = combo->findData(value);
        ASSERT_GE(index, 0) << picker;
        combo->setCurrentIndex(index);
        // Setting the index from code does not emit activated, which Qt keeps for a choice made by
        // the user, so it is sent by hand.
        emit combo->activated(index);
        test::settlePublishedChanges();
    }
    // Clicks one button of a segmented picker, found by its localized label among the picker's
    // child buttons.
    void clickCase(const char* picker, const char* name)
    {
        QAbstractButton* button = nullptr;
        for (QAbstractButton* each :
             view->findChild<QWidget*>(QLatin1String(picker))->findChildren<QAbstractButton*>()) {
            if (each->text() == L10n::string(QString::fromLatin1(name)))
                button = each;
        }
        ASSERT_NE(button, nullptr) << picker << " shows no case " << name;
        // Said when a click is lost, which once happened under load.
        EXPECT_TRUE(button->isEnabled() && button->isVisible() && !button->rect().isEmpty())
            << picker << " " << name << ": enabled " << button->isEnabled() << ", visible " << button->isVisible()
            << ", " << button->width() << " x " << button->height();
        QTest::mouseClick(button, Qt::LeftButton);
        test::settlePublishedChanges();
    }
};

TEST_F(StackInspector, TheStackControlsEditTheSelectedGroupsLayout)
{
    // The stack lies at the top level, so it shows the controls of a stack but not those of a
    // stack child.
    open(stack);
    ASSERT_TRUE(shown("image-editor-stack-layout-controls"));
    EXPECT_FALSE(shown("image-editor-stack-child-layout-controls"));
    // Spacing between tracks has a meaning only when the row wraps, so the control is hidden until
    // wrapping is chosen below.
    EXPECT_FALSE(shown("image-editor-stack-layout-counter-spacing"));

    auto* spacing = find<ImageEditorInspectorValueStepper>("image-editor-stack-layout-spacing");
    const size_t before = doc.steps();
    // One click raises the spacing from 10 to 11. B then starts at 10 + 40 + 11 = 61: the stack's
    // left edge, A's width and the gap.
    QTest::mouseClick(spacing->incrementButton(), Qt::LeftButton);
    test::settlePublishedChanges();
    EXPECT_EQ(doc.layer(stack).stackLayout->spacing, 11);
    EXPECT_EQ(doc.layer(b).frame.x(), 61);
    EXPECT_EQ(doc.steps(), before + 1);
    EXPECT_EQ(spacing->titleText(),
              L10n::format(QStringLiteral("imageEditor.properties.stackLayoutSpacingValue"), qint64(11)));

    clickCase("image-editor-stack-layout-wrap", "imageEditor.stackLayout.wrap.wrap");
    EXPECT_EQ(doc.layer(stack).stackLayout->wrapMode, ImageEditorStackWrapMode::wrap);
    EXPECT_TRUE(shown("image-editor-stack-layout-counter-spacing"));
    ASSERT_TRUE(shown("image-editor-stack-layout-cross-track-alignment"));
    EXPECT_EQ(find<QComboBox>("image-editor-stack-layout-cross-track-alignment")->count(), 2);
    pick("image-editor-stack-layout-cross-track-alignment", int(ImageEditorStackCrossTrackAlignment::spaceBetween));
    EXPECT_EQ(doc.layer(stack).stackLayout->crossTrackAlignment, ImageEditorStackCrossTrackAlignment::spaceBetween);

    // Wrapping belongs to rows. In a column its picker stays in view but is disabled, and the
    // controls that depend on it disappear.
    clickCase("image-editor-stack-layout-axis", "imageEditor.stackLayout.axis.vertical");
    EXPECT_EQ(doc.layer(stack).stackLayout->axis, ImageEditorStackAxis::vertical);
    EXPECT_FALSE(find<QWidget>("image-editor-stack-layout-wrap")->isEnabled());
    EXPECT_FALSE(shown("image-editor-stack-layout-counter-spacing"));
    EXPECT_FALSE(shown("image-editor-stack-layout-cross-track-alignment"));
    EXPECT_EQ(find<QComboBox>("image-editor-stack-layout-cross-alignment")->count(), 3) << "no baseline in a column";
    EXPECT_EQ(doc.layer(b).frame.topLeft(), QPointF(10, 41)) << "A above B, 11 apart";

    // The layout is already up to date here, yet the reflow button still has to add a step.
    const size_t beforeReflow = doc.steps();
    QTest::mouseClick(find<QWidget>("image-editor-stack-layout-reflow"), Qt::LeftButton);
    test::settlePublishedChanges();
    EXPECT_EQ(doc.steps(), beforeReflow + 1);
}

TEST_F(StackInspector, AStackChildPicksItsSizingAndANestedStackShowsBothBlocks)
{
    // The first value is the share of free space along the row, the second the stretch across it.
    doc.draftLayer(a).stackChildLayout = ImageEditorStackChildLayout{0.5, false};
    // Has to be added before open, which publishes the draft that the window shows.
    const QUuid nested = doc.group(QStringLiteral("Nested"), QRectF(0, 0, 20, 20), rowLayout(), stack);
    open(a);
    ASSERT_TRUE(shown("image-editor-stack-child-layout-controls"));
    EXPECT_FALSE(shown("image-editor-stack-layout-controls"));
    auto* primary = find<QComboBox>("image-editor-stack-child-primary-sizing");
    // A grow of 0.5 is shown as fill, although choosing fill in the setter would store 1.
    EXPECT_EQ(primary->currentData().toInt(), int(ImageEditorStackChildSizingMode::fill));
    // Changing the cross sizing must leave the grow of 0.5 as it is.
    pick("image-editor-stack-child-cross-sizing", int(ImageEditorStackChildSizingMode::fill));
    EXPECT_EQ(doc.layer(a).stackChildLayout, (ImageEditorStackChildLayout{0.5, true}));
    EXPECT_EQ(doc.layer(a).frame.height(), 100) << "stretched across the stack";

    // The nested group is a stack and also a child of one, so both blocks apply to it.
    select(nested);
    EXPECT_TRUE(shown("image-editor-stack-layout-controls"));
    EXPECT_TRUE(shown("image-editor-stack-child-layout-controls"));
    select(b);
    EXPECT_FALSE(shown("image-editor-stack-layout-controls"));
}

TEST_F(StackInspector, TheSizeConstraintsBlockCommitsTypedValuesAndResolvesConflicts)
{
    ImageEditorLayer& figma = doc.draftLayer(a);
    // The block depends on this source ID: B has none, and selecting it at the end hides the
    // block.
    figma.niltFigma.edit().niltFigmaSourceID = QStringLiteral("1:2");
    // A minimum height of 50 over a maximum of 30 is a conflict in height, while the width is left
    // unset.
    figma.niltFigma.edit().niltFigmaSizeConstraints = test::limits({}, {}, 50, 30);
    // With defaults equal to the constraints nothing is overridden, so the reset button for the
    // whole block starts hidden.
    figma.niltFigma.edit().niltFigmaSizeConstraintDefaults = figma.niltFigma.edit().niltFigmaSizeConstraints;
    open(a);
    ASSERT_TRUE(shown("image-editor-figma-size-constraints"));
    EXPECT_TRUE(shown("image-editor-figma-size-constraint-conflict-height"));
    EXPECT_FALSE(shown("image-editor-figma-size-constraint-conflict-width"));
    EXPECT_FALSE(shown("image-editor-figma-size-constraints-reset-all"));

    auto* field = find<QLineEdit>("image-editor-figma-size-constraint-minWidth-field");
    ASSERT_NE(field, nullptr);
    field->setFocus();
    // The minimum width is unset, so the field starts empty and the typed digits become its whole
    // text.
    QTest::keyClicks(field, QStringLiteral("70"));
    QTest::keyClick(field, Qt::Key_Return);
    test::settlePublishedChanges();
    EXPECT_EQ(doc.layer(a).niltFigma->niltFigmaSizeConstraints->minWidth, 70);
    EXPECT_EQ(doc.layer(a).frame.width(), 70) << "the stack was laid out again";
    EXPECT_TRUE(shown("image-editor-figma-size-constraints-reset-all"));
    EXPECT_TRUE(shown("image-editor-figma-size-constraint-minWidth-reset"));
    EXPECT_EQ(find<QLabel>("image-editor-figma-size-constraint-minWidth-source")->text(),
              L10n::string(QStringLiteral("imageEditor.properties.figmaSizeConstraintSource.overridden")));

    // Resolving lifts the maximum height from 30 to 50, and the field for the maximum has to
    // follow the document.
    QTest::mouseClick(find<QWidget>("image-editor-figma-size-constraint-conflict-height-resolve"), Qt::LeftButton);
    test::settlePublishedChanges();
    EXPECT_EQ(doc.layer(a).niltFigma->niltFigmaSizeConstraints->maxHeight, 50);
    EXPECT_FALSE(shown("image-editor-figma-size-constraint-conflict-height"));
    EXPECT_EQ(find<QLineEdit>("image-editor-figma-size-constraint-maxHeight-field")->text(), QStringLiteral("50"));

    // Undoes both edits at once: the minimum width becomes unset again and the maximum height
    // returns to 30.
    QTest::mouseClick(find<QWidget>("image-editor-figma-size-constraints-reset-all"), Qt::LeftButton);
    test::settlePublishedChanges();
    EXPECT_EQ(doc.layer(a).niltFigma->niltFigmaSizeConstraints,
              doc.layer(a).niltFigma->niltFigmaSizeConstraintDefaults);
    // Reads the pointer found before the edits, so the inspector has to update this field in place
    // and not replace it.
    EXPECT_EQ(field->text(), QString());

    select(b);
    EXPECT_FALSE(shown("image-editor-figma-size-constraints")) << "no Figma source";
}

TEST_F(StackInspector, TheShapeStylePanelEditsTheActiveShape)
{
    ImageEditorShapeContent content;
    content.kind = ImageEditorShapeKind::rectangle;
    content.strokeWidth = 2;
    const ImageEditorLayer shape = ImageEditorLayer::shape(QStringLiteral("Shape"), content, QRectF(0, 0, 80, 60));
    // A top-level layer outside the stack, added before open so that it is part of the published
    // document.
    doc.draft.layers.push_back(shape);
    open(shape.id);
    ASSERT_TRUE(shown("image-editor-shape-style"));
    EXPECT_TRUE(shown("image-editor-shape-fill-color"));
    // The fill is still a plain colour, so the colour control is shown and the gradient controls
    // are not.
    EXPECT_FALSE(shown("image-editor-shape-gradient-angle"));
    EXPECT_FALSE(shown("image-editor-shape-stroke-start-decoration")) << "a rectangle has no open ends";

    auto* width = find<ImageEditorInspectorValueStepper>("image-editor-shape-stroke-width");
    QTest::mouseClick(width->incrementButton(), Qt::LeftButton);
    test::settlePublishedChanges();
    // One step adds 0.1 to the width of 2. Binary fractions can't hold 0.1 exactly, hence the
    // tolerance.
    EXPECT_NEAR(doc.layer(shape.id).shapeContent()->strokeWidth, 2.1, 1e-9);
    EXPECT_EQ(doc.lastHistory(), L10n::string(QStringLiteral("imageEditor.history.shapeStyle")));

    // A radial gradient has a radius but no angle, and it takes the place of the plain colour.
    QTest::mouseClick(find<QWidget>("image-editor-shape-fill-kind-radialGradient"), Qt::LeftButton);
    test::settlePublishedChanges();
    EXPECT_TRUE(doc.layer(shape.id).shapeContent()->fillGradient.has_value());
    EXPECT_FALSE(shown("image-editor-shape-fill-color"));
    EXPECT_FALSE(shown("image-editor-shape-gradient-angle"));
    EXPECT_TRUE(shown("image-editor-shape-gradient-radius"));

    // A miter limit applies to mitred corners, so a round join hides it.
    pick("image-editor-shape-stroke-join", int(ImageEditorStrokeJoin::round));
    EXPECT_FALSE(shown("image-editor-shape-stroke-miter-limit"));
    pick("image-editor-shape-stroke-dash", int(ImageEditorStrokeDashPreset::dot));
    // The dot preset gives lengths of 2 and 2 even though the stroke is 2.1 wide by now.
    EXPECT_EQ(doc.layer(shape.id).shapeContent()->strokeDashPattern, (std::vector<double>{2, 2}));
    EXPECT_TRUE(shown("image-editor-shape-stroke-dash-offset"));
}

} // namespace
} // namespace nilt
