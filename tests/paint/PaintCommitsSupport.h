#pragma once

#include "support/PaintFixture.h"

#include "document/ImageEditorLayer.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/paint/ImageEditorBrushStrokeSample.h"
#include "platform/L10n.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QString>

#include <functional>
#include <vector>

namespace nilt::test {

inline QString text(const char* key)
{
    return L10n::string(QString::fromLatin1(key));
}

inline std::vector<ImageEditorBrushStrokeSample> line(QPointF from, QPointF to, int steps = 16)
{
    std::vector<ImageEditorBrushStrokeSample> samples;
    for (int i = 0; i <= steps; ++i)
        samples.push_back({from + (to - from) * (double(i) / steps), std::nullopt, std::nullopt});
    return samples;
}

} // namespace nilt::test
