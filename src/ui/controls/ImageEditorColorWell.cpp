#include "ui/controls/ImageEditorColorWell.h"

#include "platform/PainterRowBands.h"
#include "ui/controls/AccessibleInterfaces.h"
#include "ui/controls/ImageEditorColorPanel.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

namespace nilt {
namespace {

QPointer<ImageEditorColorWellControl>& activeControl()
{
    static QPointer<ImageEditorColorWellControl> control;
    return control;
}

using ColorWellAccessible =
    PressableAccessible<ImageEditorColorWellControl, &ImageEditorColorWellControl::accessibilityPerformPress,
                        QAccessible::ColorChooser>;

} // namespace

ImageEditorColorWellControl::ImageEditorColorWellControl(QWidget* parent) : QWidget(parent)
{
    installAccessibleInterface<ImageEditorColorWellControl, ColorWellAccessible>();
    setFocusPolicy(Qt::NoFocus);
    resize(26, 26);

    // Any of these ends a running edit. The connections go with the control
    // when it is freed, which itself ends nothing.
    ImageEditorColorPanel& panel = ImageEditorColorPanel::shared();
    connect(&panel, &ImageEditorColorPanel::didResignKey, this, &ImageEditorColorWellControl::endColorPanelEditing);
    connect(&panel, &ImageEditorColorPanel::willClose, this, &ImageEditorColorWellControl::endColorPanelEditing);
    connect(&panel, &ImageEditorColorPanel::menuDidBeginTracking, this,
            &ImageEditorColorWellControl::endColorPanelEditing);
    connect(&panel, &ImageEditorColorPanel::applicationDidResignActive, this,
            &ImageEditorColorWellControl::endColorPanelEditing);
}

ImageEditorColorWellControl::~ImageEditorColorWellControl() = default;

void ImageEditorColorWellControl::setColor(const RGBAColor& color)
{
    color_ = color;
    update();
}

ImageEditorColorWellControl* ImageEditorColorWellControl::activeColorPanelControl() { return activeControl().data(); }

void ImageEditorColorWellControl::activateColorPanel()
{
    if (colorPanelActivationHandler) {
        colorPanelActivationHandler();
        return;
    }
    ImageEditorColorPanel& panel = ImageEditorColorPanel::shared();
    if (ImageEditorColorWellControl* other = activeControl(); other && other != this)
        other->endColorPanelEditing();
    if (!isColorPanelEditing_) {
        if (onEditingBegan && !onEditingBegan())
            return;
        isColorPanelEditing_ = true;
    }
    activeControl() = this;
    QPointer<ImageEditorColorWellControl> self(this);
    panel.setTarget(this, [self](ImageEditorColorPanel& sender) {
        if (self)
            self->colorPanelDidChange(sender);
    });
    panel.setContinuous(true);
    panel.setColor(color_.toQColor());
    panel.makeKeyAndOrderFront(this);
}

bool ImageEditorColorWellControl::accessibilityPerformPress()
{
    activateColorPanel();
    return true;
}

bool ImageEditorColorWellControl::beginColorPanelEditingIfNeeded()
{
    if (isColorPanelEditing_)
        return true;
    if (onEditingBegan && !onEditingBegan())
        return false;
    isColorPanelEditing_ = true;
    return true;
}

void ImageEditorColorWellControl::colorPanelDidChange(ImageEditorColorPanel& sender)
{
    if (!beginColorPanelEditingIfNeeded())
        return;
    activeControl() = this;
    setColor(RGBAColor::fromQColor(sender.color()));
    if (onColorChange)
        onColorChange(color_);
}

void ImageEditorColorWellControl::endColorPanelEditing()
{
    if (!isColorPanelEditing_)
        return;
    isColorPanelEditing_ = false;
    if (activeControl() == this)
        activeControl() = nullptr;
    if (onEditingEnded)
        onEditingEnded();
}

void ImageEditorColorWellControl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // No checkerboard: a translucent colour shows what lies behind the well.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // In bands of rows: at a sharper screen's pixel ratio the swatch's
    // antialiased edges, repainted at every sample of an eyedropper drag,
    // held more spans than Qt keeps on the window's thread. A row holds
    // two spans of the rim a side at most.
    paintInRowBands(painter, QRectF(rect()), 4, [&] {
        painter.fillRect(r, color_.toQColor());
        painter.setPen(QPen(QColor::fromRgbF(1, 1, 1, 0.92f), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(r);
    });
}

void ImageEditorColorWellControl::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        activateColorPanel();
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

bool ImageEditorColorWellControl::event(QEvent* event)
{
    const bool handled = QWidget::event(event);
    // Taken out of its window (reparented to nothing): the edit ends, as
    // when the view leaves its window.
    if (event->type() == QEvent::ParentChange && !parentWidget())
        endColorPanelEditing();
    return handled;
}

// --- the declarative side --------------------------------------------------

ImageEditorColorWell::Coordinator* ImageEditorColorWell::coordinator(const ImageEditorColorWellControl& control)
{
    // Found by name: the coordinator has no meta-object of its own, so a
    // typed search would match any child.
    return static_cast<Coordinator*>(
        control.findChild<QObject*>(QStringLiteral("nilt-color-well-coordinator"), Qt::FindDirectChildrenOnly));
}

void ImageEditorColorWell::applyCallbacksAndTexts(ImageEditorColorWellControl& control) const
{
    control.onColorChange = [binding = color](const RGBAColor& newColor) { binding.write(newColor); };
    control.onEditingBegan = onEditingBegan;
    control.onEditingEnded = onEditingEnded;
    control.setToolTip(accessibilityLabel);
    control.setObjectName(accessibilityIdentifier);
    control.setAccessibleName(accessibilityLabel);
}

ImageEditorColorWellControl* ImageEditorColorWell::makeView(QWidget* parent) const
{
    auto* coordinator = new Coordinator();
    auto* control = new ImageEditorColorWellControl(parent);
    coordinator->setObjectName(QStringLiteral("nilt-color-well-coordinator"));
    coordinator->setParent(control);
    control->setGeometry(0, 0, 26, 26);
    control->setColor(color.value());
    applyCallbacksAndTexts(*control);
    // A request already present when the well first shows does not open the
    // panel.
    coordinator->appliedActivationRequestID = activationRequestID;
    return control;
}

void ImageEditorColorWell::updateView(ImageEditorColorWellControl& control) const
{
    const RGBAColor bound = color.value();
    if (!(control.color() == bound))
        control.setColor(bound);
    applyCallbacksAndTexts(control);

    if (!activationRequestID)
        return;
    Coordinator* state = coordinator(control);
    if (!state)
        return;
    const std::optional<qint64> previous = state->appliedActivationRequestID;
    state->appliedActivationRequestID = activationRequestID;
    if (previous && *previous == *activationRequestID)
        return;
    QMetaObject::invokeMethod(
        &control, [&control] { control.activateColorPanel(); }, Qt::QueuedConnection);
}

void ImageEditorColorWell::dismantleView(ImageEditorColorWellControl& control) { control.endColorPanelEditing(); }

} // namespace nilt
