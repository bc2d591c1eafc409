// The navigator section through the real dock: the preview centres the
// canvas on a click, and a drag over the histogram selects a range.
#include "support/EventLoopSupport.h"
#include "support/RightDockBuilt.h"
#include "support/ViewModelTestSupport.h"

#include "editor/ImageEditorViewModel.h"
#include "editor/canvas/ImageEditorCanvasGeometry.h"
#include "editor/panels/ImageEditorHistogramChannel.h"
#include "editor/work/ImageEditorWorkerPools.h"
#include "panels/ImageEditorHistogramReadouts.h"
#include "canvas/ImageEditorZoomOperations.h"
#include "platform/L10n.h"
#include "ui/panels/navigator/ImageEditorHistogramSection.h"
#include "ui/panels/navigator/ImageEditorNavigatorPanel.h"
#include "ui/panels/navigator/ImageEditorNavigatorPreview.h"
#include "ui/workspace/EditorDockDisclosure.h"
#include "ui/assembly/ImageEditorRightDockColumn.h"
#include "ui/assembly/ImageEditorRootLayout.h"
#include "ui/workspace/ImageEditorView.h"
#include "workspace/panels/ImageEditorNavigatorGeometry.h"

#include "selection/channels/ImageEditorAlphaChannelOperations.h"
#include "ui/panels/channels/ImageEditorChannelsPanel.h"
#include "ui/panels/filters/ImageEditorQuickFilterPanel.h"
#include "ui/panels/history/ImageEditorHistoryPanel.h"
#include "ui/panels/lists/ImageEditorPanelListDropZone.h"
#include "ui/panels/paths/ImageEditorPathsPanel.h"
#include "workspace/panels/ImageEditorPanelListDrop.h"

#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QApplication>
#include <QScrollArea>
#include <QSemaphore>
#include <QThreadPool>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <memory>

namespace nilt {
namespace {

using test::settle;
using test::waitUntil;

// A shown 1400 × 1000 editor window over a 400 × 300 document, with the navigator section already
// open. A test builds one, waits for the right dock, finds widgets by object name, sends them
// input events and then compares the view state or the view model with what it expects. The view's
// initialiser reads viewModel, so viewModel must stay declared first; members are destroyed in
// reverse, so the view goes before the fixture's hold on its model.
struct DockFixture {
    std::shared_ptr<ImageEditorViewModel> viewModel = test::makeViewModel(QSizeF(400, 300));
    std::unique_ptr<ImageEditorView> view = std::make_unique<ImageEditorView>(viewModel, test::testDefaults());

