#pragma once

#include <QColor>
#include <QObject>
#include <QPointer>

#include <functional>

class QColorDialog;
class QWidget;

namespace nilt {

// The application's one colour panel: a non-modal colour dialog shared by
// every colour well in every window. It has one target at a time, which it
// tells about every colour the user picks while it is continuous, and it
// reports the four moments at which a running colour edit ends: the panel
// losing focus, the panel closing, any menu opening anywhere in the
// application, and the application going inactive. Its OK button (Return)
// and Escape close it; the colour picked so far stays. Main thread only.
class ImageEditorColorPanel : public QObject {
    Q_OBJECT
public:
    static ImageEditorColorPanel& shared();

    // The target is held weakly; the action runs only while it exists.
    void setTarget(QObject* target, std::function<void(ImageEditorColorPanel&)> action);
    [[nodiscard]] QObject* target() const { return target_; }
    void setContinuous(bool continuous) { isContinuous_ = continuous; }
    [[nodiscard]] bool isContinuous() const { return isContinuous_; }

    // Setting the colour in code does not call the target.
    void setColor(const QColor& color);
    [[nodiscard]] QColor color() const;

    // Shows the panel, raises it and gives it focus; with a widget, the
    // panel stays in front of that widget's window.
    void makeKeyAndOrderFront(QWidget* over = nullptr);
    [[nodiscard]] bool isVisible() const;
    void close();

    // The dialog standing in for the panel, made on first use; for tests and
    // screenshots.
    [[nodiscard]] QColorDialog* dialog();
    [[nodiscard]] bool isDialogMade() const { return dialog_ != nullptr; }

    // What the user picking a colour does: the colour becomes current and the
    // target's action runs.
    void userDidPickColor(const QColor& color);

signals:
    void didResignKey();
    void willClose();
    void menuDidBeginTracking();
    void applicationDidResignActive();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ImageEditorColorPanel();
    void setDialogColor(const QColor& color);

    QColorDialog* dialog_ = nullptr;
    // The colour while no dialog holds it; white, as a new dialog's.
    QColor color_ = Qt::white;
    QPointer<QObject> target_;
    std::function<void(ImageEditorColorPanel&)> action_;
    bool isContinuous_ = false;
    bool isSettingColor_ = false;
};

} // namespace nilt
