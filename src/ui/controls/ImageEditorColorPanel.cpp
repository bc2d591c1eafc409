#include "ui/controls/ImageEditorColorPanel.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QPushButton>
#include <QWindow>

namespace nilt {

ImageEditorColorPanel& ImageEditorColorPanel::shared()
{
    // Made on first use and kept for the rest of the process, with its
    // dialog: tearing a dialog down while the application object is itself
    // being destroyed crashes, so neither is ever deleted.
    static ImageEditorColorPanel* const panel = new ImageEditorColorPanel();
    return *panel;
}

ImageEditorColorPanel::ImageEditorColorPanel()
{
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state != Qt::ApplicationActive)
            emit applicationDidResignActive();
    });
    // Any menu, in any window, counts as a menu beginning to track.
    qApp->installEventFilter(this);
}

QColorDialog* ImageEditorColorPanel::dialog()
{
    // Made when first shown or asked for: every window's colour wells reach
    // for the panel as they are made, and the dialog with its standard icons
    // was some 10 ms of building the first window.
    if (dialog_)
        return dialog_;
    dialog_ = new QColorDialog();
    dialog_->setObjectName(QStringLiteral("image-editor-color-panel"));
    dialog_->setOptions(QColorDialog::ShowAlphaChannel | QColorDialog::DontUseNativeDialog);
    // Every pick applies at once, so there is nothing for Cancel to take
    // back: OK closes the panel, as Escape does.
    if (auto* buttons = dialog_->findChild<QDialogButtonBox*>()) {
        if (QPushButton* cancel = buttons->button(QDialogButtonBox::Cancel))
            cancel->hide();
    }
    dialog_->setModal(false);
    dialog_->setWindowModality(Qt::NonModal);
    setDialogColor(color_);
    dialog_->installEventFilter(this);
    connect(dialog_, &QColorDialog::currentColorChanged, this, [this](const QColor& color) {
        if (!isSettingColor_)
            userDidPickColor(color);
    });
    return dialog_;
}

void ImageEditorColorPanel::setDialogColor(const QColor& color)
{
    isSettingColor_ = true;
    dialog_->setCurrentColor(color);
    isSettingColor_ = false;
}

void ImageEditorColorPanel::setTarget(QObject* target, std::function<void(ImageEditorColorPanel&)> action)
{
    target_ = target;
    action_ = std::move(action);
}

void ImageEditorColorPanel::setColor(const QColor& color)
{
    // Kept as the dialog keeps it: eight bits a channel.
    color_ = QColor::fromRgba(color.rgba());
    if (dialog_)
        setDialogColor(color);
}

QColor ImageEditorColorPanel::color() const { return dialog_ ? dialog_->currentColor() : color_; }

void ImageEditorColorPanel::makeKeyAndOrderFront(QWidget* over)
{
    // Shared by every window, the panel belongs to none; it is transient
    // for the window it serves, which keeps it in front of that window.
    static_cast<void>(dialog());
    if (over && over->window()->windowHandle()) {
        dialog_->winId();
        dialog_->windowHandle()->setTransientParent(over->window()->windowHandle());
    }
    dialog_->show();
    dialog_->raise();
    dialog_->activateWindow();
}

bool ImageEditorColorPanel::isVisible() const { return dialog_ && dialog_->isVisible(); }

void ImageEditorColorPanel::close()
{
    if (dialog_)
        dialog_->close();
}

void ImageEditorColorPanel::userDidPickColor(const QColor& color)
{
    color_ = QColor::fromRgba(color.rgba());
    if (!isSettingColor_ && dialog_ && dialog_->currentColor() != color)
        setDialogColor(color);
    if (target_ && action_)
        action_(*this);
}

bool ImageEditorColorPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == dialog_) {
        switch (event->type()) {
        case QEvent::WindowDeactivate:
            emit didResignKey();
            break;
        case QEvent::Hide:
            // Closing only hides the panel.
            emit willClose();
            break;
        default:
            break;
        }
    } else if (event->type() == QEvent::Show && qobject_cast<QMenu*>(watched)) {
        emit menuDidBeginTracking();
    }
    return QObject::eventFilter(watched, event);
}

} // namespace nilt
