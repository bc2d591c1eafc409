#include "ui/workspace/ImageEditorViewSheets.h"

#include "editor/ImageEditorViewModel.h"
#include "editor/paint/ImageEditorBrushPreset.h"
#include "paint/ImageEditorBrushPresetRenaming.h"
#include "platform/L10n.h"
#include "ui/workspace/ImageEditorDarkPanelControlAppearance.h"
#include "ui/workspace/ImageEditorView.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <map>

namespace nilt {
namespace {

using Sheet = ImageEditorViewSheets::Sheet;

// One sheet: the name its dialog goes by and, except for the Figma link
// import (whose flag the window's view state holds), its view model flag.
struct SheetEntry {
    Sheet sheet;
    const char* identifier;
    Published<bool>& (*flag)(ImageEditorViewModel&);
};

// In the order waiting sheets are shown.
constexpr SheetEntry sheetEntries[] = {
    {Sheet::exportPanel, "image-editor-export-sheet",
     [](ImageEditorViewModel& m) -> Published<bool>& { return m.documentLevel.isExportSheetPresented; }},
    {Sheet::preview, "image-editor-preview-sheet",
     [](ImageEditorViewModel& m) -> Published<bool>& { return m.documentLevel.isPreviewSheetPresented; }},
    {Sheet::colorRange, "image-editor-color-range-sheet",
     [](ImageEditorViewModel& m) -> Published<bool>& { return m.selectionSettings.isColorRangeSheetPresented; }},
    {Sheet::selectionFill, "image-editor-selection-fill-sheet",
     [](ImageEditorViewModel& m) -> Published<bool>& { return m.selectionSettings.isSelectionFillSheetPresented; }},
    {Sheet::newCanvas, "nilt-new-canvas-sheet",
     [](ImageEditorViewModel& m) -> Published<bool>& { return m.documentLevel.isNewCanvasSheetPresented; }},
    {Sheet::brushPresetManager, "image-editor-brush-preset-manager-sheet",
     [](ImageEditorViewModel& m) -> Published<bool>& { return m.documentLevel.isBrushPresetManagerPresented; }},
    {Sheet::layerStylePresetManager, "image-editor-layer-style-preset-manager-sheet",
     [](ImageEditorViewModel& m) -> Published<bool>& { return m.documentLevel.isLayerStylePresetManagerPresented; }},
    {Sheet::psdCompatibilityReport, "image-editor-psd-compatibility-sheet",
     [](ImageEditorViewModel& m) -> Published<bool>& { return m.documentLevel.isPSDCompatibilityReportPresented; }},
    {Sheet::figmaLinkImport, "nilt-figma-link-import-sheet", nullptr},
};

const SheetEntry& entry(Sheet sheet) { return *std::ranges::find(sheetEntries, sheet, &SheetEntry::sheet); }

std::map<Sheet, ImageEditorViewSheets::ContentFactory>& contentFactories()
{
    static std::map<Sheet, ImageEditorViewSheets::ContentFactory> factories;
    return factories;
}

} // namespace

void ImageEditorViewSheets::setContentFactory(Sheet sheet, ContentFactory factory)
{
    contentFactories()[sheet] = std::move(factory);
}

ImageEditorViewSheets::ImageEditorViewSheets(ImageEditorView& editorView)
    : QObject(&editorView),
      editorView_(editorView)
{}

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

void ImageEditorViewSheets::present(Sheet sheet)
{
    auto* dialog = new QDialog(editorView_.window());
    dialog->setObjectName(QString::fromLatin1(entry(sheet).identifier));
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    auto* column = new QVBoxLayout(dialog);
    const auto factory = contentFactories().find(sheet);
    QWidget* content =
        factory != contentFactories().end() && factory->second ? factory->second(editorView_, dialog) : nullptr;
    if (content) {
        column->addWidget(content, 1);
    } else {
        // Nothing to show for this sheet yet: it can only be closed.
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, dialog);
        buttons->button(QDialogButtonBox::Close)->setText(L10n::string(QStringLiteral("imageEditor.action.close")));
        connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
        column->addWidget(buttons);
    }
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
    // The next sheet waiting, if any, after this close has finished.
    QTimer::singleShot(0, this, [this] { refresh(); });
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
