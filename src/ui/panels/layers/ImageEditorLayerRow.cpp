/*
 * Builds one row of the layers panel and keeps its widgets in step with a layer. The constructor
 * makes the widgets and wires their clicks to the editor view and the layer commands; identify
 * then gives them the names and drop targets of the layer id, and retarget lets the same widgets
 * serve another layer. apply takes a model, returns early when nothing the row shows has changed,
 * and otherwise refreshes thumbnails, name, badges and locks, after which fitBody decides which
 * badges have room. Click handlers read the layer id when they fire, whereas drop handlers keep
 * the id they were made with.
 */
#include "ui/panels/layers/ImageEditorLayerRow.h"

#include "document/ImageEditorLayerLabelColor.h"
#include "document/ImageEditorLayerThumbnails.h"
#include "document/styles/ImageEditorLayerStyle.h"
#include "editor/ImageEditorViewModel.h"
#include "input/ImageEditorLayerRowDropPolicy.h"
#include "layers/ImageEditorLayerLockCommands.h"
#include "layers/ImageEditorLayerVisibilityCommands.h"
#include "layers/ImageEditorLayerGroupExpansion.h"
#include "platform/EnumNames.h"
#include "platform/L10n.h"
#include "platform/PainterRowBands.h"
#include "layers/masks/ImageEditorLayerMaskOperations.h"
#include "ui/icons/NiltSymbolIcons.h"
#include "ui/panels/layers/ImageEditorLayerRowWidgets.h"
#include "ui/workspace/EditorFonts.h"
#include "ui/workspace/ImageEditorView.h"
#include "workspace/ImageEditorLayerRowPresentation.h"
#include "workspace/ImageEditorTheme.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

namespace nilt {

using Presentation = ImageEditorLayerRowPresentation::KindBadge;

// The widest a name claims before the badges beside it are given room.
constexpr int nameRoom = 120;

namespace {

QString layerRowIdentifier(const char* prefix, const QUuid& id)
{
    return QLatin1String(prefix) + DropPolicy::layerIDText(id);
}

QString layerRowText(const char* key) { return L10n::string(QLatin1String(key)); }

// Sets the font and margins alone; the colours come from setChipColors, which the caller runs once
// for a fixed chip or on each change for one that fades.
ImageEditorLayerRowChip* chipLabel(QWidget* parent)
{
    auto* label = new ImageEditorLayerRowChip(parent);
    label->setFont(editorSystemFont(10, QFont::Bold));
    label->setContentsMargins(4, 1, 4, 1);
    return label;
}

// A chip's text is white at 0.9 on its tint; `opacity` fades both.
void setChipColors(ImageEditorLayerRowChip& label, const RGBAColor& tint, double tintOpacity, double opacity = 1.0)
{
    // With a tint opacity of 0.6 and an opacity of 0.42, the text gets an alpha of 0.378 and the
    // tint one of 0.252.
    label.setColors(QColor::fromRgbF(1, 1, 1, float(0.9 * opacity)), themeColor(tint, tintOpacity * opacity));
}

// The header's margin before the visibility button: 6 points, and the
// indentation with its own spacing after it when there is one.
int layerRowLeadingMargin(int indentation) { return indentation > 0 ? 6 + indentation + 6 : 6; }

} // namespace

// --- the row ------------------------------------------------------------------------

ImageEditorLayerRow::ImageEditorLayerRow(ImageEditorView& editorView, const QUuid& layerID, QWidget* parent)
    : QWidget(parent),
      editorView_(editorView),
      layerID_(layerID)
{
    const QColor secondary = themeColor(ImageEditorTheme::secondaryText());
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);

    const auto makeStrip = [&](const char* help) {
        auto* strip = new ImageEditorLayerDropStrip(this);
        strip->setToolTip(layerRowText(help));
        return strip;
    };
    stripAbove_ = makeStrip("imageEditor.action.layerDropAbove");
    column->addWidget(stripAbove_);

    frame_ = new ImageEditorLayerRowFrame(editorView, layerID, this);
    column->addWidget(frame_);

    stripBelow_ = makeStrip("imageEditor.action.layerDropBelow");
    column->addWidget(stripBelow_);

    auto* header = new QHBoxLayout(frame_);
    header_ = header;
    // The row starts without indentation, which gives a left margin of 6. apply later rewrites the
    // left margin and keeps the other three as set here.
    header->setContentsMargins(layerRowLeadingMargin(0), 8, 6, 8);
    header->setSpacing(6);

    visibilityButton_ = new ImageEditorLayerRowSymbolButton(QSize(18, 22), 14, frame_);
    visibilityButton_->setToolTip(layerRowText("imageEditor.action.layerVisibilityOptionHint"));
    visibilityButton_->setAccessibleName(layerRowText("imageEditor.action.layerVisibility"));
    connect(visibilityButton_, &QAbstractButton::clicked, this, [this] {
        // The clicked signal carries no modifiers, so the keyboard is asked at the moment of the
        // click.
        if (QGuiApplication::queryKeyboardModifiers().testFlag(Qt::AltModifier)) // Option
            toggleLayerIsolation(editorView_.viewModel(), layerID_);
        else
            toggleLayerVisibility(editorView_.viewModel(), layerID_, true);
    });
    header->addWidget(visibilityButton_);

