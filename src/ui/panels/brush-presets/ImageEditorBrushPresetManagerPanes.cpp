/*
 * Builds the brush preset manager's widgets: a header, a browser column, a detail pane and a bar
 * of library commands. User input is wired here to small handlers that change the view's state,
 * such as scope, collection, layout and selection, or call the preset functions on the view model.
 * Handlers look up the selected preset by id when they run, so they act on the library as it is at
 * that moment. Filter changes go through reconcileSelection, and menus whose entries depend on
 * state are refilled just before they open. Widgets that need later updates are kept in members,
 * while fixed labels and layouts are left to their Qt parents.
 */
#include "ui/panels/brush-presets/ImageEditorBrushPresetManagerView.h"

#include "editor/ImageEditorViewModel.h"
#include "paint/ImageEditorBrushPresetManager.h"
#include "paint/ImageEditorBrushPresetRenaming.h"
#include "paint/ImageEditorBrushPresets.h"
#include "platform/L10n.h"
#include "platform/UserDefaults.h"
#include "ui/panels/brush-presets/ImageEditorBrushPresetManagerSupport.h"
#include "ui/panels/brush-presets/ImageEditorBrushPresetThumbnail.h"
#include "ui/workspace/ImageEditorView.h"
#include "ui/workspace/ImageEditorViewSheets.h"
#include "workspace/ImageEditorTheme.h"

#include <QButtonGroup>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QDialog>
#include <QFrame>
#include <QGuiApplication>
#include <QIcon>
#include <QPixmap>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace nilt {

using namespace brushPresetManager;

// The widgets of the manager, built once; refresh() fills them.

QWidget* ImageEditorBrushPresetManagerView::makeHeader()
{
    auto* header = new QWidget(this);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(16, 16, 16, 16);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(3);
    auto* title = new QLabel(localized("imageEditor.brushPreset.managerTitle"), header);
    QFont titleFont = title->font();
    titleFont.setPointSize(16);
    titleFont.setBold(true);
    title->setFont(titleFont);
    auto* subtitle = new QLabel(localized("imageEditor.brushPreset.managerSubtitle"), header);
    subtitle->setStyleSheet(secondaryStyle());
    titles->addWidget(title);
    titles->addWidget(subtitle);
    row->addLayout(titles);
    row->addStretch();
    // Kept in a member and left empty here, because the count changes with the library while the
    // two titles beside it do not.
    countLabel_ = new QLabel(header);
    countLabel_->setObjectName(QStringLiteral("image-editor-brush-preset-count"));
    countLabel_->setStyleSheet(secondaryStyle());
    row->addWidget(countLabel_);
    return header;
}

QWidget* ImageEditorBrushPresetManagerView::makeSegments(QButtonGroup*& group, const QString& identifier,
                                                         const QStringList& titles, int current)
{
    // Builds a row of exclusive toggle buttons that acts as one segmented control. The caller's
    // group pointer is set here, so callers can connect to the group only after this returns.
    auto* segments = new QWidget(this);
    segments->setObjectName(identifier);
    auto* row = new QHBoxLayout(segments);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // The group is a child of the segments widget and is destroyed with it, so the member that
    // receives the pointer does not own it.
    group = new QButtonGroup(segments);
    group->setExclusive(true);
    for (int i = 0; i < titles.size(); ++i) {
        auto* button = new QToolButton(segments);
        button->setText(titles[i]);
        button->setCheckable(true);
        // Checking a button in code does not emit idClicked. The caller's state must therefore
        // already match current, or the control and the state disagree until the first click.
        button->setChecked(i == current);
        // Without focus, a click on a segment leaves the keyboard where it was, for example in the
        // search field.
        button->setFocusPolicy(Qt::NoFocus);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // The button's id is its position in titles. Callers cast that id back to an enum, so a
        // click on the second title gives id 1 and selects the case with value 1.
        group->addButton(button, i);
        row->addWidget(button);
    }
    return segments;
}

