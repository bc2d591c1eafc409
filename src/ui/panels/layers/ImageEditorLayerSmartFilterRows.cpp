/*
 * Shows the smart filters of the listed layers as small rows between the layer rows, and turns
 * clicks, drags and menu choices on them into smart filter operations. The host's place() finds
 * the layers with filters, keeps one group of rows for each and puts it right below its layer's
 * row; the group matches its rows to the filters by id and hands each row its filter through
 * apply(). Rows keep ids, not pointers into the document, and look the layer up again when they
 * act. Edits go to the view model, and a later place() brings the result back.
 */
#include "ui/panels/layers/ImageEditorLayerSmartFilterRows.h"

#include "document/ImageEditorDocument.h"
#include "document/filters/ImageEditorSmartFilter.h"
#include "document/layers/LayerTreeIndex.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/layers/ImageEditorLayerSelection.h"
#include "filters/ImageEditorSmartFilterEditing.h"
#include "filters/ImageEditorSmartFilterMaskThumbnailImage.h"
#include "filters/ImageEditorSmartFilterMasks.h"
#include "filters/ImageEditorSmartFilterStack.h"
#include "filters/ImageEditorSmartFilterValues.h"
#include "input/ImageEditorSmartFilterRowDrag.h"
#include "platform/EnumNames.h"
#include "platform/L10n.h"
#include "platform/PainterRowBands.h"
#include "ui/controls/ImageEditorDarkFilterPickers.h"
#include "ui/controls/ImageEditorElidedLabel.h"
#include "ui/filters/ImageEditorSmartFilterMaskThumbnail.h"
#include "ui/icons/NiltSymbolIcons.h"
#include "ui/workspace/EditorFonts.h"
#include "ui/workspace/ImageEditorView.h"
#include "workspace/ImageEditorLayerRowPresentation.h"
#include "workspace/ImageEditorTheme.h"
#include "workspace/inspector/ImageEditorInspectorNumbers.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionToolButton>
#include <QStylePainter>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <atomic>
#include <set>

