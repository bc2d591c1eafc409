#pragma once

#include "document/ImageEditorLayer.h"

#include <QFrame>
#include <QObject>
#include <QPoint>
#include <QUuid>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <vector>

class QLabel;
class QMenu;
class QToolButton;
class QVBoxLayout;

namespace nilt {

class ImageEditorView;
class ImageEditorSmartFilterMaskThumbnail;
class ImageEditorLayerSmartFilterEye;
class ImageEditorElidedLabel;

// One smart filter under its layer's row: the eye, the mask thumbnail, the
// filter's name and its blending (mode and opacity, a menu of modes). A
// double-click loads the filter into the filter panel; a drag up or down
// moves it in the layer's stack. Every action first makes the row's layer
// the active one, since the smart filter operations act on the active
// layer's filters.
class ImageEditorLayerSmartFilterRow : public QFrame {
    Q_OBJECT
public:
    ImageEditorLayerSmartFilterRow(ImageEditorView& editorView, const QUuid& layerID, const QUuid& filterID,
                                   QWidget* parent = nullptr);

    void apply(const ImageEditorSmartFilter& filter, qsizetype position, qsizetype count);
    [[nodiscard]] const QUuid& filterID() const { return filterID_; }
    // The blend modes' menu, filled when the blending button is clicked.
    [[nodiscard]] QMenu* blendMenu() const { return blendMenu_; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    // Keeps the modifiers of the click on the mask thumbnail for its action.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool makeLayerActive();
    void showBlendMenu();

    ImageEditorView& editorView_;
    QUuid layerID_;
    QUuid filterID_;
    qsizetype position_ = 0;
    qsizetype count_ = 0;
    std::optional<QPoint> pressedAt_;
    bool isDragging_ = false;
    bool isLoaded_ = false;
    ImageEditorLayerSmartFilterEye* eye_ = nullptr;
    ImageEditorSmartFilterMaskThumbnail* maskThumbnail_ = nullptr;
    const void* thumbnailBytes_ = nullptr;
    Qt::KeyboardModifiers thumbnailModifiers_;
    ImageEditorElidedLabel* name_ = nullptr;
    QToolButton* blend_ = nullptr;
    QMenu* blendMenu_ = nullptr;
};

// The smart filter rows of one layer, first applied at the top, under a
// small "Smart Filters" caption.
class ImageEditorLayerSmartFilterRows : public QWidget {
public:
    ImageEditorLayerSmartFilterRows(ImageEditorView& editorView, const QUuid& layerID, QWidget* parent = nullptr);

    void apply(const ImageEditorLayer& layer, double indentation);
    [[nodiscard]] ImageEditorLayerSmartFilterRow* row(const QUuid& filterID) const;
    [[nodiscard]] std::vector<QUuid> shownFilterIDs() const;

private:
    ImageEditorView& editorView_;
    QUuid layerID_;
    QWidget* indentation_ = nullptr;
    QVBoxLayout* rowsLayout_ = nullptr;
    std::vector<ImageEditorLayerSmartFilterRow*> rows_;
};

// Layers the hosts below read to place the smart filter rows, in the
// process.
[[nodiscard]] std::int64_t layerSmartFilterRowsLayersRead();

// Kept by the layer list: after it placed its layer rows, the smart filter
// rows of every listed layer that has smart filters go right below that
// layer's row; the others go.
class ImageEditorLayerSmartFilterRowsHost : public QObject {
public:
    ImageEditorLayerSmartFilterRowsHost(ImageEditorView& editorView, QWidget* column);

    void place(QVBoxLayout& rowsLayout, const std::vector<QUuid>& shownLayerIDs,
               const std::function<QWidget*(const QUuid&)>& layerRow);
    [[nodiscard]] ImageEditorLayerSmartFilterRows* rows(const QUuid& layerID) const;

private:
    ImageEditorView& editorView_;
    QWidget* column_;
    std::map<QUuid, ImageEditorLayerSmartFilterRows*> rows_;
};

} // namespace nilt
