/*
 * Carries one document edit from its undo step to its commit or its rollback. Changes gather in a
 * private copy made on first use, which publish or a commit moves into the view model. The
 * destructor takes the step back unless a commit has set the flag.
 */
#include "editor/ImageEditorEdit.h"

#include "editor/ImageEditorDocumentRevision.h"
#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "platform/L10n.h"

namespace nilt {

ImageEditorEdit::ImageEditorEdit(ImageEditorViewModel& viewModel) : viewModel_(viewModel)
{
    step_.open(viewModel);
    // Read after the step opens, so that writes made by opening it do not count as this edit's
    // own.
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

ImageEditorDocument& ImageEditorEdit::documentWithLayers(ImageEditorDocumentLayers layers)
{
    // A copy already being edited keeps its other changes and only swaps its layers.
    if (edited_) {
        edited_->layers.adopt(std::move(layers));
        return *edited_;
    }
    // Named as coming from the live list, the plan's records kept at either
    // end are retained and redrawn as they were, not walked again.
    const ImageEditorDocument& live = viewModel_.document.get();
    edited_ = live.withoutLayers();
    edited_->layers = ImageEditorDocumentLayers::plannedFrom(live.layers, std::move(layers));
    return *edited_;
}

void ImageEditorEdit::publish() { writeDocument(); }

void ImageEditorEdit::commit(const QString& historyTitle)
{
    if (edited_) {
        // The entry goes in with the edit's own write.
        ImageEditorDocument edited = std::move(*edited_);
        // A moved-from optional still holds a value, so without the reset a later document() would
        // hand out the emptied document.
        edited_.reset();
        step_.commit(viewModel_, historyTitle, std::move(edited));
    } else {
        step_.commit(viewModel_, historyTitle);
    }
    // Set last: if the step's commit throws, the destructor still rolls back.
    committed_ = true;
}

void ImageEditorEdit::commit(const QString& historyTitle, const QString& statusText)
{
    commit(historyTitle);
    // Comes after the commit, which leaves the ready text that this replaces.
    setStatusText(viewModel_, statusText);
}

void ImageEditorEdit::commitWithoutEntry(const QString& statusText)
{
    // The write comes before the flag, so a throw here still rolls back; closing the step then
    // leaves nothing to take back.
    writeDocument();
    committed_ = true;
    step_.close(viewModel_);
    setStatusText(viewModel_, statusText);
}

void commitLayerCountEdit(ImageEditorEdit& edit, std::size_t count, const QString& oneTitleKey,
                          const QString& severalTitleKey, const QString& severalStatusKey)
{
    // A count of 0 is treated like 1: the single title and no status text of its own.
    if (count < 2)
        edit.commit(L10n::string(oneTitleKey));
    else
        edit.commit(L10n::string(severalTitleKey), L10n::format(severalStatusKey, qint64(count)));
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
    // Only a written document needs the step's state back.
    step_.takeBack(viewModel_, documentStamp(viewModel_).writes != documentWrites_);
}

} // namespace nilt
