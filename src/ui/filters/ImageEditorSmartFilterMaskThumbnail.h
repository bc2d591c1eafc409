#pragma once

#include "platform/PlatformImage.h"

#include <QAbstractButton>

#include <functional>

namespace nilt {

// The small square button in a smart filter row that shows the filter's
// mask: dimmed with a slash while the mask is off, an accent border while
// it is painted or previewed. It keeps no state of its own: the row builds
// it again (or sets its values) from the view model and decides what a
// click does.
class ImageEditorSmartFilterMaskThumbnail : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int side = 24;

    ImageEditorSmartFilterMaskThumbnail(PlatformImage image, bool isMaskEnabled, bool isEditing,
                                        const QString& accessibilityLabel, const QString& accessibilityValue,
                                        const QString& accessibilityIdentifier, std::function<void()> action,
                                        QWidget* parent = nullptr);

    void setImage(PlatformImage image);
    void setMaskEnabled(bool enabled);
    void setEditing(bool editing);
    [[nodiscard]] bool isMaskEnabled() const { return isMaskEnabled_; }
    [[nodiscard]] bool isEditing() const { return isEditing_; }

    [[nodiscard]] QSize sizeHint() const override { return {side, side}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    PlatformImage image_;
    bool isMaskEnabled_ = true;
    bool isEditing_ = false;
};

} // namespace nilt
