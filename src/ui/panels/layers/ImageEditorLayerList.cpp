#include "ui/panels/layers/ImageEditorLayerList.h"

#include "document/layers/ImageEditorLayerLookup.h"
#include "editor/ImageEditorViewModel.h"
#include "platform/L10n.h"
#include "ui/panels/layers/ImageEditorLayerRow.h"
#include "ui/panels/layers/ImageEditorLayerSmartFilterRows.h"
#include "ui/workspace/EditorFonts.h"
#include "ui/workspace/ImageEditorView.h"
#include "workspace/ImageEditorLayerRowPresentation.h"
#include "workspace/ImageEditorTheme.h"

#include <QApplication>
#include <QLabel>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <set>
#include <utility>

namespace nilt {

namespace {

// The height a list hidden in its tab makes rows for, as if it were a tall
// panel.
constexpr int layerListUnlaidHeight = 600;

// The height of a smart filter block of `filters` filters, once one such
// block was made; until then the block counts for nothing.
std::optional<int> layerListSmartFilterHeight(const std::map<std::size_t, int>& known, std::size_t filters)
{
    const auto found = known.find(filters);
    return found == known.end() ? std::nullopt : std::optional<int>(found->second);
}

} // namespace

ImageEditorLayerList::ImageEditorLayerList(ImageEditorView& editorView, QWidget* parent)
    : QScrollArea(parent),
      editorView_(editorView),
      listing_(std::make_shared<const ImageEditorLayerPanelListing>())
{
    setObjectName(QStringLiteral("image-editor-layer-list"));
    setMinimumHeight(150);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setFrameShape(QFrame::NoFrame);
    // Clicks on rows leave the keyboard focus where it was.
    setFocusPolicy(Qt::NoFocus);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setAutoFillBackground(false);

    column_ = new QWidget;
    column_->setAutoFillBackground(false);
    auto* outer = new QVBoxLayout(column_);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(6);
    rowsLayout_ = new QVBoxLayout;
    rowsLayout_->setContentsMargins(0, 0, 0, 0);
    rowsLayout_->setSpacing(6);
    outer->addLayout(rowsLayout_);
    spaceAbove_ = new QWidget(column_);
    spaceAbove_->hide();
    spaceBelow_ = new QWidget(column_);
    spaceBelow_->hide();

    emptyMessage_ = new QLabel(L10n::string(QStringLiteral("imageEditor.layer.searchEmpty")), column_);
    emptyMessage_->setObjectName(QStringLiteral("image-editor-layer-search-empty"));
    emptyMessage_->setFont(editorSystemFont(11, QFont::DemiBold));
    emptyMessage_->setStyleSheet(QStringLiteral("QLabel { color: %1; }")
                                     .arg(ImageEditorTheme::qColor(ImageEditorTheme::secondaryText()).name()));
    emptyMessage_->setContentsMargins(0, 8, 0, 8);
    emptyMessage_->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    emptyMessage_->hide();
    outer->addWidget(emptyMessage_);
    outer->addStretch(1);
    setWidget(column_);
    smartFilterRows_ = new ImageEditorLayerSmartFilterRowsHost(editorView_, column_);
    // The rows draw their own backgrounds over the panel's.
    column_->setAutoFillBackground(false);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { placeRows(false); });
}

ImageEditorLayerRow* ImageEditorLayerList::row(const QUuid& layerID) const
{
    const auto found = rows_.find(layerID);
    return found == rows_.end() ? nullptr : found->second;
}

void ImageEditorLayerList::refresh()
{
    ++refreshCount_;
    const ImageEditorViewState& state = editorView_.state();
    // The listing stands for the same document and filter (the window
    // refreshes for view state alone too: a rename begun, a drop spot) and,
    // under a blank filter, while the tree keeps its shape, so a rename or a
    // click in a large document lists nothing again.
    std::shared_ptr<const ImageEditorLayerPanelListing> listing = layerPanelListing(editorView_);
    if (listing != listing_) {
        ++listingCount_;
        listing_ = std::move(listing);
    }
    placeRows(true);
    emptyMessage_->setVisible(shownLayerIDs().empty());
    // A rename begun from a menu or a key may name a row out of view.
    if (state.renamingLayerID != scrolledToRename_) {
        scrolledToRename_ = state.renamingLayerID;
        if (scrolledToRename_)
            scrollToLayer(*scrolledToRename_);
    }
}

