// The properties inspector in a whole editor window, driven as a user
// drives it: its sections, the layer name field, the transform steppers.
#include "support/EditorViewFixture.h"
#include "support/EventLoopSupport.h"
#include "support/ViewModelTestSupport.h"

#include "document/filters/ImageEditorAddNoiseDistribution.h"
#include "document/filters/ImageEditorOffsetUndefinedAreaMode.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/import/ImageEditorCanvasAnchor.h"
#include "editor/layers/ImageEditorLayerSelection.h"
#include "platform/EnumNames.h"
#include "platform/L10n.h"
#include "ui/inspector/ImageEditorInspectorStepSlider.h"
#include "ui/inspector/ImageEditorInspectorValueStepper.h"
#include "ui/inspector/ImageEditorPropertiesInspector.h"
#include "ui/workspace/EditorButtonSurface.h"
#include "ui/workspace/ImageEditorView.h"
#include "workspace/state/ImageEditorViewState.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>

namespace nilt {
namespace {

using test::settle;
using Section = ImageEditorPropertiesInspector::Section;

// Opens a whole editor window on one red layer and works its properties inspector with simulated
// clicks and keys, or by writing the view model's state directly. A test acts, settles, and then
// compares the widgets with the document, the undo stack and the history. Both directions are
// covered: a control must write what the user does, and must show what was changed elsewhere
// without writing it back. Most state lives in the view model, so a control that is only shown or
// refreshed should leave it as it was. Widgets are found by object name, which makes those names
// part of what the tests rely on.
class InspectorWindow : public ::testing::Test, public test::EditorViewFixture {
protected:
    QUuid layerID;

    InspectorWindow()
    {
        ImageEditorLayer layer = ImageEditorLayer::make(QStringLiteral("Red"), QSizeF(200, 100));
        layer.image = test::ViewModelFixture::image(200, 100, Qt::red);
        // These numbers come back in the tests: the x stepper starts at 50, the width at 200, and
        // the two to one ratio is what the aspect lock has to keep.
        layer.frame = QRectF(50, 40, 200, 100);
        layerID = addLayer(layer);
        open();
    }

    // Looks the layer up in the current document on each call. The tests call it again after each
    // change instead of holding the reference, because a change may replace the document.
    const ImageEditorLayer& layer() const
    {
        if (const ImageEditorLayer* found = findLayer(layerID))
            return *found;
        // A reference can't be null, so a layer that is gone ends the test with an exception,
        // which GoogleTest reports as a failure.
        throw std::runtime_error("no layer");
    }
    ImageEditorPropertiesInspector* inspector() const
    {
        return find<ImageEditorPropertiesInspector>("image-editor-properties-inspector");
    }
};

// Position i in the column must hold the frame of Section(i), so a section's enumerator value is
// also its place in the layout. A section added to one and not at the same place in the other
// fails here.
TEST_F(InspectorWindow, HoldsItsTwentyOneSectionsInOrder)
{
    ImageEditorPropertiesInspector* root = inspector();
    ASSERT_TRUE(root);
    ASSERT_TRUE(root->isVisible());
    auto* column = qobject_cast<QVBoxLayout*>(root->layout());
    // Stops the test on a wrong count, since itemAt() gives null past the end and the loop
    // dereferences it.
    ASSERT_EQ(column->count(), ImageEditorPropertiesInspector::sectionCount);
    for (int i = 0; i < ImageEditorPropertiesInspector::sectionCount; ++i)
        EXPECT_EQ(column->itemAt(i)->widget(), root->sectionFrame(Section(i))) << i;
    EXPECT_TRUE(root->sectionFrame(Section::layerHeader)->isVisible());
    EXPECT_TRUE(root->sectionFrame(Section::adjustment)->isVisible());
    EXPECT_TRUE(find<QWidget>("image-editor-inspector-transform")->isVisible());

    // Without a selected layer there are no transform bounds.
    ImageEditorDocument document = viewModel->document.get();
    // The single selected ID and the list of selected IDs are separate fields; both are emptied so
    // that no selected layer remains. The changed copy is then assigned in one go, so the window
    // sees one new document.
    document.selectedLayerID.reset();
    document.selectedLayerIDs.clear();
    viewModel->document = std::move(document);
    settle();
    EXPECT_FALSE(find<QWidget>("image-editor-inspector-transform")->isVisible());
}

TEST_F(InspectorWindow, RenamesByReturnAndByTheButtonTrimmingTheName)
{
    auto* field = find<QLineEdit>("image-editor-layer-name-field");
    auto* rename = find<EditorButtonSurface>("image-editor-layer-rename");
    ASSERT_TRUE(field && rename);
    EXPECT_EQ(field->text(), QStringLiteral("Red"));
    // Masked because the policy may hold further flags, such as focus by Tab; only the click flag
    // matters here.
    EXPECT_EQ(field->focusPolicy() & Qt::ClickFocus, Qt::ClickFocus);

    field->setFocus();
    // Selecting the old name first makes the typed text replace it instead of adding to it.
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral(" Sky "));
    // Gives the inspector a refresh in the middle of typing. The draft and the focus must survive
    // it, though the layer is still called "Red".
    settle();
    EXPECT_TRUE(field->hasFocus()) << "a refresh keeps the field being typed in";
    QTest::keyClick(field, Qt::Key_Return);
    settle();
    // " Sky " was typed: the spaces are trimmed from the layer's name, and the field shows the
    // trimmed name too.
    EXPECT_EQ(layer().name, QStringLiteral("Sky"));
    EXPECT_EQ(field->text(), QStringLiteral("Sky"));
    EXPECT_EQ(lastHistoryTitle(), L10n::string(QStringLiteral("imageEditor.history.layerRename")));

