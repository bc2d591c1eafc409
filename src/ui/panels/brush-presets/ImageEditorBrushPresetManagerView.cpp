/*
 * Shows the brush presets as a list or grid beside a detail pane, and turns clicks, menus and
 * dropped library files into selection changes and calls on the view model. Rows are not updated
 * in place: a selection change passes through storeSelection() to refresh(), which queries the
 * presets again and rebuilds list and detail. Model changes arrive in modelChanged(), which
 * compares a snapshot with seen_ and redraws only on a difference; while the panel is hidden it
 * starts a timer that leads to catchUp(). The child widgets must exist before the first refresh(),
 * so the constructor restores the selection only after building them.
 */
#include "ui/panels/brush-presets/ImageEditorBrushPresetManagerView.h"

#include "editor/ImageEditorViewModel.h"
#include "editor/paint/ImageEditorBrushPresetReorderPolicy.h"
#include "paint/ImageEditorBrushPresetManager.h"
#include "paint/ImageEditorBrushPresetRenaming.h"
#include "paint/ImageEditorBrushPresets.h"
#include "platform/L10n.h"
#include "platform/UserDefaults.h"
#include "ui/panels/brush-presets/ImageEditorBrushPresetLibraryConfirmationDialog.h"
#include "ui/panels/brush-presets/ImageEditorBrushPresetManagerSupport.h"
#include "ui/panels/brush-presets/ImageEditorBrushPresetThumbnail.h"
#include "ui/workspace/ImageEditorDarkPanelControlAppearance.h"
#include "ui/workspace/ImageEditorView.h"
#include "ui/workspace/ImageEditorViewSheets.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QDialog>
#include <QFrame>
#include <QGuiApplication>
#include <QIcon>
#include <QPixmap>
#include <QPointer>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace nilt {

using namespace brushPresetManager;

ImageEditorBrushPresetManagerView::ImageEditorBrushPresetManagerView(ImageEditorViewModel& viewModel, QWidget* parent)
    : QWidget(parent),
      viewModel_(viewModel)
{
    setObjectName(QStringLiteral("image-editor-brush-preset-manager"));
    // Read before the child widgets are made, because applyLayout() can run while the panel is
    // being built and uses layout_ and gridDensity_.
    const auto settings = ImageEditorBrushPresetPanelSettings::load(defaultsOf(viewModel_));
    sortOrder_ = settings.sortOrder;
    layout_ = settings.layout;
    gridDensity_ = settings.gridDensity;
    setMinimumSize(680, 470);
    ImageEditorDarkPanelControlAppearance::fillWithPanelBackground(*this);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    root->addWidget(makeHeader());
    root->addWidget(divider(Qt::Horizontal, this));
    auto* main = new QHBoxLayout;
    main->setSpacing(0);
    QWidget* browser = makeBrowserColumn();
    // applyLayoutMode() bases its tile width on this 280, so a new width here needs a new
    // listInnerWidth there.
    browser->setFixedWidth(280);
    main->addWidget(browser);
    main->addWidget(divider(Qt::Vertical, this));
    main->addWidget(makeDetailPane(), 1);
    root->addLayout(main, 1);
    root->addWidget(divider(Qt::Horizontal, this));
    root->addWidget(makeActionBar());

    // These copies are the baseline for modelChanged(), which reconciles the selection only when
    // one of the three lists differs from its copy.
    lastCustom_ = viewModel_.brush.customBrushPresets.get();
    lastFavorites_ = viewModel_.brush.favoriteBrushPresetIDs.get();
    lastRecents_ = viewModel_.brush.recentBrushPresetIDs.get();
    // Shown over everything while a library file is dragged over the panel.
    dropHighlight_ = new QLabel(localized("imageEditor.brushPreset.dropTarget"), this);
    dropHighlight_->setObjectName(QStringLiteral("image-editor-brush-preset-drop-target"));
    dropHighlight_->setAlignment(Qt::AlignCenter);
    // The raised label covers the whole panel and would otherwise take the mouse events meant for
    // the widgets under it.
    dropHighlight_->setAttribute(Qt::WA_TransparentForMouseEvents);
    const QColor accent = palette().color(QPalette::Highlight);
    // An alpha of 41 out of 255 is about 16 percent, so the panel shows through the fill while the
    // border stays opaque.
    dropHighlight_->setStyleSheet(QStringLiteral("background: rgba(%1, %2, %3, 41); border: 2px solid %4;"
                                                 " border-radius: 10px; font-weight: bold; font-size: 14pt;")
                                      .arg(accent.red())
                                      .arg(accent.green())
                                      .arg(accent.blue())
                                      .arg(accent.name()));
    dropHighlight_->hide();
    setAcceptDrops(true);

    restoreInitialSelection();
    // Taken before the model is connected, so modelChanged() has a filled snapshot to compare with
    // from its first call.
    seen_ = seenNow();
    // Each change made while the panel is hidden restarts this single shot, so a burst of changes
    // leads to one catchUp(), 300 ms after the last of them.
    catchUpTimer_.setSingleShot(true);
    catchUpTimer_.setInterval(300);
    connect(&catchUpTimer_, &QTimer::timeout, this, [this] { catchUp(); });
    connect(&viewModel_, &ObservableObject::groupsChanged, this, [this] { modelChanged(); });
}

