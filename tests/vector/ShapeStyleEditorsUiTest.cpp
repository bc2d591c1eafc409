// The gradient stops editor and the dash pattern field inside a whole
// editor window's inspector, driven through their widgets.
#include "ShapeEditorsSupport.h"

#include "document/ImageEditorDrawnImages.h"
#include "platform/L10n.h"
#include "render/ImageEditorDocumentCompositor.h"
#include "support/EditorViewFixture.h"
#include "support/EventLoopSupport.h"
#include "support/RightDockBuilt.h"
#include "ui/controls/ImageEditorTypedValueField.h"
#include "ui/inspector/ImageEditorInspectorValueStepper.h"
#include "ui/workspace/ImageEditorView.h"
#include "vector/ImageEditorStrokeDashPreset.h"
#include "workspace/state/ImageEditorViewState.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace nilt {
namespace {

// Each test starts with open(), which fills `id` and `view`; most of the other helpers search the
// window and need it to exist. The tests then work widgets found by object name, let the published
// changes settle, and compare two sides: the document as read through `doc` (content, stops, step
// count, last history title) and what the window shows or holds in its view state. GoogleTest
// builds a new fixture for each test, so no document or selection carries over from one to the
// next.
class ShapeStyleEditors : public ::testing::Test {
protected:
    test::ShapeDocument doc;
    // Declared after `doc` so that it is destroyed first: members go in reverse order, and the
    // window is built on the view model that `doc` holds.
    std::unique_ptr<ImageEditorView> view;
    QUuid id;

