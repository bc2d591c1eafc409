/*
 * Builds the rows of a smart filter card and keeps them in step with the view model. Constructors
 * make the widgets and connections once and leave provisional labels; refreshFromViewModel then
 * sets texts, visibility and enabled states, so a row needs a refresh before it shows its filter's
 * real state. Clicks change nothing in the row itself: they go to free functions on the view
 * model, and the result comes back with the next refresh. The rows hold an id and a view reference
 * but no filter data, apart from the address of the mask bytes last drawn. The factories at the
 * end hide the concrete row types from callers.
 */
#include "ui/inspector/sections/ImageEditorSmartFilterCardRows.h"

#include "document/ImageEditorDocument.h"
#include "document/filters/ImageEditorSmartFilter.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/layers/ImageEditorPixelEditTargets.h"
#include "filters/ImageEditorSmartFilterEditing.h"
#include "filters/ImageEditorSmartFilterMaskThumbnailImage.h"
#include "filters/ImageEditorSmartFilterMasks.h"
#include "filters/ImageEditorSmartFilterStack.h"
#include "filters/ImageEditorSmartFilterTargets.h"
#include "filters/ImageEditorSmartFilterValues.h"
#include "platform/EnumNames.h"
#include "platform/L10n.h"
#include "ui/controls/ImageEditorDarkFilterPickers.h"
#include "ui/controls/ImageEditorFilterPopUpButton.h"
#include "ui/filters/ImageEditorSmartFilterMaskThumbnail.h"
#include "ui/icons/NiltSymbolIcons.h"
#include "ui/inspector/ImageEditorInspectorControls.h"
#include "ui/inspector/ImageEditorInspectorFlowLayout.h"
#include "ui/workspace/EditorButtonSurface.h"
#include "ui/workspace/EditorFonts.h"
#include "ui/workspace/ImageEditorView.h"
#include "workspace/ImageEditorTheme.h"
#include "workspace/inspector/ImageEditorSmartFilterCardTexts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <optional>

namespace nilt {
namespace {

// Upper-case and without braces. Every per-filter object name ends in this text, so code that
// looks a widget up by name has to spell the id the same way.
QString idText(const QUuid& id) { return id.toString(QUuid::WithoutBraces).toUpper(); }
QString text(const char* key) { return L10n::string(QLatin1String(key)); }

// The active layer's entry with the id, copied: the rows outlive publishes.
std::optional<ImageEditorSmartFilter> activeFilter(const ImageEditorViewModel& viewModel, const QUuid& id)
{
    // Looked up afresh on each call, because a layer or filter index goes out of date as soon as
    // something is moved, added or removed. An id that is not found gives nullopt, on which the
    // refresh methods return early.
    const std::optional<ImageEditorSmartFilterLocation> location = activeLayerSmartFilterLocation(viewModel, id);
    if (!location)
        return std::nullopt;
    return smartFilterAt(viewModel, location->layerIndex, location->smartFilterIndex);
}

// The label always becomes the accessible name, since an icon alone has no text to read out;
// withHelp also shows it as a tooltip.
EditorButtonSurface* iconButton(const char* symbol, const char* labelKey, const QString& identifier, bool withHelp,
                                QWidget* parent)
{
    auto* button = new EditorButtonSurface(EditorTextButtonStyle{}, parent);
    button->setIcon(niltSymbolIcon(QString::fromLatin1(symbol)));
    button->setIconSize(QSize(10, 10));
    button->setObjectName(identifier);
    button->setAccessibleName(text(labelKey));
    if (withHelp)
        button->setToolTip(text(labelKey));
    // A click leaves the keyboard focus where it was.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

// The orange dot of unsaved panel edits; it keeps its place when hidden.
class UnsavedMark : public QWidget {
public:
    explicit UnsavedMark(QWidget* parent) : QWidget(parent)
    {
        setFixedSize(5, 5);
        setToolTip(text("imageEditor.state.unsavedChanges"));
    }
    // Switches only the painting, not the widget's visibility, so the layout goes on reserving the
    // 5 by 5 space and the header does not shift when edits come and go.
    void setShown(bool shown)
    {
        // Refreshes call this with an unchanged value much of the time; returning here saves the
        // repaint.
        if (shown == shown_)
            return;
        shown_ = shown;
        update();
    }
    [[nodiscard]] bool isShown() const { return shown_; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!shown_)
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgbF(1.0f, 0.58f, 0.0f, 0.78f));
        // The ellipse fills the fixed square widget and so comes out as a circle.
        painter.drawEllipse(QRectF(rect()));
    }

private:
    bool shown_ = false;
};

} // namespace

