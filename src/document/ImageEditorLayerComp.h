#pragma once

#include "document/ImageEditorLayerCompLayerState.h"
#include "platform/JsonFields.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <QUuid>

#include <optional>
#include <set>
#include <vector>

namespace nilt {

struct ImageEditorDocument;

// A named snapshot of how every layer of a document stood: one captured
// state per layer, the layer order and the layer selection. The three
// capture flags choose what applying restores of visibility, position
// (frame) and appearance (style and blend mode); everything else a state
// holds is restored whatever they say. A comp is identified by `id`.
struct ImageEditorLayerComp {
    QUuid id = QUuid::createUuid();
    QString name;
    QString comment;
    bool isFavorite = false;
    bool capturesVisibility = true;
    bool capturesPosition = true;
    bool capturesAppearance = true;
    // Captured layers that are gone and whose warning the user cleared.
    std::set<QUuid> acknowledgedMissingLayerIDs;
    std::vector<QUuid> layerOrder; // bottom layer first
    std::vector<ImageEditorLayerCompLayerState> layerStates;
    std::optional<QUuid> selectedLayerID;
    std::set<QUuid> selectedLayerIDs;
    QDateTime createdAt = QDateTime::currentDateTimeUtc();

    // These two read the document, so they are defined apart, in
    // ImageEditorLayerCompCapture.cpp.
    // A comp of the document as it is now, named `name`: one state per
    // layer in layer order, the selection, a new id, every flag on.
    static ImageEditorLayerComp make(const QString& name, const ImageEditorDocument& document);

    // The layerIDs of its states that name no layer of the document, less
    // the acknowledged ones.
    [[nodiscard]] std::set<QUuid> missingLayerIDs(const ImageEditorDocument& document) const;

    // Defined once beside the record: inline, every file that copies, moves or
    // compares one would compile the whole member list again.
    ImageEditorLayerComp();
    ImageEditorLayerComp(const ImageEditorLayerComp&);
    ImageEditorLayerComp(ImageEditorLayerComp&&) noexcept;
    ImageEditorLayerComp& operator=(const ImageEditorLayerComp&);
    ImageEditorLayerComp& operator=(ImageEditorLayerComp&&) noexcept;
    ~ImageEditorLayerComp();
    friend bool operator==(const ImageEditorLayerComp&, const ImageEditorLayerComp&);
};

// Every field in order; "selectedLayerID" only when present.
QJsonObject toJson(const ImageEditorLayerComp& comp);
// Requires "name" and "layerStates"; a missing id is a new one, a missing
// "layerOrder" is the states' layer IDs in order, a missing "createdAt" is
// the time of reading. A present key of the wrong form fails.
template <>
std::expected<ImageEditorLayerComp, QString> fromJson<ImageEditorLayerComp>(const QJsonValue& value);

} // namespace nilt