    // Commits the shape before the window exists, so the inspector starts with it. The order of
    // the waits matters: the right dock has to be built before its properties part is expanded,
    // and the style section is looked for once that part is open. The window is activated because
    // the dash tests need keyboard focus, which a widget in an inactive window does not get.
    void open(const ImageEditorShapeContent& content, bool locked = false)
    {
        id = doc.shape(content, locked);
        doc.commit(id);
        view = std::make_unique<ImageEditorView>(doc.viewModel, test::testDefaults());
        view->resize(1400, 1000);
        view->show();
        view->activateWindow();
        test::settle();
        ASSERT_TRUE(test::waitUntil([this] { return test::isRightDockBuilt(view); }));
        view->updateState([](ImageEditorViewState& state) { state.isPropertiesDockExpanded = true; });
        test::settle();
        ASSERT_TRUE(test::waitUntilPropertiesOpen(*view));
        ASSERT_TRUE(shown("image-editor-shape-style"));
    }
    // Searches all descendants of the window and returns null when no child has both this object
    // name and this type. The object names are therefore what ties these tests to the inspector; a
    // renamed widget turns up here as null.
    template <typename T>
    T* find(const QString& name) const
    {
        return view->findChild<T*>(name);
    }
    // False both for a widget that does not exist and for one that is hidden, itself or through a
    // parent. A test that expects false cannot tell the two apart.
    bool shown(const QString& name) const
    {
        auto* widget = find<QWidget>(name);
        return widget && widget->isVisible();
    }
    QWidget* handle(int index) const
    {
        return find<QWidget>(QStringLiteral("image-editor-shape-gradient-stop-") + QString::number(index));
    }
    QToolButton* button(const char* name) const { return find<QToolButton>(QLatin1String(name)); }
    // Checks for null first, so a name that finds nothing fails the test with a message. It has to
    // return void, as do the other helpers that use ASSERT macros, because those leave the
    // function with a plain return.
    void click(QWidget* widget)
    {
        ASSERT_NE(widget, nullptr);
        QTest::mouseClick(widget, Qt::LeftButton);
        test::settlePublishedChanges();
    }
    // A press on `widget`, moves through the track points, a release at
    // the last of them.
    void drag(QWidget* widget, std::initializer_list<QPoint> trackPoints)
    {
        // The points are given in the coordinates of the whole stop track, as trackX() returns
        // them, while the mouse events need positions local to the pressed handle.
        QWidget* track = find<QWidget>(QStringLiteral("image-editor-shape-gradient-stops"));
        const QPoint centre = widget->rect().center();
        QTest::mousePress(widget, Qt::LeftButton, {}, centre);
        // The handle moves under the pointer: each point is mapped afresh.
        const auto local = [&](QPoint point) { return widget->mapFromGlobal(track->mapToGlobal(point)); };
        // Starts at the pressed point, so an empty list of points would release the button where
        // it went down.
        QPoint last = track->mapFromGlobal(widget->mapToGlobal(centre));
        for (QPoint point : trackPoints) {
            QTest::mouseMove(widget, local(point));
            last = point;
        }
        QTest::mouseRelease(widget, Qt::LeftButton, {}, local(last));
        test::settlePublishedChanges();
    }
    // Turns a stop location from 0 to 1 into an x on the track, which keeps 6 pixels free at both
    // ends. On a track 212 pixels wide, 0.75 gives 6 + 0.75 * 200 = 156. The result is a whole
    // pixel, which is why positions set with the mouse are compared with a tolerance of 0.01.
    int trackX(double location) const
    {
        const int width = find<QWidget>(QStringLiteral("image-editor-shape-gradient-stops"))->width();
        return int(std::lround(6 + location * (width - 12)));
    }
    QLineEdit* dashField() const { return find<QLineEdit>(QStringLiteral("image-editor-shape-stroke-dash-pattern")); }
    // Types into the dash field and ends the editing with Return.
    void typeDash(const QString& text)
    {
        QLineEdit* field = dashField();
        // Focus may arrive later than the call, so the keys wait for it. Selecting all then makes
        // the typed text replace what is there, including text left over from a refused entry.
        field->setFocus();
        ASSERT_TRUE(test::waitUntil([field] { return field->hasFocus(); }));
        field->selectAll();
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
        test::settlePublishedChanges();
    }
};

// Follows one track through selecting, dragging and inserting, so each part builds on the stops
// the part before it left: 0, 0.5, 1, then 0, 0.75, 1, then 0, 0.25, 0.75, 1.
TEST_F(ShapeStyleEditors, StopTrackHandlesSelectDragAndInsert)
{
    open(test::rectangleWithGradient(test::stopsAt({0, 0.5, 1})));
    ASSERT_TRUE(shown(QStringLiteral("image-editor-shape-gradient-stops")));
    ASSERT_TRUE(handle(2) && handle(2)->isVisible());
    // The handle past the last stop exists but is hidden: the call goes through the pointer, so it
    // must not be null. The insert at the end brings this same handle into view.
    EXPECT_FALSE(handle(3)->isVisible());
    EXPECT_TRUE(shown(QStringLiteral("image-editor-shape-gradient-track-midpoint-1")));

    click(handle(2));
    EXPECT_EQ(view->state().selectedShapeGradientStopIndex, 2);
    EXPECT_FALSE(button("image-editor-shape-gradient-stop-remove")->isEnabled()) << "the last stop stays";
    EXPECT_FALSE(find<QWidget>(QStringLiteral("image-editor-shape-gradient-stop-position"))->isEnabled());
    EXPECT_FALSE(shown(QStringLiteral("image-editor-shape-gradient-stop-midpoint"))) << "the last stop has none";

    // Two moves and a release must add a single undo step. The drag also selects the stop it
    // moves, so the selection goes from 2 to 1 and the remove button is enabled again.
    const std::size_t before = doc.steps();
    drag(handle(1), {QPoint(trackX(0.6), 36), QPoint(trackX(0.75), 36)});
    EXPECT_NEAR(doc.stops(id)[1].position, 0.75, 0.01);
    EXPECT_EQ(doc.steps(), before + 1);
    EXPECT_EQ(doc.lastHistory(), L10n::string(QStringLiteral("imageEditor.history.shapeGradientStop")));
    EXPECT_EQ(view->state().selectedShapeGradientStopIndex, 1);
    EXPECT_TRUE(button("image-editor-shape-gradient-stop-remove")->isEnabled());
    // The handle followed the stop.
    EXPECT_NEAR(handle(1)->geometry().center().x(), trackX(0.75), 2);

    QWidget* band = find<QWidget>(QStringLiteral("image-editor-shape-gradient-track"));
    // trackX() counts from the track's left edge and the event from the band's, hence the
    // subtraction of band->x(). The new stop at 0.25 falls between 0 and 0.75, so it takes index 1
    // and becomes the selected one.
    QTest::mouseDClick(band, Qt::LeftButton, {}, QPoint(trackX(0.25) - band->x(), 7));
    test::settlePublishedChanges();
    ASSERT_EQ(doc.stops(id).size(), 4u);
    EXPECT_NEAR(doc.stops(id)[1].position, 0.25, 0.01);
    EXPECT_EQ(view->state().selectedShapeGradientStopIndex, 1);
    EXPECT_TRUE(shown(QStringLiteral("image-editor-shape-gradient-stop-3")));
}

TEST_F(ShapeStyleEditors, StopButtonsAndSteppersEditTheSelectedStop)
{
    open(test::rectangleWithGradient(test::stopsAt({0, 1})));
    EXPECT_FALSE(button("image-editor-shape-gradient-stop-remove")->isEnabled()) << "two stops";

    // With stops at 0 and 1 the new one lands halfway, at index 1, and is selected. The steppers
    // below act on that selection, so this click has to come first.
    click(button("image-editor-shape-gradient-stop-add"));
    ASSERT_EQ(doc.stops(id).size(), 3u);
    EXPECT_NEAR(doc.stops(id)[1].position, 0.5, 1e-9);
    EXPECT_EQ(view->state().selectedShapeGradientStopIndex, 1);
    EXPECT_EQ(doc.lastHistory(), L10n::string(QStringLiteral("imageEditor.history.shapeStyle")));

    // One click changes a value by a hundredth: the position goes from 0.5 to 0.51. The opacity
    // title shows whole percent, so an alpha of 0.99 reads as 99.
    auto* opacity = find<ImageEditorInspectorValueStepper>(QStringLiteral("image-editor-shape-gradient-stop-opacity"));
    click(opacity->decrementButton());
    EXPECT_NEAR(doc.stops(id)[1].alpha, 0.99, 1e-9);
    EXPECT_EQ(opacity->titleText(),
              L10n::format(QStringLiteral("imageEditor.properties.shapeGradientStopOpacity"), qint64(99)));
    auto* position =
        find<ImageEditorInspectorValueStepper>(QStringLiteral("image-editor-shape-gradient-stop-position"));
    click(position->incrementButton());
    EXPECT_NEAR(doc.stops(id)[1].position, 0.51, 1e-9);
    auto* midpoint =
        find<ImageEditorInspectorValueStepper>(QStringLiteral("image-editor-shape-gradient-stop-midpoint"));
    click(midpoint->decrementButton());
    EXPECT_NEAR(doc.stops(id)[1].midpoint, 0.49, 1e-9);

    // Removing index 1 of three moves the stop from index 2 into its place. The selected index
    // stays 1 but now means the last stop, and with two stops left none can be removed.
    click(button("image-editor-shape-gradient-stop-remove"));
    EXPECT_EQ(doc.stops(id).size(), 2u);
    EXPECT_EQ(view->state().selectedShapeGradientStopIndex, 1) << "now the stop that followed: the last";
    EXPECT_FALSE(button("image-editor-shape-gradient-stop-remove")->isEnabled());
}

// Sixteen stops fill the list. Dividing by 15.0 spreads them from 0 to 1 with both ends included;
// an integer divisor would put all but the last at 0. The double-click checks the outcome as well
// as the flag: the count has to stay at sixteen.
TEST_F(ShapeStyleEditors, AFullListDisablesAddAndTheBand)
{
    std::vector<double> positions;
    for (int i = 0; i < 16; ++i)
        positions.push_back(i / 15.0);
    open(test::rectangleWithGradient(test::stopsAt(positions)));
    EXPECT_FALSE(button("image-editor-shape-gradient-stop-add")->isEnabled());
    QWidget* band = find<QWidget>(QStringLiteral("image-editor-shape-gradient-track"));
    EXPECT_TRUE(band->testAttribute(Qt::WA_TransparentForMouseEvents));
    QTest::mouseDClick(band, Qt::LeftButton, {}, QPoint(band->width() / 2, 7));
    test::settlePublishedChanges();
    EXPECT_EQ(doc.stops(id).size(), 16u);
}

// Choosing where the stroke lies keeps the outline in place and grows the
// layer around it, so an outside stroke shows whole on the canvas.
TEST_F(ShapeStyleEditors, TheStrokePositionMenuGrowsTheLayerAroundTheOutline)
{
    ImageEditorShapeContent content;
    content.fillColor = {1, 0, 0, 1};
    content.strokeColor = {0, 0, 1, 1};
    content.strokeOpacity = 1;
    content.strokeWidth = 10;
    content.strokePosition = ImageEditorStrokePosition::inside;
    open(content);
    auto* menu = find<QComboBox>(QStringLiteral("image-editor-shape-stroke-position"));
    ASSERT_NE(menu, nullptr);
    // Looks the layer up again on each call, so it reports the frame after the latest edit. The
    // layer must be in the document, since the search result is dereferenced unchecked.
    const auto frame = [&] {
        return std::ranges::find(doc.viewModel->document.get().layers, id, &ImageEditorLayer::id)->frame;
    };
    const auto pick = [&](ImageEditorStrokePosition position) {
        const int index = menu->findData(int(position));
        ASSERT_GE(index, 0);
        menu->setCurrentIndex(index);
        // Setting the index from code does not emit activated(), which QComboBox keeps for a
        // choice made by the user, so the signal is sent by hand.
        emit menu->activated(index);
        test::settlePublishedChanges();
    };
    pick(ImageEditorStrokePosition::outside);
    EXPECT_EQ(doc.content(id).strokePosition, ImageEditorStrokePosition::outside);
    EXPECT_EQ(frame(), QRectF(10, 10, 220, 120));
    // Drawn straight from the document, not taken from the window. At x = 12 the pixel lies in the
    // band from 10 to 20 that the outside stroke covers. At x = 25 an inside stroke, reaching from
    // 20 to 30, would show blue; red proves the stroke has left the fill.
    const QImage composite = renderedImage(doc.viewModel->document.get()).bitmap;
    EXPECT_EQ(composite.pixelColor(12, 70), QColor(0, 0, 255)); // the stroke, outside the old frame
    EXPECT_EQ(composite.pixelColor(25, 70), QColor(255, 0, 0)); // the fill, up to the outline
    pick(ImageEditorStrokePosition::center);
    EXPECT_EQ(frame(), QRectF(15, 15, 210, 110));
    // Each pick was a step of its own, so two undos lead back to the inside stroke and the first
    // frame.
    doc.viewModel->undo();
    doc.viewModel->undo();
    test::settlePublishedChanges();
    EXPECT_EQ(frame(), QRectF(20, 20, 200, 100));
}

TEST_F(ShapeStyleEditors, TheDashFieldCommitsReadableTextInItsRegularForm)
{
    ImageEditorShapeContent content = test::rectangleWithGradient(test::stopsAt({0, 1}));
    content.strokeDashPattern = {6, 3};
    open(content);
    ASSERT_TRUE(shown(QStringLiteral("image-editor-shape-stroke-dash-pattern")));
    EXPECT_EQ(dashField()->text(), QStringLiteral("6, 3"));

    // Semicolons and repeated spaces separate numbers too, and after the commit the field rewrites
    // them as "4, 2". That pair matches no named preset, so the dash menu moves to custom.
    typeDash(QStringLiteral("4 ;  2"));
    EXPECT_EQ(doc.content(id).strokeDashPattern, (std::vector<double>{4, 2}));
    EXPECT_EQ(dashField()->text(), QStringLiteral("4, 2"));
    EXPECT_FALSE(shown(QStringLiteral("image-editor-shape-stroke-dash-pattern-error")));
    EXPECT_EQ(find<QComboBox>(QStringLiteral("image-editor-shape-stroke-dash"))->currentData().toInt(),
              int(ImageEditorStrokeDashPreset::custom));

    const std::size_t before = doc.steps();
    typeDash(QStringLiteral("4,2"));
    EXPECT_EQ(doc.steps(), before) << "the same pattern again records nothing";

    // 2048 is the largest length accepted; the next test has 2049 refused.
    typeDash(QStringLiteral("2048 2048"));
    EXPECT_EQ(doc.content(id).strokeDashPattern, (std::vector<double>{2048, 2048}));

    // Blank text is a valid entry that means no dashes. It empties the pattern, and with nothing
    // left to edit the pattern and offset fields are hidden.
    typeDash(QStringLiteral("   "));
    EXPECT_TRUE(doc.content(id).strokeDashPattern.empty());
    EXPECT_FALSE(shown(QStringLiteral("image-editor-shape-stroke-dash-pattern")));
    EXPECT_FALSE(shown(QStringLiteral("image-editor-shape-stroke-dash-offset")));
}

TEST_F(ShapeStyleEditors, UnreadableDashTextIsMarkedAndCommitsNothing)
{
    ImageEditorShapeContent content = test::rectangleWithGradient(test::stopsAt({0, 1}));
    content.strokeDashPattern = {6, 3};
    open(content);
    // In order: a single number, seventeen numbers where sixteen is the limit, a zero, a negative
    // length, one above 2048, and a word. The pattern stays {6, 3} after each, so every case
    // starts from the same document.
    const QString cases[] = {
        QStringLiteral("8"),       QStringLiteral("1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17"),
        QStringLiteral("4, 0"),    QStringLiteral("4, -2"),
        QStringLiteral("4, 2049"), QStringLiteral("4, two"),
    };
    for (const QString& text : cases) {
        typeDash(text);
        EXPECT_EQ(doc.content(id).strokeDashPattern, (std::vector<double>{6, 3})) << text.toStdString();
        EXPECT_EQ(dashField()->text(), text) << "the typed text stays";
        EXPECT_TRUE(shown(QStringLiteral("image-editor-shape-stroke-dash-pattern-error"))) << text.toStdString();
    }
    // A change from outside while the field has no focus clears the error.
    doc.viewModel->document.set([&] {
        // Edits a copy and sets it in one go, past the inspector's own controls. The shape content
        // is copied out of the layer, changed, and put back as a new kind.
        ImageEditorDocument document = doc.viewModel->document.get();
        for (ImageEditorLayer& layer : document.layers.editAll()) {
            if (layer.id == id) {
                ImageEditorShapeContent shape = *layer.shapeContent();
                shape.strokeDashPattern = {12, 4};
                layer.kind = ImageEditorLayerKind::Shape{shape};
            }
        }
        return document;
    }());
    test::settlePublishedChanges();
    EXPECT_EQ(dashField()->text(), QStringLiteral("12, 4"));
    EXPECT_FALSE(shown(QStringLiteral("image-editor-shape-stroke-dash-pattern-error")));
}

TEST_F(ShapeStyleEditors, TypedDashTextOutlivesAnUndoWhileTheFieldHasFocus)
{
    ImageEditorShapeContent content = test::rectangleWithGradient(test::stopsAt({0, 1}));
    content.strokeDashPattern = {6, 3};
    open(content);
    // This commit gives the undo below something to take back. The "7 1" typed afterwards has no
    // Return yet, so it is in the field alone when the undo restores {6, 3}.
    typeDash(QStringLiteral("5, 5"));
    QLineEdit* field = dashField();
    field->setFocus();
    ASSERT_TRUE(test::waitUntil([field] { return field->hasFocus(); }));
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("7 1"));
    doc.viewModel->undo();
    test::settlePublishedChanges();
    EXPECT_EQ(doc.content(id).strokeDashPattern, (std::vector<double>{6, 3}));
    EXPECT_EQ(field->text(), QStringLiteral("7 1"));
    // Return commits the waiting text over the undone pattern, and the field then shows it in the
    // regular form.
    QTest::keyClick(field, Qt::Key_Return);
    test::settlePublishedChanges();
    EXPECT_EQ(doc.content(id).strokeDashPattern, (std::vector<double>{7, 1}));
    EXPECT_EQ(field->text(), QStringLiteral("7, 1"));
}