QWidget* ImageEditorBrushPresetManagerView::makeBrowserColumn()
{
    auto* column = new QWidget(this);
    // A plain child widget does not paint its own background, so without this the darker palette
    // below would not show.
    column->setAutoFillBackground(true);
    QPalette palette = column->palette();
    // A factor of 115 divides the colour's brightness by 1.15, so a value of 200 becomes about
    // 173. The column stays slightly darker than the window in both light and dark themes.
    palette.setColor(QPalette::Window, palette.color(QPalette::Window).darker(115));
    column->setPalette(palette);
    auto* stack = new QVBoxLayout(column);
    stack->setContentsMargins(10, 10, 10, 10);
    stack->setSpacing(8);

    searchField_ = new QLineEdit(column);
    searchField_->setObjectName(QStringLiteral("image-editor-brush-preset-search"));
    searchField_->setPlaceholderText(localized("imageEditor.brushPreset.searchPlaceholder"));
    searchField_->setToolTip(localized("imageEditor.brushPreset.searchHelp"));
    searchField_->setClearButtonEnabled(true);
    // textChanged also fires for the clear button and for text set in code, so each change of the
    // search text passes through reconcileSelection.
    connect(searchField_, &QLineEdit::textChanged, this, [this] { reconcileSelection(); });
    stack->addWidget(searchField_);

    QStringList scopeTitles;
    // Titles are added in the order of allCases, and the handler below casts the index straight to
    // the enum. The enum values must therefore run from 0 in that same order, or a click would
    // pick another scope than the one shown.
    for (const auto scope : allCases<ImageEditorBrushPresetScope>())
        scopeTitles << title(scope);
    stack->addWidget(makeSegments(scopeGroup_, QStringLiteral("image-editor-brush-preset-scope"), scopeTitles, 0));
    connect(scopeGroup_, &QButtonGroup::idClicked, this, [this](int index) {
        // The new scope has to be stored first, so that reconcileSelection works with the filter
        // the user just chose.
        scope_ = static_cast<ImageEditorBrushPresetScope>(index);
        reconcileSelection();
    });

    QStringList collectionTitles;
    for (const auto collection : allCases<ImageEditorBrushPresetCollection>())
        collectionTitles << title(collection);
    stack->addWidget(
        makeSegments(collectionGroup_, QStringLiteral("image-editor-brush-preset-collection"), collectionTitles, 0));
    connect(collectionGroup_, &QButtonGroup::idClicked, this, [this](int index) {
        collection_ = static_cast<ImageEditorBrushPresetCollection>(index);
        // The drop target belongs to the list as it was shown before the switch, and canDragPreset
        // depends on the collection, so the old target is dropped before the selection is
        // reconciled.
        reorderDropTargetID_.reset();
        reconcileSelection();
    });

    list_ = new QListWidget(column);
    list_->setObjectName(QStringLiteral("image-editor-brush-preset-list"));
    // The manager keeps its own selection; the list only draws it.
    list_->setSelectionMode(QAbstractItemView::NoSelection);
    list_->setFocusPolicy(Qt::NoFocus);
    list_->setContextMenuPolicy(Qt::CustomContextMenu);
    list_->setSpacing(1);
    list_->setIconSize(QSize(28, 28));
    // Since the list has no selection of its own, clicks are turned into selection changes by
    // clickPreset. The modifiers held at the click are passed along, and rows without an id are
    // ignored.
    connect(list_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        const QString id = item->data(idRole).toString();
        if (!id.isEmpty())
            clickPreset(id, QGuiApplication::keyboardModifiers());
    });
    connect(list_, &QListWidget::customContextMenuRequested, this, &ImageEditorBrushPresetManagerView::showContextMenu);
    // Reorder drags start and end on the list's surface; library files
    // dropped there pass on to the manager.
    list_->viewport()->setAcceptDrops(true);
    // An item view receives its mouse and drag events on the viewport, not on the list widget, so
    // the filter has to be installed there. eventFilter compares against this same object.
    list_->viewport()->installEventFilter(this);
    list_->setItemDelegate(makeReorderDropDelegate(list_));
    stack->addWidget(list_, 1);

    auto* footer = new QHBoxLayout;
    footer->setSpacing(8);
    showingLabel_ = new QLabel(column);
    showingLabel_->setObjectName(QStringLiteral("image-editor-brush-preset-showing"));
    showingLabel_->setStyleSheet(secondaryStyle());
    // The label gets a row of its own above the footer, so the footer's width is left to the menus
    // and the layout switch.
    stack->addWidget(showingLabel_);
    selectionMenuButton_ = new QToolButton(column);
    selectionMenuButton_->setObjectName(QStringLiteral("image-editor-brush-preset-selection-menu"));
    selectionMenuButton_->setText(localized("imageEditor.action.brushPresetSelectionMenu"));
    selectionMenuButton_->setToolTip(selectionMenuButton_->text());
    selectionMenuButton_->setPopupMode(QToolButton::InstantPopup);
    selectionMenuButton_->setFocusPolicy(Qt::NoFocus);
    // The button needs a menu from the start for InstantPopup to have something to open, but it
    // stays empty here. It is filled on aboutToShow, so its entries reflect the selection at the
    // time of opening; the sort and density menus work the same way.
    selectionMenuButton_->setMenu(new QMenu(selectionMenuButton_));
    connect(selectionMenuButton_->menu(), &QMenu::aboutToShow, this, [this] { fillSelectionMenu(); });
    footer->addWidget(selectionMenuButton_);
    sortMenuButton_ = new QToolButton(column);
    sortMenuButton_->setObjectName(QStringLiteral("image-editor-brush-preset-sort"));
    sortMenuButton_->setPopupMode(QToolButton::InstantPopup);
    sortMenuButton_->setFocusPolicy(Qt::NoFocus);
    sortMenuButton_->setAccessibleName(localized("imageEditor.brushPreset.sortLabel"));
    sortMenuButton_->setMenu(new QMenu(sortMenuButton_));
    connect(sortMenuButton_->menu(), &QMenu::aboutToShow, this, [this] { fillSortMenu(); });
    footer->addWidget(sortMenuButton_);
    densityMenuButton_ = new QToolButton(column);
    densityMenuButton_->setObjectName(QStringLiteral("image-editor-brush-preset-grid-density"));
    densityMenuButton_->setPopupMode(QToolButton::InstantPopup);
    densityMenuButton_->setFocusPolicy(Qt::NoFocus);
    densityMenuButton_->setMenu(new QMenu(densityMenuButton_));
    connect(densityMenuButton_->menu(), &QMenu::aboutToShow, this, [this] { fillDensityMenu(); });
    footer->addWidget(densityMenuButton_);
    QStringList layoutTitles;
    for (const auto layout : allCases<ImageEditorBrushPresetPanelLayout>())
        layoutTitles << title(layout);
    // Starts on the current layout_ rather than on index 0, unlike the scope and collection
    // controls.
    footer->addWidget(makeSegments(layoutGroup_, QStringLiteral("image-editor-brush-preset-layout"), layoutTitles,
                                   int(std::to_underlying(layout_))));
    connect(layoutGroup_, &QButtonGroup::idClicked, this, [this](int index) {
        const auto layout = static_cast<ImageEditorBrushPresetPanelLayout>(index);
        // Clicking the segment that is already checked still emits idClicked. Returning here
        // avoids writing the same setting and laying out the list again.
        if (layout == layout_)
            return;
        layout_ = layout;
        ImageEditorBrushPresetPanelSettings::save(defaultsOf(viewModel_), layout);
        applyLayout();
    });
    stack->addLayout(footer);
    // The layout handler runs only on clicks, so the first layout has to be applied by hand. It
    // comes last, when the list, the menus and the layout control all exist.
    applyLayout();
    return column;
}

