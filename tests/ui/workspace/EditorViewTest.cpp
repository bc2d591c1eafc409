// The root view of an editor window: its state, areas, keys and sheets,
// driven through the view as the window would.
#include "layers/LayerStack.h"
#include "support/EventLoopSupport.h"
#include "support/IdleLoopSupport.h"
#include "support/RightDockBuilt.h"
#include "support/ViewModelTestSupport.h"

#include "app/NiltDocumentWindowMetadata.h"

#include "editor/ImageEditorViewModel.h"

#include "app/NiltExternalDocumentOpenCoordinator.h"
#include "layers/ImageEditorLayerCompDefaults.h"
#include "panels/ImageEditorInfoReadouts.h"
#include "platform/L10n.h"
#include "ui/assembly/ImageEditorRightDockColumn.h"
#include "ui/assembly/ImageEditorRootLayout.h"
#include "ui/controls/ImageEditorColorPanel.h"
#include "ui/inspector/ImageEditorPropertiesInspector.h"
#include "ui/panels/layers/ImageEditorLayerList.h"
#include "ui/panels/layers/ImageEditorLayerRow.h"
#include "ui/panels/layers/ImageEditorLayersPanel.h"
#include "ui/workspace/EditorDockDisclosure.h"
#include "ui/workspace/ImageEditorKeyboardShortcutMonitor.h"
#include "ui/workspace/ImageEditorView.h"
#include "ui/workspace/ImageEditorViewSheets.h"

#include <QColorDialog>
#include <QDialog>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace nilt {
namespace {

using test::settle;
using test::waitUntil;

// One editor view in a window of its own.
struct ViewFixture {
    std::shared_ptr<ImageEditorViewModel> viewModel = test::makeViewModel(QSizeF(400, 300));
    std::unique_ptr<ImageEditorView> view = std::make_unique<ImageEditorView>(viewModel, test::testDefaults());

