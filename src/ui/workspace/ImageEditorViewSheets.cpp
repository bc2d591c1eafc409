#include "ui/workspace/ImageEditorViewSheets.h"

#include "app/NiltDocumentWindowMetadata.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/paint/ImageEditorBrushPreset.h"
#include "paint/ImageEditorBrushPresetRenaming.h"
#include "platform/L10n.h"
#include "ui/workspace/ImageEditorDarkPanelControlAppearance.h"
#include "ui/workspace/ImageEditorView.h"
#include "ui/workspace/ImageEditorWindowMemoryShortage.h"
#include "ui/workspace/OwedGeometryEvents.h"

#include <QDialog>
#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>
#include <map>
#include <new>

namespace nilt {
namespace {

using Sheet = ImageEditorViewSheets::Sheet;

// One sheet: the name its dialog goes by, the title of its window and,
// except for the Figma link import (whose flag the window's view state
// holds), its view model flag.
struct SheetEntry {
    Sheet sheet;
    const char* identifier;
    Published<bool>& (*flag)(ImageEditorViewModel&);
    const char* titleKey;
};

// In the order waiting sheets are shown.
constexpr SheetEntry sheetEntries[] = {
    {Sheet::exportPanel, "image-editor-export-sheet",
     [](ImageEditorViewModel& m) -> Published<bool>& { return m.documentLevel.isExportSheetPresented; },
     "imageEditor.export.windowTitle"},
    {Sheet::preview, "image-editor-preview-sheet",
     [](ImageEditorViewModel& m) -> Published<bool>& { return m.documentLevel.isPreviewSheetPresented; },
     "imageEditor.preview.title"},
    {Sheet::colorRange, "image-editor-color-range-sheet",
     [](ImageEditorViewModel& m) -> Published<bool>& { return m.selectionSettings.isColorRangeSheetPresented; },
     "imageEditor.colorRange.title"},
    {Sheet::selectionFill, "image-editor-selection-fill-sheet",
     [](ImageEditorViewModel& m) -> Published<bool>& { return m.selectionSettings.isSelectionFillSheetPresented; },
     "imageEditor.selectionFill.title"},
    {Sheet::newCanvas, "nilt-new-canvas-sheet",
     [](ImageEditorViewModel& m) -> Published<bool>& { return m.documentLevel.isNewCanvasSheetPresented; },
     "nilt.newCanvas.title"},
    {Sheet::brushPresetManager, "image-editor-brush-preset-manager-sheet",
     [](ImageEditorViewModel& m) -> Published<bool>& { return m.documentLevel.isBrushPresetManagerPresented; },
     "imageEditor.brushPreset.managerTitle"},
    {Sheet::layerStylePresetManager, "image-editor-layer-style-preset-manager-sheet",
     [](ImageEditorViewModel& m) -> Published<bool>& { return m.documentLevel.isLayerStylePresetManagerPresented; },
     "imageEditor.layerStylePreset.managerTitle"},
    {Sheet::psdCompatibilityReport, "image-editor-psd-compatibility-sheet",
     [](ImageEditorViewModel& m) -> Published<bool>& { return m.documentLevel.isPSDCompatibilityReportPresented; },
     "imageEditor.psd.compatibility.title"},
    {Sheet::figmaLinkImport, "nilt-figma-link-import-sheet", nullptr, "nilt.figma.preview.title"},
};

const SheetEntry& entry(Sheet sheet) { return *std::ranges::find(sheetEntries, sheet, &SheetEntry::sheet); }

struct SheetContent {
    ImageEditorViewSheets::ContentFactory make;
    ImageEditorViewSheets::CatchUp catchUp;
};

std::map<Sheet, SheetContent>& contentFactories()
{
    static std::map<Sheet, SheetContent> factories;
    return factories;
}

const SheetContent* contentOf(Sheet sheet)
{
    const auto found = contentFactories().find(sheet);
    return found != contentFactories().end() && found->second.make ? &found->second : nullptr;
}

QEvent::Type aheadStepEvent()
{
    static const auto type = QEvent::Type(QEvent::registerEventType());
    return type;
}

// The first ahead step waits this long after the sheets are made, past the
// window's first showing; the next after a close, past its fading.
constexpr int firstAheadDelayMs = 1000;
constexpr int aheadAgainDelayMs = 300;
// A turn whose own work took longer than this before the step was reached
// is left alone; the step waits for a quieter one.
constexpr qint64 busyTurnNs = 2'000'000;

} // namespace

void ImageEditorViewSheets::setContentFactory(Sheet sheet, ContentFactory factory, CatchUp catchUp)
{
    contentFactories()[sheet] = {std::move(factory), std::move(catchUp)};
}

ImageEditorViewSheets::ImageEditorViewSheets(ImageEditorView& editorView)
    : QObject(&editorView),
      editorView_(editorView)
{
    for (const SheetEntry& candidate : sheetEntries) {
        if (const SheetContent* content = contentOf(candidate.sheet); content && content->catchUp) {
            aheadSheet_ = candidate.sheet;
            break;
        }
    }
    if (aheadSheet_)
        makeAheadLater(firstAheadDelayMs);
}

ImageEditorViewSheets::~ImageEditorViewSheets()
{
    // Closing the window ends its sheets without touching the flags.
    if (sheetDialog_) {
        sheetDialog_->disconnect(this);
        delete sheetDialog_.data();
    }
    if (renameAlert_) {
        renameAlert_->disconnect(this);
        delete renameAlert_.data();
    }
    delete aheadDialog_.data();
}

bool ImageEditorViewSheets::isFlagUp(Sheet sheet) const
{
    if (const auto flag = entry(sheet).flag)
        return flag(editorView_.viewModel()).get();
    return editorView_.state().isFigmaLinkImportPresented;
}

void ImageEditorViewSheets::lowerFlag(Sheet sheet)
{
    if (const auto flag = entry(sheet).flag) {
        flag(editorView_.viewModel()) = false;
        return;
    }
    // The Figma link import is the one sheet with a dismiss action: a
    // request that arrived while it was up is shown next.
    editorView_.updateState([](ImageEditorViewState& state) {
        state.isFigmaLinkImportPresented = false;
        state.pendingFigmaLinkImportInput.reset();
        state.pendingFigmaLinkImportPlacementCenter.reset();
    });
    editorView_.takePendingFigmaLinkImportRequest();
}

void ImageEditorViewSheets::refresh()
{
    if (isRefreshing_)
        return;
    isRefreshing_ = true;
    if (presented_ && !isFlagUp(*presented_) && sheetDialog_) {
        // Lowered elsewhere: the sheet goes without lowering anything again.
        sheetDialog_->disconnect(this);
        sheetDialog_->close();
        sheetDialog_->deleteLater();
        if (presented_ == aheadSheet_)
            makeAheadLater(aheadAgainDelayMs);
        presented_.reset();
    }
    if (!presented_) {
        for (const SheetEntry& candidate : sheetEntries) {
            // The new canvas sheet binds itself to its flag.
            if (candidate.sheet != Sheet::newCanvas && isFlagUp(candidate.sheet)) {
                present(candidate.sheet);
                break;
            }
        }
    }
    if (editorView_.state().isBrushPresetRenamePresented && !renameAlert_)
        presentRenameAlert();
    else if (!editorView_.state().isBrushPresetRenamePresented && renameAlert_) {
        renameAlert_->disconnect(this);
        renameAlert_->close();
        renameAlert_->deleteLater();
    }
    isRefreshing_ = false;
}

QDialog* ImageEditorViewSheets::makeDialog(Sheet sheet, QWidget** madeContent)
{
    auto* dialog = new QDialog(editorView_.window());
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    auto* column = new QVBoxLayout(dialog);
    const SheetContent* factory = contentOf(sheet);
    if (QWidget* content = factory ? factory->make(editorView_, dialog) : nullptr) {
        column->addWidget(content, 1);
        if (madeContent)
            *madeContent = content;
    } else {
        // Nothing to show for this sheet yet: it can only be closed.
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, dialog);
        buttons->button(QDialogButtonBox::Close)->setText(L10n::string(QStringLiteral("imageEditor.action.close")));
        connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
        column->addWidget(buttons);
    }
    return dialog;
}