    // The flags are set before the window is shown, so the dock is built with the navigator open
    // and no header has to be clicked. The constructor does not wait for the dock itself: each
    // test still waits on isRightDockBuilt before it looks for a widget.
    DockFixture()
    {
        viewModel->workspace.isNavigatorPanelVisible = true;
        view->updateState([](ImageEditorViewState& state) { state.isNavigatorDockExpanded = true; });
        view->resize(1400, 1000);
        view->show();
        settle();
    }
    // Searches the view's whole widget tree for a T with this object name. The result is null
    // while no such widget exists, which is why tests either assert on it or poll it with
    // waitUntil.
    template <typename T>
    T* find(const QString& name) const
    {
        return view->findChild<T*>(name);
    }
};

// Checks the click by going the other way: the clicked pixel becomes a canvas point, and the
// canvas geometry at the new offset must put that point at half the viewport's width and height.
TEST(DockPanelsUi, ClickingTheNavigatorCentresTheCanvasOnThatPoint)
{
    DockFixture f;
    ASSERT_TRUE(waitUntil([&] { return test::isRightDockBuilt(f.view); }));
    settle();
    auto* preview = f.find<ImageEditorNavigatorPreview>(QStringLiteral("image-editor-navigator-preview"));
    ASSERT_NE(preview, nullptr);
    ASSERT_TRUE(preview->isVisible());
    ImageEditorViewModel& vm = *f.viewModel;
    // The same 3 is handed to canvasRect below; the two must agree, or the expected position is
    // worked out for another zoom.
    vm.tool.zoom = 3;
    settle();

    const QSizeF canvas = vm.document.get().canvasSize;
    const QRectF drawn = ImageEditorNavigatorGeometry::previewRect(canvas, preview->size());
    // A quarter of the way in from the top left is about (100, 75) on the 400 × 300 canvas, well
    // away from its centre at (200, 150), so a view that merely stayed centred would fail.
    const QPoint click = drawn.topLeft().toPoint() + QPoint(int(drawn.width() / 4), int(drawn.height() / 4));
    QTest::mouseClick(preview, Qt::LeftButton, {}, click);
    settle();
    // The canvas reports its own viewport; the clicked point sits at its centre.
    const QSizeF viewport = vm.tool.canvasViewportSize.get();
    // Until the canvas has reported a size, half the viewport means nothing, so the test stops
    // here rather than compare with zero.
    ASSERT_GT(viewport.width(), 0);
    // The whole-pixel click is converted, not the ideal quarter point; rounding would otherwise
    // cost more than the 1e-6 allowed below. The result can be dereferenced because the click lies
    // inside the drawn canvas; in the letterbox bars it is nullopt.
    const QPointF target = *ImageEditorNavigatorGeometry::canvasPoint(click, drawn, canvas);
    const QRectF shown = ImageEditorCanvasGeometry::canvasRect(canvas, viewport, 3, vm.tool.canvasOffset.get());
    const QPointF centre = ImageEditorCanvasGeometry::viewPoint(target, shown, canvas);
    EXPECT_NEAR(centre.x(), viewport.width() / 2, 1e-6);
    EXPECT_NEAR(centre.y(), viewport.height() / 2, 1e-6);

    // The letterbox bar beside the drawn canvas does nothing.
    const QSizeF before = vm.tool.canvasOffset.get();
    // One pixel in at half height falls in a bar as long as the preview is wider in proportion
    // than the 4:3 canvas, which puts the bars at left and right.
    QTest::mouseClick(preview, Qt::LeftButton, {}, QPoint(1, preview->height() / 2));
    settle();
    EXPECT_EQ(vm.tool.canvasOffset.get(), before);
}

// Closed or hidden at start, the navigator, history, filter, hotspot and
// slice sections make their panels when first opened, and show them as they
// always did.
TEST(DockPanelsUi, TheClosedSectionsPanelsAreMadeWhenTheirSectionsFirstOpen)
{
    // DockFixture is not used because it opens the navigator before showing the window, and this
    // test needs the section still closed.
    std::shared_ptr<ImageEditorViewModel> viewModel = test::makeViewModel(QSizeF(400, 300));
    ImageEditorView view(viewModel, test::testDefaults());
    // Makes the section available in the dock without expanding it; the header click further down
    // does that.
    viewModel->workspace.isNavigatorPanelVisible = true;
    view.resize(1400, 1000);
    view.show();
    ASSERT_TRUE(waitUntil([&] { return test::isRightDockBuilt(view); }));
    settle();
    auto* column = view.findChild<ImageEditorRightDockColumn*>();
    ASSERT_NE(column, nullptr);
    // A section that started open would already have its panel, so the null checks below depend on
    // these defaults.
    ASSERT_FALSE(view.state().isHistoryDockExpanded || view.state().isFiltersDockExpanded);
    EXPECT_EQ(view.findChild<ImageEditorNavigatorPanel*>(), nullptr);
    EXPECT_EQ(column->historyPanel(), nullptr);
    EXPECT_EQ(column->quickFilterPanel(), nullptr);
    EXPECT_EQ(column->hotspotPanel(), nullptr) << "hidden with its panel";
    EXPECT_EQ(column->slicePanel(), nullptr);

    using Section = ImageEditorRightDockColumn::Section;
    // The click goes to the section's real header, so the path from the header through the view
    // state to the making of the panel is covered.
    QTest::mouseClick(column->section(Section::navigator)->header(), Qt::LeftButton);
    settle();
    ASSERT_TRUE(view.state().isNavigatorDockExpanded);
    auto* preview = view.findChild<ImageEditorNavigatorPreview*>(QStringLiteral("image-editor-navigator-preview"));
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->isVisible());
    // The column's accessor and a search of the widget tree must give the same panel, so the one
    // the column holds is the one in the window.
    EXPECT_EQ(column->navigatorPanel(), view.findChild<ImageEditorNavigatorPanel*>());

