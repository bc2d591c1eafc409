#pragma once

#include "document/ImageEditorHotspot.h"
#include "workspace/panels/ImageEditorDeliveryPanelDrafts.h"

#include <QUuid>
#include <QWidget>

#include <optional>
#include <vector>

class QVBoxLayout;

namespace nilt {

class ImageEditorView;

// The hotspots section of the dock: one row per hotspot with its name, link
// and frame as editable text, kept as drafts until saved through the
// hotspot operations.
class ImageEditorHotspotPanel : public QWidget {
    Q_OBJECT
public:
    ImageEditorHotspotPanel(ImageEditorView& editorView, bool showsTitle, QWidget* parent = nullptr);

    void refresh();
    [[nodiscard]] const ImageEditorHotspotDrafts& drafts() const { return drafts_; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void syncDrafts();
    void rebuildRows();
    QWidget* makeRow(const ImageEditorHotspot& hotspot, bool selected);
    [[nodiscard]] ImageEditorHotspotDraft draft(const ImageEditorHotspot& hotspot) const;
    void editDraft(const ImageEditorHotspot& hotspot, const std::function<void(ImageEditorHotspotDraft&)>& change);
    void save(const QUuid& id);

    ImageEditorView& editorView_;
    QWidget* body_;
    QVBoxLayout* bodyLayout_;
    ImageEditorHotspotDrafts drafts_;
    std::optional<std::vector<ImageEditorHotspot>> syncedHotspots_;
    std::optional<std::pair<std::vector<ImageEditorHotspot>, std::optional<QUuid>>> builtFrom_;
};

} // namespace nilt
