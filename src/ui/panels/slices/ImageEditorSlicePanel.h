#pragma once

#include "document/ImageEditorSlice.h"
#include "ui/panels/slices/ImageEditorDeliveryPanel.h"
#include "workspace/panels/ImageEditorDeliveryPanelDrafts.h"

#include <QUuid>

#include <optional>
#include <vector>

namespace nilt {

// The slices section of the dock: one row per slice with its name, frame
// and export presets as editable text. Typed text stays a draft of the
// panel until it is saved; every change goes through the slice and preset
// operations.
class ImageEditorSlicePanel : public ImageEditorDeliveryPanel {
    Q_OBJECT
public:
    ImageEditorSlicePanel(ImageEditorView& editorView, bool showsTitle, QWidget* parent = nullptr);

    [[nodiscard]] const ImageEditorSliceDrafts& drafts() const { return drafts_; }

private:
    void syncDraftsIfStale() override;
    void rebuildRows() override;
    void dropDrafts() override;
    QWidget* makeRow(const ImageEditorSlice& slice, bool selected);
    QWidget* makePresetEntry(const ImageEditorSlice& slice, int index, bool selected);
    // The stored draft, else a fresh one of the slice (not stored).
    [[nodiscard]] ImageEditorSliceDraft draft(const ImageEditorSlice& slice) const;
    void editDraft(const ImageEditorSlice& slice, const std::function<void(ImageEditorSliceDraft&)>& change);
    void save(const QUuid& id);

    ImageEditorSliceDrafts drafts_;
    // The slices the drafts were last synchronised with.
    std::optional<std::vector<ImageEditorSlice>> syncedSlices_;
    // What the rows were built from.
    std::optional<std::pair<std::vector<ImageEditorSlice>, std::optional<QUuid>>> builtFrom_;
};

} // namespace nilt
