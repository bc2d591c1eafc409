// The root view's constructor and refresh: they build and refresh the areas
// (the root layout and its panels, the sheets) whose widgets call back into
// the view. Apart from ImageEditorView.cpp so that those widgets can include
// the view without the view's own file including them in turn.

#include "ui/workspace/ImageEditorView.h"

#include "editor/ImageEditorViewModel.h"
#include "editor/work/ImageEditorBackgroundWork.h"
#include "figma/ImageEditorSelectedLayerFigmaQueries.h"
#include "paint/ImageEditorPaintStrokeCommit.h"
#include "platform/UserDefaults.h"
#include "ui/canvas/NiltNewCanvasSheet.h"
#include "ui/export/ImageEditorExportPanel.h"
#include "ui/figma/NiltFigmaLinkImportSheet.h"
#include "ui/panels/ImageEditorStatusReadouts.h"
#include "ui/workspace/ImageEditorKeyboardShortcutMonitor.h"
#include "ui/panels/brush-presets/ImageEditorBrushPresetManagerView.h"
#include "ui/psd/ImageEditorPSDCompatibilityReportView.h"
#include "ui/selection/ImageEditorColorRangePanel.h"
#include "ui/styles/ImageEditorLayerStylePresetManager.h"
#include "ui/assembly/ImageEditorBusyInputGuard.h"
#include "ui/panels/ImageEditorPointerReadoutRefresh.h"
#include "ui/assembly/ImageEditorRootLayout.h"
#include "ui/controls/ImageEditorToolHintOverlay.h"
#include "ui/workspace/ImageEditorViewSheets.h"
#include "ui/workspace/ImageEditorWindowMemoryShortage.h"
#include "ui/workspace/WindowScreenFit.h"
#include "workspace/ImageEditorTheme.h"
#include "workspace/ImageEditorToolHintContent.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPalette>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <utility>

namespace nilt {

ImageEditorView::ImageEditorView(std::shared_ptr<ImageEditorViewModel> viewModel, UserDefaults& defaults,
                                 QWidget* parent)
    : QWidget(parent),
      viewModel_(std::move(viewModel)),
      defaults_(defaults)
{
    Q_ASSERT(viewModel_);
    setObjectName(QStringLiteral("image-editor-view"));
    WindowScreenFit::letMinimumGiveWay(*this, {minimumWidth, minimumHeight});
    setAttribute(Qt::WA_OpaquePaintEvent);
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, ImageEditorTheme::qColor(ImageEditorTheme::primaryText()));
    setPalette(palette);

    // The watched values start as they are: a handler runs on a change only.
    const ImageEditorDocument& document = viewModel_->document.get();
    lastSelectedLayerIDs_ = document.selectedLayerIDs;
    lastSelectedLayerName_ = viewModel_->selectedLayerName();
    lastFigmaComponentProperties_ = selectedLayerNiltFigmaComponentProperties(*viewModel_);
    lastFigmaSizeConstraints_ = selectedLayerNiltFigmaSizeConstraints(*viewModel_);
    lastPathAnchorTransactionActive_ = viewModel_->isPathAnchorMoveUndoTransactionActive;
    lastFilterPanelPresentationRequest_ = viewModel_->filterControls.filterPanelPresentationRequest.get();
    lastSelectedTool_ = viewModel_->tool.selectedTool.get();

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    rootLayout_ = new ImageEditorRootLayout(*this, this);
    column->addWidget(rootLayout_);

    keyboardMonitor_ = new ImageEditorKeyboardShortcutMonitor(this);
    toolHintOverlay_ = new ImageEditorToolHintOverlay(this);
    installKeyboardMonitorHooks();
    // The sheets other areas fill in are registered before the first one shows.
    registerSelectionSheetContents();
    registerPSDCompatibilityReportSheetContent();
    registerExportSheetContents();
    registerFigmaLinkImportSheetContent();
    registerLayerStylePresetManagerSheetContent();
    registerBrushPresetManagerSheetContent();
    sheets_ = new ImageEditorViewSheets(*this);
    NiltNewCanvasSheet::bindToFlag(this, *viewModel_);

    rightDockMountTimer_.setSingleShot(true);
    rightDockMountTimer_.setInterval(rightDockMountDelayMs);
    connect(&rightDockMountTimer_, &QTimer::timeout, this, [this] {
        // Mounted where there is room for it, and looked at again a while
        // later otherwise: the window works without its dock meanwhile.
        if (!ImageEditorWindowMemoryShortage::hasRoomForAnIdleStep()) {
            rightDockMountTimer_.start(ImageEditorWindowMemoryShortage::idleStepRetryMs);
            return;
        }
        updateState([](ImageEditorViewState& state) { state.isRightDockMounted = true; });
    });

    observeViewModel();
    observeCoordinator();
    // Hover and drags write the state on every pointer move; the areas are
    // brought up to date once per event-loop turn.
    connect(this, &ImageEditorView::stateChanged, this, &ImageEditorView::scheduleRefresh);
    // Long work of a shown editor runs off the main thread, with input held
    // back meanwhile.
    ImageEditorBackgroundWork::setRunsInBackground(*viewModel_, true);
    new ImageEditorBusyInputGuard(*this);
    refresh();
}

void ImageEditorView::observeViewModel()
{
    // Once per event-loop turn, after that turn's writes: the change
    // handlers compare with what they saw last and run in their fixed order.
    // A turn whose only write moved the pointer readout to another pixel
    // refreshes just the readouts: the whole window per pointer move cost a
    // brush stroke most of its time per event.
    auto writes = std::make_shared<PointerOnlyTurnCounter>();
    connect(viewModel_.get(), &ObservableObject::objectWillChange, this, [writes] { ++writes->all; });
    subscriptions_.push_back(
        viewModel_->workspace.pointerCanvasPoint.subscribe([writes](const auto&) { ++writes->pointer; }));
    auto readouts = std::make_shared<ImageEditorPointerReadouts>();
    connect(viewModel_.get(), &ObservableObject::groupsChanged, this, [this, writes, readouts] {
        const bool onlyPointer = writes->onlyPointer();
        *writes = {};
        if (onlyPointer) {
            readouts->refresh(*this);
            return;
        }
        // A full refresh may mount or drop the panels that show readouts.
        readouts->markStale();
        runChangeHandlers();
        refresh();
    });
    // The patch options redraw a patch preview under way.
    connect(viewModel_.get(), &ObservableObject::groupsChanged, this, [this] { reactToPatchSettingsChange(); });
}

QRect ImageEditorView::statusTextExtent() const
{
    QWidget* bar = rootLayout_->statusBar();
    const QLabel* label = rootLayout_->statusReadouts() ? rootLayout_->statusReadouts()->statusLabel() : nullptr;
    if (!bar || !label || !bar->isVisibleTo(this) || label->text().isEmpty())
        return {};
    const int drawn = std::min(label->fontMetrics().horizontalAdvance(label->text()), label->contentsRect().width());
    return QRect(label->mapTo(this, label->contentsRect().topLeft()), QSize(drawn, label->contentsRect().height()));
}

void ImageEditorView::refresh()
{
    if (isRefreshing_)
        return;
    isRefreshing_ = true;
    // What was queued is seen here.
    isRefreshQueued_ = false;
    refreshKeyboardMonitor();
    rootLayout_->refresh();
    toolHintOverlay_->setContent(toolHintContent(*viewModel_),
                                 toolHintBottomPadding(viewModel_->workspace.isStatusBarVisible.get()),
                                 statusTextExtent());
    sheets_->refresh();
    isRefreshing_ = false;
}

} // namespace nilt
