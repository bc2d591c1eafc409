#pragma once

#include <QScrollArea>
#include <QUuid>

#include <map>
#include <vector>

class QLabel;
class QVBoxLayout;

namespace nilt {

class ImageEditorLayerRow;
class ImageEditorLayerSmartFilterRowsHost;
class ImageEditorView;

// The scrolling list of the Layers tab: one row per listed layer, top of
// the stack first, or the empty-search message. Rows are kept by layer id
// and reused, so a publish rebuilds only the rows whose layer or state
// changed.
class ImageEditorLayerList : public QScrollArea {
public:
    explicit ImageEditorLayerList(ImageEditorView& editorView, QWidget* parent = nullptr);

    void refresh();

    [[nodiscard]] ImageEditorLayerRow* row(const QUuid& layerID) const;
    // The rows in the order shown.
    [[nodiscard]] const std::vector<QUuid>& shownLayerIDs() const { return shownIDs_; }
    [[nodiscard]] QLabel* emptyMessage() const { return emptyMessage_; }
    // The smart filter rows under the layers that have smart filters.
    [[nodiscard]] ImageEditorLayerSmartFilterRowsHost* smartFilterRows() const { return smartFilterRows_; }

private:
    ImageEditorView& editorView_;
    QWidget* column_ = nullptr;
    QVBoxLayout* rowsLayout_ = nullptr;
    QLabel* emptyMessage_ = nullptr;
    std::map<QUuid, ImageEditorLayerRow*> rows_;
    std::vector<QUuid> shownIDs_;
    ImageEditorLayerSmartFilterRowsHost* smartFilterRows_ = nullptr;
};

} // namespace nilt
