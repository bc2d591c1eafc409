#pragma once

#include "document/ImageEditorSlice.h"
#include "ui/panels/slices/ImageEditorDeliveryListPanel.h"
#include "workspace/panels/ImageEditorDeliveryPanelDrafts.h"

namespace nilt {

// The slices section of the dock: one row per slice with its name, frame
// and export presets as editable text. Typed text stays a draft of the
// panel until it is saved; every change goes through the slice and preset
// operations.
class ImageEditorSlicePanel : public ImageEditorDeliveryListPanel<ImageEditorSlice, ImageEditorSliceDraft> {
    Q_OBJECT
public:
    ImageEditorSlicePanel(ImageEditorView& editorView, bool showsTitle, QWidget* parent = nullptr);

private:
    [[nodiscard]] const std::vector<ImageEditorSlice>& objects() const override;
    [[nodiscard]] std::optional<ImageEditorSlice> objectWithID(const QUuid& id) const override;
    [[nodiscard]] std::optional<QUuid> selectedID() const override;
    void syncDrafts() override;
    void saveDraft(const QUuid& id, const ImageEditorSliceDraft& draft) override;
    void select(const QUuid& id) override;
    void remove(const QUuid& id) override;
    // The export presets, and below them on the selected slice the button
    // that adds the current export settings as one.
    void addBelowHeader(QVBoxLayout& layout, const ImageEditorSlice& slice, bool selected,
                        const QString& prefix) override;
    QWidget* makePresetEntry(const ImageEditorSlice& slice, int index, bool selected);
};

} // namespace nilt
