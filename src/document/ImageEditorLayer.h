#pragma once

#include "document/ImageEditorLayerKind.h"
#include "document/ImageEditorLayerLabelColor.h"
#include "document/ImageEditorSharedSection.h"
#include "document/adjustments/ImageEditorAdjustmentSettings.h"
#include "document/components/ImageEditorStackChildLayout.h"
#include "document/components/ImageEditorStackLayout.h"
#include "document/components/NiltComponentInstance.h"
#include "document/figma/NiltFigmaLayerImport.h"
#include "document/filters/ImageEditorFilterSettings.h"
#include "document/filters/ImageEditorSmartFilter.h"
#include "document/styles/ImageEditorBlendMode.h"
#include "document/styles/ImageEditorLayerStyle.h"
#include "platform/PlatformImage.h"

#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QUuid>

#include <map>
#include <optional>
#include <set>
#include <vector>

namespace nilt {

// One layer of a document. Every layer has every field whatever its kind;
// a layer is identified by `id` alone. Images are shared between copies and
// never drawn into once stored: an edit stores a new image.
//
// The one field with a side effect is `mask`: whenever it becomes nothing,
// `maskFeatherSamplingScale` is cleared too. Write the mask through
// `setMask` so that this holds.
struct ImageEditorLayer {
    QUuid id = QUuid::createUuid();
    QString name;
    // The content of pixel and smart-object layers. Fills, text and shapes
    // are drawn from their payload at this image's size; adjustment, filter
    // and group layers hold a transparent canvas-size image.
    PlatformImage image;
    std::optional<PlatformImage> mask; // grey: white shows, black hides
    bool isMaskEnabled = true;
    bool isMaskLinked = true;
    double maskDensity = 1;
    double maskFeather = 0; // points
    std::optional<double> maskFeatherSamplingScale; // nothing counts as 1
    std::optional<PlatformImage> postFilterCutoutMask;
    // Out of line and shared between copies, as most layers have none.
    ImageEditorSharedOptional<ImageEditorShapeContent> vectorMask;
    bool isVectorMaskEnabled = true;
    bool isVectorMaskInverted = false;
    std::set<QUuid> linkedLayerIDs;
    QRectF frame; // canvas coordinates, top-left origin; the image fills it
    bool isVisible = true;
    double opacity = 1;
    double fillOpacity = 1;
    double blendIfSourceBlack = 0;
    double blendIfSourceWhite = 1;
    double blendIfUnderlyingBlack = 0;
    double blendIfUnderlyingWhite = 1;
    ImageEditorBlendMode blendMode = ImageEditorBlendMode::normal;
    bool isLocked = false; // pixels and position
    bool locksPixels = false;
    bool locksPosition = false;
    bool locksTransparentPixels = false;
    // Most layers carry no effects: out of line, shared while at the
    // default. Write it through edit(), or assign a whole style.
    ImageEditorSharedSection<ImageEditorLayerStyle> style;
    ImageEditorLayerKind kind;
    std::vector<ImageEditorSmartFilter> smartFilters;
    // Set on adjustment and filter layers alone: out of line, shared while
    // at the default. Write them through edit().
    ImageEditorSharedSection<ImageEditorAdjustmentSettings> adjustmentSettings;
    ImageEditorSharedSection<ImageEditorFilterSettings> filterSettings;
    std::optional<QUuid> groupID;
    bool isGroupExpanded = true;
    // Set on a few groups alone: out of line and shared between copies, as
    // the vector mask is. Write them through edit().
    ImageEditorSharedOptional<ImageEditorStackLayout> stackLayout;
    std::optional<ImageEditorStackChildLayout> stackChildLayout;
    bool isStackLayoutExcluded = false;
    bool isStackLayoutBackground = false;
    bool isClippingMask = false;
    std::optional<ImageEditorLayerLabelColor> labelColor;
    ImageEditorSharedOptional<NiltComponentInstance> niltComponentInstance;
    bool isNiltThemeOverride = false;
    // Set on layers imported from a design file alone: out of line, shared
    // while at the default. Write it through edit().
    ImageEditorSharedSection<NiltFigmaLayerImport> niltFigma;

    // Factories. Every field they do not name keeps its default above.

