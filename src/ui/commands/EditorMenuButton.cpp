/*
 * Sizes and paints a text button whose fill is picked from its style's colours by the pressed and
 * hovered state. The constructor fixes font and size policy, enter and leave events keep the hover
 * flag, and each change of state asks for a repaint that picks the fill afresh.
 */
#include "ui/commands/EditorMenuButton.h"

#include "ui/workspace/EditorButtonSurface.h"
#include "workspace/ImageEditorTheme.h"

#include <QEnterEvent>
#include <QFontMetrics>
#include <QPainter>

#include <cmath>

namespace nilt {
namespace {

namespace Metrics = EditorMenuButtonMetrics;

QFont buttonFont()
{
    QFont font;
    font.setPixelSize(int(Metrics::fontSize));
    font.setWeight(QFont::DemiBold);
    return font;
}

} // namespace

EditorMenuButton::EditorMenuButton(const QString& title, EditorMenuButtonStyle style, QWidget* parent)
    : QAbstractButton(parent),
      style_(style)
{
    setText(title);
    // Set on the widget because sizeHint measures with font() and paintEvent draws with it; a
    // different font in either would make the title and its width disagree.
    setFont(buttonFont());
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The pressed and hovered fills change at once, without animation.
    connect(this, &QAbstractButton::pressed, this, qOverload<>(&QWidget::update));
    connect(this, &QAbstractButton::released, this, qOverload<>(&QWidget::update));
}

QColor EditorMenuButton::currentBackground() const
{
    // Colours are looked up from the style on each call, so nothing is cached that could go stale.
    const EditorButtonSurfaceColors colors = editorMenuButtonColors(style_);
    return ImageEditorTheme::qColor(EditorButtonStyles::background(colors, isDown(), isHovered_));
}

QSize EditorMenuButton::sizeHint() const
{
    // Padding counts once for each side, and the sum rounds up so a fractional width never trims
    // the title: 60.5 becomes 61.
    const int textWidth = QFontMetrics(font()).horizontalAdvance(text());
    return {int(std::ceil(textWidth + 2 * Metrics::horizontalPadding)), int(Metrics::height)};
}

void EditorMenuButton::paintEvent(QPaintEvent*)
{
    const EditorButtonSurfaceColors colors = editorMenuButtonColors(style_);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = QRectF(rect());
    paintEditorButtonSurface(painter, bounds, currentBackground(), ImageEditorTheme::qColor(colors.border),
                             Metrics::cornerRadius, Metrics::borderWidth);
    // The title goes on after the surface, which would otherwise cover it.
    painter.setPen(ImageEditorTheme::qColor(colors.foreground));
    painter.setFont(font());
    painter.drawText(bounds, Qt::AlignCenter, text());
}

void EditorMenuButton::enterEvent(QEnterEvent* event)
{
    isHovered_ = true;
    update();
    QAbstractButton::enterEvent(event);
}

void EditorMenuButton::leaveEvent(QEvent* event)
{
    isHovered_ = false;
    update();
    QAbstractButton::leaveEvent(event);
}

} // namespace nilt
