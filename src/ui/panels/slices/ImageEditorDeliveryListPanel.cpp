/*
 * Builds one row of edit fields per document object and keeps what is typed as drafts, keyed by
 * the object's id, until it is saved. The base panel's refresh first syncs the drafts with the
 * objects and then rebuilds the rows, and both steps are skipped while their recorded inputs are
 * unchanged. Typing changes only the draft; saving hands it to the derived class, which also
 * supplies the objects, the selection and the deletion.
 */
#include "ui/panels/slices/ImageEditorDeliveryListPanel.h"

#include "document/ImageEditorHotspot.h"
#include "document/ImageEditorSlice.h"
#include "platform/L10n.h"
#include "ui/panels/slices/ImageEditorDeliveryPanelRows.h"
#include "workspace/panels/ImageEditorDeliveryPanelDrafts.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace nilt {
namespace {

namespace Rows = ImageEditorDeliveryPanelRows;

QString uuidText(const QUuid& id) { return id.toString(QUuid::WithoutBraces).toUpper(); }

} // namespace

// The base class is initialised before the members, so it reads `words` before that string is
// moved away. With "slices" the object name becomes "image-editor-slices-panel" and the title key
// "imageEditor.panel.slices".
template <typename Object, typename Draft>
ImageEditorDeliveryListPanel<Object, Draft>::ImageEditorDeliveryListPanel(ImageEditorView& editorView, QString word,
                                                                          QString words, QString keyStem,
                                                                          bool showsTitle, QWidget* parent)
    : ImageEditorDeliveryPanel(editorView, QStringLiteral("image-editor-%1-panel").arg(words),
                               L10n::string(QStringLiteral("imageEditor.panel.") + words), showsTitle, parent),
      word_(std::move(word)),
      words_(std::move(words)),
      keyStem_(std::move(keyStem))
{}

template <typename Object, typename Draft>
QString ImageEditorDeliveryListPanel<Object, Draft>::text(const char* leaf) const
{
    return L10n::string(keyStem_ + QLatin1String(leaf));
}

// An empty synced_ differs from any list, even an empty one, so the next refresh syncs again; that
// sync also clears builtFrom_, and the rows are rebuilt without the dropped texts.
template <typename Object, typename Draft>
void ImageEditorDeliveryListPanel<Object, Draft>::dropDrafts()
{
    drafts_.clear();
    synced_.reset();
}

template <typename Object, typename Draft>
void ImageEditorDeliveryListPanel<Object, Draft>::syncDraftsIfStale()
{
    if (synced_ == objects())
        return;
    syncDrafts();
    synced_ = objects();
    // The typed texts are kept; texts built from the objects may have changed.
    builtFrom_.reset();
}

template <typename Object, typename Draft>
Draft ImageEditorDeliveryListPanel<Object, Draft>::draft(const Object& object) const
{
    const auto found = drafts_.find(object.id);
    return found != drafts_.end() ? found->second : Draft(object);
}

// Starts from the stored draft if there is one, so changing one field keeps what was typed in the
// others.
template <typename Object, typename Draft>
void ImageEditorDeliveryListPanel<Object, Draft>::editDraft(const Object& object,
                                                            const std::function<void(Draft&)>& change)
{
    Draft edited = draft(object);
    change(edited);
    drafts_[object.id] = std::move(edited);
}

template <typename Object, typename Draft>
void ImageEditorDeliveryListPanel<Object, Draft>::save(const QUuid& id)
{
    const std::optional<Object> object = objectWithID(id);
    // The object may have been deleted since the row was built; then nothing is saved.
    if (!object)
        return;
    saveDraft(id, draft(*object));
    // Records the list as it stands after saving, so that the save's own change does not cause
    // another sync. rebuildRows() makes its own comparison and still notices it.
    synced_ = objects();
}

