#pragma once

#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

namespace nilt {

// A window of the application beside the document windows (About, help).
// It shows one content view at a time and outlives its closing: closing
// only hides it.
class AuxiliaryWindow : public QWidget {
public:
    AuxiliaryWindow(const QString& objectName, Qt::WindowFlags flags, Qt::Alignment contentAlignment = {});

    // Puts `view` in; the previous view goes.
    void setContent(QWidget* view);
    [[nodiscard]] QWidget* content() const { return content_; }

private:
    Qt::Alignment contentAlignment_;
    QPointer<QWidget> content_;
};

// Where the one window of a kind lives. The first show makes the window,
// gives it the window chrome and centres it on the primary screen; every
// show puts a fresh view in and brings the window to the front, where the
// user left it. Main thread only.
class AuxiliaryWindowSlot {
public:
    // `makeWindow` builds the window on first use: its title, size and
    // look. The slot takes `view`.
    void show(QWidget* view, const std::function<AuxiliaryWindow*()>& makeWindow);

    // Null until the first show.
    [[nodiscard]] AuxiliaryWindow* window() const { return window_; }
    template <typename View>
    [[nodiscard]] View* contentView() const
    {
        return window_ ? qobject_cast<View*>(window_->content()) : nullptr;
    }

private:
    QPointer<AuxiliaryWindow> window_;
};

// The running application's icon fitted into a `side`-point square with
// rounded corners; the start-up artwork, cut square, when the application
// has no icon.
[[nodiscard]] QPixmap roundedApplicationIcon(int side, double cornerRadius, qreal devicePixelRatio);

} // namespace nilt
