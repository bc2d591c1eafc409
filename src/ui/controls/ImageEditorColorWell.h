#pragma once

#include "platform/RGBAColor.h"
#include "ui/controls/ControlBinding.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace nilt {

class ImageEditorColorPanel;

// The swatch that edits one colour through the shared colour panel. One
// edit is one stretch of work in the panel: `onEditingBegan` is asked before
// its first colour (false vetoes it) and `onEditingEnded` comes exactly once
// after its last. At most one well in the application owns the panel.
class ImageEditorColorWellControl : public QWidget {
    Q_OBJECT
public:
    explicit ImageEditorColorWellControl(QWidget* parent = nullptr);
    ~ImageEditorColorWellControl() override;

    std::function<void(const RGBAColor&)> onColorChange;
    std::function<bool()> onEditingBegan;
    std::function<void()> onEditingEnded;
    // When set, an activation calls it instead of taking the shared panel.
    std::function<void()> colorPanelActivationHandler;

    [[nodiscard]] const RGBAColor& color() const { return color_; }
    // Every assignment redraws.
    void setColor(const RGBAColor& color);
    [[nodiscard]] bool isColorPanelEditing() const { return isColorPanelEditing_; }

    // The well whose edit owns the panel now, in any window; empty when none.
    static ImageEditorColorWellControl* activeColorPanelControl();

    void activateColorPanel();
    // The accessibility press: opens the panel and reports success.
    bool accessibilityPerformPress();
    // What the panel calls for every colour the user picks while this well
    // is its target.
    void colorPanelDidChange(ImageEditorColorPanel& sender);
    void endColorPanelEditing();

    [[nodiscard]] QSize sizeHint() const override { return {26, 26}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    // False when the edit was vetoed.
    bool beginColorPanelEditingIfNeeded();

    RGBAColor color_ = RGBAColor::black();
    bool isColorPanelEditing_ = false;
};

// The colour well as its parent describes it on every rebuild: the colour
// binding, the texts and the callbacks. `makeView` realises it once; the
// parent calls `updateView` on every rebuild and `dismantleView` when the
// well leaves its view tree.
struct ImageEditorColorWell {
    ControlBinding<RGBAColor> color;
    QString accessibilityIdentifier;
    QString accessibilityLabel;
    std::function<bool()> onEditingBegan;
    std::function<void()> onEditingEnded;
    // Each new non-empty value opens the panel once, on a later turn.
    std::optional<qint64> activationRequestID;

    // Lives as long as the realised well (it is the control's child).
    class Coordinator : public QObject {
    public:
        using QObject::QObject;
        std::optional<qint64> appliedActivationRequestID;
    };

    ImageEditorColorWellControl* makeView(QWidget* parent = nullptr) const;
    void updateView(ImageEditorColorWellControl& control) const;
    static void dismantleView(ImageEditorColorWellControl& control);
    static Coordinator* coordinator(const ImageEditorColorWellControl& control);

private:
    void applyCallbacksAndTexts(ImageEditorColorWellControl& control) const;
};

} // namespace nilt
