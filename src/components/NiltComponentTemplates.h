#pragma once

#include "components/NiltComponentThemeTokens.h"
#include "document/ImageEditorLayer.h"
#include "document/components/NiltComponentKind.h"

#include <QRectF>
#include <QUuid>

#include <vector>

class QPainter;

namespace nilt {

// The placeholder artwork of the image and carousel components: a diagonal
// gradient from `start` to `end` with two soft white circles sized by the
// width.
void drawComponentImagePlaceholder(QPainter& painter, const RGBAColor& start, const RGBAColor& end, const QRectF& rect);

// The child layers a kind's template makes in the component rect (canvas
// points), bottom first, each a member of `groupID`. Colours come from
// `tokens`; texts are measured as they will be stored.
[[nodiscard]] std::vector<ImageEditorLayer> componentTemplateLayers(NiltComponentKind kind, const QRectF& rect,
                                                                    const NiltComponentThemeTokens& tokens,
                                                                    const QUuid& groupID);

} // namespace nilt
