#pragma once

// The small widgets one layer row is built of: symbol buttons, thumbnails,
// the drop zones, the frame, the body, the reorder grip and the name. Only
// ImageEditorLayerRow.cpp includes this.

#include "input/ImageEditorLayerRowDropPolicy.h"
#include "ui/controls/ImageEditorElidedLabel.h"
#include "ui/icons/NiltSymbolIcons.h"
#include "ui/panels/layers/ImageEditorLayerRowContextMenu.h"
#include "ui/workspace/EditorRoundedFill.h"
#include "ui/workspace/ImageEditorView.h"
#include "workspace/ImageEditorTheme.h"

#include <QAbstractButton>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QUuid>

#include <cmath>
#include <functional>
#include <optional>
#include <utility>

namespace nilt {

namespace LayerRowWidgets {

inline QColor themeColor(const RGBAColor& color, double opacity = 1.0)
{
    return ImageEditorTheme::qColor(color, opacity);
}

// The thin red diagonal over the thumbnail of a switched-off mask.
inline void drawDisabledMaskSlash(QPainter& painter, const QRectF& rect)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(230, 60, 60), 1.6, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(rect.bottomLeft() + QPointF(3, -3), rect.topRight() + QPointF(-3, 3));
    painter.restore();
}

} // namespace LayerRowWidgets

using LayerRowWidgets::drawDisabledMaskSlash;
using LayerRowWidgets::themeColor;
namespace DropPolicy = ImageEditorLayerRowDropPolicy;

// --- small widgets of the row ---------------------------------------------------

// A plain symbol button: no frame, its symbol centred in a fixed frame.
class ImageEditorLayerRowSymbolButton : public QAbstractButton {
public:
    ImageEditorLayerRowSymbolButton(QSize frame, int symbolPoints, QWidget* parent)
        : QAbstractButton(parent),
          symbolPoints_(symbolPoints)
    {
        setFixedSize(frame);
        setFocusPolicy(Qt::NoFocus);
        setCursor(Qt::ArrowCursor);
    }

    void setSymbol(const QString& symbol, const QColor& color)
    {
        if (symbol == symbol_ && color == color_)
            return;
        symbol_ = symbol;
        color_ = color;
        setAccessibleDescription(symbol);
        update();
    }
    [[nodiscard]] const QString& symbol() const { return symbol_; }
    void setDimmed(bool dimmed)
    {
        dimmed_ = dimmed;
        update();
    }

    std::function<void()> action;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setOpacity(dimmed_ ? 0.35 : (isDown() ? 0.7 : 1.0));
        const QSize size(symbolPoints_, symbolPoints_);
        const QPixmap pixmap = niltSymbolPixmap(symbol_, size, color_, devicePixelRatioF());
        const QRectF target(QPointF((width() - size.width()) / 2.0, (height() - size.height()) / 2.0), size);
        painter.drawPixmap(target, pixmap, QRectF(pixmap.rect()));
    }
    void nextCheckState() override {}

private:
    QString symbol_;
    QColor color_ = Qt::white;
    int symbolPoints_;
    bool dimmed_ = false;
};

// A thumbnail: the picture filling the frame with its aspect ratio kept and
// the overflow clipped, over a tint, inside a 1.4-point border.
class ImageEditorLayerThumbnailButton : public QAbstractButton {
public:
    ImageEditorLayerThumbnailButton(QSize frame, QWidget* parent) : QAbstractButton(parent)
    {
        setFixedSize(frame);
        setFocusPolicy(Qt::NoFocus);
    }

    void setPicture(QImage image)
    {
        image_ = std::move(image);
        update();
    }
    [[nodiscard]] const QImage& picture() const { return image_; }
    void setLook(const QColor& background, const QColor& stroke, bool showsSlash)
    {
        if (background == background_ && stroke == stroke_ && showsSlash == showsSlash_)
            return;
        background_ = background;
        stroke_ = stroke;
        showsSlash_ = showsSlash;
        update();
    }
    [[nodiscard]] const QColor& strokeColor() const { return stroke_; }
    [[nodiscard]] bool showsSlash() const { return showsSlash_; }

    std::function<void()> action;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QImage image_;
    QColor background_;
    QColor stroke_;
    bool showsSlash_ = false;
};

// Sets the colour a label writes its text in, for every state of the
// widget, as a style sheet's colour would, without one: a sheet of its own
// makes each label of each row parse and polish it anew. Every role text
// may take: a label in the row's body writes in the button's text colour.
inline void setLabelTextColor(QLabel& label, const QColor& color)
{
    constexpr QPalette::ColorRole roles[] = {QPalette::WindowText, QPalette::ButtonText, QPalette::Text};
    QPalette palette = label.palette();
    bool changed = false;
    for (const QPalette::ColorRole role : roles) {
        if (palette.color(role) != color || !palette.isBrushSet(QPalette::Active, role)) {
            palette.setColor(role, color);
            changed = true;
        }
    }
    if (changed)
        label.setPalette(palette);
}

