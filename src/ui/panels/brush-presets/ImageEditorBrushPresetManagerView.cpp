#include "ui/panels/brush-presets/ImageEditorBrushPresetManagerView.h"

#include "editor/ImageEditorViewModel.h"
#include "paint/ImageEditorBrushPresetManager.h"
#include "paint/ImageEditorBrushPresetRenaming.h"
#include "paint/ImageEditorBrushPresets.h"
#include "platform/L10n.h"
#include "platform/UserDefaults.h"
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
namespace {

using Preset = ImageEditorBrushPreset;
using Selection = ImageEditorBrushPresetSelectionState;

constexpr int idRole = Qt::UserRole + 1;
constexpr qint64 customPresetLimit = 100;

QString localized(const char* key)
{
    return L10n::string(QString::fromLatin1(key));
}

QFrame* divider(Qt::Orientation orientation, QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(orientation == Qt::Horizontal ? QFrame::HLine : QFrame::VLine);
    line->setFrameShadow(QFrame::Plain);
    return line;
}

QString secondaryStyle()
{
    return QStringLiteral("color: %1;").arg(ImageEditorTheme::qColor(ImageEditorTheme::secondaryText()).name());
}

std::vector<QString> idsOf(const std::vector<Preset>& presets)
{
    std::vector<QString> ids;
    ids.reserve(presets.size());
    for (const Preset& preset : presets)
        ids.push_back(preset.id);
    return ids;
}

// The window's preference store (the standard one in the application), so
// the panel settings live with the other brush preferences.
UserDefaults& defaultsOf(const ImageEditorViewModel& viewModel)
{
    UserDefaults* defaults = viewModel.documentLevel.workspacePreferencesDefaults;
    return defaults ? *defaults : UserDefaults::standard();
}

} // namespace

ImageEditorBrushPresetManagerView::ImageEditorBrushPresetManagerView(ImageEditorViewModel& viewModel, QWidget* parent)
    : QWidget(parent)
    , viewModel_(viewModel)
{
    setObjectName(QStringLiteral("image-editor-brush-preset-manager"));
    const auto settings = ImageEditorBrushPresetPanelSettings::load(defaultsOf(viewModel_));
    sortOrder_ = settings.sortOrder;
    layout_ = settings.layout;
    gridDensity_ = settings.gridDensity;
    setMinimumSize(680, 470);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, ImageEditorTheme::qColor(ImageEditorTheme::panelBackground()));
    palette.setColor(QPalette::WindowText, ImageEditorTheme::qColor(ImageEditorTheme::primaryText()));
    setPalette(palette);
    setAutoFillBackground(true);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    root->addWidget(makeHeader());
    root->addWidget(divider(Qt::Horizontal, this));
    auto* main = new QHBoxLayout;
    main->setSpacing(0);
    QWidget* browser = makeBrowserColumn();
    browser->setFixedWidth(280);
    main->addWidget(browser);
    main->addWidget(divider(Qt::Vertical, this));
    main->addWidget(makeDetailPane(), 1);
    root->addLayout(main, 1);
    root->addWidget(divider(Qt::Horizontal, this));
    root->addWidget(makeActionBar());

    lastCustom_ = viewModel_.brush.customBrushPresets.get();
    lastFavorites_ = viewModel_.brush.favoriteBrushPresetIDs.get();
    lastRecents_ = viewModel_.brush.recentBrushPresetIDs.get();
    // Shown over everything while a library file is dragged over the panel.
    dropHighlight_ = new QLabel(localized("imageEditor.brushPreset.dropTarget"), this);
    dropHighlight_->setObjectName(QStringLiteral("image-editor-brush-preset-drop-target"));
    dropHighlight_->setAlignment(Qt::AlignCenter);
    dropHighlight_->setAttribute(Qt::WA_TransparentForMouseEvents);
    const QColor accent = palette.color(QPalette::Highlight);
    dropHighlight_->setStyleSheet(QStringLiteral("background: rgba(%1, %2, %3, 41); border: 2px solid %4;"
                                                 " border-radius: 10px; font-weight: bold; font-size: 14pt;")
                                      .arg(accent.red())
                                      .arg(accent.green())
                                      .arg(accent.blue())
                                      .arg(accent.name()));
    dropHighlight_->hide();
    setAcceptDrops(true);

    restoreInitialSelection();
    connect(&viewModel_, &ObservableObject::groupsChanged, this, [this] { modelChanged(); });
}

