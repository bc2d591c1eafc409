#include "ui/panels/history/ImageEditorHistoryPanel.h"

#include "editor/ImageEditorViewModel.h"
#include "platform/L10n.h"
#include "selection/ImageEditorHistoryFill.h"
#include "ui/controls/ImageEditorGlyphButton.h"
#include "ui/controls/ImageEditorHistorySearchField.h"
#include "ui/workspace/ImageEditorView.h"
#include "workspace/ImageEditorTheme.h"
#include "workspace/panels/ImageEditorPanelRenameDrafts.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace nilt {
namespace {

QString uuidText(const QUuid& id) { return id.toString(QUuid::WithoutBraces).toUpper(); }

// The dynamic properties the list's one style sheet reads. A sheet of its
// own on each row, its marker and its button was parsed and matched for
// that widget alone as the row was polished: the bulk of a row's cost, and
// of a rebuild's.
constexpr const char* rowKindProperty = "historyRowKind";
constexpr const char* rowSelectedProperty = "historyRowSelected";
constexpr const char* fillSourceProperty = "historyFillSource";
constexpr const char* entryBodyProperty = "historyEntryBody";

// The accent's opacity behind a highlighted entry's row, and a snapshot's.
constexpr double entrySelectedOpacity = 0.32;
constexpr double snapshotSelectedOpacity = 0.22;

// Every row of the list: rounded, the accent behind a selected one, a faint
// white behind any other; the fill source's marker in the accent.
QString rowsStyleSheet()
{
    const auto argb = [](const QColor& color) { return color.name(QColor::HexArgb); };
    const QString accent = ImageEditorTheme::qColor(ImageEditorTheme::accent()).name();
    return QStringLiteral("QWidget[%1=\"entry\"], QWidget[%1=\"snapshot\"] { background: %2; border-radius: 4px; }"
                          "QWidget[%1=\"entry\"][%3=\"true\"] { background: %4; }"
                          "QWidget[%1=\"snapshot\"][%3=\"true\"] { background: %5; }"
                          "QToolButton[%6=\"true\"] { color: %7; }"
                          "QToolButton[%6=\"false\"] { color: %8; }"
                          "QPushButton[%9=\"true\"] { text-align: left; padding: 6px 8px; }")
        .arg(QLatin1String(rowKindProperty), argb(QColor::fromRgbF(1, 1, 1, 0.04f)), QLatin1String(rowSelectedProperty),
             argb(ImageEditorTheme::qColor(ImageEditorTheme::accent(), entrySelectedOpacity)),
             argb(ImageEditorTheme::qColor(ImageEditorTheme::accent(), snapshotSelectedOpacity)),
             QLatin1String(fillSourceProperty), accent,
             ImageEditorTheme::qColor(ImageEditorTheme::secondaryText()).name(), QLatin1String(entryBodyProperty));
}

// Sets a property the list's sheet reads on a widget already polished,
// which the sheet's rules see only once it is polished again.
void restyle(QWidget* widget, const char* property, const QVariant& value)
{
    if (widget->property(property) == value)
        return;
    widget->setProperty(property, value);
    if (widget->testAttribute(Qt::WA_WState_Polished)) {
        widget->style()->unpolish(widget);
        widget->style()->polish(widget);
    }
    widget->update();
}

// The marker choosing a row as the history brush's source, filled and in the
// accent when it is the source.
QString fillSourceGlyph(bool isFillSource) { return isFillSource ? QStringLiteral("●") : QStringLiteral("○"); }

QToolButton* fillSourceButton(bool isFillSource, const QString& rowTitle, const QString& name)
{
    QToolButton* button =
        glyphButton(fillSourceGlyph(isFillSource),
                    L10n::format(QStringLiteral("imageEditor.action.historyFillSource"), rowTitle), name);
    button->setProperty(fillSourceProperty, isFillSource);
    return button;
}

// A dock list row of `kind` ("entry" or "snapshot").
QWidget* rowFrame(const char* kind, bool selected, const QString& name)
{
    auto* row = new QWidget;
    row->setObjectName(name);
    row->setAttribute(Qt::WA_StyledBackground);
    row->setProperty(rowKindProperty, QString::fromLatin1(kind));
    row->setProperty(rowSelectedProperty, selected);
    return row;
}

// An entry's button: a tick on the current state, the way back on the others.
QString entryBodyText(const QString& title, bool isCurrent)
{
    return (isCurrent ? QStringLiteral("✔  ") : QStringLiteral("↻  ")) + title;
}

} // namespace

