#pragma once

#include "document/ImageEditorLayer.h"
#include "document/ImageEditorLayerDropTarget.h"

#include <QImage>
#include <QUuid>
#include <QWidget>

#include <optional>
#include <vector>

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QSpacerItem;

namespace nilt {

class ImageEditorView;
class ImageEditorLayerDragHandle;
class ImageEditorLayerRowChip;
class ImageEditorLayerRowContent;
class ImageEditorLayerRowFrame;
class ImageEditorLayerRowLabelSwatch;
class ImageEditorLayerRowSymbolButton;
class ImageEditorLayerThumbnailButton;
class ImageEditorLayerDropStrip;
class ImageEditorLayerNameLabel;
class ImageEditorLayerInlineNameField;

// Everything one row of the layer list shows. The row compares it with what
// it showed last and touches its widgets only when it changed, so a publish
// that leaves a layer alone costs one comparison.
struct ImageEditorLayerRowModel {
    ImageEditorLayer layer;
    double indentation = 0;
    bool isSelected = false;
    bool isActive = false;
    bool isEditingLayerMask = false;
    bool isLockedInHierarchy = false;
    bool hasLinks = false;
    // The pending drop's placement when it targets this row.
    std::optional<ImageEditorLayerDropPlacement> dropPlacement;
    bool isRenaming = false;
    bool isRenameFocused = false;

    friend bool operator==(const ImageEditorLayerRowModel&, const ImageEditorLayerRowModel&) = default;
};

// One listed layer: the drop strip above, the row, the drop strip below,
// 2 points apart. Reused for the same layer across refreshes.
class ImageEditorLayerRow : public QWidget {
public:
    ImageEditorLayerRow(ImageEditorView& editorView, const QUuid& layerID, QWidget* parent = nullptr);

    [[nodiscard]] const QUuid& layerID() const { return layerID_; }
    void apply(ImageEditorLayerRowModel model);
    // Makes the row another layer's, as a row scrolled out of view is
    // reused for one scrolled in; a null id leaves it no one's, its parts
    // unnamed, while it waits hidden.
    void retarget(const QUuid& layerID);

    // How often each picture was drawn; the cache is by image identity.
    [[nodiscard]] int thumbnailRenderCount() const { return thumbnailRenderCount_; }

private:
    void applyThumbnails(const ImageEditorLayerRowModel& model);
    void applyBadges(const ImageEditorLayerRowModel& model);
    void applyLocks(const ImageEditorLayerRowModel& model);
    void applyName(const ImageEditorLayerRowModel& model);
    // Names the parts after the layer and points their drops at it.
    void identify();
    void setWanted(const QWidget& badge, bool wanted);
    // Hides the badges that would take the name's room, in their order.
    void fitBody();
    // The rename field, made the first time the row is renamed: most rows
    // never are, and a line edit is the dearest part of a row to make.
    void makeNameField();

    ImageEditorView& editorView_;
    QUuid layerID_;
    // What the row shows, without the layer's pixels or its mask's: a
    // bitmap held here would keep the document from painting into its own
    // in place. Each bitmap is known by its cache key.
    std::optional<ImageEditorLayerRowModel> shown_;
    qint64 shownImageKey_ = 0;
    qint64 shownMaskKey_ = 0;
    int thumbnailRenderCount_ = 0;

    ImageEditorLayerDropStrip* stripAbove_ = nullptr;
    ImageEditorLayerDropStrip* stripBelow_ = nullptr;
    ImageEditorLayerRowFrame* frame_ = nullptr;
    QHBoxLayout* header_ = nullptr;
    int indentation_ = 0;
    ImageEditorLayerRowSymbolButton* visibilityButton_ = nullptr;
    ImageEditorLayerDragHandle* dragHandle_ = nullptr;
    ImageEditorLayerRowSymbolButton* disclosureButton_ = nullptr;
    // Stands where a group's disclosure would, for the rows of other layers.
    QSpacerItem* disclosureGap_ = nullptr;
    ImageEditorLayerRowContent* content_ = nullptr;
    QHBoxLayout* body_ = nullptr;
    // The badges in the order they give way, each with whether the layer
    // wants it shown.
    struct GivesWay {
        QWidget* widget;
        bool wanted = false;
    };
    std::vector<GivesWay> givesWay_;
    ImageEditorLayerRowLabelSwatch* labelBadge_ = nullptr;
    ImageEditorLayerThumbnailButton* thumbnail_ = nullptr;
    ImageEditorLayerRowSymbolButton* rasterLinkToggle_ = nullptr;
    ImageEditorLayerThumbnailButton* rasterMaskThumbnail_ = nullptr;
    QLabel* vectorMaskBadge_ = nullptr;
    ImageEditorLayerRowSymbolButton* vectorLinkToggle_ = nullptr;
    ImageEditorLayerThumbnailButton* vectorMaskThumbnail_ = nullptr;
    ImageEditorLayerNameLabel* nameLabel_ = nullptr;
    ImageEditorLayerInlineNameField* nameField_ = nullptr;
    QLabel* kindBadge_ = nullptr;
    ImageEditorLayerRowChip* clippingBadge_ = nullptr;
    QLabel* linkedBadge_ = nullptr;
    ImageEditorLayerRowChip* effectsBadge_ = nullptr;
    ImageEditorLayerRowSymbolButton* pixelsLock_ = nullptr;
    ImageEditorLayerRowSymbolButton* positionLock_ = nullptr;
    ImageEditorLayerRowSymbolButton* transparentLock_ = nullptr;
    QLabel* opacityLabel_ = nullptr;
    ImageEditorLayerRowSymbolButton* lockButton_ = nullptr;
};

} // namespace nilt
