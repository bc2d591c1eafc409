/*
 * Builds and drives the sheet that turns a pasted or typed Figma link into a checked preview, then
 * reads file metadata and a layer plan for it and imports that plan into the editor. The draft
 * holds the link, while two controllers hold what was read for it, and refresh() redraws the
 * widgets from these three. User actions change the draft or start a request under a cancellable
 * task; the controllers report back through onChange, which calls refresh() again. A different
 * link or node has to drop the running task and the old answer first, or results would appear
 * beside a link they don't belong to.
 */
#include "ui/figma/NiltFigmaLinkImportSheet.h"

#include "import/ImageEditorFigmaNodeImport.h"
#include "figma/NiltFigmaAuthorizedMetadataController.h"
#include "figma/NiltFigmaClipboardPolicies.h"
#include "figma/NiltFigmaClipboardWriter.h"
#include "figma/NiltFigmaNodeImportController.h"
#include "platform/EnumNames.h"
#include "platform/L10n.h"
#include "ui/controls/LayoutClearing.h"
#include "ui/workspace/EditorFonts.h"
#include "ui/workspace/ImageEditorView.h"
#include "ui/workspace/ImageEditorViewSheets.h"
#include "workspace/state/ImageEditorViewState.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QMimeData>
#include <QDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace nilt {
namespace {

// Plain text is forced because QLabel otherwise guesses the format, and layer names, file names
// and links from outside could then be rendered as markup. Word wrap is on by default, so callers
// that need a single line switch it off afterwards.
QLabel* makeText(const QString& text, QWidget* parent, int points = 11, QFont::Weight weight = QFont::Normal)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(editorSystemFont(points, weight));
    return label;
}

// With no focus policy, a click on a button leaves the keyboard focus in the field being edited,
// and Tab skips the buttons. The identifier becomes the object name by which the widget can be
// found, so it is not translated, unlike the key.
QPushButton* makeButton(const char* key, const char* identifier, QWidget* parent)
{
    auto* button = new QPushButton(L10n::string(QString::fromLatin1(key)), parent);
    button->setObjectName(QString::fromLatin1(identifier));
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

// One opener shared by all sheets, created on first use. While it is empty, openCanonicalURL()
// falls back to the desktop service; it is looked up at each click, so a replacement also affects
// sheets that are already open.
NiltFigmaLinkImportSheet::URLOpener& urlOpener()
{
    static NiltFigmaLinkImportSheet::URLOpener opener;
    return opener;
}

// Copies the preview out of the draft, so the result stays valid after the draft is replaced.
// applyNodeID() depends on that when it compares the node before and after the change.
std::optional<NiltFigmaLinkPreview> previewOf(const NiltFigmaLinkImportDraft& draft)
{
    const NiltFigmaLinkPreview* preview = draft.preview();
    return preview ? std::optional(*preview) : std::nullopt;
}

// Each row pairs a label key with the object name of its value. The order is tied by index to the
// values array in refresh(): row 3 is the node id and receives values[3]. A row added, removed or
// moved here needs the same change there and in the size of previewValues_.
constexpr const char* previewRows[8][2] = {
    {"nilt.figma.preview.resourceType", "nilt-figma-preview-resource-type"},
    {"nilt.figma.preview.fileName", "nilt-figma-preview-file-name"},
    {"nilt.figma.preview.fileKey", "nilt-figma-preview-file-key"},
    {"nilt.figma.preview.nodeID", "nilt-figma-preview-node-id"},
    {"nilt.figma.preview.startingPointNodeID", "nilt-figma-preview-starting-point"},
    {"nilt.figma.preview.versionID", "nilt-figma-preview-version"},
    {"nilt.figma.preview.plannedScope", "nilt-figma-preview-scope"},
    {"nilt.figma.preview.cleanedParameters", "nilt-figma-preview-cleaned-parameters"},
};

// Same scheme as previewRows, matched by index with the texts array in refresh(). Row 2, the last
// touched time, is filled from texts[2].
constexpr const char* metadataRows[7][2] = {
    {"nilt.figma.metadata.fileName", "nilt-figma-metadata-name"},
    {"nilt.figma.metadata.folderName", "nilt-figma-metadata-folder"},
    {"nilt.figma.metadata.lastTouched", "nilt-figma-metadata-last-touched"},
    {"nilt.figma.metadata.editorType", "nilt-figma-metadata-editor-type"},
    {"nilt.figma.metadata.version", "nilt-figma-metadata-version"},
    {"nilt.figma.metadata.role", "nilt-figma-metadata-role"},
    {"nilt.figma.metadata.linkAccess", "nilt-figma-metadata-link-access"},
};

// Holds the replacement for the default metadata controller, shared by all sheets. The constructor
// asks for the controller, so a factory has to be set before a sheet is created and does not
// affect one that already exists.
std::function<std::unique_ptr<NiltFigmaAuthorizedMetadataController>()>& metadataControllerFactory()
{
    static std::function<std::unique_ptr<NiltFigmaAuthorizedMetadataController>()> factory;
    return factory;
}

std::function<std::unique_ptr<NiltFigmaNodeImportController>()>& nodeImportControllerFactory()
{
    static std::function<std::unique_ptr<NiltFigmaNodeImportController>()> factory;
    return factory;
}

// An installed factory wins; otherwise the controller gets the keychain store and the API client.
// The constructor assigns onChange on the result without a test, so a factory must not return
// null.
std::unique_ptr<NiltFigmaNodeImportController> makeNodeImportController()
{
    if (nodeImportControllerFactory())
        return nodeImportControllerFactory()();
    return std::make_unique<NiltFigmaNodeImportController>(std::make_shared<NiltFigmaKeychainCredentialStore>(),
                                                           std::make_shared<NiltFigmaNodeContentAPIClient>());
}

// The node id field: Return submits the field and stops there, rather than
// reaching the sheet's default button and closing it.
class NodeIDField : public QLineEdit {
public:
    using QLineEdit::QLineEdit;
    // May be left empty, in which case Return does nothing but is still swallowed.
    std::function<void()> onSubmit;

protected:
    // Return is accepted without calling the base class, so QLineEdit neither emits returnPressed
    // nor lets the key travel up to the dialog. Other keys are edited as usual.
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            if (onSubmit)
                onSubmit();
            event->accept();
            return;
        }
        QLineEdit::keyPressEvent(event);
    }
};