ImageEditorHistoryPanel::ImageEditorHistoryPanel(ImageEditorView& editorView, QWidget* parent)
    : QWidget(parent),
      editorView_(editorView)
{
    setObjectName(QStringLiteral("image-editor-history-panel"));
    setFixedHeight(168);
    ImageEditorViewModel& viewModel = editorView_.viewModel();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);

    auto* header = new QHBoxLayout;
    header->setSpacing(5);
    header->addWidget(new QLabel(QStringLiteral("◷")));
    summary_ = new QLabel;
    summary_->setObjectName(QStringLiteral("image-editor-history-summary"));
    // The count of steps let go for memory makes the line long: on one line
    // it widened the dock past the window's edge.
    summary_->setWordWrap(true);
    header->addWidget(summary_, 1);
    QToolButton* snapshot =
        glyphButton(QStringLiteral("◫"), L10n::string(QStringLiteral("imageEditor.action.historySnapshotCreate")),
                    QStringLiteral("image-editor-history-snapshot-create"));
    connect(snapshot, &QToolButton::clicked, this, [&viewModel] { viewModel.createHistorySnapshot(); });
    header->addWidget(snapshot);
    clearButton_ = glyphButton(QStringLiteral("⌫"), L10n::string(QStringLiteral("imageEditor.action.historyClear")),
                               QStringLiteral("image-editor-history-clear"));
    connect(clearButton_, &QToolButton::clicked, this, [&viewModel] { viewModel.clearHistory(); });
    header->addWidget(clearButton_);
    column->addLayout(header);

    auto* searchRow = new QHBoxLayout;
    searchRow->setContentsMargins(7, 5, 7, 5);
    searchRow->setSpacing(5);
    searchRow->addWidget(new QLabel(QStringLiteral("⌕")));
    ImageEditorHistorySearchField field{
        L10n::string(QStringLiteral("imageEditor.history.searchPlaceholder")),
        {[&viewModel] { return viewModel.workspace.historyQuery.get(); },
         [&viewModel](const QString& text) { viewModel.workspace.historyQuery = text; }}};
    search_ = field.makeView();
    searchRow->addWidget(search_, 1);
    searchClear_ = glyphButton(QStringLiteral("✕"), L10n::string(QStringLiteral("imageEditor.history.searchClear")),
                               QStringLiteral("image-editor-history-search-clear"));
    connect(searchClear_, &QToolButton::clicked, this, [&viewModel] { viewModel.workspace.historyQuery = QString(); });
    searchRow->addWidget(searchClear_);
    column->addLayout(searchRow);

    scroll_ = new QScrollArea;
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setStyleSheet(rowsStyleSheet());
    column->addWidget(scroll_, 1);
    refresh();
}