namespace nilt {

namespace {

// QUuid prints lower case digits; these are raised to upper case, so a search by object name must
// use the same form, without braces.
QString filterIdText(const QUuid& id) { return id.toString(QUuid::WithoutBraces).toUpper(); }
QString filterRowText(const char* key) { return L10n::string(QLatin1String(key)); }

// Also the basis of the drag arithmetic: neighbouring rows start 26 + 2 = 28 pixels apart, which
// holds only while each row keeps this fixed height.
constexpr int rowHeight = 26;
constexpr int rowSpacing = 2;
// The rows sit under the layer's name, past its eye and thumbnail.
constexpr int rowIndent = 28;
// The widest a filter's name claims before its blending button is given room.
constexpr int filterNameRoom = 110;

} // namespace

// The blending button gives way to the name: short of room it ends its
// text in an ellipsis instead of pushing the row past its panel.
class ImageEditorLayerSmartFilterBlendButton : public QToolButton {
public:
    using QToolButton::QToolButton;
    // A tool button's own minimum has room for its whole text. Asking for just an ellipsis and 12
    // pixels lets the layout squeeze the button, and paintEvent() then cuts the text to fit.
    [[nodiscard]] QSize minimumSizeHint() const override
    {
        return {fontMetrics().horizontalAdvance(QChar(0x2026)) + 12, QToolButton::minimumSizeHint().height()};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QStylePainter painter(this);
        QStyleOptionToolButton option;
        initStyleOption(&option);
        // The size hint less the text's width is what the button needs around its text. With a
        // hint of 80, a text of 60 and a width of 50, that is 20, so 30 pixels are left for text.
        // A button narrower than its surroundings gets 0, not a negative width.
        const int textRoom =
            std::max(0, width() - (QToolButton::sizeHint().width() - fontMetrics().horizontalAdvance(text())));
        option.text = fontMetrics().elidedText(text(), Qt::ElideRight, textRoom);
        // Only the drawn text is shortened: text() stays whole, so the next paint measures from
        // the full text again. The property tells what was drawn last.
        setProperty("shownText", option.text);
        painter.drawComplexControl(QStyle::CC_ToolButton, option);
    }
};

// The smart filter's eye: open while the filter runs, crossed out while it
// is switched off.
class ImageEditorLayerSmartFilterEye : public QAbstractButton {
public:
    explicit ImageEditorLayerSmartFilterEye(QWidget* parent) : QAbstractButton(parent)
    {
        setFixedSize(18, 22);
        setFocusPolicy(Qt::NoFocus);
        setCursor(Qt::ArrowCursor);
    }
    // Called on each apply(), so an unchanged state returns early and costs no repaint.
    void setOn(bool on)
    {
        if (on == isOn_)
            return;
        isOn_ = on;
        update();
    }
    [[nodiscard]] bool isOn() const { return isOn_; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setOpacity(isDown() ? 0.7 : 1.0);
        const QSize size(13, 13);
        const QPixmap pixmap =
            niltSymbolPixmap(isOn_ ? u"eye" : u"eye.slash", size,
                             ImageEditorTheme::qColor(ImageEditorTheme::primaryText()), devicePixelRatioF());
        // The pixmap is made for the screen's pixel ratio, so its whole pixel area is the source
        // while the target stays 13 by 13 logical pixels. In the 18 by 22 button the target starts
        // at (2.5, 4.5).
        painter.drawPixmap(QRectF(QPointF((width() - size.width()) / 2.0, (height() - size.height()) / 2.0), size),
                           pixmap, QRectF(pixmap.rect()));
    }

private:
    bool isOn_ = true;
};

// Builds the controls without any filter values; apply() must follow before the row shows a name,
// a blend mode or a mask.
ImageEditorLayerSmartFilterRow::ImageEditorLayerSmartFilterRow(ImageEditorView& editorView, const QUuid& layerID,
                                                               const QUuid& filterID, QWidget* parent)
    : QFrame(parent),
      editorView_(editorView),
      layerID_(layerID),
      filterID_(filterID)
{
    setObjectName(QStringLiteral("image-editor-layer-smart-filter-") + filterIdText(filterID));
    setFixedHeight(rowHeight);
    setToolTip(filterRowText("imageEditor.action.layerSmartFilterDragReorder"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 0, 6, 0);
    layout->setSpacing(6);

    eye_ = new ImageEditorLayerSmartFilterEye(this);
    eye_->setObjectName(QStringLiteral("image-editor-layer-smart-filter-visibility-") + filterIdText(filterID));
    connect(eye_, &QAbstractButton::clicked, this, [this] {
        if (makeLayerActive())
            toggleSmartFilter(editorView_.viewModel(), filterID_);
    });
    layout->addWidget(eye_);

    maskThumbnail_ = new ImageEditorSmartFilterMaskThumbnail(
        PlatformImage(), true, false, filterRowText("imageEditor.action.smartFilterMaskPaint"), QString(),
        QStringLiteral("image-editor-layer-smart-filter-mask-") + filterIdText(filterID),
        [this] {
            if (makeLayerActive())
                handleSmartFilterMaskThumbnailClick(editorView_.viewModel(), filterID_, thumbnailModifiers_);
        },
        this);
    // The thumbnail's callback receives no modifiers, so the row watches its mouse events and
    // stores them for the callback to read.
    maskThumbnail_->installEventFilter(this);
    maskThumbnail_->hide();
    layout->addWidget(maskThumbnail_);

    name_ = new ImageEditorElidedLabel(this);
    name_->setObjectName(QStringLiteral("image-editor-layer-smart-filter-name-") + filterIdText(filterID));
    name_->setFont(editorSystemFont(11));
    // Presses on the name fall through to the row, so a drag or a double-click can start on the
    // text as well as beside it.
    name_->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(name_, 1);

    blend_ = new ImageEditorLayerSmartFilterBlendButton(this);
    blend_->setObjectName(QStringLiteral("image-editor-layer-smart-filter-blend-") + filterIdText(filterID));
    blend_->setAutoRaise(true);
    blend_->setFocusPolicy(Qt::NoFocus);
    blend_->setFont(editorSystemFont(10, QFont::Medium));
    blend_->setToolTip(filterRowText("imageEditor.action.layerSmartFilterBlendingOptions"));
    connect(blend_, &QToolButton::clicked, this, &ImageEditorLayerSmartFilterRow::showBlendMenu);
    layout->addWidget(blend_);

    blendMenu_ = new QMenu(this);
    blendMenu_->setObjectName(QStringLiteral("image-editor-layer-smart-filter-blend-menu-") + filterIdText(filterID));
}

// Brings the controls in step with the filter. The position and count are kept for the release of
// a later drag, so they must describe the current stack, which is why a change to one filter's
// place has to reach its neighbours too.
void ImageEditorLayerSmartFilterRow::apply(const ImageEditorSmartFilter& filter, qsizetype position, qsizetype count)
{
    position_ = position;
    count_ = count;
    const ImageEditorViewModel& viewModel = editorView_.viewModel();
    eye_->setOn(filter.isEnabled);
    eye_->setAccessibleName(filterRowText(filter.isEnabled ? "imageEditor.action.layerSmartFilterDisable"
                                                           : "imageEditor.action.layerSmartFilterEnable"));
    name_->setText(title(filter.kind));
    // A name 70 pixels wide claims all 70, while one of 200 claims 110 and may be elided beyond
    // that. The cap keeps a long name from pushing the blending button out.
    name_->setMinimumWidth(std::min(name_->textWidth(), filterNameRoom));
    // Switched-off filters read muted, as their titles do in the inspector.
    QPalette palette = name_->palette();
    palette.setColor(QPalette::WindowText, ImageEditorTheme::qColor(filter.isEnabled ? ImageEditorTheme::primaryText()
                                                                                     : ImageEditorTheme::mutedText()));
    name_->setPalette(palette);
    blend_->setText(
        L10n::format(QStringLiteral("imageEditor.layer.smartFilterRowBlend"), title(filter.effectiveBlendMode()),
                     qint64(ImageEditorInspectorNumbers::displayedScaledInteger(filter.clampedOpacity(), 100))));

    // A mask that is present but not well formed counts as none, so its bytes are never read for a
    // picture.
    const bool hasMask = filter.mask.has_value() && filter.mask->isWellFormed();
    maskThumbnail_->setVisible(hasMask);
    if (hasMask) {
        // The picture is made again only when the mask's bytes changed.
        const void* bytes = filter.mask->alpha.data();
        if (bytes != thumbnailBytes_) {
            thumbnailBytes_ = bytes;
            if (std::optional<PlatformImage> image =
                    smartFilterMaskThumbnailImage(*filter.mask, ImageEditorSmartFilterMaskThumbnail::side))
                maskThumbnail_->setImage(std::move(*image));
        }
        maskThumbnail_->setMaskEnabled(filter.isMaskEnabled);
        const bool isActiveLayer = viewModel.document.get().selectedLayerID == layerID_;
        // The mark needs the row's own layer to be the active one, besides the filter's mask being
        // edited or previewed.
        maskThumbnail_->setEditing(
            isActiveLayer
            && (isEditingSmartFilterMask(viewModel, filterID_) || isPreviewingSmartFilterMask(viewModel, filterID_)));
    } else {
        // Forgets the last mask's bytes, so a mask that comes later is compared as new and gets
        // its picture made.
        thumbnailBytes_ = nullptr;
    }
    const bool loaded = isSmartFilterLoaded(viewModel, filterID_);
    // The background is painted from this flag, so a change needs a repaint of the row itself; the
    // child controls repaint on their own.
    if (loaded != isLoaded_) {
        isLoaded_ = loaded;
        update();
    }
}

// An event filter sees the event before the thumbnail does, so the modifiers of the release are
// stored by the time the click is reported. The event is passed on to the base class, not
// swallowed, or the thumbnail would never be clicked.
bool ImageEditorLayerSmartFilterRow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == maskThumbnail_
        && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease))
        thumbnailModifiers_ = static_cast<QMouseEvent*>(event)->modifiers();
    return QFrame::eventFilter(watched, event);
}