template <typename Object, typename Draft>
void ImageEditorDeliveryListPanel<Object, Draft>::rebuildRows()
{
    const std::vector<Object>& all = objects();
    const std::optional<QUuid> selected = selectedID();
    // Leaving unchanged rows alone keeps the fields being typed in, with their focus and cursor.
    if (builtFrom_ && builtFrom_->first == all && builtFrom_->second == selected)
        return;
    // Recorded before the early return below, so an empty list counts as built too.
    builtFrom_.emplace(all, selected);
    if (!startRows(!all.empty(), text("empty"), QStringLiteral("image-editor-%1-empty").arg(words_), text("hint"),
                   QStringLiteral("image-editor-%1-hint").arg(words_)))
        return;
    // With no selection the optional is empty and equals no id, so no row is marked.
    for (const Object& object : all)
        bodyLayout_->addWidget(makeRow(object, selected == object.id));
}

template <typename Object, typename Draft>
QWidget* ImageEditorDeliveryListPanel<Object, Draft>::makeRow(const Object& object, bool selected)
{
    // The handlers run long after this call, so they capture the id or a copy of the object, not
    // the reference.
    const QUuid id = object.id;
    const QString prefix = QStringLiteral("image-editor-%1-").arg(word_) + uuidText(id);
    const Draft current = draft(object);
    QVBoxLayout* layout = nullptr;
    QWidget* row = Rows::makeRow(prefix, selected, &layout);

    QWidget* header = Rows::makeHeader(
        prefix + QStringLiteral("-header"), selected, current.name.isEmpty() ? object.name : current.name,
        text("delete"), [this, id] { select(id); },
        [this, id] {
            remove(id);
            // Erased after the removal, or the draft would stay stored under the id of an object
            // that is gone.
            drafts_.erase(id);
        });
    layout->addWidget(header);
    addBelowHeader(*layout, object, selected, prefix);

    // The name field's handler writes to this label directly, because typing changes neither the
    // objects nor the selection and so rebuilds no row.
    QLabel* titleLabel = header->findChild<QLabel*>(prefix + QStringLiteral("-header-title"));
    layout->addWidget(Rows::makeField(
        current.name, text("name"), prefix + QStringLiteral("-name"), 0,
        [this, object, titleLabel](const QString& typed) {
            editDraft(object, [&](Draft& d) { d.name = typed; });
            // The header follows the typed name, or the stored one when cleared.
            titleLabel->setText(typed.isEmpty() ? object.name : typed);
        },
        [this, id] { save(id); }));
    addBelowName(*layout, object, current, prefix);

    const QByteArray stem = keyStem_.toLatin1();
    // These arrays own the characters that labelKeys points to, so they must live until
    // makeFrameFields() has returned. The first key for slices is "imageEditor.slices.x".
    const QByteArray keys[4] = {stem + "x", stem + "y", stem + "width", stem + "height"};
    const char* const labelKeys[4] = {keys[0].constData(), keys[1].constData(), keys[2].constData(),
                                      keys[3].constData()};
    layout->addWidget(Rows::makeFrameFields(
        prefix + QStringLiteral("-"), {current.x, current.y, current.width, current.height}, labelKeys,
        [this, object](int column, const QString& typed) {
            editDraft(object, [&](Draft& d) {
                // The order must match the values and label keys passed above: column 2 is the
                // width in all three.
                QString* fields[] = {&d.x, &d.y, &d.width, &d.height};
                *fields[column] = typed;
            });
        },
        [this, id] { save(id); }));
    layout->addWidget(Rows::makeSaveButton(text("save"), prefix + QStringLiteral("-save"), [this, id] { save(id); }), 0,
                      Qt::AlignLeft);
    return row;
}

// The template's bodies are in this source file, so another kind of object needs its own line here
// or it will not link.
template class ImageEditorDeliveryListPanel<ImageEditorSlice, ImageEditorSliceDraft>;
template class ImageEditorDeliveryListPanel<ImageEditorHotspot, ImageEditorHotspotDraft>;

} // namespace nilt
