// The inspector's remaining blocks in a whole editor window, driven through
// their widgets: the document's quick transform row and the corner controls
// of a rectangle shape.
#include "support/EditorViewFixture.h"
#include "support/EventLoopSupport.h"
#include "support/IdleLoopSupport.h"
#include "support/ViewModelTestSupport.h"

#include "document/ImageEditorShapeContent.h"
#include "document/ImageEditorTextContent.h"
#include "editor/ImageEditorViewModel.h"
#include "platform/L10n.h"
#include "ui/assembly/ImageEditorRightDockColumn.h"
#include "ui/assembly/ImageEditorRootLayout.h"
#include "ui/inspector/ImageEditorInspectorFigmaSections.h"
#include "ui/inspector/ImageEditorInspectorShapeSection.h"
#include "ui/inspector/ImageEditorInspectorValueStepper.h"
#include "ui/inspector/ImageEditorPropertiesInspector.h"
#include "ui/inspector/ImageEditorShapeStyleSection.h"
#include "ui/workspace/EditorButtonSurface.h"
#include "ui/workspace/EditorDockDisclosure.h"
#include "ui/workspace/ImageEditorView.h"
#include "workspace/state/ImageEditorViewState.h"

#include <QAbstractEventDispatcher>
#include <QCheckBox>
#include <QChildEvent>
#include <QLineEdit>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <utility>

namespace nilt {
namespace {

using test::settle;

class InspectorRestWindow : public ::testing::Test, public test::EditorViewFixture {
protected:
    InspectorRestWindow() { open(); }

