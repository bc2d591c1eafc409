#include "ui/panels/slices/ImageEditorHotspotPanel.h"

#include "editor/ImageEditorViewModel.h"
#include "export/ImageEditorDeliveryObjects.h"
#include "platform/L10n.h"
#include "ui/panels/slices/ImageEditorDeliveryPanelRows.h"
#include "ui/workspace/ImageEditorView.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace nilt {
namespace {

namespace Rows = ImageEditorDeliveryPanelRows;
namespace Drafts = ImageEditorDeliveryPanelDrafts;

QString uuidText(const QUuid& id) { return id.toString(QUuid::WithoutBraces).toUpper(); }
QString key(const char* text) { return L10n::string(QLatin1String(text)); }

constexpr const char* frameLabelKeys[4] = {"imageEditor.hotspots.x", "imageEditor.hotspots.y",
                                           "imageEditor.hotspots.width", "imageEditor.hotspots.height"};

} // namespace

ImageEditorHotspotPanel::ImageEditorHotspotPanel(ImageEditorView& editorView, bool showsTitle, QWidget* parent)
    : ImageEditorDeliveryPanel(editorView, QStringLiteral("image-editor-hotspots-panel"), key("imageEditor.panel.hotspots"),
                               showsTitle, parent)
{
}

void ImageEditorHotspotPanel::dropDrafts()
{
    drafts_.clear();
    syncedHotspots_.reset();
}

void ImageEditorHotspotPanel::syncDraftsIfStale()
{
    if (syncedHotspots_ == hotspots(editorView_.viewModel()))
        return;
    Drafts::syncHotspotDrafts(editorView_.viewModel(), drafts_);
    syncedHotspots_ = hotspots(editorView_.viewModel());
    builtFrom_.reset();
}

ImageEditorHotspotDraft ImageEditorHotspotPanel::draft(const ImageEditorHotspot& hotspot) const
{
    const auto found = drafts_.find(hotspot.id);
    return found != drafts_.end() ? found->second : ImageEditorHotspotDraft(hotspot);
}

void ImageEditorHotspotPanel::editDraft(const ImageEditorHotspot& hotspot,
                                        const std::function<void(ImageEditorHotspotDraft&)>& change)
{
    ImageEditorHotspotDraft edited = draft(hotspot);
    change(edited);
    drafts_[hotspot.id] = std::move(edited);
}

void ImageEditorHotspotPanel::save(const QUuid& id)
{
    const std::optional<ImageEditorHotspot> hotspot = hotspotWithID(editorView_.viewModel(), id);
    if (!hotspot)
        return;
    Drafts::saveHotspotDraft(editorView_.viewModel(), drafts_, id, draft(*hotspot));
    syncedHotspots_ = hotspots(editorView_.viewModel());
}

void ImageEditorHotspotPanel::rebuildRows()
{
    ImageEditorViewModel& viewModel = editorView_.viewModel();
    const std::vector<ImageEditorHotspot>& all = hotspots(viewModel);
    const std::optional<QUuid> selected = viewModel.workspace.selectedHotspotID.get();
    if (builtFrom_ && builtFrom_->first == all && builtFrom_->second == selected)
        return;
    builtFrom_.emplace(all, selected);
    if (!startRows(!all.empty(), key("imageEditor.hotspots.empty"), QStringLiteral("image-editor-hotspots-empty"),
                   key("imageEditor.hotspots.hint"), QStringLiteral("image-editor-hotspots-hint")))
        return;
    for (const ImageEditorHotspot& hotspot : all)
        bodyLayout_->addWidget(makeRow(hotspot, selected == hotspot.id));
}

QWidget* ImageEditorHotspotPanel::makeRow(const ImageEditorHotspot& hotspot, bool selected)
{
    ImageEditorViewModel& viewModel = editorView_.viewModel();
    const QUuid id = hotspot.id;
    const QString prefix = QStringLiteral("image-editor-hotspot-") + uuidText(id);
    const ImageEditorHotspotDraft current = draft(hotspot);
    QVBoxLayout* layout = nullptr;
    QWidget* row = Rows::makeRow(prefix, selected, &layout);

    // Selecting from the list sets the selection alone: no status, no
    // change of which panels show.
    QWidget* header = Rows::makeHeader(
        prefix + QStringLiteral("-header"), selected, current.name.isEmpty() ? hotspot.name : current.name,
        key("imageEditor.hotspots.delete"), [&viewModel, id] { viewModel.workspace.selectedHotspotID = id; },
        [this, &viewModel, id] {
            deleteHotspot(viewModel, id);
            drafts_.erase(id);
        });
    layout->addWidget(header);

    QLabel* titleLabel = header->findChild<QLabel*>(prefix + QStringLiteral("-header-title"));
    layout->addWidget(Rows::makeField(
        current.name, key("imageEditor.hotspots.name"), prefix + QStringLiteral("-name"), 0,
        [this, hotspot, titleLabel](const QString& typed) {
            editDraft(hotspot, [&](ImageEditorHotspotDraft& d) { d.name = typed; });
            titleLabel->setText(typed.isEmpty() ? hotspot.name : typed);
        },
        [this, id] { save(id); }));
    layout->addWidget(Rows::makeField(
        current.url, key("imageEditor.hotspots.url"), prefix + QStringLiteral("-url"), 0,
        [this, hotspot](const QString& typed) { editDraft(hotspot, [&](ImageEditorHotspotDraft& d) { d.url = typed; }); },
        [this, id] { save(id); }));
    layout->addWidget(Rows::makeFrameFields(
        prefix + QStringLiteral("-"), {current.x, current.y, current.width, current.height}, frameLabelKeys,
        [this, hotspot](int column, const QString& typed) {
            editDraft(hotspot, [&](ImageEditorHotspotDraft& d) {
                QString* fields[] = {&d.x, &d.y, &d.width, &d.height};
                *fields[column] = typed;
            });
        },
        [this, id] { save(id); }));
    layout->addWidget(Rows::makeSaveButton(key("imageEditor.hotspots.save"), prefix + QStringLiteral("-save"),
                                           [this, id] { save(id); }),
                      0, Qt::AlignLeft);
    return row;
}

} // namespace nilt