void ImageEditorBrushPresetManagerView::setImportDropTargeted(bool targeted)
{
    dropHighlight_->setGeometry(rect());
    dropHighlight_->raise();
    dropHighlight_->setVisible(targeted);
}

void ImageEditorBrushPresetManagerView::dragEnterEvent(QDragEnterEvent* event)
{
    if (!event->mimeData()->hasUrls())
        return;
    event->acceptProposedAction();
    setImportDropTargeted(true);
}

void ImageEditorBrushPresetManagerView::dragLeaveEvent(QDragLeaveEvent*)
{
    setImportDropTargeted(false);
}

void ImageEditorBrushPresetManagerView::dropEvent(QDropEvent* event)
{
    setImportDropTargeted(false);
    if (!event->mimeData()->hasUrls() || !importDroppedBrushPresetLibrary(viewModel_, event->mimeData()->urls())) {
        event->ignore();
        return;
    }
    // The install selected the last preset it added.
    selectOnly(viewModel_.brush.selectedBrushPresetID.get());
    event->acceptProposedAction();
}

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
    countLabel_ = new QLabel(header);
    countLabel_->setObjectName(QStringLiteral("image-editor-brush-preset-count"));
    countLabel_->setStyleSheet(secondaryStyle());
    row->addWidget(countLabel_);
    return header;
}

QWidget* ImageEditorBrushPresetManagerView::makeSegments(QButtonGroup*& group, const QString& identifier,
                                                         const QStringList& titles, int current)
{
    auto* segments = new QWidget(this);
    segments->setObjectName(identifier);
    auto* row = new QHBoxLayout(segments);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    group = new QButtonGroup(segments);
    group->setExclusive(true);
    for (int i = 0; i < titles.size(); ++i) {
        auto* button = new QToolButton(segments);
        button->setText(titles[i]);
        button->setCheckable(true);
        button->setChecked(i == current);
        button->setFocusPolicy(Qt::NoFocus);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        group->addButton(button, i);
        row->addWidget(button);
    }
    return segments;
}