TEST_F(ShapeStyleEditors, UpdateShapeRestylesTheActiveShapeFromTheTools)
{
    open(test::rectangleWithGradient(test::stopsAt({0, 1})));
    // The tools' foreground colour becomes the shape's fill colour on the click; the gradient
    // already on the shape is not removed by it.
    doc.viewModel->colors.foregroundColor = RGBAColor{1, 0, 0, 1};
    test::settlePublishedChanges();
    QWidget* update = find<QWidget>(QStringLiteral("image-editor-layer-shape-update"));
    ASSERT_TRUE(update && update->isVisible() && update->isEnabled());
    click(update);
    EXPECT_EQ(doc.content(id).fillColor, (RGBAColor{1, 0, 0, 1}));
    EXPECT_TRUE(doc.content(id).fillGradient) << "the gradient stays";
    EXPECT_EQ(doc.lastHistory(), L10n::string(QStringLiteral("imageEditor.history.layerShapeUpdate")));
}

// The window's picture after a restyle shows the shape in its new colour,
// though its old drawing was kept for the composites that follow.
TEST_F(ShapeStyleEditors, ARestyledShapeIsShownInItsNewColourWhereItsOldDrawingWasKept)
{
    ImageEditorShapeContent blue;
    blue.fillColor = RGBAColor{0, 0, 1, 1};
    open(blue);
    // The point (120, 70) is the middle of the shape's frame: 20 + 200 / 2 and 20 + 100 / 2. While
    // the window has no picture yet this gives an invalid colour, which equals neither blue nor
    // red, so the waits simply go on.
    const auto centre = [&] {
        const ImageEditorViewModel& model = *doc.viewModel;
        return model.cachedCurrentImage ? model.cachedCurrentImage->bitmap.pixelColor(120, 70) : QColor();
    };
    ASSERT_TRUE(test::waitUntil([&] { return centre() == QColor(Qt::blue); }));
    doc.viewModel->colors.foregroundColor = RGBAColor{1, 0, 0, 1};
    test::settlePublishedChanges();
    click(find<QWidget>(QStringLiteral("image-editor-layer-shape-update")));
    EXPECT_TRUE(test::waitUntil([&] { return centre() == QColor(Qt::red); }));
    // Compares a drawing that may use kept images with one made after all of them are dropped. Any
    // difference would mean that a kept image no longer matches its layer.
    const QImage drawnBefore = renderedImage(doc.viewModel->document.get()).bitmap;
    ImageEditorDrawnImages::forgetAll();
    EXPECT_TRUE(drawnBefore == renderedImage(doc.viewModel->document.get()).bitmap);
}

