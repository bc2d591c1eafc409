/*
 * Runs the preset manager: a searchable, filterable list on the left, the selected preset's
 * details on the right, and create, import and export buttons below. Search text, scope,
 * collection and selected id are kept here, while custom presets, favourites and recents live in
 * the view model. A change of filter goes through reconcileSelection, which settles the selection,
 * rebuilds list and detail from scratch and refills the name field. Edits go to the view model,
 * whose groupsChanged signal leads back to the same path. Handlers in the rebuilt parts therefore
 * copy what they need, as their widgets may be replaced while they run.
 */
#include "ui/styles/ImageEditorLayerStylePresetManager.h"

#include "document/styles/ImageEditorLayerStyle.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/styles/ImageEditorLayerStylePresetPreferences.h"
#include "platform/L10n.h"
#include "platform/TextRules.h"
#include "styles/ImageEditorLayerStyleCommands.h"
#include "styles/ImageEditorLayerStylePresetPreviewRenderer.h"
#include "styles/ImageEditorLayerStyleTargets.h"
#include "ui/icons/NiltSymbolIcons.h"
#include "ui/styles/ImageEditorLayerStylePresetImportPreviewSheet.h"
#include "ui/styles/ImageEditorLayerStylePresetSheetWidgets.h"
#include "ui/workspace/EditorFonts.h"
#include "ui/workspace/ImageEditorView.h"
#include "ui/workspace/ImageEditorViewSheets.h"
#include "workspace/ImageEditorTheme.h"

#include <QButtonGroup>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <memory>