QWidget* ImageEditorBrushPresetManagerView::makeBrowserColumn()
{
    auto* column = new QWidget(this);
    column->setAutoFillBackground(true);
    QPalette palette = column->palette();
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
    connect(searchField_, &QLineEdit::textChanged, this, [this] { reconcileSelection(); });
    stack->addWidget(searchField_);

    QStringList scopeTitles;
    for (const auto scope : allCases<ImageEditorBrushPresetScope>())
        scopeTitles << title(scope);
    stack->addWidget(makeSegments(scopeGroup_, QStringLiteral("image-editor-brush-preset-scope"), scopeTitles, 0));
    connect(scopeGroup_, &QButtonGroup::idClicked, this, [this](int index) {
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
    connect(list_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        const QString id = item->data(idRole).toString();
        if (!id.isEmpty())
            clickPreset(id, QGuiApplication::keyboardModifiers());
    });
    connect(list_, &QListWidget::customContextMenuRequested, this, &ImageEditorBrushPresetManagerView::showContextMenu);
    stack->addWidget(list_, 1);

    auto* footer = new QHBoxLayout;
    footer->setSpacing(8);
    showingLabel_ = new QLabel(column);
    showingLabel_->setObjectName(QStringLiteral("image-editor-brush-preset-showing"));
    showingLabel_->setStyleSheet(secondaryStyle());
    stack->addWidget(showingLabel_);
    selectionMenuButton_ = new QToolButton(column);
    selectionMenuButton_->setObjectName(QStringLiteral("image-editor-brush-preset-selection-menu"));
    selectionMenuButton_->setText(localized("imageEditor.action.brushPresetSelectionMenu"));
    selectionMenuButton_->setToolTip(selectionMenuButton_->text());
    selectionMenuButton_->setPopupMode(QToolButton::InstantPopup);
    selectionMenuButton_->setFocusPolicy(Qt::NoFocus);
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
    footer->addWidget(makeSegments(layoutGroup_, QStringLiteral("image-editor-brush-preset-layout"), layoutTitles,
                                   int(std::to_underlying(layout_))));
    connect(layoutGroup_, &QButtonGroup::idClicked, this, [this](int index) {
        const auto layout = static_cast<ImageEditorBrushPresetPanelLayout>(index);
        if (layout == layout_)
            return;
        layout_ = layout;
        ImageEditorBrushPresetPanelSettings::save(defaultsOf(viewModel_), layout);
        applyLayout();
    });
    stack->addLayout(footer);
    applyLayout();
    return column;
}

QWidget* ImageEditorBrushPresetManagerView::makeDetailPane()
{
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
    nameBlock_ = new QWidget(one);
    auto* nameRow = new QHBoxLayout(nameBlock_);
    nameRow->setContentsMargins(0, 0, 0, 0);
    nameRow->setSpacing(8);
    nameField_ = new QLineEdit(nameBlock_);
    nameField_->setObjectName(QStringLiteral("image-editor-brush-preset-manager-name-field"));
    nameField_->setPlaceholderText(localized("imageEditor.brushPreset.namePlaceholder"));
    nameField_->setMaxLength(int(Preset::maximumNameLength));
    renameButton_ = new QPushButton(localized("imageEditor.action.brushPresetRename"), nameBlock_);
    renameButton_->setObjectName(QStringLiteral("image-editor-brush-preset-manager-rename"));
    renameButton_->setFocusPolicy(Qt::NoFocus);
    connect(nameField_, &QLineEdit::returnPressed, this, &ImageEditorBrushPresetManagerView::commitRename);
    connect(renameButton_, &QPushButton::clicked, this, &ImageEditorBrushPresetManagerView::commitRename);
    connect(nameField_, &QLineEdit::textChanged, this,
            [this](const QString& text) { renameButton_->setEnabled(Preset::sanitizedName(text).has_value()); });
    nameRow->addWidget(nameField_, 1);
    nameRow->addWidget(renameButton_);
    oneColumn->addWidget(nameBlock_);
    oneColumn->addWidget(divider(Qt::Horizontal, one));
    oneColumn->addWidget(detailSummary_);
    oneColumn->addStretch();
    auto* commands = new QHBoxLayout;
    commands->setSpacing(8);
    applyButton_ = new QPushButton(localized("imageEditor.action.brushPresetApply"), one);
    applyButton_->setObjectName(QStringLiteral("image-editor-brush-preset-apply"));
    applyButton_->setFocusPolicy(Qt::NoFocus);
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
    commands->addWidget(applyButton_);
    commands->addWidget(favoriteButton_);
    commands->addStretch();
    oneColumn->addLayout(commands);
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
    const auto selectedVisibleIDs = [this] {
        std::vector<QString> ids;
        for (const Preset& preset : visiblePresets()) {
            if (selection_.selectedIDs.contains(preset.id))
                ids.push_back(preset.id);
        }
        return ids;
    };
    connect(favoriteSelectedButton_, &QPushButton::clicked, this,
            [this, selectedVisibleIDs] { setFavorite(selectedVisibleIDs(), true); });
    connect(unfavoriteSelectedButton_, &QPushButton::clicked, this,
            [this, selectedVisibleIDs] { setFavorite(selectedVisibleIDs(), false); });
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
        const std::size_t before = viewModel_.brush.customBrushPresets.get().size();
        createBrushPreset(viewModel_);
        // Refused at the limit: the selection stays.
        if (viewModel_.brush.customBrushPresets.get().size() > before)
            selectOnly(viewModel_.brush.customBrushPresets.get().back().id);
    });
    row->addWidget(create);

    const auto menuButton = [bar](const char* key, const char* identifier) {
        auto* button = new QToolButton(bar);
        button->setObjectName(QString::fromLatin1(identifier));
        button->setText(localized(key));
        button->setPopupMode(QToolButton::InstantPopup);
        button->setFocusPolicy(Qt::NoFocus);
        button->setMenu(new QMenu(button));
        return button;
    };
    QToolButton* library = menuButton("imageEditor.action.brushPresetLibraryMenu", "image-editor-brush-preset-library-menu");
    QAction* import = library->menu()->addAction(localized("imageEditor.action.brushPresetImport"), this, [this] {
        presentBrushPresetImportPanel(viewModel_, ImageEditorBrushPresetLibraryInspectionMode::append);
    });
    import->setObjectName(QStringLiteral("image-editor-brush-preset-library-import"));
    QAction* replace = library->menu()->addAction(localized("imageEditor.action.brushPresetReplaceLibrary"), this, [this] {
        presentBrushPresetImportPanel(viewModel_, ImageEditorBrushPresetLibraryInspectionMode::replace);
    });
    replace->setObjectName(QStringLiteral("image-editor-brush-preset-library-replace"));
    row->addWidget(library);

    QToolButton* exports = menuButton("imageEditor.action.brushPresetExportMenu", "image-editor-brush-preset-export-menu");
    connect(exports->menu(), &QMenu::aboutToShow, this, [this, menu = exports->menu()] {
        menu->clear();
        const std::vector<Preset> all = allBrushPresets(viewModel_);
        const ImageEditorBrushPresetQuery query = presetQuery();
        const std::vector<QString> selected = query.selectedVisibleCustomPresetIDs(all, selection_.selectedIDs);
        const std::vector<QString> visible = query.visibleCustomPresetIDs(all);
        const auto add = [&](const char* key, const char* identifier, std::optional<std::vector<QString>> ids,
                             bool enabled) {
            QAction* action = menu->addAction(localized(key), this, [this, ids] { exportBrushPresets(viewModel_, ids); });
            action->setObjectName(QString::fromLatin1(identifier));
            action->setEnabled(enabled);
        };
        add("imageEditor.action.brushPresetExportSelected", "image-editor-brush-preset-export-menu-selected", selected,
            !selected.empty());
        add("imageEditor.action.brushPresetExportVisible", "image-editor-brush-preset-export-menu-visible", visible,
            !visible.empty());
        add("imageEditor.action.brushPresetExportAll", "image-editor-brush-preset-export-menu-all", std::nullopt,
            !viewModel_.brush.customBrushPresets.get().empty());
    });
    row->addWidget(exports);

    row->addStretch();
    auto* done = new QPushButton(localized("action.done"), bar);
    done->setObjectName(QStringLiteral("image-editor-brush-preset-done"));
    done->setDefault(true);
    connect(done, &QPushButton::clicked, this, [this] {
        if (auto* dialog = qobject_cast<QDialog*>(window()))
            dialog->accept();
        else
            viewModel_.documentLevel.isBrushPresetManagerPresented = false;
    });
    row->addWidget(done);
    return bar;
}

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

