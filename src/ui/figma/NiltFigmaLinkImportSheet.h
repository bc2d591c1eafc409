#pragma once

#include "figma/NiltFigmaLinkImportDraft.h"

#include <QWidget>

#include <QUrl>

#include <array>
#include <functional>
#include <memory>
#include <optional>

#include <QPointF>

class QLabel;
class QLineEdit;
class QPushButton;

namespace nilt {

class ImageEditorView;
class NiltFigmaAuthorizedMetadataController;
class NiltFigmaNodeImportController;
class NiltFigmaTask;
struct NiltFigmaNodeImportPlan;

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

    // What hands a link to the system (its browser or the Figma app); tests
    // give their own. True when the link was taken.
    using URLOpener = std::function<bool(const QUrl&)>;
    static void setURLOpener(URLOpener opener);
    // What makes the sheet's metadata controller (the keyring and the Figma
    // REST API when none is set); tests give their own.
    using MetadataControllerFactory = std::function<std::unique_ptr<NiltFigmaAuthorizedMetadataController>()>;
    static void setMetadataControllerFactory(MetadataControllerFactory factory);
    // What makes the node import controller (the keyring and the Figma REST
    // API when none is set); tests give their own.
    using NodeImportControllerFactory = std::function<std::unique_ptr<NiltFigmaNodeImportController>()>;
    static void setNodeImportControllerFactory(NodeImportControllerFactory factory);

    [[nodiscard]] NiltFigmaNodeImportController& nodeImportController() const { return *nodeImport_; }
    // Reads the plan of the node the link selects; a read still running is
    // cancelled first.
    void readNodePlan();
    // Points the link at the node the node id field names; a different node
    // withdraws the plan read for the old one.
    void applyNodeID();
    [[nodiscard]] bool canUseNodeID() const;
    // Imports the loaded plan into the window's document at the point the
    // sheet was opened for; the sheet stays open and says it is done.
    void importNodePlan();
    [[nodiscard]] bool didImportNodePlan() const { return didImportNodePlan_; }
    // The most plan rows listed; the rest are counted in one line.
    static constexpr int maximumListedItems = 50;

    // The canonical link, opened or put on the clipboard; the message under
    // the link field says how it went.
    void openCanonicalURL();
    void copyCanonicalURL();
    // Takes a link from the clipboard into the field, when it offers one.
    void pasteLink();
    // Replaces the field's text by the link's canonical form.
    void applyCanonicalURL();

private:
    void setDraft(const QString& text);
    void setMessage(std::optional<QString> key);
    void refresh();
    // The sheet's unit of work for one connect or read; a changed link or
    // a disconnect cancels it.
    std::shared_ptr<const NiltFigmaTask> startTask();
    void cancelTask();
    static std::unique_ptr<NiltFigmaAuthorizedMetadataController> makeMetadataController();
    QWidget* makeNodePlanPanel();
    void refreshNodePlan();
    void cancelNodeImportTask();
    void refreshImportRow(const NiltFigmaNodeImportPlan* plan);

    NiltFigmaLinkImportDraft draft_;
    std::unique_ptr<NiltFigmaAuthorizedMetadataController> metadata_;
    std::shared_ptr<NiltFigmaTask> task_;
    QLineEdit* link_;
    QLabel* message_;
    std::optional<QString> messageKey_;
    QLabel* notice_;
    QWidget* previewCard_;
    std::array<QLabel*, 8> previewValues_{};
    QPushButton* useCanonical_;
    QLabel* canonical_;
    QPushButton* open_;
    QPushButton* copy_;
    QLabel* previewOnly_;
    QWidget* metadataPanel_;
    QWidget* tokenEntry_;
    QLineEdit* token_;
    QPushButton* connect_;
    QLabel* tokenEntryNotice_;
    QPushButton* read_;
    QWidget* connectedRow_;
    QLabel* status_;
    QWidget* grid_;
    std::array<QLabel*, 7> values_{};
    std::unique_ptr<NiltFigmaNodeImportController> nodeImport_;
    std::shared_ptr<NiltFigmaTask> nodeImportTask_;
    QWidget* nodePanel_ = nullptr;
    QLabel* nodeRequirement_ = nullptr;
    QLineEdit* nodeID_ = nullptr;
    QPushButton* useNodeID_ = nullptr;
    QLabel* nodeSelectionMessage_ = nullptr;
    std::optional<QString> nodeSelectionMessageKey_;
    QPushButton* readNodePlan_ = nullptr;
    QLabel* nodeStatus_ = nullptr;
    QWidget* nodePlan_ = nullptr;
    // The plan on show: the rows are rebuilt only when it changes.
    const void* shownPlan_ = nullptr;
    ImageEditorView& view_;
    std::optional<QPointF> placementCenter_;
    bool didImportNodePlan_ = false;
    QLabel* importBusy_ = nullptr;
    QLabel* imported_ = nullptr;
    QPushButton* importNodePlan_ = nullptr;
};

// Fills the sheet the editor window presents for a Figma link.
void registerFigmaLinkImportSheetContent();

} // namespace nilt