constexpr int indentPerDepth = 10;
// Caps the indent so that deeply nested layers still leave room for their names: from depth 8 on,
// rows share an indent of 80 pixels.
constexpr int maximumIndentDepth = 8;

// One planned layer: fidelity, name, Figma type and what it becomes, with
// its issues on a second line under the name.
QWidget* makePlanItemRow(const NiltFigmaNodeImportItem& item, QWidget* parent)
{
    auto* row = new QWidget(parent);
    row->setObjectName(QStringLiteral("nilt-figma-node-item-") + item.sourceID);
    auto* lines = new QVBoxLayout(row);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(2);
    // A negative depth counts as 0 and a large one as 8. Depth 3 gives 30 pixels, depth 12 gives
    // 80.
    const int indent = std::min(std::max(item.depth, 0), maximumIndentDepth) * indentPerDepth;
    auto* main = new QHBoxLayout;
    main->setSpacing(6);
    main->addSpacing(indent);
    // Indexed by the numeric value of the fidelity, so the entries must follow the order of that
    // enum. The table has three entries; a fourth fidelity value would read past its end unless a
    // mark is added.
    static constexpr const char* marks[3][2] = {
        {"✔", "rgb(52, 199, 89)"}, {"!", "rgb(255, 149, 0)"}, {"✖", "rgb(255, 59, 48)"}};
    const auto& mark = marks[std::size_t(item.fidelity)];
    QLabel* fidelity = makeText(QString::fromUtf8(mark[0]), row);
    fidelity->setObjectName(QStringLiteral("nilt-figma-node-item-fidelity"));
    fidelity->setFixedWidth(14);
    fidelity->setStyleSheet(QStringLiteral("color: %1;").arg(QLatin1String(mark[1])));
    fidelity->setToolTip(toString(item.fidelity));
    main->addWidget(fidelity);
    QLabel* name = makeText(item.sourceName, row, 11, QFont::DemiBold);
    name->setWordWrap(false);
    main->addWidget(name);
    QLabel* type = makeText(item.sourceType, row, 10);
    type->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    type->setStyleSheet(QStringLiteral("color: palette(placeholder-text);"));
    main->addWidget(type);
    main->addStretch(1);
    // A layer without a target kind shows a dash, which keeps the right-hand column filled.
    QLabel* target = makeText(item.targetKind ? L10n::string(titleKey(*item.targetKind)) : QStringLiteral("—"), row);
    target->setObjectName(QStringLiteral("nilt-figma-node-item-target"));
    main->addWidget(target);
    lines->addLayout(main);
    if (!item.issues.empty()) {
        QStringList texts;
        for (NiltFigmaNodeMappingIssue issue : item.issues)
            texts.push_back(L10n::string(titleKey(issue)));
        QLabel* issues = makeText(texts.join(QStringLiteral(" · ")), row, 10);
        issues->setObjectName(QStringLiteral("nilt-figma-node-item-issues"));
        issues->setStyleSheet(QStringLiteral("color: palette(placeholder-text);"));
        // Room for two lines of text plus 2 pixels. With a line spacing of 13 the limit is 28, so
        // a layer with many issues can't stretch the list; the text beyond that is cut off.
        issues->setMaximumHeight(issues->fontMetrics().lineSpacing() * 2 + 2);
        // Under the name: past the indent, the fidelity mark and its gap.
        auto* issueLine = new QHBoxLayout;
        // The 20 is the mark's fixed width of 14 plus the row spacing of 6. At depth 3 the issues
        // therefore start at 50, level with the name above them.
        issueLine->addSpacing(indent + 20);
        issueLine->addWidget(issues, 1);
        lines->addLayout(issueLine);
    }
    return row;
}

} // namespace