QString ImageEditorBrushPresetManagerView::emptyStateKey() const
{
    if (!searchField_->text().trimmed().isEmpty())
        return QStringLiteral("imageEditor.brushPreset.noResults");
    if (collection_ == ImageEditorBrushPresetCollection::favorites)
        return QStringLiteral("imageEditor.brushPreset.noFavorites");
    if (collection_ == ImageEditorBrushPresetCollection::recent)
        return QStringLiteral("imageEditor.brushPreset.noRecent");
    if (scope_ == ImageEditorBrushPresetScope::custom && viewModel_.brush.customBrushPresets.get().empty())
        return QStringLiteral("imageEditor.brushPreset.noCustom");
    return QStringLiteral("imageEditor.brushPreset.noResults");
}

void ImageEditorBrushPresetManagerView::clickPreset(const QString& id, Qt::KeyboardModifiers modifiers)
{
    const auto gesture = brushPresetSelectionGesture(modifiers.testFlag(Qt::ControlModifier),
                                                     modifiers.testFlag(Qt::ShiftModifier));
    storeSelection(selection_.applying(gesture, id, idsOf(visiblePresets())));
}

void ImageEditorBrushPresetManagerView::storeSelection(Selection state)
{
    selection_ = std::move(state);
    refresh();
}

void ImageEditorBrushPresetManagerView::selectOnly(const std::optional<QString>& id)
{
    storeSelection(id ? Selection::single(*id) : Selection::empty());
}

void ImageEditorBrushPresetManagerView::reconcileSelection()
{
    storeSelection(selection_.reconciled(idsOf(visiblePresets())));
}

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
    if (order == sortOrder_)
        return;
    sortOrder_ = order;
    ImageEditorBrushPresetPanelSettings::save(defaultsOf(viewModel_), order);
    reconcileSelection();
}

