/*
 * Runs reusable top-level windows whose content can be swapped, and draws the application icon for
 * them. A slot either puts the new view into the window it has or makes, fits and centres one;
 * both paths end in showing, raising and activating it.
 */
#include "ui/app/AuxiliaryWindow.h"

#include "ui/app/WindowChrome.h"
#include "ui/workspace/WindowScreenFit.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QVBoxLayout>

#include <cmath>

namespace nilt {

AuxiliaryWindow::AuxiliaryWindow(const QString& objectName, Qt::WindowFlags flags, Qt::Alignment contentAlignment)
    : QWidget(nullptr, flags),
      contentAlignment_(contentAlignment)
{
    setObjectName(objectName);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

void AuxiliaryWindow::setContent(QWidget* view)
{
    QLayout* layout = this->layout();
    if (content_) {
        // The old view leaves the layout and the screen at once but is deleted only from the event
        // loop, so a call coming from one of its own handlers does not destroy it while it runs.
        layout->removeWidget(content_);
        content_->hide();
        content_->deleteLater();
    }
    content_ = view;
    // Adding the view makes it a child of the window, which then owns it. The cast holds because
    // the constructor installs a QVBoxLayout. With the default empty alignment the view fills the
    // window.
    static_cast<QVBoxLayout*>(layout)->addWidget(view, 0, contentAlignment_);
    // A child added to a shown window would only show on the next turn of
    // the event loop; until then the window would be empty.
    if (isVisible())
        view->show();
}

void AuxiliaryWindowSlot::show(QWidget* view, const std::function<AuxiliaryWindow*()>& makeWindow)
{
    if (window_) {
        // The same window, neither made again nor centred again.
        window_->setContent(view);
    } else {
        AuxiliaryWindow* window = makeWindow();
        window->setContent(view);
        // Closing must only hide the window, since the slot shows this same one again.
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        WindowChrome::configure(window);
        WindowScreenFit::fitToScreen(*window);
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            // Centred after the fit, which may change the size. A 520 by 360 window in an
            // available area of 1920 by 1040 starting at 0, 0 lands at 700, 340.
            QRect frame(QPoint(), window->size());
            frame.moveCenter(screen->availableGeometry().center());
            window->move(frame.topLeft());
        }
        window_ = window;
    }
    window_->show();
    window_->raise();
    window_->activateWindow();
}

QPixmap roundedApplicationIcon(int side, double cornerRadius, qreal devicePixelRatio)
{
    const int pixels = int(std::round(side * devicePixelRatio));
    QImage source = QApplication::windowIcon().pixmap(QSize(pixels, pixels)).toImage();
    if (source.isNull()) {
        const QImage artwork(QStringLiteral(":/assets/StartupArtwork.png"));
        if (!artwork.isNull()) {
            const int square = std::min(artwork.width(), artwork.height());
            // Cuts the largest centred square: 1600 by 900 artwork gives 900 by 900, starting at x
            // 350.
            source = artwork.copy((artwork.width() - square) / 2, (artwork.height() - square) / 2, square, square);
        }
    }
    QImage icon(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::transparent);
    // With neither an icon nor artwork, the result is a transparent square of the right size.
    if (!source.isNull()) {
        QPainter painter(&icon);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        QPainterPath clip;
        const double radius = cornerRadius * devicePixelRatio;
        clip.addRoundedRect(QRectF(0, 0, pixels, pixels), radius, radius);
        painter.setClipPath(clip);
        // Fitted: the whole icon shows, centred, keeping its aspect ratio.
        const QSizeF fitted = QSizeF(source.size()).scaled(QSizeF(pixels, pixels), Qt::KeepAspectRatio);
        painter.drawImage(
            QRectF((pixels - fitted.width()) / 2, (pixels - fitted.height()) / 2, fitted.width(), fitted.height()),
            source);
    }
    QPixmap pixmap = QPixmap::fromImage(icon);
    // Marks the pixels as dense, so the pixmap is laid out at `side` points and not at its pixel
    // count.
    pixmap.setDevicePixelRatio(devicePixelRatio);
    return pixmap;
}

} // namespace nilt