// Selects the layer when it is not the active one or is not among the selected ones. The answer is
// read from the document afterwards, not assumed, so callers drop their action when the selection
// did not take; otherwise it would land on another layer's filters.
bool ImageEditorLayerSmartFilterRow::makeLayerActive()
{
    ImageEditorViewModel& viewModel = editorView_.viewModel();
    const ImageEditorDocument& document = viewModel.document.get();
    if (document.selectedLayerID != layerID_ || !document.selectedLayerIDs.contains(layerID_))
        selectLayer(viewModel, layerID_);
    return viewModel.document.get().selectedLayerID == layerID_;
}

void ImageEditorLayerSmartFilterRow::showBlendMenu()
{
    // The menu is filled again on each click, so the check mark follows the filter's present mode.
    // Clearing also deletes the actions the menu owns, and their connections go with them.
    blendMenu_->clear();
    const ImageEditorViewModel& viewModel = editorView_.viewModel();
    // Stays null when the layer or the filter has left the document since the last apply(). The
    // pointer is used only within this call, as it points into the document's own storage.
    const ImageEditorSmartFilter* filter = nullptr;
    for (const ImageEditorLayer& layer : viewModel.document.get().layers) {
        if (layer.id != layerID_)
            continue;
        const auto found = std::ranges::find(layer.smartFilters, filterID_, &ImageEditorSmartFilter::id);
        if (found != layer.smartFilters.end())
            filter = &*found;
    }
    // Without a filter, passThrough serves as the mode the items are compared with.
    const ImageEditorBlendMode current = filter ? filter->effectiveBlendMode() : ImageEditorBlendMode::passThrough;
    for (const auto& item : ImageEditorDarkSmartFilterBlendPicker::menuItems(false)) {
        QAction* action = blendMenu_->addAction(item.title);
        action->setCheckable(true);
        action->setChecked(*item.mode == current);
        // Copied out because the action fires after the loop has ended, when the item no longer
        // exists. Each item must carry a mode, since it is dereferenced without a check.
        const ImageEditorBlendMode mode = *item.mode;
        connect(action, &QAction::triggered, this, [this, mode] {
            if (makeLayerActive())
                setSmartFilterBlendMode(editorView_.viewModel(), filterID_, mode);
        });
    }
    // Opens below the button's lower left corner and returns at once; the chosen action runs later
    // from the event loop.
    blendMenu_->popup(blend_->mapToGlobal(QPoint(0, blend_->height())));
}