    // Both headers are clicked with no settle between them, so the two openings are pending
    // together and each must still yield its own panel.
    QTest::mouseClick(column->section(Section::history)->header(), Qt::LeftButton);
    QTest::mouseClick(column->section(Section::filters)->header(), Qt::LeftButton);
    settle();
    ASSERT_NE(column->historyPanel(), nullptr);
    EXPECT_TRUE(column->historyPanel()->isVisible());
    EXPECT_NE(view.findChild<QWidget*>(QStringLiteral("image-editor-history-summary")), nullptr);
    ASSERT_NE(column->quickFilterPanel(), nullptr);
    EXPECT_TRUE(column->quickFilterPanel()->isVisible());
    auto* filterScroll = view.findChild<QScrollArea*>(QStringLiteral("image-editor-quick-filter-scroll"));
    ASSERT_NE(filterScroll, nullptr);
    // The scroll area may not be squeezed below the height its panel asks for, or the filters
    // would be cut off inside the section.
    EXPECT_GE(filterScroll->minimumHeight(), column->quickFilterPanel()->sizeHint().height());
}

// On a canvas past a frame's worth of pixels, the navigator's first opening
// samples the composite for its histogram on a worker: on the window's
// thread it was some 20 ms of the opening's turn at 4096 × 4096.
TEST(DockPanelsUi, TheNavigatorsFirstOpeningSamplesALargeCompositeOnAWorker)
{
    std::shared_ptr<ImageEditorViewModel> viewModel = test::makeViewModel(QSizeF(2400, 2400));
    ImageEditorView view(viewModel, test::testDefaults());
    viewModel->workspace.isNavigatorPanelVisible = true;
    view.resize(1400, 1000);
    view.show();
    // The composite must be cached before the section opens, so that there is something for the
    // opening to sample.
    ASSERT_TRUE(waitUntil([&] { return test::isRightDockBuilt(view) && viewModel->cachedCurrentImage; }));
    settle();
    // A sample kept from start-up would make the checks below meaningless, so its absence is a
    // precondition.
    ASSERT_FALSE(keepsCompositeHistogramSample(*viewModel));
    // The workers held busy until the opening's turns are over.
    QThreadPool& workers = ImageEditorWorkerPools::fileReads();
    // Starts with no permits, so a task that calls acquire blocks until release is called below.
    QSemaphore release;
    // One blocking task for each thread the pool may run fills it; a job queued after them has to
    // wait its turn.
    for (int i = 0; i < workers.maxThreadCount(); ++i)
        workers.start([&release] { release.acquire(); });

    auto* column = view.findChild<ImageEditorRightDockColumn*>();
    ASSERT_NE(column, nullptr);
    QTest::mouseClick(column->section(ImageEditorRightDockColumn::Section::navigator)->header(), Qt::LeftButton);
    settle();
    // The panel exists although the sampling job cannot have run yet: opening the section does not
    // wait for the histogram.
    ASSERT_NE(column->navigatorPanel(), nullptr);
    EXPECT_FALSE(keepsCompositeHistogramSample(*viewModel)) << "sampled on the window's thread";
    // Gives one permit to each blocked task, the same count as the loop above started, so that the
    // pool is free to run the queued sampling.
    release.release(workers.maxThreadCount());

    ASSERT_TRUE(waitUntil([&] { return keepsCompositeHistogramSample(*viewModel); }));
    settle();
    auto* pixels = view.findChild<QLabel*>(QStringLiteral("image-editor-info-pixel-count"));
    ASSERT_NE(pixels, nullptr);
    // The label has to follow the late result as well; a cache filled without a refresh would
    // leave the old count on screen.
    EXPECT_EQ(pixels->text(), histogramPixelCountText(histogramSummary(*viewModel)));
    // Without this, the comparison above would also hold if both sides described an empty summary.
    EXPECT_NE(histogramSummary(*viewModel), ImageEditorHistogramSummary::empty());
}

TEST(DockPanelsUi, DraggingOverTheHistogramSelectsARangeAndShowsItsTotals)
{
    DockFixture f;
    ASSERT_TRUE(waitUntil([&] { return test::isRightDockBuilt(f.view); }));
    settle();
    auto* chart = f.find<ImageEditorHistogramChart>(QStringLiteral("image-editor-histogram-chart"));
    auto* probe = f.find<QLabel>(QStringLiteral("image-editor-histogram-probe"));
    ASSERT_NE(chart, nullptr);
    ASSERT_NE(probe, nullptr);
    // The chart keeps 4 points free at each side and shares the rest among 32 bins. At a width of
    // 136 a bin is 4 points wide, and xOf(5) gives 4 + 5.5 × 4 = 26, the middle of bin 5.
    const double binWidth = (chart->width() - 8) / 32.0;
    const auto xOf = [&](int bin) { return int(4 + (bin + 0.5) * binWidth); };
    const int y = chart->height() / 2;
    // The press fixes the anchor at bin 5 and the drag runs leftwards. The release comes at bin 2,
    // past the last move at bin 3, so the release position itself must count as the end.
    QTest::mousePress(chart, Qt::LeftButton, {}, QPoint(xOf(5), y));
    QTest::mouseMove(chart, QPoint(xOf(3), y));
    QTest::mouseRelease(chart, Qt::LeftButton, {}, QPoint(xOf(2), y));
    settle();
    const ImageEditorViewState& state = f.view->state();
    EXPECT_FALSE(state.isHistogramRangeDragging);
    // The state keeps the ends in the order they were dragged, 5 then 2; putting them in ascending
    // order is left to whoever reads the range.
    EXPECT_EQ(state.histogramRangeAnchorBinIndex, 5);
    EXPECT_EQ(state.histogramRangeEndBinIndex, 2);
    // Bins are 8 levels wide, so bins 2 to 5 cover levels 2 × 8 = 16 to 5 × 8 + 7 = 47. No counted
    // pixel lies there, hence the zero count and share.
    EXPECT_EQ(probe->text(), L10n::format(QStringLiteral("imageEditor.histogram.rangeProbe"), 16, 47, 0, 0.0));
}

TEST(DockPanelsUi, TheNavigatorsSegmentsAreCheckableGlyphButtonsThatChooseTheirCase)
{
    DockFixture f;
    ASSERT_TRUE(waitUntil([&] { return test::isRightDockBuilt(f.view); }));
    settle();
    for (const char* prefix : {"image-editor-histogram-source-", "image-editor-histogram-channel-",
                               "image-editor-info-color-sampler-mode-", "image-editor-info-color-sampler-size-"}) {
        int found = 0;
        // The buttons are found by the prefix of their object names, so one added to a group later
        // is held to the same rules without a change here.
        for (const QToolButton* button : f.view->findChildren<QToolButton*>()) {
            if (!button->objectName().startsWith(QLatin1String(prefix)))
                continue;
            ++found;
            EXPECT_TRUE(button->isCheckable()) << button->objectName().toStdString();
            EXPECT_TRUE(button->autoRaise()) << button->objectName().toStdString();
            EXPECT_EQ(button->focusPolicy(), Qt::NoFocus) << button->objectName().toStdString();
            EXPECT_FALSE(button->toolTip().isEmpty()) << button->objectName().toStdString();
            // Assistive tools read the accessible name, so it must carry the same words as the
            // tool tip.
            EXPECT_EQ(button->accessibleName(), button->toolTip()) << button->objectName().toStdString();
        }
        // A renamed prefix would match no button and let the inner checks pass unseen; a choice
        // also needs two segments at least.
        EXPECT_GE(found, 2) << prefix;
    }
    auto* luminance = f.find<QToolButton>(QStringLiteral("image-editor-histogram-channel-")
                                          + toString(ImageEditorHistogramChannel::luminance));
    ASSERT_NE(luminance, nullptr);
    luminance->click();
    settle();
    // The click must reach the model, and the button must then show the model's choice as checked.
    EXPECT_EQ(f.viewModel->readouts.selectedHistogramChannel.get(), ImageEditorHistogramChannel::luminance);
    EXPECT_TRUE(luminance->isChecked());
}

// Types into a row's name field and presses Return, as a user renames.
void renameWithReturn(QLineEdit* field, const QString& text)
{
    field->setFocus();
    // With the old name selected, the typed text replaces it instead of being added to it.
    field->selectAll();
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Return);
    settle();
}

