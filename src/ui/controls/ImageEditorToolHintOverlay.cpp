/*
 * Sizes, places and paints the hint card over its parent. setContent stores the content and calls
 * place, which measures the texts and sets the widget's geometry; a resize of the parent, seen
 * through an event filter, runs place again. The widget is the card plus shadowMargin on each
 * side, so place, cardGeometry and paintEvent must use the same margin. place and paintEvent also
 * share fonts and paddings, so a change to one layout needs the other changed too.
 */
#include "ui/controls/ImageEditorToolHintOverlay.h"

#include "ui/controls/ImageEditorPaintBucketSymbol.h"
#include "ui/icons/NiltSymbolIcons.h"
#include "ui/workspace/EditorRoundedFill.h"
#include "workspace/ImageEditorTheme.h"

#include <QEvent>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace nilt {
namespace {

// Limits of the text width: with 12 of padding on each side the card is 254 to 464 wide.
constexpr int cardMinimumWidth = 230;
constexpr int cardMaximumWidth = 440;
constexpr int horizontalPadding = 12;
constexpr int verticalPadding = 7;
constexpr int lineSpacing = 2;
constexpr double cornerRadius = 6;
// The shadow: black at 28 %, blurred over 6 points, 2 points down. The
// widget reaches this far past the card on each side so it can be drawn.
constexpr double shadowOpacity = 0.28;
// Also the number of shadow outlines: six, each with alpha 0.28 / 7 = 0.04. Where all six overlap
// they add up to about 0.22, and at the outer rim one is left.
constexpr int shadowRadius = 6;
constexpr int shadowOffsetY = 2;
// The outermost outline is 6 larger than the card and shifted down by 2, so it reaches 8 below the
// card but 4 above.
constexpr int shadowMargin = shadowRadius + shadowOffsetY;

QFont cardFont(bool isTitle)
{
    QFont font;
    font.setPixelSize(11);
    font.setWeight(isTitle ? QFont::DemiBold : QFont::Normal);
    return font;
}

} // namespace

ImageEditorToolHintOverlay::ImageEditorToolHintOverlay(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::NoFocus);
    // The parent must not be null: it is used here and measured in place.
    parent->installEventFilter(this);
}

void ImageEditorToolHintOverlay::setContent(const ImageEditorToolHintContent& content, int bottomPadding,
                                            QRect keptClear)
{
    if (content == content_ && bottomPadding == bottomPadding_ && keptClear == keptClear_)
        return;
    content_ = content;
    bottomPadding_ = bottomPadding;
    keptClear_ = keptClear;
    setObjectName(content.identifier);
    setAccessibleName(content.title);
    setAccessibleDescription(content.value);
    setProperty("accessibilityValue", content.value);
    place();
    // Needed because new texts may leave the geometry as it was, as with two short hints at the
    // minimum width, and setGeometry then causes no repaint.
    update();
}

bool ImageEditorToolHintOverlay::eventFilter(QObject* watched, QEvent* event)
{
    // The parent already has its new size when this event arrives; returning false below lets it
    // handle the event itself.
    if (watched == parent() && event->type() == QEvent::Resize)
        place();
    return false;
}

void ImageEditorToolHintOverlay::place()
{
    const QFontMetrics title(cardFont(true));
    const QFontMetrics subtitle(cardFont(false));
    // The title row is a square icon as tall as the font, a gap of 5 and the title, as in
    // paintEvent: height 14 and a title 150 wide give 169, which is raised to 230.
    const int textWidth = std::max(title.height() + 5 + title.horizontalAdvance(content_.title),
                                   subtitle.horizontalAdvance(content_.subtitle));
    const int width = std::clamp(textWidth, cardMinimumWidth, cardMaximumWidth) + 2 * horizontalPadding;
    const int height = title.height() + lineSpacing + subtitle.height() + 2 * verticalPadding;
    const QWidget* host = parentWidget();
    // If the card has to rise, the last row inside it is set, hence the 1 taken off below: with
    // keptClear_ starting at 700 and a padding of 8 it ends at 691, leaving rows 692 to 699 free.
    QRect card((host->width() - width) / 2, host->height() - bottomPadding_ - height, width, height);
    // Above the status line's text rather than over its end (a long
    // readout, F8's).
    if (!keptClear_.isEmpty() && card.intersects(keptClear_))
        card.moveBottom(keptClear_.top() - bottomPadding_ - 1);
    setGeometry(card.adjusted(-shadowMargin, -shadowMargin, shadowMargin, shadowMargin));
    raise();
}

