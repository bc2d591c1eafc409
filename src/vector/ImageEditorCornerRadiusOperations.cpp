/*
 * Reads and changes the corner radii and smoothing of a selected rectangle shape. The setters
 * share editRectangle, which checks the selection and the lock, hands a copy of the shape to a
 * callback and records a step only when that callback returns a status text. A shape has either
 * one uniform radius or, while cornerRadii is set, one per corner; setShapeCornerRadiiIndependent
 * switches between the two. New radii are limited to the range from 0 to half the image's shorter
 * side.
 */
#include "vector/ImageEditorCornerRadiusOperations.h"

#include "document/ImageEditorDocument.h"
#include "document/ImageEditorShapeContent.h"
#include "document/vector/ImageEditorRoundedRectanglePath.h"
#include "editor/ImageEditorEdit.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/layers/ImageEditorLayerSelection.h"
#include "platform/EnumNames.h"
#include "platform/L10n.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace nilt {
namespace {

// A new value within these distances of the old one counts as unchanged and records no step; the
// radius is in pixels, the smoothing a fraction of 1.
constexpr double radiusTolerance = 0.001;
constexpr double smoothingTolerance = 0.0001;

const ImageEditorLayer* selectedLayer(const ImageEditorViewModel& viewModel)
{
    const ImageEditorDocument& document = viewModel.document.get();
    if (!document.selectedLayerID)
        return nullptr;
    const auto layer = std::ranges::find(document.layers, *document.selectedLayerID, &ImageEditorLayer::id);
    return layer == document.layers.end() ? nullptr : &*layer;
}

std::optional<ImageEditorShapeContent> selectedRectangle(const ImageEditorViewModel& viewModel)
{
    const ImageEditorLayer* layer = selectedLayer(viewModel);
    // The count rules out a multiple selection, in which selectedLayerID may still name one layer.
    if (selectedLayerCount(viewModel) != 1 || !layer)
        return std::nullopt;
    std::optional<ImageEditorShapeContent> shape = layer->shapeContent();
    return shape && shape->kind == ImageEditorShapeKind::rectangle ? shape : std::nullopt;
}

double radiusLimit(const ImageEditorLayer& layer)
{
    const QSizeF size = layer.image.pixelSize();
    // A 200x80 image gives 40, the radius at which two corners meet on the short side. The floor
    // of 0 keeps the bounds in limitedRadius in order, as std::clamp needs.
    return std::max(0.0, 0.5 * std::min(size.width(), size.height()));
}

// Infinity and NaN become 0 rather than the limit.
double limitedRadius(double value, double limit) { return std::clamp(std::isfinite(value) ? value : 0.0, 0.0, limit); }

// `change` edits the content and returns the status text, or nothing when
// the value stays; only then is a step recorded.
void editRectangle(ImageEditorViewModel& viewModel, const char* historyKey,
                   const std::function<std::optional<QString>(ImageEditorShapeContent&, double limit)>& change)
{
    const ImageEditorLayer* layer = selectedLayer(viewModel);
    // selectedRectangle is asked first because it fails without a layer; only then may the pointer
    // be followed.
    if (!selectedRectangle(viewModel) || viewModel.document.get().arePixelsLockedInHierarchy(*layer))
        return;
    // The callback works on a copy, so a refused change leaves the document as it was.
    ImageEditorShapeContent shape = *layer->shapeContent();
    const std::optional<QString> status = change(shape, radiusLimit(*layer));
    if (!status)
        return;
    // Id and size are taken before the edit opens, and the layer is looked up again in the edit's
    // document instead of relying on the old pointer.
    const QUuid id = layer->id;
    const QSizeF size = layer->image.pixelSize();
    ImageEditorEdit edit(viewModel);
    ImageEditorDocument& document = edit.document();
    const auto edited = std::ranges::find(document.layers, id, &ImageEditorLayer::id);
    document.layers.edit(edited).kind = ImageEditorLayerKind::Shape{shape.sanitized(size)};
    edit.commit(L10n::string(QString::fromLatin1(historyKey)), *status);
}

int rounded(double value) { return int(std::round(value)); }

} // namespace

std::optional<double> selectedShapeCornerRadius(const ImageEditorViewModel& viewModel)
{
    const auto shape = selectedRectangle(viewModel);
    return shape ? std::optional(shape->cornerRadius) : std::nullopt;
}

std::optional<bool> selectedShapeCornerRadiiAreIndependent(const ImageEditorViewModel& viewModel)
{
    const auto shape = selectedRectangle(viewModel);
    // cornerRadii being set is itself the mark of independent corners.
    return shape ? std::optional(shape->cornerRadii.has_value()) : std::nullopt;
}

