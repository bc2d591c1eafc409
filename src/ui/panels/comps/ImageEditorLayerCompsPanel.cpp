/*
 * Shows the document's layer comps as a searchable list and turns clicks, typing and drags on it
 * into edits. The constructor builds the fixed controls once. refresh() then sets them from the
 * document and the view state, and rebuilds the rows when their signature differs from the last
 * one built. Clicks call layer comp operations on the view model or change the view state, so a
 * change appears in the list once refresh() runs. Name and comment edits wait as drafts in the
 * view state until Return commits them. A drag carries its comp as text from the row body to a
 * drop zone, which passes it to handleLayerCompDrop().
 */
#include "ui/panels/comps/ImageEditorLayerCompsPanel.h"

#include "document/ImageEditorDocument.h"
#include "editor/ImageEditorViewModel.h"
#include "layers/ImageEditorLayerCompDrag.h"
#include "layers/ImageEditorLayerCompOperations.h"
#include "layers/ImageEditorLayerCompSearch.h"
#include "platform/EnumNames.h"
#include "platform/L10n.h"
#include "ui/controls/ImageEditorGlyphButton.h"
#include "ui/controls/ImageEditorLayerSearchField.h"
#include "ui/controls/LayoutClearing.h"
#include "ui/icons/NiltSymbolIcons.h"
#include "ui/panels/lists/ImageEditorPanelListDropZone.h"
#include "ui/panels/lists/ImageEditorPanelListRowStyle.h"
#include "ui/workspace/EditorFonts.h"
#include "ui/workspace/ImageEditorView.h"
#include "workspace/ImageEditorTheme.h"
#include "workspace/panels/ImageEditorPanelRenameDrafts.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace nilt {
namespace {

using Placement = ImageEditorLayerCompDropPlacement;
using Direction = ImageEditorLayerCompNavigationDirection;

// The one spelling of a comp's id in object names and in the row signature: no braces, upper case,
// so {3f2a...} becomes 3F2A.... findChild() compares names exactly, so a name built any other way
// would not be found.
QString idText(const QUuid& id) { return id.toString(QUuid::WithoutBraces).toUpper(); }

// Looks up interface text by key. The key is read as Latin-1, so keys must stay plain ASCII.
QString k(const char* key) { return L10n::string(QString::fromLatin1(key)); }

// A comp's name or comment field on Return: its draft goes to `apply`, and
// the text stored then (the comp's own again when refused) back into the
// draft and the field.
template <typename Apply>
void commitLayerCompText(ImageEditorView& view, QWidget& panel, const QUuid& id, QString ImageEditorLayerComp::*text,
                         std::map<QUuid, QString> ImageEditorViewState::*drafts, const QString& fieldPrefix,
                         Apply apply)
{
    ImageEditorViewModel& viewModel = view.viewModel();
    const auto& comps = viewModel.document.get().layerComps;
    const auto found = std::ranges::find(comps, id, &ImageEditorLayerComp::id);
    // The comp can be gone by the time Return arrives; then nothing is applied and the draft stays
    // as it is.
    if (found == comps.end())
        return;
    // The draft map supplies the typed text, not the field, with the comp's stored text passed
    // along beside it.
    apply(viewModel, id, ImageEditorPanelRenameDrafts::text(view.state().*drafts, id, (*found).*text));
    // The comps are looked up a second time because apply edits the document: the iterator from
    // before may no longer be valid, and the stored text may differ from the draft. If the comp
    // "Day" is renamed to "Night" and that is refused, "Day" is read here and replaces "Night" in
    // both the draft and the field.
    const auto& after = viewModel.document.get().layerComps;
    const auto stored = std::ranges::find(after, id, &ImageEditorLayerComp::id);
    if (stored == after.end())
        return;
    // A copy, since the same text is needed for the field after updateState() has run.
    const QString storedText = (*stored).*text;
    view.updateState([&](ImageEditorViewState& state) { (state.*drafts)[id] = storedText; });
    // A comp without a row, such as one hidden by the search, has no field to reset. setText()
    // does not emit textEdited, so this write does not come back as a user edit.
    if (auto* field = panel.findChild<QLineEdit*>(fieldPrefix + idText(id)))
        field->setText(storedText);
}

QString compsSecondaryLabelStyle()
{
    // QColor::name() gives #rrggbb without alpha, so a translucent theme colour would be drawn
    // opaque here.
    return QStringLiteral("QLabel { color: %1; }")
        .arg(ImageEditorTheme::qColor(ImageEditorTheme::secondaryText()).name());
}

// The framed body of a comp row: the drag source and the context menu.
class LayerCompRowBody : public QWidget {
public:
    // Takes copies of the comp's id and texts rather than keeping the reference: the comp lives in
    // the document's list, which may change while the row still exists.
    LayerCompRowBody(ImageEditorView& view, const ImageEditorLayerComp& comp, std::function<void(QMenu&)> fillMenu)
        : view_(view),
          id_(comp.id),
          name_(comp.name),
          comment_(comp.comment),
          fillMenu_(std::move(fillMenu))
    {}

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        // Other buttons leave the recorded point and the copy choice alone, so a right click for
        // the menu does not disturb them.
        if (event->button() == Qt::LeftButton) {
            pressedAt_ = event->position().toPoint();
            // Read when the press starts the drag: pressing or releasing Alt
            // later changes nothing.
            copies_ = event->modifiers().testFlag(Qt::AltModifier);
        }
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        // A move event reports no single button, so the held ones are tested. The distance is the
        // sum of both axes: with a threshold of 10, a move of 6 across and 3 down (9) is still a
        // click, while 6 and 5 (11) starts the drag.
        if (!(event->buttons() & Qt::LeftButton)
            || (event->position().toPoint() - pressedAt_).manhattanLength() < QApplication::startDragDistance())
            return;
        selectLayerComp(view_.viewModel(), id_);
        // A drag discards the row's unfinished edits.
        view_.updateState([&](ImageEditorViewState& state) {
            // Both drafts go back to the texts the row was built with. Without this, a half-typed
            // name would stay in the view state and could be committed after the drag.
            state.layerCompNameDrafts[id_] = name_;
            state.layerCompCommentDrafts[id_] = comment_;
        });
        // The operation travels inside the payload text, and handleLayerCompDrop() goes by that
        // text alone, not by the drop action Qt reports.
        const ImageEditorLayerCompDragPayload payload{id_, copies_ ? ImageEditorLayerCompDragOperation::copy
                                                                   : ImageEditorLayerCompDragOperation::move};
        // Allocated on the heap because Qt disposes of a QDrag itself once the drag is over; the
        // drag in turn owns the mime data.
        auto* drag = new QDrag(this);
        auto* data = new QMimeData;
        data->setText(payload.text());
        drag->setMimeData(data);
        // Blocks until the drag ends. The result is not used: the drop zone that takes the text
        // has the comp moved or copied.
        drag->exec(Qt::MoveAction | Qt::CopyAction, Qt::MoveAction);
    }
    void contextMenuEvent(QContextMenuEvent* event) override
    {
        // Filled anew for each request, so its enabled and checked items reflect the document at
        // that moment. exec() blocks, which lets the menu live on the stack.
        QMenu menu(this);
        fillMenu_(menu);
        menu.exec(event->globalPos());
    }

private:
    ImageEditorView& view_;
    QUuid id_;
    // The stored texts as of the build of this row. Both are part of refresh()'s signature, so a
    // rename or a new comment leads to a new row with new copies.
    QString name_;
    QString comment_;
    std::function<void(QMenu&)> fillMenu_;
    // Where the left button went down, in this widget's own coordinates, as are the move positions
    // compared with it.
    QPoint pressedAt_;
    // Decided at the press and kept for the whole drag: true makes the drop a copy, false a move.
    bool copies_ = false;
};

} // namespace