    dragHandle_ = new ImageEditorLayerDragHandle(editorView, layerID, frame_);
    dragHandle_->setAccessibleName(layerRowText("imageEditor.action.layerDragReorder"));
    header->addWidget(dragHandle_);

    disclosureButton_ = new ImageEditorLayerRowSymbolButton(QSize(14, 22), 10, frame_);
    connect(disclosureButton_, &QAbstractButton::clicked, this, [this] {
        // Alt is passed on as the branch flag, which the disclosure's tooltips announce to the
        // user.
        const bool branch = QGuiApplication::queryKeyboardModifiers().testFlag(Qt::AltModifier);
        toggleGroupExpanded(editorView_.viewModel(), layerID_, branch);
    });
    header->addWidget(disclosureButton_);
    // The gap is no widget, so the layout puts no spacing around it: it
    // takes the disclosure's width and the spacing before it.
    disclosureGap_ = new QSpacerItem(0, 22, QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The layout takes ownership of the spacer; the pointer is kept so that apply can change its
    // width.
    header->addItem(disclosureGap_);

    auto* content = new ImageEditorLayerRowContent(layerID, frame_);
    content_ = content;
    // The width available to the badges is known only once the content has been laid out, so each
    // resize of the content fits the body again.
    content->onResize = [this] { fitBody(); };
    connect(content, &QAbstractButton::clicked, this, [this] { editorView_.selectLayerFromRowClick(layerID_); });
    header->addWidget(content, 1);

    auto* body = new QHBoxLayout(content);
    body_ = body;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(8);

    labelBadge_ = new ImageEditorLayerRowLabelSwatch(content);
    labelBadge_->setFixedSize(5, 28);
    body->addWidget(labelBadge_);

    thumbnail_ = new ImageEditorLayerThumbnailButton(QSize(34, 26), content);
    thumbnail_->setToolTip(layerRowText("imageEditor.layer.thumbnailSelectionHelp"));
    connect(thumbnail_, &QAbstractButton::clicked, this, [this] { editorView_.handleLayerThumbnailClick(layerID_); });
    body->addWidget(thumbnail_);

    // One link flag serves the raster and the vector mask, so both toggles
    // switch the same field.
    const auto makeLinkToggle = [&] {
        auto* toggle = new ImageEditorLayerRowSymbolButton(QSize(12, 24), 10, content);
        toggle->setToolTip(layerRowText("imageEditor.action.layerMaskLinkToggle"));
        toggle->setAccessibleName(layerRowText("imageEditor.action.layerMaskLinkToggle"));
        connect(toggle, &QAbstractButton::clicked, this,
                [this] { ImageEditorLayerMaskOperations::toggleLayerMaskLinked(editorView_.viewModel(), layerID_); });
        return toggle;
    };
    rasterLinkToggle_ = makeLinkToggle();
    body->addWidget(rasterLinkToggle_);
    rasterMaskThumbnail_ = new ImageEditorLayerThumbnailButton(QSize(24, 24), content);
    rasterMaskThumbnail_->setToolTip(layerRowText("imageEditor.layer.rasterMaskThumbnailSelectionHelp"));
    connect(rasterMaskThumbnail_, &QAbstractButton::clicked, this,
            [this] { editorView_.handleLayerRasterMaskThumbnailClick(layerID_); });
    body->addWidget(rasterMaskThumbnail_);

    vectorMaskBadge_ = new QLabel(content);
    vectorMaskBadge_->setFixedSize(12, 24);
    vectorMaskBadge_->setAlignment(Qt::AlignCenter);
    vectorMaskBadge_->setPixmap(niltSymbolPixmap(u"point.topleft.down.curvedto.point.bottomright.up", QSize(10, 10),
                                                 secondary, devicePixelRatioF()));
    vectorMaskBadge_->setToolTip(layerRowText("imageEditor.layer.vectorMaskBadge"));
    body->addWidget(vectorMaskBadge_);
    vectorLinkToggle_ = makeLinkToggle();
    body->addWidget(vectorLinkToggle_);
    vectorMaskThumbnail_ = new ImageEditorLayerThumbnailButton(QSize(24, 24), content);
    vectorMaskThumbnail_->setToolTip(layerRowText("imageEditor.layer.vectorMaskThumbnailSelectionHelp"));
    connect(vectorMaskThumbnail_, &QAbstractButton::clicked, this,
            [this] { editorView_.handleLayerVectorMaskThumbnailClick(layerID_); });
    body->addWidget(vectorMaskThumbnail_);

    nameLabel_ = new ImageEditorLayerNameLabel(content);
    nameLabel_->setFont(editorSystemFont(12, QFont::DemiBold));
    nameLabel_->onDoubleClick = [this] { editorView_.beginInlineLayerRename(layerID_); };
    body->addWidget(nameLabel_, 1);

    kindBadge_ = new QLabel(content);
    setLabelTextColor(*kindBadge_, secondary);
    body->addWidget(kindBadge_);
    clippingBadge_ = chipLabel(content);
    clippingBadge_->setText(layerRowText("imageEditor.layer.clippingBadge"));
    setChipColors(*clippingBadge_, ImageEditorTheme::accent(), 0.52);
    body->addWidget(clippingBadge_);
    linkedBadge_ = new QLabel(content);
    linkedBadge_->setFixedSize(14, 14);
    linkedBadge_->setPixmap(niltSymbolPixmap(u"link", QSize(12, 12), secondary, devicePixelRatioF()));
    linkedBadge_->setToolTip(layerRowText("imageEditor.layer.linkedBadge"));
    body->addWidget(linkedBadge_);
    effectsBadge_ = chipLabel(content);
    QFont serif = effectsBadge_->font();
    serif.setStyleHint(QFont::Serif);
    serif.setFamily(QStringLiteral("serif"));
    effectsBadge_->setFont(serif);
    effectsBadge_->setText(L10n::string(QStringLiteral("fx")));
    body->addWidget(effectsBadge_);

    const auto makeLockToggle = [&](ImageEditorLayerLockKind kind) {
        auto* toggle = new ImageEditorLayerRowSymbolButton(QSize(16, 18), 11, content);
        // The kind is captured by value because the handler outlives the call that made the
        // toggle.
        connect(toggle, &QAbstractButton::clicked, this,
                [this, kind] { toggleLayerLockKind(editorView_.viewModel(), layerID_, kind, true); });
        body->addWidget(toggle);
        return toggle;
    };
    pixelsLock_ = makeLockToggle(ImageEditorLayerLockKind::pixels);
    positionLock_ = makeLockToggle(ImageEditorLayerLockKind::position);
    transparentLock_ = makeLockToggle(ImageEditorLayerLockKind::transparentPixels);

    opacityLabel_ = new QLabel(content);
    opacityLabel_->setMinimumWidth(32);
    opacityLabel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    opacityLabel_->setFont(editorSystemFont(11, QFont::Medium));
    setLabelTextColor(*opacityLabel_, secondary);
    body->addWidget(opacityLabel_);

    // This button belongs to the header rather than the body, and it is not in the list of badges
    // that give way, so fitBody neither measures nor hides it.
    lockButton_ = new ImageEditorLayerRowSymbolButton(QSize(16, 22), 11, frame_);
    lockButton_->setFocusPolicy(Qt::StrongFocus);
    connect(lockButton_, &QAbstractButton::clicked, this,
            [this] { toggleLayerLockKind(editorView_.viewModel(), layerID_, ImageEditorLayerLockKind::full, true); });
    header->addWidget(lockButton_);

    // First listed gives way first: the mode's name, the locks, then the
    // chips that say what the layer holds. They wait hidden until the row
    // knows its width: one the layer does not want is never shown. The
    // opacity keeps its place with the thumbnails, the name giving way to
    // it: a row with a mask or effects dropped it, where the others showed
    // theirs.
    for (QWidget* badge : std::initializer_list<QWidget*>{kindBadge_, transparentLock_, positionLock_, pixelsLock_,
                                                          linkedBadge_, clippingBadge_, effectsBadge_}) {
        badge->hide();
        givesWay_.push_back({.widget = badge});
    }
    // The three locks are wanted whatever the layer is, and applyBadges does not touch that. A
    // lock that does not apply is dimmed and disabled by applyLocks, and a lock is hidden just for
    // lack of room.
    for (const QWidget* lock : std::initializer_list<const QWidget*>{pixelsLock_, positionLock_, transparentLock_})
        setWanted(*lock, true);
    // This comes last because it names the widgets made above and hands some of them the layer id.
    // The inline name field is not among them: it is made on the first rename.
    identify();
}

// Carries layerID_ into the object names, the child widgets that keep an id of their own, and the
// drop handlers. It runs at construction and again on each retarget, replacing the handlers of the
// layer before.
void ImageEditorLayerRow::identify()
{
    const QUuid& id = layerID_;
    const auto name = [&](QWidget* widget, const char* prefix) {
        // A null id clears the object names, so a row that stands for no layer is not found under
        // an identifier.
        widget->setObjectName(id.isNull() ? QString() : layerRowIdentifier(prefix, id));
    };
    name(stripAbove_, "image-editor-layer-drop-above-");
    name(stripBelow_, "image-editor-layer-drop-below-");
    name(frame_, "image-editor-layer-row-");
    name(visibilityButton_, "image-editor-layer-visibility-");
    name(dragHandle_, "image-editor-layer-drag-handle-");
    name(disclosureButton_, "image-editor-layer-disclosure-");
    name(content_, "image-editor-layer-content-");
    name(thumbnail_, "image-editor-layer-thumbnail-");
    name(rasterMaskThumbnail_, "image-editor-layer-mask-thumbnail-");
    name(vectorMaskThumbnail_, "image-editor-layer-vector-mask-thumbnail-");
    if (nameField_)
        name(nameField_, "image-editor-layer-inline-name-");
    frame_->setLayerID(id);
    content_->setLayerID(id);
    dragHandle_->setLayerID(id);

    // A drop is performed a turn after it lands: it keeps the layer it
    // landed on, whatever the row shows by then.
    for (ImageEditorLayerDropStrip* strip : {stripAbove_, stripBelow_}) {
        const ImageEditorLayerDropTarget target{.layerID = id,
                                                .placement = strip == stripAbove_
                                                                 ? ImageEditorLayerDropPlacement::above
                                                                 : ImageEditorLayerDropPlacement::below};
        // The target is copied into both handlers. The pointer position is ignored here, because a
        // strip stands for a single placement, above or below; the frame's handlers work theirs
        // out from the position.
        strip->zone.onTargetChange = [this, target](bool targeted, QPointF) {
            editorView_.setLayerDropTarget(targeted, target);
        };
        strip->zone.onDrop = [this, target](const QString& dropped, QPointF) {
            editorView_.performLayerDrop({dropped}, target.layerID, target.placement);
        };
    }
    const auto placementAt = [this](QPointF location) {
        // shown_ is read when the pointer moves, not when the handler is made, since identify runs
        // before the first apply. While shown_ is empty, at the start or after a retarget, the row
        // is treated as one that is not a group.
        return DropPolicy::rowDropPlacement(shown_ && shown_->layer.isGroup(), location.y());
    };
    frame_->zone.onTargetChange = [this, id, placementAt](bool targeted, QPointF location) {
        editorView_.setLayerDropTarget(targeted, {.layerID = id, .placement = placementAt(location)});
    };
    frame_->zone.onDrop = [this, id, placementAt](const QString& dropped, QPointF location) {
        editorView_.performLayerDrop({dropped}, id, placementAt(location));
    };
}

// Points the existing widgets at another layer without building them again. The row keeps its old
// look until the next apply.
void ImageEditorLayerRow::retarget(const QUuid& layerID)
{
    layerID_ = layerID;
    identify();
    // Everything is shown again for the new layer, its pictures with it.
    shown_.reset();
    // An empty shown_ is what forces the refresh: apply cannot return early, and applyThumbnails
    // finds no former layer to compare with, so it makes the layer, mask and vector mask pictures
    // again. Zero is the cache key of a null image.
    shownImageKey_ = 0;
    shownMaskKey_ = 0;
}

// Called by applyName when a rename first needs the field, so a row that is never renamed has no
// line edit. Afterwards the field is kept, hidden between renames, and identify renames it along
// with the rest.
void ImageEditorLayerRow::makeNameField()
{
    nameField_ = new ImageEditorLayerInlineNameField(content_);
    nameField_->setObjectName(layerRowIdentifier("image-editor-layer-inline-name-", layerID_));
    nameField_->setFont(editorSystemFont(12, QFont::DemiBold));
    nameField_->setFrame(false);
    nameField_->setPlaceholderText(layerRowText("imageEditor.properties.layerNamePlaceholder"));
    nameField_->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; }"));
    // With its size hint ignored, the field takes its width from the stretch factor alone, so a
    // long draft does not widen the row.
    nameField_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // Only this field reads the draft while it is typed, so no redraw is
    // announced for each key.
    connect(nameField_, &QLineEdit::textEdited, this,
            [this](const QString& draft) { editorView_.state().inlineLayerNameDraft = draft; });
    connect(nameField_, &QLineEdit::returnPressed, this, [this] {
        // The commit comes before the keyboard focus is handed back, because losing the focus is
        // reported to the view separately, through onFocusLost. Cancelling keeps the same order.
        editorView_.commitInlineLayerRename(layerID_);
        editorView_.restoreEditorKeyboardFocus();
    });
    nameField_->onCancel = [this] {
        editorView_.cancelInlineLayerRename(layerID_);
        editorView_.restoreEditorKeyboardFocus();
    };
    nameField_->onFocusLost = [this] { editorView_.inlineLayerNameFocusChanged(layerID_, std::nullopt); };
    // Placed right after the name label and with the same stretch, the field takes the label's
    // place while the label is hidden.
    body_->insertWidget(body_->indexOf(nameLabel_) + 1, nameField_, 1);
}

