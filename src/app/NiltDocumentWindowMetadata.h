#pragma once

#include <QString>
#include <QUrl>

#include <optional>

namespace nilt {

class ImageEditorViewModel;

// What an editor window shows about its document in the title bar.
struct NiltDocumentWindowMetadata {
    QString title;
    // The file the window represents; none when the document has no project file.
    std::optional<QUrl> representedURL;
    bool isDocumentEdited = false;

    friend bool operator==(const NiltDocumentWindowMetadata&, const NiltDocumentWindowMetadata&) = default;

    // The project file's name when there is one (a saved or opened project
    // shows that name), otherwise the document's source name; the edited
    // mark is whether the document differs from its saved baseline.
    [[nodiscard]] static NiltDocumentWindowMetadata fromViewModel(const ImageEditorViewModel& viewModel);
    // The title alone, by the same rule; the document chip above the canvas
    // shows it too, so the two names never differ.
    [[nodiscard]] static QString titleOf(const ImageEditorViewModel& viewModel);
};

} // namespace nilt