    // Settled, unless the test must act before any turn runs: the dock
    // mounts itself a moment after the view first shows, which a loaded
    // machine's turns of the show can outlast.
    explicit ViewFixture(bool settled = true)
    {
        view->resize(1400, 900);
        view->show();
        if (settled)
            settle();
    }
    ImageEditorRootLayout& layout() const { return *view->rootLayout(); }
};

void keyClick(ImageEditorView& view, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget* target = view.window()->focusWidget() ? view.window()->focusWidget() : &view;
    QTest::keyClick(target, key, modifiers);
    settle();
}

TEST(EditorView, ANewWindowStartsWithTheFixedDockSectionsWhateverOtherWindowsShow)
{
    ViewFixture first;
    first.view->updateState([](ImageEditorViewState& state) {
        state.isLayersDockExpanded = false;
        state.isHistoryDockExpanded = true;
        state.layerSearchQuery = QStringLiteral("sky");
    });
    ViewFixture second;
    const ImageEditorViewState& state = second.view->state();
    EXPECT_TRUE(state.isLayersDockExpanded && state.isHotspotsDockExpanded && state.isSlicesDockExpanded);
    EXPECT_FALSE(state.isNavigatorDockExpanded || state.isHistoryDockExpanded || state.isFiltersDockExpanded
                 || state.isPropertiesDockExpanded);
    EXPECT_TRUE(state.layerSearchQuery.isEmpty());
    EXPECT_EQ(&second.view->viewModel(), second.viewModel.get());
}

TEST(EditorView, TheCompCaptureDefaultsAreSharedByEveryWindowAndReadTrueWhenAbsent)
{
    UserDefaults& defaults = test::testDefaults();
    defaults.remove(QString::fromLatin1(ImageEditorLayerCompCaptureDefaults::capturesPositionKey));
    ViewFixture first;
    ViewFixture second;
    EXPECT_TRUE(second.view->defaultLayerCompCapturesPosition());
    first.view->setDefaultLayerCompCapturesPosition(false);
    EXPECT_FALSE(second.view->defaultLayerCompCapturesPosition());
    EXPECT_FALSE(ImageEditorLayerCompCaptureDefaults::capturesPosition(defaults));
    first.view->setDefaultLayerCompCapturesPosition(true);
}

TEST(EditorView, TheRightDockIsBuiltAMomentAfterTheFirstShowingAndStays)
{
    QElapsedTimer clock;
    clock.start();
    ViewFixture f;
    if (clock.elapsed() < ImageEditorView::rightDockMountDelayMs) {
        EXPECT_FALSE(f.view->state().isRightDockMounted);
        EXPECT_EQ(f.layout().rightDock(), nullptr);
    }
    // Built on the refresh after the turn that mounts it.
    ASSERT_TRUE(waitUntil([&] { return test::isRightDockBuilt(*f.view); }));
    // Read and shown on the turns after the one that builds it.
    EXPECT_TRUE(waitUntil([&] { return f.layout().rightDock()->isVisible(); }));
    EXPECT_EQ(f.layout().rightDock()->width(), 384);
    EXPECT_EQ(f.layout().rightDock()->objectName(), QStringLiteral("image-editor-right-dock"));

    // Hiding every panel removes the dock and its divider; one panel back
    // brings it back at once.
    auto& workspace = f.viewModel->workspace;
    for (Published<bool>* flag :
         {&workspace.isNavigatorPanelVisible, &workspace.isHistoryPanelVisible, &workspace.isLayersPanelVisible,
          &workspace.isPropertiesPanelVisible, &workspace.isHotspotsPanelVisible, &workspace.isSlicesPanelVisible})
        flag->set(false);
    settle();
    EXPECT_FALSE(f.layout().rightDock()->isVisible());
    EXPECT_FALSE(f.layout().rightDockDivider()->isVisible());
    workspace.isHistoryPanelVisible = true;
    settle();
    EXPECT_TRUE(f.layout().rightDock()->isVisible());
    EXPECT_TRUE(f.view->state().isRightDockMounted);
    // The section opens through the view's flag.
    EditorDockDisclosure* history = f.layout().rightDockColumn()->section(ImageEditorRightDockColumn::Section::history);
    EXPECT_TRUE(history->isVisible());
    QTest::mouseClick(history->header(), Qt::LeftButton);
    EXPECT_TRUE(f.view->state().isHistoryDockExpanded);
}

// Mounting the dock with its Properties section closed leaves the
// inspector's sections to the moments the event loop would wait; opening
// the section makes the rest at once and shows what applies.
TEST(EditorView, TheDockLeavesAClosedPropertiesInspectorsSectionsToIdleMoments)
{
    ViewFixture f;
    ASSERT_FALSE(f.view->state().isPropertiesDockExpanded);
    ASSERT_TRUE(waitUntil([&] { return f.layout().rightDockColumn() != nullptr; }));
    ImageEditorPropertiesInspector* inspector = f.layout().rightDockColumn()->propertiesInspector();
    ASSERT_NE(inspector, nullptr);
    const int left = inspector->partsToMake();
    EXPECT_GT(left, ImageEditorPropertiesInspector::sectionCount / 2) << "not on the turn that mounts the dock";
    // A loop that waits for events makes them while it would wait.
    EXPECT_TRUE(test::waitIdleUntil([&] { return inspector->partsToMake() < left - 1; }));

    f.view->updateState([](ImageEditorViewState& state) { state.isPropertiesDockExpanded = true; });
    settle();
    EXPECT_TRUE(inspector->isVisible());
    EXPECT_TRUE(inspector->sectionFrame(ImageEditorPropertiesInspector::Section::layerHeader)->isVisible());
    // Opened, it makes what is left in the idle moments after.
    EXPECT_TRUE(test::waitIdleUntil([&] { return inspector->partsToMake() == 0 && inspector->sectionsToOpen() == 0; }));
}

// The dock is built, has its layers listed once (each further refresh
// applied every row it had made again), and shows, a turn each, so that
// neither the list's rows nor the window's layout and paint with the dock
// are the building turn's too.
TEST(EditorView, TheDockIsBuiltListsItsLayersOnceAndShowsInTurnsOfTheirOwn)
{
    ViewFixture f(false);
    ASSERT_EQ(f.layout().rightDockColumn(), nullptr);
    f.view->updateState([](ImageEditorViewState& state) { state.isRightDockMounted = true; });
    QCoreApplication::sendPostedEvents();
    ImageEditorRightDockColumn* column = f.layout().rightDockColumn();
    ASSERT_NE(column, nullptr);
    const ImageEditorLayerList* list = column->layersPanel()->list();
    EXPECT_EQ(list->refreshCount(), 0u) << "the turn that builds the dock";
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(list->refreshCount(), 1u) << "the turn that reads it";
    EXPECT_FALSE(f.layout().rightDock()->isVisible());
    EXPECT_FALSE(f.layout().rightDockDivider()->isVisible());
    settle();
    EXPECT_TRUE(f.layout().rightDock()->isVisible());
    EXPECT_TRUE(f.layout().rightDockDivider()->isVisible());
    // What the list shows is the document's layers, the selected one's row among them.
    const ImageEditorDocument& document = f.viewModel->document.get();
    EXPECT_EQ(list->shownLayerIDs().size(), document.layers.size());
    ASSERT_NE(list->row(document.selectedLayerID.value_or(QUuid())), nullptr);
    EXPECT_TRUE(list->row(*document.selectedLayerID)->isVisible());
}

// The dock comes in at the size it settles at, whatever changed in it while
// it was hidden: it decided its bar from its panels' sizes of before and put
// it right only turns later, a bar over nothing and every panel a bar
// narrower meanwhile, or panels cut off without a bar.
TEST(EditorView, TheDockShowsAtTheSizeItSettlesAtFromItsFirstTurn)
{
    // The window holds the dock's first sections, not its navigator and
    // history open besides.
    ViewFixture f(false);
    f.view->updateState([](ImageEditorViewState& state) { state.isRightDockMounted = true; });
    const auto dock = [&] { return f.layout().rightDock(); };
    const auto showTurnByTurn = [&] {
        for (int turn = 0; turn < 10 && !(dock() && dock()->isVisible()); ++turn)
            QCoreApplication::sendPostedEvents();
    };
    const auto expectSettledShape = [&](const char* when) {
        ASSERT_TRUE(dock() && dock()->isVisible()) << when;
        const QSize shownSize = dock()->widget()->size();
        const bool shownBar = dock()->verticalScrollBar()->isVisible();
        settle();
        EXPECT_EQ(shownSize.width(), dock()->widget()->width()) << when;
        EXPECT_EQ(shownSize.height(), dock()->widget()->height()) << when;
        EXPECT_EQ(shownBar, dock()->verticalScrollBar()->isVisible()) << when;
    };
    showTurnByTurn();
    expectSettledShape("built");

    // Hidden with every panel, the navigator and history opened meanwhile.
    auto& workspace = f.viewModel->workspace;
    for (Published<bool>* flag :
         {&workspace.isNavigatorPanelVisible, &workspace.isHistoryPanelVisible, &workspace.isLayersPanelVisible,
          &workspace.isPropertiesPanelVisible, &workspace.isHotspotsPanelVisible, &workspace.isSlicesPanelVisible})
        flag->set(false);
    settle();
    ASSERT_FALSE(dock()->isVisible());
    f.view->updateState([](ImageEditorViewState& state) {
        state.isNavigatorDockExpanded = true;
        state.isHistoryDockExpanded = true;
    });
    settle();
    workspace.isNavigatorPanelVisible = true;
    workspace.isHistoryPanelVisible = true;
    workspace.isLayersPanelVisible = true;
    showTurnByTurn();
    expectSettledShape("shown again");
}

// A dock built among many layers makes, as it mounts, only the rows its
// list's least height shows: before its first layout it assumed a tall list
// and made rows a short dock never showed. Once laid out, every row in view
// is there, and rows around the view follow.
TEST(EditorView, TheDockMountingAmongManyLayersMakesOnlyTheRowsItsListMustShow)
{
    test::LayerStack stack;
    std::vector<QByteArray> names;
    for (int i = 0; i < 300; ++i)
        names.push_back(QByteArray("L") + QByteArray::number(i));
    for (const QByteArray& name : names)
        stack.add(name.constData());
    std::shared_ptr<ImageEditorViewModel> viewModel = test::makeViewModel(QSizeF(400, 300));
    ImageEditorDocument document = viewModel->document.get();
    document.layers = stack.layers;
    viewModel->document = std::move(document);
    // Mounted here before the window shows: the mount delay its showing
    // starts ran out, on a busy machine, within the turns that settled the
    // window, and the dock was built and laid out before the count was read.
    auto view = std::make_unique<ImageEditorView>(viewModel, test::testDefaults());
    view->resize(1400, 900);
    view->updateState([](ImageEditorViewState& state) { state.isRightDockMounted = true; });
    view->show();
    // The turns that build the dock and read it.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents();
    ImageEditorRightDockColumn* column = view->rootLayout()->rightDockColumn();
    ASSERT_NE(column, nullptr);
    const ImageEditorLayerList* list = column->layersPanel()->list();
    const std::size_t madeOnMount = list->madeRowCount();
    settle();
    const auto rowOf = [&](std::size_t index) { return list->row(list->shownLayerIDs()[index]); };
    ASSERT_EQ(list->shownLayerIDs().size(), 300u);
    ASSERT_TRUE(rowOf(0) && rowOf(1));
    const int pitch = rowOf(1)->y() - rowOf(0)->y();
    ASSERT_GT(pitch, 0);
    EXPECT_GE(madeOnMount, 1u);
    EXPECT_LE(madeOnMount, std::size_t(list->minimumHeight() / pitch + 1));
    const auto inView = std::size_t((list->viewport()->height() + pitch - 1) / pitch);
    for (std::size_t i = 0; i < inView; ++i) {
        ASSERT_NE(rowOf(i), nullptr) << "row " << i;
        EXPECT_TRUE(rowOf(i)->isVisible()) << "row " << i;
    }
    EXPECT_GT(list->madeRowCount(), inView);
}

// The colour panel's dialog waits for its first use: the window's colour
// wells reach for the panel as they are made, and a click on one shows the
// dialog with the well's colour.
TEST(EditorView, TheColourPanelsDialogIsMadeWhenAWellFirstOpensIt)
{
    ImageEditorColorPanel& panel = ImageEditorColorPanel::shared();
    // Shown once, the dialog stays for the process.
    if (panel.isDialogMade() && panel.dialog()->windowHandle())
        GTEST_SKIP() << "an earlier test of this process opened the panel";
    ViewFixture f;
    EXPECT_FALSE(panel.isDialogMade());
    f.viewModel->colors.foregroundColor = RGBAColor{1, 0, 0, 1};
    settle();
    auto* well = f.view->findChild<QWidget*>(QStringLiteral("image-editor-foreground-color-well"));
    ASSERT_NE(well, nullptr);
    QTest::mouseClick(well, Qt::LeftButton);
    settle();
    ASSERT_TRUE(panel.isDialogMade());
    EXPECT_TRUE(panel.dialog()->isVisible());
    EXPECT_EQ(panel.dialog()->currentColor(), QColor(255, 0, 0));
    panel.close();
    settle();
}

TEST(EditorView, WithEveryOptionalAreaHiddenOnlyTheTopBarAndCanvasColumnRemain)
{
    ViewFixture f;
    auto& workspace = f.viewModel->workspace;
    workspace.isOptionsBarVisible = false;
    workspace.areToolsPanelVisible = false;
    workspace.isStatusBarVisible = false;
    for (Published<bool>* flag :
         {&workspace.isNavigatorPanelVisible, &workspace.isHistoryPanelVisible, &workspace.isLayersPanelVisible,
          &workspace.isPropertiesPanelVisible, &workspace.isHotspotsPanelVisible, &workspace.isSlicesPanelVisible})
        flag->set(false);
    settle();
    ImageEditorRootLayout& layout = f.layout();
    EXPECT_TRUE(layout.topBar()->isVisible());
    EXPECT_TRUE(layout.canvasColumn()->isVisible());
    for (QWidget* area : {layout.optionsBar(), layout.optionsBarDivider(), layout.leftSidebar(),
                          layout.leftSidebarDivider(), layout.rightDockDivider(), layout.statusBar()})
        EXPECT_FALSE(area->isVisible()) << area->objectName().toStdString();
    EXPECT_EQ(layout.canvasColumn()->width(), f.view->width());
}

TEST(EditorView, TheComponentsTabWidensTheSidebarAndHidesTheMarqueeMenuUntilTheToolsTabIsBack)
{
    ViewFixture f;
    f.view->updateState([](ImageEditorViewState& state) { state.isMarqueeShapeMenuPresented = true; });
    settle();
    QWidget* menu = f.view->findChild<QWidget*>(QStringLiteral("image-editor-marquee-shape-menu"));
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->isVisible());
    EXPECT_EQ(menu->pos(), QPoint(88, 50));
    EXPECT_EQ(f.layout().leftSidebar()->width(), 84);