// Creates the whole widget tree once; later changes go through refresh(), which shows, hides and
// fills what exists here, and through refreshNodePlan(), which alone rebuilds the plan's rows. The
// placement centre is read from the view's state at this point and used later by importNodePlan(),
// so a change of that state while the sheet is open has no effect on it.
NiltFigmaLinkImportSheet::NiltFigmaLinkImportSheet(ImageEditorView& view, const QString& initialInput, QWidget* parent)
    : QWidget(parent),
      draft_(NiltFigmaLinkImportDraft::make(initialInput)),
      metadata_(makeMetadataController()),
      nodeImport_(makeNodeImportController()),
      view_(view),
      placementCenter_(view.state().pendingFigmaLinkImportPlacementCenter)
{
    setObjectName(QStringLiteral("nilt-figma-link-import"));
    setMinimumWidth(520);
    auto* column = new QVBoxLayout(this);
    column->setSpacing(12);

    auto* header = new QHBoxLayout;
    auto* titles = new QVBoxLayout;
    titles->setSpacing(3);
    titles->addWidget(makeText(L10n::string(QStringLiteral("nilt.figma.preview.title")), this, 17, QFont::Bold));
    titles->addWidget(makeText(L10n::string(QStringLiteral("nilt.figma.preview.subtitle")), this));
    header->addLayout(titles, 1);
    column->addLayout(header);

    link_ = new QLineEdit(initialInput, this);
    link_->setObjectName(QStringLiteral("nilt-figma-link-input"));
    link_->setPlaceholderText(L10n::string(QStringLiteral("nilt.figma.preview.inputPlaceholder")));
    // textEdited fires for the user's edits but not for setText(). Code that sets the link itself
    // can therefore decide whether to call setDraft(), which throws away running requests, as
    // pasteLink() does and applyCanonicalURL() does not.
    connect(link_, &QLineEdit::textEdited, this, [this](const QString& text) { setDraft(text); });
    auto* inputRow = new QHBoxLayout;
    inputRow->setSpacing(8);
    inputRow->addWidget(link_, 1);
    QPushButton* paste = makeButton("nilt.figma.action.paste", "nilt-figma-paste-link", this);
    connect(paste, &QPushButton::clicked, this, [this] { pasteLink(); });
    inputRow->addWidget(paste);
    column->addLayout(inputRow);
    message_ = makeText({}, this, 10);
    message_->setObjectName(QStringLiteral("nilt-figma-transient-message"));
    column->addWidget(message_);
    notice_ = makeText({}, this);
    notice_->setObjectName(QStringLiteral("nilt-figma-link-notice"));
    column->addWidget(notice_);
    previewCard_ = new QWidget(this);
    previewCard_->setObjectName(QStringLiteral("nilt-figma-link-preview"));
    auto* card = new QVBoxLayout(previewCard_);
    card->setContentsMargins(0, 0, 0, 0);
    auto* status = new QHBoxLayout;
    status->addWidget(
        makeText(L10n::string(QStringLiteral("nilt.figma.preview.valid")), previewCard_, 12, QFont::Bold));
    status->addStretch(1);
    QLabel* badge = makeText(title(NiltFigmaAuthorizationState::notChecked), previewCard_, 10, QFont::DemiBold);
    badge->setStyleSheet(QStringLiteral("color: rgb(255, 149, 0);"));
    status->addWidget(badge);
    card->addLayout(status);
    auto* previewGrid = new QFormLayout;
    previewGrid->setHorizontalSpacing(14);
    previewGrid->setVerticalSpacing(7);
    // previewValues_ supplies the count while previewRows supplies the keys, so the array must not
    // hold more than eight labels.
    for (std::size_t i = 0; i < previewValues_.size(); ++i) {
        previewValues_[i] = new QLabel(previewCard_);
        previewValues_[i]->setTextFormat(Qt::PlainText);
        previewValues_[i]->setObjectName(QString::fromLatin1(previewRows[i][1]));
        QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        mono.setPointSize(10);
        previewValues_[i]->setFont(mono);
        previewGrid->addRow(
            makeText(L10n::string(QString::fromLatin1(previewRows[i][0])), previewCard_, 10, QFont::DemiBold),
            previewValues_[i]);
    }
    card->addLayout(previewGrid);
    auto* canonicalRow = new QHBoxLayout;
    canonicalRow->addWidget(
        makeText(L10n::string(QStringLiteral("nilt.figma.preview.canonicalURL")), previewCard_, 10, QFont::DemiBold));
    canonicalRow->addStretch(1);
    useCanonical_ = makeButton("nilt.figma.action.useCanonicalURL", "nilt-figma-use-canonical-link", previewCard_);
    useCanonical_->setFlat(true);
    connect(useCanonical_, &QPushButton::clicked, this, [this] { applyCanonicalURL(); });
    canonicalRow->addWidget(useCanonical_);
    card->addLayout(canonicalRow);
    canonical_ = makeText({}, previewCard_, 10);
    canonical_->setObjectName(QStringLiteral("nilt-figma-canonical-link"));
    canonical_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    card->addWidget(canonical_);
    column->addWidget(previewCard_);
    previewOnly_ = makeText(L10n::string(QStringLiteral("nilt.figma.scope.previewOnly")), this);
    previewOnly_->setObjectName(QStringLiteral("nilt-figma-preview-only"));
    column->addWidget(previewOnly_);

    metadataPanel_ = new QWidget(this);
    metadataPanel_->setObjectName(QStringLiteral("nilt-figma-metadata-panel"));
    auto* panel = new QVBoxLayout(metadataPanel_);
    panel->setContentsMargins(0, 0, 0, 0);
    auto* titleRow = new QHBoxLayout;
    titleRow->addWidget(
        makeText(L10n::string(QStringLiteral("nilt.figma.metadata.title")), metadataPanel_, 12, QFont::Bold), 1);
    titleRow->addWidget(
        makeText(L10n::string(QStringLiteral("nilt.figma.metadata.readOnly")), metadataPanel_, 10, QFont::DemiBold));
    panel->addLayout(titleRow);
    panel->addWidget(
        makeText(L10n::string(QStringLiteral("nilt.figma.metadata.scopeNotice")), metadataPanel_, 10, QFont::Medium));

    tokenEntry_ = new QWidget(metadataPanel_);
    auto* entry = new QHBoxLayout(tokenEntry_);
    entry->setContentsMargins(0, 0, 0, 0);
    token_ = new QLineEdit(tokenEntry_);
    token_->setObjectName(QStringLiteral("nilt-figma-personal-token"));
    // A secret: shown as dots, never put on the clipboard from here.
    token_->setEchoMode(QLineEdit::Password);
    token_->setPlaceholderText(L10n::string(QStringLiteral("nilt.figma.metadata.tokenPlaceholder")));
    // connect_ is created a few lines further down. The handler reads the member when it runs, and
    // nothing edits the field before the constructor has finished.
    connect(token_, &QLineEdit::textEdited, this, [this](const QString& text) {
        metadata_->setTokenDraft(text);
        connect_->setEnabled(!text.isEmpty());
    });
    entry->addWidget(token_, 1);
    connect_ = makeButton("nilt.figma.metadata.connectAndRead", "nilt-figma-connect-and-read", tokenEntry_);
    // The button can be pressed only with a preview on show, but the draft is asked again so that
    // the request gets the current link. startTask() cancels the metadata request before it,
    // leaving at most one in use.
    connect(connect_, &QPushButton::clicked, this, [this] {
        if (const auto preview = previewOf(draft_))
            metadata_->connect(*preview, startTask());
    });
    entry->addWidget(connect_);
    tokenEntryNotice_ =
        makeText(L10n::string(QStringLiteral("nilt.figma.metadata.tokenStorageNotice")), metadataPanel_, 10);
    panel->addWidget(tokenEntry_);
    panel->addWidget(tokenEntryNotice_);

    connectedRow_ = new QWidget(metadataPanel_);
    auto* connected = new QHBoxLayout(connectedRow_);
    connected->setContentsMargins(0, 0, 0, 0);
    connected->addWidget(makeText(L10n::string(QStringLiteral("nilt.figma.metadata.connected")), connectedRow_), 1);
    read_ = makeButton("nilt.figma.metadata.read", "nilt-figma-read-metadata", connectedRow_);
    connect(read_, &QPushButton::clicked, this, [this] {
        if (const auto preview = previewOf(draft_))
            metadata_->loadWithStoredCredential(*preview, startTask());
    });
    connected->addWidget(read_);
    QPushButton* disconnectButton =
        makeButton("nilt.figma.metadata.disconnect", "nilt-figma-disconnect", connectedRow_);
    // The running request is cancelled before the state and the credential are dropped, so that
    // its answer doesn't bring back metadata after the user has disconnected.
    connect(disconnectButton, &QPushButton::clicked, this, [this] {
        cancelTask();
        metadata_->reset();
        metadata_->forgetCredential();
    });
    connected->addWidget(disconnectButton);
    panel->addWidget(connectedRow_);

    status_ = makeText({}, metadataPanel_);
    status_->setObjectName(QStringLiteral("nilt-figma-metadata-status"));
    panel->addWidget(status_);
    grid_ = new QWidget(metadataPanel_);
    grid_->setObjectName(QStringLiteral("nilt-figma-official-metadata"));
    auto* form = new QFormLayout(grid_);
    form->setContentsMargins(0, 0, 0, 0);
    for (std::size_t i = 0; i < values_.size(); ++i) {
        values_[i] = makeText({}, grid_);
        values_[i]->setObjectName(QString::fromLatin1(metadataRows[i][1]));
        values_[i]->setTextInteractionFlags(Qt::TextSelectableByMouse);
        form->addRow(makeText(L10n::string(QString::fromLatin1(metadataRows[i][0])), grid_), values_[i]);
    }
    panel->addWidget(grid_);
    column->addWidget(metadataPanel_);
    nodePanel_ = makeNodePlanPanel();
    column->addWidget(nodePanel_);

    column->addWidget(makeText(L10n::string(QStringLiteral("nilt.figma.preview.securityNotice")), this, 10));
    column->addStretch(1);
    auto* actions = new QHBoxLayout;
    open_ = makeButton("nilt.figma.action.openInFigma", "nilt-figma-open-canonical-link", this);
    connect(open_, &QPushButton::clicked, this, [this] { openCanonicalURL(); });
    actions->addWidget(open_);
    copy_ = makeButton("nilt.figma.action.copyCanonicalURL", "nilt-figma-copy-canonical-link", this);
    connect(copy_, &QPushButton::clicked, this, [this] { copyCanonicalURL(); });
    actions->addWidget(copy_);
    actions->addStretch(1);
    // Cancel and Done both reject the dialog, because the sheet has no result to hand over:
    // importNodePlan() has already put the layers into the editor by then. If the sheet's window
    // is not a dialog, the buttons do nothing.
    const auto close = [this] {
        if (auto* dialog = qobject_cast<QDialog*>(window()))
            dialog->reject();
    };
    QPushButton* cancel = makeButton("imageEditor.action.cancel", "nilt-figma-cancel", this);
    connect(cancel, &QPushButton::clicked, this, close);
    actions->addWidget(cancel);
    QPushButton* done = makeButton("nilt.figma.action.done", "nilt-figma-close", this);
    // As the default button, Done is clicked when Return reaches the dialog, for example from the
    // link field. The node id field is the exception, as it keeps the key for itself.
    done->setDefault(true);
    connect(done, &QPushButton::clicked, this, close);
    actions->addWidget(done);
    column->addLayout(actions);

    // Set after the last widget has been created, since refresh() uses almost all of them through
    // unchecked pointers. An earlier callback would run into members that are not yet assigned.
    metadata_->onChange = [this] { refresh(); };
    nodeImport_->onChange = [this] { refresh(); };
    setMessage(std::nullopt);
    // Comes before the closing refresh(), which asks hasStoredCredential() to choose between the
    // token field and the connected row.
    metadata_->refreshCredentialState();
    refresh();
}

