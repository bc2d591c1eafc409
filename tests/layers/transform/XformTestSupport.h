/*
 * Builds small layered documents from rows of letters and reads images back as letters, so that
 * tests of layer transforms can compare pixels as text. A test turns letters into an image with
 * pixels(), wraps it with layer() and hands the result to setLayers(), which edits the document
 * held by the fixture's view model. The lookups then read that same view model, and expectRect()
 * compares frames within a tolerance. The image and layer builders are static, so a test built on
 * another fixture can use them too.
 */
#pragma once

#include "support/ViewModelTestSupport.h"

#include <QImage>
#include <QStringList>

#include <algorithm>
#include <vector>

namespace nilt::test {

// A 400 × 400 document whose layers a test sets itself, on top of the
// starter document's locked background.
class XformFixture : public ViewModelFixture {
public:
    XformFixture() : ViewModelFixture(QStringLiteral("xform.png"), 400, 400) {}

    // Pixels from rows of letters: '.' clear, 'R' red, 'B' blue, 'W' white.
    static PlatformImage pixels(const QStringList& rows, QSizeF pointSize = QSizeF())
    {
        // The first row sets the width, so there must be at least one row and none longer than the
        // first. A shorter row leaves its right end clear.
        QImage bitmap(int(rows.front().size()), int(rows.size()), workingFormat);
        bitmap.fill(Qt::transparent);
        for (int y = 0; y < rows.size(); ++y) {
            for (int x = 0; x < rows[y].size(); ++x) {
                const QChar c = rows[y][x];
                if (c != QLatin1Char('.'))
                    bitmap.setPixelColor(x, y,
                                         c == QLatin1Char('R')   ? Qt::red
                                         : c == QLatin1Char('B') ? Qt::blue
                                                                 : Qt::white);
            }
        }
        // Without a point size, one pixel counts as one point.
        return PlatformImage(pointSize.isEmpty() ? QSizeF(bitmap.size()) : pointSize, bitmap);
    }
    // The letters of an image, the inverse of pixels(); '?' for anything else.
    static QStringList letters(const PlatformImage& image)
    {
        const QImage bitmap = image.bitmap.convertToFormat(QImage::Format_ARGB32);
        QStringList rows;
        for (int y = 0; y < bitmap.height(); ++y) {
            QString row;
            for (int x = 0; x < bitmap.width(); ++x) {
                // By the strongest channel, so a resampled edge still reads.
                const QColor c = bitmap.pixelColor(x, y);
                // An alpha of 127 already reads as clear. (200, 40, 40) gives 'R', while an even
                // purple such as (150, 0, 150) passes neither strict comparison and gives '?'.
                row += c.alpha() < 128                                           ? QLatin1Char('.')
                       : c.red() > 200 && c.green() > 200 && c.blue() > 200      ? QLatin1Char('W')
                       : c.red() > 128 && c.red() > c.blue() && c.green() < 128  ? QLatin1Char('R')
                       : c.blue() > 128 && c.blue() > c.red() && c.green() < 128 ? QLatin1Char('B')
                                                                                 : QLatin1Char('?');
            }
            rows << row;
        }
        return rows;
    }

    static ImageEditorLayer layer(const QString& name, const PlatformImage& image, const QRectF& frame)
    {
        ImageEditorLayer layer = ImageEditorLayer::make(name, image.size);
        layer.image = image;
        layer.frame = frame;
        return layer;
    }

    // The background plus `layers`, the ones named in `selected` selected.
    void setLayers(std::vector<ImageEditorLayer> layers, const std::vector<QUuid>& selected)
    {
        editDocument([&](ImageEditorDocument& d) {
            // Cutting back to one layer first means that a second call replaces the layers of the
            // first.
            d.layers.resize(1); // the background
            for (ImageEditorLayer& layer : layers)
                d.layers.push_back(std::move(layer));
            d.selectedLayerIDs = {selected.begin(), selected.end()};
            // The order of the ids matters here: the last one becomes the primary selection.
            d.selectedLayerID = selected.empty() ? std::nullopt : std::optional(selected.back());
        });
    }

    [[nodiscard]] const ImageEditorLayer& find(const QUuid& id) const
    {
        const auto& layers = viewModel->document.get().layers;
        // The result is dereferenced at once, so the id must belong to a layer of the document.
        return *std::ranges::find(layers, id, &ImageEditorLayer::id);
    }
    [[nodiscard]] QString status() const { return viewModel->workspace.statusText.get(); }
    [[nodiscard]] std::size_t historySize() const { return viewModel->document.get().history.size(); }
};

inline void expectRect(const QRectF& actual, const QRectF& expected, double tolerance = 1e-6)
{
    EXPECT_NEAR(actual.x(), expected.x(), tolerance) << "x";
    EXPECT_NEAR(actual.y(), expected.y(), tolerance) << "y";
    EXPECT_NEAR(actual.width(), expected.width(), tolerance) << "width";
    EXPECT_NEAR(actual.height(), expected.height(), tolerance) << "height";
}

} // namespace nilt::test
