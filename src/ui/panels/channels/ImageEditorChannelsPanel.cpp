/*
 * Builds the channels panel and keeps it in step with the document: a caption, buttons that create
 * saved channels, a fixed row for each entry of channelCases, and a list of rows for the
 * document's alpha channels. The constructor makes the fixed widgets once and ends with refresh,
 * which reads the view model and updates captions, enabled states, highlights and thumbnails in
 * place. The saved rows are thrown away and remade by rebuildAlphaRows, but only when its
 * signature of ids, names and selection has changed. Clicks run operations on the view model
 * rather than altering the rows themselves. Typed but uncommitted names live in the editor view's
 * state, so they outlast a rebuilt row.
 */
#include "ui/panels/channels/ImageEditorChannelsPanel.h"

#include "document/ImageEditorAlphaChannel.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/selection/ImageEditorChannelPreview.h"
#include "editor/selection/ImageEditorChannelPreviewImages.h"
#include "platform/EnumNames.h"
#include "platform/L10n.h"
#include "selection/ImageEditorWholeSelectionCommands.h"
#include "selection/channels/ImageEditorAlphaChannelOperations.h"
#include "selection/channels/ImageEditorChannelQueries.h"
#include "canvas/ImageEditorLayerTransformPreview.h"
#include "canvas/ImageEditorMaskPreviews.h"
#include "render/ImageEditorFrameBudget.h"
#include "ui/controls/ImageEditorGlyphButton.h"
#include "ui/controls/LayoutClearing.h"
#include "ui/panels/lists/ImageEditorPanelListRowStyle.h"
#include "ui/workspace/ImageEditorView.h"
#include "workspace/ImageEditorTheme.h"
#include "workspace/panels/ImageEditorPanelListDrop.h"
#include "workspace/panels/ImageEditorPanelRenameDrafts.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace nilt {
namespace {

namespace Ops = ImageEditorAlphaChannelOperations;
namespace Q = ImageEditorChannelQueries;

// The order here is the order of the rows on screen, and the position is also the index into
// channelRows_, channelPreviews_ and channelThumbnails_. The constructor and refresh both walk
// this array, so those three need a slot for each entry.
constexpr ImageEditorChannelPreview channelCases[] = {
    ImageEditorChannelPreview::composite, ImageEditorChannelPreview::red,   ImageEditorChannelPreview::green,
    ImageEditorChannelPreview::blue,      ImageEditorChannelPreview::alpha,
};

QString channelGlyph(ImageEditorChannelPreview channel)
{
    switch (channel) {
    case ImageEditorChannelPreview::composite:
        return QStringLiteral("⊕");
    case ImageEditorChannelPreview::red:
        return QStringLiteral("R");
    case ImageEditorChannelPreview::green:
        return QStringLiteral("G");
    case ImageEditorChannelPreview::blue:
        return QStringLiteral("B");
    case ImageEditorChannelPreview::alpha:
        return QStringLiteral("A");
    }
    // Reached only for a value outside the enumerators. The row text would then be the title with
    // nothing after it.
    return {};
}

QToolButton* channelRowButton(const QString& glyph, const QString& help, const QString& name)
{
    QToolButton* button = glyphButton(glyph, help, name);
    button->setFixedSize(24, 28);
    return button;
}

// The label has no parent yet; the layout it is added to gives it one.
QLabel* thumbnailLabel()
{
    auto* thumb = new QLabel;
    thumb->setFixedSize(42, 28);
    // The pixmap is stretched to fill the label whatever its proportions, so a picture not shaped
    // like 42 by 28 looks distorted unless it was fitted beforehand.
    thumb->setScaledContents(true);
    thumb->setStyleSheet(QStringLiteral("background: rgba(0, 0, 0, 56); border: 1px solid rgba(255, 255, 255, 46);"
                                        " border-radius: 3px;"));
    return thumb;
}

// A null bitmap becomes a null pixmap, which empties the label and leaves just its dark background
// and border.
QPixmap pixmap(const PlatformImage& image)
{
    return image.bitmap.isNull() ? QPixmap() : QPixmap::fromImage(image.bitmap);
}

// Which rows of the saved-channel menu are enabled.
enum class Needs { nothing, selection, oneUnlockedLayer };

// One row of the saved-channel menu. The key gives both the text and the action's object name. As
// run is a plain function pointer, an entry holds either an operation itself or a lambda without
// captures. The last two fields may be left out, giving a row that is always enabled with no
// divider; an entry that wants a divider has to spell out its needs first, as the horizontal flip
// does.
struct MenuItemSpec {
    const char* key;
    const char* glyph;
    void (*run)(ImageEditorViewModel&, const QUuid&);
    Needs needs = Needs::nothing;
    bool dividerBefore = false;
};

// No amount for feather, expand, contract, smooth and speckles: the
// operations then take the options bar's modify amount.
const MenuItemSpec menuItems[] = {
    {"imageEditor.action.alphaChannelLoadSelection", "⬚", Ops::loadAlphaChannelSelection},
    {"imageEditor.action.alphaChannelUpdate", "↻", Ops::updateAlphaChannelFromSelection, Needs::selection},
    {"imageEditor.action.alphaChannelSelectionAdd", "⊞",
     [](ImageEditorViewModel& m, const QUuid& id) {
         // The mode is fixed inside the lambda because run is passed nothing but the view model
         // and the channel's id.
         Ops::combineSelectionIntoAlphaChannel(m, id, ImageEditorSelectionMode::add);
     },
     Needs::selection},
    {"imageEditor.action.alphaChannelSelectionSubtract", "⊟",
     [](ImageEditorViewModel& m, const QUuid& id) {
         Ops::combineSelectionIntoAlphaChannel(m, id, ImageEditorSelectionMode::subtract);
     },
     Needs::selection},
    {"imageEditor.action.alphaChannelSelectionIntersect", "⊠",
     [](ImageEditorViewModel& m, const QUuid& id) {
         Ops::combineSelectionIntoAlphaChannel(m, id, ImageEditorSelectionMode::intersect);
     },
     Needs::selection},
    {"imageEditor.action.alphaChannelApplyToMask", "▣", Ops::applyAlphaChannelToLayerMask, Needs::oneUnlockedLayer,
     true},
    {"imageEditor.action.alphaChannelLayer", "❏", Ops::createLayerFromAlphaChannel},
    {"imageEditor.action.alphaChannelDuplicate", "❐", Ops::duplicateAlphaChannel},
    {"imageEditor.action.alphaChannelInvert", "◐", Ops::invertAlphaChannel},
    {"imageEditor.action.alphaChannelFillWhite", "■", Ops::fillAlphaChannelWhite},
    {"imageEditor.action.alphaChannelClear", "□", Ops::clearAlphaChannel},
    {"imageEditor.action.alphaChannelThreshold", "◑",
     [](ImageEditorViewModel& m, const QUuid& id) { Ops::thresholdAlphaChannel(m, id, 127); }},
    {"imageEditor.action.alphaChannelFeather", "◌",
     [](ImageEditorViewModel& m, const QUuid& id) { Ops::featherAlphaChannel(m, id); }},
    {"imageEditor.action.alphaChannelExpand", "⊕",
     [](ImageEditorViewModel& m, const QUuid& id) { Ops::expandAlphaChannel(m, id); }},
    {"imageEditor.action.alphaChannelContract", "⊖",
     [](ImageEditorViewModel& m, const QUuid& id) { Ops::contractAlphaChannel(m, id); }},
    {"imageEditor.action.alphaChannelSmooth", "∿",
     [](ImageEditorViewModel& m, const QUuid& id) { Ops::smoothAlphaChannel(m, id); }},
    {"imageEditor.action.alphaChannelFillHoles", "●", Ops::fillAlphaChannelHoles},
    {"imageEditor.action.alphaChannelRemoveSpeckles", "∴",
     [](ImageEditorViewModel& m, const QUuid& id) { Ops::removeAlphaChannelSpeckles(m, id); }},
    {"imageEditor.action.alphaChannelFlipHorizontal", "↔",
     [](ImageEditorViewModel& m, const QUuid& id) { Ops::flipAlphaChannel(m, id, true); }, Needs::nothing, true},
    {"imageEditor.action.alphaChannelFlipVertical", "↕",
     [](ImageEditorViewModel& m, const QUuid& id) { Ops::flipAlphaChannel(m, id, false); }},
    {"imageEditor.action.alphaChannelRotateCounterclockwise", "↺",
     [](ImageEditorViewModel& m, const QUuid& id) { Ops::rotateAlphaChannel(m, id, -1); }},
    {"imageEditor.action.alphaChannelRotateClockwise", "↻",
     [](ImageEditorViewModel& m, const QUuid& id) { Ops::rotateAlphaChannel(m, id, 1); }},
    {"imageEditor.action.alphaChannelRotate180", "↻",
     [](ImageEditorViewModel& m, const QUuid& id) { Ops::rotateAlphaChannel(m, id, 2); }},
    {"imageEditor.action.alphaChannelScaleUp", "+",
     [](ImageEditorViewModel& m, const QUuid& id) { Ops::scaleAlphaChannel(m, id, 2); }},
    {"imageEditor.action.alphaChannelScaleDown", "−",
     [](ImageEditorViewModel& m, const QUuid& id) { Ops::scaleAlphaChannel(m, id, 0.5); }},
    {"imageEditor.action.alphaChannelFitCanvas", "▭", Ops::fitAlphaChannelToCanvas},
    // Up moves the channel's content up the canvas, as the selection's own
    // Move Up does.
    {"imageEditor.action.alphaChannelMoveLeft", "←", Ops::moveAlphaChannelLeft},
    {"imageEditor.action.alphaChannelMoveRight", "→", Ops::moveAlphaChannelRight},
    {"imageEditor.action.alphaChannelMoveUp", "↑", Ops::moveAlphaChannelUp},
    {"imageEditor.action.alphaChannelMoveDown", "↓", Ops::moveAlphaChannelDown},
    {"imageEditor.action.alphaChannelDelete", "✕", Ops::deleteAlphaChannel, Needs::nothing, true},
};

} // namespace