std::optional<ImageEditorLayerRowModel> ImageEditorLayerList::modelOf(const Listed& listed) const
{
    const ImageEditorViewModel& viewModel = editorView_.viewModel();
    const ImageEditorViewState& state = editorView_.state();
    const ImageEditorDocument& document = viewModel.document.get();
    // The listing's place holds unless the document changed since it was
    // made; then the refresh that follows lists it again.
    const ImageEditorLayer* layer =
        listed.documentIndex < document.layers.size() && document.layers[listed.documentIndex].id == listed.id
            ? &document.layers[listed.documentIndex]
            : findLayer(document.layers, listed.id);
    if (!layer)
        return std::nullopt;
    const QUuid& id = listed.id;
    ImageEditorLayerRowModel model{
        .layer = *layer,
        .indentation = double(listed.depth) * ImageEditorLayerRowPresentation::indentationPerDepth,
        .isSelected = document.selectedLayerIDs.contains(id),
        .isActive = document.selectedLayerID == id,
        .isEditingLayerMask = viewModel.readouts.isEditingLayerMask.get(),
        .isLockedInHierarchy = listed.isLockedInHierarchy,
        .hasLinks = listed.hasLinks,
        .isRenaming = state.renamingLayerID == id,
        .isRenameFocused = state.focusedInlineLayerNameID == id,
    };
    if (state.targetedLayerDropTarget && state.targetedLayerDropTarget->layerID == id)
        model.dropPlacement = state.targetedLayerDropTarget->placement;
    return model;
}

void ImageEditorLayerList::measureOffsets()
{
    // Every refresh places the rows; a large listing's places are worked
    // out again only when it or the heights they come from changed.
    const auto isMeasured = [&](const std::weak_ptr<const ImageEditorLayerPanelListing>& listing) {
        return !measuredListing_.owner_before(listing) && !listing.owner_before(measuredListing_);
    };
    const bool sameHeights = measuredRowHeight_ == rowHeight_;
    if (isMeasured(listing_) && sameHeights && offsets_.size() == listed().size() + 1)
        return;
    // A listing brought up to date from the one measured keeps the places
    // of the rows it kept: those above the rewritten rows stand, those below
    // move by what the rewritten ones gained or lost, so a move, a group or
    // a delete in a large stack measures the rows it made.
    const std::optional<ImageEditorLayerPanelListing::Rewrite>& rewrite = listing_->rewrite;
    if (rewrite && sameHeights && isMeasured(rewrite->from)
        && offsets_.size() > rewrite->firstRow + rewrite->removedRows
        && listed().size() + 1 == offsets_.size() - rewrite->removedRows + rewrite->insertedRows) {
        measureRewrittenOffsets(*rewrite);
        return;
    }
    measureOffsetsAgain();
}

int ImageEditorLayerList::measuredHeight(std::size_t row) const
{
    int height = rowHeight_;
    if (const std::size_t filters = listed()[row].smartFilterCount) {
        if (const auto known = layerListSmartFilterHeight(smartFilterHeights_, filters))
            height += rowsLayout_->spacing() + *known;
    }
    return height + rowsLayout_->spacing();
}

void ImageEditorLayerList::measureOffsetsAgain()
{
    measuredListing_ = listing_;
    measuredRowHeight_ = rowHeight_;
    measuredRowCount_ += listed().size();
    offsets_.resize(listed().size() + 1);
    int y = 0;
    for (std::size_t i = 0; i < listed().size(); ++i) {
        offsets_[i] = y;
        y += measuredHeight(i);
    }
    offsets_.back() = y;
}

void ImageEditorLayerList::measureRewrittenOffsets(const ImageEditorLayerPanelListing::Rewrite& rewrite)
{
    measuredListing_ = listing_;
    measuredRowCount_ += rewrite.insertedRows;
    const std::size_t first = rewrite.firstRow;
    const auto from = offsets_.begin() + std::ptrdiff_t(first);
    const int keptBelowAt = offsets_[first + rewrite.removedRows];
    std::vector<int> made(rewrite.insertedRows);
    int y = offsets_[first];
    for (std::size_t i = 0; i < made.size(); ++i) {
        made[i] = y;
        y += measuredHeight(first + i);
    }
    const int moved = y - keptBelowAt;
    const std::size_t overlap = std::min(made.size(), rewrite.removedRows);
    std::copy(made.begin(), made.begin() + std::ptrdiff_t(overlap), from);
    if (made.size() > overlap)
        offsets_.insert(from + std::ptrdiff_t(overlap), made.begin() + std::ptrdiff_t(overlap), made.end());
    else
        offsets_.erase(from + std::ptrdiff_t(overlap), from + std::ptrdiff_t(rewrite.removedRows));
    if (moved != 0) {
        for (auto it = offsets_.begin() + std::ptrdiff_t(first + made.size()); it != offsets_.end(); ++it)
            *it += moved;
    }
}

