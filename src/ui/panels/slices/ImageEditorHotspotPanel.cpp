/*
 * Adapts the shared list panel to hotspots by passing the view model on to the hotspot operations
 * and draft functions. Typed text goes into drafts_, which syncDrafts brings in line with the
 * document and saveDraft hands over under the hotspot's ID. The link field is what this panel adds
 * to the common row.
 */
#include "ui/panels/slices/ImageEditorHotspotPanel.h"

#include "editor/ImageEditorViewModel.h"
#include "export/ImageEditorDeliveryObjects.h"
#include "ui/panels/slices/ImageEditorDeliveryPanelRows.h"
#include "ui/workspace/ImageEditorView.h"

#include <QLineEdit>
#include <QVBoxLayout>

namespace nilt {

namespace Rows = ImageEditorDeliveryPanelRows;
namespace Drafts = ImageEditorDeliveryPanelDrafts;

ImageEditorHotspotPanel::ImageEditorHotspotPanel(ImageEditorView& editorView, bool showsTitle, QWidget* parent)
    : ImageEditorDeliveryListPanel(editorView, QStringLiteral("hotspot"), QStringLiteral("hotspots"),
                                   QStringLiteral("imageEditor.hotspots."), showsTitle, parent)
{}

const std::vector<ImageEditorHotspot>& ImageEditorHotspotPanel::objects() const
{
    return hotspots(editorView_.viewModel());
}

std::optional<ImageEditorHotspot> ImageEditorHotspotPanel::objectWithID(const QUuid& id) const
{
    return hotspotWithID(editorView_.viewModel(), id);
}

// The selection lives in the workspace, in the same field that select writes, so the panel keeps
// no copy that could drift from it.
std::optional<QUuid> ImageEditorHotspotPanel::selectedID() const
{
    return editorView_.viewModel().workspace.selectedHotspotID.get();
}

void ImageEditorHotspotPanel::syncDrafts() { Drafts::syncHotspotDrafts(editorView_.viewModel(), drafts_); }

void ImageEditorHotspotPanel::saveDraft(const QUuid& id, const ImageEditorHotspotDraft& draft)
{
    Drafts::saveHotspotDraft(editorView_.viewModel(), drafts_, id, draft);
}

// Selecting from the list sets the selection alone: no status, no change of
// which panels show.
void ImageEditorHotspotPanel::select(const QUuid& id) { editorView_.viewModel().workspace.selectedHotspotID = id; }

void ImageEditorHotspotPanel::remove(const QUuid& id) { deleteHotspot(editorView_.viewModel(), id); }

// The edit callback holds its own copy of the hotspot because the field outlives this call and the
// reference may not. Return needs just the ID.
void ImageEditorHotspotPanel::addBelowName(QVBoxLayout& layout, const ImageEditorHotspot& hotspot,
                                           const ImageEditorHotspotDraft& current, const QString& prefix)
{
    const QUuid id = hotspot.id;
    layout.addWidget(Rows::makeField(
        current.url, text("url"), prefix + QStringLiteral("-url"), 0,
        [this, hotspot](const QString& typed) {
            editDraft(hotspot, [&](ImageEditorHotspotDraft& d) { d.url = typed; });
        },
        [this, id] { save(id); }));
}

} // namespace nilt