// The view must outlive the header, which keeps a reference to it. Child widgets belong to the
// header through their Qt parent.
ImageEditorSmartFilterCardHeader::ImageEditorSmartFilterCardHeader(ImageEditorView& view, const QUuid& id,
                                                                   QWidget* parent)
    : QWidget(parent),
      view_(view),
      id_(id)
{
    setObjectName(QStringLiteral("image-editor-smart-filter-header-") + idText(id));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto* top = new QHBoxLayout;
    top->setSpacing(6);
    // The empty image and texts are placeholders until the first refresh. The click callback is
    // given no modifier keys, so it reads the ones eventFilter stored in thumbnailModifiers_.
    thumbnail_ = new ImageEditorSmartFilterMaskThumbnail(
        PlatformImage(), true, false, QString(), QString(),
        QStringLiteral("image-editor-smart-filter-mask-thumbnail-") + idText(id),
        [this] { handleSmartFilterMaskThumbnailClick(view_.viewModel(), id_, thumbnailModifiers_); }, this);
    // An event filter sees an event before the watched widget does, so the modifiers are already
    // stored when the thumbnail handles the press or release and runs its callback.
    thumbnail_->installEventFilter(this);
    top->addWidget(thumbnail_);
    title_ = new ImageEditorInspectorElidedLabel(this);
    title_->setObjectName(QStringLiteral("image-editor-smart-filter-load-") + idText(id));
    title_->setToolTip(text("imageEditor.action.layerSmartFilterLoadSettings"));
    title_->setCursor(Qt::PointingHandCursor);
    // The title's click is made in eventFilter from its mouse release.
    title_->installEventFilter(this);
    // The stretch of 1 gives the title the spare width of the row; the thumbnail, badge and dot
    // have none.
    top->addWidget(title_, 1);
    value_ = makeInspectorCaption(this);
    value_->setObjectName(QStringLiteral("image-editor-smart-filter-badge-") + idText(id));
    // Captions give up their width by default; the badge keeps its words.
    value_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    top->addWidget(value_);
    // Held as a plain QWidget pointer because UnsavedMark is local to this source file;
    // refreshFromViewModel casts it back, so nothing else may be assigned to this member.
    unsavedMark_ = new UnsavedMark(this);
    unsavedMark_->setObjectName(QStringLiteral("image-editor-smart-filter-unsaved-") + idText(id));
    top->addWidget(unsavedMark_, 0, Qt::AlignVCenter);
    column->addLayout(top);

    // The commands wrap onto a second line in a narrow dock.
    auto* commands = new QWidget(this);
    auto* flow = new ImageEditorInspectorFlowLayout(commands, 6);
    flow->setContentsMargins(0, 0, 0, 0);
    // The label is provisional: refreshFromViewModel switches it between disable and enable.
    enable_ = makeInspectorTextButton(QStringLiteral("imageEditor.action.layerSmartFilterDisable"),
                                      QStringLiteral("image-editor-smart-filter-enable-") + idText(id), commands);
    update_ = makeInspectorTextButton(QStringLiteral("imageEditor.action.layerSmartFilterUpdateShort"),
                                      QStringLiteral("image-editor-smart-filter-update-") + idText(id), commands);
    discard_ = iconButton("arrow.counterclockwise", "imageEditor.action.layerSmartFilterDiscardChanges",
                          QStringLiteral("image-editor-smart-filter-discard-") + idText(id), true, commands);
    duplicate_ = iconButton("square.on.square", "imageEditor.action.layerSmartFilterDuplicate",
                            QStringLiteral("image-editor-smart-filter-duplicate-") + idText(id), false, commands);
    moveUp_ = iconButton("chevron.up", "imageEditor.action.layerSmartFilterMoveUp",
                         QStringLiteral("image-editor-smart-filter-move-up-") + idText(id), true, commands);
    moveDown_ = iconButton("chevron.down", "imageEditor.action.layerSmartFilterMoveDown",
                           QStringLiteral("image-editor-smart-filter-move-down-") + idText(id), true, commands);
    remove_ = makeInspectorTextButton(QStringLiteral("imageEditor.action.layerSmartFilterRemove"),
                                      QStringLiteral("image-editor-smart-filter-remove-") + idText(id), commands);
    // The order of this list is the order of the buttons on screen.
    for (QWidget* button :
         {static_cast<QWidget*>(enable_), static_cast<QWidget*>(update_), static_cast<QWidget*>(discard_),
          static_cast<QWidget*>(duplicate_), static_cast<QWidget*>(moveUp_), static_cast<QWidget*>(moveDown_),
          static_cast<QWidget*>(remove_)})
        flow->addWidget(button);
    column->addWidget(commands);

    ImageEditorViewModel* viewModel = &view_.viewModel();
    // Passing this as the context object ends the connections with the header, so the lambdas
    // never read id_ of a destroyed one.
    connect(enable_, &EditorButtonSurface::clicked, this, [this, viewModel] { toggleSmartFilter(*viewModel, id_); });
    connect(update_, &EditorButtonSurface::clicked, this, [this, viewModel] { updateSmartFilter(*viewModel, id_); });
    connect(discard_, &EditorButtonSurface::clicked, this,
            [this, viewModel] { discardSmartFilterChanges(*viewModel, id_); });
    connect(duplicate_, &EditorButtonSurface::clicked, this,
            [this, viewModel] { duplicateSmartFilter(*viewModel, id_); });
    // The step is -1 for up and 1 for down; refreshFromViewModel asks canMoveSmartFilter with the
    // same two values, and the pairs have to stay matched.
    connect(moveUp_, &EditorButtonSurface::clicked, this, [this, viewModel] { moveSmartFilter(*viewModel, id_, -1); });
    connect(moveDown_, &EditorButtonSurface::clicked, this, [this, viewModel] { moveSmartFilter(*viewModel, id_, 1); });
    connect(remove_, &EditorButtonSurface::clicked, this, [this, viewModel] { removeSmartFilter(*viewModel, id_); });
}

