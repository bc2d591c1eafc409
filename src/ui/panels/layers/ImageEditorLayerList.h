#pragma once

#include "ui/panels/layers/ImageEditorLayerPanelListing.h"

#include <QScrollArea>
#include <QUuid>

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

class QLabel;
class QVBoxLayout;

namespace nilt {

struct ImageEditorLayer;
class ImageEditorLayerRow;
struct ImageEditorLayerRowModel;
class ImageEditorLayerSmartFilterRowsHost;
class ImageEditorView;
class ImageEditorViewModel;

// The scrolling list of the Layers tab: one row per listed layer, top of
// the stack first, or the empty-search message. Widgets exist only for the
// rows in view and a few around them; blank space stands for the others,
// so a document of thousands of layers costs the panel what a small one
// does. Rows are kept by layer id and reused, so a publish rebuilds only
// the made rows whose layer or state changed.
class ImageEditorLayerList : public QScrollArea {
public:
    explicit ImageEditorLayerList(ImageEditorView& editorView, QWidget* parent = nullptr);

    void refresh();

    // The row of a listed layer while it is made (in or near the view).
    [[nodiscard]] ImageEditorLayerRow* row(const QUuid& layerID) const;
    // Every listed layer in the order shown, made into a row or not.
    [[nodiscard]] const std::vector<QUuid>& shownLayerIDs() const { return listing_->ids; }
    [[nodiscard]] std::size_t madeRowCount() const { return rows_.size(); }
    // Rows built in all; a row scrolled out of view waits to be reused.
    [[nodiscard]] std::size_t builtRowCount() const { return builtRowCount_; }
    // How many times the list was refreshed, and how many of those took a
    // listing other than the one it showed.
    [[nodiscard]] std::size_t refreshCount() const { return refreshCount_; }
    [[nodiscard]] std::size_t listingCount() const { return listingCount_; }
    // Listed rows whose place in the column was worked out, in all.
    [[nodiscard]] std::size_t measuredRowCount() const { return measuredRowCount_; }
    // Scrolls the least that shows the listed layer's row whole.
    void scrollToLayer(const QUuid& layerID);
    [[nodiscard]] QLabel* emptyMessage() const { return emptyMessage_; }
    // The smart filter rows under the layers that have smart filters.
    [[nodiscard]] ImageEditorLayerSmartFilterRowsHost* smartFilterRows() const { return smartFilterRows_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    using Listed = ImageEditorLayerPanelListedRow;

    [[nodiscard]] const std::vector<Listed>& listed() const { return listing_->rows; }
    // Nothing when the layer left the document since it was listed.
    [[nodiscard]] std::optional<ImageEditorLayerRowModel> modelOf(const Listed& listed) const;
    // Makes the rows in view and drops those far from it; `applyAll` also
    // brings the rows kept in step with the document.
    void placeRows(bool applyAll);
    void placeRowsOnce(bool applyAll);
    // Works out each listed row's place, unless the listing and the row
    // height are the ones the places were worked out from; a smart filter
    // block found of another height works them out again at once.
    void measureOffsets();
    void measureOffsetsAgain();
    void measureRewrittenOffsets(const ImageEditorLayerPanelListing::Rewrite& rewrite);
    // A listed row's height and the spacing after it.
    [[nodiscard]] int measuredHeight(std::size_t row) const;
    [[nodiscard]] std::size_t rowAt(int y) const;

    ImageEditorView& editorView_;
    QWidget* column_ = nullptr;
    QVBoxLayout* rowsLayout_ = nullptr;
    QWidget* spaceAbove_ = nullptr;
    QWidget* spaceBelow_ = nullptr;
    QLabel* emptyMessage_ = nullptr;
    std::map<QUuid, ImageEditorLayerRow*> rows_;
    // Rows out of the window, hidden and no layer's, for the next to make.
    std::vector<ImageEditorLayerRow*> spareRows_;
    std::size_t builtRowCount_ = 0;
    // Shared with the rest of the panel; never null.
    std::shared_ptr<const ImageEditorLayerPanelListing> listing_;
    // The top of each listed row in the column, and the end of the last.
    std::vector<int> offsets_;
    // The listing and row height the offsets were worked out from: the
    // weak pointer names the listing without keeping it, and no later one
    // is ever taken for it.
    std::weak_ptr<const ImageEditorLayerPanelListing> measuredListing_;
    int measuredRowHeight_ = 0;
    int rowHeight_ = 0;
    // The height of a smart filter block by its number of filters, as made.
    std::map<std::size_t, int> smartFilterHeights_;
    // The made rows in layout order, and the window [first, end) of the
    // listing they are to fill (those around the view may follow a turn later).
    std::vector<QUuid> laidOut_;
    std::size_t madeFirst_ = 0;
    std::size_t madeEnd_ = 0;
    bool wasShown_ = false;
    // The rows around the view wait for a later turn than the one that made
    // those in view.
    bool areRowsAroundViewWaiting_ = false;
    bool isPlacing_ = false;
    bool isPlacingAgain_ = false;
    bool isApplyingAgain_ = false;
    std::optional<QUuid> scrolledToRename_;
    std::size_t refreshCount_ = 0;
    std::size_t listingCount_ = 0;
    std::size_t measuredRowCount_ = 0;
    ImageEditorLayerSmartFilterRowsHost* smartFilterRows_ = nullptr;
};

} // namespace nilt