// Snapshot of the state whose change calls for a redraw. The matching preset is in it because it
// carries the checkmark, and the device pixel ratio because thumbnails are rendered for one ratio.
// The values are given by position and must keep the order Seen expects.
ImageEditorBrushPresetManagerView::Seen ImageEditorBrushPresetManagerView::seenNow() const
{
    const std::optional<Preset> matching = matchingBrushPreset(viewModel_);
    return {ImageEditorBrushPresetPanelSettings::load(defaultsOf(viewModel_)),
            viewModel_.brush.customBrushPresets.get(),
            viewModel_.brush.favoriteBrushPresetIDs.get(),
            viewModel_.brush.recentBrushPresetIDs.get(),
            viewModel_.brush.selectedBrushPresetID.get(),
            matching ? std::optional(matching->id) : std::nullopt,
            devicePixelRatioF()};
}

// Runs from the timer and from the registered sheet content. Unlike modelChanged() it also takes
// over the stored sort order, layout and density, and it picks the initial selection anew instead
// of reconciling the old one.
void ImageEditorBrushPresetManagerView::catchUp()
{
    // The work is done now, so a pending timeout would only repeat the comparison.
    catchUpTimer_.stop();
    Seen now = seenNow();
    if (now == seen_)
        return;
    sortOrder_ = now.settings.sortOrder;
    layout_ = now.settings.layout;
    gridDensity_ = now.settings.gridDensity;
    // The button ids are the underlying values of the layout enum; button() returns null for an id
    // the group does not have.
    if (QAbstractButton* segment = layoutGroup_->button(int(std::to_underlying(layout_))))
        segment->setChecked(true);
    // Not applyLayout(), because restoreInitialSelection() below ends in refresh() and the rows
    // would be rebuilt twice.
    applyLayoutMode();
    lastCustom_ = now.custom;
    lastFavorites_ = now.favorites;
    lastRecents_ = now.recents;
    // With the draft forgotten, refreshDetail() fills the name field again, so a name typed but
    // not committed is dropped here.
    nameDraftPresetID_.reset();
    reorderDropTargetID_.reset();
    seen_ = std::move(now);
    restoreInitialSelection();
}

// No layout manages the highlight label, so its geometry is taken from the panel on each call and
// follows any resize since the last drag.
void ImageEditorBrushPresetManagerView::setImportDropTargeted(bool targeted)
{
    dropHighlight_->setGeometry(rect());
    dropHighlight_->raise();
    dropHighlight_->setVisible(targeted);
}

void ImageEditorBrushPresetManagerView::dragEnterEvent(QDragEnterEvent* event)
{
    // Only the presence of URLs is checked while dragging; whether they can be imported is decided
    // in dropEvent().
    if (!event->mimeData()->hasUrls())
        return;
    event->acceptProposedAction();
    setImportDropTargeted(true);
}

void ImageEditorBrushPresetManagerView::dragLeaveEvent(QDragLeaveEvent*) { setImportDropTargeted(false); }

void ImageEditorBrushPresetManagerView::dropEvent(QDropEvent* event)
{
    // A drop arrives in place of a leave event, so the highlight has to be hidden here as well.
    setImportDropTargeted(false);
    // The callback may run after the panel is gone; the guarded pointer is then null and the
    // selection step is skipped.
    QPointer<ImageEditorBrushPresetManagerView> self(this);
    const auto installed = [self](bool didInstall) {
        // The install selected the last preset it added.
        if (self && didInstall)
            self->selectOnly(self->viewModel_.brush.selectedBrushPresetID.get());
    };
    // The question comes after the drop has ended, so the source is never
    // left waiting on it.
    if (!event->mimeData()->hasUrls()
        || !importDroppedBrushPresetLibrary(viewModel_, event->mimeData()->urls(), installed)) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
}