    // An empty pixel layer: a transparent image of `size` framed at the origin.
    static ImageEditorLayer make(const QString& name, QSizeF size);
    // The locked background of a starter document, holding `image` itself.
    static ImageEditorLayer background(const PlatformImage& image);
    static ImageEditorLayer group(const QString& name, QSizeF size);
    // The settings are stored normalised.
    static ImageEditorLayer adjustmentLayer(const QString& name, ImageEditorAdjustment adjustment,
                                            const ImageEditorAdjustmentSettings& settings, QSizeF size, double amount);
    static ImageEditorLayer filterLayer(const QString& name, ImageEditorFilter filter,
                                        const ImageEditorFilterSettings& settings, QSizeF size, double amount);
    // Each component clamped to 0...1.
    static ImageEditorLayer solidColorFillLayer(const QString& name, QSizeF size, double red, double green,
                                                double blue);
    static ImageEditorLayer patternFillLayer(const QString& name, const ImageEditorPatternFillContent& content,
                                             QSizeF size);
    static ImageEditorLayer gradientFillLayer(const QString& name, const ImageEditorGradientFillContent& content,
                                              QSizeF size);
    // A text layer of a given size, the content as it is.
    static ImageEditorLayer textLayer(const QString& name, const ImageEditorTextContent& content, QSizeF size);
    // A text layer of the text's measured size, framed at (x, y).
    static ImageEditorLayer text(const QString& name, const ImageEditorTextContent& content, double x, double y);
    // A shape layer over `rect`: the sides measured as if standardised and
    // raised to at least 1, the origin kept as given; the content sanitised
    // for that size.
    static ImageEditorLayer shape(const QString& name, const ImageEditorShapeContent& content, const QRectF& rect);
    // A smart object holding a bitmap-backed copy of `image`.
    static ImageEditorLayer smartObjectLayer(const QString& name, const PlatformImage& image,
                                             const QString& sourceName);

    // Kind queries: the payload when the kind is that case, else nothing.
    [[nodiscard]] bool isGroup() const { return kind.get<ImageEditorLayerKind::Group>() != nullptr; }
    [[nodiscard]] std::optional<ImageEditorLayerKind::Adjustment> adjustment() const;
    [[nodiscard]] std::optional<ImageEditorLayerKind::Filter> filter() const;
    [[nodiscard]] std::optional<ImageEditorSolidColorFillContent> solidColorFill() const;
    [[nodiscard]] std::optional<ImageEditorPatternFillContent> patternFill() const;
    [[nodiscard]] std::optional<ImageEditorGradientFillContent> gradientFill() const;
    [[nodiscard]] std::optional<ImageEditorTextContent> textContent() const;
    [[nodiscard]] std::optional<ImageEditorShapeContent> shapeContent() const;
    [[nodiscard]] std::optional<ImageEditorSmartObjectContent> smartObjectContent() const;
    [[nodiscard]] bool isAdjustmentLayer() const { return kind.get<ImageEditorLayerKind::Adjustment>(); }
    [[nodiscard]] bool isFilterLayer() const { return kind.get<ImageEditorLayerKind::Filter>(); }
    [[nodiscard]] bool isSolidColorFillLayer() const { return kind.get<ImageEditorLayerKind::SolidColorFill>(); }
    [[nodiscard]] bool isPatternFillLayer() const { return kind.get<ImageEditorLayerKind::PatternFill>(); }
    [[nodiscard]] bool isGradientFillLayer() const { return kind.get<ImageEditorLayerKind::GradientFill>(); }
    [[nodiscard]] bool isTextLayer() const { return kind.get<ImageEditorLayerKind::Text>(); }
    [[nodiscard]] bool isShapeLayer() const { return kind.get<ImageEditorLayerKind::Shape>(); }
    [[nodiscard]] bool isSmartObjectLayer() const { return kind.get<ImageEditorLayerKind::SmartObject>(); }

    // Stores the mask; storing nothing also clears the feather sampling scale.
    void setMask(std::optional<PlatformImage> newMask);

    // The raster mask with its feather and density applied, or nothing when
    // the mask is missing or disabled. The vector mask is not part of it.
    [[nodiscard]] std::optional<PlatformImage> effectiveMaskImage() const;

    // Field by field (images by shared bitmap), for tests and change
    // detection. Which layer a value stands for is a question of `id` alone.
    // Defined once beside the record: inline, every file that copies, moves or
    // compares one would compile the whole member list again.
    ImageEditorLayer();
    ImageEditorLayer(const ImageEditorLayer&);
    ImageEditorLayer(ImageEditorLayer&&) noexcept;
    ImageEditorLayer& operator=(const ImageEditorLayer&);
    ImageEditorLayer& operator=(ImageEditorLayer&&) noexcept;
    ~ImageEditorLayer();
    friend bool operator==(const ImageEditorLayer&, const ImageEditorLayer&);
};

} // namespace nilt