std::optional<double> selectedShapeCornerSmoothingPercent(const ImageEditorViewModel& viewModel)
{
    const auto shape = selectedRectangle(viewModel);
    return shape ? std::optional(shape->cornerSmoothing * 100) : std::nullopt;
}

double maximumShapeCornerRadius(const ImageEditorViewModel& viewModel)
{
    const ImageEditorLayer* layer = selectedLayer(viewModel);
    return layer ? radiusLimit(*layer) : 0;
}

// Unlike the readers above, this one takes any shape layer and does not ask that it be the only
// one selected.
double selectedShapeRadiusAtCorner(const ImageEditorViewModel& viewModel, ImageEditorRectangleCorner corner)
{
    const ImageEditorLayer* layer = selectedLayer(viewModel);
    const std::optional<ImageEditorShapeContent> shape = layer ? layer->shapeContent() : std::nullopt;
    return shape ? effectiveCornerRadii(*shape).radius(corner) : 0;
}

void setShapeCornerRadius(ImageEditorViewModel& viewModel, double radius)
{
    editRectangle(viewModel, "imageEditor.history.shapeCornerRadius",
                  [&](ImageEditorShapeContent& shape, double limit) -> std::optional<QString> {
                      const double r = limitedRadius(radius, limit);
                      if (std::abs(shape.cornerRadius - r) <= radiusTolerance)
                          return std::nullopt;
                      shape.cornerRadius = r;
                      shape.cornerRadii.reset();
                      return L10n::format(QStringLiteral("imageEditor.status.shapeCornerRadius"), rounded(r));
                  });
}

void setShapeCornerRadiiIndependent(ImageEditorViewModel& viewModel, bool independent)
{
    editRectangle(viewModel, "imageEditor.history.shapeCornerRadius",
                  [&](ImageEditorShapeContent& shape, double) -> std::optional<QString> {
                      if (shape.cornerRadii.has_value() == independent)
                          return std::nullopt;
                      if (independent) {
                          // Each corner starts from the uniform radius, so the switch alone keeps
                          // the radii in use.
                          shape.cornerRadii = ImageEditorRectangleCornerRadii::uniform(shape.cornerRadius);
                          return L10n::string(QStringLiteral("imageEditor.status.shapeCornerRadiiIndependent"));
                      }
                      // Linking keeps the top-left radius, read before the reset, and drops the
                      // other three: a top-left of 10 beside 20, 30 and 40 becomes a uniform 10.
                      shape.cornerRadius = shape.cornerRadii->topLeft;
                      shape.cornerRadii.reset();
                      return L10n::string(QStringLiteral("imageEditor.status.shapeCornerRadiiLinked"));
                  });
}

void setShapeCornerRadiusAtCorner(ImageEditorViewModel& viewModel, ImageEditorRectangleCorner corner, double radius)
{
    editRectangle(viewModel, "imageEditor.history.shapeCornerRadius",
                  [&](ImageEditorShapeContent& shape, double limit) -> std::optional<QString> {
                      if (!shape.cornerRadii)
                          return std::nullopt;
                      const double r = limitedRadius(radius, limit);
                      if (std::abs(shape.cornerRadii->radius(corner) - r) <= radiusTolerance)
                          return std::nullopt;
                      shape.cornerRadii->setRadius(r, corner);
                      return L10n::format(QStringLiteral("imageEditor.status.shapeCornerRadiusAtCorner"), title(corner),
                                          rounded(r));
                  });
}

void setShapeCornerSmoothing(ImageEditorViewModel& viewModel, double percent)
{
    editRectangle(viewModel, "imageEditor.history.shapeCornerSmoothing",
                  [&](ImageEditorShapeContent& shape, double) -> std::optional<QString> {
                      // Taken as a percentage, stored as a fraction: 60 is kept as 0.6, 140 as 1,
                      // and a value that is not finite as 0. The tolerance of 0.0001 amounts to
                      // 0.01 percent.
                      const double q = std::isfinite(percent) ? std::clamp(percent, 0.0, 100.0) : 0.0;
                      const double s = q / 100;
                      if (std::abs(shape.cornerSmoothing - s) <= smoothingTolerance)
                          return std::nullopt;
                      shape.cornerSmoothing = s;
                      return L10n::format(QStringLiteral("imageEditor.status.shapeCornerSmoothing"), rounded(q));
                  });
}

} // namespace nilt