void ImageEditorBrushPresetManagerView::modelChanged()
{
    const auto& custom = viewModel_.brush.customBrushPresets.get();
    const auto& favorites = viewModel_.brush.favoriteBrushPresetIDs.get();
    const auto& recents = viewModel_.brush.recentBrushPresetIDs.get();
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

void ImageEditorBrushPresetManagerView::refresh()
{
    const std::vector<Preset> visible = visiblePresets();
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
    const int scrolled = list_->verticalScrollBar() ? list_->verticalScrollBar()->value() : 0;
    list_->clear();
    if (visible.empty()) {
        auto* item = new QListWidgetItem(L10n::string(emptyStateKey()), list_);
        item->setFlags(Qt::NoItemFlags);
        return;
    }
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
            const double side = layout_ == ImageEditorBrushPresetPanelLayout::grid ? thumbnailSize(gridDensity_) : 28;
            item->setIcon(QIcon(QPixmap::fromImage(brushPresetThumbnail(preset, side, devicePixelRatioF()))));
            item->setData(idRole, preset.id);
            item->setFlags(Qt::ItemIsEnabled);
            if (layout_ == ImageEditorBrushPresetPanelLayout::list)
                item->setSizeHint(QSize(0, 30));
            if (selection_.selectedIDs.contains(preset.id)) {
                QColor fill = accent;
                fill.setAlphaF(0.72f);
                item->setBackground(fill);
                item->setData(Qt::AccessibleDescriptionRole, QStringLiteral("selected"));
            }
        }
    };
    switch (collection_) {
    case ImageEditorBrushPresetCollection::all: {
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

void ImageEditorBrushPresetManagerView::refreshDetail(const std::vector<Preset>& visible)
{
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
        multiFavoriteSummary_->setText(L10n::format(QStringLiteral("imageEditor.brushPreset.multiSelectionFavoriteSummary"),
                                                    qint64(favoriteCount), qint64(selectedVisible.size())));
        favoriteSelectedButton_->setEnabled(qsizetype(favoriteCount) != qsizetype(selectedVisible.size()));
        unfavoriteSelectedButton_->setEnabled(favoriteCount > 0);
        exportSelectedButton_->setEnabled(!customIDs.empty());
        detail_->setCurrentIndex(2);
        return;
    }
    std::optional<Preset> selected;
    if (selection_.primaryID) {
        for (const Preset& preset : allBrushPresets(viewModel_)) {
            if (preset.id == *selection_.primaryID) {
                selected = preset;
                break;
            }
        }
    }
    if (!selected) {
        nameDraftPresetID_.reset();
        detail_->setCurrentIndex(0);
        return;
    }
    detailName_->setText(selected->displayName());
    detailThumbnail_->setPixmap(QPixmap::fromImage(brushPresetThumbnail(*selected, 82, devicePixelRatioF())));
    detailBadge_->setText(localized(selected->isBuiltIn ? "imageEditor.brushPreset.builtInBadge"
                                                 : "imageEditor.brushPreset.customBadge"));
    detailSummary_->setText(L10n::format(QStringLiteral("imageEditor.brushPreset.managerSettingsSummary"),
                                         qint64(std::lround(selected->size)),
                                         qint64(std::lround(selected->hardness * 100)),
                                         qint64(std::lround(selected->flow)), qint64(std::lround(selected->spacing))));
    const auto& custom = viewModel_.brush.customBrushPresets.get();
    nameBlock_->setVisible(std::ranges::find(custom, selected->id, &Preset::id) != custom.end());
    if (nameDraftPresetID_ != selected->id) {
        nameDraftPresetID_ = selected->id;
        nameField_->setText(selected->displayName());
    }
    const bool favorite = isBrushPresetFavorite(viewModel_, selected->id);
    favoriteButton_->setText(localized(favorite ? "imageEditor.action.brushPresetUnfavorite"
                                         : "imageEditor.action.brushPresetFavorite"));
    detail_->setCurrentIndex(1);
}

void ImageEditorBrushPresetManagerView::fillSelectionMenu()
{
    QMenu* menu = selectionMenuButton_->menu();
    menu->clear();
    const std::vector<QString> visible = idsOf(visiblePresets());
    const std::set<QString> visibleSet(visible.begin(), visible.end());
    QAction* all = menu->addAction(localized("imageEditor.action.brushPresetSelectAllVisible"), this,
                                   [this] { storeSelection(selection_.selectingAll(idsOf(visiblePresets()))); });
    all->setEnabled(!visible.empty() && selection_.selectedIDs != visibleSet);
    QAction* none = menu->addAction(localized("imageEditor.action.brushPresetDeselectAll"), this,
                                    [this] { storeSelection(Selection::empty()); });
    none->setEnabled(!selection_.selectedIDs.empty());
    QAction* invert = menu->addAction(localized("imageEditor.action.brushPresetInvertVisibleSelection"), this,
                                      [this] { storeSelection(selection_.inverting(idsOf(visiblePresets()))); });
    invert->setEnabled(!visible.empty());
}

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
        const int width = listInnerWidth / columns;
        list_->setViewMode(QListView::IconMode);
        list_->setFlow(QListView::LeftToRight);
        list_->setWrapping(true);
        list_->setResizeMode(QListView::Adjust);
        list_->setMovement(QListView::Static);
        list_->setIconSize(QSize(thumbnail, thumbnail));
        list_->setGridSize(QSize(width, int(tileMinimumHeight(gridDensity_))));
    } else {
        list_->setViewMode(QListView::ListMode);
        list_->setFlow(QListView::TopToBottom);
        list_->setWrapping(false);
        list_->setIconSize(QSize(28, 28));
        list_->setGridSize(QSize());
    }
    if (detail_) // not while the panel is being built
        refresh();
}

