#pragma once

#include "document/figma/NiltFigmaSizeConstraints.h"

#include <QWidget>

#include <array>
#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QToolButton;

namespace nilt {

class EditorButtonSurface;
class ImageEditorView;

// The selected Figma layer's minimum and maximum sizes: a field per value
// with its source badge, clear and reset buttons, the conflicts with their
// resolve buttons, and reset all. A field commits its draft on Return or
// when focus leaves it; the buttons act at once. Shown while the selected
// layer has a Figma source id.
class ImageEditorFigmaSizeConstraintsBlock : public QWidget {
    Q_OBJECT
public:
    explicit ImageEditorFigmaSizeConstraintsBlock(ImageEditorView& view, QWidget* parent = nullptr);

    void refreshFromViewModel();
    [[nodiscard]] QLineEdit* field(NiltFigmaSizeConstraintField field) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Row {
        QLabel* badge = nullptr;
        QWidget* dot = nullptr;
        QLineEdit* field = nullptr;
        QToolButton* clear = nullptr;
        QToolButton* reset = nullptr;
    };
    struct ConflictLine {
        QWidget* line = nullptr;
    };

    void commit(NiltFigmaSizeConstraintField field);
    void setFocusedField(std::optional<NiltFigmaSizeConstraintField> field);
    // Clears the focus, runs `change`, fills every draft again.
    void act(const std::function<void()>& change);

    ImageEditorView& view_;
    EditorButtonSurface* resetAll_;
    std::array<Row, 4> rows_{};
    QWidget* resolveAllLine_;
    std::array<ConflictLine, 2> conflicts_{};
};

} // namespace nilt
