#pragma once

#include "ui/inspector/ImageEditorInspectorSectionBody.h"

#include <QUuid>
#include <QWidget>

class QLabel;

namespace nilt {

class EditorButtonSurface;
class ImageEditorFilterPickerHost;
class ImageEditorInspectorElidedLabel;
class ImageEditorSmartFilterMaskThumbnail;
class ImageEditorView;
struct ImageEditorSmartFilter;

// The rows of one smart filter's inspector card. Each finds its filter by id
// on the active layer at every refresh (the card is dropped with the filter)
// and sends every click to one smart filter operation.

// Mask thumbnail, title (a click loads the filter into the filter panel),
// the unsaved-changes dot, then enable, update, discard, duplicate, move up,
// move down and remove.
class ImageEditorSmartFilterCardHeader : public QWidget, public ImageEditorInspectorSectionBody {
    Q_OBJECT
public:
    ImageEditorSmartFilterCardHeader(ImageEditorView& view, const QUuid& id, QWidget* parent = nullptr);
    void refreshFromViewModel() override;

    [[nodiscard]] ImageEditorInspectorElidedLabel* title() const { return title_; }
    [[nodiscard]] QLabel* valueText() const { return value_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ImageEditorView& view_;
    QUuid id_;
    ImageEditorSmartFilterMaskThumbnail* thumbnail_ = nullptr;
    const void* thumbnailBytes_ = nullptr;
    Qt::KeyboardModifiers thumbnailModifiers_;
    ImageEditorInspectorElidedLabel* title_ = nullptr;
    QLabel* value_ = nullptr;
    QWidget* unsavedMark_ = nullptr;
    EditorButtonSurface* enable_ = nullptr;
    EditorButtonSurface* update_ = nullptr;
    EditorButtonSurface* discard_ = nullptr;
    EditorButtonSurface* duplicate_ = nullptr;
    EditorButtonSurface* moveUp_ = nullptr;
    EditorButtonSurface* moveDown_ = nullptr;
    EditorButtonSurface* remove_ = nullptr;
};

// "Blend mode" and the picker of the filter's mode across its target layers.
class ImageEditorSmartFilterCardBlendRow : public QWidget, public ImageEditorInspectorSectionBody {
    Q_OBJECT
public:
    ImageEditorSmartFilterCardBlendRow(ImageEditorView& view, const QUuid& id, QWidget* parent = nullptr);
    void refreshFromViewModel() override;
    [[nodiscard]] ImageEditorFilterPickerHost* picker() const { return picker_; }

private:
    ImageEditorView& view_;
    QUuid id_;
    ImageEditorFilterPickerHost* picker_ = nullptr;
};

// Mask from selection, the mask's on/off switch and clearing it.
class ImageEditorSmartFilterCardMaskRow : public QWidget, public ImageEditorInspectorSectionBody {
    Q_OBJECT
public:
    ImageEditorSmartFilterCardMaskRow(ImageEditorView& view, const QUuid& id, QWidget* parent = nullptr);
    void refreshFromViewModel() override;

private:
    ImageEditorView& view_;
    QUuid id_;
    EditorButtonSurface* fromSelection_ = nullptr;
    EditorButtonSurface* toggle_ = nullptr;
    EditorButtonSurface* clear_ = nullptr;
};

// The rows as the smart filter section makes them, one card per filter.
// The header row (mask thumbnail, item text and its actions).
[[nodiscard]] QWidget* makeInspectorSmartFilterCardHeader(ImageEditorView& view, const QUuid& smartFilterID,
                                                          QWidget* parent);
// The blend mode row.
[[nodiscard]] QWidget* makeInspectorSmartFilterBlendRow(ImageEditorView& view, const QUuid& smartFilterID,
                                                        QWidget* parent);
// The mask row.
[[nodiscard]] QWidget* makeInspectorSmartFilterMaskRow(ImageEditorView& view, const QUuid& smartFilterID,
                                                       QWidget* parent);

} // namespace nilt