void ImageEditorBrushPresetManagerView::showContextMenu(const QPoint& position)
{
    QListWidgetItem* item = list_->itemAt(position);
    const QString id = item ? item->data(idRole).toString() : QString();
    if (id.isEmpty())
        return;
    QMenu menu(this);
    fillContextMenu(menu, id);
    if (!menu.isEmpty())
        menu.exec(list_->viewport()->mapToGlobal(position));
}

void ImageEditorBrushPresetManagerView::fillContextMenu(QMenu& menu, const QString& id)
{
    std::optional<Preset> preset;
    for (const Preset& each : allBrushPresets(viewModel_)) {
        if (each.id == id)
            preset = each;
    }
    if (!preset)
        return;
    menu.addAction(localized("imageEditor.action.brushPresetApply"), this, [this, p = *preset] {
        selectOnly(p.id);
        applyBrushPreset(viewModel_, p);
    });
    const bool favorite = isBrushPresetFavorite(viewModel_, id);
    menu.addAction(localized(favorite ? "imageEditor.action.brushPresetUnfavorite" : "imageEditor.action.brushPresetFavorite"),
                   this, [this, id] { toggleBrushPresetFavorite(viewModel_, id); });
    const auto& custom = viewModel_.brush.customBrushPresets.get();
    const auto found = std::ranges::find(custom, id, &Preset::id);
    if (!preset->isBuiltIn && found != custom.end()) {
        const qint64 index = found - custom.begin();
        const auto move = [this, id](qint64 destination) {
            if (moveBrushPreset(viewModel_, id, destination))
                selectOnly(id);
        };
        menu.addSeparator();
        QAction* up = menu.addAction(localized("imageEditor.action.brushPresetMoveUp"), this,
                                     [move, index] { move(index - 1); });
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
    if (selection_.primaryID && renameBrushPreset(viewModel_, *selection_.primaryID, nameField_->text())) {
        nameDraftPresetID_.reset(); // refilled with the stored, trimmed name
        refresh();
    }
}

void ImageEditorBrushPresetManagerView::setFavorite(const std::vector<QString>& ids, bool favorite)
{
    for (const QString& id : ids) {
        if (isBrushPresetFavorite(viewModel_, id) != favorite)
            toggleBrushPresetFavorite(viewModel_, id);
    }
}

void registerBrushPresetManagerSheetContent()
{
    ImageEditorViewSheets::setContentFactory(
        ImageEditorViewSheets::Sheet::brushPresetManager, [](ImageEditorView& view, QWidget* parent) -> QWidget* {
            return new ImageEditorBrushPresetManagerView(view.viewModel(), parent);
        });
}

} // namespace nilt
