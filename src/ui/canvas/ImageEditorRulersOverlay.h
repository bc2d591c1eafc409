#pragma once

#include "document/ImageEditorGuide.h"
#include "ui/canvas/ImageEditorCanvasOverlay.h"

#include <QFont>
#include <QImage>
#include <QStaticText>
#include <QString>

#include <cstdint>
#include <map>

#include <optional>

namespace nilt {

// The numbers' glyphs laid out once: shaping a number again on every
// redraw of the bands was most of their numbers' cost.
struct RulerLabels {
    QFont font;
    std::map<QString, QStaticText> laid;
    std::int64_t laidCount = 0;
};

// The rulers: a band along the top and one along the left edge of the
// canvas view, counting document pixels from the canvas's top-left corner
// with a step that follows the zoom, their numbers moving with the scroll. Shown while the document's rulers are on,
// whatever the extras and the tool. Dragging out of a band previews a guide
// under the pointer; releasing on the canvas adds it (the top band makes
// vertical guides, the left band horizontal ones), releasing anywhere else
// adds nothing.
class ImageEditorRulersOverlay final : public ImageEditorCanvasOverlay {
public:
    [[nodiscard]] bool isPresent(const ImageEditorCanvasOverlayContext& context) const override;
    void paint(QPainter& painter, const ImageEditorCanvasOverlayContext& context) override;
    bool pointerPressed(const ImageEditorCanvasPointerEvent& event,
                        const ImageEditorCanvasOverlayContext& context) override;
    void pointerDragged(const ImageEditorCanvasPointerEvent& event,
                        const ImageEditorCanvasOverlayContext& context) override;
    void pointerReleased(const ImageEditorCanvasPointerEvent& event,
                         const ImageEditorCanvasOverlayContext& context) override;
    void pointerCancelled(const ImageEditorCanvasOverlayContext& context) override;

    // How many times the bands were drawn rather than copied, for tests.
    [[nodiscard]] int drawCount() const { return drawCount_; }
    // How many times of those their ground (fills and borders) was drawn too.
    [[nodiscard]] int groundDrawCount() const { return groundDrawCount_; }
    // How many numbers were laid out, for tests.
    [[nodiscard]] std::int64_t labelsLaidOut() const { return labels_.laidCount; }
    // The bytes the drawn bands are kept in, for tests.
    [[nodiscard]] qsizetype keptBytes() const
    {
        return parts_[0].image.sizeInBytes() + parts_[1].image.sizeInBytes() + grounds_[0].sizeInBytes()
               + grounds_[1].sizeInBytes();
    }

private:
    // What the bands were drawn for; they are drawn again when it changes.
    struct Look {
        QSizeF viewSize;
        QRectF canvasRect;
        QSizeF canvasSize;
        qreal ratio = 0;
        int dpiX = 0;
        int dpiY = 0;
        QFont font;

        friend bool operator==(const Look&, const Look&) = default;
    };
    void draw(const Look& look);
    // What the bands' ground was drawn for.
    struct Ground {
        QSizeF viewSize;
        qreal ratio = 0;
        int dpiX = 0;
        int dpiY = 0;

        friend bool operator==(const Ground&, const Ground&) = default;
    };

    std::optional<ImageEditorGuideOrientation> draggedOrientation_;
    Look drawn_;
    // The top band and the left one below it, each an image copied to its
    // place in the view (in view points).
    struct Part {
        QImage image;
        QRectF target;
    };
    Part parts_[2];
    Ground groundLook_;
    QImage grounds_[2];
    int drawCount_ = 0;
    int groundDrawCount_ = 0;
    RulerLabels labels_;
};

// Draws the bands, their borders, ticks and numbers along the edges of a
// view of `viewSize` showing the canvas at `canvasRect`: the bands and
// borders (drawRulerBands), then the ticks and numbers over them
// (drawRulerNumbers).
void drawRulers(QPainter& painter, QSizeF viewSize, const QRectF& canvasRect, QSizeF canvasSize);
void drawRulerBands(QPainter& painter, QSizeF viewSize);
void drawRulerNumbers(QPainter& painter, QSizeF viewSize, const QRectF& canvasRect, QSizeF canvasSize,
                      RulerLabels* labels = nullptr);

} // namespace nilt