// The callbacks are cleared before the tasks are cancelled. In the other order, a controller that
// reports the cancellation would call refresh() on a sheet that is being destroyed.
NiltFigmaLinkImportSheet::~NiltFigmaLinkImportSheet()
{
    // A reply on its way reaches nothing.
    metadata_->onChange = nullptr;
    nodeImport_->onChange = nullptr;
    cancelTask();
    cancelNodeImportTask();
}

void NiltFigmaLinkImportSheet::setNodeImportControllerFactory(NodeImportControllerFactory factory)
{
    nodeImportControllerFactory() = std::move(factory);
}

// Creates the fixed part of the panel and an empty card for the plan. The card's vertical layout
// is the one refreshNodePlan() clears and fills, and which it casts to QVBoxLayout, so the layout
// type must stay the same in both places.
QWidget* NiltFigmaLinkImportSheet::makeNodePlanPanel()
{
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("nilt-figma-node-panel"));
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(8);
    titleRow->addWidget(makeText(L10n::string(QStringLiteral("nilt.figma.node.title")), panel, 12, QFont::Bold), 1);
    titleRow->addWidget(makeText(L10n::string(QStringLiteral("nilt.figma.node.planOnly")), panel, 10, QFont::DemiBold));
    column->addLayout(titleRow);
    column->addWidget(makeText(L10n::string(QStringLiteral("nilt.figma.node.scopeNotice")), panel, 10, QFont::Medium));
    nodeRequirement_ = makeText({}, panel);
    nodeRequirement_->setObjectName(QStringLiteral("nilt-figma-node-requirement"));
    column->addWidget(nodeRequirement_);
    column->addWidget(makeText(L10n::string(QStringLiteral("nilt.figma.node.nodeIDInputLabel")), panel, 10));
    auto* nodeRow = new QHBoxLayout;
    nodeRow->setSpacing(8);
    auto* nodeField = new NodeIDField(panel);
    nodeID_ = nodeField;
    nodeID_->setObjectName(QStringLiteral("nilt-figma-node-id-input"));
    nodeID_->setPlaceholderText(L10n::string(QStringLiteral("nilt.figma.node.nodeIDInputPlaceholder")));
    // textChanged, unlike textEdited, also fires when the code clears the field. That is how the
    // button gets disabled again after applyNodeID() or setDraft() has emptied it. The button is
    // created just below, before any text can change.
    connect(nodeID_, &QLineEdit::textChanged, this, [this] { useNodeID_->setEnabled(canUseNodeID()); });
    // Return bypasses the button, so the test behind the button's enabled state has to be repeated
    // here.
    nodeField->onSubmit = [this] {
        if (canUseNodeID())
            applyNodeID();
    };
    nodeRow->addWidget(nodeID_, 1);
    useNodeID_ = makeButton("nilt.figma.node.useNodeID", "nilt-figma-use-node-id", panel);
    useNodeID_->setEnabled(false);
    connect(useNodeID_, &QPushButton::clicked, this, [this] { applyNodeID(); });
    nodeRow->addWidget(useNodeID_);
    column->addLayout(nodeRow);
    nodeSelectionMessage_ = makeText({}, panel, 10);
    nodeSelectionMessage_->setObjectName(QStringLiteral("nilt-figma-node-id-message"));
    nodeSelectionMessage_->hide();
    column->addWidget(nodeSelectionMessage_);
    auto* readRow = new QHBoxLayout;
    readRow->addStretch(1);
    readNodePlan_ = makeButton("nilt.figma.node.readPlan", "nilt-figma-read-node-plan", panel);
    connect(readNodePlan_, &QPushButton::clicked, this, [this] { readNodePlan(); });
    readRow->addWidget(readNodePlan_);
    column->addLayout(readRow);
    nodeStatus_ = makeText({}, panel);
    nodeStatus_->setObjectName(QStringLiteral("nilt-figma-node-status"));
    column->addWidget(nodeStatus_);
    nodePlan_ = new QWidget(panel);
    nodePlan_->setObjectName(QStringLiteral("nilt-figma-node-import-plan"));
    nodePlan_->setAttribute(Qt::WA_StyledBackground);
    // The id selector keeps the background on the card; a rule without it would also apply to the
    // labels inside. An alpha of 41 out of 255 is a black tint of about 16 percent.
    nodePlan_->setStyleSheet(
        QStringLiteral("#nilt-figma-node-import-plan { background: rgba(0, 0, 0, 41); border-radius: 6px; }"));
    auto* planColumn = new QVBoxLayout(nodePlan_);
    planColumn->setContentsMargins(10, 10, 10, 10);
    planColumn->setSpacing(8);
    column->addWidget(nodePlan_);
    return panel;
}