// Gathers the state that filters and orders the list into one value, so the list, the initial
// selection and the multiple selection summary work from the same criteria.
ImageEditorBrushPresetQuery ImageEditorBrushPresetManagerView::presetQuery() const
{
    const auto& favorites = viewModel_.brush.favoriteBrushPresetIDs.get();
    return {searchField_->text(),
            scope_,
            collection_,
            sortOrder_,
            std::set<QString>(favorites.begin(), favorites.end()),
            viewModel_.brush.recentBrushPresetIDs.get()};
}

std::vector<Preset> ImageEditorBrushPresetManagerView::visiblePresets() const
{
    return presetQuery().visiblePresets(allBrushPresets(viewModel_));
}

// The order of the tests decides the message: a search that is not blank wins over the collection,
// so searching in empty favorites gives noResults, not noFavorites. Text made only of spaces does
// not count as a search here.
QString ImageEditorBrushPresetManagerView::emptyStateKey() const
{
    if (!searchField_->text().trimmed().isEmpty())
        return QStringLiteral("imageEditor.brushPreset.noResults");
    if (collection_ == ImageEditorBrushPresetCollection::favorites)
        return QStringLiteral("imageEditor.brushPreset.noFavorites");
    if (collection_ == ImageEditorBrushPresetCollection::recent)
        return QStringLiteral("imageEditor.brushPreset.noRecent");
    // This needs the stored custom list itself to be empty; if it has entries, the general message
    // below is used.
    if (scope_ == ImageEditorBrushPresetScope::custom && viewModel_.brush.customBrushPresets.get().empty())
        return QStringLiteral("imageEditor.brushPreset.noCustom");
    return QStringLiteral("imageEditor.brushPreset.noResults");
}

// The visible ids go along in display order, after filtering and sorting, so the new selection is
// worked out against the rows the user sees.
void ImageEditorBrushPresetManagerView::clickPreset(const QString& id, Qt::KeyboardModifiers modifiers)
{
    const auto gesture =
        brushPresetSelectionGesture(modifiers.testFlag(Qt::ControlModifier), modifiers.testFlag(Qt::ShiftModifier));
    storeSelection(selection_.applying(gesture, id, idsOf(visiblePresets())));
}

// Selection changes in this file go through here, so none is left undrawn. The state is taken by
// value, which lets a caller pass one computed from selection_ itself.
void ImageEditorBrushPresetManagerView::storeSelection(Selection state)
{
    selection_ = std::move(state);
    refresh();
}

void ImageEditorBrushPresetManagerView::selectOnly(const std::optional<QString>& id)
{
    // No id gives the empty selection, so callers can hand over a lookup result without testing it
    // first.
    storeSelection(id ? Selection::single(*id) : Selection::empty());
}

// Used when the preset lists or the sort order have changed; a plain refresh() would keep the
// selection as it was.
void ImageEditorBrushPresetManagerView::reconcileSelection()
{
    storeSelection(selection_.reconciled(idsOf(visiblePresets())));
}

// The preset selected in the model comes first, then the one that matches the current brush. The
// candidate still passes through the query, since the present search, scope or collection may not
// include it.
void ImageEditorBrushPresetManagerView::restoreInitialSelection()
{
    std::optional<Preset> candidate = selectedBrushPreset(viewModel_);
    if (!candidate)
        candidate = matchingBrushPreset(viewModel_);
    const std::optional<QString> candidateID = candidate ? std::optional(candidate->id) : std::nullopt;
    selectOnly(presetQuery().visibleSelectionID(allBrushPresets(viewModel_), candidateID));
}

void ImageEditorBrushPresetManagerView::setSortOrder(ImageEditorBrushPresetSortOrder order)
{
    // Choosing the current order again neither writes the settings nor rebuilds the list.
    if (order == sortOrder_)
        return;
    sortOrder_ = order;
    // Whether a row can be dragged depends on the sort order, so a drop target from the old order
    // must not stay outlined in the new one.
    reorderDropTargetID_.reset();
    ImageEditorBrushPresetPanelSettings::save(defaultsOf(viewModel_), order);
    reconcileSelection();
}