// A chip: its text over a rounded tint.
class ImageEditorLayerRowChip : public QLabel {
public:
    using QLabel::QLabel;

    void setColors(const QColor& text, const QColor& tint)
    {
        setLabelTextColor(*this, text);
        if (tint == tint_)
            return;
        tint_ = tint;
        update();
    }
    [[nodiscard]] const QColor& tint() const { return tint_; }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        {
            QPainter painter(this);
            paintRoundedRect(painter, QRectF(rect()), 3, tint_);
        }
        QLabel::paintEvent(event);
    }

private:
    QColor tint_ = Qt::transparent;
};

// The strip of the layer's label colour before its thumbnail.
class ImageEditorLayerRowLabelSwatch : public QWidget {
public:
    using QWidget::QWidget;

    void setColor(const QColor& color)
    {
        if (color == color_)
            return;
        color_ = color;
        update();
    }
    [[nodiscard]] const QColor& color() const { return color_; }

protected:
    void paintEvent(QPaintEvent*) override { paintRoundedFill(*this, 2, color_); }

private:
    QColor color_ = Qt::transparent;
};

// One drop zone: a strip above or below a row, or the row itself. Takes
// drags that carry plain text; what a drop means is the owner's.
class ImageEditorLayerDropZone {
public:
    std::function<void(bool isTargeted, QPointF location)> onTargetChange;
    std::function<void(const QString& text, QPointF location)> onDrop;

    bool enter(QDropEvent& event)
    {
        if (!event.mimeData() || !event.mimeData()->hasText()) {
            event.ignore();
            return false;
        }
        event.setDropAction(Qt::MoveAction);
        event.accept();
        if (onTargetChange)
            onTargetChange(true, event.position());
        return true;
    }
    void leave()
    {
        if (onTargetChange)
            onTargetChange(false, {});
    }
    // `owner` is the zone's widget: a drop still queued when it goes is
    // forgotten with it.
    void drop(QDropEvent& event, QObject* owner)
    {
        if (!event.mimeData() || !event.mimeData()->hasText()) {
            leave();
            event.ignore();
            return;
        }
        event.setDropAction(Qt::MoveAction);
        event.accept();
        const QString text = event.mimeData()->text();
        const QPointF location = event.position();
        // The drop may reorder the rows of this very list; let the drag
        // finish first, as a drop that loads its text later would.
        QMetaObject::invokeMethod(
            owner,
            [target = onTargetChange, perform = onDrop, text, location] {
                if (target)
                    target(false, location);
                if (perform)
                    perform(text, location);
            },
            Qt::QueuedConnection);
    }
};

class ImageEditorLayerDropStrip : public QWidget {
public:
    explicit ImageEditorLayerDropStrip(QWidget* parent) : QWidget(parent)
    {
        setFixedHeight(int(DropPolicy::stripHeight));
        setAcceptDrops(true);
    }
    void setLit(bool lit)
    {
        if (lit == lit_)
            return;
        lit_ = lit;
        update();
    }
    [[nodiscard]] bool isLit() const { return lit_; }
    ImageEditorLayerDropZone zone;

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (lit_)
            paintRoundedFill(*this, 3, themeColor(ImageEditorTheme::accent()));
    }
    void dragEnterEvent(QDragEnterEvent* event) override { zone.enter(*event); }
    void dragMoveEvent(QDragMoveEvent* event) override { zone.enter(*event); }
    void dragLeaveEvent(QDragLeaveEvent*) override { zone.leave(); }
    void dropEvent(QDropEvent* event) override { zone.drop(*event, this); }

private:
    bool lit_ = false;
};

// The row's rounded background, its drop zone and its context menu.
class ImageEditorLayerRowFrame : public QWidget {
public:
    ImageEditorLayerRowFrame(ImageEditorView& editorView, const QUuid& layerID, QWidget* parent)
        : QWidget(parent),
          editorView_(editorView),
          layerID_(layerID)
    {
        setAcceptDrops(true);
    }
    void setBackgroundOpacity(double opacity)
    {
        if (opacity == opacity_)
            return;
        opacity_ = opacity;
        update();
    }
    [[nodiscard]] double backgroundOpacity() const { return opacity_; }
    void setLayerID(const QUuid& layerID) { layerID_ = layerID; }
    ImageEditorLayerDropZone zone;

protected:
    void paintEvent(QPaintEvent*) override
    {
        paintRoundedFill(*this, 5, themeColor(ImageEditorTheme::accent(), opacity_));
    }
    void dragEnterEvent(QDragEnterEvent* event) override { zone.enter(*event); }
    void dragMoveEvent(QDragMoveEvent* event) override { zone.enter(*event); }
    void dragLeaveEvent(QDragLeaveEvent*) override { zone.leave(); }
    void dropEvent(QDropEvent* event) override { zone.drop(*event, this); }
    void contextMenuEvent(QContextMenuEvent* event) override
    {
        QMenu menu(this);
        menu.setObjectName(QStringLiteral("image-editor-layer-row-menu"));
        populateLayerRowContextMenu(editorView_, menu, layerID_);
        if (!menu.isEmpty())
            menu.exec(event->globalPos());
        event->accept();
    }

private:
    ImageEditorView& editorView_;
    QUuid layerID_;
    double opacity_ = 0;
};

