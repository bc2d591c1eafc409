#pragma once

#include "ui/inspector/ImageEditorInspectorSectionContent.h"

#include <QString>
#include <QUuid>
#include <QWidget>

#include <map>
#include <optional>

class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace nilt {

class ImageEditorInspectorElidedLabel;
class ImageEditorView;

// The image fill a Figma import left on the selected layer: where its image
// came from and how it was scaled. Shown only while the layer carries one.
class ImageEditorInspectorFigmaImageFillSection : public QWidget, public ImageEditorInspectorSectionBody {
    Q_OBJECT
public:
    explicit ImageEditorInspectorFigmaImageFillSection(ImageEditorView& view, QWidget* parent = nullptr);

    [[nodiscard]] bool isShownInInspector() const override;
    void refreshFromViewModel() override;

private:
    ImageEditorView& view_;
    ImageEditorInspectorElidedLabel* reference_;
    QLabel* scaleMode_;
};

// The selected layer's Figma component properties, one row each: its name
// and its value. Text values are edited as drafts kept per property name
// until the selection changes; the others are shown as they are.
class ImageEditorInspectorFigmaComponentPropertiesSection : public QWidget, public ImageEditorInspectorSectionBody {
    Q_OBJECT
public:
    explicit ImageEditorInspectorFigmaComponentPropertiesSection(ImageEditorView& view, QWidget* parent = nullptr);

    [[nodiscard]] bool isShownInInspector() const override;
    void refreshFromViewModel() override;
    // The text a property's row shows: its draft, else its value, else "".
    [[nodiscard]] QString propertyText(const QString& name) const;

private:
    void rebuildRows();

    ImageEditorView& view_;
    QWidget* rows_;
    QVBoxLayout* rowsLayout_;
    // Asked on every pass, shown or not: a hidden section forgets its layer
    // and drafts, so coming back to the same layer shows its own values.
    mutable std::optional<QUuid> shownLayer_;
    mutable std::map<QString, QString> drafts_;
    std::map<QString, QLineEdit*> fields_;
    // The property names and types the rows were built for.
    std::map<QString, QString> shownTypes_;
};

} // namespace nilt