// A left press only notes where a drag might begin. Accepting it keeps the event from the widgets
// behind and makes the row receive the moves and the release.
void ImageEditorLayerSmartFilterRow::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QFrame::mousePressEvent(event);
        return;
    }
    pressedAt_ = event->position().toPoint();
    isDragging_ = false;
    event->accept();
}

// Marks the drag and changes nothing in the stack; the move happens once, on release. Past the
// start distance the gesture stays a drag, even if the pointer comes back to where it began.
void ImageEditorLayerSmartFilterRow::mouseMoveEvent(QMouseEvent* event)
{
    if (!pressedAt_)
        return;
    if (!isDragging_
        && (event->position().toPoint() - *pressedAt_).manhattanLength() >= QApplication::startDragDistance())
        isDragging_ = true;
    event->accept();
}

void ImageEditorLayerSmartFilterRow::mouseReleaseEvent(QMouseEvent* event)
{
    // Both fields are reset before any return, so a release of whatever button ends the gesture
    // and leaves nothing behind for the next one.
    const std::optional<QPoint> pressedAt = std::exchange(pressedAt_, std::nullopt);
    const bool wasDragging = std::exchange(isDragging_, false);
    if (!pressedAt || !wasDragging || event->button() != Qt::LeftButton)
        return;
    // Rows are all one height; a drag over half a row or more moves by whole rows.
    const qint64 offset =
        smartFilterRowDragOffset(position_, count_, event->position().y() - pressedAt->y(), rowHeight + rowSpacing);
    // A zero offset is tested first, so a drag that ends near its start does not change the active
    // layer either.
    if (offset != 0 && makeLayerActive())
        moveSmartFilter(editorView_.viewModel(), filterID_, offset);
    event->accept();
}

// Handled without the base class, whose default treats a double-click as another press. Thus no
// press is noted, and the release that follows finds none and does nothing.
void ImageEditorLayerSmartFilterRow::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && makeLayerActive())
        loadSmartFilterSettings(editorView_.viewModel(), filterID_);
    event->accept();
}

void ImageEditorLayerSmartFilterRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half a pixel in on each side keeps the one pixel outline within the widget's edges.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // The loaded filter wears the accent, as its inspector card does.
    const QColor fill = isLoaded_ ? ImageEditorTheme::qColor(ImageEditorTheme::accent(), 0.2)
                                  : ImageEditorTheme::qColor(ImageEditorTheme::primaryText(), 0.05);
    painter.setPen(isLoaded_ ? QPen(ImageEditorTheme::qColor(ImageEditorTheme::accent(), 0.72), 1) : QPen(Qt::NoPen));
    painter.setBrush(fill);
    paintRoundedInRowBands(painter, QRectF(rect()), 5, 4,
                           [&](const RoundedRowBand&) { painter.drawRoundedRect(box, 5, 5); });
}

// The caption and the filter rows lie in separate layouts, so apply() can empty the rows' layout
// and leave the caption alone.
ImageEditorLayerSmartFilterRows::ImageEditorLayerSmartFilterRows(ImageEditorView& editorView, const QUuid& layerID,
                                                                 QWidget* parent)
    : QWidget(parent),
      editorView_(editorView),
      layerID_(layerID)
{
    setObjectName(QStringLiteral("image-editor-layer-smart-filters-") + filterIdText(layerID));
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    indentation_ = new QWidget(this);
    outer->addWidget(indentation_);
    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(rowSpacing);
    auto* caption = new QLabel(filterRowText("imageEditor.layer.smartFilterBadge"), this);
    caption->setFont(editorSystemFont(10, QFont::DemiBold));
    QPalette palette = caption->palette();
    palette.setColor(QPalette::WindowText, ImageEditorTheme::qColor(ImageEditorTheme::secondaryText()));
    caption->setPalette(palette);
    column->addWidget(caption);
    rowsLayout_ = new QVBoxLayout;
    rowsLayout_->setContentsMargins(0, 0, 0, 0);
    rowsLayout_->setSpacing(rowSpacing);
    column->addLayout(rowsLayout_);
    outer->addLayout(column, 1);
}

void ImageEditorLayerSmartFilterRows::apply(const ImageEditorLayer& layer, double indentation)
{
    // An empty widget of this width pushes the column to the right: an indentation of 12.6 rounds
    // to 13 and gives 28 + 13 = 41 pixels.
    indentation_->setFixedWidth(rowIndent + int(std::round(indentation)));
    const auto& filters = layer.smartFilters;
    // Compares length and order as well as ids, so an added, removed or moved filter all count as
    // a change. A mere edit of values leaves the row widgets and the layout untouched.
    const bool sameIDs = std::ranges::equal(
        filters, rows_, [](const ImageEditorSmartFilter& filter, const ImageEditorLayerSmartFilterRow* row) {
            return filter.id == row->filterID();
        });
    if (!sameIDs) {
        // Rows are kept by filter id; a move only reorders them.
        std::vector<ImageEditorLayerSmartFilterRow*> kept;
        // Each match is taken out of the old list, so what remains there afterwards are rows whose
        // filter is gone. Rows A, B, C with filters C, A, D give C, A and a new D, and B is left
        // over.
        for (const ImageEditorSmartFilter& filter : filters) {
            const auto found = std::ranges::find(rows_, filter.id, &ImageEditorLayerSmartFilterRow::filterID);
            if (found != rows_.end()) {
                kept.push_back(*found);
                rows_.erase(found);
            } else {
                kept.push_back(new ImageEditorLayerSmartFilterRow(editorView_, layerID_, filter.id, this));
            }
        }
        for (ImageEditorLayerSmartFilterRow* gone : rows_) {
            // Hidden at once, because the deletion waits for the event loop. Deleting directly
            // could destroy a row whose own mouse handler is still running further up the call
            // stack.
            gone->hide();
            gone->deleteLater();
        }
        rows_ = std::move(kept);
        // Deletes just the layout items; the row widgets belong to this widget and live on to be
        // added again in the new order.
        while (rowsLayout_->count() > 0)
            delete rowsLayout_->takeAt(0);
        for (ImageEditorLayerSmartFilterRow* row : rows_) {
            rowsLayout_->addWidget(row);
            row->show();
        }
    }
    // By now rows and filters agree in number and order, so one index serves both. This runs for
    // unchanged ids too, since that is how edited values reach the rows.
    for (std::size_t i = 0; i < filters.size(); ++i)
        rows_[i]->apply(filters[i], qsizetype(i), qsizetype(filters.size()));
}