// The request may hold the task too, so dropping the pointer would not stop anything by itself:
// cancel() is what tells the other side. Calling this with no task running is harmless. Metadata
// requests use task_ instead, so neither kind cancels the other.
void NiltFigmaLinkImportSheet::cancelNodeImportTask()
{
    if (nodeImportTask_)
        nodeImportTask_->cancel();
    nodeImportTask_.reset();
}

// Text made of blanks doesn't count. This is merely a check for content; whether the id is well
// formed is decided by selectNode() in applyNodeID().
bool NiltFigmaLinkImportSheet::canUseNodeID() const { return !nodeID_->text().trimmed().isEmpty(); }

// Puts the typed node into the link. The change is tried on a copy of the draft, so an id that is
// refused leaves the link, the plan and the running requests as they were. The metadata is kept in
// both cases, as it describes the file and not the node.
void NiltFigmaLinkImportSheet::applyNodeID()
{
    const std::optional<NiltFigmaLinkPreview> before = previewOf(draft_);
    const std::optional<QString> oldNode = before ? before->nodeID : std::nullopt;
    NiltFigmaLinkImportDraft changed = draft_;
    const bool applied = changed.selectNode(nodeID_->text());
    const auto showMessage = [this](const QString& key, bool warning) {
        nodeSelectionMessageKey_ = key;
        nodeSelectionMessage_->setText(L10n::string(key));
        nodeSelectionMessage_->setStyleSheet(warning ? QStringLiteral("color: rgb(255, 149, 0);")
                                                     : QStringLiteral("color: palette(placeholder-text);"));
        nodeSelectionMessage_->show();
    };
    if (!applied) {
        // The field keeps its text so that it can be corrected.
        showMessage(QStringLiteral("nilt.figma.node.nodeIDInvalid"), true);
        return;
    }
    draft_ = std::move(changed);
    // setText() does not emit textEdited, so setDraft() is not run. It would reset the metadata
    // and hide the message that is about to be shown.
    link_->setText(draft_.input);
    nodeID_->clear();
    showMessage(QStringLiteral("nilt.figma.node.nodeIDApplied"), false);
    const std::optional<NiltFigmaLinkPreview> after = previewOf(draft_);
    const std::optional<QString> newNode = after ? after->nodeID : std::nullopt;
    // Choosing the node that is already selected keeps its plan. Going from no node to 1:2, or
    // from 1:2 to 1:3, cancels the request and drops the plan.
    if (newNode != oldNode) {
        // The plan on show belongs to the node no longer selected.
        didImportNodePlan_ = false;
        cancelNodeImportTask();
        nodeImport_->reset();
    }
    refresh();
}