void ImageEditorBrushPresetManagerView::modelChanged()
{
    // Made ahead and not yet shown: nothing to draw for every change.
    if (!isVisible()) {
        catchUpTimer_.start();
        return;
    }
    // Most changes of the view model touch nothing the manager shows. An
    // open manager keeps its own layout and order.
    Seen now = seenNow();
    // With the old settings put back, a change in the preference store does not count as a
    // difference. seen_ also keeps the old settings, so a later catchUp() can still notice that
    // change.
    now.settings = seen_.settings;
    if (now == seen_)
        return;
    seen_ = std::move(now);
    const auto& custom = viewModel_.brush.customBrushPresets.get();
    const auto& favorites = viewModel_.brush.favoriteBrushPresetIDs.get();
    const auto& recents = viewModel_.brush.recentBrushPresetIDs.get();
    // The visible rows depend on these lists, so a change in them can leave the selection out of
    // step with the rows. reconcileSelection() ends in refresh(), which is why this branch
    // returns.
    if (custom != lastCustom_ || favorites != lastFavorites_ || recents != lastRecents_) {
        lastCustom_ = custom;
        lastFavorites_ = favorites;
        lastRecents_ = recents;
        reconcileSelection();
        return;
    }
    // The brush settings may have moved the checkmark.
    refresh();
}

// The visible presets are queried once and handed to both halves, so list and detail describe the
// same rows.
void ImageEditorBrushPresetManagerView::refresh()
{
    const std::vector<Preset> visible = visiblePresets();
    // This count covers the stored custom presets and ignores the filters. The next label sets
    // visible against all presets: if 3 of 40 pass the search, it gets 3 and 40.
    countLabel_->setText(L10n::format(QStringLiteral("imageEditor.brushPreset.count"),
                                      qint64(viewModel_.brush.customBrushPresets.get().size()), customPresetLimit));
    showingLabel_->setText(L10n::format(QStringLiteral("imageEditor.brushPreset.showingCount"), qint64(visible.size()),
                                        qint64(allBrushPresets(viewModel_).size())));
    sortMenuButton_->setText(title(sortOrder_));
    sortMenuButton_->setToolTip(title(sortOrder_));
    sortMenuButton_->setAccessibleDescription(title(sortOrder_));
    refreshList(visible);
    refreshDetail(visible);
}

void ImageEditorBrushPresetManagerView::refreshList(const std::vector<Preset>& visible)
{
    // Read before clear(), as the rows are rebuilt from nothing; the end of the method hands the
    // value back to the scroll bar, which clamps it to its range.
    const int scrolled = list_->verticalScrollBar() ? list_->verticalScrollBar()->value() : 0;
    list_->clear();
    if (visible.empty()) {
        auto* item = new QListWidgetItem(L10n::string(emptyStateKey()), list_);
        // Without flags the message cannot be selected, and as it carries no idRole data
        // showContextMenu() passes over it. Section headers work the same way.
        item->setFlags(Qt::NoItemFlags);
        return;
    }
    // Looked up once for all rows. The checkmark follows the brush settings, so it can sit on a
    // preset that is not selected.
    const std::optional<Preset> matching = matchingBrushPreset(viewModel_);
    const QColor accent = palette().color(QPalette::Highlight);
    const auto addSection = [&](const char* key, const std::vector<Preset>& presets) {
        if (presets.empty())
            return;
        // Grid tiles flow without section headers, which would take a tile.
        if (layout_ == ImageEditorBrushPresetPanelLayout::list) {
            auto* header = new QListWidgetItem(localized(key).toUpper(), list_);
            header->setFlags(Qt::NoItemFlags);
            QFont font = list_->font();
            font.setBold(true);
            // Two points below the list's font, but at least 7: 13 gives 11, while 8 would give 6
            // and is raised to 7. A font sized in pixels reports -1 and also ends at 7.
            font.setPointSizeF(std::max(7.0, font.pointSizeF() - 2));
            header->setFont(font);
        }
        for (const Preset& preset : presets) {
            QString text = preset.displayName();
            if (isBrushPresetFavorite(viewModel_, preset.id))
                text = QStringLiteral("★ ") + text;
            if (matching && matching->id == preset.id)
                text += QStringLiteral("  ✓");
            auto* item = new QListWidgetItem(text, list_);
            // List rows use a fixed 28, the same as the icon size set in applyLayoutMode(); grid
            // thumbnails follow the density.
            const double side = layout_ == ImageEditorBrushPresetPanelLayout::grid ? thumbnailSize(gridDensity_) : 28;
            item->setIcon(QIcon(QPixmap::fromImage(brushPresetThumbnail(preset, side, devicePixelRatioF()))));
            item->setData(idRole, preset.id);
            // Enabled but not selectable: the selection lives in selection_ and is painted below,
            // so Qt's own item selection must not run beside it.
            item->setFlags(Qt::ItemIsEnabled);
            // Other rows get no drop target data, which the delegate reads as false.
            if (ImageEditorBrushPresetReorderPolicy::canDrag(preset, collection_, sortOrder_)) {
                item->setToolTip(localized("imageEditor.brushPreset.reorderHelp"));
                item->setData(reorderIdentifierRole, QStringLiteral("image-editor-brush-preset-reorder-") + preset.id);
                // With no drop target the optional is empty and compares unequal to every id, so
                // the role is false.
                item->setData(dropTargetRole, reorderDropTargetID_ == preset.id);
            }
            // The height of 30 leaves 1 above and 1 below the 28 icon.
            if (layout_ == ImageEditorBrushPresetPanelLayout::list)
                item->setSizeHint(QSize(0, 30));
            if (selection_.selectedIDs.contains(preset.id)) {
                QColor fill = accent;
                fill.setAlphaF(0.72f);
                item->setBackground(fill);
                // The background colour tells a screen reader nothing, so the state is given as
                // text too.
                item->setData(Qt::AccessibleDescriptionRole, QStringLiteral("selected"));
            }
        }
    };
    switch (collection_) {
    case ImageEditorBrushPresetCollection::all: {
        // Splitting keeps the query's order inside each group, but built-in presets come before
        // custom ones whatever the sort order.
        std::vector<Preset> builtIn, custom;
        for (const Preset& preset : visible)
            (preset.isBuiltIn ? builtIn : custom).push_back(preset);
        addSection("imageEditor.brushPreset.builtInSection", builtIn);
        addSection("imageEditor.brushPreset.customSection", custom);
        break;
    }
    case ImageEditorBrushPresetCollection::favorites:
        addSection("imageEditor.brushPreset.favoriteSection", visible);
        break;
    case ImageEditorBrushPresetCollection::recent:
        addSection("imageEditor.brushPreset.recentSection", visible);
        break;
    }
    if (list_->verticalScrollBar())
        list_->verticalScrollBar()->setValue(scrolled);
}