QRect ImageEditorToolHintOverlay::cardGeometry() const
{
    return geometry().adjusted(shadowMargin, shadowMargin, -shadowMargin, -shadowMargin);
}

void ImageEditorToolHintOverlay::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect cardRect = rect().adjusted(shadowMargin, shadowMargin, -shadowMargin, -shadowMargin);
    // A soft shadow from nested outlines whose alphas add up towards the
    // card's edge, approximating a blur without an offscreen pass.
    for (int step = shadowRadius; step >= 1; --step)
        paintRoundedRect(painter, QRectF(cardRect.translated(0, shadowOffsetY)).adjusted(-step, -step, step, step),
                         cornerRadius + step, QColor::fromRgbF(0, 0, 0, float(shadowOpacity / (shadowRadius + 1))));
    paintRoundedRect(painter, QRectF(cardRect).adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius,
                     QColor::fromRgbF(0.29f, 0.29f, 0.29f, 0.96f),
                     ImageEditorTheme::qColor(ImageEditorTheme::border(), 0.65));

    const QRect text = cardRect.adjusted(horizontalPadding, verticalPadding, -horizontalPadding, -verticalPadding);
    const QFontMetrics titleMetrics(cardFont(true));
    painter.setFont(cardFont(true));
    painter.setPen(ImageEditorTheme::qColor(ImageEditorTheme::primaryText()));
    // The title row's icon; the paint bucket has no symbol of its own.
    const int iconSide = titleMetrics.height();
    const QRect iconRect(text.left(), text.top(), iconSide, iconSide);
    if (!content_.symbol.isEmpty()) {
        painter.drawPixmap(iconRect, niltSymbolPixmap(content_.symbol, iconRect.size(),
                                                      ImageEditorTheme::qColor(ImageEditorTheme::primaryText()),
                                                      devicePixelRatioF()));
    } else {
        painter.save();
        // Moved before scaling, so the offset stays in widget units: at a scale of 2 the other
        // order would turn an offset of 20, 15 into 40, 30.
        painter.translate(iconRect.topLeft());
        painter.scale(iconSide / 15.0, iconSide / 15.0);
        ImageEditorPaintBucketSymbol::draw(painter, ImageEditorTheme::qColor(ImageEditorTheme::primaryText()));
        painter.restore();
    }
    const int titleLeft = text.left() + iconSide + 5;
    painter.drawText(QRect(titleLeft, text.top(), text.right() - titleLeft, titleMetrics.height()),
                     Qt::AlignLeft | Qt::AlignVCenter,
                     titleMetrics.elidedText(content_.title, Qt::ElideRight, text.right() - titleLeft));
    const QFontMetrics subtitleMetrics(cardFont(false));
    painter.setFont(cardFont(false));
    painter.setPen(ImageEditorTheme::qColor(ImageEditorTheme::secondaryText()));
    // A subtitle wider than the 440 limit ends in an ellipsis.
    painter.drawText(
        QRect(text.left(), text.top() + titleMetrics.height() + lineSpacing, text.width(), subtitleMetrics.height()),
        Qt::AlignLeft | Qt::AlignVCenter, subtitleMetrics.elidedText(content_.subtitle, Qt::ElideRight, text.width()));
}

} // namespace nilt
