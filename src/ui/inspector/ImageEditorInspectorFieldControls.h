#pragma once

#include "platform/RGBAColor.h"
#include "styles/ImageEditorLayerStyleTargets.h"

#include <QAbstractButton>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QComboBox;
class QLabel;

namespace nilt {

class ImageEditorColorWellControl;

// The head of a layer effect over several layers: a square, a check mark or
// a minus (off, on, mixed) and the effect's title. A button of our own:
// QCheckBox's partial state cycles through three states on click, while a
// click here only asks the owner to toggle.
class ImageEditorInspectorEffectToggle : public QAbstractButton {
    Q_OBJECT
public:
    explicit ImageEditorInspectorEffectToggle(const QString& titleKey, QWidget* parent = nullptr);

    void setSelectionState(ImageEditorLayerStyleSelectionState state);
    [[nodiscard]] ImageEditorLayerStyleSelectionState selectionState() const { return state_; }

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ImageEditorLayerStyleSelectionState state_ = ImageEditorLayerStyleSelectionState::off;
};

// Fills a picker over an enumeration value of several layers. While the
// layers disagree, its first item reads the multiple-values text and holds
// no data, and is shown as the current choice; picking a case drops it on
// the next fill. The items are rebuilt only when they change, under a
// signal blocker, so a refresh never reports a choice.
void setMixedValuePickerItems(QComboBox* picker, const std::vector<std::pair<QString, int>>& items,
                              std::optional<int> currentTag, bool isMixed);

// A layer style colour row: title, colour well (no alpha, never focused) and
// the multiple-values note while the layers disagree.
class ImageEditorInspectorColorRow : public QWidget {
    Q_OBJECT
public:
    ImageEditorInspectorColorRow(const QString& titleKey, const QString& identifier, QWidget* parent = nullptr);

    std::function<void(const RGBAColor&)> onColorChange;
    void setValueState(const ImageEditorLayerStyleValueState<RGBAColor>& state);
    [[nodiscard]] ImageEditorColorWellControl* well() const { return well_; }
    [[nodiscard]] QLabel* mixedNote() const { return mixedNote_; }

private:
    ImageEditorColorWellControl* well_;
    QLabel* mixedNote_;
};

} // namespace nilt