// Chooses one of three pages: 2 for two or more selected presets, 1 for a single one, 0 when there
// is none to show. The numbers rely on the order in which the pages were added to detail_.
void ImageEditorBrushPresetManagerView::refreshDetail(const std::vector<Preset>& visible)
{
    // The selected ids that are also visible. With 5 selected, 3 of them visible and 2 of those
    // favorites, the title gets 5 and the favorite summary gets 2 and 3.
    std::vector<QString> selectedVisible;
    for (const Preset& preset : visible) {
        if (selection_.selectedIDs.contains(preset.id))
            selectedVisible.push_back(preset.id);
    }
    if (selection_.selectedIDs.size() >= 2) {
        const auto& favorites = viewModel_.brush.favoriteBrushPresetIDs.get();
        const auto favoriteCount = std::ranges::count_if(
            selectedVisible, [&](const QString& id) { return std::ranges::find(favorites, id) != favorites.end(); });
        const auto customIDs =
            presetQuery().selectedVisibleCustomPresetIDs(allBrushPresets(viewModel_), selection_.selectedIDs);
        multiTitle_->setText(L10n::format(QStringLiteral("imageEditor.brushPreset.multiSelectionTitle"),
                                          qint64(selection_.selectedIDs.size())));
        multiSummary_->setText(
            L10n::format(QStringLiteral("imageEditor.brushPreset.multiSelectionSummary"), qint64(customIDs.size())));
        multiFavoriteSummary_->setText(
            L10n::format(QStringLiteral("imageEditor.brushPreset.multiSelectionFavoriteSummary"), qint64(favoriteCount),
                         qint64(selectedVisible.size())));
        // On while some visible selected preset is not yet a favorite. With 2 of 3, both buttons
        // are on; with 3 of 3, only the second; with no visible ones 0 equals 0 and both are off.
        favoriteSelectedButton_->setEnabled(qsizetype(favoriteCount) != qsizetype(selectedVisible.size()));
        unfavoriteSelectedButton_->setEnabled(favoriteCount > 0);
        exportSelectedButton_->setEnabled(!customIDs.empty());
        detail_->setCurrentIndex(2);
        return;
    }
    std::optional<Preset> selected;
    // The search runs over all presets, not only the visible ones, so the pane does not depend on
    // the primary preset passing the filters.
    if (selection_.primaryID) {
        for (const Preset& preset : allBrushPresets(viewModel_)) {
            if (preset.id == *selection_.primaryID) {
                selected = preset;
                break;
            }
        }
    }
    if (!selected) {
        // The next preset shown then refills the name field, even if it is the same one as before.
        nameDraftPresetID_.reset();
        detail_->setCurrentIndex(0);
        return;
    }
    detailName_->setText(selected->displayName());
    detailThumbnail_->setPixmap(QPixmap::fromImage(brushPresetThumbnail(*selected, 82, devicePixelRatioF())));
    detailBadge_->setText(localized(selected->isBuiltIn ? "imageEditor.brushPreset.builtInBadge"
                                                        : "imageEditor.brushPreset.customBadge"));
    // Hardness is multiplied by 100 for display, so 0.756 shows as 76. Rounding takes halves away
    // from zero: a size of 12.5 shows as 13.
    detailSummary_->setText(L10n::format(QStringLiteral("imageEditor.brushPreset.managerSettingsSummary"),
                                         qint64(std::lround(selected->size)),
                                         qint64(std::lround(selected->hardness * 100)),
                                         qint64(std::lround(selected->flow)), qint64(std::lround(selected->spacing))));
    const auto& custom = viewModel_.brush.customBrushPresets.get();
    // Looked up in the stored list instead of relying on isBuiltIn, because the move buttons need
    // the position as well.
    const auto customEntry = std::ranges::find(custom, selected->id, &Preset::id);
    const bool isCustom = customEntry != custom.end();
    nameBlock_->setVisible(isCustom);
    for (QPushButton* button : {exportButton_, duplicateButton_, deleteButton_})
        button->setVisible(isCustom);
    if (isCustom) {
        // The position counts in the whole stored list, not among the visible rows. In a list of
        // 3, index 0 cannot move up, and index 2 cannot move down because 2 + 1 is not below 3.
        const qint64 index = customEntry - custom.begin();
        moveUpButton_->setEnabled(index > 0);
        moveDownButton_->setEnabled(index + 1 < qint64(custom.size()));
    }
    // The field is refilled only when the draft belongs to another preset, so a refresh while the
    // user types keeps the text. An empty draft id differs from every id, which is how a reset
    // forces a refill.
    if (nameDraftPresetID_ != selected->id) {
        nameDraftPresetID_ = selected->id;
        nameField_->setText(selected->displayName());
    }
    const bool favorite = isBrushPresetFavorite(viewModel_, selected->id);
    favoriteButton_->setText(
        localized(favorite ? "imageEditor.action.brushPresetUnfavorite" : "imageEditor.action.brushPresetFavorite"));
    detail_->setCurrentIndex(1);
}

