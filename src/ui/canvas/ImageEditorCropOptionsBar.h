#pragma once

#include <QRectF>
#include <QWidget>

#include <array>
#include <optional>

class QAction;
class QComboBox;
class QLineEdit;
class QMenu;
class QToolButton;

namespace nilt {

class EditorButtonSurface;
class ImageEditorView;

// The crop options inside the zoom bar while a crop is pending: the box's
// origin and size fields, the aspect lock and swap, the guide picker and
// visibility menu, the aspect presets, the cropped-area toggle, the shield
// menu, reset, confirm and cancel. It owns no state: every control reads and
// writes the window's crop fields, and it is synced whenever they change.
class ImageEditorCropOptionsBar : public QWidget {
    Q_OBJECT
public:
    explicit ImageEditorCropOptionsBar(ImageEditorView& editorView, QWidget* parent = nullptr);

    // Re-reads the pending box and the crop fields. The box read here is the
    // one confirm crops to.
    void sync();

    [[nodiscard]] std::optional<QRectF> builtBox() const { return builtBox_; }

private:
    QLineEdit* makeField(const char* identifier, const char* accessibilityKey);
    void commitField(QLineEdit* field);
    void chooseShieldColor();

    ImageEditorView& editorView_;
    std::optional<QRectF> builtBox_;
    QLineEdit* xField_ = nullptr;
    QLineEdit* yField_ = nullptr;
    QLineEdit* widthField_ = nullptr;
    QLineEdit* heightField_ = nullptr;
    EditorButtonSurface* aspectLockButton_ = nullptr;
    EditorButtonSurface* swapButton_ = nullptr;
    QComboBox* guidePicker_ = nullptr;
    QToolButton* visibilityMenuButton_ = nullptr;
    QToolButton* aspectMenuButton_ = nullptr;
    EditorButtonSurface* croppedAreaButton_ = nullptr;
    QToolButton* shieldMenuButton_ = nullptr;
    EditorButtonSurface* resetButton_ = nullptr;
    EditorButtonSurface* confirmButton_ = nullptr;
    EditorButtonSurface* cancelButton_ = nullptr;
    std::array<QAction*, 3> visibilityActions_{};
    std::array<QAction*, 3> shieldOpacityActions_{};
    QAction* autoAdjustAction_ = nullptr;
};

} // namespace nilt
