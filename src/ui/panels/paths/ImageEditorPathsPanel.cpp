/*
 * Shows the document's saved paths as a list of rows that can be renamed, reordered, hidden,
 * loaded, updated and deleted. refresh() condenses the list into a signature string and builds the
 * rows again only when that string changes. The row handlers keep the path's id and act on the
 * view model through free functions, while names being typed live in the view state's
 * savedPathNameDrafts. A drag starts at a row's grip, carries the path's id as text and ends in a
 * drop zone above or below a row, which passes it to performSavedPathDrop.
 */
#include "ui/panels/paths/ImageEditorPathsPanel.h"

#include "editor/ImageEditorViewModel.h"
#include "platform/L10n.h"
#include "ui/controls/LayoutClearing.h"
#include "ui/panels/lists/ImageEditorPanelListDropZone.h"
#include "ui/panels/lists/ImageEditorPanelListRowStyle.h"
#include "ui/panels/paths/ImageEditorPathsPanelActions.h"
#include "ui/workspace/ImageEditorView.h"
#include "vector/ImageEditorSavedPathOperations.h"
#include "workspace/panels/ImageEditorPanelListDrop.h"
#include "workspace/panels/ImageEditorPanelRenameDrafts.h"
#include "selection/ImageEditorSavedPathUses.h"
#include "ui/panels/paths/ImageEditorPathsPanelListActions.h"
#include "vector/ImageEditorSavedPathLoading.h"

#include <QApplication>
#include <QDrag>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace nilt {
namespace {

using Placement = ImageEditorSavedPathDropPlacement;

// The grip a row is dragged by; a press selects the path.
class SavedPathGrip : public QLabel {
public:
    SavedPathGrip(ImageEditorView& view, QUuid id, QString name)
        : QLabel(QStringLiteral("≡")),
          view_(view),
          id_(id),
          name_(std::move(name))
    {
        setObjectName(QStringLiteral("image-editor-paths-grip-") + ImageEditorPanelListDrop::payload(id));
        setCursor(Qt::OpenHandCursor);
    }

protected:
    // Only notes where the press landed; selecting and dragging wait for mouseMoveEvent. The base
    // class is not called, so the event stays accepted and does not travel on to the row.
    void mousePressEvent(QMouseEvent* event) override { pressedAt_ = event->position().toPoint(); }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        // The distance is the sum of both axes. With a start distance of 10, a move of 6 across
        // and 3 down (9) does nothing yet, while 6 across and 4 down (10) starts the drag.
        if (!(event->buttons() & Qt::LeftButton)
            || (event->position().toPoint() - pressedAt_).manhattanLength() < QApplication::startDragDistance())
            return;
        selectSavedPath(view_.viewModel(), id_);
        // Puts the draft back to the name the row was built with, so text typed but not committed
        // for this path leaves the drafts when it is dragged.
        view_.updateState([&](ImageEditorViewState& state) { state.savedPathNameDrafts[id_] = name_; });
        auto* drag = new QDrag(this);
        auto* data = new QMimeData;
        // The id is the whole payload, and performSavedPathDrop parses it again. setMimeData hands
        // the data object to the drag, and exec() returns only when the drag has ended; its result
        // is not needed, since the drop side does the move.
        data->setText(ImageEditorPanelListDrop::payload(id_));
        drag->setMimeData(data);
        drag->exec(Qt::MoveAction);
    }

private:
    ImageEditorView& view_;
    QUuid id_;
    QString name_;
    QPoint pressedAt_;
};

} // namespace