namespace nilt {

using namespace Qt::StringLiterals;
using Preset = ImageEditorLayerStylePreset;
using Scope = ImageEditorLayerStylePresetScope;
using Collection = ImageEditorLayerStylePresetCollection;
using Direction = ImageEditorLayerStylePresetMoveDirection;

using namespace layerStylePresetSheets;

namespace {

// A segmented control: one checkable button per case, exactly one checked.
template <typename E>
QWidget* makeSegments(const QString& identifier, E current, QWidget* parent,
                      const std::function<void(QToolButton&, E)>& dress, std::function<void(E)> changed)
{
    // dress gives each button its text or icon, and changed receives the newly chosen case. A
    // button is named after the identifier, a dash and toString() of its case.
    auto* box = new QWidget(parent);
    box->setObjectName(identifier);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    const QColor accent = ImageEditorTheme::qColor(ImageEditorTheme::accent());
    // Alpha as a plain number runs to 255 in a style sheet, so 184 is about 72 percent of the
    // accent.
    box->setStyleSheet(
        u"QToolButton:checked { background-color: rgba(%1, %2, %3, 184); color: white; }"_s.arg(accent.red())
            .arg(accent.green())
            .arg(accent.blue()));
    // A button group is exclusive by default, which is what keeps a single segment checked; box
    // owns the group.
    auto* group = new QButtonGroup(box);
    for (const E value : allCases<E>()) {
        auto* segment = new QToolButton(box);
        segment->setObjectName(identifier + u'-' + toString(value));
        segment->setCheckable(true);
        // Checked before the toggled handler is connected, so building the control does not call
        // changed. The manager's handlers rebuild widgets that do not exist yet at that point.
        segment->setChecked(value == current);
        segment->setFocusPolicy(Qt::NoFocus);
        segment->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        dress(*segment, value);
        group->addButton(segment);
        row->addWidget(segment);
        // Picking another segment toggles two buttons, the old one off and the new one on. Only
        // the second is reported, so changed runs once per pick.
        QObject::connect(segment, &QToolButton::toggled, box, [value, changed](bool on) {
            if (on)
                changed(value);
        });
    }
    return box;
}

// The preset's cached thumbnail fitted into width × height points.
QPixmap thumbnailPixmap(const Preset& preset, int width, int height, qreal devicePixelRatio)
{
    // Scaled in device pixels, then tagged with the ratio: a 100 x 100 image meant for 40 x 26
    // points at ratio 2 is fitted into 80 x 52 pixels, becomes 52 x 52 and draws as 26 x 26
    // points. Without the tag it would draw at twice that size.
    const QImage image = ImageEditorLayerStylePresetPreviewRenderer::image(preset);
    QPixmap fitted = QPixmap::fromImage(
        image.scaled(QSize(width, height) * devicePixelRatio, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    fitted.setDevicePixelRatio(devicePixelRatio);
    return fitted;
}

QLabel* thumbnailLabel(const Preset& preset, int width, int height, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setFixedSize(width, height);
    label->setAlignment(Qt::AlignCenter);
    // Without a parent there is no screen to ask, so the ratio falls back to 1.
    label->setPixmap(thumbnailPixmap(preset, width, height, parent ? parent->devicePixelRatioF() : 1.0));
    return label;
}

QLabel* sectionHeader(const char* key, QWidget* parent)
{
    QLabel* header = makeLabel(text(key).toUpper(), 10, QFont::Bold, parent, true);
    header->setContentsMargins(4, 5, 4, 0);
    return header;
}

} // namespace

// --- the manager ------------------------------------------------------------------

ImageEditorLayerStylePresetManager::ImageEditorLayerStylePresetManager(ImageEditorView& view, QWidget* parent)
    : QWidget(parent),
      view_(view),
      viewModel_(view.viewModel())
{
    // The constructor creates the fixed frame and leaves the list rows and the detail pane to
    // rebuild(). That call has to come after countLabel_, showingLabel_, createButton_,
    // exportAllButton_, listArea_ and detailColumn_ are set, because it uses them unchecked.
    setObjectName(u"image-editor-layer-style-preset-manager"_s);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(16, 16, 16, 16);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(3);
    titles->addWidget(makeLabel(text("imageEditor.layerStylePreset.managerTitle"), 16, QFont::Bold, this));
    titles->addWidget(makeLabel(text("imageEditor.layerStylePreset.managerSubtitle"), 11, QFont::Normal, this, true));
    header->addLayout(titles);
    header->addStretch(1);
    countLabel_ = makeLabel({}, 11, QFont::Normal, this, true);
    countLabel_->setObjectName(u"image-editor-layer-style-preset-count"_s);
    header->addWidget(countLabel_);
    column->addLayout(header);
    column->addWidget(makeDivider(this));

    auto* main = new QHBoxLayout;
    main->setSpacing(0);
    auto* presetColumnBox = new QWidget(this);
    presetColumnBox->setFixedWidth(250);
    auto* presetColumn = new QVBoxLayout(presetColumnBox);
    presetColumn->setContentsMargins(10, 10, 10, 10);
    presetColumn->setSpacing(8);

    auto* search = new QLineEdit(presetColumnBox);
    search->setObjectName(u"image-editor-layer-style-preset-search"_s);
    search->setPlaceholderText(text("imageEditor.layerStylePreset.searchPlaceholder"));
    search->addAction(niltSymbolIcon(u"magnifyingglass", secondaryColor()), QLineEdit::LeadingPosition);
    search->setClearButtonEnabled(true);
    // textChanged also covers the clear button. The text is stored as typed; the checks that care
    // about blank input trim it themselves.
    connect(search, &QLineEdit::textChanged, this, [this](const QString& typed) {
        searchText_ = typed;
        reconcileSelection();
    });
    presetColumn->addWidget(search);

    QWidget* scopes = makeSegments<Scope>(
        u"image-editor-layer-style-preset-scope"_s, scope_, presetColumnBox,
        [](QToolButton& segment, Scope value) { segment.setText(title(value)); },
        [this](Scope value) {
            scope_ = value;
            reconcileSelection();
        });
    scopes->setAccessibleName(text("imageEditor.layerStylePreset.scopeLabel"));
    presetColumn->addWidget(scopes);
    QWidget* collections = makeSegments<Collection>(
        u"image-editor-layer-style-preset-collection"_s, collection_, presetColumnBox,
        [](QToolButton& segment, Collection value) {
            // Both arrays are indexed by the underlying value of the collection, so their order
            // has to match the enum: all, favorites, recent.
            static constexpr const char16_t* symbols[] = {u"square.grid.2x2", u"star.fill", u"clock.fill"};
            static const QString glyphs[] = {u"\u25A6"_s, u"\u2605"_s, u"\u25F7"_s};
            setSymbol(segment, symbols[std::to_underlying(value)], glyphs[std::to_underlying(value)], secondaryColor());
            segment.setToolTip(title(value));
            segment.setAccessibleName(title(value));
        },
        [this](Collection value) {
            collection_ = value;
            reconcileSelection();
        });
    collections->setAccessibleName(text("imageEditor.layerStylePreset.collectionLabel"));
    presetColumn->addWidget(collections);

    listArea_ = new QScrollArea(presetColumnBox);
    listArea_->setObjectName(u"image-editor-layer-style-preset-list"_s);
    listArea_->setWidgetResizable(true);
    listArea_->setFrameShape(QFrame::NoFrame);
    listArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    presetColumn->addWidget(listArea_, 1);
    showingLabel_ = makeLabel({}, 10, QFont::Normal, presetColumnBox, true);
    showingLabel_->setObjectName(u"image-editor-layer-style-preset-showing"_s);
    showingLabel_->setAlignment(Qt::AlignRight);
    presetColumn->addWidget(showingLabel_);
    main->addWidget(presetColumnBox);
    main->addWidget(makeDivider(this, true));
    // Holds the current detail_ widget, which rebuildDetail() swaps for a new one.
    detailColumn_ = new QVBoxLayout;
    detailColumn_->setContentsMargins(0, 0, 0, 0);
    main->addLayout(detailColumn_, 1);
    column->addLayout(main, 1);
    column->addWidget(makeDivider(this));

    auto* bottom = new QHBoxLayout;
    bottom->setContentsMargins(12, 12, 12, 12);
    bottom->setSpacing(8);
    createButton_ = makeButton(text("imageEditor.action.layerStylePresetCreate"),
                               u"image-editor-layer-style-preset-create"_s, this);
    // When no preset comes back from createLayerStylePreset, the selection stays as it was.
    connect(createButton_, &QPushButton::clicked, this, [this] {
        if (const auto created = createLayerStylePreset(viewModel_, std::nullopt))
            selectPreset(created->id);
    });
    QPushButton* import = makeButton(text("imageEditor.action.layerStylePresetImport"),
                                     u"image-editor-layer-style-preset-import"_s, this);
    connect(import, &QPushButton::clicked, this, [this] {
        // The file dialog belongs to window(), not to this widget, and answers later; the guarded
        // pointer turns a late answer into nothing if the manager has gone.
        const QPointer<ImageEditorLayerStylePresetManager> self(this);
        presentLayerStylePresetImportPanel(view_, window(), [self](ImageEditorLayerStylePresetImportRequest request) {
            if (self)
                self->presentImportPreview(std::move(request));
        });
    });
    exportAllButton_ = makeButton(text("imageEditor.action.layerStylePresetExportAll"),
                                  u"image-editor-layer-style-preset-export-all"_s, this);
    connect(exportAllButton_, &QPushButton::clicked, this,
            [this] { presentLayerStylePresetExportPanel(view_, window(), std::nullopt); });
    auto* done = new QPushButton(L10n::string(u"action.done"_s), this);
    done->setObjectName(u"image-editor-layer-style-preset-done"_s);
    done->setDefault(true);
    // The manager is a plain widget, so closing means accepting the dialog that hosts it. Nothing
    // happens if its window is not a dialog.
    connect(done, &QPushButton::clicked, this, [this] {
        if (auto* dialog = qobject_cast<QDialog*>(window()))
            dialog->accept();
    });
    bottom->addWidget(createButton_);
    bottom->addWidget(import);
    bottom->addWidget(exportAllButton_);
    bottom->addStretch(1);
    bottom->addWidget(done);
    column->addLayout(bottom);

    // The sheet opens on the preset the active layer wears, else the first.
    const std::optional<Preset> matching = matchingLayerStylePreset(viewModel_);
    selectedPresetID_ = presetQuery().resolvedSelection(matching ? std::optional(matching->id) : std::nullopt,
                                                        allLayerStylePresets(viewModel_));
    // rebuild() comes first because it creates the name field that syncNameDraft() fills. The
    // signal is connected last, so no update reaches a half-built manager.
    rebuild();
    syncNameDraft();
    connect(&viewModel_, &ObservableObject::groupsChanged, this, [this] { reconcileSelection(); });
}

// Each dimension is raised on its own: a layout hint of 700 x 400 becomes 700 x 450.
QSize ImageEditorLayerStylePresetManager::sizeHint() const
{
    // A size of its own, not a minimum: long labels may still widen it.
    return QWidget::sizeHint().expandedTo(QSize(640, 450));
}

// Gathers the filters into a query made afresh for each use, so it cannot lag behind the fields
// here or the view model's favourites and recents.
ImageEditorLayerStylePresetQuery ImageEditorLayerStylePresetManager::presetQuery() const
{
    const auto& favorites = viewModel_.brush.favoriteLayerStylePresetIDs.get();
    return {searchText_,
            scope_,
            collection_,
            {favorites.begin(), favorites.end()},
            viewModel_.brush.recentLayerStylePresetIDs.get()};
}

// Filters first and drops the custom presets afterwards, which keeps the query's order within the
// section. visibleCustomPresets() is the other half: a preset that passes the filters lands in
// exactly one of the two.
std::vector<Preset> ImageEditorLayerStylePresetManager::visibleBuiltInPresets() const
{
    std::vector<Preset> visible = presetQuery().filteredPresets(allLayerStylePresets(viewModel_));
    std::erase_if(visible, [](const Preset& p) { return !p.isBuiltIn(); });
    return visible;
}

std::vector<Preset> ImageEditorLayerStylePresetManager::visibleCustomPresets() const
{
    std::vector<Preset> visible = presetQuery().filteredPresets(allLayerStylePresets(viewModel_));
    std::erase_if(visible, [](const Preset& p) { return p.isBuiltIn(); });
    return visible;
}

// The first check that holds wins, with a typed search ahead of the rest: searching within the
// favourites gives noResults, not noFavorites. A search made of spaces counts as no search.
QString ImageEditorLayerStylePresetManager::emptyListMessageKey() const
{
    if (!TextRules::trimmedWhitespaceAndNewlines(searchText_).isEmpty())
        return u"imageEditor.layerStylePreset.noResults"_s;
    if (collection_ == Collection::favorites)
        return u"imageEditor.layerStylePreset.noFavorites"_s;
    if (collection_ == Collection::recent)
        return u"imageEditor.layerStylePreset.noRecent"_s;
    // Looks at the stored presets, not the filtered ones, so this message means that no custom
    // preset exists at all.
    if (scope_ == Scope::custom && viewModel_.brush.customLayerStylePresets.get().empty())
        return u"imageEditor.layerStylePreset.empty"_s;
    return u"imageEditor.layerStylePreset.noResults"_s;
}

// Joins the titles of the enabled effects with a middle dot, so titles A and B read as A · B; a
// style with none enabled gets a text of its own.
QString ImageEditorLayerStylePresetManager::effectSummary(const Preset& preset)
{
    const QStringList titles = enabledEffectTitles(preset.layerStyle());
    return titles.isEmpty() ? text("imageEditor.layerStylePreset.noEffects") : titles.join(u" \u00B7 "_s);
}

// Rounds to a whole percent, so 66.6 shows as 67. The nilt:: prefix is needed because this member
// hides the free function of the same name.
int ImageEditorLayerStylePresetManager::effectScalePercent(const Preset& preset)
{
    return int(std::round(nilt::effectScalePercent(preset.layerStyle())));
}

// Serves row clicks and newly created presets. The early return spares a rebuild when the id is
// already selected, which also leaves a half-typed name in place.
void ImageEditorLayerStylePresetManager::selectPreset(const std::optional<QString>& id)
{
    if (selectedPresetID_ == id)
        return;
    selectedPresetID_ = id;
    rebuild();
    syncNameDraft();
}

// Unlike selectPreset(), this rebuilds even when the id stays the same, because the filters or the
// presets may have changed around it. The current id goes in as the preferred one, and what comes
// back, possibly nothing, becomes the selection.
void ImageEditorLayerStylePresetManager::reconcileSelection()
{
    selectedPresetID_ = presetQuery().resolvedSelection(selectedPresetID_, allLayerStylePresets(viewModel_));
    rebuild();
    syncNameDraft();
}

// Puts the stored name into the field, replacing what was typed. setText() does not emit
// textEdited, so the rename button has to be refreshed by hand. For a built-in preset there is no
// field and nothing to do.
void ImageEditorLayerStylePresetManager::syncNameDraft()
{
    if (!nameField_)
        return;
    const std::optional<Preset> preset =
        selectedPresetID_ ? layerStylePreset(viewModel_, *selectedPresetID_) : std::nullopt;
    nameField_->setText(preset ? preset->name : QString());
    refreshRenameButton();
}

bool ImageEditorLayerStylePresetManager::eventFilter(QObject* watched, QEvent* event)
{
    // The type first: the field's own teardown passes through here, and
    // reading the guarded pointer then casts a half-destroyed line edit.
    if (event->type() == QEvent::KeyPress && watched == nameField_) {
        // Key_Enter is the one on the keypad. Both keys are consumed even when the rename is
        // refused.
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            renameSelectedPreset();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Whitespace alone does not count as a name: three spaces leave the button off. Both pointers are
// checked because the detail of a built-in preset has neither widget.
void ImageEditorLayerStylePresetManager::refreshRenameButton()
{
    if (renameButton_ && nameField_)
        renameButton_->setEnabled(!TextRules::trimmedWhitespaceAndNewlines(nameField_->text()).isEmpty());
}

// Return in the field gets here without passing the button's enabled state, so a blank draft can
// arrive too, and renameLayerStylePreset decides on it. On success the field is refilled with the
// name as stored; on failure the draft stays.
void ImageEditorLayerStylePresetManager::renameSelectedPreset()
{
    if (!selectedPresetID_ || !nameField_)
        return;
    if (renameLayerStylePreset(viewModel_, *selectedPresetID_, nameField_->text()))
        syncNameDraft();
}

// Does not rebuild anything itself; the new order shows once the view model emits groupsChanged.
// The selection is an id and not a position, so it stays with the preset as it moves.
void ImageEditorLayerStylePresetManager::moveSelectedPreset(Direction direction)
{
    if (selectedPresetID_)
        moveLayerStylePreset(viewModel_, *selectedPresetID_, direction);
}

// Asks for the favourite state at the time of the click instead of relying on the star that was
// drawn; of the captured preset only the id is used.
void ImageEditorLayerStylePresetManager::toggleFavorite(const Preset& preset)
{
    setLayerStylePresetFavorite(viewModel_, preset.id, !isLayerStylePresetFavorite(viewModel_, preset.id));
}

void ImageEditorLayerStylePresetManager::presentImportPreview(ImageEditorLayerStylePresetImportRequest request)
{
    if (importPreview_) {
        // Cut off before closing, so the old sheet's finished signal cannot clear the request of
        // the new one.
        importPreview_->disconnect(this);
        importPreview_->close();
    }
    pendingImport_ = std::move(request);
    // The sheet reads the stored request while it is being built, but the import callback carries
    // its own copy of the preview, so it does not depend on pendingImport_, which is cleared when
    // the sheet finishes.
    auto* sheet = new ImageEditorLayerStylePresetImportPreviewSheet(
        *pendingImport_,
        [this, preview = pendingImport_->preview] { commitLayerStylePresetImport(viewModel_, preview); }, window());
    connect(sheet, &QDialog::finished, this, [this] { pendingImport_.reset(); });
    importPreview_ = sheet;
    sheet->open();
}

// Refreshes the count, the buttons that depend on it and both columns. The label gets the number
// of stored custom presets and then the limit; built-in ones are not counted. The selection must
// be settled before this call, and syncNameDraft() belongs after it.
void ImageEditorLayerStylePresetManager::rebuild()
{
    const std::size_t customCount = viewModel_.brush.customLayerStylePresets.get().size();
    countLabel_->setText(L10n::format(u"imageEditor.layerStylePreset.count"_s, qint64(customCount),
                                      qint64(ImageEditorLayerStylePresetPreferences::customPresetLimit)));
    createButton_->setEnabled(canCreateLayerStylePreset(viewModel_));
    exportAllButton_->setEnabled(customCount > 0);
    rebuildList();
    rebuildDetail();
}

// The row starts without a parent; adding it to the list's layout hands it to the content widget,
// which then owns it.
QWidget* ImageEditorLayerStylePresetManager::makeRow(const Preset& preset, const std::optional<QString>& matchingID)
{
    auto* row = new QFrame;
    row->setObjectName(u"image-editor-layer-style-preset-row-"_s + preset.id);
    row->setFixedHeight(34);
    const bool selected = selectedPresetID_ == preset.id;
    row->setStyleSheet(
        selected ? u"QFrame#%1 { background: rgba(%2, %3, %4, 184); border-radius: 5px; }"_s.arg(row->objectName())
                       .arg(ImageEditorTheme::qColor(ImageEditorTheme::accent()).red())
                       .arg(ImageEditorTheme::qColor(ImageEditorTheme::accent()).green())
                       .arg(ImageEditorTheme::qColor(ImageEditorTheme::accent()).blue())
                 : u"QFrame#%1 { background: rgba(255, 255, 255, 13); border-radius: 5px; }"_s.arg(row->objectName()));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(8, 0, 8, 0);
    layout->setSpacing(4);
    auto* select = new QPushButton(row);
    select->setObjectName(u"image-editor-layer-style-preset-select-"_s + preset.id);
    select->setFlat(true);
    select->setFocusPolicy(Qt::NoFocus);
    select->setFont(editorSystemFont(11, QFont::DemiBold));
    select->setText(preset.name);
    select->setStyleSheet(u"text-align: left; border: none; background: transparent;"_s);
    select->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    select->setIcon(QIcon(thumbnailPixmap(preset, 40, 26, devicePixelRatioF())));
    select->setIconSize(QSize(40, 26));
    // Copied because preset is a reference into a list that no longer exists when the click comes.
    // The star's handler captures a whole preset for the same reason.
    const QString id = preset.id;
    connect(select, &QPushButton::clicked, this, [this, id] { selectPreset(id); });
    layout->addWidget(select, 1);
    // The mark shows the preset that matches the layer's style, which need not be the selected
    // one. Without a match the optional is empty and equals no id, so no row is marked.
    if (matchingID == preset.id) {
        auto* check = new QLabel(row);
        check->setObjectName(u"image-editor-layer-style-preset-match"_s);
        check->setPixmap(niltSymbolPixmap(u"checkmark", QSize(12, 12),
                                          ImageEditorTheme::qColor(ImageEditorTheme::primaryText()),
                                          devicePixelRatioF()));
        layout->addWidget(check);
    }
    const bool favorite = isLayerStylePresetFavorite(viewModel_, preset.id);
    auto* star = new QToolButton(row);
    star->setObjectName(u"image-editor-layer-style-preset-favorite-"_s + preset.id);
    star->setAutoRaise(true);
    star->setFocusPolicy(Qt::NoFocus);
    if (favorite)
        setSymbol(*star, u"star.fill", u"\u2605"_s, favoriteYellow);
    else
        setSymbol(*star, u"star", u"\u2606"_s, secondaryColor());
    star->setToolTip(text(favorite ? "imageEditor.action.layerStylePresetUnfavorite"
                                   : "imageEditor.action.layerStylePresetFavorite"));
    connect(star, &QToolButton::clicked, this, [this, preset] { toggleFavorite(preset); });
    layout->addWidget(star);
    return row;
}

void ImageEditorLayerStylePresetManager::rebuildList()
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(2, 0, 2, 0);
    column->setSpacing(5);
    const std::vector<Preset> all = allLayerStylePresets(viewModel_);
    const std::vector<Preset> visible = presetQuery().filteredPresets(all);
    const std::optional<Preset> matching = matchingLayerStylePreset(viewModel_);
    const std::optional<QString> matchingID = matching ? std::optional(matching->id) : std::nullopt;
    const auto addRows = [&](const std::vector<Preset>& presets) {
        for (const Preset& preset : presets)
            column->addWidget(makeRow(preset, matchingID));
    };
    // Three layouts are possible: a message when nothing passes the filters, separate built-in and
    // custom sections for the whole collection, or a single section in query order for favourites
    // and recents.
    if (visible.empty()) {
        QLabel* message = makeLabel(L10n::string(emptyListMessageKey()), 11, QFont::Normal, content, true);
        message->setObjectName(u"image-editor-layer-style-preset-list-message"_s);
        message->setWordWrap(true);
        message->setContentsMargins(10, 10, 10, 10);
        column->addWidget(message);
    } else if (collection_ == Collection::all) {
        const std::vector<Preset> builtIn = visibleBuiltInPresets();
        const std::vector<Preset> custom = visibleCustomPresets();
        if (!builtIn.empty()) {
            column->addWidget(sectionHeader("imageEditor.layerStylePreset.builtInSection", content));
            addRows(builtIn);
        }
        if (!custom.empty()) {
            column->addWidget(sectionHeader("imageEditor.layerStylePreset.customSection", content));
            // This hint follows the built-in presets of a library that has no custom ones. It
            // stays away when the scope is built-in only or a search is typed, because the section
            // is then missing on account of the filter.
            addRows(custom);
        } else if (scope_ != Scope::builtIn && TextRules::trimmedWhitespaceAndNewlines(searchText_).isEmpty()
                   && viewModel_.brush.customLayerStylePresets.get().empty()) {
            column->addWidget(sectionHeader("imageEditor.layerStylePreset.customSection", content));
            QLabel* empty = makeLabel(text("imageEditor.layerStylePreset.empty"), 11, QFont::Normal, content, true);
            empty->setObjectName(u"image-editor-layer-style-preset-list-message"_s);
            empty->setContentsMargins(10, 6, 10, 6);
            column->addWidget(empty);
        }
    } else {
        column->addWidget(sectionHeader(collection_ == Collection::favorites
                                            ? "imageEditor.layerStylePreset.favoriteSection"
                                            : "imageEditor.layerStylePreset.recentSection",
                                        content));
        addRows(visible);
    }
    column->addStretch(1);
    // The old rows may be mid-click: they go once the event is done.
    if (QWidget* old = listArea_->takeWidget())
        old->deleteLater();
    // setWidget() deletes a widget still in the area on the spot, which is why the old one is
    // taken out before this call.
    listArea_->setWidget(content);
    // With 3 of 12 presets passing the filters, the numbers are 3 and 12; the second ignores
    // scope, collection and search.
    showingLabel_->setText(
        L10n::format(u"imageEditor.layerStylePreset.showingCount"_s, qint64(visible.size()), qint64(all.size())));
}

void ImageEditorLayerStylePresetManager::rebuildDetail()
{
    // The old pane may hold the very button whose click led here, so its deletion is deferred.
    // Until then it is taken out of the layout and hidden, or it would stay visible together with
    // the new one.
    if (detail_) {
        detailColumn_->removeWidget(detail_);
        detail_->hide();
        detail_->deleteLater();
    }
    auto* detail = new QWidget(this);
    detail->setObjectName(u"image-editor-layer-style-preset-detail"_s);
    detail_ = detail;
    detailColumn_->addWidget(detail);
    // An id that no longer resolves to a preset is treated like no selection and leads to the
    // placeholder.
    const std::optional<Preset> shown =
        selectedPresetID_ ? layerStylePreset(viewModel_, *selectedPresetID_) : std::nullopt;
    if (!shown) {
        auto* column = new QVBoxLayout(detail);
        column->setSpacing(8);
        column->addStretch(1);
        auto* symbol = new QLabel(detail);
        setSymbol(*symbol, u"square.stack.3d.up.slash", u"\u2298"_s, secondaryColor(), 28);
        symbol->setAlignment(Qt::AlignCenter);
        column->addWidget(symbol);
        QLabel* empty = makeLabel(text("imageEditor.layerStylePreset.managerEmpty"), 12, QFont::DemiBold, detail, true);
        empty->setObjectName(u"image-editor-layer-style-preset-detail-empty"_s);
        empty->setAlignment(Qt::AlignCenter);
        column->addWidget(empty);
        column->addStretch(1);
        return;
    }
    // The handlers below capture this by value, so they act on the preset as it was when the pane
    // was built.
    const Preset preset = *shown;
    auto* column = new QVBoxLayout(detail);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(14);
    auto* identityRow = new QHBoxLayout;
    identityRow->setSpacing(8);
    identityRow->addWidget(thumbnailLabel(preset, 120, 78, detail));
    auto* identity = new QVBoxLayout;
    identity->setSpacing(5);
    QLabel* name = makeLabel(preset.name, 14, QFont::Bold, detail);
    name->setObjectName(u"image-editor-layer-style-preset-detail-name"_s);
    name->setWordWrap(true);
    identity->addWidget(name);
    identity->addWidget(makeLabel(text(preset.isBuiltIn() ? "imageEditor.layerStylePreset.builtInBadge"
                                                          : "imageEditor.layerStylePreset.customBadge"),
                                  10, QFont::DemiBold, detail, true));
    identity->addStretch(1);
    identityRow->addLayout(identity, 1);
    column->addLayout(identityRow);

    const auto& custom = viewModel_.brush.customLayerStylePresets.get();
    // A place in the stored list, not isBuiltIn(), decides whether the name and order controls
    // appear, since the move buttons need the position in that list.
    const auto stored = std::ranges::find(custom, preset.id, &Preset::id);
    // Cleared before the check, so with a built-in preset the rename methods find null and return
    // instead of reaching the field of the pane being dropped.
    nameField_.clear();
    renameButton_.clear();
    if (stored != custom.end()) {
        // Position 0 is the top. Of three presets, the middle one (index 1, last 2) can move all
        // four ways, while the first cannot go up. A single preset has index and last both 0,
        // which turns all four buttons off.
        const qsizetype index = stored - custom.begin();
        const qsizetype last = qsizetype(custom.size()) - 1;
        column->addWidget(makeLabel(text("imageEditor.layerStylePreset.name"), 11, QFont::DemiBold, detail));
        auto* nameRow = new QHBoxLayout;
        nameRow->setSpacing(8);
        nameField_ = new QLineEdit(preset.name, detail);
        nameField_->setObjectName(u"image-editor-layer-style-preset-name-field"_s);
        nameField_->setPlaceholderText(text("imageEditor.layerStylePreset.namePlaceholder"));
        connect(nameField_, &QLineEdit::textEdited, this, [this] { refreshRenameButton(); });
        // Return renames; the sheet's default button must not see it too.
        nameField_->installEventFilter(this);
        nameRow->addWidget(nameField_, 1);
        renameButton_ = makeButton(text("imageEditor.action.layerStylePresetRename"),
                                   u"image-editor-layer-style-preset-rename"_s, detail);
        connect(renameButton_, &QPushButton::clicked, this, [this] { renameSelectedPreset(); });
        nameRow->addWidget(renameButton_);
        column->addLayout(nameRow);
        column->addWidget(makeLabel(text("imageEditor.layerStylePreset.order"), 11, QFont::DemiBold, detail));
        auto* moves = new QHBoxLayout;
        moves->setSpacing(8);
        const std::tuple<Direction, const char*, const char16_t*, QString, bool> moveButtons[] = {
            {Direction::top, "imageEditor.action.layerTop", u"arrow.up.to.line", u"\u2912"_s, index == 0},
            {Direction::up, "imageEditor.action.layerUp", u"arrow.up", u"\u2191"_s, index == 0},
            {Direction::down, "imageEditor.action.layerDown", u"arrow.down", u"\u2193"_s, index == last},
            {Direction::bottom, "imageEditor.action.layerBottom", u"arrow.down.to.line", u"\u2913"_s, index == last},
        };
        for (const auto& [direction, key, symbol, glyph, disabled] : moveButtons) {
            auto* move = new QToolButton(detail);
            move->setObjectName(u"image-editor-layer-style-preset-move-"_s + toString(direction));
            setSymbol(*move, symbol, glyph, ImageEditorTheme::qColor(ImageEditorTheme::primaryText()));
            move->setToolTip(text(key));
            move->setAccessibleName(text(key));
            move->setFocusPolicy(Qt::NoFocus);
            move->setEnabled(!disabled);
            connect(move, &QToolButton::clicked, this, [this, direction] { moveSelectedPreset(direction); });
            moves->addWidget(move);
        }
        moves->addStretch(1);
        column->addLayout(moves);
        refreshRenameButton();
    }
    column->addWidget(makeDivider(detail));
    auto* summary = new QVBoxLayout;
    summary->setSpacing(7);
    summary->addWidget(makeLabel(text("imageEditor.layerStylePreset.summary"), 11, QFont::DemiBold, detail));
    QLabel* effects = makeLabel(effectSummary(preset), 11, QFont::Normal, detail, true);
    effects->setObjectName(u"image-editor-layer-style-preset-effects"_s);
    effects->setWordWrap(true);
    summary->addWidget(effects);
    summary->addWidget(
        makeLabel(L10n::format(u"imageEditor.properties.layerEffectScaleValue"_s, qint64(effectScalePercent(preset))),
                  10, QFont::Normal, detail, true));
    column->addLayout(summary);
    column->addStretch(1);

    auto* actions = new QHBoxLayout;
    const bool favorite = isLayerStylePresetFavorite(viewModel_, preset.id);
    QPushButton* star = makeButton(text(favorite ? "imageEditor.action.layerStylePresetUnfavorite"
                                                 : "imageEditor.action.layerStylePresetFavorite"),
                                   u"image-editor-layer-style-preset-detail-favorite"_s, detail);
    // Falls back to the outline star when there is no icon entry for the filled one; the yellow
    // then marks the favourite by itself.
    star->setIcon(niltSymbolIcon(niltSymbolIconEntry(u"star.fill") && favorite ? u"star.fill" : u"star",
                                 favorite ? favoriteYellow : secondaryColor()));
    connect(star, &QPushButton::clicked, this, [this, preset] { toggleFavorite(preset); });
    actions->addWidget(star);
    QPushButton* apply = makeButton(text("imageEditor.action.layerStylePresetApply"),
                                    u"image-editor-layer-style-preset-apply"_s, detail);
    // Worked out when the pane is built, so a change of targets shows only with the next rebuild,
    // such as the one that follows groupsChanged.
    apply->setEnabled(hasLayerStyleTargets(viewModel_));
    connect(apply, &QPushButton::clicked, this, [this, preset] { applyLayerStylePreset(viewModel_, preset); });
    actions->addWidget(apply);
    QPushButton* exportOne = makeButton(text("imageEditor.action.layerStylePresetExportSelected"),
                                        u"image-editor-layer-style-preset-export-selected"_s, detail);
    connect(exportOne, &QPushButton::clicked, this,
            [this, id = preset.id] { presentLayerStylePresetExportPanel(view_, window(), std::vector<QString>{id}); });
    actions->addWidget(exportOne);
    actions->addStretch(1);
    // The last action depends on the kind of preset: a built-in one offers a copy, while the
    // others offer deletion.
    if (preset.isBuiltIn()) {
        QPushButton* duplicate = makeButton(text("imageEditor.action.layerStylePresetDuplicate"),
                                            u"image-editor-layer-style-preset-duplicate"_s, detail);
        connect(duplicate, &QPushButton::clicked, this, [this, preset] {
            if (const auto copy = duplicateLayerStylePreset(viewModel_, preset)) {
                // Sets the id and goes through reconcileSelection() rather than selectPreset(), so
                // the copy is run through the current query before it is shown.
                selectedPresetID_ = copy->id;
                reconcileSelection();
            }
        });
        actions->addWidget(duplicate);
    } else {
        QPushButton* remove = makeButton(text("imageEditor.action.layerStylePresetDelete"),
                                         u"image-editor-layer-style-preset-delete"_s, detail);
        // The selection is not touched here. Once groupsChanged arrives, reconcileSelection() runs
        // the deleted id through the query and takes what it gives back.
        connect(remove, &QPushButton::clicked, this,
                [this, id = preset.id] { deleteLayerStylePreset(viewModel_, id); });
        actions->addWidget(remove);
    }
    column->addLayout(actions);
}

// Ties the sheet to this widget. A call of the factory builds a new manager under the given
// parent, so search text, scope, collection and selection do not carry over from an earlier one.
void registerLayerStylePresetManagerSheetContent()
{
    ImageEditorViewSheets::setContentFactory(ImageEditorViewSheets::Sheet::layerStylePresetManager,
                                             [](ImageEditorView& view, QWidget* parent) -> QWidget* {
                                                 return new ImageEditorLayerStylePresetManager(view, parent);
                                             });
}

} // namespace nilt