QWidget* ImageEditorBrushPresetManagerView::makeDetailPane()
{
    // The pages are added in a fixed order: index 0 is the empty message, 1 the single preset and
    // 2 the multiple selection. A page inserted between them would shift the later indexes.
    detail_ = new QStackedWidget(this);
    detail_->setObjectName(QStringLiteral("image-editor-brush-preset-detail"));

    auto* empty = new QLabel(localized("imageEditor.brushPreset.managerEmpty"), detail_);
    empty->setObjectName(QStringLiteral("image-editor-brush-preset-empty-detail"));
    empty->setAlignment(Qt::AlignCenter);
    empty->setStyleSheet(secondaryStyle());
    detail_->addWidget(empty);

    auto* one = new QWidget(detail_);
    auto* oneColumn = new QVBoxLayout(one);
    oneColumn->setContentsMargins(16, 16, 16, 16);
    oneColumn->setSpacing(14);
    auto* heading = new QHBoxLayout;
    heading->setSpacing(12);
    detailThumbnail_ = new QLabel(one);
    detailThumbnail_->setObjectName(QStringLiteral("image-editor-brush-preset-detail-thumbnail"));
    detailThumbnail_->setFixedSize(82, 82);
    heading->addWidget(detailThumbnail_);
    auto* names = new QVBoxLayout;
    names->setSpacing(5);
    heading->addLayout(names, 1);
    detailName_ = new QLabel(one);
    detailName_->setObjectName(QStringLiteral("image-editor-brush-preset-detail-name"));
    QFont nameFont = detailName_->font();
    nameFont.setPointSize(14);
    nameFont.setBold(true);
    detailName_->setFont(nameFont);
    // Wrapping lets a long name grow downwards instead of forcing the pane wider.
    detailName_->setWordWrap(true);
    detailBadge_ = new QLabel(one);
    detailBadge_->setStyleSheet(secondaryStyle());
    detailSummary_ = new QLabel(one);
    detailSummary_->setObjectName(QStringLiteral("image-editor-brush-preset-detail-summary"));
    names->addStretch();
    names->addWidget(detailName_);
    names->addWidget(detailBadge_);
    names->addStretch();
    oneColumn->addLayout(heading);
    // The name field and the order row share one container, so they can be shown or hidden
    // together without touching the rest of the page.
    nameBlock_ = new QWidget(one);
    auto* customColumn = new QVBoxLayout(nameBlock_);
    customColumn->setContentsMargins(0, 0, 0, 0);
    customColumn->setSpacing(8);
    auto* nameTitle = new QLabel(localized("imageEditor.brushPreset.name"), nameBlock_);
    QFont nameTitleFont = nameTitle->font();
    nameTitleFont.setBold(true);
    nameTitle->setFont(nameTitleFont);
    customColumn->addWidget(nameTitle);
    auto* nameRow = new QHBoxLayout;
    nameRow->setSpacing(8);
    customColumn->addLayout(nameRow);
    nameField_ = new QLineEdit(nameBlock_);
    nameField_->setObjectName(QStringLiteral("image-editor-brush-preset-manager-name-field"));
    nameField_->setPlaceholderText(localized("imageEditor.brushPreset.namePlaceholder"));
    // Limits only the length of what is typed. Whether the text is usable as a name is decided
    // separately by sanitizedName.
    nameField_->setMaxLength(int(Preset::maximumNameLength));
    renameButton_ = new QPushButton(localized("imageEditor.action.brushPresetRename"), nameBlock_);
    renameButton_->setObjectName(QStringLiteral("image-editor-brush-preset-manager-rename"));
    renameButton_->setFocusPolicy(Qt::NoFocus);
    // Return and the button share one path. Return reaches commitRename even while the button is
    // disabled, so commitRename cannot rely on the button having checked the text.
    connect(nameField_, &QLineEdit::returnPressed, this, &ImageEditorBrushPresetManagerView::commitRename);
    connect(renameButton_, &QPushButton::clicked, this, &ImageEditorBrushPresetManagerView::commitRename);
    // The button follows the text on each change, including text set in code when another preset
    // is shown. It is enabled only if sanitizedName yields a name.
    connect(nameField_, &QLineEdit::textChanged, this,
            [this](const QString& text) { renameButton_->setEnabled(Preset::sanitizedName(text).has_value()); });
    nameRow->addWidget(nameField_, 1);
    nameRow->addWidget(renameButton_);
    // The order row: moves keep the manager's selection as it is.
    auto* orderRow = new QHBoxLayout;
    orderRow->setSpacing(8);
    // Shared setup for the pane's command buttons. Turning autoDefault off keeps them from
    // becoming the dialog's default button, so Return does not trigger a move or a delete.
    const auto paneButton = [](const char* key, const char* identifier, QWidget* parent) {
        auto* button = new QPushButton(localized(key), parent);
        button->setObjectName(QString::fromLatin1(identifier));
        button->setFocusPolicy(Qt::NoFocus);
        button->setAutoDefault(false);
        return button;
    };
    moveUpButton_ =
        paneButton("imageEditor.action.brushPresetMoveUp", "image-editor-brush-preset-detail-move-up", nameBlock_);
    moveDownButton_ =
        paneButton("imageEditor.action.brushPresetMoveDown", "image-editor-brush-preset-detail-move-down", nameBlock_);
    updateButton_ =
        paneButton("imageEditor.action.brushPresetUpdate", "image-editor-brush-preset-detail-update", nameBlock_);
    // Moves the primary preset by one place, using its position in the custom list and not its row
    // in the filtered list. At index 2, a step of -1 asks for index 1 and a step of 1 asks for
    // index 3. A preset that is not in the custom list, such as a built-in one, is left alone.
    const auto moveBy = [this](qint64 step) {
        if (!selection_.primaryID)
            return;
        const auto& custom = viewModel_.brush.customBrushPresets.get();
        const auto found = std::ranges::find(custom, *selection_.primaryID, &Preset::id);
        if (found != custom.end())
            moveBrushPreset(viewModel_, *selection_.primaryID, qint64(found - custom.begin()) + step);
    };
    connect(moveUpButton_, &QPushButton::clicked, this, [moveBy] { moveBy(-1); });
    connect(moveDownButton_, &QPushButton::clicked, this, [moveBy] { moveBy(1); });
    connect(updateButton_, &QPushButton::clicked, this, [this] {
        if (selection_.primaryID)
            updateCustomBrushPreset(viewModel_, *selection_.primaryID);
    });
    orderRow->addWidget(moveUpButton_);
    orderRow->addWidget(moveDownButton_);
    orderRow->addWidget(updateButton_);
    orderRow->addStretch();
    customColumn->addLayout(orderRow);
    oneColumn->addWidget(nameBlock_);
    oneColumn->addWidget(divider(Qt::Horizontal, one));
    oneColumn->addWidget(detailSummary_);
    oneColumn->addStretch();
    auto* commands = new QHBoxLayout;
    commands->setSpacing(8);
    applyButton_ = new QPushButton(localized("imageEditor.action.brushPresetApply"), one);
    applyButton_->setObjectName(QStringLiteral("image-editor-brush-preset-apply"));
    applyButton_->setFocusPolicy(Qt::NoFocus);
    // Searches the built-in and custom presets together, because either kind can be applied. The
    // lookup happens at the click, so a preset that was edited since it was selected is applied
    // with its present values, and an id that no longer exists does nothing.
    connect(applyButton_, &QPushButton::clicked, this, [this] {
        if (!selection_.primaryID)
            return;
        for (const Preset& preset : allBrushPresets(viewModel_)) {
            if (preset.id == *selection_.primaryID) {
                applyBrushPreset(viewModel_, preset);
                break;
            }
        }
    });
    favoriteButton_ = new QPushButton(one);
    favoriteButton_->setObjectName(QStringLiteral("image-editor-brush-preset-detail-favorite"));
    favoriteButton_->setFocusPolicy(Qt::NoFocus);
    connect(favoriteButton_, &QPushButton::clicked, this, [this] {
        if (selection_.primaryID)
            toggleBrushPresetFavorite(viewModel_, *selection_.primaryID);
    });
    commands->addWidget(favoriteButton_);
    commands->addWidget(applyButton_);
    commands->addStretch();
    // A custom preset's own commands; built-in presets have none of them.
    exportButton_ = paneButton("imageEditor.action.brushPresetExport", "image-editor-brush-preset-detail-export", one);
    duplicateButton_ =
        paneButton("imageEditor.action.brushPresetDuplicate", "image-editor-brush-preset-detail-duplicate", one);
    deleteButton_ = paneButton("imageEditor.action.brushPresetDelete", "image-editor-brush-preset-detail-delete", one);
    // Passes a list holding one id. The explicit list matters because exportBrushPresets also
    // accepts nullopt, which the export menu uses for exporting everything.
    connect(exportButton_, &QPushButton::clicked, this, [this] {
        if (selection_.primaryID)
            exportBrushPresets(viewModel_, std::vector<QString>{*selection_.primaryID});
    });
    connect(duplicateButton_, &QPushButton::clicked, this, [this] {
        if (selection_.primaryID)
            duplicatePresetAndSelect(*selection_.primaryID);
    });
    connect(deleteButton_, &QPushButton::clicked, this, [this] {
        if (selection_.primaryID)
            deleteBrushPreset(viewModel_, *selection_.primaryID);
    });
    // On a row of their own, so no label is cut at the sheet's least width.
    auto* customCommands = new QHBoxLayout;
    customCommands->setSpacing(8);
    customCommands->addWidget(exportButton_);
    customCommands->addWidget(duplicateButton_);
    customCommands->addWidget(deleteButton_);
    customCommands->addStretch();
    oneColumn->addLayout(commands);
    oneColumn->addLayout(customCommands);
    detail_->addWidget(one);

    auto* many = new QWidget(detail_);
    many->setObjectName(QStringLiteral("image-editor-brush-preset-multi-selection"));
    auto* manyColumn = new QVBoxLayout(many);
    manyColumn->setContentsMargins(16, 16, 16, 16);
    manyColumn->setSpacing(14);
    multiTitle_ = new QLabel(many);
    QFont multiFont = multiTitle_->font();
    multiFont.setPointSize(15);
    multiFont.setBold(true);
    multiTitle_->setFont(multiFont);
    multiSummary_ = new QLabel(many);
    multiSummary_->setStyleSheet(secondaryStyle());
    multiFavoriteSummary_ = new QLabel(many);
    multiFavoriteSummary_->setStyleSheet(secondaryStyle());
    manyColumn->addWidget(multiTitle_);
    manyColumn->addWidget(multiSummary_);
    manyColumn->addWidget(multiFavoriteSummary_);
    manyColumn->addStretch();
    auto* favorites = new QHBoxLayout;
    favorites->setSpacing(8);
    favoriteSelectedButton_ = new QPushButton(localized("imageEditor.action.brushPresetFavoriteSelected"), many);
    favoriteSelectedButton_->setObjectName(QStringLiteral("image-editor-brush-preset-favorite-selected"));
    unfavoriteSelectedButton_ = new QPushButton(localized("imageEditor.action.brushPresetUnfavoriteSelected"), many);
    unfavoriteSelectedButton_->setObjectName(QStringLiteral("image-editor-brush-preset-unfavorite-selected"));
    exportSelectedButton_ = new QPushButton(localized("imageEditor.action.brushPresetExportSelected"), many);
    exportSelectedButton_->setObjectName(QStringLiteral("image-editor-brush-preset-export-selected"));
    for (QPushButton* button : {favoriteSelectedButton_, unfavoriteSelectedButton_, exportSelectedButton_})
        button->setFocusPolicy(Qt::NoFocus);
    // Collects the selected presets that the current filters show, in list order. With A, B and C
    // selected and C, A and D visible, the result is C, A. The lambda holds only this, so copies
    // of it in the handlers still compute the ids at each click.
    const auto selectedVisibleIDs = [this] {
        std::vector<QString> ids;
        for (const Preset& preset : visiblePresets()) {
            if (selection_.selectedIDs.contains(preset.id))
                ids.push_back(preset.id);
        }
        return ids;
    };
    // Both buttons pass the wanted state instead of toggling. In a selection that mixes favorites
    // and others, a toggle would only swap the two groups.
    connect(favoriteSelectedButton_, &QPushButton::clicked, this,
            [this, selectedVisibleIDs] { setFavorite(selectedVisibleIDs(), true); });
    connect(unfavoriteSelectedButton_, &QPushButton::clicked, this,
            [this, selectedVisibleIDs] { setFavorite(selectedVisibleIDs(), false); });
    // Uses the same query as the selected entry of the export menu, so both commands export the
    // same presets. An empty result stops here, before any export is started.
    connect(exportSelectedButton_, &QPushButton::clicked, this, [this] {
        const std::vector<QString> ids =
            presetQuery().selectedVisibleCustomPresetIDs(allBrushPresets(viewModel_), selection_.selectedIDs);
        if (!ids.empty())
            exportBrushPresets(viewModel_, ids);
    });
    favorites->addWidget(favoriteSelectedButton_);
    favorites->addWidget(unfavoriteSelectedButton_);
    favorites->addStretch();
    manyColumn->addLayout(favorites);
    manyColumn->addWidget(exportSelectedButton_, 0, Qt::AlignLeft);
    detail_->addWidget(many);
    return detail_;
}