TEST_F(ShapeStyleEditors, NewTextAndUpdateTextTakeTheTextControls)
{
    open(test::rectangleWithGradient(test::stopsAt({0, 1})));
    // The spaces around the text are trimmed when the layer is made. The new layer also becomes
    // the selected one, which the update further down relies on.
    doc.viewModel->textTool.textValue = QStringLiteral("  Title ");
    doc.viewModel->textTool.textSize = 40;
    test::settlePublishedChanges();
    click(find<QWidget>(QStringLiteral("image-editor-layer-text-new")));
    const ImageEditorLayer text = *doc.viewModel->document.get().selectedLayer();
    ASSERT_TRUE(text.textContent());
    EXPECT_EQ(text.textContent()->text, QStringLiteral("Title"));
    EXPECT_EQ(text.frame.topLeft(), QPointF(48, 48)) << "12 % across and 16 % down a 400 × 300 canvas";

    doc.viewModel->textTool.textSize = 60;
    test::settlePublishedChanges();
    QWidget* update = find<QWidget>(QStringLiteral("image-editor-layer-text-update"));
    ASSERT_TRUE(update && update->isVisible());
    click(update);
    EXPECT_EQ(doc.viewModel->document.get().selectedLayer()->textContent()->fontSize, 60);
    EXPECT_EQ(doc.lastHistory(), L10n::string(QStringLiteral("imageEditor.history.layerTextUpdate")));
}