TEST(DockPanelsUi, ASnapshotIsRenamedWithReturnAndTheFieldShowsTheStoredName)
{
    DockFixture f;
    f.viewModel->workspace.isHistoryPanelVisible = true;
    f.view->updateState([](ImageEditorViewState& state) { state.isHistoryDockExpanded = true; });
    ASSERT_TRUE(waitUntil([&] { return test::isRightDockBuilt(f.view); }));
    // The snapshot is made after the dock is built, so its row has to appear in a history section
    // that is already open.
    f.viewModel->createHistorySnapshot();
    settle();
    const QUuid id = f.viewModel->documentLevel.namedHistorySnapshots.get().front().id;
    // Row widgets carry their item's id in the object name, so the name can be formed once the
    // snapshot exists.
    const QString name = QStringLiteral("image-editor-history-snapshot-name-") + ImageEditorPanelListDrop::payload(id);
    ASSERT_TRUE(waitUntil([&] { return f.find<QLineEdit>(name) != nullptr; }));
    QLineEdit* field = f.find<QLineEdit>(name);
    // The steps of renameWithReturn are written out here because the stored name is checked
    // between the typing and the Return.
    field->setFocus();
    field->selectAll();
    // The spaces at both ends must be gone from the stored name and from the field once Return is
    // pressed.
    QTest::keyClicks(field, QStringLiteral("  Before retouch  "));
    EXPECT_NE(f.viewModel->documentLevel.namedHistorySnapshots.get().front().name, QStringLiteral("Before retouch"))
        << "typing alone does not rename";
    QTest::keyClick(field, Qt::Key_Return);
    settle();
    EXPECT_EQ(f.viewModel->documentLevel.namedHistorySnapshots.get().front().name, QStringLiteral("Before retouch"));
    // The field is looked up again because the list may have made its rows anew after the rename;
    // the earlier pointer is not relied on.
    ASSERT_TRUE(waitUntil([&] { return f.find<QLineEdit>(name) != nullptr; }));
    EXPECT_EQ(f.find<QLineEdit>(name)->text(), QStringLiteral("Before retouch"));
}