void ImageEditorViewSheets::present(Sheet sheet)
{
    QDialog* dialog = nullptr;
    if (sheet == aheadSheet_ && aheadDialog_) {
        if (aheadDialog_->parentWidget() == editorView_.window() && aheadContent_) {
            dialog = aheadDialog_;
            contentOf(sheet)->catchUp(*aheadContent_);
        } else {
            // Made for a window the view has left.
            delete aheadDialog_.data();
        }
        aheadDialog_.clear();
        aheadContent_.clear();
    }
    if (!dialog) {
        // A sheet is built whole or not at all: short of the room for it,
        // the history's oldest steps go until there is, and with none left
        // the memory message says so and its flag goes down.
        if (ImageEditorMemoryShortage::caught(&editorView_.viewModel(), [] {
                if (!ImageEditorWindowMemoryShortage::hasRoomForAnIdleStep())
                    throw std::bad_alloc();
            })) {
            lowerFlag(sheet);
            return;
        }
        dialog = makeDialog(sheet);
    }
    // Named as it opens, so a sheet made ahead is not taken for one shown.
    dialog->setObjectName(QString::fromLatin1(entry(sheet).identifier));
    // Titled for what it does, the export with the document it exports; a
    // window with no title of its own goes by the application's name.
    const QString titleKey = QString::fromLatin1(entry(sheet).titleKey);
    dialog->setWindowTitle(sheet == Sheet::exportPanel
                               ? L10n::format(titleKey, NiltDocumentWindowMetadata::titleOf(editorView_.viewModel()))
                               : L10n::string(titleKey));
    presented_ = sheet;
    sheetDialog_ = dialog;
    connect(dialog, &QDialog::finished, this, [this, sheet] { sheetClosed(sheet); });
    dialog->open();
}