void ImageEditorHistoryPanel::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace) {
        editorView_.viewModel().truncateHistoryAtSelectedEntry();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ImageEditorHistoryPanel::refresh()
{
    ImageEditorViewModel& viewModel = editorView_.viewModel();
    summary_->setText(viewModel.historySummaryText());
    clearButton_->setEnabled(viewModel.document.get().history.size() > 1 || viewModel.canUndo() || viewModel.canRedo());
    // The full binding: updating the field points its coordinator at it, and
    // one without a setter would leave typing nowhere to go.
    ImageEditorHistorySearchField{L10n::string(QStringLiteral("imageEditor.history.searchPlaceholder")),
                                  {[&viewModel] { return viewModel.workspace.historyQuery.get(); },
                                   [&viewModel](const QString& text) { viewModel.workspace.historyQuery = text; }}}
        .updateView(*search_);
    searchClear_->setVisible(!viewModel.workspace.historyQuery.get().isEmpty());
    rebuildRows();
}

void ImageEditorHistoryPanel::rebuildRows()
{
    ImageEditorViewModel& viewModel = editorView_.viewModel();
    const auto snapshots = viewModel.filteredHistorySnapshots();
    const auto& history = viewModel.document.get().history;
    // Null where none is: no entry's id is.
    const QUuid currentID = history.empty() ? QUuid() : history.back().id;
    const QUuid selectedID = viewModel.documentLevel.selectedHistoryEntryID.get().value_or(QUuid());
    QString snapshotsSignature;
    for (const auto& s : snapshots)
        snapshotsSignature += uuidText(s.id) + s.name + (isHistoryFillSourceSnapshot(viewModel, s.id) ? u'*' : u'-');
    snapshotsSignature += uuidText(viewModel.documentLevel.selectedHistorySnapshotID.get().value_or(QUuid()));
    std::vector<EntryRow> entries;
    for (const auto& e : viewModel.filteredHistoryEntries())
        entries.push_back({.id = e.id,
                           .title = e.title,
                           .isFillSource = isHistoryFillSourceEntry(viewModel, e.id),
                           .selected = selectedID == e.id,
                           .isCurrent = currentID == e.id});
    if (rows_ && snapshotsSignature == builtSnapshotsSignature_ && updateEntryRowsInPlace(entries))
        return;
    builtSnapshotsSignature_ = snapshotsSignature;

    // NOTE: each row taken out of the window alone cost a walk of the
    // window's focus chain, about 8 ms a rebuild of twenty rows on a turn
    // that jumps back or selects an entry. The rows are built into a list
    // of their own and the old list goes whole, in one step (later, as a
    // row's button may be the one clicked); the scroll stays where it was.
    const int scrolled = scroll_->verticalScrollBar()->value();
    if (QWidget* old = scroll_->takeWidget()) {
        old->hide();
        old->deleteLater();
    }
    rows_ = new QWidget;
    rowsLayout_ = new QVBoxLayout(rows_);
    rowsLayout_->setContentsMargins(0, 0, 0, 0);
    rowsLayout_->setSpacing(4);
    if (!snapshots.empty()) {
        auto* heading = new QLabel(L10n::string(QStringLiteral("imageEditor.history.snapshots")));
        heading->setContentsMargins(4, 0, 4, 0);
        rowsLayout_->addWidget(heading);
        for (const auto& s : snapshots)
            rowsLayout_->addWidget(snapshotRow(s.id, s.name,
                                               viewModel.documentLevel.selectedHistorySnapshotID.get() == s.id,
                                               isHistoryFillSourceSnapshot(viewModel, s.id)));
        auto* divider = new QFrame;
        divider->setFrameShape(QFrame::HLine);
        rowsLayout_->addWidget(divider);
    }
    builtEntries_.clear();
    for (const EntryRow& entry : entries) {
        builtEntries_.push_back(entryRow(entry));
        rowsLayout_->addWidget(builtEntries_.back().frame);
    }
    rowsLayout_->addStretch(1);
    scroll_->setWidget(rows_);
    scroll_->verticalScrollBar()->setValue(scrolled);
}

bool ImageEditorHistoryPanel::updateEntryRowsInPlace(const std::vector<EntryRow>& entries)
{
    // The rows that show the same entries as before, from the first: a
    // jump, a restore or an undo keeps them and moves only the highlight
    // and the current state, where the list built anew made every row and
    // its style sheets again (6-8 ms a jump over a few dozen entries).
    std::size_t kept = 0;
    // The history brush's source moves in place too: letting go of the
    // oldest steps for memory moves it off the first row, which rebuilt the
    // whole list (44 rows, 9 ms offscreen and 87 ms on a real display).
    while (kept < entries.size() && kept < builtEntries_.size() && entries[kept].id == builtEntries_[kept].id
           && entries[kept].title == builtEntries_[kept].title)
        ++kept;
    // Each row taken out of the window walks its focus chain, and each one
    // added to the list shown is polished alone as it shows (twice what a
    // row of a list built anew costs): more than a few and the whole list
    // goes in one step instead.
    constexpr std::size_t fewRows = 4;
    if (builtEntries_.size() - kept + entries.size() - kept > fewRows)
        return false;
    for (std::size_t i = kept; i < builtEntries_.size(); ++i) {
        // Later, as a row's button may be the one clicked.
        QWidget* frame = builtEntries_[i].frame;
        frame->hide();
        rowsLayout_->removeWidget(frame);
        frame->deleteLater();
    }
    builtEntries_.resize(kept);
    for (std::size_t i = 0; i < kept; ++i)
        showEntryState(builtEntries_[i], entries[i]);
    for (std::size_t i = kept; i < entries.size(); ++i) {
        builtEntries_.push_back(entryRow(entries[i]));
        // Before the stretch at the end.
        rowsLayout_->insertWidget(rowsLayout_->count() - 1, builtEntries_.back().frame);
    }
    return true;
}

QWidget* ImageEditorHistoryPanel::snapshotRow(const QUuid& id, const QString& name, bool selected, bool isFillSource)
{
    ImageEditorViewModel& viewModel = editorView_.viewModel();
    QWidget* row = rowFrame("snapshot", selected, QStringLiteral("image-editor-history-snapshot-") + uuidText(id));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(8, 5, 8, 5);
    layout->setSpacing(6);
    QToolButton* source = fillSourceButton(isFillSource, name,
                                           QStringLiteral("image-editor-history-snapshot-fill-source-") + uuidText(id));
    connect(source, &QToolButton::clicked, this, [&viewModel, id] { setHistoryFillSourceSnapshot(viewModel, id); });
    layout->addWidget(source);
    QToolButton* select = glyphButton(selected ? QStringLiteral("✔") : QStringLiteral("◎"),
                                      L10n::string(QStringLiteral("imageEditor.action.historySnapshotSelect")),
                                      QStringLiteral("image-editor-history-snapshot-select-") + uuidText(id));
    connect(select, &QToolButton::clicked, this, [&viewModel, id] { viewModel.selectHistorySnapshot(id); });
    layout->addWidget(select);

    auto* field =
        new QLineEdit(ImageEditorPanelRenameDrafts::text(editorView_.state().historySnapshotNameDrafts, id, name));
    field->setObjectName(QStringLiteral("image-editor-history-snapshot-name-") + uuidText(id));
    field->setPlaceholderText(L10n::string(QStringLiteral("imageEditor.history.snapshotNamePlaceholder")));
    field->setFrame(false);
    connect(field, &QLineEdit::textEdited, this,
            [this, id](const QString& text) { editorView_.state().historySnapshotNameDrafts[id] = text; });
    // Return commits; leaving the field does not.
    connect(field, &QLineEdit::returnPressed, this, [this, id] {
        editorView_.updateState([&](ImageEditorViewState& state) {
            ImageEditorPanelRenameDrafts::commitHistorySnapshotName(state.historySnapshotNameDrafts,
                                                                    editorView_.viewModel(), id);
        });
    });
    layout->addWidget(field, 1);
    QToolButton* restore = glyphButton(QStringLiteral("↺"),
                                       L10n::format(QStringLiteral("imageEditor.action.historySnapshotRestore"), name),
                                       QStringLiteral("image-editor-history-snapshot-restore-") + uuidText(id));
    connect(restore, &QToolButton::clicked, this, [&viewModel, id] { viewModel.restoreHistorySnapshot(id); });
    layout->addWidget(restore);
    QToolButton* remove =
        glyphButton(QStringLiteral("✕"), L10n::format(QStringLiteral("imageEditor.action.historySnapshotDelete"), name),
                    QStringLiteral("image-editor-history-snapshot-delete-") + uuidText(id));
    connect(remove, &QToolButton::clicked, this, [&viewModel, id] { viewModel.deleteHistorySnapshot(id); });
    layout->addWidget(remove);
    return row;
}

ImageEditorHistoryPanel::EntryRow ImageEditorHistoryPanel::entryRow(const EntryRow& entry)
{
    ImageEditorViewModel& viewModel = editorView_.viewModel();
    const QUuid id = entry.id;
    EntryRow row = entry;
    row.frame = rowFrame("entry", entry.selected, QStringLiteral("image-editor-history-row-") + uuidText(id));
    auto* layout = new QHBoxLayout(row.frame);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    row.source = fillSourceButton(entry.isFillSource, entry.title,
                                  QStringLiteral("image-editor-history-fill-source-") + uuidText(id));
    connect(row.source, &QToolButton::clicked, this, [&viewModel, id] { setHistoryFillSourceEntry(viewModel, id); });
    layout->addWidget(row.source);
    row.body = new QPushButton(entryBodyText(entry.title, entry.isCurrent));
    row.body->setObjectName(QStringLiteral("image-editor-history-entry-") + uuidText(id));
    row.body->setFlat(true);
    row.body->setProperty(entryBodyProperty, true);
    row.body->setToolTip(L10n::string(QStringLiteral("imageEditor.action.historySelect")));
    row.body->setAccessibleName(entry.title);
    connect(row.body, &QPushButton::clicked, this, [&viewModel, id] { viewModel.selectHistoryEntry(id); });
    layout->addWidget(row.body, 1);
    row.restore = glyphButton(QStringLiteral("↺"), L10n::string(QStringLiteral("imageEditor.action.historyRestore")),
                              QStringLiteral("image-editor-history-restore-") + uuidText(id));
    row.restore->setEnabled(!entry.isCurrent);
    connect(row.restore, &QToolButton::clicked, this, [&viewModel, id] { viewModel.restoreHistoryEntry(id); });
    layout->addWidget(row.restore);
    return row;
}

void ImageEditorHistoryPanel::showEntryState(EntryRow& row, const EntryRow& entry)
{
    if (row.selected != entry.selected)
        restyle(row.frame, rowSelectedProperty, entry.selected);
    if (row.isCurrent != entry.isCurrent) {
        row.body->setText(entryBodyText(row.title, entry.isCurrent));
        row.restore->setEnabled(!entry.isCurrent);
    }
    if (row.isFillSource != entry.isFillSource) {
        row.source->setText(fillSourceGlyph(entry.isFillSource));
        restyle(row.source, fillSourceProperty, entry.isFillSource);
    }
    row.selected = entry.selected;
    row.isCurrent = entry.isCurrent;
    row.isFillSource = entry.isFillSource;
}

} // namespace nilt