    f.viewModel->workspace.selectedLeftSidebarTab = NiltLeftSidebarTab::components;
    settle();
    EXPECT_EQ(f.layout().leftSidebar()->width(), 220);
    EXPECT_FALSE(menu->isVisible());
    f.viewModel->workspace.selectedLeftSidebarTab = NiltLeftSidebarTab::tools;
    settle();
    EXPECT_TRUE(menu->isVisible());

    // Another tool closes it for good.
    f.viewModel->tool.selectedTool = ImageEditorTool::brush;
    settle();
    EXPECT_FALSE(f.view->state().isMarqueeShapeMenuPresented);
    EXPECT_FALSE(menu->isVisible());
}

TEST(EditorView, AtTheMinimumWidthTheCanvasColumnGivesWayToBothSideAreas)
{
    ViewFixture f;
    ASSERT_TRUE(waitUntil([&] { return test::isRightDockBuilt(f.view); }));
    f.view->resize(ImageEditorView::minimumWidth, ImageEditorView::minimumHeight);
    settle();
    ImageEditorRootLayout& layout = f.layout();
    EXPECT_EQ(layout.leftSidebar()->width(), 84);
    EXPECT_EQ(layout.rightDock()->width(), 384);
    EXPECT_EQ(layout.canvasColumn()->width(), ImageEditorView::minimumWidth - 84 - 384 - 2);
    // The window cannot be made smaller.
    f.view->resize(800, 500);
    EXPECT_EQ(f.view->size(), QSize(ImageEditorView::minimumWidth, ImageEditorView::minimumHeight));
}