// Brings the widgets in line with the model. The model is taken by value because its bitmaps are
// lifted out for the comparison, put back for drawing and finally dropped from the kept copy.
void ImageEditorLayerRow::apply(ImageEditorLayerRowModel model)
{
    // The bitmaps are taken out before the models are compared, since comparing two QImages can go
    // through their pixels. Their cache keys stand in for them: the same shared data gives the
    // same key. A layer without a mask gets the null image's key, 0.
    QImage bitmap = std::exchange(model.layer.image.bitmap, QImage());
    const qint64 imageKey = bitmap.cacheKey();
    QImage maskBitmap = model.layer.mask ? std::exchange(model.layer.mask->bitmap, QImage()) : QImage();
    const qint64 maskKey = maskBitmap.cacheKey();
    // The row shows nothing of where the layer lies or how large its frame
    // is: the steps of a move or a scale drag, which write the frame alone,
    // leave it as it is rather than set every part again (a style sheet set
    // repolishes and repaints the row, whatever it holds).
    if (shown_)
        model.layer.frame = shown_->layer.frame;
    // An empty shown_ is never equal to a model, so the first apply, and the first after a
    // retarget, goes past this line whatever the keys are.
    if (shown_ == model && shownImageKey_ == imageKey && shownMaskKey_ == maskKey)
        return;
    // The bitmaps go back in because applyThumbnails draws from them and reads their cache keys
    // from the model.
    model.layer.image.bitmap = std::move(bitmap);
    if (model.layer.mask)
        model.layer.mask->bitmap = std::move(maskBitmap);
    const ImageEditorLayer& layer = model.layer;
    const QColor secondary = themeColor(ImageEditorTheme::secondaryText());

    stripAbove_->setLit(model.dropPlacement == ImageEditorLayerDropPlacement::above);
    stripBelow_->setLit(model.dropPlacement == ImageEditorLayerDropPlacement::below);
    frame_->setBackgroundOpacity(ImageEditorLayerRowPresentation::backgroundOpacity(
        model.dropPlacement == ImageEditorLayerDropPlacement::insideGroup, model.isSelected));
    frame_->setToolTip(layerRowText(layer.isGroup() ? "imageEditor.action.layerDropInsideGroup"
                                                    : "imageEditor.action.layerDragReorder"));
    frame_->setAccessibleName(layer.name);

    const int indentation = int(std::round(model.indentation));
    // Margins are set just when the rounded value differs, as setting them makes the layout run
    // again. An indentation of 16 gives a left margin of 6 + 16 + 6 = 28, against 6 for a row
    // without one.
    if (indentation != indentation_) {
        indentation_ = indentation;
        const QMargins margins = header_->contentsMargins();
        header_->setContentsMargins(layerRowLeadingMargin(indentation), margins.top(), margins.right(),
                                    margins.bottom());
    }

    visibilityButton_->setSymbol(layer.isVisible ? QStringLiteral("eye") : QStringLiteral("eye.slash"),
                                 themeColor(ImageEditorTheme::primaryText()));
    visibilityButton_->setAccessibleDescription(layerRowText(
        layer.isVisible ? "imageEditor.accessibility.layerVisible" : "imageEditor.accessibility.layerHidden"));

    disclosureButton_->setVisible(layer.isGroup());
    // For a layer that is not a group, the gap stands in for the hidden disclosure button, so
    // names line up with those of groups at the same depth. A button 14 wide and the spacing of 6
    // make a gap of 20.
    const int gap = layer.isGroup() ? 0 : disclosureButton_->width() + header_->spacing();
    if (disclosureGap_->sizeHint().width() != gap) {
        // changeSize does not tell the layout about the new size, so without the invalidate below
        // the old gap would stay in place.
        disclosureGap_->changeSize(gap, 22, QSizePolicy::Fixed, QSizePolicy::Fixed);
        header_->invalidate();
    }
    disclosureButton_->setSymbol(
        layer.isGroupExpanded ? QStringLiteral("chevron.down") : QStringLiteral("chevron.right"), secondary);
    disclosureButton_->setToolTip(layerRowText(layer.isGroupExpanded
                                                   ? "imageEditor.action.layerGroupCollapseBranchHint"
                                                   : "imageEditor.action.layerGroupExpandBranchHint"));

    lockButton_->setSymbol(layer.isLocked ? QStringLiteral("lock.fill") : QStringLiteral("lock.open"), secondary);
    lockButton_->setToolTip(
        layerRowText(layer.isLocked ? "imageEditor.action.layerUnlock" : "imageEditor.action.layerLock"));

    if (layer.labelColor) {
        labelBadge_->setColor(themeColor(color(*layer.labelColor)));
        labelBadge_->setToolTip(L10n::format(QStringLiteral("imageEditor.layer.labelBadge"), title(*layer.labelColor)));
    } else {
        // Without a label the swatch is not hidden but painted in a very faint white, alpha 15 of
        // 255. It keeps its 5 points of width, so the thumbnail beside it does not shift when a
        // label is set or removed.
        labelBadge_->setColor(QColor(255, 255, 255, 15));
        labelBadge_->setToolTip(QString());
    }

    // These steps and the opacity text come before fitBody, which measures the widgets they show,
    // hide or fill. They also come before shown_ is replaced, because applyThumbnails compares the
    // model with the former one.
    applyThumbnails(model);
    applyName(model);
    applyBadges(model);
    applyLocks(model);
    opacityLabel_->setText(
        L10n::format(QStringLiteral("%lld%"), ImageEditorLayerRowPresentation::percent(layer.opacity)));
    // Until the layout gives the body its width, its resize fits it.
    if (content_->testAttribute(Qt::WA_Resized))
        fitBody();

    // The former model is needed up to here. The reference named layer points into the model being
    // moved from, so it must not be used below this line.
    shown_ = std::move(model);
    // The kept copy gives up its bitmaps, so the row does not hold the pixels alive and the next
    // comparison has none to go through. The two keys below remember which bitmaps were shown.
    shown_->layer.image.bitmap = QImage();
    if (shown_->layer.mask)
        shown_->layer.mask->bitmap = QImage();
    shownImageKey_ = imageKey;
    shownMaskKey_ = maskKey;
}