// The enabled states hold for the moment of filling, but the actions query the visible presets
// again when triggered, so they act on the rows of that moment.
void ImageEditorBrushPresetManagerView::fillSelectionMenu()
{
    QMenu* menu = selectionMenuButton_->menu();
    menu->clear();
    const std::vector<QString> visible = idsOf(visiblePresets());
    const std::set<QString> visibleSet(visible.begin(), visible.end());
    QAction* all = menu->addAction(localized("imageEditor.action.brushPresetSelectAllVisible"), this,
                                   [this] { storeSelection(selection_.selectingAll(idsOf(visiblePresets()))); });
    // Off once the selection equals the visible set. A selection that also holds hidden ids
    // differs from it, so the action stays on.
    all->setEnabled(!visible.empty() && selection_.selectedIDs != visibleSet);
    QAction* none = menu->addAction(localized("imageEditor.action.brushPresetDeselectAll"), this,
                                    [this] { storeSelection(Selection::empty()); });
    none->setEnabled(!selection_.selectedIDs.empty());
    QAction* invert = menu->addAction(localized("imageEditor.action.brushPresetInvertVisibleSelection"), this,
                                      [this] { storeSelection(selection_.inverting(idsOf(visiblePresets()))); });
    invert->setEnabled(!visible.empty());
}

// The check marks show sortOrder_ at the time of filling; setSortOrder() does not touch them, so
// they are renewed only by filling the menu again.
void ImageEditorBrushPresetManagerView::fillSortMenu()
{
    QMenu* menu = sortMenuButton_->menu();
    menu->clear();
    for (const auto order : allCases<ImageEditorBrushPresetSortOrder>()) {
        QAction* action = menu->addAction(title(order), this, [this, order] { setSortOrder(order); });
        action->setCheckable(true);
        action->setChecked(order == sortOrder_);
    }
}

