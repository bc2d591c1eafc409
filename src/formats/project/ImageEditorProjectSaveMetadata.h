#pragma once

#include "document/ImageEditorAlphaChannel.h"
#include "document/ImageEditorLayerComp.h"
#include "document/ImageEditorSelection.h"

#include <QByteArray>
#include <QString>

#include <expected>
#include <optional>
#include <vector>

namespace nilt {

struct ImageEditorProjectDocument;

// What the unsaved-changes check compares cheaply: the document's light
// fields as compact JSON, with the parts that are compared as values kept
// beside them. Never written to a file.
struct ImageEditorProjectSaveMetadata {
    QByteArray fields;
    // The shellDigest: of the part of `fields` that is neither a layer nor
    // a smart-object source. Where they differ, so do
    // the fields, told without a walk of the layers (a step's history title
    // differs in it). Empty in metadata made otherwise, which tells nothing.
    QByteArray shell;
    std::optional<ImageEditorSelection> selection;
    std::optional<ImageEditorSelection> savedSelection;
    std::vector<ImageEditorAlphaChannel> alphaChannels;
    std::optional<std::vector<ImageEditorLayerComp>> layerComps;

    // The metadata of a record: its selections, channels and comps kept as
    // values, and `fields` a digest (BLAKE2b-256) of encodedFields, so that
    // making it encodes no image. Fails with the encoder's error.
    static std::expected<ImageEditorProjectSaveMetadata, QString> make(const ImageEditorProjectDocument& project);
    // The compact encoding of the record without its selections, channels
    // and comps, and with every bitmap payload left out.
    static std::expected<QByteArray, QString> encodedFields(const ImageEditorProjectDocument& project);
    // The BLAKE2b-256 digest of encodedFields, taken a layer at a time
    // without the whole text.
    static std::expected<QByteArray, QString> fieldsDigest(const ImageEditorProjectDocument& project);
    // The digest of what encodedFields gives for the record without its
    // layers and its smart-object sources, the two parts made from the
    // layers: what a record built from the document without its layers
    // gives too. Costs nothing per layer.
    static std::expected<QByteArray, QString> shellDigest(const ImageEditorProjectDocument& project);

    friend bool operator==(const ImageEditorProjectSaveMetadata&, const ImageEditorProjectSaveMetadata&) = default;
};

} // namespace nilt