    // An unchanged name: no entry, no status.
    const std::size_t entries = historySize();
    // Emptied so that the check below proves this click wrote no status; a text left by the
    // earlier rename would blur that.
    viewModel->workspace.statusText = QString();
    QTest::mouseClick(rename, Qt::LeftButton);
    settle();
    EXPECT_EQ(historySize(), entries);
    EXPECT_TRUE(viewModel->workspace.statusText.get().isEmpty());

    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("Sea"));
    // The button follows the draft, so the draft is settled before the click.
    settle();
    QTest::mouseClick(rename, Qt::LeftButton);
    settle();
    EXPECT_EQ(layer().name, QStringLiteral("Sea"));

    // A blank draft: the button is off, Return reports and keeps the name.
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("   "));
    settle();
    EXPECT_FALSE(rename->isEnabled());
    // Return still reaches the field while the button is off, so the blank name has to be refused
    // on this path as well. The field drops the draft and goes back to "Sea".
    QTest::keyClick(field, Qt::Key_Return);
    settle();
    EXPECT_EQ(layer().name, QStringLiteral("Sea"));
    EXPECT_EQ(field->text(), QStringLiteral("Sea"));
    EXPECT_EQ(viewModel->workspace.statusText.get(),
              L10n::string(QStringLiteral("imageEditor.status.layerNameInvalid")));
}