void ImageEditorBrushPresetManagerView::fillDensityMenu()
{
    QMenu* menu = densityMenuButton_->menu();
    menu->clear();
    for (const auto density : allCases<ImageEditorBrushPresetGridDensity>()) {
        QAction* action = menu->addAction(title(density), this, [this, density] {
            if (density == gridDensity_)
                return;
            // Set before applyLayout(), which reads it for both tile and thumbnail size. Density
            // affects neither which presets show nor their order, so the selection needs no
            // reconciling.
            gridDensity_ = density;
            ImageEditorBrushPresetPanelSettings::save(defaultsOf(viewModel_), density);
            applyLayout();
        });
        action->setCheckable(true);
        action->setChecked(density == gridDensity_);
    }
}

// The grid is the same list in icon mode: tiles sized by the density, the
// column's width shared among its columns. The selection does not change.
void ImageEditorBrushPresetManagerView::applyLayout()
{
    applyLayoutMode();
    if (detail_) // not while the panel is being built
        refresh();
}

// Changes the view's mode but not its rows. Their icons and size hints depend on the layout too,
// so a refresh has to follow once the panel is built.
void ImageEditorBrushPresetManagerView::applyLayoutMode()
{
    const bool grid = layout_ == ImageEditorBrushPresetPanelLayout::grid;
    densityMenuButton_->setVisible(grid);
    densityMenuButton_->setText(title(gridDensity_));
    densityMenuButton_->setToolTip(title(gridDensity_));
    if (grid) {
        const int thumbnail = int(thumbnailSize(gridDensity_));
        const int columns = columnCount(gridDensity_);
        // The column is 280 wide: what is left inside its margins, the
        // list's frame and its scroll bar is shared among the columns.
        constexpr int listInnerWidth = 232;
        // Integer division rounds down, so the tiles together never exceed the inner width: 3
        // columns would give 77 each, 231 in all. The column count must not be zero.
        const int width = listInnerWidth / columns;
        list_->setViewMode(QListView::IconMode);
        list_->setFlow(QListView::LeftToRight);
        list_->setWrapping(true);
        list_->setResizeMode(QListView::Adjust);
        // Icon mode lets the user move items freely by default; Static keeps the tiles in their
        // order.
        list_->setMovement(QListView::Static);
        list_->setIconSize(QSize(thumbnail, thumbnail));
        list_->setGridSize(QSize(width, int(tileMinimumHeight(gridDensity_))));
    } else {
        list_->setViewMode(QListView::ListMode);
        list_->setFlow(QListView::TopToBottom);
        list_->setWrapping(false);
        list_->setIconSize(QSize(28, 28));
        // An empty size turns the grid off, so the size hints of the rows count again after a
        // switch back from tiles.
        list_->setGridSize(QSize());
    }
}

void ImageEditorBrushPresetManagerView::showContextMenu(const QPoint& position)
{
    QListWidgetItem* item = list_->itemAt(position);
    const QString id = item ? item->data(idRole).toString() : QString();
    // Empty space, section headers and the empty state message have no id and so get no menu.
    if (id.isEmpty())
        return;
    QMenu menu(this);
    fillContextMenu(menu, id);
    // The menu stays empty if the id is no longer among the presets. The position is in viewport
    // coordinates, as itemAt() takes it, so it is mapped from the viewport and not from the list.
    if (!menu.isEmpty())
        menu.exec(list_->viewport()->mapToGlobal(position));
}

