#pragma once

#include "document/ImageEditorHotspot.h"
#include "ui/panels/slices/ImageEditorDeliveryListPanel.h"
#include "workspace/panels/ImageEditorDeliveryPanelDrafts.h"

namespace nilt {

// The hotspots section of the dock: one row per hotspot with its name, link
// and frame as editable text, kept as drafts until saved through the
// hotspot operations.
class ImageEditorHotspotPanel : public ImageEditorDeliveryListPanel<ImageEditorHotspot, ImageEditorHotspotDraft> {
    Q_OBJECT
public:
    ImageEditorHotspotPanel(ImageEditorView& editorView, bool showsTitle, QWidget* parent = nullptr);

private:
    [[nodiscard]] const std::vector<ImageEditorHotspot>& objects() const override;
    [[nodiscard]] std::optional<ImageEditorHotspot> objectWithID(const QUuid& id) const override;
    [[nodiscard]] std::optional<QUuid> selectedID() const override;
    void syncDrafts() override;
    void saveDraft(const QUuid& id, const ImageEditorHotspotDraft& draft) override;
    void select(const QUuid& id) override;
    void remove(const QUuid& id) override;
    void addBelowName(QVBoxLayout& layout, const ImageEditorHotspot& hotspot, const ImageEditorHotspotDraft& current,
                      const QString& prefix) override;
};

} // namespace nilt