TEST_F(InspectorWindow, TransformSteppersMakeOneUndoStepPerClick)
{
    test::fillSelectedLayers(*viewModel);
    settle();
    auto* x = find<ImageEditorInspectorValueStepper>("image-editor-transform-x");
    auto* width = find<ImageEditorInspectorValueStepper>("image-editor-transform-width");
    auto* height = find<ImageEditorInspectorValueStepper>("image-editor-transform-height");
    ASSERT_TRUE(x && width && height);
    EXPECT_EQ(x->shownValue(), 50);
    EXPECT_EQ(width->shownValue(), 200);

    // Undo steps and history entries are counted apart, and both from here on, so the test doesn't
    // depend on what the setup left in them.
    const std::size_t steps = viewModel->undoStack.size();
    const std::size_t entries = historySize();
    QTest::mouseClick(x->incrementButton(), Qt::LeftButton);
    settle();
    // Only x moves, from 50 to 51. The whole rectangle is compared, so a change of y or of the
    // size would fail as well.
    EXPECT_EQ(layer().frame, QRectF(51, 40, 200, 100));
    EXPECT_EQ(viewModel->undoStack.size(), steps + 1);
    EXPECT_EQ(historySize(), entries + 1);
    EXPECT_EQ(lastHistoryTitle(), L10n::string(QStringLiteral("imageEditor.history.layerTransformInspector")));

    // Unlocked, the height alone changes and the origin stays.
    QTest::mouseClick(height->incrementButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(layer().frame, QRectF(51, 40, 200, 101));
    // Puts the height back to 100, so the lock starts from 200 by 100. It also takes its undo step
    // off the stack, which the count below relies on.
    viewModel->undo();
    settle();

    QTest::mouseClick(find<QToolButton>("image-editor-transform-aspect-ratio-lock"), Qt::LeftButton);
    settle();
    EXPECT_TRUE(view->state().isTransformAspectRatioLocked);
    QTest::mouseClick(width->incrementButton(), Qt::LeftButton);
    settle();
    // The width goes to 201, and 201 * 100 / 200 is 100.5. The height is kept as a fraction and
    // not rounded.
    EXPECT_DOUBLE_EQ(layer().frame.height(), 100.5) << "the lock keeps the ratio";
    EXPECT_DOUBLE_EQ(height->shownValue(), 100.5);
    // Two steps remain: the x move and the locked width change. The height change was undone, and
    // turning the lock on adds no step.
    EXPECT_EQ(viewModel->undoStack.size(), steps + 2);

    // One undo for the width together with the height it carried along, one for the x move.
    viewModel->undo();
    viewModel->undo();
    settle();
    EXPECT_EQ(layer().frame, QRectF(50, 40, 200, 100));
    EXPECT_EQ(x->shownValue(), 50);
}

// A move the layer cannot take (its unlinked mask is past the image limits)
// leaves the undo and redo histories as they were.
TEST_F(InspectorWindow, ATransformStepperMoveThatFailsKeepsTheRedoHistory)
{
    test::fillSelectedLayers(*viewModel);
    viewModel->document.modify([&](ImageEditorDocument& document) {
        for (ImageEditorLayer& candidate : document.layers.editAll()) {
            if (candidate.id != layerID)
                continue;
            // A bitmap of one pixel is enough, because the image's size is given separately as
            // 40000 by 1. The mask is too wide without its pixels taking up memory.
            QImage mask(1, 1, QImage::Format_Grayscale8);
            mask.fill(Qt::white);
            candidate.mask = PlatformImage(QSizeF(40000, 1), mask);
            // Unlinked, the mask doesn't simply travel with the layer, so moving the layer has to
            // deal with the mask itself.
            candidate.isMaskLinked = false;
        }
    });
    auto* field = find<QLineEdit>("image-editor-layer-name-field");
    auto* x = find<ImageEditorInspectorValueStepper>("image-editor-transform-x");
    ASSERT_TRUE(field && x);
    field->setFocus();
    // A rename that is then undone leaves something to redo. It is a name change, so it doesn't
    // run into the mask.
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("Sky"));
    QTest::keyClick(field, Qt::Key_Return);
    settle();
    viewModel->undo();
    settle();
    const std::size_t steps = viewModel->undoStack.size();
    const std::size_t entries = historySize();
    // Without a redo at this point the last check would say nothing about the failed move.
    ASSERT_TRUE(viewModel->canRedo());

    QTest::mouseClick(x->incrementButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(layer().frame, QRectF(50, 40, 200, 100));
    // A move that recorded its step before failing would raise this count, and a new step would
    // normally also clear what can be redone.
    EXPECT_EQ(viewModel->undoStack.size(), steps);
    EXPECT_EQ(historySize(), entries);
    EXPECT_TRUE(viewModel->canRedo());
}

// The x and y steppers are in the list too: locked pixels stop the layer from being moved as well
// as resized.
TEST_F(InspectorWindow, LockedPixelsDisableEveryTransformStepper)
{
    test::fillSelectedLayers(*viewModel);
    ImageEditorDocument document = viewModel->document.get();
    document.layers.editBack().locksPixels = true;
    viewModel->document = std::move(document);
    settle();
    for (const char* name : {"image-editor-transform-x", "image-editor-transform-y", "image-editor-transform-width",
                             "image-editor-transform-height"})
        EXPECT_FALSE(find<QWidget>(name)->isEnabled()) << name;
}

TEST_F(InspectorWindow, GuideBoxesFlipTheirFlagsAndOnlyTheLockIsUndoable)
{
    auto* rulers = find<QCheckBox>("image-editor-guides-rulers");
    auto* locked = find<QCheckBox>("image-editor-guides-locked");
    ASSERT_TRUE(rulers && locked);
    // Read from the document and not assumed, so the test holds whichever way the rulers start.
    const bool rulersBefore = viewModel->document.get().areRulersVisible;
    EXPECT_EQ(rulers->isChecked(), rulersBefore);
    const std::size_t steps = viewModel->undoStack.size();
    rulers->click();
    settle();
    EXPECT_EQ(viewModel->document.get().areRulersVisible, !rulersBefore);
    EXPECT_EQ(rulers->isChecked(), !rulersBefore);
    // Showing rulers is a matter of the view, so the flag changes without an undo step; the guide
    // lock below does add one.
    EXPECT_EQ(viewModel->undoStack.size(), steps);

    locked->click();
    settle();
    EXPECT_TRUE(viewModel->document.get().areGuidesLocked);
    EXPECT_EQ(viewModel->undoStack.size(), steps + 1);
    EXPECT_EQ(lastHistoryTitle(), L10n::string(QStringLiteral("imageEditor.history.guidesLocking")));

    // A flag changed elsewhere shows at once.
    ImageEditorDocument document = viewModel->document.get();
    // Written straight into the document, past the check box. The box has to follow the document
    // and not just its own clicks.
    document.areRulersVisible = rulersBefore;
    viewModel->document = std::move(document);
    settle();
    EXPECT_EQ(rulers->isChecked(), rulersBefore);

    auto* clear = find<QWidget>("image-editor-guides-clear");
    EXPECT_FALSE(clear->isEnabled()) << "no guides yet";
    QTest::mouseClick(find<QWidget>("image-editor-guides-vertical-center"), Qt::LeftButton);
    settle();
    ASSERT_EQ(viewModel->document.get().guides.size(), 1u);
    // The middle of the 400 wide canvas.
    EXPECT_EQ(viewModel->document.get().guides.front().position, 200);
    EXPECT_TRUE(clear->isEnabled());
    EXPECT_EQ(find<QLabel>("image-editor-guides-summary")->text(),
              L10n::format(QStringLiteral("imageEditor.guides.summary"), qint64(1), qint64(0)));
}

// A document that arrives whole (a project or file opened into this
// window) replaces the canvas without a crop or resize: the readouts still
// show its size, and a later change that keeps the size keeps a stepped
// target.
TEST_F(InspectorWindow, DocumentSizeShowsTheSizeOfADocumentThatReplacedTheCanvas)
{
    // The two steppers are one from each pair of targets, image and canvas, so both pairs are seen
    // to follow the new size.
    auto* imageWidth = find<ImageEditorInspectorValueStepper>("image-editor-document-image-width");
    auto* canvasHeight = find<ImageEditorInspectorValueStepper>("image-editor-document-canvas-height");
    ASSERT_TRUE(imageWidth && canvasHeight);
    ImageEditorDocument opened = viewModel->document.get();
    opened.canvasSize = QSizeF(1600, 1000);
    viewModel->document = std::move(opened);
    settle();
    EXPECT_EQ(imageWidth->shownValue(), 1600);
    EXPECT_EQ(canvasHeight->shownValue(), 1000);

    // Sets a target of 1601 that isn't applied: the document stays 1600 wide.
    QTest::mouseClick(imageWidth->incrementButton(), Qt::LeftButton);
    settle();
    ImageEditorDocument renamed = viewModel->document.get();
    // Gives the window a new document with the same canvas size. If the readouts were reset on any
    // document change and not just on a change of size, the 1601 would fall back to 1600.
    renamed.layers.editBack().name = QStringLiteral("Renamed");
    viewModel->document = std::move(renamed);
    settle();
    EXPECT_EQ(imageWidth->shownValue(), 1601);
}

// Works in two stages: a stepper changes only a target in the readouts, and the resize button then
// applies the target to the document.
TEST_F(InspectorWindow, DocumentSizeSteppersSetTargetsAndTheButtonsApplyThem)
{
    auto* imageWidth = find<ImageEditorInspectorValueStepper>("image-editor-document-image-width");
    auto* canvasWidth = find<ImageEditorInspectorValueStepper>("image-editor-document-canvas-width");
    ASSERT_TRUE(imageWidth && canvasWidth);
    EXPECT_EQ(imageWidth->shownValue(), 400);
    const std::size_t steps = viewModel->undoStack.size();
    QTest::mouseClick(imageWidth->incrementButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(viewModel->readouts.targetImageWidth.get(), 401);
    EXPECT_EQ(viewModel->undoStack.size(), steps) << "stepping touches no document";
    QTest::mouseClick(find<QWidget>("image-editor-document-image-resize"), Qt::LeftButton);
    settle();
    // The height target was not stepped, so 300 stays: the image isn't scaled in proportion.
    EXPECT_EQ(viewModel->document.get().canvasSize, QSizeF(401, 300));
    EXPECT_EQ(canvasWidth->shownValue(), 401) << "the canvas targets follow";

    auto* anchor = find<QComboBox>("image-editor-document-canvas-anchor");
    anchor->setCurrentIndex(anchor->findData(int(ImageEditorCanvasAnchor::bottomRight)));
    // Setting the index from code doesn't emit activated(), which Qt keeps for a choice by the
    // user, so the test emits it to stand for the pick.
    emit anchor->activated(anchor->currentIndex());
    EXPECT_EQ(viewModel->readouts.selectedCanvasAnchor.get(), ImageEditorCanvasAnchor::bottomRight);
    // A copy, taken after the image resize and before the canvas resize, so that only the canvas
    // resize shows in the difference.
    const QRectF frame = layer().frame;
    for (int i = 0; i < 3; ++i)
        QTest::mouseClick(canvasWidth->incrementButton(), Qt::LeftButton);
    settle();
    QTest::mouseClick(find<QWidget>("image-editor-document-canvas-resize"), Qt::LeftButton);
    settle();
    // Three clicks from 401 give 404. The clicks aren't settled in between, so each must build on
    // the target and not on what a refresh showed.
    EXPECT_EQ(viewModel->document.get().canvasSize, QSizeF(404, 300));
    // The canvas grew by 404 - 401 = 3. Held at the right edge, the content gets the new space on
    // its left and x rises by 3.
    EXPECT_EQ(layer().frame.x(), frame.x() + 3) << "the bottom right anchor moves the content right";
}

TEST_F(InspectorWindow, FilterPickerSwitchesGroupsAndSlidersWriteOnlyWhenMoved)
{
    auto* picker = find<QComboBox>("image-editor-inspector-filter-picker");
    ASSERT_TRUE(picker);
    // Makes a pick as a user would: the item is found by the enum value in its data, and
    // activated() is emitted by hand because setting the index doesn't emit it.
    const auto choose = [&](ImageEditorFilter filter) {
        picker->setCurrentIndex(picker->findData(int(filter)));
        emit picker->activated(picker->currentIndex());
        settle();
    };
    QWidget* radiusRow = find<QWidget>("image-editor-filter-gaussian-blur-radius");
    EXPECT_TRUE(radiusRow->isVisible());
    auto* radius = radiusRow->findChild<ImageEditorInspectorStepSlider*>();
    // Steps the slider the way a key press does, through its action, and not by setting a value
    // from code.
    radius->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    settle();
    // The control is an optional that stays empty until the user moves the slider; until then the
    // slider shows a value resolved elsewhere. The wave amplitude below checks the empty side.
    ASSERT_TRUE(viewModel->filterControls.filterGaussianBlurRadius.get().has_value());
    EXPECT_NEAR(*viewModel->filterControls.filterGaussianBlurRadius.get(), 9.1, 1e-9);

    choose(ImageEditorFilter::wave);
    EXPECT_FALSE(radiusRow->isVisible());
    auto* amplitude = find<ImageEditorInspectorStepSlider>("image-editor-filter-wave-amplitude");
    EXPECT_TRUE(amplitude->isVisible()) << "the distortion section shows the wave group";
    EXPECT_FALSE(viewModel->filterControls.filterWaveAmplitudePercent.get().has_value())
        << "showing a resolved value stores nothing";

    choose(ImageEditorFilter::median);
    EXPECT_TRUE(find<QWidget>("image-editor-inspector-filter-intensity")->isVisible());
    // The groups must also go away: the wave row shown by the previous pick is hidden again.
    EXPECT_FALSE(amplitude->isVisible());

    choose(ImageEditorFilter::oilPaint);
    auto* lighting = find<QCheckBox>("image-editor-filter-oil-paint-lighting-enabled");
    lighting->click();
    settle();
    // One click turns lighting off, so it starts on. Shine depends on it and is disabled; radius
    // doesn't and stays usable.
    EXPECT_FALSE(viewModel->filterControls.filterOilPaintLightingEnabled.get());
    EXPECT_FALSE(find<QWidget>("image-editor-filter-oil-paint-shine")->isEnabled());
    EXPECT_TRUE(find<QWidget>("image-editor-filter-oil-paint-radius")->isEnabled());
}

// Builds the expected picker entries from the enum itself, in the order of allCases(), so a new
// case needs no change in the test. The enum needs both allCases() and a title() overload.
template <typename E>
QStringList caseTitles()
{
    QStringList titles;
    for (const E value : allCases<E>())
        titles.append(title(value));
    return titles;
}

// A choice's picker offers its cases by their titles, shows what its control
// holds and writes only when the user picks.
TEST_F(InspectorWindow, FilterChoicePickersShowAndWriteTheirControls)
{
    auto* filterPicker = find<QComboBox>("image-editor-inspector-filter-picker");
    ImageEditorFilterControlsState& controls = viewModel->filterControls;
    // held and hold pass the control's enum as an int, so that controls of different enum types
    // can share one loop. The int is the same value the picker stores as item data.
    const struct {
        ImageEditorFilter filter;
        const char* identifier;
        QStringList titles;
        std::function<int()> held;
        std::function<void(int)> hold;
    } cases[] = {
        {ImageEditorFilter::addNoise, "image-editor-filter-add-noise-distribution",
         caseTitles<ImageEditorAddNoiseDistribution>(), [&] { return int(controls.filterAddNoiseDistribution.get()); },
         [&](int v) { controls.filterAddNoiseDistribution = ImageEditorAddNoiseDistribution(v); }},
        {ImageEditorFilter::offset, "image-editor-filter-offset-undefined-area-mode",
         caseTitles<ImageEditorOffsetUndefinedAreaMode>(),
         [&] { return int(controls.filterOffsetUndefinedAreaMode.get()); },
         [&](int v) { controls.filterOffsetUndefinedAreaMode = ImageEditorOffsetUndefinedAreaMode(v); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.identifier);
        // The filter is picked first, because the choice's row is shown only for its own filter.
        filterPicker->setCurrentIndex(filterPicker->findData(int(c.filter)));
        emit filterPicker->activated(filterPicker->currentIndex());
        settle();
        auto* picker = find<QComboBox>(c.identifier);
        ASSERT_TRUE(picker);
        EXPECT_TRUE(picker->isVisible());
        QStringList shown;
        for (int i = 0; i < picker->count(); ++i)
            shown.append(picker->itemText(i));
        // Compares the order as well as the texts.
        EXPECT_EQ(shown, c.titles);
        EXPECT_EQ(picker->currentData().toInt(), c.held());

        // Held elsewhere: shown, nothing written back.
        const int last = picker->itemData(picker->count() - 1).toInt();
        c.hold(last);
        settle();
        EXPECT_EQ(picker->currentData().toInt(), last);

        const int first = picker->itemData(0).toInt();
        picker->setCurrentIndex(0);
        // The index was set on the line before, but the write to the control is expected from
        // activated() alone.
        emit picker->activated(0);
        settle();
        EXPECT_EQ(c.held(), first);
    }
}

// The two sliders share one stored amount and take turns: posterize shows the levels slider in
// place of the general one.
TEST_F(InspectorWindow, AdjustmentPickerSwapsTheAmountSliderAndThePosterizeLevels)
{
    auto* section = find<QWidget>("image-editor-inspector-adjustment");
    auto* picker = find<QComboBox>("image-editor-inspector-adjustment-picker");
    auto* amount = find<ImageEditorInspectorStepSlider>("image-editor-inspector-adjustment-amount");
    auto* levels = find<ImageEditorInspectorStepSlider>("image-editor-inspector-posterize-levels");
    ASSERT_TRUE(section && picker && amount && levels);
    EXPECT_TRUE(amount->isVisible());
    picker->setCurrentIndex(picker->findData(int(ImageEditorAdjustment::posterize)));
    emit picker->activated(picker->currentIndex());
    settle();
    EXPECT_FALSE(amount->isVisible());
    ASSERT_TRUE(levels->isVisible());
    EXPECT_EQ(levels->valueAtPosition(levels->value()), 4) << "an amount of 0 reads as 4 levels";
    // The slider runs on integer positions, so the level is converted to a position on writing and
    // back on reading. Passing 7 directly would mean position 7, not seven levels.
    levels->setValue(levels->positionOfValue(7));
    settle();
    EXPECT_EQ(viewModel->adjustmentControls.adjustmentValue.get(), 7);
    // Zero and not a baseline: the layer was added before the window opened, so nothing is on the
    // undo stack yet.
    EXPECT_EQ(viewModel->undoStack.size(), 0u) << "the controls change no document";
}

TEST_F(InspectorWindow, SummaryLineShowsTheLayerAndItsNameAsPlainText)
{
    auto* summary = find<QLabel>("image-editor-layer-value-summary");
    ASSERT_TRUE(summary);
    // A QLabel guesses the format of its text by default, so a layer name with tags in it could be
    // rendered as markup. Plain text has to be set for the name to show as typed.
    EXPECT_EQ(summary->textFormat(), Qt::PlainText);
    EXPECT_EQ(summary->toolTip().contains(QStringLiteral("X 50  Y 40  W 200  H 100")), true)
        << summary->toolTip().toStdString();
    auto* field = find<QLineEdit>("image-editor-layer-name-field");
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("<b>bold</b>"));
    QTest::keyClick(field, Qt::Key_Return);
    settle();
    // The tags are kept character by character in the name; nothing is stripped or escaped on the
    // way to the document or back to the field.
    EXPECT_EQ(layer().name, QStringLiteral("<b>bold</b>"));
    EXPECT_EQ(field->text(), QStringLiteral("<b>bold</b>"));
}

TEST_F(InspectorWindow, EachKindOfSelectedLayerShowsItsSections)
{
    ImageEditorTextContent text;
    text.text = QStringLiteral("Hello");
    text.fontSize = 20;
    const ImageEditorLayer textLayer = ImageEditorLayer::text(QStringLiteral("Words"), text, 10, 10);
    ImageEditorShapeContent path;
    path.kind = ImageEditorShapeKind::path;
    // Three points and no closed flag, so the path starts open and the section offers to close it.
    path.pathPoints = {QPointF(1, 1), QPointF(60, 5), QPointF(30, 50)};
    const ImageEditorLayer pathLayer = ImageEditorLayer::shape(QStringLiteral("Path"), path, QRectF(20, 20, 64, 64));
    const ImageEditorLayer adjustment = ImageEditorLayer::adjustmentLayer(
        QStringLiteral("Levels"), ImageEditorAdjustment::levels, {}, viewModel->document.get().canvasSize, 0);
    ImageEditorDocument document = viewModel->document.get();
    // The document gets copies, which keep their IDs. The constants above can therefore still be
    // used to select the layers.
    for (const ImageEditorLayer& l : {textLayer, pathLayer, adjustment})
        document.layers.push_back(l);
    viewModel->document = std::move(document);
    settle();
    ImageEditorPropertiesInspector* root = inspector();
    auto* summary = find<QLabel>("image-editor-layer-value-summary");
    auto* field = find<QLineEdit>("image-editor-layer-name-field");

    selectLayer(*viewModel, textLayer.id);
    settle();
    EXPECT_EQ(field->text(), QStringLiteral("Words"));
    EXPECT_TRUE(summary->toolTip().contains(QStringLiteral("Hello"))) << summary->toolTip().toStdString();
    EXPECT_EQ(find<QLineEdit>("image-editor-inspector-text-value")->text(), QStringLiteral("Hello"))
        << "the text settings mirror the selected text layer";
    EXPECT_FALSE(root->isSectionShown(Section::pathProperties));

    selectLayer(*viewModel, pathLayer.id);
    settle();
    EXPECT_TRUE(root->sectionFrame(Section::pathProperties)->isVisible());
    // Searches by title and ignores visibility, so it tells what a button is called and not
    // whether it can be seen.
    const auto hasButton = [&](const char* key) {
        for (auto* button : root->sectionFrame(Section::pathProperties)->findChildren<EditorButtonSurface*>()) {
            if (button->text() == L10n::string(QLatin1String(key)))
                return true;
        }
        return false;
    };
    EXPECT_TRUE(hasButton("imageEditor.action.pathClose"));
    ImageEditorDocument closing = viewModel->document.get();
    for (ImageEditorLayer& l : closing.layers.editAll()) {
        if (l.id == pathLayer.id) {
            ImageEditorLayerKind::Shape shape = *l.kind.get<ImageEditorLayerKind::Shape>();
            // Closing the path in the document, not with the button, shows that the title is taken
            // from the layer.
            shape.content.isPathClosed = true;
            l.kind = std::move(shape);
        }
    }
    viewModel->document = std::move(closing);
    settle();
    EXPECT_TRUE(hasButton("imageEditor.action.pathOpen")) << "one button, titled by the path's state";
    // Adds the text layer to the selection instead of replacing it. The path layer stays selected,
    // yet its section goes, as it needs a single layer.
    selectLayer(*viewModel, textLayer.id, false, true);
    settle();
    EXPECT_FALSE(root->sectionFrame(Section::pathProperties)->isVisible()) << "two layers selected";

    selectLayer(*viewModel, adjustment.id);
    settle();
    // Selecting an adjustment layer loads its kind into the picker, as the text layer's words were
    // loaded into the text field above.
    EXPECT_EQ(find<QComboBox>("image-editor-inspector-adjustment-picker")->currentData().toInt(),
              int(ImageEditorAdjustment::levels));
    EXPECT_EQ(summary->toolTip().contains(QStringLiteral("255")), true) << summary->toolTip().toStdString();
}

TEST_F(InspectorWindow, ThePenRowFollowsThePenAndTheSelectionRowsTheSelection)
{
    auto* pen = find<QWidget>("image-editor-inspector-pen-and-layer-commands");
    // A button that isn't found reads as not shown. The check after the pen is picked needs it to
    // be found and visible.
    const auto penButtonsShown = [&] {
        for (auto* button : pen->findChildren<EditorButtonSurface*>()) {
            if (button->text() == L10n::string(QStringLiteral("imageEditor.action.penCancel")))
                return button->isVisible();
        }
        return false;
    };
    EXPECT_FALSE(penButtonsShown());
    viewModel->tool.selectedTool = ImageEditorTool::pen;
    settle();
    EXPECT_TRUE(penButtonsShown());

    auto* selection = find<QWidget>("image-editor-inspector-selection-and-fill");
    auto* amount = find<QWidget>("image-editor-inspector-selection-modify-amount");
    const auto button = [&](const char* key) {
        for (auto* b : selection->findChildren<EditorButtonSurface*>()) {
            if (b->text() == L10n::string(QLatin1String(key)))
                return b;
        }
        // The cast is needed because both returns of the lambda must have the same type; a bare
        // nullptr would have its own type and not compile.
        return static_cast<EditorButtonSurface*>(nullptr);
    };
    EXPECT_FALSE(amount->isVisible());
    EXPECT_FALSE(button("imageEditor.action.invertSelection")->isVisible());
    // Reselect is shown even without a selection, but stays disabled while there is no earlier
    // selection to bring back; the rows that change a selection are hidden instead.
    EXPECT_TRUE(button("imageEditor.action.reselectSelection")->isVisible());
    EXPECT_FALSE(button("imageEditor.action.reselectSelection")->isEnabled());
    QTest::mouseClick(button("imageEditor.action.selectAll"), Qt::LeftButton);
    settle();
    EXPECT_TRUE(viewModel->document.get().selection.has_value());
    EXPECT_TRUE(amount->isVisible());
    EXPECT_TRUE(button("imageEditor.action.invertSelection")->isVisible());

    // New Adjustment Layer turns the adjustment controls into a layer; its
    // Update then shows.
    EXPECT_FALSE(button("imageEditor.action.layerAdjustmentUpdate")->isVisible());
    const auto layers = viewModel->document.get().layers.size();
    QTest::mouseClick(button("imageEditor.action.layerAdjustmentNew"), Qt::LeftButton);
    settle();
    ASSERT_EQ(viewModel->document.get().layers.size(), layers + 1);
    // The new layer is also the selected one, which is why its Update button shows right after
    // without another selection.
    EXPECT_TRUE(viewModel->document.get().selectedLayer()->adjustment().has_value());
    EXPECT_TRUE(button("imageEditor.action.layerAdjustmentUpdate")->isVisible());
}

TEST_F(InspectorWindow, SmartFilterCardsAddAFilterAndStepItsOpacity)
{
    auto* add = find<EditorButtonSurface>("image-editor-smart-filter-add");
    ASSERT_TRUE(add);
    // Waits instead of reading once, since the button may need more than one turn of the event
    // loop to be shown and enabled. A click on a hidden or disabled button would add nothing.
    ASSERT_TRUE(test::waitUntil([add] { return add->isVisible() && add->isEnabled(); }));
    const auto undo = viewModel->undoStack.size();
    QTest::mouseClick(add, Qt::LeftButton);
    settle();
    ASSERT_EQ(layer().smartFilters.size(), 1u);
    EXPECT_EQ(viewModel->undoStack.size(), undo + 1);

    // The names of a card's controls end in the filter's ID in upper case without braces. The ID
    // is made when the filter is added, so the name has to be put together here.
    const QString id = layer().smartFilters.front().id.toString(QUuid::WithoutBraces).toUpper();
    auto* opacity =
        view->findChild<ImageEditorInspectorValueStepper*>(QStringLiteral("image-editor-smart-filter-opacity-") + id);
    ASSERT_TRUE(opacity);
    ASSERT_TRUE(test::waitUntil([opacity] { return opacity->isVisible(); }));
    QTest::mouseClick(opacity->decrementButton(), Qt::LeftButton);
    settle();
    EXPECT_NEAR(layer().smartFilters.front().opacity, 0.95, 1e-9);
    // Two steps in all: one for adding the filter and one for a single click on its opacity.
    EXPECT_EQ(viewModel->undoStack.size(), undo + 2);
}

} // namespace
} // namespace nilt