    const ImageEditorLayer* layer(const QUuid& id) const { return findLayer(id); }
    EditorButtonSurface* buttonTitled(QWidget* within, const char* key) const
    {
        for (auto* button : within->findChildren<EditorButtonSurface*>()) {
            if (button->text() == L10n::string(QLatin1String(key)))
                return button;
        }
        ADD_FAILURE() << key;
        return nullptr;
    }
};

TEST_F(InspectorRestWindow, QuickTransformButtonsTurnAndMirrorTheWholeDocument)
{
    ImageEditorLayer pixels = ImageEditorLayer::make(QStringLiteral("Red"), QSizeF(200, 100));
    pixels.image = test::ViewModelFixture::image(200, 100, Qt::red);
    pixels.frame = QRectF(10, 20, 200, 100);
    // Nothing selected: the row acts on the document all the same.
    const QUuid id = addLayer(pixels, false);
    ImageEditorTextContent words;
    words.text = QStringLiteral("Hello wide text");
    ImageEditorLayer text = ImageEditorLayer::textLayer(QStringLiteral("Hello"), words, words.measuredSize());
    text.frame = QRectF(QPointF(20, 200), words.measuredSize());
    const QUuid textID = addLayer(text, false);
    auto* row = find<QWidget>(QStringLiteral("image-editor-inspector-quick-transform"));
    ASSERT_TRUE(row);
    EXPECT_TRUE(row->isVisible());
    EditorButtonSurface* rotate = buttonTitled(row, "imageEditor.action.rotateClockwise");
    EditorButtonSurface* flipH = buttonTitled(row, "imageEditor.action.flipH");
    EditorButtonSurface* flipV = buttonTitled(row, "imageEditor.action.flipV");
    ASSERT_TRUE(rotate && flipH && flipV);

    const std::size_t entries = historySize();
    QTest::mouseClick(rotate, Qt::LeftButton);
    settle();
    EXPECT_EQ(viewModel->document.get().canvasSize, QSizeF(300, 400));
    EXPECT_EQ(layer(id)->frame, QRectF(180, 10, 100, 200));
    EXPECT_EQ(lastHistoryTitle(), L10n::string(QStringLiteral("imageEditor.history.rotateClockwise")));
    // The text turns with the canvas: same words on one line, in the turned box.
    const std::optional<ImageEditorTextContent> turned = layer(textID)->textContent();
    ASSERT_TRUE(turned);
    EXPECT_EQ(turned->text, words.text);
    EXPECT_EQ(turned->quarterTurns, 1);
    EXPECT_EQ(layer(textID)->frame.size(), words.measuredSize().transposed());
    QTest::mouseClick(rotate, Qt::LeftButton);
    settle();
    EXPECT_EQ(viewModel->document.get().canvasSize, QSizeF(400, 300));

    QTest::mouseClick(flipH, Qt::LeftButton);
    QTest::mouseClick(flipV, Qt::LeftButton);
    settle();
    EXPECT_EQ(viewModel->document.get().canvasSize, QSizeF(400, 300));
    EXPECT_EQ(historySize(), entries + 4);
    EXPECT_EQ(lastHistoryTitle(), L10n::string(QStringLiteral("imageEditor.history.flipVertical")));
}

TEST_F(InspectorRestWindow, CornerControlsEditOneSelectedRectangle)
{
    ImageEditorShapeContent content;
    content.cornerRadius = 12;
    content.cornerSmoothing = 0.5;
    const QUuid id = addLayer(ImageEditorLayer::shape(QStringLiteral("Box"), content, QRectF(0, 0, 80, 60)));
    test::fillSelectedLayers(*viewModel);
    settle();
    auto* independent = find<QCheckBox>(QStringLiteral("image-editor-shape-independent-corners"));
    auto* radius = find<ImageEditorInspectorValueStepper>(QStringLiteral("image-editor-shape-corner-radius"));
    auto* smoothing = find<ImageEditorInspectorValueStepper>(QStringLiteral("image-editor-shape-corner-smoothing"));
    auto* topRight = find<ImageEditorInspectorValueStepper>(QStringLiteral("image-editor-shape-corner-topRight"));
    ASSERT_TRUE(independent && radius && smoothing && topRight);
    ASSERT_TRUE(radius->isVisible());
    EXPECT_FALSE(topRight->isVisible());
    EXPECT_EQ(radius->shownValue(), 12);
    EXPECT_EQ(radius->maximum(), 30) << "half the shorter side";
    EXPECT_EQ(smoothing->shownValue(), 50);

    const std::size_t entries = historySize();
    QTest::mouseClick(smoothing->incrementButton(), Qt::LeftButton);
    settle();
    EXPECT_DOUBLE_EQ(layer(id)->kind.get<ImageEditorLayerKind::Shape>()->content.cornerSmoothing, 0.51);
    EXPECT_EQ(lastHistoryTitle(), L10n::string(QStringLiteral("imageEditor.history.shapeCornerSmoothing")));

    independent->click();
    settle();
    ASSERT_TRUE(topRight->isVisible());
    EXPECT_FALSE(radius->isVisible());
    EXPECT_EQ(topRight->shownValue(), 12);
    EXPECT_EQ(topRight->titleText(),
              L10n::format(QStringLiteral("imageEditor.properties.shapeCornerValue"),
                           L10n::string(QStringLiteral("imageEditor.properties.shapeCorner.topRight")),
                           std::int64_t(12)));
    for (int i = 0; i < 8; ++i)
        QTest::mouseClick(topRight->incrementButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(topRight->shownValue(), 20);
    EXPECT_EQ(historySize(), entries + 2 + 8) << "one entry per click";

    independent->click();
    settle();
    EXPECT_TRUE(radius->isVisible());
    EXPECT_EQ(radius->shownValue(), 12) << "the top-left radius becomes the uniform one";

    // A second selected layer hides the corner group.
    ImageEditorDocument document = viewModel->document.get();
    ImageEditorLayer other = ImageEditorLayer::shape(QStringLiteral("Other"), content, QRectF(0, 0, 40, 40));
    document.layers.push_back(other);
    document.selectedLayerIDs = {id, other.id};
    viewModel->document = std::move(document);
    settle();
    EXPECT_FALSE(radius->isVisible());
    EXPECT_FALSE(independent->isVisible());
}

TEST_F(InspectorRestWindow, TextBoxControlsActOnTheSelectedParagraphLayers)
{
    ImageEditorTextContent fixed;
    fixed.text = QStringLiteral("A few words that wrap in a narrow box");
    fixed.fontSize = 24;
    fixed.point = QPointF(4, 4);
    fixed.boxWidth = 80;
    fixed.boxHeight = 30;
    ImageEditorTextContent autoHeight = fixed;
    autoHeight.boxHeight = 0;
    const QUuid autoID = addLayer(ImageEditorLayer::text(QStringLiteral("Auto"), autoHeight, 10, 10), false);
    const QUuid fixedID = addLayer(ImageEditorLayer::text(QStringLiteral("Fixed"), fixed, 10, 100));
    auto* autoToggle = find<QCheckBox>(QStringLiteral("image-editor-text-box-auto-height"));
    auto* truncate = find<QCheckBox>(QStringLiteral("image-editor-text-box-truncate-overflow"));
    auto* vertical = find<QComboBox>(QStringLiteral("image-editor-text-box-vertical-alignment"));
    auto* overflow = find<QLabel>(QStringLiteral("image-editor-text-box-overflow"));
    QWidget* section = find<QWidget>(QStringLiteral("image-editor-inspector-text"));
    ASSERT_TRUE(autoToggle && truncate && vertical && overflow && section);
    EditorButtonSurface* fitContent = buttonTitled(section, "imageEditor.action.textBoxFitContent");
    EditorButtonSurface* toPoint = buttonTitled(section, "imageEditor.action.textConvertToPoint");
    EditorButtonSurface* toParagraph = buttonTitled(section, "imageEditor.action.textConvertToParagraph");
    ASSERT_TRUE(fitContent && toPoint && toParagraph);

    // One fixed box whose wrapped text is taller than 30.
    EXPECT_TRUE(autoToggle->isEnabled());
    EXPECT_FALSE(autoToggle->isChecked());
    EXPECT_TRUE(truncate->isEnabled());
    EXPECT_TRUE(vertical->isEnabled());
    EXPECT_TRUE(overflow->isVisible());
    EXPECT_TRUE(fitContent->isEnabled());
    EXPECT_TRUE(toPoint->isEnabled());
    EXPECT_FALSE(toParagraph->isEnabled());

    const std::size_t entries = historySize();
    vertical->activated(vertical->findData(int(ImageEditorTextVerticalAlignment::bottom)));
    settle();
    EXPECT_EQ(layer(fixedID)->textContent()->verticalAlignment, ImageEditorTextVerticalAlignment::bottom);
    EXPECT_EQ(viewModel->textTool.selectedTextVerticalAlignment.get(), ImageEditorTextVerticalAlignment::bottom);
    EXPECT_EQ(lastHistoryTitle(), L10n::string(QStringLiteral("imageEditor.history.textBoxVerticalAlignment")));

    QTest::mouseClick(fitContent, Qt::LeftButton);
    settle();
    const ImageEditorTextContent fitted = *layer(fixedID)->textContent();
    EXPECT_EQ(fitted.boxHeight, fitted.measuredHeight());
    EXPECT_GT(fitted.boxHeight, 30);
    EXPECT_EQ(layer(fixedID)->frame.topLeft(), QPointF(10, 100)) << "the box grows down and right";
    EXPECT_EQ(layer(fixedID)->frame.size(), fitted.measuredSize());
    EXPECT_FALSE(overflow->isVisible());
    EXPECT_FALSE(fitContent->isEnabled());

    // Both selected: one auto, one fixed, so the toggle reads off; on
    // changes only the fixed one, in one entry.
    ImageEditorDocument document = viewModel->document.get();
    document.selectedLayerIDs = {autoID, fixedID};
    viewModel->document = std::move(document);
    settle();
    EXPECT_FALSE(autoToggle->isChecked());
    const ImageEditorLayer autoBefore = *layer(autoID);
    autoToggle->click();
    settle();
    EXPECT_EQ(layer(fixedID)->textContent()->boxHeight, 0);
    EXPECT_EQ(*layer(autoID), autoBefore);
    EXPECT_TRUE(autoToggle->isChecked());
    EXPECT_EQ(historySize(), entries + 3);

    QTest::mouseClick(toPoint, Qt::LeftButton);
    settle();
    EXPECT_EQ(layer(autoID)->textContent()->boxWidth, 0);
    EXPECT_EQ(layer(fixedID)->textContent()->boxWidth, 0);
    EXPECT_EQ(viewModel->workspace.statusText.get(),
              L10n::format(QStringLiteral("imageEditor.status.textConvertedToPoint"), std::int64_t(2)));
    EXPECT_FALSE(autoToggle->isEnabled());
    EXPECT_TRUE(toParagraph->isEnabled());
}

TEST_F(InspectorRestWindow, PathRowsStrokeFillAndSelectFromTheSelectedPath)
{
    ImageEditorLayer below = ImageEditorLayer::make(QStringLiteral("Below"), QSizeF(400, 300));
    below.image = test::ViewModelFixture::image(400, 300, Qt::transparent);
    const QUuid belowID = addLayer(below, false);
    ImageEditorShapeContent square;
    square.kind = ImageEditorShapeKind::path;
    square.isPathClosed = true;
    for (QPointF p : {QPointF(0, 0), QPointF(50, 0), QPointF(50, 50), QPointF(0, 50)})
        square.pathAnchors.push_back({QPointF(20, 20) + p, std::nullopt, std::nullopt});
    addLayer(ImageEditorLayer::shape(QStringLiteral("Path"), square, QRectF(0, 0, 400, 300)));
    auto* section = find<QWidget>(QStringLiteral("image-editor-inspector-path-properties"));
    ASSERT_TRUE(section);
    ASSERT_TRUE(section->isVisible());
    EXPECT_TRUE(buttonTitled(section, "imageEditor.action.pathOpen")) << "a closed path offers to open";
    EditorButtonSurface* fill = buttonTitled(section, "imageEditor.action.pathFill");
    EditorButtonSurface* select = buttonTitled(section, "imageEditor.action.pathSelection");
    ASSERT_TRUE(fill && select);
    ASSERT_TRUE(fill->isEnabled());

    const QImage before = layer(belowID)->image.bitmap;
    QTest::mouseClick(fill, Qt::LeftButton);
    settle();
    EXPECT_NE(layer(belowID)->image.bitmap, before) << "the path is painted into the layer below";
    QTest::mouseClick(select, Qt::LeftButton);
    settle();
    EXPECT_TRUE(viewModel->document.get().selection.has_value());

    auto* anchor = find<QWidget>(QStringLiteral("image-editor-path-anchor-coordinates"));
    auto* anchorX = find<ImageEditorInspectorValueStepper>(QStringLiteral("image-editor-path-anchor-x"));
    ASSERT_TRUE(anchor && anchorX);
    EXPECT_FALSE(anchor->isVisible());
    viewModel->readouts.selectedPathAnchorIndex = 1;
    settle();
    EXPECT_TRUE(anchor->isVisible());
    EXPECT_EQ(anchorX->titleText(),
              L10n::format(QStringLiteral("imageEditor.properties.pathAnchorXValue"), std::int64_t(70)));
}

TEST_F(InspectorRestWindow, FigmaSectionsShowTheImportedFillAndComponentProperties)
{
    using Section = ImageEditorPropertiesInspector::Section;
    auto* inspector = find<ImageEditorPropertiesInspector>(QStringLiteral("image-editor-properties-inspector"));
    ASSERT_TRUE(inspector);
    ImageEditorLayer plain = ImageEditorLayer::make(QStringLiteral("Plain"), QSizeF(20, 20));
    const QUuid plainID = addLayer(plain);
    EXPECT_FALSE(inspector->isSectionShown(Section::figmaImageFill));
    EXPECT_FALSE(inspector->isSectionShown(Section::figmaComponentProperties));

    ImageEditorLayer imported = ImageEditorLayer::make(QStringLiteral("Card"), QSizeF(20, 20));
    imported.niltFigma.edit().niltFigmaImageFill = NiltFigmaImageFillMetadata{};
    imported.niltFigma.edit().niltFigmaImageFill->imageReference = QStringLiteral("<img src=/etc/passwd>");
    imported.niltFigma.edit().niltFigmaImageFill->scaleMode = QStringLiteral("FILL");
    imported.niltFigma.edit().niltFigmaComponentProperties[QStringLiteral("Label")] = {
        QStringLiteral("TEXT"), QStringLiteral("Buy"), {}};
    imported.niltFigma.edit().niltFigmaComponentProperties[QStringLiteral("Shown")] = {
        QStringLiteral("BOOLEAN"), QStringLiteral("true"), {}};
    const QUuid importedID = addLayer(imported);
    ASSERT_TRUE(inspector->isSectionShown(Section::figmaImageFill));
    ASSERT_TRUE(inspector->isSectionShown(Section::figmaComponentProperties));
    auto* reference = find<QLabel>(QStringLiteral("image-editor-figma-image-fill-reference"));
    ASSERT_TRUE(reference);
    EXPECT_EQ(reference->textFormat(), Qt::PlainText) << "names from files are never rich text";

    auto* text = find<QLineEdit>(QStringLiteral("image-editor-figma-property-text-Label"));
    auto* shown = find<QCheckBox>(QStringLiteral("image-editor-figma-property-boolean-Shown"));
    ASSERT_TRUE(text && shown);
    EXPECT_EQ(text->text(), QStringLiteral("Buy"));
    EXPECT_TRUE(shown->isChecked());

    // A draft lives until another layer is selected.
    text->setFocus();
    text->selectAll();
    QTest::keyClicks(text, QStringLiteral("Sell"));
    settle();
    const auto draft = [this] { return view->state().figmaComponentPropertyDrafts.at(QStringLiteral("Label")); };
    EXPECT_EQ(draft(), QStringLiteral("Sell"));
    const auto select = [this](const QUuid& id) {
        ImageEditorDocument document = viewModel->document.get();
        document.selectedLayerID = id;
        document.selectedLayerIDs = {id};
        viewModel->document = std::move(document);
        settle();
    };
    select(plainID);
    select(importedID);
    EXPECT_EQ(draft(), QStringLiteral("Buy"));
    EXPECT_EQ(text->text(), QStringLiteral("Buy"));
}

// Notes whether the shape section came into its frame with its style block
// already made.
class ShapeSectionArrivalWatch final : public QObject {
public:
    bool arrived = false;
    bool cameWithStyle = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::ChildAdded) {
            if (auto* section =
                    qobject_cast<ImageEditorInspectorShapeSection*>(static_cast<QChildEvent*>(event)->child())) {
                arrived = true;
                cameWithStyle = section->findChild<ImageEditorShapeStyleSection*>() != nullptr;
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

// Made in idle moments, the shape section leaves its style block, the larger
// half of it, to a moment of its own; a shape layer shows the block as ever.
TEST(InspectorIdleParts, TheShapeSectionsStyleBlockIsAnIdlePartOfItsOwn)
{
    test::EditorViewFixture f;
    f.open(test::EditorViewFixture::Properties::asTheyStart);
    auto* inspector = f.find<ImageEditorPropertiesInspector>(QStringLiteral("image-editor-properties-inspector"));
    ASSERT_TRUE(inspector);
    ShapeSectionArrivalWatch watch;
    inspector->sectionFrame(ImageEditorPropertiesInspector::Section::shapeAndLayout)->installEventFilter(&watch);
    ASSERT_TRUE(test::waitIdleUntil([&] { return inspector->partsToMake() == 0; }));
    EXPECT_TRUE(watch.arrived);
    EXPECT_FALSE(watch.cameWithStyle);

    f.addLayer(ImageEditorLayer::shape(QStringLiteral("Box"), ImageEditorShapeContent{}, QRectF(0, 0, 80, 60)));
    f.view->updateState([](ImageEditorViewState& state) { state.isPropertiesDockExpanded = true; });
    ASSERT_TRUE(test::waitIdleUntil([&] { return inspector->sectionsToOpen() == 0; }));
    auto* style = inspector->sectionContent(ImageEditorPropertiesInspector::Section::shapeAndLayout)
                      ->findChild<ImageEditorShapeStyleSection*>();
    ASSERT_TRUE(style);
    EXPECT_TRUE(style->isVisible());
}

// Follows a waiting loop turn by turn (a turn starts as the loop says it is
// about to wait): the inspector's parts made in turns in which the window
// painted, and the most made in one turn. Every other turn starts with a
// paint of the canvas asked for, as a dock showing and resizing the canvas
// leaves one to the turn after its layout.
class IdlePartTurnWatch final : public QObject {
public:
    IdlePartTurnWatch(const ImageEditorPropertiesInspector& inspector, QWidget& window, QWidget& canvas)
        : inspector_(inspector),
          partsToMake_(inspector.partsToMake())
    {
        window.installEventFilter(this);
        connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this, [this, &canvas] {
            endTurn();
            if (++turns_ % 2 == 0)
                canvas.update();
        });
    }

    void endTurn()
    {
        const int made = std::exchange(partsToMake_, inspector_.partsToMake()) - partsToMake_;
        if (painted_)
            partsMadeInAPaintedTurn += made;
        mostPartsInATurn = std::max(mostPartsInATurn, made);
        painted_ = false;
    }

    int partsMadeInAPaintedTurn = 0;
    int mostPartsInATurn = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::UpdateRequest)
            painted_ = true;
        return QObject::eventFilter(watched, event);
    }

private:
    const ImageEditorPropertiesInspector& inspector_;
    int partsToMake_;
    int turns_ = 0;
    bool painted_ = false;
};

// The inspector of `f` opened as it starts, with parts still to make in
// idle moments; nullptr when it has none left.
ImageEditorPropertiesInspector* inspectorWithPartsLeft(test::EditorViewFixture& f)
{
    f.open(test::EditorViewFixture::Properties::asTheyStart);
    auto* inspector = f.find<ImageEditorPropertiesInspector>(QStringLiteral("image-editor-properties-inspector"));
    return inspector && inspector->partsToMake() > 2 ? inspector : nullptr;
}

// The loop says it is about to wait at the start of every turn, a paint
// still queued or not: a part asked for then ran in the pass that painted.
TEST(InspectorIdleParts, APartIsMadeInATurnOfItsOwnNeverInOneThatPaints)
{
    test::EditorViewFixture f;
    ImageEditorPropertiesInspector* inspector = inspectorWithPartsLeft(f);
    ASSERT_TRUE(inspector) << "an inspector with parts left to make";
    IdlePartTurnWatch watch(*inspector, *f.surface()->window(), *f.surface());
    ASSERT_TRUE(test::waitIdleUntil([&] { return inspector->partsToMake() == 0; }));
    watch.endTurn();
    EXPECT_EQ(watch.partsMadeInAPaintedTurn, 0);
    EXPECT_EQ(watch.mostPartsInATurn, 1);
}

// Each part is laid out in an idle turn after the one that makes it: left
// owed, the hidden sections' widgets were all sent their move and resize
// events at once by the first picture taken of the window, some 500 at a
// large open.
TEST(InspectorIdleParts, APartsWidgetsAreOwedNoGeometryOnceMade)
{
    test::EditorViewFixture f;
    ImageEditorPropertiesInspector* inspector = inspectorWithPartsLeft(f);
    ASSERT_TRUE(inspector) << "an inspector with parts left to make";
    ASSERT_FALSE(inspector->isVisible());
    int widgets = 0;
    const auto owed = [&] {
        widgets = 0;
        int owing = 0;
        for (int section = 0; section < ImageEditorPropertiesInspector::sectionCount; ++section) {
            QWidget* frame = inspector->sectionFrame(ImageEditorPropertiesInspector::Section(section));
            for (const QWidget* widget : frame->findChildren<QWidget*>()) {
                ++widgets;
                owing +=
                    widget->testAttribute(Qt::WA_PendingMoveEvent) || widget->testAttribute(Qt::WA_PendingResizeEvent);
            }
        }
        return owing;
    };
    ASSERT_TRUE(test::waitIdleUntil([&] { return inspector->partsToMake() == 0; }));
    test::waitIdleUntil([&] { return owed() == 0; }, 3000);
    ASSERT_GT(widgets, 100);
    EXPECT_EQ(owed(), 0) << "of " << widgets << " widgets";
}

// A turn whose queued work took more than a sliver of the frame before the
// part came up (the right dock coming in shows and places its rows on the
// turn the first part is asked for) leaves the part to a later turn.
TEST(InspectorIdleParts, APartWaitsOutATurnAlreadyBusyWithOtherWork)
{
    test::EditorViewFixture f;
    ImageEditorPropertiesInspector* inspector = inspectorWithPartsLeft(f);
    ASSERT_TRUE(inspector) << "an inspector with parts left to make";
    // The first eight turns watched are busy.
    constexpr int busyTurns = 8;
    int turnsStarted = 0;
    int partsMadeInBusyTurns = 0;
    int partsToMake = inspector->partsToMake();
    QObject watch;
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, &watch, [&] {
        const int made = std::exchange(partsToMake, inspector->partsToMake()) - partsToMake;
        if (turnsStarted > 0 && turnsStarted <= busyTurns)
            partsMadeInBusyTurns += made;
        if (++turnsStarted > busyTurns)
            return;
        // Queued ahead of the part, as a turn's other work is.
        QMetaObject::invokeMethod(
            &watch,
            [] {
                QElapsedTimer busy;
                busy.start();
                while (busy.elapsed() < 5) {}
            },
            Qt::QueuedConnection);
    });
    ASSERT_TRUE(test::waitIdleUntil([&] { return turnsStarted > busyTurns; }));
    EXPECT_EQ(partsMadeInBusyTurns, 0);
    ASSERT_TRUE(test::waitIdleUntil([&] { return inspector->partsToMake() == 0; }));
}

// The Properties section of `f`'s dock opened by a click on its header while
// its inspector has every part still to make, as just after a window comes
// up; the turns after the click run, but no idle one.
ImageEditorPropertiesInspector* openedBeforeItsIdleParts(test::EditorViewFixture& f)
{
    ImageEditorPropertiesInspector* inspector = inspectorWithPartsLeft(f);
    if (!inspector || inspector->partsToMake() < ImageEditorPropertiesInspector::sectionCount)
        return nullptr;
    ImageEditorRightDockColumn* dock = f.view->rootLayout()->rightDockColumn();
    QTest::mouseClick(dock->section(ImageEditorRightDockColumn::Section::properties)->header(), Qt::LeftButton);
    settle();
    return inspector->isVisible() ? inspector : nullptr;
}

// Which sections show, top first.
std::vector<bool> shownSections(const ImageEditorPropertiesInspector& inspector)
{
    std::vector<bool> shown;
    for (int section = 0; section < ImageEditorPropertiesInspector::sectionCount; ++section)
        shown.push_back(inspector.sectionFrame(ImageEditorPropertiesInspector::Section(section))->isVisible());
    return shown;
}

// Opened before its idle parts ran, the inspector made all of them in the
// turn that opened it, some 75 ms; it makes those the dock shows, and the
// rest in the idle turns after, to the same sections it shows once made.
TEST(InspectorOpening, OpensWithTheSectionsInSightAndTheRestInTheTurnsAfter)
{
    test::EditorViewFixture f;
    ImageEditorPropertiesInspector* inspector = openedBeforeItsIdleParts(f);
    ASSERT_TRUE(inspector) << "an inspector opened with every part to make";
    const int made = ImageEditorPropertiesInspector::sectionCount + 1 - inspector->partsToMake();
    EXPECT_LE(made, 8);
    EXPECT_GT(inspector->sectionsToOpen(), 0);

    ASSERT_TRUE(test::waitIdleUntil([&] { return inspector->sectionsToOpen() == 0 && inspector->partsToMake() == 0; }));
    for (int section = 0; section < ImageEditorPropertiesInspector::sectionCount; ++section) {
        const auto named = ImageEditorPropertiesInspector::Section(section);
        EXPECT_EQ(inspector->sectionFrame(named)->isVisible(), inspector->isSectionShown(named)) << section;
    }
    // The same as a window whose idle turns made every part before it opened.
    test::EditorViewFixture made_first;
    made_first.open(test::EditorViewFixture::Properties::expanded);
    EXPECT_EQ(shownSections(*inspector),
              shownSections(*made_first.view->rootLayout()->rightDockColumn()->propertiesInspector()));
}

// A scroll of the dock down the inspector opens the sections it reaches
// before the idle turns do.
TEST(InspectorOpening, AScrollOfTheDockOpensTheSectionsItReaches)
{
    test::EditorViewFixture f;
    ImageEditorPropertiesInspector* inspector = openedBeforeItsIdleParts(f);
    ASSERT_TRUE(inspector) << "an inspector opened with every part to make";
    const int toOpen = inspector->sectionsToOpen();
    ASSERT_GT(toOpen, 0);
    QScrollBar* bar = f.view->rootLayout()->rightDock()->verticalScrollBar();
    bar->setValue(bar->maximum());
    EXPECT_LT(inspector->sectionsToOpen(), toOpen);
}

} // namespace
} // namespace nilt
