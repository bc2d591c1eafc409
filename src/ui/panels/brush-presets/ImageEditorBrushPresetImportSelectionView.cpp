/*
 * Lets the user choose which presets of an inspected library to import. A preset is known by its
 * index in file order, which is shared by previews_, titles_, presetButtons_ and presetRows_, and
 * the selection is a set of these indexes. A click on a checkbox or selection button has the
 * selection policy work out a new set, which changeSelection stores before calling refresh(true).
 * Searching and sorting call refresh(false) and leave the set alone, so a selected preset may be
 * hidden by the search. The rows are built once, before the first refresh, which needs them all.
 */
#include "ui/panels/brush-presets/ImageEditorBrushPresetImportSelectionView.h"

#include "editor/paint/ImageEditorBrushPresetLibrary.h"
#include "paint/ImageEditorBrushPresetManager.h"
#include "platform/L10n.h"
#include "ui/controls/ImageEditorDecorativeImage.h"
#include "ui/workspace/EditorFonts.h"
#include "workspace/ImageEditorTheme.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <map>

namespace nilt {
namespace {

using namespace ImageEditorBrushPresetImportSelectionPolicy;
using namespace Qt::StringLiterals;

QString importText(const char* key) { return L10n::string(QString::fromLatin1(key)); }

int smallFontPoints() { return 11; }

} // namespace

ImageEditorBrushPresetImportSelectionView::ImageEditorBrushPresetImportSelectionView(
    const ImageEditorBrushPresetLibraryInspection& inspection, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(u"image-editor-brush-preset-import-selection"_s);
    // Titles come from the sanitised presets, so the names listed belong to the same data as the
    // thumbnails and summaries.
    for (const ImageEditorBrushPreset& preset : inspection.presetPreviews) {
        previews_.push_back(preset.sanitized());
        titles_.push_back(previews_.back().displayName());
    }
    reservedTitles_ = inspection.reservedTitles;
    presetCount_ = qint64(previews_.size());
    capacity_ = inspection.installableCount;
    // Needs presetCount_ and capacity_ to be set already. No callback can be installed at this
    // point, so the owner gets this starting choice from selectedIndexes().
    selectedIndexes_ = defaultSelection(presetCount_, capacity_);
    setFixedSize(420, 280);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    summaryLabel_ = new QLabel(this);
    summaryLabel_->setObjectName(u"image-editor-brush-preset-import-summary"_s);
    summaryLabel_->setFont(editorSystemFont(smallFontPoints()));
    column->addWidget(summaryLabel_);

    searchField_ = new QLineEdit(this);
    searchField_->setObjectName(u"image-editor-brush-preset-import-search"_s);
    searchField_->setPlaceholderText(importText("imageEditor.brushPreset.importSelection.searchPlaceholder"));
    searchField_->setClearButtonEnabled(true);
    connect(searchField_, &QLineEdit::textChanged, this, [this] { refresh(false); });
    column->addWidget(searchField_);

    auto* controls = new QHBoxLayout;
    controls->setSpacing(6);
    const auto button = [this, controls](const char* key, const QString& identifier) {
        auto* made = new QPushButton(importText(key), this);
        made->setObjectName(identifier);
        // In a dialog a push button is auto-default, and Return in the search field could then
        // press one of these.
        made->setAutoDefault(false);
        // A click leaves the keyboard focus where it was, for example in the search field, while
        // Tab still reaches the button.
        made->setFocusPolicy(Qt::TabFocus);
        made->setFont(editorSystemFont(smallFontPoints()));
        made->setFixedWidth(80);
        controls->addWidget(made);
        return made;
    };
    selectAllButton_ = button("imageEditor.action.selectAll", u"image-editor-brush-preset-import-select-all"_s);
    selectNoneButton_ = button("imageEditor.action.selectNone", u"image-editor-brush-preset-import-select-none"_s);
    invertSelectionButton_ = button("imageEditor.action.invertSelection", u"image-editor-brush-preset-import-invert"_s);
    // The three buttons pass the indexes visible at the time of the click along with the whole
    // selection, so the policy can tell shown rows from those the search hides.
    connect(selectAllButton_, &QPushButton::clicked, this,
            [this] { changeSelection(selectingVisible(visibleIndexes(), selectedIndexes_, presetCount_, capacity_)); });
    connect(selectNoneButton_, &QPushButton::clicked, this, [this] {
        changeSelection(deselectingVisible(visibleIndexes(), selectedIndexes_, presetCount_, capacity_));
    });
    connect(invertSelectionButton_, &QPushButton::clicked, this,
            [this] { changeSelection(invertingVisible(visibleIndexes(), selectedIndexes_, presetCount_, capacity_)); });
    sortOrderPopUpButton_ = new QComboBox(this);
    sortOrderPopUpButton_->setObjectName(u"image-editor-brush-preset-import-sort"_s);
    sortOrderPopUpButton_->setFont(editorSystemFont(smallFontPoints()));
    sortOrderPopUpButton_->setToolTip(importText("imageEditor.brushPreset.sortLabel"));
    // Items are added in the order of allCases, so the handler below can use the combo box index
    // in the same list. They are added before the signal is connected, because the first item
    // changes the current index from -1 to 0 and would call refresh before any row exists.
    for (const auto order : allCases<ImageEditorBrushPresetSortOrder>())
        sortOrderPopUpButton_->addItem(title(order));
    connect(sortOrderPopUpButton_, &QComboBox::currentIndexChanged, this, [this](int index) {
        const auto orders = allCases<ImageEditorBrushPresetSortOrder>();
        // QComboBox reports -1 when it has no current item.
        if (index < 0 || std::size_t(index) >= orders.size())
            return;
        sortOrder_ = orders[std::size_t(index)];
        refresh(false);
    });
    controls->addWidget(sortOrderPopUpButton_, 1);
    column->addLayout(controls);

    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(u"image-editor-brush-preset-import-list"_s);
    scroll->setFixedHeight(190);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    presetStack_ = new QWidget;
    presetStackLayout_ = new QVBoxLayout(presetStack_);
    presetStackLayout_->setSpacing(2);
    presetStackLayout_->setContentsMargins(8, 6, 8, 6);
    presetStackLayout_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    // The scroll area takes ownership of presetStack_, which was made without a parent. It does
    // not resize its widget by itself, so refresh has to set the size of the stack.
    scroll->setWidget(presetStack_);
    column->addWidget(scroll);

    buildRows();
    refresh(false);
}

// Adds one checkbox and one row per preset in index order, which is what makes presetButtons_[i]
// and presetRows_[i] belong to preset i. The checkboxes get no text here; refresh writes it, since
// a label can change with the selection.
void ImageEditorBrushPresetImportSelectionView::buildRows()
{
    const QColor secondary = ImageEditorTheme::qColor(ImageEditorTheme::secondaryText());
    for (qint64 i = 0; i < presetCount_; ++i) {
        const ImageEditorBrushPreset& preview = previews_[std::size_t(i)];
        auto* row = new QWidget(presetStack_);
        row->setObjectName(u"image-editor-brush-preset-import-row-"_s + QString::number(i));
        auto* rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(0, 0, 0, 0);
        rowLayout->setSpacing(8);
        const QString tip =
            QStringList{titles_[std::size_t(i)], brushPresetPrimarySummary(preview), brushPresetTipSummary(preview)}
                .join(u'\n');

        auto* thumbnail = new ImageEditorDecorativeImage(row);
        thumbnail->setObjectName(u"image-editor-brush-preset-import-thumbnail-"_s + QString::number(i));
        thumbnail->setFixedSize(36, 36);
        // Rendered once, at the pixel ratio the view has while it is being built.
        thumbnail->setPixmap(
            QPixmap::fromImage(ImageEditorBrushPresetLibraryThumbnailRenderer::image(preview, devicePixelRatioF())));
        thumbnail->setToolTip(tip);
        rowLayout->addWidget(thumbnail, 0, Qt::AlignVCenter);

        auto* texts = new QVBoxLayout;
        texts->setSpacing(0);
        auto* checkbox = new QCheckBox(row);
        checkbox->setObjectName(u"image-editor-brush-preset-import-item-"_s + QString::number(i));
        checkbox->setFont(editorSystemFont(smallFontPoints()));
        checkbox->setToolTip(tip);
        // The fixed width is in force at once, so refresh can shorten labels to it before the
        // layout has run.
        checkbox->setFixedWidth(340);
        // Unlike toggled, clicked is not emitted by setChecked, so refresh can set the boxes
        // without changing the selection. The box has already flipped itself when this runs, and
        // refresh then sets it to what the policy decided.
        connect(checkbox, &QCheckBox::clicked, this,
                [this, i] { changeSelection(toggling(i, selectedIndexes_, presetCount_, capacity_)); });
        auto* detail = new QLabel(brushPresetPrimarySummary(preview), row);
        QFont detailFont = editorSystemFont(smallFontPoints() - 1);
        detailFont.setStyleHint(QFont::Monospace);
        detail->setFont(detailFont);
        QPalette palette = detail->palette();
        palette.setColor(QPalette::WindowText, secondary);
        detail->setPalette(palette);
        detail->setToolTip(tip);
        texts->addWidget(checkbox);
        texts->addWidget(detail);
        rowLayout->addLayout(texts, 1);

        presetButtons_.push_back(checkbox);
        presetRows_.push_back(row);
        presetStackLayout_->addWidget(row);
    }
}

ImageEditorBrushPresetImportSelectionView::IndexSet ImageEditorBrushPresetImportSelectionView::visibleIndexes() const
{
    // Qualified because this member hides the policy function of the same name, which an
    // unqualified call would not find.
    return ImageEditorBrushPresetImportSelectionPolicy::visibleIndexes(titles_, searchField_->text());
}

// Every change the user makes passes through here. The new set is stored before refresh, so
// labels, buttons and callback all work from it. It is not compared with the old one, so the
// callback runs even when they are equal.
void ImageEditorBrushPresetImportSelectionView::changeSelection(IndexSet selection)
{
    selectedIndexes_ = std::move(selection);
    refresh(true);
}

void ImageEditorBrushPresetImportSelectionView::refresh(bool notify)
{
    const IndexSet visible = visibleIndexes();
    std::map<qint64, QString> installedTitles;
    const std::vector<qint64> chosen(selectedIndexes_.begin(), selectedIndexes_.end());
    // Keyed by source index, so the row loop can look up the title planned for each preset.
    for (const ImageEditorBrushPresetInstallationPlanItem& item :
         brushPresetInstallationPlan(titles_, chosen, capacity_, reservedTitles_))
        installedTitles[item.sourceIndex] = item.installedTitle;

    summaryLabel_->setText(L10n::format(u"imageEditor.brushPreset.importSelection.summary"_s,
                                        qint64(selectedIndexes_.size()), presetCount_, qint64(visible.size()),
                                        capacity_));
    const bool roomLeft = qint64(selectedIndexes_.size()) < capacity_;
    for (qint64 i = 0; i < presetCount_; ++i) {
        QCheckBox* checkbox = presetButtons_[std::size_t(i)];
        const QString& source = titles_[std::size_t(i)];
        const auto installed = installedTitles.find(i);
        // The longer form is used only when the planned title differs from the preset's own.
        // Numbers shown to the user count from 1, so index 0 is listed as 1.
        const QString label = installed != installedTitles.end() && installed->second != source
                                  ? L10n::format(u"imageEditor.brushPreset.importSelection.renamedItem"_s, i + 1,
                                                 source, installed->second)
                                  : L10n::format(u"imageEditor.brushPreset.importSelection.item"_s, i + 1, source);
        // Long names end in an ellipsis rather than widening the row.
        checkbox->setText(checkbox->fontMetrics().elidedText(label, Qt::ElideRight, checkbox->width() - 24));
        // The whole label goes here and into the tooltip, since the visible text may be cut short.
        checkbox->setAccessibleName(label);
        const ImageEditorBrushPreset& preview = previews_[std::size_t(i)];
        checkbox->setToolTip(
            QStringList{label, brushPresetPrimarySummary(preview), brushPresetTipSummary(preview)}.join(u'\n'));
        const bool selected = selectedIndexes_.contains(i);
        checkbox->setChecked(selected);
        // At capacity the unselected boxes are disabled, but selected ones stay enabled so that
        // room can be made. With a capacity of 3 and three presets chosen, a fourth can be ticked
        // only after one is cleared.
        checkbox->setEnabled(selected || roomLeft);
        presetRows_[std::size_t(i)]->setVisible(visible.contains(i));
    }

    // Shown rows in list order, then the hidden ones in file order.
    std::vector<qint64> order = orderedIndexes(titles_, visible, sortOrder_);
    // Hidden rows keep a place in the order, so each row taken out of the layout below is put back
    // and is ready when a later search shows it.
    for (qint64 i = 0; i < presetCount_; ++i) {
        if (!visible.contains(i))
            order.push_back(i);
    }
    // A box layout places widgets in the order they are added, so all rows are taken out before
    // being added again. removeWidget does not delete or hide them.
    for (QWidget* row : presetRows_)
        presetStackLayout_->removeWidget(row);
    for (const qint64 i : order)
        presetStackLayout_->addWidget(presetRows_[std::size_t(i)]);
    // Allows 48 pixels for each shown row plus 12, equal to the two vertical margins of 6, and
    // never less than 188. Three rows come to 156 and get 188; ten come to 492 and scroll inside
    // the list, which is 190 high.
    presetStack_->setFixedSize(400, std::max(int(visible.size()) * 48 + 12, 188));

    const bool someVisibleUnselected =
        std::ranges::any_of(visible, [&](qint64 i) { return !selectedIndexes_.contains(i); });
    const bool someVisibleSelected =
        std::ranges::any_of(visible, [&](qint64 i) { return selectedIndexes_.contains(i); });
    // Selecting all needs free capacity as well as a shown row that is not chosen yet; selecting
    // none needs only a shown row that is chosen.
    selectAllButton_->setEnabled(roomLeft && someVisibleUnselected);
    selectNoneButton_->setEnabled(someVisibleSelected);
    // Tries the inversion and compares the result, so the button is enabled only when pressing it
    // would change the selection.
    invertSelectionButton_->setEnabled(invertingVisible(visible, selectedIndexes_, presetCount_, capacity_)
                                       != selectedIndexes_);
    // Runs last, so the callback finds the view up to date. The check is needed because calling an
    // empty std::function throws.
    if (notify && onSelectionChange_)
        onSelectionChange_(selectedIndexes_);
}

} // namespace nilt