// Starts a new read for the selected node, also when a plan is already on show. Clearing
// didImportNodePlan_ allows the new plan to be imported even if the previous one was. The outcome
// arrives through onChange and is drawn by refresh().
void NiltFigmaLinkImportSheet::readNodePlan()
{
    const std::optional<NiltFigmaLinkPreview> preview = previewOf(draft_);
    if (!preview)
        return;
    didImportNodePlan_ = false;
    cancelNodeImportTask();
    nodeImportTask_ = std::make_shared<NiltFigmaTask>();
    nodeImport_->load(*preview, nodeImportTask_);
}

// Brings the node panel in line with the draft, the credential and the import controller. Reading
// needs a selected node, a stored credential and no read in progress. The plan's rows are costly
// compared with the rest, so they are rebuilt just when the plan object changes.
void NiltFigmaLinkImportSheet::refreshNodePlan()
{
    const std::optional<NiltFigmaLinkPreview> preview = previewOf(draft_);
    const bool selectsNode = preview && preview->nodeID;
    const bool hasCredential = metadata_->hasStoredCredential();
    // The missing node is reported first. With neither node nor credential the user sees the
    // orange selection text; once a node is chosen it gives way to the grey credential text, and
    // with both present the label disappears.
    nodeRequirement_->setVisible(!selectsNode || !hasCredential);
    nodeRequirement_->setText(L10n::string(selectsNode ? QStringLiteral("nilt.figma.node.credentialRequired")
                                                       : QStringLiteral("nilt.figma.node.selectionRequired")));
    nodeRequirement_->setStyleSheet(selectsNode ? QStringLiteral("color: palette(placeholder-text);")
                                                : QStringLiteral("color: rgb(255, 149, 0);"));
    readNodePlan_->setEnabled(selectsNode && hasCredential && !nodeImport_->isLoading());

    using State = NiltFigmaNodeImportState;
    const auto& state = nodeImport_->state().value;
    const auto* failed = std::get_if<State::Failed>(&state);
    nodeStatus_->setVisible(failed || nodeImport_->isLoading());
    nodeStatus_->setStyleSheet(failed ? QStringLiteral("color: rgb(255, 149, 0);") : QString());
    if (failed)
        nodeStatus_->setText(niltFigmaNodeImportErrorText(failed->error));
    else if (nodeImport_->isLoading())
        nodeStatus_->setText(L10n::string(QStringLiteral("nilt.figma.node.loading")));

    const NiltFigmaNodeImportPlan* plan = nodeImport_->plan();
    nodePlan_->setVisible(plan != nullptr);
    // Plans are compared by address, not by content. For the same plan the rows stay and just the
    // import row is updated, since importing a plan or a busy editor changes that row alone.
    if (plan == shownPlan_) {
        refreshImportRow(plan);
        return;
    }
    shownPlan_ = plan;
    auto* planColumn = static_cast<QVBoxLayout*>(nodePlan_->layout());
    deleteLayoutItemsLater(planColumn);
    // These three point into the card that has just been cleared. They must be null before the
    // early return below, because refreshImportRow() takes a null importNodePlan_ to mean that
    // there is no row to update.
    importBusy_ = nullptr;
    imported_ = nullptr;
    importNodePlan_ = nullptr;
    if (!plan)
        return;
    QLabel* summary =
        makeText(L10n::format(QStringLiteral("nilt.figma.node.summary"), qlonglong(plan->items.size()),
                              plan->exactItemCount(), plan->partialItemCount(), plan->unsupportedItemCount()),
                 nodePlan_, 11, QFont::Bold);
    summary->setObjectName(QStringLiteral("nilt-figma-node-summary"));
    planColumn->addWidget(summary);
    // The summary counts all items, but the number of rows is limited. If the plan has five items
    // more than the limit, those five get no row and the line below the list says so.
    const std::size_t listed = std::min(plan->items.size(), std::size_t(maximumListedItems));
    for (std::size_t i = 0; i < listed; ++i)
        planColumn->addWidget(makePlanItemRow(plan->items[i], nodePlan_));
    if (plan->items.size() > listed) {
        QLabel* more =
            makeText(L10n::format(QStringLiteral("nilt.figma.node.moreItems"), qlonglong(plan->items.size() - listed)),
                     nodePlan_, 10);
        more->setObjectName(QStringLiteral("nilt-figma-node-more-items"));
        planColumn->addWidget(more);
    }
    importBusy_ = makeText(figmaImportBusyText(), nodePlan_, 10);
    importBusy_->setObjectName(QStringLiteral("nilt-figma-node-import-busy"));
    importBusy_->setWordWrap(true);
    importBusy_->setStyleSheet(QStringLiteral("color: rgb(255, 149, 0);"));
    planColumn->addWidget(importBusy_);
    auto* importRow = new QHBoxLayout;
    importRow->setSpacing(8);
    imported_ = makeText(L10n::string(QStringLiteral("nilt.figma.node.imported")), nodePlan_, 10, QFont::DemiBold);
    imported_->setObjectName(QStringLiteral("nilt-figma-node-imported"));
    imported_->setWordWrap(false);
    imported_->setStyleSheet(QStringLiteral("color: rgb(52, 199, 89);"));
    importRow->addWidget(imported_);
    importRow->addStretch(1);
    importNodePlan_ = makeButton("nilt.figma.node.importLayers", "nilt-figma-import-node-plan", nodePlan_);
    importNodePlan_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(importNodePlan_, &QPushButton::clicked, this, [this] { importNodePlan(); });
    importRow->addWidget(importNodePlan_);
    planColumn->addLayout(importRow);
    // The new widgets start out visible and enabled, so the row has to be set to the current state
    // before the rebuild ends.
    refreshImportRow(plan);
}