bool ImageEditorSmartFilterCardHeader::eventFilter(QObject* watched, QEvent* event)
{
    // Only records the modifiers and falls through to the base class, so the thumbnail still
    // receives the event and can act on it.
    if (watched == thumbnail_
        && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease))
        thumbnailModifiers_ = static_cast<QMouseEvent*>(event)->modifiers();
    // The release has to be with the left button and inside the title: pressing, dragging off and
    // letting go outside loads nothing. Returning true keeps the handled release from the label.
    if (watched == title_ && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton
        && title_->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint())) {
        loadSmartFilterSettings(view_.viewModel(), id_);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// When the filter is no longer on the active layer, the header keeps its last contents and touches
// nothing.
void ImageEditorSmartFilterCardHeader::refreshFromViewModel()
{
    const ImageEditorViewModel& viewModel = view_.viewModel();
    const std::optional<ImageEditorSmartFilter> filter = activeFilter(viewModel, id_);
    if (!filter)
        return;
    const bool isPainting = isEditingSmartFilterMask(viewModel, id_);
    const bool isPreviewing = isPreviewingSmartFilterMask(viewModel, id_);
    // The thumbnail needs a well-formed mask, a stricter test than the mask row's, which asks only
    // whether a mask is present. The presence check comes first because the second half reads the
    // mask.
    const bool hasMask = filter->mask.has_value() && filter->mask->isWellFormed();
    thumbnail_->setVisible(hasMask);
    if (hasMask) {
        const void* bytes = filter->mask->alpha.data();
        // The address of the alpha bytes decides whether the image is made again; it is only
        // compared, never read through. A refresh that finds the same address skips that work.
        if (bytes != thumbnailBytes_) {
            thumbnailBytes_ = bytes;
            if (std::optional<PlatformImage> image =
                    smartFilterMaskThumbnailImage(*filter->mask, ImageEditorSmartFilterMaskThumbnail::side))
                thumbnail_->setImage(std::move(*image));
        }
        // These are set outside the address check because the mask can be switched off, painted or
        // previewed while its bytes stay where they are.
        thumbnail_->setMaskEnabled(filter->isMaskEnabled);
        thumbnail_->setEditing(isPainting || isPreviewing);
        thumbnail_->setAccessibleName(text(isPainting ? "imageEditor.action.smartFilterMaskStopPainting"
                                                      : "imageEditor.action.smartFilterMaskPaint"));
        // The first match wins: painting, then previewing, then a disabled mask, else no
        // description. A disabled mask that is being painted is therefore described as editing.
        thumbnail_->setAccessibleDescription(isPainting     ? text("imageEditor.state.editing")
                                             : isPreviewing ? text("imageEditor.state.previewingSmartFilterMask")
                                             : !filter->isMaskEnabled
                                                 ? text("imageEditor.state.smartFilterMaskDisabled")
                                                 : QString());
    } else {
        // Forgetting the address makes the next mask draw its image even if its bytes land at the
        // same place.
        thumbnailBytes_ = nullptr;
    }

    const bool isLoaded = isSmartFilterLoaded(viewModel, id_);
    const bool hasUnsavedChanges = canUpdateSmartFilter(viewModel, id_);
    // The nilt:: prefix is needed: inside this class a bare title finds the member getter, which
    // takes no argument.
    title_->setFullText(nilt::title(filter->kind));
    // Changes one colour in a copy of the title's palette, so its other colours stay. A disabled
    // filter gets the muted colour.
    QPalette palette = title_->palette();
    palette.setColor(QPalette::WindowText, ImageEditorTheme::qColor(filter->isEnabled ? ImageEditorTheme::primaryText()
                                                                                      : ImageEditorTheme::mutedText()));
    title_->setPalette(palette);
    const std::optional<QString> badge = ImageEditorSmartFilterCardTexts::badge(isLoaded, hasUnsavedChanges);
    value_->setText(badge.value_or(QString()));
    // With no badge the label is hidden, not just emptied, so it takes no room beside the title.
    value_->setVisible(badge.has_value());
    title_->setAccessibleDescription(badge.value_or(QString()));
    static_cast<UnsavedMark*>(unsavedMark_)->setShown(hasUnsavedChanges);

    enable_->setText(text(filter->isEnabled ? "imageEditor.action.layerSmartFilterDisable"
                                            : "imageEditor.action.layerSmartFilterEnable"));
    // Update needs both unsaved changes and this filter being loaded, while discard depends on a
    // separate check. Duplicate and remove are never disabled here.
    update_->setEnabled(hasUnsavedChanges && isLoaded);
    discard_->setEnabled(smartFilterHasPendingChanges(viewModel, id_));
    moveUp_->setEnabled(canMoveSmartFilter(viewModel, id_, -1));
    moveDown_->setEnabled(canMoveSmartFilter(viewModel, id_, 1));
}

ImageEditorSmartFilterCardBlendRow::ImageEditorSmartFilterCardBlendRow(ImageEditorView& view, const QUuid& id,
                                                                       QWidget* parent)
    : QWidget(parent),
      view_(view),
      id_(id)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    QLabel* label = makeInspectorCaption(this);
    label->setText(text("imageEditor.properties.smartFilterBlendMode"));
    // The caption gives way to the picker in a narrow dock, eliding nothing else.
    row->addWidget(label, 1);
    ImageEditorDarkSmartFilterBlendPicker picker;
    ImageEditorViewModel* viewModel = &view_.viewModel();
    // Both lambdas capture the view model pointer and the id by value, not the row, so copies of
    // this binding do not depend on the row's members.
    picker.selection = {
        [viewModel, id] {
            if (std::optional<ImageEditorBlendMode> mode = smartFilterBlendMode(*viewModel, id))
                return *mode;
            // The getter has to return some mode, so normal stands in when there is none to
            // report.
            return ImageEditorBlendMode::normal;
        },
        [viewModel, id](const ImageEditorBlendMode& mode) { setSmartFilterBlendMode(*viewModel, id, mode); }};
    picker_ = picker.makeView(this);
    picker_->setObjectName(QStringLiteral("image-editor-smart-filter-blend-mode-") + idText(id));
    picker_->setFixedSize(132, 24);
    picker_->setFocusPolicy(Qt::NoFocus);
    row->addWidget(picker_);
}