QWidget* ImageEditorBrushPresetManagerView::makeActionBar()
{
    auto* bar = new QWidget(this);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(8);

    auto* create = new QPushButton(localized("imageEditor.action.brushPresetCreate"), bar);
    create->setObjectName(QStringLiteral("image-editor-brush-preset-create"));
    create->setFocusPolicy(Qt::NoFocus);
    connect(create, &QPushButton::clicked, this, [this] {
        // Success is detected by comparing the list's size before and after. If it grows from 4 to
        // 5, the new preset is taken from the back, which relies on new presets being appended.
        const std::size_t before = viewModel_.brush.customBrushPresets.get().size();
        createBrushPreset(viewModel_);
        // Refused at the limit: the selection stays.
        if (viewModel_.brush.customBrushPresets.get().size() > before)
            selectOnly(viewModel_.brush.customBrushPresets.get().back().id);
    });
    row->addWidget(create);

    // Makes a button that opens its menu on a plain click. The menu is a child of the button and
    // is destroyed with it.
    const auto menuButton = [bar](const char* key, const char* identifier) {
        auto* button = new QToolButton(bar);
        button->setObjectName(QString::fromLatin1(identifier));
        button->setText(localized(key));
        button->setPopupMode(QToolButton::InstantPopup);
        button->setFocusPolicy(Qt::NoFocus);
        button->setMenu(new QMenu(button));
        return button;
    };
    QToolButton* library =
        menuButton("imageEditor.action.brushPresetLibraryMenu", "image-editor-brush-preset-library-menu");
    // Import and replace open the same panel and differ only in the mode, which says whether the
    // chosen library is added to the custom presets or takes their place.
    QAction* import = library->menu()->addAction(localized("imageEditor.action.brushPresetImport"), this, [this] {
        presentBrushPresetImportPanel(viewModel_, ImageEditorBrushPresetLibraryInspectionMode::append);
    });
    import->setObjectName(QStringLiteral("image-editor-brush-preset-library-import"));
    QAction* replace =
        library->menu()->addAction(localized("imageEditor.action.brushPresetReplaceLibrary"), this, [this] {
            presentBrushPresetImportPanel(viewModel_, ImageEditorBrushPresetLibraryInspectionMode::replace);
        });
    replace->setObjectName(QStringLiteral("image-editor-brush-preset-library-replace"));
    library->menu()->addSeparator();
    QAction* reset = library->menu()->addAction(localized("imageEditor.action.brushPresetResetLibrary"), this,
                                                [this] { confirmBrushPresetLibraryReset(viewModel_); });
    reset->setObjectName(QStringLiteral("image-editor-brush-preset-library-reset"));
    // Checked at each opening, because presets can be added or deleted while the manager is up.
    // With no custom presets there is nothing to reset.
    connect(library->menu(), &QMenu::aboutToShow, reset,
            [this, reset] { reset->setEnabled(!viewModel_.brush.customBrushPresets.get().empty()); });
    row->addWidget(library);

    QToolButton* exports =
        menuButton("imageEditor.action.brushPresetExportMenu", "image-editor-brush-preset-export-menu");
    // The menu is rebuilt at each opening, since its id lists depend on the filters and the
    // selection. clear() deletes the old actions that the menu owns, so entries do not pile up.
    connect(exports->menu(), &QMenu::aboutToShow, this, [this, menu = exports->menu()] {
        menu->clear();
        const std::vector<Preset> all = allBrushPresets(viewModel_);
        const ImageEditorBrushPresetQuery query = presetQuery();
        const std::vector<QString> selected = query.selectedVisibleCustomPresetIDs(all, selection_.selectedIDs);
        const std::vector<QString> visible = query.visibleCustomPresetIDs(all);
        const auto add = [&](const char* key, const char* identifier, std::optional<std::vector<QString>> ids,
                             bool enabled) {
            // The ids are copied into the action, because the lists built above are gone by the
            // time the user picks an entry.
            QAction* action =
                menu->addAction(localized(key), this, [this, ids] { exportBrushPresets(viewModel_, ids); });
            action->setObjectName(QString::fromLatin1(identifier));
            action->setEnabled(enabled);
        };
        add("imageEditor.action.brushPresetExportSelected", "image-editor-brush-preset-export-menu-selected", selected,
            !selected.empty());
        add("imageEditor.action.brushPresetExportVisible", "image-editor-brush-preset-export-menu-visible", visible,
            !visible.empty());
        // nullopt stands for the whole custom library regardless of filters. It is therefore
        // enabled by the custom list itself and not by the visible or selected ids.
        add("imageEditor.action.brushPresetExportAll", "image-editor-brush-preset-export-menu-all", std::nullopt,
            !viewModel_.brush.customBrushPresets.get().empty());
    });
    row->addWidget(exports);

    row->addStretch();
    auto* done = new QPushButton(localized("action.done"), bar);
    done->setObjectName(QStringLiteral("image-editor-brush-preset-done"));
    done->setDefault(true);
    connect(done, &QPushButton::clicked, this, [this] {
        // Inside a dialog, accepting it closes the manager. Hosted in another kind of window there
        // is no dialog to accept, so the presented flag is cleared instead.
        if (auto* dialog = qobject_cast<QDialog*>(window()))
            dialog->accept();
        else
            viewModel_.documentLevel.isBrushPresetManagerPresented = false;
    });
    row->addWidget(done);
    return bar;
}

} // namespace nilt
