#pragma once

#include "figma/NiltFigmaLinkImportDraft.h"

#include <QWidget>

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;

namespace nilt {

class ImageEditorView;
class NiltFigmaAuthorizedMetadataController;

// The Figma link import sheet: the link field with what the link names,
// and, for a file that can be imported, the connection with a personal
// access token and the file's metadata. The token is kept in the keyring,
// never shown; closing the sheet cancels the running request.
class NiltFigmaLinkImportSheet : public QWidget {
    Q_OBJECT
public:
    NiltFigmaLinkImportSheet(ImageEditorView& view, const QString& initialInput, QWidget* parent = nullptr);
    ~NiltFigmaLinkImportSheet() override;

    [[nodiscard]] NiltFigmaAuthorizedMetadataController& metadataController() const { return *metadata_; }

private:
    void setDraft(const QString& text);
    void refresh();

    NiltFigmaLinkImportDraft draft_;
    std::unique_ptr<NiltFigmaAuthorizedMetadataController> metadata_;
    QLineEdit* link_;
    QLabel* preview_;
    QLabel* previewOnly_;
    QWidget* metadataPanel_;
    QWidget* tokenEntry_;
    QLineEdit* token_;
    QPushButton* connect_;
    QWidget* connectedRow_;
    QLabel* status_;
    QWidget* grid_;
    std::array<QLabel*, 7> values_{};
};

// Fills the sheet the editor window presents for a Figma link.
void registerFigmaLinkImportSheetContent();

} // namespace nilt
