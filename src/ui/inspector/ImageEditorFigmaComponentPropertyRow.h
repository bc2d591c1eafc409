#pragma once

#include "document/figma/NiltFigmaComponentProperty.h"
#include "document/figma/NiltFigmaComponentPropertyDiagnosis.h"

#include <QString>
#include <QWidget>

#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace nilt {

class ImageEditorView;

// One component property of the selected layer: its name, type and source
// badges, a reset button while it is overridden, the editor its diagnosis
// asks for (text field, switch, picker of preferred values or read-only
// text) and the diagnosis' message. Typing keeps a draft in the view state;
// Return, the switch and the picker write through the view model.
class ImageEditorFigmaComponentPropertyRow : public QWidget {
    Q_OBJECT
public:
    ImageEditorFigmaComponentPropertyRow(ImageEditorView& view, QString name, QWidget* parent = nullptr);

    // Shows the property as stored now; the editor is built again only when
    // the diagnosis asks for another one or the choices change.
    void refresh(const NiltFigmaComponentProperty& property);
    [[nodiscard]] const QString& name() const { return name_; }

private:
    void rebuildEditor(const NiltFigmaComponentProperty& property,
                       const NiltFigmaComponentPropertyDiagnosis& diagnosis);
    void submitText();

    ImageEditorView& view_;
    QString name_;
    QLabel* typeBadge_;
    QLabel* sourceBadge_;
    QPushButton* reset_;
    QWidget* editorHost_;
    QLabel* diagnostic_;
    QLineEdit* text_ = nullptr;
    QCheckBox* toggle_ = nullptr;
    QComboBox* picker_ = nullptr;
    QLabel* readOnly_ = nullptr;
    // What the editor was built for.
    std::optional<NiltFigmaComponentProperty> builtProperty_;
    std::optional<NiltFigmaComponentPropertyDiagnosis> builtDiagnosis_;
};

} // namespace nilt