void ImageEditorViewSheets::sheetClosed(Sheet sheet)
{
    presented_.reset();
    sheetDialog_.clear();
    lowerFlag(sheet);
    if (sheet == aheadSheet_)
        makeAheadLater(aheadAgainDelayMs);
    // The next sheet waiting, if any, after this close has finished.
    QTimer::singleShot(0, this, [this] { refresh(); });
}

void ImageEditorViewSheets::makeAheadLater(int afterMs)
{
    aheadStepsTaken_ = 0;
    QTimer::singleShot(afterMs, this, [this] { askForAheadStep(); });
}

void ImageEditorViewSheets::askForAheadStep()
{
    if (isAheadStepAsked_)
        return;
    // Only while the window shows: a window not yet shown, or hidden,
    // looks again later rather than on every turn.
    if (!editorView_.isVisible()) {
        QTimer::singleShot(firstAheadDelayMs, this, [this] { askForAheadStep(); });
        return;
    }
    isAheadStepAsked_ = true;
    // Asked for as the loop is about to wait, the step comes behind all the
    // turn had queued.
    const auto ask = [this] {
        aheadStepAskedFor_.start();
        QCoreApplication::postEvent(this, new QEvent(aheadStepEvent()), std::numeric_limits<int>::min());
    };
    if (QAbstractEventDispatcher* loop = QAbstractEventDispatcher::instance(thread()))
        connect(loop, &QAbstractEventDispatcher::aboutToBlock, this, ask, Qt::SingleShotConnection);
    else
        ask();
}

bool ImageEditorViewSheets::event(QEvent* event)
{
    if (event->type() != aheadStepEvent())
        return QObject::event(event);
    isAheadStepAsked_ = false;
    if (aheadStepAskedFor_.nsecsElapsed() > busyTurnNs) {
        askForAheadStep();
    } else if (!ImageEditorWindowMemoryShortage::hasRoomForAnIdleStep()) {
        // Made ahead only where there is room to spare; the sheet can still
        // be made as it opens.
        QTimer::singleShot(ImageEditorWindowMemoryShortage::idleStepRetryMs, this, [this] { askForAheadStep(); });
    } else if (takeAheadStep()) {
        askForAheadStep();
    }
    return true;
}