// Builds the fixed parts from top to bottom once; later changes go through refresh(). Widgets made
// here without a parent get one when they are added to the column.
ImageEditorPathsPanel::ImageEditorPathsPanel(ImageEditorView& editorView, QWidget* parent)
    : QWidget(parent),
      editorView_(editorView)
{
    setObjectName(QStringLiteral("image-editor-paths-panel"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Saves the working path (the selected path layer) as a new saved path.
    save_ = new QToolButton;
    save_->setObjectName(QStringLiteral("image-editor-paths-save"));
    save_->setText(QStringLiteral("⤓ ") + L10n::string(QStringLiteral("imageEditor.action.savedPathSave")));
    save_->setToolTip(L10n::string(QStringLiteral("imageEditor.action.savedPathSave")));
    save_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    save_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    save_->setAutoRaise(true);
    save_->setFocusPolicy(Qt::NoFocus);
    // When no path was created nothing happens. Otherwise the draft starts out as the new path's
    // own name, under its new id.
    connect(save_, &QToolButton::clicked, this, [this] {
        if (const auto created = createSavedPath(editorView_.viewModel()))
            editorView_.updateState(
                [&](ImageEditorViewState& state) { state.savedPathNameDrafts[created->id] = created->name; });
    });
    column->addWidget(save_);
    rows_ = new QVBoxLayout;
    rows_->setSpacing(0);
    column->addLayout(rows_);
    empty_ = new QLabel(L10n::string(QStringLiteral("imageEditor.savedPath.empty")));
    empty_->setWordWrap(true); // the dock is narrower than the sentence
    column->addWidget(empty_);
    // The selected path's commands sit under the list.
    actions_ = new ImageEditorPathsPanelActions(editorView_);
    column->addWidget(actions_);
    listActions_ = new ImageEditorPathsPanelListActions(editorView_);
    column->addWidget(listActions_);
    auto* hint = new QLabel(L10n::string(QStringLiteral("imageEditor.savedPath.hint")));
    hint->setWordWrap(true);
    column->addWidget(hint);
    // Has to come last: refresh() uses save_, rows_ and empty_ without a null check.
    refresh();
}

// Works on two levels. The command widgets and the save button are updated on each call, but the
// rows are replaced only when the signature differs, so a repeated call without changes leaves the
// name fields and their cursor alone.
void ImageEditorPathsPanel::refresh()
{
    const ImageEditorDocument& document = editorView_.viewModel().document.get();
    const ImageEditorViewState& state = editorView_.state();
    if (actions_)
        actions_->refresh();
    if (listActions_)
        listActions_->refresh();
    const bool canCapture = canCaptureWorkingPath(editorView_.viewModel());
    // At maximumCount paths the button is off even with a working path to capture; with one path
    // fewer it is still on.
    save_->setEnabled(canCapture && qsizetype(document.savedPaths.size()) < ImageEditorSavedPath::maximumCount);
    // The rows' update buttons follow the working path.
    QString signature = canCapture ? QStringLiteral("w") : QStringLiteral("-");
    // One visible path gives "w" or "-", then its id, name, summary and "+", then the selected id.
    // Hiding it changes only the "+" to "-", which is enough for a rebuild, and so is a new order.
    // Document data newly shown in a row must be added here, or the row keeps the old value. Name
    // drafts are left out, so typing alone never replaces the field being edited.
    for (const ImageEditorSavedPath& path : document.savedPaths)
        signature +=
            ImageEditorPanelListDrop::payload(path.id) + path.name + path.summary() + (path.isVisible ? u'+' : u'-');
    // Without a selection the null id stands in.
    signature += ImageEditorPanelListDrop::payload(document.selectedSavedPathID.value_or(QUuid()));
    // The lit zone belongs to the signature because row() is where a zone gets its highlight. The
    // "v" or "^" tells the lower zone of a row from its upper one.
    if (state.targetedSavedPathDropTarget)
        signature += ImageEditorPanelListDrop::payload(state.targetedSavedPathDropTarget->savedPathID)
                     + (state.targetedSavedPathDropTarget->placement == Placement::below ? u'v' : u'^');
    // The signature starts with "w" or "-" and so is never empty; an empty builtSignature_ always
    // leads to a build.
    if (signature == builtSignature_)
        return;
    builtSignature_ = signature;
    deleteLayoutItemsLater(rows_);
    empty_->setVisible(document.savedPaths.empty());
    for (const ImageEditorSavedPath& path : document.savedPaths)
        rows_->addWidget(row(path, document.selectedSavedPathID == path.id));
}

// Stacks a drop zone, the row's body and a second drop zone in one container. The id, name and
// summary are copied first because the handlers outlive the reference to the path, which points
// into the document's list. A handler that finds its path by id still hits the right one after a
// reorder.
QWidget* ImageEditorPathsPanel::row(const ImageEditorSavedPath& path, bool selected)
{
    const QUuid id = path.id;
    const QString name = path.name;
    const QString summary = path.summary();
    const QString idText = ImageEditorPanelListDrop::payload(id);
    auto* container = new QWidget;
    container->setObjectName(QStringLiteral("image-editor-paths-item-") + idText);
    auto* column = new QVBoxLayout(container);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // Makes one of the row's two drop zones. The first callback reports the drag entering or
    // leaving, the second receives the dropped text.
    const auto zone = [this, id](Placement placement) {
        const ImageEditorSavedPathDropTarget target{id, placement};
        auto* dropZone = new ImageEditorPanelListDropZone(
            [this, target](bool isTargeted) {
                // Leaving clears whatever zone is lit.
                editorView_.updateState([&](ImageEditorViewState& state) {
                    state.targetedSavedPathDropTarget = isTargeted ? std::optional(target) : std::nullopt;
                });
            },
            [this, id, placement](const QString& text) {
                performSavedPathDrop(text, id, placement == Placement::below);
            });
        dropZone->setObjectName(
            QStringLiteral("image-editor-paths-drop-%1-").arg(placement == Placement::below ? "below" : "above")
            + ImageEditorPanelListDrop::payload(id));
        // Rows can be rebuilt in the middle of a drag, since the target is part of the signature,
        // so a new zone must start out lit if it is the current target.
        dropZone->setTargeted(editorView_.state().targetedSavedPathDropTarget == target);
        return dropZone;
    };
    column->addWidget(zone(Placement::above));

    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("image-editor-paths-row-") + idText);
    body->setAttribute(Qt::WA_StyledBackground);
    // The style is made from the object name, so the name must be set before this.
    body->setStyleSheet(panelListRowStyle(body->objectName(), selected));
    auto* layout = new QHBoxLayout(body);
    layout->setContentsMargins(8, 6, 8, 6);
    layout->setSpacing(6);
    // Captures by reference, which holds only because it is called within row(). The id at the end
    // of the object name tells the same button in different rows apart, and NoFocus keeps a click
    // from taking the keyboard from a name field.
    const auto iconButton = [&](const QString& glyph, const char* key, const char* name) {
        auto* button = new QToolButton;
        button->setText(glyph);
        button->setToolTip(L10n::string(QLatin1String(key)));
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setFixedSize(24, 28);
        button->setObjectName(QLatin1String(name) + idText);
        return button;
    };
    // Showing or hiding is a view choice: no undo step.
    QToolButton* visibility = iconButton(path.isVisible ? QStringLiteral("◉") : QStringLiteral("○"),
                                         "imageEditor.action.savedPathVisibility", "image-editor-paths-visibility-");
    // The value from build time: a visible path's button sends false. After the change the
    // signature differs, and the next rebuilt row carries the opposite value.
    const bool visible = path.isVisible;
    connect(visibility, &QToolButton::clicked, this,
            [this, id, visible] { setSavedPathVisibility(editorView_.viewModel(), id, !visible); });
    layout->addWidget(visibility);
    layout->addWidget(new SavedPathGrip(editorView_, id, name));
    auto* field = new QLineEdit(ImageEditorPanelRenameDrafts::text(editorView_.state().savedPathNameDrafts, id, name));
    field->setObjectName(QStringLiteral("image-editor-paths-name-") + idText);
    field->setPlaceholderText(L10n::string(QStringLiteral("imageEditor.savedPath.namePlaceholder")));
    field->setFrame(false);
    // Writes to the state directly instead of through updateState, on each edit by the user.
    // textEdited does not fire when code sets the text.
    connect(field, &QLineEdit::textEdited, this,
            [this, id](const QString& text) { editorView_.state().savedPathNameDrafts[id] = text; });
    // The name committed comes from the drafts, not from the field itself, so it relies on
    // textEdited having stored the typing.
    connect(field, &QLineEdit::returnPressed, this, [this, id, name] {
        ImageEditorViewModel& viewModel = editorView_.viewModel();
        renameSavedPath(viewModel, id,
                        ImageEditorPanelRenameDrafts::text(editorView_.state().savedPathNameDrafts, id, name));
        const auto& paths = viewModel.document.get().savedPaths;
        // Looked up after the rename, so the draft takes the name the document now holds, whatever
        // was typed. If the path is gone, the draft is left as it is.
        const auto stored = std::ranges::find(paths, id, &ImageEditorSavedPath::id);
        editorView_.updateState([&](ImageEditorViewState& state) {
            if (stored != paths.end())
                state.savedPathNameDrafts[id] = stored->name;
        });
    });
    // The summary sits under the name, leaving the row's width to its buttons.
    auto* nameColumn = new QVBoxLayout;
    nameColumn->setContentsMargins(0, 0, 0, 0);
    nameColumn->setSpacing(2);
    nameColumn->addWidget(field);
    auto* details = new QLabel(summary);
    // The label may be cut short, so the tooltip carries the full summary.
    details->setToolTip(summary);
    // A long summary is cut rather than pushing the buttons out of the dock.
    details->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    field->setMinimumWidth(40);
    nameColumn->addWidget(details);
    // The stretch of 1 gives the name column the row's spare width.
    layout->addLayout(nameColumn, 1);
    auto* select = new QToolButton;
    select->setText(QStringLiteral("◉"));
    select->setAutoRaise(true);
    select->setFocusPolicy(Qt::NoFocus);
    select->setObjectName(QStringLiteral("image-editor-paths-select-") + idText);
    connect(select, &QToolButton::clicked, this, [this, id, name = path.name] {
        selectSavedPath(editorView_.viewModel(), id);
        // As with the grip, selecting resets the draft to the name from build time.
        editorView_.updateState([&](ImageEditorViewState& state) { state.savedPathNameDrafts[id] = name; });
    });
    layout->addWidget(select);
    QToolButton* selection =
        iconButton(QStringLiteral("◌"), "imageEditor.action.savedPathSelection", "image-editor-paths-selection-");
    // Only a closed path can be turned into a selection.
    selection->setEnabled(path.isClosed);
    connect(selection, &QToolButton::clicked, this, [this, id] {
        // Selecting first makes the commands under the list refer to the path the selection is
        // made from.
        selectSavedPath(editorView_.viewModel(), id);
        selectionFromSavedPath(editorView_.viewModel(), id);
    });
    layout->addWidget(selection);
    QToolButton* load = iconButton(QStringLiteral("⇪"), "imageEditor.action.savedPathLoad", "image-editor-paths-load-");
    connect(load, &QToolButton::clicked, this, [this, id] { (void)loadSavedPath(editorView_.viewModel(), id); });
    layout->addWidget(load);
    QToolButton* update =
        iconButton(QStringLiteral("⟳"), "imageEditor.action.savedPathUpdate", "image-editor-paths-update-");
    // Set once per build, which is why the signature begins with whether the working path can be
    // captured.
    update->setEnabled(canCaptureWorkingPath(editorView_.viewModel()));
    connect(update, &QToolButton::clicked, this, [this, id] { updateSavedPath(editorView_.viewModel(), id); });
    layout->addWidget(update);
    auto* remove = new QToolButton;
    remove->setText(QStringLiteral("🗑"));
    remove->setAutoRaise(true);
    remove->setFocusPolicy(Qt::NoFocus);
    remove->setObjectName(QStringLiteral("image-editor-paths-delete-") + idText);
    connect(remove, &QToolButton::clicked, this, [this, id] { deleteSavedPath(editorView_.viewModel(), id); });
    layout->addWidget(remove);
    column->addWidget(body);
    column->addWidget(zone(Placement::below));
    return container;
}

// Turns a drop on a row's zone into a move in the document. Positions are looked up at the time of
// the drop, not when the row was built, so an order that changed in between does no harm.
void ImageEditorPathsPanel::performSavedPathDrop(const QString& text, const QUuid& targetID, bool below)
{
    const std::optional<QUuid> source = ImageEditorPanelListDrop::parsePayload(text);
    // Any text can be dropped on a zone; what does not parse as an id is ignored.
    if (!source)
        return;
    ImageEditorViewModel& viewModel = editorView_.viewModel();
    const auto& paths = viewModel.document.get().savedPaths;
    const auto from = std::ranges::find(paths, *source, &ImageEditorSavedPath::id);
    const auto to = std::ranges::find(paths, targetID, &ImageEditorSavedPath::id);
    // An id may parse and still name no path in this document, for instance one deleted in the
    // meantime.
    if (from == paths.end() || to == paths.end())
        return;
    // With paths A, B and C, dropping A below C asks with from 0, to 2, below and a count of 3.
    // The flag bridges two separate placement enums, the saved path one used by the zones and the
    // general list one used here. An empty result leaves the order alone.
    const std::optional<int> destination = ImageEditorPanelListDrop::destinationIndex(
        int(from - paths.begin()), int(to - paths.begin()),
        below ? ImageEditorPanelListDrop::Placement::below : ImageEditorPanelListDrop::Placement::above,
        int(paths.size()));
    if (destination)
        moveSavedPath(viewModel, *source, *destination);
}

} // namespace nilt