// The row body: a click selects, a drag carries the layer's id as plain
// text to any drop zone (another row, a strip, or another window's list).
class ImageEditorLayerRowContent : public QAbstractButton {
public:
    ImageEditorLayerRowContent(const QUuid& layerID, QWidget* parent) : QAbstractButton(parent), layerID_(layerID)
    {
        setFocusPolicy(Qt::NoFocus);
        // The row decides what of the body fits; the body never widens it.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    }
    std::function<void()> action;
    std::function<void()> onResize;
    void setLayerID(const QUuid& layerID) { layerID_ = layerID; }

protected:
    void paintEvent(QPaintEvent*) override {}
    void resizeEvent(QResizeEvent* event) override
    {
        QAbstractButton::resizeEvent(event);
        if (onResize)
            onResize();
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton)
            pressPoint_ = event->position();
        QAbstractButton::mousePressEvent(event);
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (pressPoint_ && (event->buttons() & Qt::LeftButton)
            && (event->position() - *pressPoint_).manhattanLength() >= QApplication::startDragDistance()) {
            pressPoint_.reset();
            setDown(false);
            auto* mime = new QMimeData;
            mime->setText(DropPolicy::layerIDText(layerID_));
            QPointer<QDrag> drag = new QDrag(this);
            drag->setMimeData(mime);
            drag->exec(Qt::MoveAction | Qt::CopyAction, Qt::MoveAction);
            return;
        }
        QAbstractButton::mouseMoveEvent(event);
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        pressPoint_.reset();
        QAbstractButton::mouseReleaseEvent(event);
    }

private:
    QUuid layerID_;
    std::optional<QPointF> pressPoint_;
};

// The reorder grip: its vertical travel counts listed rows.
class ImageEditorLayerDragHandle : public QWidget {
public:
    ImageEditorLayerDragHandle(ImageEditorView& editorView, const QUuid& layerID, QWidget* parent)
        : QWidget(parent),
          editorView_(editorView),
          layerID_(layerID)
    {
        setFixedSize(12, 22);
        setCursor(Qt::OpenHandCursor);
    }
    void setLayerID(const QUuid& layerID)
    {
        layerID_ = layerID;
        start_.reset();
        isDragging_ = false;
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QSize size(10, 10);
        const QPixmap pixmap = niltSymbolPixmap(u"line.3.horizontal", size,
                                                themeColor(ImageEditorTheme::secondaryText()), devicePixelRatioF());
        painter.drawPixmap(QRectF(QPointF((width() - 10) / 2.0, (height() - 10) / 2.0), size), pixmap,
                           QRectF(pixmap.rect()));
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::LeftButton)
            return;
        start_ = event->globalPosition();
        isDragging_ = false;
        event->accept();
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (!start_)
            return;
        const QPointF travel = event->globalPosition() - *start_;
        if (!isDragging_ && std::hypot(travel.x(), travel.y()) < DropPolicy::dragMinimumDistance)
            return;
        isDragging_ = true;
        editorView_.updateLayerHandleDrag(layerID_, travel.y());
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (!start_ || event->button() != Qt::LeftButton)
            return;
        const double dy = event->globalPosition().y() - start_->y();
        const bool wasDragging = isDragging_;
        start_.reset();
        isDragging_ = false;
        if (wasDragging)
            editorView_.finishLayerHandleDrag(layerID_, dy);
    }

private:
    ImageEditorView& editorView_;
    QUuid layerID_;
    std::optional<QPointF> start_;
    bool isDragging_ = false;
};

// The name: a single click falls through to the row body; a double click
// starts the rename. A name wider than the row ends in an ellipsis rather
// than being cut through a letter.
class ImageEditorLayerNameLabel : public ImageEditorElidedLabel {
public:
    using ImageEditorElidedLabel::ImageEditorElidedLabel;
    std::function<void()> onDoubleClick;

protected:
    void mousePressEvent(QMouseEvent* event) override { event->ignore(); }
    void mouseReleaseEvent(QMouseEvent* event) override { event->ignore(); }
    void mouseDoubleClickEvent(QMouseEvent* event) override
    {
        event->accept();
        if (onDoubleClick)
            onDoubleClick();
    }
};

class ImageEditorLayerInlineNameField : public QLineEdit {
public:
    using QLineEdit::QLineEdit;
    std::function<void()> onCancel;
    std::function<void()> onFocusLost;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Escape) {
            event->accept();
            if (onCancel)
                onCancel();
            return;
        }
        QLineEdit::keyPressEvent(event);
    }
    void focusOutEvent(QFocusEvent* event) override
    {
        QLineEdit::focusOutEvent(event);
        if (onFocusLost)
            onFocusLost();
    }
};

} // namespace nilt