TEST(EditorView, ColourKeysRunUnlessATextFieldHasTheFocusOrLayersAreDragged)
{
    ViewFixture f;
    auto& colors = f.viewModel->colors;
    colors.foregroundColor = RGBAColor{1, 0, 0, 1};
    colors.backgroundColor = RGBAColor{0, 0, 1, 1};
    f.view->activateWindow();

    auto* field = new QLineEdit(f.view.get());
    field->show();
    field->setFocus();
    settle();
    keyClick(*f.view, Qt::Key_X);
    EXPECT_EQ(colors.foregroundColor.get(), (RGBAColor{1, 0, 0, 1}));
    EXPECT_EQ(field->text(), QStringLiteral("x")); // the key went to the field
    delete field;
    f.view->setFocus();
    settle();

    f.viewModel->liveEdit.movingLayerIDs = {QUuid::createUuid()};
    keyClick(*f.view, Qt::Key_X);
    EXPECT_EQ(colors.foregroundColor.get(), (RGBAColor{1, 0, 0, 1}));
    f.viewModel->liveEdit.movingLayerIDs.clear();

    keyClick(*f.view, Qt::Key_X);
    EXPECT_EQ(colors.foregroundColor.get(), (RGBAColor{0, 0, 1, 1}));
    EXPECT_EQ(f.viewModel->workspace.statusText.get(),
              L10n::string(QStringLiteral("imageEditor.status.colorSwapForegroundBackground")));
    keyClick(*f.view, Qt::Key_D);
    EXPECT_EQ(colors.foregroundColor.get(), RGBAColor::black());
    EXPECT_EQ(colors.backgroundColor.get(), RGBAColor::white());
}