TEST(DockPanelsUi, AnAlphaChannelIsRenamedWithReturnInTheChannelsTab)
{
    DockFixture f;
    ASSERT_TRUE(waitUntil([&] { return test::isRightDockBuilt(f.view); }));
    ImageEditorAlphaChannelOperations::createBlankAlphaChannel(*f.viewModel);
    f.view->updateState(
        [](ImageEditorViewState& state) { state.selectedLayerPanelTab = ImageEditorLayerPanelTab::channels; });
    settle();
    const QUuid id = f.viewModel->document.get().alphaChannels.front().id;
    const QString name = QStringLiteral("image-editor-channels-name-") + ImageEditorPanelListDrop::payload(id);
    // The row's field exists once the channels tab has been shown and its list filled, so the test
    // polls for it before typing.
    ASSERT_TRUE(waitUntil([&] { return f.find<QLineEdit>(name) != nullptr; }));
    renameWithReturn(f.find<QLineEdit>(name), QStringLiteral("Sky mask"));
    EXPECT_EQ(f.viewModel->document.get().alphaChannels.front().name, QStringLiteral("Sky mask"));
}

TEST(DockPanelsUi, DroppingASavedPathOnAZoneMovesItAndClearsTheHighlight)
{
    DockFixture f;
    ASSERT_TRUE(waitUntil([&] { return test::isRightDockBuilt(f.view); }));
    ImageEditorDocument document = f.viewModel->document.get();
    for (const char* name : {"A", "B", "C"}) {
        ImageEditorSavedPath path;
        // Each path needs an id of its own: the drop zone's object name and the dragged text are
        // both made from it.
        path.id = QUuid::createUuid();
        path.name = QString::fromLatin1(name);
        document.savedPaths.push_back(path);
    }
    // The document is edited as a copy and put back in one assignment, so the view model sees a
    // single change with all three paths.
    f.viewModel->document = std::move(document);
    f.view->updateState(
        [](ImageEditorViewState& state) { state.selectedLayerPanelTab = ImageEditorLayerPanelTab::paths; });
    settle();
    // A copy of the order before the drop, so paths[0] and paths[2] still mean A and C after the
    // list has changed.
    const auto paths = f.viewModel->document.get().savedPaths;
    const QString zoneName =
        QStringLiteral("image-editor-paths-drop-above-") + ImageEditorPanelListDrop::payload(paths[0].id);
    ASSERT_TRUE(waitUntil([&] { return f.find<ImageEditorPanelListDropZone>(zoneName) != nullptr; }));
    ImageEditorPanelListDropZone* zone = f.find<ImageEditorPanelListDropZone>(zoneName);

    QMimeData data;
    data.setText(ImageEditorPanelListDrop::payload(paths[2].id));
    // The events are sent straight to the zone, with no real drag running. sendEvent delivers at
    // once, so the highlight can be checked without a settle.
    QDragEnterEvent enter(QPoint(2, 2), Qt::MoveAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(zone, &enter);
    EXPECT_TRUE(f.view->state().targetedSavedPathDropTarget.has_value());
    QDropEvent drop(QPointF(2, 2), Qt::MoveAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(zone, &drop);
    settle();
    EXPECT_FALSE(f.view->state().targetedSavedPathDropTarget) << "the zone goes back to clear";
    QString order;
    for (const auto& path : f.viewModel->document.get().savedPaths)
        order += path.name;
    // C was dropped on the zone above A, so A, B, C becomes C, A, B.
    EXPECT_EQ(order, QStringLiteral("CAB"));

    // Text that is no row id lights the zone but moves nothing.
    const std::size_t entries = f.viewModel->document.get().history.size();
    QMimeData other;
    // The text ends in a valid path id but has another list's prefix before it, so the whole text
    // must be matched, not its tail.
    other.setText(QStringLiteral("nilt-layer-comp:move:") + ImageEditorPanelListDrop::payload(paths[1].id));
    // The move may have rebuilt the rows and their zones, so the zone above A is looked up again
    // before it is used.
    zone = f.find<ImageEditorPanelListDropZone>(zoneName);
    QDropEvent ignored(QPointF(2, 2), Qt::MoveAction, &other, Qt::LeftButton, {});
    QApplication::sendEvent(zone, &ignored);
    settle();
    // An unchanged history length is the sign that the refused drop made no edit.
    EXPECT_EQ(f.viewModel->document.get().history.size(), entries);
    EXPECT_FALSE(f.view->state().targetedSavedPathDropTarget);
}

} // namespace
} // namespace nilt