bool ImageEditorViewSheets::takeAheadStep()
{
    if (!aheadSheet_ || (presented_ == aheadSheet_))
        return false;
    switch (aheadStepsTaken_++) {
    case 0: {
        delete aheadDialog_.data();
        QWidget* content = nullptr;
        aheadDialog_ = makeDialog(*aheadSheet_, &content);
        aheadContent_ = content;
        return true;
    }
    case 1:
        // What its showing would do first: the style's polish of every
        // widget and the layout's size hints, with the fonts they load.
        if (aheadDialog_) {
            aheadDialog_->ensurePolished();
            aheadDialog_->layout()->activate();
        }
        return true;
    case 2:
        // Drawn once offscreen at the size it will show, which fills the
        // text caches its first paint reads.
        if (aheadDialog_) {
            OwedGeometryEvents::sendWithin(*aheadDialog_);
            QImage scratch(aheadDialog_->sizeHint(), QImage::Format_ARGB32_Premultiplied);
            aheadDialog_->render(&scratch);
        }
        return false;
    default:
        return false;
    }
}

void ImageEditorViewSheets::presentRenameAlert()
{
    auto* alert = new QDialog(editorView_.window());
    alert->setObjectName(QStringLiteral("image-editor-brush-preset-rename-alert"));
    alert->setWindowModality(Qt::WindowModal);
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->setWindowTitle(L10n::string(QStringLiteral("imageEditor.brushPreset.renameTitle")));
    auto* column = new QVBoxLayout(alert);
    auto* title = new QLabel(L10n::string(QStringLiteral("imageEditor.brushPreset.renameTitle")), alert);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    column->addWidget(title);
    column->addWidget(new QLabel(L10n::string(QStringLiteral("imageEditor.brushPreset.renameMessage")), alert));
    renameField_ = new QLineEdit(editorView_.state().brushPresetNameDraft, alert);
    renameField_->setObjectName(QStringLiteral("image-editor-brush-preset-name-field"));
    renameField_->setPlaceholderText(L10n::string(QStringLiteral("imageEditor.brushPreset.namePlaceholder")));
    column->addWidget(renameField_);
    auto* buttons = new QDialogButtonBox(alert);
    QPushButton* cancel =
        buttons->addButton(L10n::string(QStringLiteral("imageEditor.action.cancel")), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("image-editor-brush-preset-rename-cancel"));
    renameButton_ = buttons->addButton(L10n::string(QStringLiteral("imageEditor.action.brushPresetRename")),
                                       QDialogButtonBox::AcceptRole);
    renameButton_->setObjectName(QStringLiteral("image-editor-brush-preset-rename-confirm"));
    column->addWidget(buttons);

    connect(renameField_, &QLineEdit::textEdited, this, [this](const QString& text) {
        editorView_.updateState([&](ImageEditorViewState& state) { state.brushPresetNameDraft = text; });
        refreshRenameButton();
    });
    connect(buttons, &QDialogButtonBox::rejected, alert, &QDialog::reject);
    connect(buttons, &QDialogButtonBox::accepted, this, [this, alert] {
        if (!ImageEditorBrushPreset::sanitizedName(editorView_.state().brushPresetNameDraft))
            return;
        renameSelectedBrushPreset(editorView_.viewModel(), editorView_.state().brushPresetNameDraft);
        alert->accept();
    });
    connect(alert, &QDialog::finished, this, [this] {
        renameAlert_.clear();
        editorView_.updateState([](ImageEditorViewState& state) { state.isBrushPresetRenamePresented = false; });
    });
    renameAlert_ = alert;
    refreshRenameButton();
    alert->open();
}

void ImageEditorViewSheets::refreshRenameButton()
{
    if (renameButton_)
        renameButton_->setEnabled(
            ImageEditorBrushPreset::sanitizedName(editorView_.state().brushPresetNameDraft).has_value());
}

} // namespace nilt
