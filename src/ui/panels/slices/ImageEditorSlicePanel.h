#pragma once

#include "document/ImageEditorSlice.h"
#include "workspace/panels/ImageEditorDeliveryPanelDrafts.h"

#include <QUuid>
#include <QWidget>

#include <optional>
#include <vector>

class QVBoxLayout;

namespace nilt {

class ImageEditorView;

// The slices section of the dock: one row per slice with its name, frame
// and export presets as editable text. Typed text stays a draft of the
// panel until it is saved; every change goes through the slice and preset
// operations.
class ImageEditorSlicePanel : public QWidget {
    Q_OBJECT
public:
    ImageEditorSlicePanel(ImageEditorView& editorView, bool showsTitle, QWidget* parent = nullptr);

    void refresh();
    [[nodiscard]] const ImageEditorSliceDrafts& drafts() const { return drafts_; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void syncDrafts();
    void rebuildRows();
    QWidget* makeRow(const ImageEditorSlice& slice, bool selected);
    QWidget* makePresetEntry(const ImageEditorSlice& slice, int index, bool selected);
    // The stored draft, else a fresh one of the slice (not stored).
    [[nodiscard]] ImageEditorSliceDraft draft(const ImageEditorSlice& slice) const;
    void editDraft(const ImageEditorSlice& slice, const std::function<void(ImageEditorSliceDraft&)>& change);
    void save(const QUuid& id);

    ImageEditorView& editorView_;
    QWidget* body_;
    QVBoxLayout* bodyLayout_;
    ImageEditorSliceDrafts drafts_;
    // The slices the drafts were last synchronised with.
    std::optional<std::vector<ImageEditorSlice>> syncedSlices_;
    // What the rows were built from.
    std::optional<std::pair<std::vector<ImageEditorSlice>, std::optional<QUuid>>> builtFrom_;
};

} // namespace nilt