void ImageEditorSmartFilterCardBlendRow::refreshFromViewModel()
{
    const ImageEditorViewModel& viewModel = view_.viewModel();
    const std::optional<ImageEditorSmartFilter> filter = activeFilter(viewModel, id_);
    if (!filter)
        return;
    const ImageEditorSmartFilterValueState<ImageEditorBlendMode> state = smartFilterBlendModeState(viewModel, id_);
    ImageEditorDarkSmartFilterBlendPicker picker;
    // The picker description is built anew on each refresh. Copying the selection binding from the
    // coordinator, when there is one, hands updateView the same getter and setter the constructor
    // made, not an empty pair.
    if (ImageEditorDarkSmartFilterBlendPicker::Coordinator* coordinator =
            ImageEditorDarkSmartFilterBlendPicker::coordinator(*picker_))
        picker.selection = coordinator->selection;
    picker.isMixed = state.isMixed();
    {
        // Keeps the picker from emitting signals while it is brought up to date, so showing the
        // model's value is not announced as a user's choice. The inner braces end the blocking
        // before the calls below.
        const QSignalBlocker blocker(picker_);
        picker.updateView(*picker_);
    }
    picker_->setEnabled(!state.isUnavailable());
    // Without a mode from the view model, the description falls back to the filter's own effective
    // mode.
    picker_->setAccessibleDescription(ImageEditorSmartFilterCardTexts::blendMode(
        state, smartFilterBlendMode(viewModel, id_).value_or(filter->effectiveBlendMode())));
}

