#pragma once

#include "document/ImageEditorHotspot.h"
#include "ui/panels/slices/ImageEditorDeliveryPanel.h"
#include "workspace/panels/ImageEditorDeliveryPanelDrafts.h"

#include <QUuid>

#include <optional>
#include <vector>

namespace nilt {

// The hotspots section of the dock: one row per hotspot with its name, link
// and frame as editable text, kept as drafts until saved through the
// hotspot operations.
class ImageEditorHotspotPanel : public ImageEditorDeliveryPanel {
    Q_OBJECT
public:
    ImageEditorHotspotPanel(ImageEditorView& editorView, bool showsTitle, QWidget* parent = nullptr);

    [[nodiscard]] const ImageEditorHotspotDrafts& drafts() const { return drafts_; }

private:
    void syncDraftsIfStale() override;
    void rebuildRows() override;
    void dropDrafts() override;
    QWidget* makeRow(const ImageEditorHotspot& hotspot, bool selected);
    [[nodiscard]] ImageEditorHotspotDraft draft(const ImageEditorHotspot& hotspot) const;
    void editDraft(const ImageEditorHotspot& hotspot, const std::function<void(ImageEditorHotspotDraft&)>& change);
    void save(const QUuid& id);

    ImageEditorHotspotDrafts drafts_;
    std::optional<std::vector<ImageEditorHotspot>> syncedHotspots_;
    std::optional<std::pair<std::vector<ImageEditorHotspot>, std::optional<QUuid>>> builtFrom_;
};

} // namespace nilt
