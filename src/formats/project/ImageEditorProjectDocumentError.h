#pragma once

#include <QString>

#include <utility>

namespace nilt {

// Why a document could not be written as a project or built from one.
// `layerName` names the failing layer for the two image cases.
struct ImageEditorProjectDocumentError {
    enum class Kind {
        imageEncodingFailed,
        imageDecodingFailed,
        emptyDocument,
    };

    Kind kind = Kind::emptyDocument;
    QString layerName;

    static ImageEditorProjectDocumentError imageEncodingFailed(QString layerName)
    {
        return {Kind::imageEncodingFailed, std::move(layerName)};
    }
    static ImageEditorProjectDocumentError imageDecodingFailed(QString layerName)
    {
        return {Kind::imageDecodingFailed, std::move(layerName)};
    }
    static ImageEditorProjectDocumentError emptyDocument() { return {Kind::emptyDocument, {}}; }

    // The localised text the status line shows.
    [[nodiscard]] QString errorDescription() const;

    friend bool operator==(const ImageEditorProjectDocumentError&, const ImageEditorProjectDocumentError&) = default;
};

} // namespace nilt