TEST(EditorView, F8ShowsTheSameFourReadoutsAsTheWindowMenusInfoItem)
{
    ViewFixture f;
    f.view->activateWindow();
    f.view->setFocus();
    f.viewModel->document.modify([](ImageEditorDocument& document) {
        document.selection = ImageEditorSelection::fromRect(QRectF(5, 5, 20, 10));
    });
    keyClick(*f.view, Qt::Key_F8);
    EXPECT_EQ(f.viewModel->workspace.statusText.get(), infoPanelSummary(*f.viewModel));
    EXPECT_EQ(f.viewModel->workspace.statusText.get().split(QStringLiteral(" | ")).size(), 4);
}

TEST(EditorView, EscapeDropsAPendingCropAndReturnWithTheCropToolAppliesIt)
{
    ViewFixture f;
    f.viewModel->tool.selectedTool = ImageEditorTool::crop;
    settle();
    f.view->updateState([](ImageEditorViewState& state) { state.pendingCropRect = QRectF(10, 10, 100, 50); });
    keyClick(*f.view, Qt::Key_Escape);
    EXPECT_FALSE(f.view->state().pendingCropRect);
    EXPECT_EQ(f.viewModel->tool.selectedTool.get(), ImageEditorTool::crop);

    f.view->updateState([](ImageEditorViewState& state) { state.pendingCropRect = QRectF(10, 10, 100, 50); });
    keyClick(*f.view, Qt::Key_Return);
    EXPECT_FALSE(f.view->state().pendingCropRect);
    EXPECT_EQ(f.viewModel->document.get().canvasSize, QSizeF(100, 50));

    // A crop pending when another tool is chosen is dropped.
    f.view->updateState([](ImageEditorViewState& state) { state.pendingCropRect = QRectF(0, 0, 20, 20); });
    f.viewModel->tool.selectedTool = ImageEditorTool::move;
    settle();
    EXPECT_FALSE(f.view->state().pendingCropRect);
    EXPECT_EQ(f.viewModel->document.get().canvasSize, QSizeF(100, 50));
}