// Gives null when no row stands for the filter.
ImageEditorLayerSmartFilterRow* ImageEditorLayerSmartFilterRows::row(const QUuid& filterID) const
{
    const auto found = std::ranges::find(rows_, filterID, &ImageEditorLayerSmartFilterRow::filterID);
    return found == rows_.end() ? nullptr : *found;
}

std::vector<QUuid> ImageEditorLayerSmartFilterRows::shownFilterIDs() const
{
    std::vector<QUuid> ids;
    for (const ImageEditorLayerSmartFilterRow* row : rows_)
        ids.push_back(row->filterID());
    return ids;
}

namespace {

// Shared by all hosts and never reset. It grows by the number of ids passed to place(), whether or
// not a layer is found for them.
std::atomic<std::int64_t> smartFilterHostLayersReadCount{0};

} // namespace

std::int64_t layerSmartFilterRowsLayersRead() { return smartFilterHostLayersReadCount.load(); }

// Being a child of the column, the host is deleted with it, as are the groups of rows, which have
// the same parent.
ImageEditorLayerSmartFilterRowsHost::ImageEditorLayerSmartFilterRowsHost(ImageEditorView& editorView, QWidget* column)
    : QObject(column),
      editorView_(editorView),
      column_(column)
{}

void ImageEditorLayerSmartFilterRowsHost::place(QVBoxLayout& rowsLayout, const std::vector<QUuid>& shownLayerIDs,
                                                const std::function<QWidget*(const QUuid&)>& layerRow)
{
    const ImageEditorDocument& document = editorView_.viewModel().document.get();
    // Only the layers whose rows are made are looked up, by id: the list
    // places its rows on every refresh, and a large document has thousands
    // of layers beside the few rows in view.
    smartFilterHostLayersReadCount += std::int64_t(shownLayerIDs.size());
    const LayerTreeIndex tree(document);
    std::set<QUuid> placed;
    for (const QUuid& id : shownLayerIDs) {
        const std::optional<std::size_t> index = document.layers.indexOf(id);
        const ImageEditorLayer* layer = index ? &document.layers[*index] : nullptr;
        // An id no longer in the document, a layer without filters or a null from layerRow all end
        // in no row. The layer is then not marked as placed, and the last loop takes away any
        // group it had.
        QWidget* row = layer && !layer->smartFilters.empty() ? layerRow(id) : nullptr;
        if (!row)
            continue;
        // The reference names the map's own entry, made as null on first use, so the new group is
        // stored by the assignment below.
        ImageEditorLayerSmartFilterRows*& rows = rows_[id];
        if (!rows)
            rows = new ImageEditorLayerSmartFilterRows(editorView_, id, column_);
        rows->apply(*layer, double(tree.nestingDepth(*layer)) * ImageEditorLayerRowPresentation::indentationPerDepth);
        // A layer row at index 3 wants its group at 4. A group already there is left alone, which
        // spares the layout needless work. The layer row must already be in this layout.
        const int wanted = rowsLayout.indexOf(row) + 1;
        if (rowsLayout.indexOf(rows) != wanted) {
            rowsLayout.removeWidget(rows);
            // The index is read again because the removal may have shifted it. With the group at 1
            // and the layer row at 4, the removal moves the row to 3, so the group belongs at 4,
            // not at 5.
            rowsLayout.insertWidget(rowsLayout.indexOf(row) + 1, rows);
        }
        rows->show();
        placed.insert(id);
    }
    // Drops the groups of layers that were not placed this time. The iterator moves on through
    // erase(), since the erased one is no longer valid.
    for (auto it = rows_.begin(); it != rows_.end();) {
        if (placed.contains(it->first)) {
            ++it;
            continue;
        }
        rowsLayout.removeWidget(it->second);
        it->second->hide();
        it->second->deleteLater();
        it = rows_.erase(it);
    }
}

// Gives null for a layer with no group at present. A plain lookup is used, as indexing would add
// an empty entry that place() would then take for a group.
ImageEditorLayerSmartFilterRows* ImageEditorLayerSmartFilterRowsHost::rows(const QUuid& layerID) const
{
    const auto found = rows_.find(layerID);
    return found == rows_.end() ? nullptr : found->second;
}

} // namespace nilt