ImageEditorChannelsPanel::ImageEditorChannelsPanel(ImageEditorView& editorView, QWidget* parent)
    : QWidget(parent),
      editorView_(editorView)
{
    setObjectName(QStringLiteral("image-editor-channels-panel"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    // Created without text: the refresh at the end of the constructor fills it in.
    caption_ = new QLabel;
    caption_->setObjectName(QStringLiteral("image-editor-channels-caption"));
    column->addWidget(caption_);

    // Makes one full-width button and adds it to the column at once, so the order of the calls
    // below is the order on screen. The lambda captures by reference and must not outlive the
    // constructor; the click handler inside it copies run for that reason.
    const auto creationButton = [&](const char* key, const QString& glyph, const QString& name,
                                    void (*run)(ImageEditorViewModel&)) {
        auto* button = new QPushButton(glyph + QStringLiteral("  ") + L10n::string(QLatin1String(key)));
        button->setObjectName(name);
        button->setToolTip(L10n::string(QLatin1String(key)));
        button->setFlat(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setStyleSheet(QStringLiteral("QPushButton { text-align: left; padding: 7px 10px; border-radius: 4px;"
                                             " background: rgba(255, 255, 255, 20); }"));
        connect(button, &QPushButton::clicked, this, [this, run] { run(editorView_.viewModel()); });
        column->addWidget(button);
        return button;
    };
    createBlank_ = creationButton("imageEditor.action.alphaChannelBlank", QStringLiteral("⊞"),
                                  QStringLiteral("image-editor-channels-create-blank"), Ops::createBlankAlphaChannel);
    saveSelection_ =
        creationButton("imageEditor.action.channelSaveSelection", QStringLiteral("▢"),
                       QStringLiteral("image-editor-channels-save-selection"), Ops::saveSelectionAsAlphaChannel);
    saveLayerMask_ =
        creationButton("imageEditor.action.channelSaveLayerMask", QStringLiteral("▣"),
                       QStringLiteral("image-editor-channels-save-layer-mask"), Ops::createAlphaChannelFromLayerMask);
    saveLayerTransparency_ = creationButton("imageEditor.action.channelSaveLayerTransparency", QStringLiteral("◌"),
                                            QStringLiteral("image-editor-channels-save-layer-transparency"),
                                            Ops::createAlphaChannelFromLayerTransparency);

    auto* rows = new QVBoxLayout;
    rows->setSpacing(5);
    // Each pass builds one row: a wide preview button holding eye, thumbnail and title, then the
    // load and save buttons. The handlers copy channel, since the loop variable is gone by the
    // time of a click.
    for (std::size_t i = 0; i < std::size(channelCases); ++i) {
        const ImageEditorChannelPreview channel = channelCases[i];
        const QString title = ImageEditorChannelPreviewImages::localizedTitle(channel);
        const QString suffix = toString(channel);
        auto* row = new QWidget;
        row->setObjectName(QStringLiteral("image-editor-channels-row-") + suffix);
        // A plain QWidget paints the background from its style sheet only with this attribute;
        // without it the highlight set in refresh would not show.
        row->setAttribute(Qt::WA_StyledBackground);
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(8, 6, 8, 6);
        layout->setSpacing(6);
        auto* preview = new QPushButton;
        preview->setObjectName(QStringLiteral("image-editor-channels-preview-") + suffix);
        preview->setFlat(true);
        preview->setFocusPolicy(Qt::NoFocus);
        preview->setToolTip(L10n::format(QStringLiteral("imageEditor.action.channelPreview"), title));
        preview->setAccessibleName(title);
        // The button has no text of its own and carries a layout of labels instead, which is why
        // the accessible name is set separately above.
        auto* label = new QHBoxLayout(preview);
        label->setContentsMargins(0, 0, 0, 0);
        label->setSpacing(8);
        auto* eye = new QLabel;
        // refresh finds this label by the name "eye" and uses the result without a null check, so
        // the two strings have to stay the same.
        eye->setObjectName(QStringLiteral("eye"));
        eye->setFixedWidth(18);
        // The labels lie on top of the button. Letting the mouse through, here and on the two
        // labels below, makes a click anywhere on them press the button.
        eye->setAttribute(Qt::WA_TransparentForMouseEvents);
        label->addWidget(eye);
        QLabel* thumb = thumbnailLabel();
        thumb->setObjectName(QStringLiteral("image-editor-channels-thumbnail-") + suffix);
        thumb->setAttribute(Qt::WA_TransparentForMouseEvents);
        label->addWidget(thumb);
        auto* text = new QLabel(title + QStringLiteral("  ") + channelGlyph(channel));
        text->setAttribute(Qt::WA_TransparentForMouseEvents);
        label->addWidget(text);
        label->addStretch(1);
        // A push button takes its size hint from its own text and icon, not from a layout placed
        // inside it. The explicit 30 leaves room for the thumbnail, which is 28 high.
        preview->setMinimumHeight(30);
        connect(preview, &QPushButton::clicked, this,
                [this, channel] { ImageEditorMaskPreviews::selectChannelPreview(editorView_.viewModel(), channel); });
        layout->addWidget(preview, 1);
        QToolButton* load = channelRowButton(
            QStringLiteral("◌"), L10n::format(QStringLiteral("imageEditor.action.channelLoadSelection"), title),
            QStringLiteral("image-editor-channels-load-") + suffix);
        connect(load, &QToolButton::clicked, this,
                [this, channel] { Ops::loadChannelSelection(editorView_.viewModel(), channel); });
        layout->addWidget(load);
        QToolButton* save = channelRowButton(
            QStringLiteral("⤓"), L10n::format(QStringLiteral("imageEditor.action.channelSaveAsAlpha"), title),
            QStringLiteral("image-editor-channels-save-") + suffix);
        connect(save, &QToolButton::clicked, this,
                [this, channel] { Ops::createAlphaChannelFromChannel(editorView_.viewModel(), channel); });
        layout->addWidget(save);
        rows->addWidget(row);
        // Stored under the same index as the channel in channelCases, which is how refresh pairs
        // them again.
        channelRows_[i] = row;
        channelPreviews_[i] = preview;
        channelThumbnails_[i] = thumb;
    }
    column->addLayout(rows);

    // Shown only while the document has alpha channels; no empty-state text.
    savedSection_ = new QWidget;
    savedSection_->setObjectName(QStringLiteral("image-editor-channels-saved"));
    auto* saved = new QVBoxLayout(savedSection_);
    saved->setContentsMargins(0, 0, 0, 0);
    saved->setSpacing(8);
    auto* divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    divider->setStyleSheet(QStringLiteral("color: rgba(255, 255, 255, 31);"));
    saved->addWidget(divider);
    auto* savedTitle = new QLabel(L10n::string(QStringLiteral("imageEditor.channel.savedAlphaChannels")));
    QFont bold = savedTitle->font();
    bold.setBold(true);
    savedTitle->setFont(bold);
    saved->addWidget(savedTitle);
    // Left empty here; rebuildAlphaRows fills it during refresh.
    alphaRows_ = new QVBoxLayout;
    alphaRows_->setSpacing(5);
    saved->addLayout(alphaRows_);
    column->addWidget(savedSection_);

    auto* hint = new QLabel(L10n::string(QStringLiteral("imageEditor.channel.previewHint")));
    hint->setWordWrap(true);
    column->addWidget(hint);
    column->addStretch(1);
    // Has to come last, as refresh touches the caption, the creation buttons, the stored rows and
    // the saved section without checking that they exist.
    refresh();
}

// Safe to repeat, since restyling, pixmaps and saved rows are each compared with what is already
// shown and left alone when equal. With nothing changed, a second call only sets the caption, the
// enabled states and the section's visibility again.
void ImageEditorChannelsPanel::refresh()
{
    ImageEditorViewModel& viewModel = editorView_.viewModel();
    caption_->setText(
        L10n::format(QStringLiteral("imageEditor.channel.previewing"), Q::displayedChannelTitle(viewModel)));
    createBlank_->setEnabled(Q::hasNonEmptyCanvas(viewModel));
    saveSelection_->setEnabled(Q::canSaveSelectionAsChannel(viewModel));
    saveLayerMask_->setEnabled(Q::canCreateChannelFromLayerMask(viewModel));
    saveLayerTransparency_->setEnabled(Q::canCreateChannelFromLayerTransparency(viewModel));

    // A colour row lights only while no layer mask or saved channel takes
    // the canvas.
    const bool otherPreview = ImageEditorMaskPreviews::previewedLayerMaskLayer(viewModel).has_value()
                              || Q::previewedAlphaChannel(viewModel).has_value();
    const ImageEditorChannelPreview selected = viewModel.readouts.selectedChannelPreview.get();
    // Asked once ahead of the loop, so the colour rows either all look for new thumbnails in this
    // pass or all keep the old ones.
    const bool thumbnailsWait = colourThumbnailsWait();
    for (std::size_t i = 0; i < std::size(channelCases); ++i) {
        const bool highlighted = !otherPreview && selected == channelCases[i];
        QWidget* row = channelRows_[i];
        // Setting a style sheet makes Qt polish the widget again, so it is done only when the
        // highlight flips. A new row still has an empty style sheet, which gets it styled on the
        // first pass even when it is not highlighted.
        if (row->property("highlighted") != QVariant(highlighted) || row->styleSheet().isEmpty()) {
            row->setProperty("highlighted", highlighted);
            row->setStyleSheet(panelListRowStyle(row->objectName(), highlighted));
            auto* eye = channelPreviews_[i]->findChild<QLabel*>(QStringLiteral("eye"));
            eye->setText(highlighted ? QStringLiteral("◉") : QStringLiteral("○"));
            eye->setStyleSheet(
                QStringLiteral("color: %1;")
                    .arg(ImageEditorTheme::qColor(
                             highlighted ? ImageEditorTheme::accent() : ImageEditorTheme::secondaryText(), 1)
                             .name()));
        }
        // Comes after the styling, so a click on another channel moves the highlight at once even
        // while the pictures are held back.
        if (thumbnailsWait)
            continue;
        const PlatformImage image = ImageEditorMaskPreviews::channelThumbnailImage(viewModel, channelCases[i]);
        // The cache key identifies the image's contents, so an equal key means the label already
        // shows this picture and the conversion to a pixmap is skipped. A label without the
        // property reads as 0, which is also the key of a null image: a missing thumbnail on a new
        // row sets nothing.
        if (channelThumbnails_[i]->property("cacheKey").toLongLong() != image.bitmap.cacheKey()) {
            channelThumbnails_[i]->setProperty("cacheKey", image.bitmap.cacheKey());
            channelThumbnails_[i]->setPixmap(pixmap(image));
        }
    }

    const auto& channels = viewModel.document.get().alphaChannels;
    savedSection_->setVisible(!channels.empty());
    // Must run before the loop below, because building a row is what puts its label into
    // alphaThumbnails_. The pictures are not part of the signature, so painting in a channel
    // updates its thumbnail here without rebuilding its row.
    rebuildAlphaRows();
    for (const ImageEditorAlphaChannel& channel : channels) {
        const auto label = alphaThumbnails_.find(channel.id);
        if (label == alphaThumbnails_.end() || !label->second)
            continue;
        const PlatformImage image = ImageEditorMaskPreviews::alphaChannelThumbnailImage(viewModel, channel);
        if (label->second->property("cacheKey").toLongLong() != image.bitmap.cacheKey()) {
            label->second->setProperty("cacheKey", image.bitmap.cacheKey());
            label->second->setPixmap(pixmap(image));
        }
    }
}

// Tells refresh to leave the colour thumbnails as they are for now. The saved channels' thumbnails
// do not ask this and are fetched on each refresh.
bool ImageEditorChannelsPanel::colourThumbnailsWait()
{
    // Fitted from the composite, the thumbnails cost little once it is
    // there; a canvas this large takes longer than a frame to composite, so
    // while a worker makes it the thumbnails shown stay until it lands.
    ImageEditorViewModel& viewModel = editorView_.viewModel();
    return canvasTakesOverAFrame(viewModel.document.get().canvasSize) && !viewModel.cachedCurrentImage
           && !ImageEditorMaskPreviews::hasChannelThumbnailImages(viewModel, channelCases)
           && compositeStoodInFor(viewModel);
}

// Remakes the saved rows in document order when something they show has changed. Adding, removing,
// reordering, renaming or selecting a channel changes the signature; a change to its pixels does
// not.
void ImageEditorChannelsPanel::rebuildAlphaRows()
{
    const ImageEditorViewModel& viewModel = editorView_.viewModel();
    const auto& channels = viewModel.document.get().alphaChannels;
    const std::optional<QUuid> selected = viewModel.readouts.selectedAlphaChannelID.get();
    QString signature;
    for (const ImageEditorAlphaChannel& channel : channels)
        signature += ImageEditorPanelListDrop::payload(channel.id) + channel.name + u'\n';
    // With no channel selected the null id is appended, so clearing the selection changes the
    // signature too.
    signature += ImageEditorPanelListDrop::payload(selected.value_or(QUuid()));
    // Leaving early keeps the existing fields, with their focus, cursor and typed text, through
    // refreshes that have nothing to do with the list.
    if (signature == builtSignature_)
        return;
    builtSignature_ = signature;
    // Deletion is put off because a rebuild can start from within one of these rows: the name
    // field's Return handler goes on using its field after the rename.
    deleteLayoutItemsLater(alphaRows_);
    // Drops the pointers to the old labels, so that refresh finds only labels of the rows made
    // below.
    alphaThumbnails_.clear();
    // A row shown anew, or a stored name changed anywhere (rename, undo),
    // puts the stored name back into its field.
    editorView_.updateState([&](ImageEditorViewState& state) {
        for (const ImageEditorAlphaChannel& channel : channels) {
            // Compares with the name last shown, not with the draft. If "Sky" is stored and "Sky
            // 2" typed, selecting another channel rebuilds the rows but the stored name is still
            // "Sky", so the draft survives. If an undo turns the stored name into "Mask", the
            // draft becomes "Mask".
            const auto shown = shownNames_.find(channel.id);
            if (shown == shownNames_.end() || shown->second != channel.name)
                state.alphaChannelNameDrafts[channel.id] = channel.name;
        }
    });
    // Only after the comparison above, which needs the old names. Clearing also forgets deleted
    // channels, so one brought back by undo counts as new and starts from its stored name.
    shownNames_.clear();
    for (const ImageEditorAlphaChannel& channel : channels) {
        shownNames_[channel.id] = channel.name;
        // An empty selection compares unequal to every id, so no row is then marked.
        alphaRows_->addWidget(alphaRow(channel, selected == channel.id));
    }
}

// Builds one saved row, without a parent until the caller adds it to the layout. The thumbnail
// starts empty and is filled by refresh. The draft names must be up to date before this runs, as
// the field takes its text from them.
QWidget* ImageEditorChannelsPanel::alphaRow(const ImageEditorAlphaChannel& channel, bool selected)
{
    // Copied because the handlers below outlive the reference to the channel, which belongs to the
    // document's list and may move or vanish with an edit. They look the channel up again by id.
    const QUuid id = channel.id;
    const QString idText = ImageEditorPanelListDrop::payload(id);
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("image-editor-channels-alpha-") + idText);
    row->setAttribute(Qt::WA_StyledBackground);
    row->setStyleSheet(panelListRowStyle(row->objectName(), selected));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(8, 6, 8, 6);
    layout->setSpacing(6);

    auto* select = new QToolButton;
    select->setObjectName(QStringLiteral("image-editor-channels-select-") + idText);
    select->setText(selected ? QStringLiteral("☑") : QStringLiteral("⬚"));
    select->setToolTip(L10n::string(QStringLiteral("imageEditor.action.alphaChannelSelect")));
    select->setAutoRaise(true);
    select->setFocusPolicy(Qt::NoFocus);
    select->setFixedWidth(18);
    select->setStyleSheet(
        QStringLiteral("color: %1;")
            .arg(ImageEditorTheme::qColor(selected ? ImageEditorTheme::accent() : ImageEditorTheme::secondaryText(), 1)
                     .name()));
    connect(select, &QToolButton::clicked, this, [this, id] { Ops::selectAlphaChannel(editorView_.viewModel(), id); });
    layout->addWidget(select);

    QLabel* thumb = thumbnailLabel();
    // Replaces any label kept for this id; refresh reaches the row's picture through this entry
    // alone.
    alphaThumbnails_[id] = thumb;
    layout->addWidget(thumb);

    auto* field =
        new QLineEdit(ImageEditorPanelRenameDrafts::text(editorView_.state().alphaChannelNameDrafts, id, channel.name));
    field->setObjectName(QStringLiteral("image-editor-channels-name-") + idText);
    field->setPlaceholderText(L10n::string(QStringLiteral("imageEditor.channel.alphaNamePlaceholder")));
    field->setFrame(false);
    // textEdited fires for typing but not for setText, so putting the stored name back into the
    // field does not count as a new draft.
    connect(field, &QLineEdit::textEdited, this,
            [this, id](const QString& text) { editorView_.state().alphaChannelNameDrafts[id] = text; });
    // Return commits; leaving the field keeps the draft uncommitted.
    const QString storedName = channel.name;
    // storedName is only the fallback when no draft exists for this id. It cannot go stale while
    // the row is in use, since a changed name alters the signature and a new row replaces this
    // one.
    connect(field, &QLineEdit::returnPressed, this, [this, id, storedName, field] {
        ImageEditorViewModel& viewModel = editorView_.viewModel();
        Ops::renameAlphaChannel(
            viewModel, id,
            ImageEditorPanelRenameDrafts::text(editorView_.state().alphaChannelNameDrafts, id, storedName));
        // Read again after the rename, because the name now stored may differ from the typed one
        // and the channel may no longer be there.
        const auto& channels = viewModel.document.get().alphaChannels;
        const auto stored = std::ranges::find(channels, id, &ImageEditorAlphaChannel::id);
        if (stored == channels.end())
            return;
        const QString name = stored->name;
        // The draft is set to what was really stored. If a rename was refused and "Sky" stays, the
        // typed text is dropped here and the field is put back to "Sky" below.
        editorView_.updateState([&](ImageEditorViewState& state) { state.alphaChannelNameDrafts[id] = name; });
        // A refused or unchanged name rebuilds no row: show the stored name here.
        if (field->text() != name)
            field->setText(name);
    });
    layout->addWidget(field, 1);

    auto* more = new QToolButton;
    more->setObjectName(QStringLiteral("image-editor-channels-more-") + idText);
    more->setText(QStringLiteral("⋯"));
    const QString moreHelp = L10n::format(QStringLiteral("imageEditor.action.alphaChannelMore"), channel.name);
    more->setToolTip(moreHelp);
    more->setAccessibleName(moreHelp);
    more->setAutoRaise(true);
    more->setFocusPolicy(Qt::NoFocus);
    more->setFixedSize(28, 28);
    // The button has no action of its own, so a press anywhere on it opens the menu. The style
    // sheet below then hides the arrow Qt would draw for it.
    more->setPopupMode(QToolButton::InstantPopup);
    more->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; width: 0; }"));
    // QToolButton does not take ownership of a menu given to setMenu; the button as parent is what
    // deletes the menu along with the row.
    auto* menu = new QMenu(more);
    menu->setObjectName(QStringLiteral("image-editor-channels-menu-") + idText);
    // Availability is asked as the menu opens, like the menu bar's.
    connect(menu, &QMenu::aboutToShow, this, [this, menu, id] { fillAlphaChannelMenu(*menu, id); });
    more->setMenu(menu);
    // Filled once now as well, so the actions exist and can be found by name before the menu is
    // first opened.
    fillAlphaChannelMenu(*menu, id);
    layout->addWidget(more);
    return row;
}

// Rebuilds the menu from menuItems for the channel with this id. It runs when the row is made and
// again at each opening, so the enabled states follow the selection and layers of that moment.
void ImageEditorChannelsPanel::fillAlphaChannelMenu(QMenu& menu, const QUuid& id)
{
    // Clearing comes before the lookup: if the channel has gone, the menu is left empty rather
    // than offering actions for it.
    menu.clear();
    ImageEditorViewModel& viewModel = editorView_.viewModel();
    const auto& channels = viewModel.document.get().alphaChannels;
    const auto channel = std::ranges::find(channels, id, &ImageEditorAlphaChannel::id);
    if (channel == channels.end())
        return;
    // Both conditions are the same for the whole menu, so they are worked out once and not per
    // item.
    const bool selection = hasSelection(viewModel);
    const bool oneUnlockedLayer = Q::hasSingleUnlockedSelectedLayer(viewModel);
    for (const MenuItemSpec& item : menuItems) {
        if (item.dividerBefore)
            menu.addSeparator();
        QAction* action = menu.addAction(QString::fromUtf8(item.glyph) + QStringLiteral("  ")
                                         + L10n::format(QLatin1String(item.key), channel->name));
        action->setObjectName(QLatin1String(item.key));
        // An item without needs is always enabled. Updating from the selection, for example, needs
        // a selection, while applying to a mask depends on the single unlocked layer and ignores
        // the selection.
        action->setEnabled(item.needs == Needs::nothing || (item.needs == Needs::selection && selection)
                           || (item.needs == Needs::oneUnlockedLayer && oneUnlockedLayer));
        const auto run = item.run;
        // Queued: an edit may rebuild this row, and with it the menu.
        connect(action, &QAction::triggered, this, [this, run, id] {
            // The panel is the receiver, not the menu or the action, so the call still arrives if
            // the row is deleted in between, and Qt drops it if the panel itself is destroyed
            // first. The inner lambda holds copies for the same reason.
            QMetaObject::invokeMethod(
                this, [this, run, id] { run(editorView_.viewModel(), id); }, Qt::QueuedConnection);
        });
    }
}

} // namespace nilt