TEST(EditorView, ModifierKeysAreRecordedWithoutControl)
{
    ViewFixture f;
    QTest::keyPress(f.view.get(), Qt::Key_Alt, Qt::AltModifier);
    EXPECT_EQ(f.view->state().canvasModifierFlags, Qt::AltModifier);
    QTest::keyRelease(f.view.get(), Qt::Key_Alt);
    QTest::keyPress(f.view.get(), Qt::Key_Meta, Qt::MetaModifier);
    EXPECT_EQ(f.view->state().canvasModifierFlags, Qt::NoModifier);
    QTest::keyRelease(f.view.get(), Qt::Key_Meta);
}

TEST(EditorView, AFiltersRequestOpensTheFiltersSectionAndANewSelectionRefillsTheNameDraft)
{
    ViewFixture f;
    f.viewModel->filterControls.filterPanelPresentationRequest = 1;
    settle();
    EXPECT_TRUE(f.view->state().isFiltersDockExpanded);

    ImageEditorDocument document = f.viewModel->document.get();
    const ImageEditorLayer& background = document.layers.front();
    document.selectedLayerID = background.id;
    document.selectedLayerIDs = {background.id};
    f.viewModel->document = document;
    settle();
    EXPECT_EQ(f.view->state().layerNameDraft, background.name);
}

// Each sheet's window says what it is, the export's with the document it
// exports, rather than going by the application's name.
TEST(EditorView, SheetWindowsAreTitledForWhatTheyDo)
{
    ViewFixture f;
    f.viewModel->documentLevel.isExportSheetPresented = true;
    settle();
    auto* sheet = f.view->window()->findChild<QDialog*>(QStringLiteral("image-editor-export-sheet"));
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->windowTitle(), L10n::format(QStringLiteral("imageEditor.export.windowTitle"),
                                                 NiltDocumentWindowMetadata::titleOf(*f.viewModel)));
    EXPECT_TRUE(sheet->windowTitle().contains(QStringLiteral("Sketch")));
    sheet->reject();
    settle();
    f.viewModel->selectionSettings.isColorRangeSheetPresented = true;
    settle();
    sheet = f.view->window()->findChild<QDialog*>(QStringLiteral("image-editor-color-range-sheet"));
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->windowTitle(), L10n::string(QStringLiteral("imageEditor.colorRange.title")));
    sheet->reject();
    settle();
}