// Paints from back to front: the background, the picture, the slash of a disabled mask, then the
// frame, so neither the picture nor the slash covers the frame.
void ImageEditorLayerThumbnailButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRectF bounds = rect();
    painter.fillRect(bounds, background_);
    // In row bands: at a pixel ratio of two a thumbnail's rows, an image's
    // span and its frame's two, added up past what Qt keeps on the window's
    // thread.
    if (!image_.isNull() && image_.width() > 0 && image_.height() > 0) {
        painter.save();
        painter.setClipRect(bounds);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // The larger ratio fills the button and lets the picture overhang on one axis, where the
        // clip cuts it. A 100 × 50 image in a 34 × 26 button has the ratios 0.34 and 0.52; at 0.52
        // it is drawn 52 × 26 and, being centred, loses 9 at the left and 9 at the right.
        const double scale = std::max(bounds.width() / image_.width(), bounds.height() / image_.height());
        const QSizeF drawn(image_.width() * scale, image_.height() * scale);
        const QRectF target(bounds.center() - QPointF(drawn.width() / 2, drawn.height() / 2), drawn);
        paintInRowBands(painter, bounds, 3, [&] { painter.drawImage(target, image_); });
        painter.restore();
    }
    if (showsSlash_)
        drawDisabledMaskSlash(painter, bounds);
    painter.setPen(QPen(stroke_, 1.4, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    // The inset of 0.7 is half the pen's width of 1.4, so the whole stroke falls inside the button
    // instead of being cut in half at its edge.
    paintInRowBands(painter, bounds, 6, [&] { painter.drawRect(bounds.adjusted(0.7, 0.7, -0.7, -0.7)); });
}

// Treats the layer picture, the raster mask and the vector mask in turn. Each picture is made
// again under its own condition, while frames, slashes and visibility are set on each call, since
// they depend on the selection and on flags that leave the pictures alone.
void ImageEditorLayerRow::applyThumbnails(const ImageEditorLayerRowModel& model)
{
    const ImageEditorLayer& layer = model.layer;
    // Null before the first apply and after a retarget. The conditions below test it first, both
    // to make each picture in that case and to keep from reading through a null pointer.
    const ImageEditorLayer* last = shown_ ? &shown_->layer : nullptr;
    const QColor accent = themeColor(ImageEditorTheme::accent());

    // Pictures are drawn again only when what they are drawn from changed:
    // images compare by their shared bitmap's identity.
    if (!last || shownImageKey_ != layer.image.bitmap.cacheKey() || last->image.size != layer.image.size
        || !(last->kind == layer.kind)) {
        thumbnail_->setPicture(thumbnail(layer).bitmap);
        ++thumbnailRenderCount_;
    }
    // The highlight shows what is being edited. On the active layer it lies on this picture and on
    // the vector mask, and moves to the raster mask while the layer mask is edited. An inactive
    // layer has none.
    thumbnail_->setLook(
        QColor(255, 255, 255, 46),
        model.isActive && !model.isEditingLayerMask ? QColor(255, 255, 255, 230) : QColor(255, 255, 255, 46), false);

    // The order of the tests matters: once the last part is reached, a former layer exists and
    // both layers have a mask, so reading through last->mask is sound. Adding or removing a mask
    // counts as a change.
    const bool maskChanged =
        !last || last->mask.has_value() != layer.mask.has_value()
        || (layer.mask && (last->mask->size != layer.mask->size || shownMaskKey_ != layer.mask->bitmap.cacheKey()));
    // maskChanged is true when there is no former layer, so the tests after it can read through
    // last. Density, feather and sampling scale count too, as they can change the picture while
    // the mask's bitmap stays the same.
    if (maskChanged || last->maskDensity != layer.maskDensity || last->maskFeather != layer.maskFeather
        || last->maskFeatherSamplingScale != layer.maskFeatherSamplingScale) {
        const std::optional<PlatformImage> picture = maskThumbnail(layer);
        rasterMaskThumbnail_->setPicture(picture ? picture->bitmap : QImage());
        // The property remembers whether there was a picture. A later call that skips the drawing
        // still needs the answer to decide what to show.
        rasterMaskThumbnail_->setProperty("hasPicture", picture.has_value());
        ++thumbnailRenderCount_;
    }
    const bool hasRasterMask = rasterMaskThumbnail_->property("hasPicture").toBool();
    rasterMaskThumbnail_->setVisible(hasRasterMask);
    rasterMaskThumbnail_->setLook(QColor(0, 0, 0, 61),
                                  model.isActive && model.isEditingLayerMask ? accent : QColor(255, 255, 255, 56),
                                  !layer.isMaskEnabled);

    // The image size is compared as well: the vector mask's picture is made from the whole layer,
    // so a resized image calls for a new one even when the path is unchanged.
    if (!last || !(last->vectorMask == layer.vectorMask) || last->isVectorMaskInverted != layer.isVectorMaskInverted
        || last->image.size != layer.image.size) {
        const std::optional<PlatformImage> picture = vectorMaskThumbnail(layer);
        vectorMaskThumbnail_->setPicture(picture ? picture->bitmap : QImage());
        vectorMaskThumbnail_->setProperty("hasPicture", picture.has_value());
        ++thumbnailRenderCount_;
    }
    const bool hasVectorMask = vectorMaskThumbnail_->property("hasPicture").toBool();
    vectorMaskThumbnail_->setVisible(hasVectorMask);
    vectorMaskThumbnail_->setLook(QColor(0, 0, 0, 61),
                                  model.isActive && !model.isEditingLayerMask
                                      ? themeColor(ImageEditorTheme::accent(), 0.9)
                                      : QColor(255, 255, 255, 56),
                                  !layer.isVectorMaskEnabled);

    // The link toggle sits before the first mask the row shows.
    const QColor linkColor = layer.isMaskLinked ? themeColor(ImageEditorTheme::secondaryText()) : accent;
    const QString linkSymbol = layer.isMaskLinked ? QStringLiteral("link") : QStringLiteral("link.slash");
    const QString linkValue = layerRowText(layer.isMaskLinked ? "imageEditor.action.layerMaskLinked"
                                                              : "imageEditor.action.layerMaskUnlinked");
    // Both toggles are kept up to date although at most one is shown, so either is ready when a
    // mask is added or removed.
    for (ImageEditorLayerRowSymbolButton* toggle : {rasterLinkToggle_, vectorLinkToggle_}) {
        toggle->setSymbol(linkSymbol, linkColor);
        toggle->setAccessibleDescription(linkValue);
    }
    // A raster mask alone shows the raster toggle, and a vector mask alone the vector toggle. With
    // both masks, the raster toggle serves the two and the badge takes the second toggle's place
    // before the vector mask. With neither, none of the three is shown.
    rasterLinkToggle_->setVisible(hasRasterMask);
    vectorMaskBadge_->setVisible(hasVectorMask && hasRasterMask);
    vectorLinkToggle_->setVisible(hasVectorMask && !hasRasterMask);
}

// Swaps between the name label and the inline field. The field's text comes from the editor
// state's draft rather than from the layer, whose name stays as it was while the user types.
void ImageEditorLayerRow::applyName(const ImageEditorLayerRowModel& model)
{
    nameLabel_->setText(model.layer.name);
    nameLabel_->setVisible(!model.isRenaming);
    if (!model.isRenaming) {
        if (nameField_)
            nameField_->hide();
        return;
    }
    if (!nameField_)
        makeNameField();
    const QString& draft = editorView_.state().inlineLayerNameDraft;
    // The test leaves the field alone while its text already matches the draft, as it does when
    // the user types, because textEdited writes each change there. Setting the text regardless
    // would send the cursor to the end on each refresh.
    if (nameField_->text() != draft)
        nameField_->setText(draft);
    nameField_->show();
    // The text is selected just once, as the field takes the focus. Were it selected again on a
    // refresh during typing, the next key would replace what had been typed.
    if (model.isRenameFocused && !nameField_->hasFocus()) {
        nameField_->setFocus(Qt::OtherFocusReason);
        nameField_->selectAll();
    }
}

// Sets the text, colours and wishes of the badges but shows or hides none of them. The wishes take
// effect in fitBody, which weighs them against the room in the body.
void ImageEditorLayerRow::applyBadges(const ImageEditorLayerRowModel& model)
{
    const ImageEditorLayer& layer = model.layer;
    if (const std::optional<Presentation> badge = ImageEditorLayerRowPresentation::kindBadge(layer)) {
        // A blend mode's title arrives as finished text and is set as it is, in medium weight;
        // other badges carry a localisation key and are set in bold.
        kindBadge_->setText(badge->isBlendModeTitle ? badge->text : L10n::string(badge->text));
        kindBadge_->setFont(editorSystemFont(10, badge->isBlendModeTitle ? QFont::Medium : QFont::Bold));
        setWanted(*kindBadge_, true);
    } else {
        setWanted(*kindBadge_, false);
    }
    setWanted(*clippingBadge_, layer.isClippingMask);
    setWanted(*linkedBadge_, model.hasLinks);
    const bool hasEffects = hasEnabledEffect(layer.style);
    setWanted(*effectsBadge_, hasEffects);
    // The style is read inside this branch alone, so the code relies on hasEnabledEffect being
    // false for a layer without a style. Effects that are switched off as a whole still want their
    // chip, which is then faded to 0.42.
    if (hasEffects) {
        const bool enabled = layer.style->effectsEnabled;
        // A chip of switched-off effects fades as a whole.
        setChipColors(*effectsBadge_, ImageEditorTheme::accent(), 0.6, enabled ? 1.0 : 0.42);
        effectsBadge_->setToolTip(layerRowText(enabled ? "imageEditor.action.layerEffectsHideSelected"
                                                       : "imageEditor.action.layerEffectsShowSelected"));
    }
}

// Finds the badge by address and records the wish without changing its visibility. A widget that
// is not in the list is passed over, so a new badge must be added to givesWay_ before this has an
// effect.
void ImageEditorLayerRow::setWanted(const QWidget& badge, bool wanted)
{
    for (GivesWay& entry : givesWay_) {
        if (entry.widget == &badge)
            entry.wanted = wanted;
    }
}

namespace {

// What a body widget takes: the fixed-size buttons and thumbnails have a
// minimum but no size hint of their own.
int widthOf(const QWidget& widget) { return std::max(widget.sizeHint().width(), widget.minimumWidth()); }

} // namespace

// Decides which badges are shown at the current width. It first takes off what the fixed parts
// need, then the name's share, and hands the rest to the wanted badges from the end of the list
// towards its start.
void ImageEditorLayerRow::fitBody()
{
    // The content's resize handler is set before the body layout and the name label are made, so a
    // call may come before there is anything to fit.
    if (!body_ || !nameLabel_)
        return;
    const int spacing = body_->spacing();
    int room = content_->contentsRect().width();
    const auto givesWay = [this](const QWidget* widget) {
        return std::ranges::find(givesWay_, widget, &GivesWay::widget) != givesWay_.end();
    };
    for (int i = 0; i < body_->count(); ++i) {
        const QWidget* widget = body_->itemAt(i)->widget();
        // Leaves out the spacers, the name label and its field, which stretch, and the badges,
        // which are weighed below. isHidden reports an explicit hide, so the sum is also right
        // while the row itself is not yet on screen.
        if (widget && widget != nameLabel_ && (!nameField_ || widget != nameField_) && !widget->isHidden()
            && !givesWay(widget))
            room -= widthOf(*widget) + spacing;
    }
    // The name claims its room first, up to a sensible share; the badges
    // fill what is left, the last listed keeping its place longest.
    room -= std::min(nameLabel_->textWidth(), nameRoom);
    // Say 200 is left after the fixed parts and the name is 150 wide: it claims 120, leaving 80.
    // An effects chip needing 30 leaves 50, the link badge takes 14 + 8 and leaves 28, and the
    // pixels lock takes 16 + 8 and leaves 4, so the other two locks stay hidden. A badge that does
    // not fit does not end the loop: a narrower one after it may still be shown.
    for (auto it = givesWay_.rbegin(); it != givesWay_.rend(); ++it) {
        QWidget* badge = it->widget;
        // A badge the layer does not want is not measured: its text may
        // never have been laid out.
        const int needs = it->wanted ? widthOf(*badge) + spacing : 0;
        const bool shows = it->wanted && needs <= room;
        if (shows)
            room -= needs;
        // Visibility is set just where it differs, because a change makes the body's layout run
        // again.
        if (badge->isHidden() == shows)
            badge->setVisible(shows);
    }
}

// Sets the pixels, position and transparency locks from one table. The full lock is not among
// them: apply sets it directly, as its button lies outside the body.
void ImageEditorLayerRow::applyLocks(const ImageEditorLayerRowModel& model)
{
    const ImageEditorLayer& layer = model.layer;
    const QColor secondary = themeColor(ImageEditorTheme::secondaryText());
    struct LockSpec {
        ImageEditorLayerRowSymbolButton* button;
        ImageEditorLayerLockKind kind;
        bool isOn;
        const char* offSymbol;
        const char* onSymbol;
        const char* lockHelp;
        const char* unlockHelp;
    };
    // The table is built on each call because it holds the layer's current flags. A new kind of
    // lock needs a row here, a toggle in the constructor and a place among the badges that give
    // way.
    const LockSpec specs[] = {
        {pixelsLock_, ImageEditorLayerLockKind::pixels, layer.locksPixels, "photo", "photo.fill",
         "imageEditor.action.layerPixelsLock", "imageEditor.action.layerPixelsUnlock"},
        {positionLock_, ImageEditorLayerLockKind::position, layer.locksPosition,
         "arrow.up.left.and.arrow.down.right.circle", "arrow.up.left.and.arrow.down.right.circle.fill",
         "imageEditor.action.layerPositionLock", "imageEditor.action.layerPositionUnlock"},
        {transparentLock_, ImageEditorLayerLockKind::transparentPixels, layer.locksTransparentPixels,
         "square.split.2x2", "square.split.2x2.fill", "imageEditor.action.layerTransparentLock",
         "imageEditor.action.layerTransparentUnlock"},
    };
    for (const LockSpec& spec : specs) {
        // Whether a lock applies and whether it is on are separate matters. A lock the layer does
        // not support is dimmed and cannot be clicked, but its symbol and tooltip still follow the
        // stored flag.
        const bool applies = supportsLock(layer, spec.kind);
        spec.button->setSymbol(QLatin1String(spec.isOn ? spec.onSymbol : spec.offSymbol), secondary);
        spec.button->setDimmed(!applies);
        spec.button->setEnabled(applies);
        spec.button->setToolTip(layerRowText(spec.isOn ? spec.unlockHelp : spec.lockHelp));
    }
}

} // namespace nilt