// The text controls act on the selected text layer themselves: a size
// stepped or typed, a style ticked, each one undo step.
TEST_F(ShapeStyleEditors, TheTextControlsApplyToTheSelectedTextLayerAtOnce)
{
    open(test::rectangleWithGradient(test::stopsAt({0, 1})));
    doc.viewModel->textTool.textValue = QStringLiteral("Title");
    doc.viewModel->textTool.textSize = 40;
    test::settlePublishedChanges();
    click(find<QWidget>(QStringLiteral("image-editor-layer-text-new")));
    const auto fontSize = [&] { return doc.viewModel->document.get().selectedLayer()->textContent()->fontSize; };
    ASSERT_EQ(fontSize(), 40);

    auto* size = find<ImageEditorInspectorValueStepper>(QStringLiteral("image-editor-inspector-textSizeValue"));
    ASSERT_TRUE(size && size->isVisible());
    // Taken after the layer was added, so the counts below cover the size edits alone: one for the
    // step from 40 to 41, one more for the typed 72.
    const std::size_t undoDepth = doc.viewModel->undoStack.size();
    QTest::mouseClick(size->incrementButton(), Qt::LeftButton);
    test::settlePublishedChanges();
    EXPECT_EQ(fontSize(), 41);
    EXPECT_EQ(doc.viewModel->undoStack.size(), undoDepth + 1);
    EXPECT_EQ(doc.lastHistory(), L10n::string(QStringLiteral("imageEditor.history.layerTextUpdate")));

    ImageEditorTypedValueField* field = size->valueField();
    field->setFocus(Qt::MouseFocusReason);
    test::settlePublishedChanges();
    field->selectAll();
    // The two digits and Return together make one undo step, so the passing value 7 leaves none
    // behind.
    QTest::keyClicks(field, QStringLiteral("72"));
    QTest::keyClick(field, Qt::Key_Return);
    test::settlePublishedChanges();
    EXPECT_EQ(fontSize(), 72);
    EXPECT_EQ(doc.viewModel->undoStack.size(), undoDepth + 2);
}

} // namespace
} // namespace nilt