TEST(EditorView, RaisingASheetFlagOpensTheSheetAndClosingItLowersTheFlag)
{
    ViewFixture f;
    f.viewModel->documentLevel.isExportSheetPresented = true;
    f.viewModel->documentLevel.isPreviewSheetPresented = true;
    settle();
    auto* sheet = f.view->window()->findChild<QDialog*>(QStringLiteral("image-editor-export-sheet"));
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->isVisible());
    sheet->reject();
    settle();
    EXPECT_FALSE(f.viewModel->documentLevel.isExportSheetPresented.get());
    // The one waiting shows next.
    auto* preview = f.view->window()->findChild<QDialog*>(QStringLiteral("image-editor-preview-sheet"));
    ASSERT_NE(preview, nullptr);
    // Lowered elsewhere: the sheet goes.
    f.viewModel->documentLevel.isPreviewSheetPresented = false;
    settle();
    EXPECT_TRUE(waitUntil([&] {
        return f.view->window()->findChild<QDialog*>(QStringLiteral("image-editor-preview-sheet")) == nullptr;
    }));
    // The new canvas flag opens the new canvas sheet in this window.
    f.viewModel->documentLevel.isNewCanvasSheetPresented = true;
    EXPECT_TRUE(waitUntil(
        [&] { return f.view->window()->findChild<QDialog*>(QStringLiteral("nilt-new-canvas-sheet")) != nullptr; }));
}

TEST(EditorView, AFigmaLinkArrivingWhileItsSheetIsUpWaitsUntilTheSheetCloses)
{
    ViewFixture f;
    auto& coordinator = NiltExternalDocumentOpenCoordinator::shared();
    const NiltExternalFigmaLinkImportRequest first{QUuid::createUuid(), QStringLiteral("https://www.figma.com/file/A")};
    coordinator.figmaLinkImportRequest = first;
    settle();
    EXPECT_TRUE(f.view->state().isFigmaLinkImportPresented);
    EXPECT_EQ(f.view->state().pendingFigmaLinkImportInput, first.canonicalURL);
    EXPECT_FALSE(coordinator.figmaLinkImportRequest.get());

    const NiltExternalFigmaLinkImportRequest second{QUuid::createUuid(),
                                                    QStringLiteral("https://www.figma.com/file/B")};
    coordinator.figmaLinkImportRequest = second;
    settle();
    EXPECT_EQ(f.view->state().pendingFigmaLinkImportInput, first.canonicalURL);
    auto* sheet = f.view->window()->findChild<QDialog*>(QStringLiteral("nilt-figma-link-import-sheet"));
    ASSERT_NE(sheet, nullptr);
    sheet->reject();
    settle();
    EXPECT_TRUE(f.view->state().isFigmaLinkImportPresented);
    EXPECT_EQ(f.view->state().pendingFigmaLinkImportInput, second.canonicalURL);
    coordinator.figmaLinkImportRequest = std::nullopt;
}

TEST(EditorView, ABlankPresetNameKeepsTheRenameButtonDisabled)
{
    ViewFixture f;
    ImageEditorBrushPreset preset;
    preset.id = QStringLiteral("custom-1");
    preset.name = QStringLiteral("Soft");
    f.viewModel->brush.customBrushPresets = {preset};
    f.viewModel->brush.selectedBrushPresetID = preset.id;
    f.view->requestBrushPresetRename();
    settle();
    auto* alert = f.view->window()->findChild<QDialog*>(QStringLiteral("image-editor-brush-preset-rename-alert"));
    ASSERT_NE(alert, nullptr);
    auto* field = alert->findChild<QLineEdit*>(QStringLiteral("image-editor-brush-preset-name-field"));
    auto* rename = alert->findChild<QPushButton*>(QStringLiteral("image-editor-brush-preset-rename-confirm"));
    ASSERT_TRUE(field && rename);
    EXPECT_EQ(field->text(), QStringLiteral("Soft"));
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("  \t "));
    EXPECT_FALSE(rename->isEnabled());
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral(" Hard "));
    ASSERT_TRUE(rename->isEnabled());
    QTest::mouseClick(rename, Qt::LeftButton);
    settle();
    EXPECT_FALSE(f.view->state().isBrushPresetRenamePresented);
    EXPECT_EQ(f.viewModel->brush.customBrushPresets.get().front().name, QStringLiteral("Hard"));
}

} // namespace
} // namespace nilt