// Sets the import row to one of its states. After an import the confirmation shows and the button
// is off; before it, the busy text shows while the editor can't take layers. A plan with no
// importable item keeps the button off even when the editor is free.
void NiltFigmaLinkImportSheet::refreshImportRow(const NiltFigmaNodeImportPlan* plan)
{
    if (!plan || !importNodePlan_)
        return;
    const bool canImport = canImportFigmaNodes(view_.viewModel());
    importBusy_->setVisible(!didImportNodePlan_ && !canImport);
    imported_->setVisible(didImportNodePlan_);
    importNodePlan_->setEnabled(!didImportNodePlan_ && plan->importableItemCount() != 0 && canImport);
}

// Fetches the plan from the controller again instead of relying on the one that was drawn. A
// successful import disables the button, so one read can't be imported twice by repeated clicks;
// if the import returns false, the flag stays false and another attempt is possible.
void NiltFigmaLinkImportSheet::importNodePlan()
{
    const NiltFigmaNodeImportPlan* plan = nodeImport_->plan();
    if (!plan)
        return;
    didImportNodePlan_ = importFigmaNodePlan(view_.viewModel(), *plan, placementCenter_);
    refresh();
}

// Cancels the previous metadata request before handing out the new task. The caller receives it as
// const, so the receiver can watch the task while cancelling stays with the sheet.
std::shared_ptr<const NiltFigmaTask> NiltFigmaLinkImportSheet::startTask()
{
    cancelTask();
    task_ = std::make_shared<NiltFigmaTask>();
    return task_;
}

void NiltFigmaLinkImportSheet::cancelTask()
{
    if (task_)
        task_->cancel();
    task_.reset();
}

std::unique_ptr<NiltFigmaAuthorizedMetadataController> NiltFigmaLinkImportSheet::makeMetadataController()
{
    if (metadataControllerFactory())
        return metadataControllerFactory()();
    return std::make_unique<NiltFigmaAuthorizedMetadataController>();
}

void NiltFigmaLinkImportSheet::setMetadataControllerFactory(MetadataControllerFactory factory)
{
    metadataControllerFactory() = std::move(factory);
}

void NiltFigmaLinkImportSheet::setURLOpener(URLOpener opener) { urlOpener() = std::move(opener); }

// An empty key hides the line, so callers use it to remove an earlier message. The key is kept
// next to the translated text, which identifies the message independently of the language.
void NiltFigmaLinkImportSheet::setMessage(std::optional<QString> key)
{
    messageKey_ = std::move(key);
    message_->setVisible(messageKey_.has_value());
    message_->setText(messageKey_ ? L10n::string(*messageKey_) : QString());
}

// Does nothing while the draft offers no link to open. A successful attempt also clears the
// message left by an earlier failure.
void NiltFigmaLinkImportSheet::openCanonicalURL()
{
    const std::optional<QUrl> link = draft_.openableCanonicalURL();
    if (!link)
        return;
    const bool opened = urlOpener() ? urlOpener()(*link) : QDesktopServices::openUrl(*link);
    setMessage(opened ? std::nullopt : std::optional(QStringLiteral("nilt.figma.message.openFailed")));
}

// The confirmation appears only when the writer reports success; otherwise the message line stays
// as it was.
void NiltFigmaLinkImportSheet::copyCanonicalURL()
{
    const std::optional<NiltFigmaLinkPreview> preview = previewOf(draft_);
    if (NiltFigmaClipboardWriter::write(preview ? std::optional(preview->canonicalURL) : std::nullopt))
        setMessage(QStringLiteral("nilt.figma.clipboard.copied"));
}

// Collects the clipboard's plain text, its first URL and the links found in its HTML or RTF, and
// lets the input policy choose among them. If the policy rejects the content or finds none, the
// current link and everything read for it stay, and just the message changes.
void NiltFigmaLinkImportSheet::pasteLink()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data)
        return setMessage(QStringLiteral("nilt.figma.clipboard.empty"));
    const std::optional<QString> string = data->hasText() ? std::optional(data->text()) : std::nullopt;
    const std::optional<QString> url =
        data->hasUrls() && !data->urls().isEmpty() ? std::optional(data->urls().front().toString()) : std::nullopt;
    // RTF is offered under two type names, and text/rtf is preferred. If neither is present,
    // data() returns an empty array, which goes to the extractor like any other.
    const QByteArray rtf = data->hasFormat(QStringLiteral("text/rtf")) ? data->data(QStringLiteral("text/rtf"))
                                                                       : data->data(QStringLiteral("application/rtf"));
    const QStringList rich =
        NiltFigmaRichClipboardLinkExtractor::extractLinks(data->data(QStringLiteral("text/html")), rtf);
    const NiltFigmaClipboardInputRoute route = NiltFigmaClipboardInputPolicy::route(string, url, rich);
    if (route.kind == NiltFigmaClipboardInputRoute::Case::input) {
        link_->setText(route.text);
        // Needed because setText() does not emit textEdited: without this call the field would
        // show the new link while the preview still described the old one.
        setDraft(route.text);
    } else if (route.kind == NiltFigmaClipboardInputRoute::Case::rejected) {
        setMessage(QStringLiteral("nilt.figma.clipboard.untrusted"));
    } else {
        setMessage(QStringLiteral("nilt.figma.clipboard.empty"));
    }
}