ImageEditorSmartFilterCardMaskRow::ImageEditorSmartFilterCardMaskRow(ImageEditorView& view, const QUuid& id,
                                                                     QWidget* parent)
    : QWidget(parent),
      view_(view),
      id_(id)
{
    // The flow layout lets the three buttons wrap in a narrow dock.
    auto* flow = new ImageEditorInspectorFlowLayout(this, 6);
    flow->setContentsMargins(0, 0, 0, 0);
    fromSelection_ =
        makeInspectorTextButton(QStringLiteral("imageEditor.action.smartFilterMaskFromSelection"),
                                QStringLiteral("image-editor-smart-filter-mask-from-selection-") + idText(id), this);
    toggle_ = makeInspectorTextButton(QStringLiteral("imageEditor.action.smartFilterMaskDisable"),
                                      QStringLiteral("image-editor-smart-filter-mask-toggle-") + idText(id), this);
    clear_ = makeInspectorTextButton(QStringLiteral("imageEditor.action.smartFilterMaskClear"),
                                     QStringLiteral("image-editor-smart-filter-mask-clear-") + idText(id), this);
    flow->addWidget(fromSelection_);
    flow->addWidget(toggle_);
    flow->addWidget(clear_);
    ImageEditorViewModel* viewModel = &view_.viewModel();
    connect(fromSelection_, &EditorButtonSurface::clicked, this,
            [this, viewModel] { setSmartFilterMaskFromSelection(*viewModel, id_); });
    connect(toggle_, &EditorButtonSurface::clicked, this,
            [this, viewModel] { toggleSmartFilterMaskEnabled(*viewModel, id_); });
    connect(clear_, &EditorButtonSurface::clicked, this, [this, viewModel] { clearSmartFilterMask(*viewModel, id_); });
}

void ImageEditorSmartFilterCardMaskRow::refreshFromViewModel()
{
    const ImageEditorViewModel& viewModel = view_.viewModel();
    const std::optional<ImageEditorSmartFilter> filter = activeFilter(viewModel, id_);
    if (!filter)
        return;
    // A mask that is present but not well formed still counts here, so its buttons can show while
    // the header hides the thumbnail.
    const bool hasMask = filter->mask.has_value();
    // A filter that applies to the backdrop gets neither this button nor the toggle; clear is the
    // only one of the three it can show.
    fromSelection_->setVisible(!filter->appliesToBackdrop);
    fromSelection_->setEnabled(canSetSmartFilterMaskFromSelection(viewModel, id_));
    toggle_->setVisible(!filter->appliesToBackdrop && hasMask);
    toggle_->setText(text(filter->isMaskEnabled ? "imageEditor.action.smartFilterMaskDisable"
                                                : "imageEditor.action.smartFilterMaskEnable"));
    // Clear shows if either source reports a mask but is enabled only by this one. With a mask on
    // the entry and canClear false it is visible and greyed out; with neither it is hidden.
    const bool canClear = hasSmartFilterMask(viewModel, id_);
    clear_->setVisible(hasMask || canClear);
    clear_->setEnabled(canClear);
}

// The parent owns the returned row. Nothing is refreshed here, so the caller has to see that
// refreshFromViewModel runs.
QWidget* makeInspectorSmartFilterCardHeader(ImageEditorView& view, const QUuid& smartFilterID, QWidget* parent)
{
    return new ImageEditorSmartFilterCardHeader(view, smartFilterID, parent);
}

// The mixed and unavailable states of the picker appear only after a refresh.
QWidget* makeInspectorSmartFilterBlendRow(ImageEditorView& view, const QUuid& smartFilterID, QWidget* parent)
{
    return new ImageEditorSmartFilterCardBlendRow(view, smartFilterID, parent);
}

// All three buttons start with no visibility rule applied; the first refresh hides those that do
// not fit the filter.
QWidget* makeInspectorSmartFilterMaskRow(ImageEditorView& view, const QUuid& smartFilterID, QWidget* parent)
{
    return new ImageEditorSmartFilterCardMaskRow(view, smartFilterID, parent);
}

} // namespace nilt
