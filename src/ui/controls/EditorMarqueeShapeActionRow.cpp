/*
 * A clickable row that paints a marquee shape's symbol, its title and, when selected, a checkmark.
 * A left click and the accessibility press both end in performAction, which runs the callback
 * given at construction. Neither changes the selection: the owner does that through setSelected,
 * which only repaints. Hover and press are tracked from mouse events, and only hover shows in the
 * painting.
 */
#include "ui/controls/EditorMarqueeShapeActionRow.h"

#include "platform/L10n.h"
#include "ui/controls/AccessibleInterfaces.h"
#include "ui/icons/NiltSymbolIcons.h"
#include "ui/workspace/EditorFonts.h"
#include "workspace/ImageEditorTheme.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace nilt {

using namespace Qt::StringLiterals;

namespace {

constexpr double horizontalPadding = 10;
constexpr double spacing = 8;
constexpr double symbolFrameWidth = 16;
constexpr double minimumSpacer = 4;
constexpr int rowMinimumHeight = 28;

QColor lightText() { return ImageEditorTheme::qColor(ImageEditorTheme::primaryText()); }

class RowAccessible final
    : public PressableAccessible<EditorMarqueeShapeActionRow, &EditorMarqueeShapeActionRow::performAction,
                                 QAccessible::Button> {
public:
    using PressableAccessible::PressableAccessible;

    // Name and value are worked out from the row on each query, so a screen reader gets the
    // current selection without the row having to store it as text.
    QString text(QAccessible::Text t) const override
    {
        auto* row = static_cast<EditorMarqueeShapeActionRow*>(widget());
        if (t == QAccessible::Name)
            return title(row->shape());
        if (t == QAccessible::Value)
            return row->accessibilityValue();
        return QAccessibleWidget::text(t);
    }
};

} // namespace

EditorMarqueeShapeActionRow::EditorMarqueeShapeActionRow(ImageEditorMarqueeShape shape, bool isSelected,
                                                         std::function<void()> action, QWidget* parent)
    : QWidget(parent),
      shape_(shape),
      isSelected_(isSelected),
      action_(std::move(action))
{
    installAccessibleInterface<EditorMarqueeShapeActionRow, RowAccessible>();
    setObjectName(u"image-editor-marquee-shape-"_s + toString(shape));
    // Clicking a row leaves the keyboard focus where it was.
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover);
    setMouseTracking(true);
    // Set on the widget because sizeHint and paintEvent both measure the title with font() and
    // must agree.
    setFont(editorSystemFont(12, QFont::DemiBold));
    setMinimumHeight(rowMinimumHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(title(shape));
}

void EditorMarqueeShapeActionRow::setSelected(bool selected)
{
    if (selected == isSelected_)
        return;
    isSelected_ = selected;
    update();
}

QString EditorMarqueeShapeActionRow::accessibilityValue() const
{
    return isSelected_ ? L10n::string(u"selected"_s) : L10n::string(u"available"_s);
}

void EditorMarqueeShapeActionRow::performAction()
{
    if (action_)
        action_();
}

QSize EditorMarqueeShapeActionRow::sizeHint() const
{
    // Room for the checkmark is counted even when unselected, so selecting a row does not change
    // its hint. The fixed parts add up to 76, so a title 60.3 wide gives 136.3, rounded up to 137.
    const QFontMetricsF metrics(font());
    const double width = horizontalPadding * 2 + symbolFrameWidth + spacing + metrics.horizontalAdvance(title(shape_))
                         + spacing + minimumSpacer + spacing + 12;
    return {int(std::ceil(width)), rowMinimumHeight};
}

// Zero width lets a layout squeeze the row below its title, which is then elided when painted.
QSize EditorMarqueeShapeActionRow::minimumSizeHint() const { return {0, rowMinimumHeight}; }

void EditorMarqueeShapeActionRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = rect();
    QPainterPath clip;
    clip.addRoundedRect(bounds, 5, 5);
    // Rounds the corners of the hover fill, which is a plain rectangle.
    painter.setClipPath(clip);
    if (isHovered_)
        painter.fillRect(bounds, ImageEditorTheme::qColor(ImageEditorTheme::accent(), 0.2));

    const QColor foreground = lightText();
    const double midY = bounds.center().y();
    double x = horizontalPadding;

    // The symbol, centred in its 16-point frame.
    const QPixmap symbol = niltSymbolPixmap(symbolName(shape_), QSize(14, 14), foreground, devicePixelRatioF());
    if (!symbol.isNull())
        painter.drawPixmap(QPointF(x + (symbolFrameWidth - 14) / 2, midY - 7), symbol);
    // Advances even when the symbol is missing, so titles stay aligned from row to row.
    x += symbolFrameWidth + spacing;

    const double checkmarkSize = 10;
    const double rightEdge = bounds.width() - horizontalPadding;
    // In a row 200 wide the title starts at 34 and may run to 190, or to 168 when the checkmark
    // needs its place.
    const double titleRight = isSelected_ ? rightEdge - checkmarkSize - spacing - minimumSpacer : rightEdge;
    painter.setPen(foreground);
    painter.setFont(font());
    const QFontMetricsF metrics(font());
    // In a very narrow row the space left can fall below zero, so it is held at zero here and for
    // the text rectangle.
    const QString text = metrics.elidedText(title(shape_), Qt::ElideRight, std::max(titleRight - x, 0.0));
    painter.drawText(QRectF(x, 0, std::max(titleRight - x, 0.0), bounds.height()), Qt::AlignVCenter | Qt::AlignLeft,
                     text);

    if (isSelected_) {
        const QPixmap check = niltSymbolPixmap(u"checkmark", QSize(int(checkmarkSize), int(checkmarkSize)), foreground,
                                               devicePixelRatioF());
        if (!check.isNull())
            painter.drawPixmap(QPointF(rightEdge - checkmarkSize, midY - checkmarkSize / 2), check);
    }
}

void EditorMarqueeShapeActionRow::enterEvent(QEnterEvent* event)
{
    isHovered_ = true;
    update();
    QWidget::enterEvent(event);
}

void EditorMarqueeShapeActionRow::leaveEvent(QEvent* event)
{
    isHovered_ = false;
    // Also drops a pending press, so a later release does not run the action.
    isPressed_ = false;
    update();
    QWidget::leaveEvent(event);
}

void EditorMarqueeShapeActionRow::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        isPressed_ = true;
        // Accepting keeps the press from passing to the parent, so the matching release comes to
        // this row.
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void EditorMarqueeShapeActionRow::mouseReleaseEvent(QMouseEvent* event)
{
    // A tap: pressed and released inside the row, anywhere in it.
    const bool wasPressed = std::exchange(isPressed_, false);
    // The flag is already cleared by now, whichever button was released, so letting go of another
    // button in the middle of a left press cancels the click.
    if (event->button() == Qt::LeftButton && wasPressed && rect().contains(event->position().toPoint())) {
        event->accept();
        performAction();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

} // namespace nilt