// Creates each fixed control in display order and connects it. Texts, visibility and enabled
// states that depend on the document are left to refresh(), which is therefore called last, when
// every member it touches exists.
ImageEditorLayerCompsPanel::ImageEditorLayerCompsPanel(ImageEditorView& editorView, QWidget* parent)
    : QWidget(parent),
      editorView_(editorView)
{
    setObjectName(QStringLiteral("image-editor-layer-comps-panel"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    // 1. New, with the capture options of new comps beside it.
    auto* creation = new QHBoxLayout;
    creation->setSpacing(6);
    auto* newButton = glyphButton(QStringLiteral("⊞  ") + k("imageEditor.action.layerCompNew"),
                                  k("imageEditor.action.layerCompNew"), QStringLiteral("image-editor-layer-comp-new"));
    newButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
    newButton->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    newButton->setFont(editorSystemFont(11, QFont::DemiBold));
    connect(newButton, &QToolButton::clicked, this, [this] {
        // The three capture options are read at the click, so the menu beside the button affects
        // the next new comp without any further wiring.
        newLayerComp(editorView_.viewModel(), std::nullopt,
                     {editorView_.defaultLayerCompCapturesVisibility(), editorView_.defaultLayerCompCapturesPosition(),
                      editorView_.defaultLayerCompCapturesAppearance()});
    });
    creation->addWidget(newButton, 1);
    optionsButton_ = glyphButton(QStringLiteral("☰"), k("imageEditor.action.layerCompCreationOptions"),
                                 QStringLiteral("image-editor-layer-comp-creation-options"));
    optionsButton_->setFixedSize(28, 28);
    optionsButton_->setPopupMode(QToolButton::InstantPopup);
    auto* options = new QMenu(optionsButton_);
    // The menu is emptied and filled each time it opens, so its check marks and the state of the
    // clear item are current and refresh() need not look after them.
    connect(options, &QMenu::aboutToShow, this, [this, options] {
        options->clear();
        // Adds a checkable item for one capture default. The setter is captured by value in the
        // inner connection, because this helper and its arguments are gone by the time the item is
        // triggered.
        const auto toggle = [&](const char* key, bool value, void (ImageEditorView::*set)(bool)) {
            QAction* action = options->addAction(k(key));
            action->setCheckable(true);
            action->setChecked(value);
            connect(action, &QAction::triggered, this, [this, set](bool on) { (editorView_.*set)(on); });
        };
        toggle("imageEditor.action.layerCompCaptureVisibility", editorView_.defaultLayerCompCapturesVisibility(),
               &ImageEditorView::setDefaultLayerCompCapturesVisibility);
        toggle("imageEditor.action.layerCompCapturePosition", editorView_.defaultLayerCompCapturesPosition(),
               &ImageEditorView::setDefaultLayerCompCapturesPosition);
        toggle("imageEditor.action.layerCompCaptureAppearance", editorView_.defaultLayerCompCapturesAppearance(),
               &ImageEditorView::setDefaultLayerCompCapturesAppearance);
        options->addSeparator();
        QAction* clearAll = options->addAction(k("imageEditor.action.layerCompClearAllWarnings"));
        // Offered only while at least one comp misses layers, which is tested at the moment the
        // menu opens.
        clearAll->setEnabled(hasLayerCompsWithMissingLayers(editorView_.viewModel()));
        connect(clearAll, &QAction::triggered, this, [this] { clearAllLayerCompWarnings(editorView_.viewModel()); });
    });
    optionsButton_->setMenu(options);
    creation->addWidget(optionsButton_);
    column->addLayout(creation);

    // 2. Back to the document from before the first comp was applied.
    restore_ = glyphButton(QStringLiteral("⟲  ") + k("imageEditor.layerComp.lastDocumentState"),
                           k("imageEditor.action.layerCompRestoreLastDocumentState"),
                           QStringLiteral("image-editor-layer-comp-last-document-state"));
    restore_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    restore_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    restore_->setFont(editorSystemFont(11, QFont::DemiBold));
    connect(restore_, &QToolButton::clicked, this,
            [this] { restoreLastDocumentLayerCompState(editorView_.viewModel()); });
    column->addWidget(restore_);

    // 3. The search bar.
    auto* searchBar = new QWidget(this);
    searchBar->setObjectName(QStringLiteral("image-editor-layer-comp-search"));
    searchBar->setAttribute(Qt::WA_StyledBackground);
    // The selector names the bar by its object name, so the frame and background apply to the bar
    // and not to the field and buttons inside it. A changed object name must be changed here as
    // well.
    searchBar->setStyleSheet(QStringLiteral("#image-editor-layer-comp-search { background: rgba(255,255,255,15); "
                                            "border: 1px solid rgba(255,255,255,20); border-radius: 4px; }"));
    auto* search = new QHBoxLayout(searchBar);
    search->setContentsMargins(8, 6, 8, 6);
    search->setSpacing(6);
    auto* glyph = new QLabel(QStringLiteral("⌕"), searchBar);
    glyph->setStyleSheet(compsSecondaryLabelStyle());
    search->addWidget(glyph);
    // A pointer copied into the callbacks below. Capturing a local reference would be riskier to
    // maintain, as these callbacks run long after the constructor has returned.
    ImageEditorView* view = &editorView_;
    ImageEditorLayerSearchField field;
    field.placeholder = k("imageEditor.layerComp.searchPlaceholder");
    field.identifier = QStringLiteral("image-editor-layer-comp-search-field");
    // The query lives in the view state and the field only reads and writes it through this pair,
    // so the clear button and the field work on the same text.
    field.text = {[view] { return view->state().layerCompSearchQuery; },
                  [view](const QString& text) {
                      view->updateState([&](ImageEditorViewState& s) { s.layerCompSearchQuery = text; });
                  }};
    // Submitting passes the same query, scope and favourites switch that refresh() filters with,
    // so what is applied comes from the list as shown.
    field.onSubmit = [view] {
        const ImageEditorViewState& s = view->state();
        applyFilteredLayerComp(view->viewModel(), s.layerCompSearchQuery, s.layerCompSearchScope,
                               s.showsFavoriteLayerCompsOnly);
    };
    // Moving within the search selects the neighbouring listed comp without applying it, unlike
    // the previous and next buttons at the bottom, which apply.
    const auto step = [view](Direction direction) {
        const ImageEditorViewState& s = view->state();
        selectAdjacentFilteredLayerComp(view->viewModel(), direction, s.layerCompSearchQuery, s.layerCompSearchScope,
                                        s.showsFavoriteLayerCompsOnly);
    };
    field.onMovePrevious = [step] { step(Direction::previous); };
    field.onMoveNext = [step] { step(Direction::next); };
    field.onCancel = [view] {
        // With an empty query there is nothing to cancel, so the view state is left untouched.
        if (!view->state().layerCompSearchQuery.isEmpty())
            view->updateState([](ImageEditorViewState& s) { s.layerCompSearchQuery.clear(); });
    };
    searchField_ = field.makeView(searchBar);
    searchField_->setMinimumHeight(16);
    searchField_->setToolTip(k("imageEditor.layerComp.searchSyntaxHelp"));
    search->addWidget(searchField_, 1);

    scopeButton_ = glyphButton(QStringLiteral("⏷"), k("imageEditor.layerComp.searchScopeHelp"),
                               QStringLiteral("image-editor-layer-comp-search-scope"), searchBar);
    scopeButton_->setFixedSize(18, 18);
    scopeButton_->setPopupMode(QToolButton::InstantPopup);
    auto* scopes = new QMenu(scopeButton_);
    connect(scopes, &QMenu::aboutToShow, this, [this, scopes] {
        scopes->clear();
        // One item per enum case, titled by a key made from the case's name. A new scope therefore
        // appears here by itself but needs its own imageEditor.layerComp.searchScope text.
        for (const ImageEditorLayerCompSearchScope scope : allCases<ImageEditorLayerCompSearchScope>()) {
            QAction* action =
                scopes->addAction(L10n::string(QStringLiteral("imageEditor.layerComp.searchScope.") + toString(scope)));
            action->setCheckable(true);
            action->setChecked(editorView_.state().layerCompSearchScope == scope);
            connect(action, &QAction::triggered, this, [this, scope] {
                editorView_.updateState([scope](ImageEditorViewState& s) { s.layerCompSearchScope = scope; });
            });
        }
    });
    scopeButton_->setMenu(scopes);
    search->addWidget(scopeButton_);

    favoritesButton_ = glyphButton(QStringLiteral("☆"), k("imageEditor.action.layerCompFavoritesOnly"),
                                   QStringLiteral("image-editor-layer-comp-favorites-only"), searchBar);
    favoritesButton_->setFixedSize(18, 18);
    connect(favoritesButton_, &QToolButton::clicked, this, [this] {
        // Flips the value found in the state at that time rather than one captured here; the star
        // on the button follows in refresh().
        editorView_.updateState(
            [](ImageEditorViewState& s) { s.showsFavoriteLayerCompsOnly = !s.showsFavoriteLayerCompsOnly; });
    });
    search->addWidget(favoritesButton_);
    clearButton_ = glyphButton(QStringLiteral("✕"), k("imageEditor.action.layerCompSearchClear"),
                               QStringLiteral("image-editor-layer-comp-search-clear"), searchBar);
    clearButton_->setFixedSize(18, 18);
    connect(clearButton_, &QToolButton::clicked, this,
            [this] { editorView_.updateState([](ImageEditorViewState& s) { s.layerCompSearchQuery.clear(); }); });
    search->addWidget(clearButton_);
    column->addWidget(searchBar);

    // 4. and 5. The count of matches, then the list or why it is empty.
    resultsCount_ = new QLabel(this);
    resultsCount_->setObjectName(QStringLiteral("image-editor-layer-comp-search-results-count"));
    resultsCount_->setFont(editorSystemFont(10, QFont::Medium));
    resultsCount_->setStyleSheet(compsSecondaryLabelStyle());
    column->addWidget(resultsCount_);
    emptyText_ = new QLabel(this);
    emptyText_->setObjectName(QStringLiteral("image-editor-layer-comp-empty"));
    emptyText_->setWordWrap(true);
    emptyText_->setFont(editorSystemFont(11, QFont::Medium));
    emptyText_->setStyleSheet(compsSecondaryLabelStyle());
    column->addWidget(emptyText_);
    rows_ = new QVBoxLayout;
    rows_->setSpacing(5);
    column->addLayout(rows_);

    // 6. Previous and next apply the neighbouring listed comp.
    auto* navigation = new QHBoxLayout;
    navigation->setSpacing(6);
    previous_ = glyphButton(QStringLiteral("‹"), k("imageEditor.action.layerCompPrevious"),
                            QStringLiteral("image-editor-layer-comp-previous"));
    next_ = glyphButton(QStringLiteral("›"), k("imageEditor.action.layerCompNext"),
                        QStringLiteral("image-editor-layer-comp-next"));
    // Both buttons must have been created by now, since the loop sizes them and adds them to the
    // layout.
    for (QToolButton* button : {previous_, next_}) {
        button->setFixedSize(24, 28);
        navigation->addWidget(button);
    }
    navigation->addStretch(1);
    // The filter goes along with the request, so stepping skips comps the search hides. refresh()
    // enables this button with the same filter, which keeps the two in agreement.
    connect(previous_, &QToolButton::clicked, this, [view] {
        const ImageEditorViewState& s = view->state();
        applyPreviousLayerComp(view->viewModel(), s.layerCompSearchQuery, s.layerCompSearchScope,
                               s.showsFavoriteLayerCompsOnly);
    });
    connect(next_, &QToolButton::clicked, this, [view] {
        const ImageEditorViewState& s = view->state();
        applyNextLayerComp(view->viewModel(), s.layerCompSearchQuery, s.layerCompSearchScope,
                           s.showsFavoriteLayerCompsOnly);
    });
    column->addLayout(navigation);

    // 7. The hint.
    auto* hint = new QLabel(k("imageEditor.layerComp.hint"), this);
    hint->setWordWrap(true);
    hint->setFont(editorSystemFont(10, QFont::Medium));
    hint->setStyleSheet(compsSecondaryLabelStyle());
    column->addWidget(hint);
    // Last on purpose: it fills in the controls made above and builds the first rows.
    refresh();
}

// Can be called as often as wanted: the fixed controls are set each time, but the rows are
// replaced only on a new signature and the list scrolls only on a new selection.
void ImageEditorLayerCompsPanel::refresh()
{
    ImageEditorViewModel& viewModel = editorView_.viewModel();
    const ImageEditorDocument& document = viewModel.document.get();
    const ImageEditorViewState& state = editorView_.state();
    const QString& query = state.layerCompSearchQuery;
    const auto scope = state.layerCompSearchScope;
    const bool favoritesOnly = state.showsFavoriteLayerCompsOnly;

    // Written only when it differs, so a refresh caused by typing does not reset the field being
    // typed in. A query cleared elsewhere still reaches it.
    if (searchField_->text() != query)
        searchField_->setText(query);
    restore_->setEnabled(canRestoreLastDocumentLayerCompState(viewModel));
    // The accent colour marks a narrowed scope; an empty style sheet returns the button to its
    // normal look.
    scopeButton_->setStyleSheet(scope == ImageEditorLayerCompSearchScope::all
                                    ? QString()
                                    : QStringLiteral("QToolButton { color: %1; }")
                                          .arg(ImageEditorTheme::qColor(ImageEditorTheme::accent()).name()));
    favoritesButton_->setText(favoritesOnly ? QStringLiteral("★") : QStringLiteral("☆"));
    clearButton_->setVisible(!query.isEmpty());

    // The pointers lead into the document's own list, so they are good only while that list is
    // unchanged. They are used within this call and not stored.
    const std::vector<const ImageEditorLayerComp*> filtered =
        ImageEditorLayerCompSearch::filter(document.layerComps, query, scope, favoritesOnly);
    // A query without search terms does not count as a filter, and neither does a scope by itself,
    // as it only says where terms are looked for.
    const bool filterActive = favoritesOnly || ImageEditorLayerCompSearch::hasTerms(query);
    // With 12 comps and 3 matches the line is given 3 and 12. With no comps at all it stays
    // hidden, and the empty text below says why.
    resultsCount_->setVisible(filterActive && !document.layerComps.empty());
    resultsCount_->setText(L10n::format(QStringLiteral("imageEditor.layerComp.searchResultsCount"),
                                        qint64(filtered.size()), qint64(document.layerComps.size())));
    emptyText_->setVisible(filtered.empty());
    // Two reasons for an empty list: no comps exist, or some exist but none passes the filter.
    emptyText_->setText(document.layerComps.empty() ? k("imageEditor.layerComp.empty")
                                                    : k("imageEditor.layerComp.noSearchResults"));
    previous_->setEnabled(adjacentLayerCompID(viewModel, Direction::previous, query, scope, favoritesOnly).has_value());
    next_->setEnabled(adjacentLayerCompID(viewModel, Direction::next, query, scope, favoritesOnly).has_value());

    // Rows are rebuilt only when what they show changed, so a field being
    // typed in keeps its focus.
    // Whether a comp is applied or misses layers reads every layer: each is
    // asked once a refresh, for the signature and the rows alike.
    QString signature;
    std::vector<bool> warned;
    warned.reserve(filtered.size());
    // Everything a row shows has to be in the signature, or the row goes stale. A favourite at
    // index 0 named A, without a comment, with 3 layer states, capturing visibility and position
    // but not appearance, and missing no layers, gives its id, then A, two separators and 3FVPaw0.
    // The separators keep the name ab with comment c apart from the name a with comment bc. The
    // index counts hidden comps too, so a move past one also rebuilds the rows.
    for (const ImageEditorLayerComp* listed : filtered) {
        const ImageEditorLayerComp& comp = *listed;
        warned.push_back(layerCompHasMissingLayers(viewModel, comp));
        signature += idText(comp.id) + comp.name + u'\x1f' + comp.comment + u'\x1f'
                     + QString::number(comp.layerStates.size()) + (comp.isFavorite ? u'F' : u'f')
                     + (comp.capturesVisibility ? u'V' : u'v') + (comp.capturesPosition ? u'P' : u'p')
                     + (comp.capturesAppearance ? u'A' : u'a') + (warned.back() ? u'W' : u'w')
                     + QString::number(std::ranges::find(document.layerComps, comp.id, &ImageEditorLayerComp::id)
                                       - document.layerComps.begin());
    }
    // Asked for the selected comp alone, so only the selected row can carry the applied mark. The
    // first test also guards the dereference when nothing is selected.
    const bool selectedApplied =
        document.selectedLayerCompID && isLayerCompApplied(viewModel, *document.selectedLayerCompID);
    if (document.selectedLayerCompID)
        signature += u'#' + idText(*document.selectedLayerCompID) + (selectedApplied ? u'!' : u'.');
    // The targeted drop edge is part of what the rows show: a new target rebuilds them, and row()
    // then highlights the matching zone.
    if (state.targetedLayerCompDropTarget)
        signature += u'@' + idText(state.targetedLayerCompDropTarget->layerCompID)
                     + (state.targetedLayerCompDropTarget->placement == Placement::below ? u'v' : u'^');
    if (signature != builtSignature_) {
        builtSignature_ = signature;
        deleteLayoutItemsLater(rows_);
        for (std::size_t i = 0; i < filtered.size(); ++i) {
            const ImageEditorLayerComp& comp = *filtered[i];
            // The index ties each comp to its entry in warned, which was filled from the same list
            // in the same order.
            rows_->addWidget(row(comp, selectedApplied && document.selectedLayerCompID == comp.id, warned[i]));
        }
    }
    // Compared with the last selection shown, so a rebuild for a rename or a favourite leaves the
    // user's scroll position alone.
    if (document.selectedLayerCompID != shownSelection_) {
        shownSelection_ = document.selectedLayerCompID;
        scrollToSelectedLayerComp(shownSelection_);
    }
}

// Centres the selected comp's row in the nearest enclosing scroll area. The timer has the panel as
// its context, so it does not fire once the panel is destroyed, and the object name is captured by
// value because the id passed in may have changed by then.
void ImageEditorLayerCompsPanel::scrollToSelectedLayerComp(const std::optional<QUuid>& id)
{
    if (!id)
        return;
    // After the rebuilt rows are laid out; a comp the filter hides has no
    // row and leaves the scroll position alone.
    QTimer::singleShot(0, this, [this, name = QStringLiteral("image-editor-layer-comp-row-") + idText(*id)] {
        // A zero timer can come before the layout requests the rebuild
        // posted (a busy machine): the rows would be measured where they
        // were never placed, and the scroll range not yet grown to them.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        // Looked up by name when the timer fires, not captured as a pointer, because the rows may
        // have been rebuilt in the meantime.
        QWidget* unit = findChild<QWidget*>(name);
        QScrollArea* area = nullptr;
        // The panel has no scroll area of its own, so its parents are searched upwards and the
        // first one found is used. Without one, nothing scrolls.
        for (QWidget* up = parentWidget(); up && !area; up = up->parentWidget())
            area = qobject_cast<QScrollArea*>(up);
        if (!unit || !area || !area->widget())
            return;
        const int centre = unit->mapTo(area->widget(), QPoint(0, unit->height() / 2)).y();
        // A row 60 high at y 400 has its centre at 430; in a viewport 300 high the bar goes to
        // 280. Near the top, a centre of 30 gives -120, which the scroll bar limits to the start
        // of its range.
        area->verticalScrollBar()->setValue(centre - area->viewport()->height() / 2);
    });
}

// Builds one row: a drop zone above, the framed body and a drop zone below. The result has no
// parent until refresh() adds it to the layout. Whether the comp is applied or misses layers is
// handed in, since refresh() has already worked it out for the signature.
QWidget* ImageEditorLayerCompsPanel::row(const ImageEditorLayerComp& comp, bool applied, bool warned)
{
    ImageEditorViewModel& viewModel = editorView_.viewModel();
    // Callbacks below capture this copy and not comp, which refers into the document's list and
    // may be gone when a button is clicked.
    const QUuid id = comp.id;
    const QString ident = idText(id);
    const bool selected = viewModel.document.get().selectedLayerCompID == id;

    auto* unit = new QWidget;
    unit->setObjectName(QStringLiteral("image-editor-layer-comp-row-") + ident);
    auto* column = new QVBoxLayout(unit);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    // Makes the strip above or below the body. Hovering only writes the target to the view state;
    // the highlight comes with the next build of the row. The target is captured by value because
    // the callbacks outlive this helper.
    const auto zone = [this, id, &ident](Placement placement) {
        const ImageEditorLayerCompDropTarget target{id, placement};
        auto* dropZone = new ImageEditorPanelListDropZone(
            [this, target](bool isTargeted) {
                editorView_.updateState([&](ImageEditorViewState& state) {
                    state.targetedLayerCompDropTarget = isTargeted ? std::optional(target) : std::nullopt;
                });
            },
            [this, id, placement](const QString& text) { handleLayerCompDrop(text, id, placement); });
        dropZone->setObjectName(QStringLiteral("image-editor-layer-comp-drop-") + toString(placement) + u'-' + ident);
        dropZone->setFixedHeight(6);
        dropZone->setTargeted(editorView_.state().targetedLayerCompDropTarget == target);
        return dropZone;
    };
    column->addWidget(zone(Placement::above));

    auto* body = new LayerCompRowBody(editorView_, comp, [this, id](QMenu& menu) { fillContextMenu(menu, id); });
    body->setObjectName(QStringLiteral("image-editor-layer-comp-body-") + ident);
    // A QWidget subclass does not paint its style sheet background without this attribute, so the
    // row's frame and selection colour depend on it.
    body->setAttribute(Qt::WA_StyledBackground);
    body->setToolTip(k("imageEditor.action.layerCompDragReorderOrCopy"));
    body->setStyleSheet(panelListRowStyle(body->objectName(), selected));
    auto* layout = new QHBoxLayout(body);
    layout->setContentsMargins(8, 6, 8, 6);
    layout->setSpacing(6);

    auto* select =
        glyphButton(selected ? QStringLiteral("▣") : QStringLiteral("□"), k("imageEditor.action.layerCompSelect"),
                    QStringLiteral("image-editor-layer-comp-select-") + ident);
    connect(select, &QToolButton::clicked, this, [this, id] { selectLayerComp(editorView_.viewModel(), id); });
    layout->addWidget(select);
    const bool favorite = comp.isFavorite;
    auto* star = glyphButton(
        favorite ? QStringLiteral("★") : QStringLiteral("☆"),
        k(favorite ? "imageEditor.action.layerCompRemoveFavorite" : "imageEditor.action.layerCompAddFavorite"),
        QStringLiteral("image-editor-layer-comp-favorite-") + ident);
    // Asks for the opposite of the star shown, not for a blind toggle. The favourite flag is in
    // the signature, so a change rebuilds the row and this captured value is renewed.
    connect(star, &QToolButton::clicked, this,
            [this, id, favorite] { toggleLayerCompFavorite(editorView_.viewModel(), id, !favorite); });
    layout->addWidget(star);
    if (applied) {
        auto* mark = new QLabel(QStringLiteral("✓"));
        mark->setObjectName(QStringLiteral("image-editor-layer-comp-applied-") + ident);
        mark->setToolTip(k("imageEditor.layerComp.currentlyApplied"));
        layout->addWidget(mark);
    }
    if (warned) {
        auto* warning = glyphButton(QStringLiteral("⚠"), k("imageEditor.layerComp.missingLayerWarning"),
                                    QStringLiteral("image-editor-layer-comp-warning-") + ident);
        connect(warning, &QToolButton::clicked, this,
                [this, id] { reportLayerCompMissingLayers(editorView_.viewModel(), id); });
        layout->addWidget(warning);
    }

    auto* text = new QVBoxLayout;
    text->setSpacing(2);
    // A frameless field over the comp's draft in `drafts`, shown afresh:
    // an edit not committed with Return is dropped.
    const auto draftField = [&](const QString& shown, const QString& name, const char* placeholderKey,
                                const QFont& font, std::map<QUuid, QString> ImageEditorViewState::*drafts,
                                void (ImageEditorLayerCompsPanel::*commit)(const QUuid&)) {
        (editorView_.state().*drafts)[id] = shown;
        // The field starts from the stored text, the same text just written to the draft, so the
        // two agree from the beginning.
        auto* field = new QLineEdit(shown);
        field->setObjectName(name + ident);
        field->setPlaceholderText(k(placeholderKey));
        field->setFrame(false);
        field->setFont(font);
        // Each keystroke goes into the draft map, because committing reads the map and not the
        // field. textEdited reports only the user's typing, so text set by the program is not
        // recorded as an edit.
        connect(field, &QLineEdit::textEdited, this,
                [this, id, drafts](const QString& value) { (editorView_.state().*drafts)[id] = value; });
        connect(field, &QLineEdit::returnPressed, this, [this, id, commit] { (this->*commit)(id); });
        text->addWidget(field);
    };
    draftField(comp.name, QStringLiteral("image-editor-layer-comp-name-"), "imageEditor.layerComp.namePlaceholder",
               editorSystemFont(12, QFont::DemiBold), &ImageEditorViewState::layerCompNameDrafts,
               &ImageEditorLayerCompsPanel::commitName);
    auto* summary = new QHBoxLayout;
    summary->setSpacing(4);
    auto* count = new QLabel(layerCompSummary(comp));
    count->setObjectName(QStringLiteral("image-editor-layer-comp-summary-") + ident);
    count->setFont(editorSystemFont(10, QFont::Medium));
    count->setStyleSheet(compsSecondaryLabelStyle());
    summary->addWidget(count);
    // Marks what a comp leaves out: a captured aspect returns early and adds nothing. A comp
    // capturing position and appearance but not visibility shows just the first badge, and one
    // capturing all three shows none.
    const auto badge = [&](bool captured, const QString& glyph, const char* help) {
        if (captured)
            return;
        auto* label = new QLabel(glyph);
        label->setToolTip(k(help));
        label->setStyleSheet(compsSecondaryLabelStyle());
        summary->addWidget(label);
    };
    badge(comp.capturesVisibility, QStringLiteral("⊘"), "imageEditor.layerComp.visibilityNotCaptured");
    badge(comp.capturesPosition, QStringLiteral("✥"), "imageEditor.layerComp.positionNotCaptured");
    badge(comp.capturesAppearance, QStringLiteral("🖌"), "imageEditor.layerComp.appearanceNotCaptured");
    summary->addStretch(1);
    text->addLayout(summary);
    draftField(comp.comment, QStringLiteral("image-editor-layer-comp-comment-"),
               "imageEditor.layerComp.commentPlaceholder", editorSystemFont(10, QFont::Medium),
               &ImageEditorViewState::layerCompCommentDrafts, &ImageEditorLayerCompsPanel::commitComment);
    layout->addLayout(text, 1);

    auto* apply = glyphButton(QStringLiteral("▶"), applyLayerCompActionTitle(applied),
                              QStringLiteral("image-editor-layer-comp-apply-") + ident);
    // There is nothing to apply when the document already matches the comp; updating and deleting
    // stay possible.
    apply->setEnabled(!applied);
    connect(apply, &QToolButton::clicked, this, [this, id] { applyLayerComp(editorView_.viewModel(), id); });
    auto* update = glyphButton(QStringLiteral("⟳"), k("imageEditor.action.layerCompUpdate"),
                               QStringLiteral("image-editor-layer-comp-update-") + ident);
    connect(update, &QToolButton::clicked, this, [this, id] { updateLayerComp(editorView_.viewModel(), id); });
    // The interface font has no trash glyph: the bundled symbol draws it.
    auto* remove = glyphButton(QString(), k("imageEditor.action.layerCompDelete"),
                               QStringLiteral("image-editor-layer-comp-delete-") + ident);
    remove->setIcon(niltSymbolIcon(u"trash", ImageEditorTheme::qColor(ImageEditorTheme::secondaryText())));
    connect(remove, &QToolButton::clicked, this, [this, id] { deleteLayerComp(editorView_.viewModel(), id); });
    for (QToolButton* button : {apply, update, remove}) {
        button->setFixedSize(24, 28);
        layout->addWidget(button);
    }
    column->addWidget(body);
    column->addWidget(zone(Placement::below));
    return unit;
}

// Fills the menu a row body opens. The actions hold the comp's id and the view model, so they look
// the comp up again when triggered instead of relying on the data read here.
void ImageEditorLayerCompsPanel::fillContextMenu(QMenu& menu, const QUuid& id)
{
    ImageEditorViewModel& viewModel = editorView_.viewModel();
    const auto& comps = viewModel.document.get().layerComps;
    const auto found = std::ranges::find(comps, id, &ImageEditorLayerComp::id);
    if (found == comps.end())
        return;
    // A copy of the comp, so the items are all built from one consistent set of values.
    const ImageEditorLayerComp comp = *found;
    ImageEditorViewModel* model = &viewModel;
    // Adds an item and returns it for further setup, such as a tooltip or a check mark. The panel
    // is the connection's context, so the action does nothing after the panel is destroyed.
    const auto add = [&](const QString& title, std::function<void()> perform, bool enabled = true) {
        QAction* action = menu.addAction(title);
        action->setEnabled(enabled);
        connect(action, &QAction::triggered, this, std::move(perform));
        return action;
    };
    QAction* apply = add(
        k("imageEditor.action.layerCompApply"), [model, id] { applyLayerComp(*model, id); },
        !isLayerCompApplied(viewModel, id));
    apply->setToolTip(applyLayerCompActionTitle(viewModel, id));
    add(k("imageEditor.action.layerCompUpdate"), [model, id] { updateLayerComp(*model, id); });
    // The warning items appear only on a comp that misses layers; for other comps the clear-all
    // item is reached through the options menu at the top.
    if (layerCompHasMissingLayers(viewModel, comp)) {
        add(k("imageEditor.action.layerCompClearWarning"), [model, id] { clearLayerCompWarning(*model, id); });
        add(
            k("imageEditor.action.layerCompClearAllWarnings"), [model] { clearAllLayerCompWarnings(*model); },
            hasLayerCompsWithMissingLayers(viewModel));
    }
    add(k("imageEditor.action.layerCompDuplicate"), [model, id] { duplicateLayerCompAfterSource(*model, id); });
    const bool favorite = comp.isFavorite;
    add(k(favorite ? "imageEditor.action.layerCompRemoveFavorite" : "imageEditor.action.layerCompAddFavorite"),
        [model, id, favorite] { toggleLayerCompFavorite(*model, id, !favorite); });
    // Shows a capture flag as a check mark and sets the opposite of the value read while the menu
    // was built. The setter is a plain function pointer, captured by value.
    const auto flag = [&](const char* key, bool value, bool (*set)(ImageEditorViewModel&, const QUuid&, bool)) {
        QAction* action = add(k(key), [model, id, value, set] { set(*model, id, !value); });
        action->setCheckable(true);
        action->setChecked(value);
    };
    flag("imageEditor.action.layerCompCaptureVisibility", comp.capturesVisibility, &setLayerCompCapturesVisibility);
    flag("imageEditor.action.layerCompCapturePosition", comp.capturesPosition, &setLayerCompCapturesPosition);
    flag("imageEditor.action.layerCompCaptureAppearance", comp.capturesAppearance, &setLayerCompCapturesAppearance);
    menu.addSeparator();
    // Two tests serve four items: a comp that cannot move up cannot go to the top either, and the
    // same holds for down and the bottom.
    const bool up = canMoveLayerCompUp(viewModel, id);
    const bool down = canMoveLayerCompDown(viewModel, id);
    add(
        k("imageEditor.action.layerCompMoveToTop"), [model, id] { moveLayerCompToTop(*model, id); }, up);
    add(
        k("imageEditor.action.layerCompMoveUp"), [model, id] { moveLayerCompUp(*model, id); }, up);
    add(
        k("imageEditor.action.layerCompMoveDown"), [model, id] { moveLayerCompDown(*model, id); }, down);
    add(
        k("imageEditor.action.layerCompMoveToBottom"), [model, id] { moveLayerCompToBottom(*model, id); }, down);
    menu.addSeparator();
    add(k("imageEditor.action.layerCompDelete"), [model, id] { deleteLayerComp(*model, id); });
}

// Runs on Return in the name field. The prefix must be the one row() gives that field, or the
// field would not be found and would keep a refused name.
void ImageEditorLayerCompsPanel::commitName(const QUuid& id)
{
    commitLayerCompText(editorView_, *this, id, &ImageEditorLayerComp::name, &ImageEditorViewState::layerCompNameDrafts,
                        QStringLiteral("image-editor-layer-comp-name-"), renameLayerComp);
}

// The same path as for names, with the comment's own member, draft map and field prefix; all three
// must belong together.
void ImageEditorLayerCompsPanel::commitComment(const QUuid& id)
{
    commitLayerCompText(editorView_, *this, id, &ImageEditorLayerComp::comment,
                        &ImageEditorViewState::layerCompCommentDrafts,
                        QStringLiteral("image-editor-layer-comp-comment-"), setLayerCompComment);
}

// Carries out a drop on the zone above or below the target comp. Any dropped text can arrive here,
// so text that is not a comp payload is ignored, as is a drop whose source or target is no longer
// in the document.
void ImageEditorLayerCompsPanel::handleLayerCompDrop(const QString& text, const QUuid& targetID, Placement placement)
{
    const std::optional<ImageEditorLayerCompDragPayload> payload = ImageEditorLayerCompDragPayload::fromText(text);
    if (!payload)
        return;
    ImageEditorViewModel& viewModel = editorView_.viewModel();
    const auto& comps = viewModel.document.get().layerComps;
    const auto source = std::ranges::find(comps, payload->layerCompID, &ImageEditorLayerComp::id);
    const auto target = std::ranges::find(comps, targetID, &ImageEditorLayerComp::id);
    if (source == comps.end() || target == comps.end())
        return;
    const int sourceIndex = int(source - comps.begin());
    const int targetIndex = int(target - comps.begin());
    const int count = int(comps.size());
    // A copy returns before the test for dropping a comp on itself, so a comp can be copied right
    // next to itself. Copies and moves get their index from different functions, because a copy
    // adds an entry while a move shifts an existing one.
    if (payload->operation == ImageEditorLayerCompDragOperation::copy) {
        if (const std::optional<int> index =
                ImageEditorLayerCompDropGeometry::copyInsertionIndex(targetIndex, placement, count))
            duplicateLayerComp(viewModel, payload->layerCompID, *index);
        return;
    }
    // Dropped above itself, a comp is already in place. The zone below itself is left to
    // moveDestinationIndex().
    if (sourceIndex == targetIndex && placement == Placement::above)
        return;
    // No index means no move, and the document stays as it was.
    if (const std::optional<int> index =
            ImageEditorLayerCompDropGeometry::moveDestinationIndex(sourceIndex, targetIndex, placement, count))
        moveLayerComp(viewModel, payload->layerCompID, *index);
}

} // namespace nilt