std::size_t ImageEditorLayerList::rowAt(int y) const
{
    if (listed().empty())
        return 0;
    const auto last = offsets_.begin() + qsizetype(listed().size());
    const auto after = std::upper_bound(offsets_.begin(), last, y);
    return after == offsets_.begin() ? 0 : std::size_t(after - offsets_.begin() - 1);
}

void ImageEditorLayerList::placeRows(bool applyAll)
{
    // Placing resizes the column, which may scroll and ask again.
    if (isPlacing_) {
        isPlacingAgain_ = true;
        isApplyingAgain_ = isApplyingAgain_ || applyAll;
        return;
    }
    isPlacing_ = true;
    placeRowsOnce(applyAll);
    while (isPlacingAgain_) {
        const bool again = std::exchange(isApplyingAgain_, false);
        isPlacingAgain_ = false;
        placeRowsOnce(again);
    }
    isPlacing_ = false;
}

void ImageEditorLayerList::placeRowsOnce(bool applyAll)
{
    const std::size_t count = listed().size();
    const auto make = [&](std::size_t index) {
        ImageEditorLayerRow*& row = rows_[listed()[index].id];
        const bool isNew = !row;
        if (isNew && !spareRows_.empty()) {
            row = spareRows_.back();
            spareRows_.pop_back();
            row->retarget(listed()[index].id);
        } else if (isNew) {
            row = new ImageEditorLayerRow(editorView_, listed()[index].id, column_);
            ++builtRowCount_;
        }
        if (isNew || applyAll) {
            if (std::optional<ImageEditorLayerRowModel> model = modelOf(listed()[index]))
                row->apply(std::move(*model));
        }
        return row;
    };
    if (rowHeight_ == 0 && count > 0)
        rowHeight_ = make(0)->sizeHint().height();
    measureOffsets();

    // The rows in view, and as many again around them, so that scrolling a
    // little makes nothing. One on screen makes rows for the room it has, a
    // few in a short dock; one hidden in its tab counts as a tall one. One
    // never shown (a dock being built) makes only the rows its least height
    // shows, which show whatever room it gets: as it shows it makes the rest
    // in view, and those around them follow.
    const int top = verticalScrollBar()->value();
    const bool isLaidOut = isVisible() && testAttribute(Qt::WA_Resized);
    const bool isNeverShown = !isVisible() && !wasShown_;
    const int height = isLaidOut      ? viewport()->height()
                       : isNeverShown ? minimumHeight()
                                      : std::max(viewport()->height(), layerListUnlaidHeight);
    const std::size_t first = rowAt(top);
    const std::size_t end = count == 0 ? 0 : std::min(count, rowAt(top + height - 1) + 1);
    madeEnd_ = std::min(madeEnd_, count);
    madeFirst_ = std::min(madeFirst_, madeEnd_);
    if (first < madeFirst_ || end > madeEnd_ || madeFirst_ == madeEnd_) {
        const std::size_t margin = isNeverShown ? 0 : std::max<std::size_t>(3, (end - first) / 2);
        madeFirst_ = first > margin ? first - margin : 0;
        madeEnd_ = std::min(count, end + margin);
    }

    // When rows in view are still to make (a document shown anew, a jump),
    // those around the view that are not made yet wait: a turn makes what
    // shows, not twice as much, and the next paints it, the whole window
    // for a document come in, so they follow on the turn after that.
    // They keep waiting when the list is placed again before then: the
    // column taking its new height, or the scroll bar coming, resizes the
    // list in the same turn, and placing them there made the turn that
    // shows a document or the dock twice as long.
    std::size_t windowFirst = madeFirst_;
    std::size_t windowEnd = madeEnd_;
    const auto isMade = [&](std::size_t index) { return rows_.contains(listed()[index].id); };
    bool viewWantsRows = false;
    for (std::size_t i = first; i < end && !viewWantsRows; ++i)
        viewWantsRows = !isMade(i);
    if (viewWantsRows || areRowsAroundViewWaiting_) {
        windowFirst = first;
        while (windowFirst > madeFirst_ && isMade(windowFirst - 1))
            --windowFirst;
        windowEnd = end;
        while (windowEnd < madeEnd_ && isMade(windowEnd))
            ++windowEnd;
        if ((windowFirst != madeFirst_ || windowEnd != madeEnd_) && !areRowsAroundViewWaiting_) {
            areRowsAroundViewWaiting_ = true;
            QTimer::singleShot(0, this, [this] {
                QTimer::singleShot(0, this, [this] {
                    areRowsAroundViewWaiting_ = false;
                    placeRows(false);
                });
            });
        }
    }

    std::vector<QUuid> window;
    window.reserve(windowEnd - windowFirst);
    for (std::size_t i = windowFirst; i < windowEnd; ++i)
        window.push_back(listed()[i].id);

    // Rows out of the window go, apart from one that holds the pointer's
    // grab or the keys (a handle dragged, a name typed): it stays made,
    // where its layer lies, until let go.
    QWidget* held = QWidget::mouseGrabber() ? QWidget::mouseGrabber() : QApplication::focusWidget();
    const std::set<QUuid> inWindow(window.begin(), window.end());
    for (auto it = rows_.begin(); it != rows_.end();) {
        ImageEditorLayerRow* row = it->second;
        if (inWindow.contains(it->first)) {
            ++it;
            continue;
        }
        if (held && row->isAncestorOf(held)) {
            const auto listedAt = std::ranges::find(shownLayerIDs(), it->first);
            if (listedAt != shownLayerIDs().end()) {
                const std::size_t index = std::size_t(listedAt - shownLayerIDs().begin());
                if (applyAll) {
                    if (std::optional<ImageEditorLayerRowModel> model = modelOf(listed()[index]))
                        row->apply(std::move(*model));
                }
                rowsLayout_->removeWidget(row);
                row->setGeometry(0, offsets_[index], column_->width(), rowHeight_);
                ++it;
                continue;
            }
        }
        rowsLayout_->removeWidget(row);
        row->hide();
        // Enough are kept for a whole window of rows, those around the
        // view with it; the rest go.
        if (spareRows_.size() < std::max<std::size_t>(madeEnd_ - madeFirst_, 16)) {
            row->retarget(QUuid());
            spareRows_.push_back(row);
        } else {
            row->deleteLater();
        }
        it = rows_.erase(it);
    }

    // Made after the rows that left went spare, so a jump reuses them.
    for (std::size_t i = windowFirst; i < windowEnd; ++i)
        make(i);

    if (window != laidOut_) {
        while (rowsLayout_->count() > 0)
            delete rowsLayout_->takeAt(0);
        rowsLayout_->addWidget(spaceAbove_);
        for (const QUuid& id : window) {
            rowsLayout_->addWidget(rows_[id]);
            rows_[id]->show();
        }
        rowsLayout_->addWidget(spaceBelow_);
        laidOut_ = window;
        applyAll = true;
    }
    if (applyAll) {
        smartFilterRows_->place(*rowsLayout_, laidOut_, [this](const QUuid& id) -> QWidget* { return row(id); });
        bool measured = false;
        for (std::size_t i = windowFirst; i < windowEnd; ++i) {
            if (const std::size_t filters = listed()[i].smartFilterCount) {
                if (const QWidget* block = smartFilterRows_->rows(listed()[i].id)) {
                    int& known = smartFilterHeights_[filters];
                    measured = measured || known != block->sizeHint().height();
                    known = block->sizeHint().height();
                }
            }
        }
        if (measured)
            measureOffsetsAgain();
    }

    // Blank space for the rows not made: the layout puts its spacing
    // between it and the rows.
    const int spacing = rowsLayout_->spacing();
    spaceAbove_->setVisible(windowFirst > 0);
    if (windowFirst > 0)
        spaceAbove_->setFixedHeight(offsets_[windowFirst] - spacing);
    spaceBelow_->setVisible(windowEnd < count);
    if (windowEnd < count)
        spaceBelow_->setFixedHeight(offsets_[count] - offsets_[windowEnd] - spacing);
}

void ImageEditorLayerList::scrollToLayer(const QUuid& layerID)
{
    const auto found = std::ranges::find(shownLayerIDs(), layerID);
    if (found == shownLayerIDs().end() || offsets_.size() != listed().size() + 1)
        return;
    // The column takes its new height first, so the range allows the row.
    QCoreApplication::sendPostedEvents(column_, QEvent::LayoutRequest);
    if (QLayout* layout = column_->layout())
        layout->activate();
    const std::size_t index = std::size_t(found - shownLayerIDs().begin());
    const int top = offsets_[index];
    const int bottom = top + rowHeight_;
    QScrollBar* bar = verticalScrollBar();
    if (top < bar->value())
        bar->setValue(top);
    else if (bottom > bar->value() + viewport()->height())
        bar->setValue(bottom - viewport()->height());
}

void ImageEditorLayerList::showEvent(QShowEvent* event)
{
    QScrollArea::showEvent(event);
    // A first show may bring no resize (the size it was built at fits).
    if (!std::exchange(wasShown_, true))
        placeRows(false);
}

void ImageEditorLayerList::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    placeRows(false);
}

} // namespace nilt
