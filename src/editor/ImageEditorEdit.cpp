#include "editor/ImageEditorEdit.h"

#include "editor/ImageEditorDocumentRevision.h"
#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"

#include <utility>

namespace nilt {

ImageEditorEdit::ImageEditorEdit(ImageEditorViewModel& viewModel) : viewModel_(viewModel)
{
    // Live edits land as steps of their own first, so a roll back keeps them.
    viewModel.finishLiveTransactions();
    parkedRedo_ = std::exchange(viewModel.redoStack, {});
    parkedRedoThemes_ = std::exchange(viewModel.undoTransactionState.redoThemes, {});
    undoDepth_ = viewModel.undoStack.size();
    viewModel.recordUndoStep();
    documentWrites_ = documentStamp(viewModel).writes;
}

ImageEditorEdit::~ImageEditorEdit()
{
    if (!committed_)
        rollBack();
}

ImageEditorDocument& ImageEditorEdit::document()
{
    if (!edited_)
        edited_ = viewModel_.document.get();
    return *edited_;
}

void ImageEditorEdit::commit(const QString& historyTitle)
{
    writeDocument();
    committed_ = true;
    viewModel_.appendHistoryEntry(historyTitle);
}

void ImageEditorEdit::commit(const QString& historyTitle, const QString& statusText)
{
    commit(historyTitle);
    setStatusText(viewModel_, statusText);
}

void ImageEditorEdit::writeDocument()
{
    if (!edited_)
        return;
    viewModel_.document = std::move(*edited_);
    edited_.reset();
}

void ImageEditorEdit::rollBack()
{
    // Steps recorded on top of this one by an edit it ran go with it; the
    // oldest popped is the document this edit began from.
    std::optional<ImageEditorRetainedDocument> began;
    while (viewModel_.undoStack.size() > undoDepth_)
        began = viewModel_.popUndoState();
    if (began && documentStamp(viewModel_).writes != documentWrites_)
        viewModel_.document = began->document(viewModel_.document.get());
    viewModel_.redoStack = std::move(parkedRedo_);
    viewModel_.undoTransactionState.redoThemes = std::move(parkedRedoThemes_);
}

} // namespace nilt