// Adds apply and favorite for any known preset, and the editing actions only for a custom one. An
// unknown id adds nothing, which the caller has to check for.
void ImageEditorBrushPresetManagerView::fillContextMenu(QMenu& menu, const QString& id)
{
    std::optional<Preset> preset;
    for (const Preset& each : allBrushPresets(viewModel_)) {
        if (each.id == id)
            preset = each;
    }
    if (!preset)
        return;
    // The preset is copied into the action, because the action runs after this method has returned
    // and its locals are gone.
    menu.addAction(localized("imageEditor.action.brushPresetApply"), this, [this, p = *preset] {
        selectOnly(p.id);
        applyBrushPreset(viewModel_, p);
    });
    const bool favorite = isBrushPresetFavorite(viewModel_, id);
    menu.addAction(
        localized(favorite ? "imageEditor.action.brushPresetUnfavorite" : "imageEditor.action.brushPresetFavorite"),
        this, [this, id] { toggleBrushPresetFavorite(viewModel_, id); });
    const auto& custom = viewModel_.brush.customBrushPresets.get();
    const auto found = std::ranges::find(custom, id, &Preset::id);
    // The flag alone is not enough, as the move actions need a position in the stored list.
    if (!preset->isBuiltIn && found != custom.end()) {
        const qint64 index = found - custom.begin();
        // Takes the target position, worked out from the index at the time of filling: from index
        // 2, up asks for 1 and down for 3. A move that reports failure leaves the selection alone.
        const auto move = [this, id](qint64 destination) {
            if (moveBrushPreset(viewModel_, id, destination))
                selectOnly(id);
        };
        menu.addSeparator();
        QAction* rename =
            menu.addAction(localized("imageEditor.action.brushPresetRename"), this, [this, id] { beginRename(id); });
        rename->setObjectName(QStringLiteral("image-editor-brush-preset-context-rename"));
        QAction* update = menu.addAction(localized("imageEditor.action.brushPresetUpdate"), this, [this, id] {
            selectOnly(id);
            updateCustomBrushPreset(viewModel_, id);
        });
        update->setObjectName(QStringLiteral("image-editor-brush-preset-context-update"));
        QAction* duplicate = menu.addAction(localized("imageEditor.action.brushPresetDuplicate"), this,
                                            [this, id] { duplicatePresetAndSelect(id); });
        duplicate->setObjectName(QStringLiteral("image-editor-brush-preset-context-duplicate"));
        menu.addSeparator();
        QAction* up =
            menu.addAction(localized("imageEditor.action.brushPresetMoveUp"), this, [move, index] { move(index - 1); });
        up->setObjectName(QStringLiteral("image-editor-brush-preset-context-move-up"));
        up->setEnabled(index > 0);
        QAction* down = menu.addAction(localized("imageEditor.action.brushPresetMoveDown"), this,
                                       [move, index] { move(index + 1); });
        down->setObjectName(QStringLiteral("image-editor-brush-preset-context-move-down"));
        down->setEnabled(index + 1 < qint64(custom.size()));
        menu.addSeparator();
        menu.addAction(localized("imageEditor.action.brushPresetExport"), this,
                       [this, id] { exportBrushPresets(viewModel_, std::vector<QString>{id}); });
        QAction* remove = menu.addAction(localized("imageEditor.action.brushPresetDelete"), this,
                                         [this, id] { deleteBrushPreset(viewModel_, id); });
        remove->setObjectName(QStringLiteral("image-editor-brush-preset-context-delete"));
    }
}

void ImageEditorBrushPresetManagerView::commitRename()
{
    // If the rename is refused, the draft id stays set and the typed text remains in the field.
    if (selection_.primaryID && renameBrushPreset(viewModel_, *selection_.primaryID, nameField_->text())) {
        nameDraftPresetID_.reset(); // refilled with the stored, trimmed name
        // Must follow the reset: with the draft id still set, refreshDetail() would keep the typed
        // text.
        refresh();
    }
}

// The name field is also the timer's context object, so the focus step is dropped if the field is
// destroyed before the timer fires.
void ImageEditorBrushPresetManagerView::beginRename(const QString& id)
{
    selectOnly(id);
    // After the pane has been filled for the preset, on the next turn.
    QTimer::singleShot(0, nameField_, [field = nameField_] {
        field->setFocus(Qt::OtherFocusReason);
        field->selectAll();
    });
}

void ImageEditorBrushPresetManagerView::duplicatePresetAndSelect(const QString& id)
{
    // Without a copy the current selection stays as it is.
    if (const std::optional<Preset> copy = duplicateBrushPreset(viewModel_, id, false))
        selectOnly(copy->id);
}

// The model call only toggles, so the present state is tested first. Without the test, marking two
// presets of which one is already a favorite would unmark that one.
void ImageEditorBrushPresetManagerView::setFavorite(const std::vector<QString>& ids, bool favorite)
{
    for (const QString& id : ids) {
        if (isBrushPresetFavorite(viewModel_, id) != favorite)
            toggleBrushPresetFavorite(viewModel_, id);
    }
}

void registerBrushPresetManagerSheetContent()
{
    installBrushPresetLibraryPrompts();
    // The first callback makes the panel and the second brings an existing one up to date. The
    // second casts without a check, so it must be given only widgets made by the first.
    ImageEditorViewSheets::setContentFactory(
        ImageEditorViewSheets::Sheet::brushPresetManager,
        [](ImageEditorView& view, QWidget* parent) -> QWidget* {
            // The panel keeps a reference to the view model, which therefore has to outlive it.
            return new ImageEditorBrushPresetManagerView(view.viewModel(), parent);
        },
        [](QWidget& content) { static_cast<ImageEditorBrushPresetManagerView&>(content).catchUp(); });
}

} // namespace nilt