void NiltFigmaLinkImportSheet::applyCanonicalURL()
{
    // The same file and node: running requests and their answers stay.
    if (!draft_.useCanonicalURL())
        return;
    link_->setText(draft_.input);
    setMessage(QStringLiteral("nilt.figma.message.canonicalURLApplied"));
    refresh();
}

// Takes over a link that was typed or pasted. Both tasks are cancelled and both controllers reset
// before the draft is replaced, so nothing read for the earlier link is shown under the new one.
// didImportNodePlan_ can stay as it is, because readNodePlan() clears it before another plan is
// loaded.
void NiltFigmaLinkImportSheet::setDraft(const QString& text)
{
    setMessage(std::nullopt);
    // Another link: what was read for the last one no longer applies.
    cancelTask();
    metadata_->reset();
    cancelNodeImportTask();
    nodeImport_->reset();
    nodeID_->clear();
    nodeSelectionMessageKey_.reset();
    nodeSelectionMessage_->hide();
    draft_ = NiltFigmaLinkImportDraft::make(text);
    refresh();
}

// Redraws the sheet from the draft and the two controllers without changing any of them, so it can
// be called after every change and as often as needed. Without a preview, the notice takes the
// card's place and both the metadata and the node panel are hidden.
void NiltFigmaLinkImportSheet::refresh()
{
    const std::optional<NiltFigmaLinkPreview> preview = previewOf(draft_);
    notice_->setVisible(!preview);
    previewCard_->setVisible(preview.has_value());
    if (preview) {
        const QString none = L10n::string(QStringLiteral("nilt.figma.value.none"));
        // In the order of previewRows. A missing node or starting point reads as none, while a
        // missing version reads as the latest one.
        const QString values[8] = {
            title(preview->resourceType),
            preview->displayName(),
            preview->fileKey,
            preview->nodeID.value_or(none),
            preview->startingPointNodeID.value_or(none),
            preview->versionID.value_or(L10n::string(QStringLiteral("nilt.figma.value.latest"))),
            title(preview->plannedImportScope()),
            L10n::format(QStringLiteral("nilt.figma.preview.cleanedParametersValue"), preview->discardedQueryItemCount),
        };
        for (std::size_t i = 0; i < previewValues_.size(); ++i)
            previewValues_[i]->setText(values[i]);
        canonical_->setText(absoluteText(preview->canonicalURL));
        // Offered just while the input differs from the canonical form, so the button turns itself
        // off once applyCanonicalURL() has been used.
        useCanonical_->setEnabled(draft_.input != absoluteText(preview->canonicalURL));
    } else if (const auto* invalid = draft_.state.get<NiltFigmaLinkImportState::Invalid>()) {
        notice_->setText(title(invalid->error));
    } else {
        notice_->setText(L10n::string(QStringLiteral("nilt.figma.preview.empty")));
    }
    open_->setEnabled(draft_.openableCanonicalURL().has_value());
    copy_->setEnabled(preview.has_value());
    // Links whose planned scope is preview only get an explanation in place of the two panels that
    // read from Figma.
    const bool previewOnly = preview && preview->plannedImportScope() == NiltFigmaPlannedImportScope::previewOnly;
    previewOnly_->setVisible(previewOnly);
    metadataPanel_->setVisible(preview && !previewOnly);
    nodePanel_->setVisible(preview && !previewOnly);
    refreshNodePlan();

    const NiltFigmaAuthorizedMetadataController& metadata = *metadata_;
    tokenEntry_->setVisible(!metadata.hasStoredCredential());
    tokenEntryNotice_->setVisible(!metadata.hasStoredCredential());
    connectedRow_->setVisible(metadata.hasStoredCredential());
    // The controller's draft is the one that counts, so a token cleared there also vanishes from
    // the field. The comparison avoids a needless setText(), which would move the cursor to the
    // end while the user is typing in the middle.
    if (token_->text() != metadata.tokenDraft())
        token_->setText(metadata.tokenDraft());
    // A draft of blanks counts: connecting then says why it is no token.
    connect_->setEnabled(!metadata.tokenDraft().isEmpty() && !metadata.isLoading());
    read_->setEnabled(!metadata.isLoading());
    using Case = NiltFigmaAuthorizedMetadataState::Case;
    const NiltFigmaAuthorizedMetadataState& state = metadata.state();
    // The text is replaced just for loading or an error. In other states the label may still hold
    // an old text, but it is hidden.
    status_->setVisible(state.kind == Case::loading || state.kind == Case::failed);
    status_->setStyleSheet(state.kind == Case::failed ? QStringLiteral("color: rgb(255, 149, 0);") : QString());
    if (state.kind == Case::loading)
        status_->setText(L10n::string(QStringLiteral("nilt.figma.metadata.loading")));
    else if (state.error)
        status_->setText(title(*state.error));
    grid_->setVisible(state.metadata.has_value());
    if (const auto& file = state.metadata) {
        // In the order of metadataRows. An absent value and an empty one are shown alike, as none.
        const std::optional<QString> texts[7] = {file->name,    file->folderName, file->lastTouchedAt, file->editorType,
                                                 file->version, file->role,       file->linkAccess};
        for (std::size_t i = 0; i < values_.size(); ++i)
            values_[i]->setText(
                texts[i] && !texts[i]->isEmpty() ? *texts[i] : L10n::string(QStringLiteral("nilt.figma.value.none")));
    }
}

// Has to run before the sheet is first requested, as it installs the function that creates it. The
// pending link is read from the view's state at each opening, and the new sheet belongs to the
// given parent.
void registerFigmaLinkImportSheetContent()
{
    ImageEditorViewSheets::setContentFactory(
        ImageEditorViewSheets::Sheet::figmaLinkImport, [](ImageEditorView& view, QWidget* parent) -> QWidget* {
            return new NiltFigmaLinkImportSheet(view, view.state().pendingFigmaLinkImportInput.value_or(QString()),
                                                parent);
        });
}

} // namespace nilt
