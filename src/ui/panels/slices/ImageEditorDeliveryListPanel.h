#pragma once

#include "ui/panels/slices/ImageEditorDeliveryPanel.h"

#include <QString>
#include <QUuid>

#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

class QVBoxLayout;

namespace nilt {

// A delivery panel listing one kind of document object: a row per object
// with a header (select, delete), its name, its frame and a save button,
// the typed text kept as drafts until saved. `word` and `words` name the
// kind ("slice", "slices") in object names; `keyStem` starts its
// localisation keys ("imageEditor.slices."), written out where each kind is
// made so the string table's check can see it. Defined for slices and
// hotspots only.
template <typename Object, typename Draft>
class ImageEditorDeliveryListPanel : public ImageEditorDeliveryPanel {
public:
    [[nodiscard]] const std::map<QUuid, Draft>& drafts() const { return drafts_; }

protected:
    ImageEditorDeliveryListPanel(ImageEditorView& editorView, QString word, QString words, QString keyStem,
                                 bool showsTitle, QWidget* parent);

    [[nodiscard]] virtual const std::vector<Object>& objects() const = 0;
    [[nodiscard]] virtual std::optional<Object> objectWithID(const QUuid& id) const = 0;
    [[nodiscard]] virtual std::optional<QUuid> selectedID() const = 0;
    virtual void syncDrafts() = 0;
    virtual void saveDraft(const QUuid& id, const Draft& draft) = 0;
    virtual void select(const QUuid& id) = 0;
    virtual void remove(const QUuid& id) = 0;
    // What a kind adds to its row, below the header and below the name.
    virtual void addBelowHeader(QVBoxLayout&, const Object&, bool /*selected*/, const QString& /*prefix*/) {}
    virtual void addBelowName(QVBoxLayout&, const Object&, const Draft&, const QString& /*prefix*/) {}

    // A localised text of this kind: "imageEditor.<words>.<leaf>".
    [[nodiscard]] QString text(const char* leaf) const;
    // The stored draft, else a fresh one of the object (not stored).
    [[nodiscard]] Draft draft(const Object& object) const;
    void editDraft(const Object& object, const std::function<void(Draft&)>& change);
    void save(const QUuid& id);
    // The rows are built anew at the next refresh.
    void forgetBuiltRows() { builtFrom_.reset(); }

    std::map<QUuid, Draft> drafts_;

private:
    void syncDraftsIfStale() final;
    void rebuildRows() final;
    void dropDrafts() final;
    QWidget* makeRow(const Object& object, bool selected);

    QString word_;
    QString words_;
    QString keyStem_;
    // The objects the drafts were last synchronised with.
    std::optional<std::vector<Object>> synced_;
    // What the rows were built from.
    std::optional<std::pair<std::vector<Object>, std::optional<QUuid>>> builtFrom_;
};

} // namespace nilt
