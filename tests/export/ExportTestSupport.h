#pragma once

#include "support/ViewModelTestSupport.h"

#include "document/ImageEditorDocument.h"
#include "document/ImageEditorLayer.h"
#include "document/ImageEditorSlice.h"
#include "render/ImageEditorDocumentCompositor.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace nilt::test {

// A solid pixel layer covering `frame`.
inline ImageEditorLayer solidLayer(const QString& name, const QRectF& frame, QColor color)
{
    ImageEditorLayer layer = ImageEditorLayer::make(name, frame.size());
    QImage bitmap(frame.size().toSize(), workingFormat);
    bitmap.fill(color);
    layer.image = PlatformImage(frame.size(), bitmap);
    layer.frame = frame;
    return layer;
}

// A 64 × 48 document of a white background, a group holding a red square
// with a half-hiding mask and a drop shadow, and a translucent blue layer
// on top: what the peer readers compare against our own composite.
struct LayeredDocument {
    ViewModelFixture fixture{QStringLiteral("Poster Final.psd"), 64, 48};
    QUuid groupID;
    QUuid redID;
    QUuid blueID;

    LayeredDocument()
    {
        ImageEditorLayer group = ImageEditorLayer::group(QStringLiteral("Group"), QSizeF(64, 48));
        group.frame = QRectF(0, 0, 64, 48);
        groupID = group.id;
        ImageEditorLayer red = solidLayer(QStringLiteral("Red"), QRectF(8, 8, 24, 24), QColor(220, 30, 40));
        QImage mask(24, 24, workingFormat);
        mask.fill(Qt::white);
        for (int y = 0; y < 24; ++y)
            for (int x = 12; x < 24; ++x)
                mask.setPixelColor(x, y, Qt::black);
        red.mask = PlatformImage(QSizeF(24, 24), mask);
        red.style.edit().shadowEnabled = true;
        red.groupID = group.id;
        redID = red.id;
        ImageEditorLayer blue = solidLayer(QStringLiteral("Blue"), QRectF(30, 14, 26, 26), QColor(20, 60, 230));
        blue.opacity = 0.6;
        blueID = blue.id;
        fixture.editDocument([&](ImageEditorDocument& d) {
            d.layers.push_back(std::move(group));
            d.layers.push_back(std::move(red));
            d.layers.push_back(std::move(blue));
            d.selectedLayerID = blueID;
            d.selectedLayerIDs = {blueID};
        });
    }
    ImageEditorViewModel& model() { return fixture.model(); }
    QImage composite() { return renderedImage(model().document.get()).bitmap; }
};

// Straight RGBA bytes of any image, for comparisons with what other
// programs decode.
inline QImage straight(const QImage& image) { return image.convertToFormat(QImage::Format_RGBA8888); }

// The largest per-channel difference of two equally sized images; -1 when
// the sizes differ.
inline int maxChannelDifference(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return -1;
    const QImage x = straight(a);
    const QImage y = straight(b);
    int worst = 0;
    for (int row = 0; row < x.height(); ++row) {
        const uchar* p = x.constScanLine(row);
        const uchar* q = y.constScanLine(row);
        for (int i = 0; i < x.width() * 4; ++i)
            worst = std::max(worst, std::abs(int(p[i]) - int(q[i])));
    }
    return worst;
}

// How far `theirs` strays outside the range `ours` spans in each pixel's
// 3 × 3 neighbourhood, per channel: 0 when every value lies within it.
// Readers that resample or blur edges by a pixel stay at 0; a wrong colour,
// a shift or a lossy re-encoding does not. -1 when the sizes differ.
inline int neighbourhoodExcess(const QImage& theirs, const QImage& ours)
{
    if (theirs.size() != ours.size())
        return -1;
    const QImage a = straight(theirs);
    const QImage b = straight(ours);
    int worst = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            for (int c = 0; c < 4; ++c) {
                int low = 255;
                int high = 0;
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = std::clamp(x + dx, 0, a.width() - 1);
                        const int ny = std::clamp(y + dy, 0, a.height() - 1);
                        const int v = b.constScanLine(ny)[nx * 4 + c];
                        low = std::min(low, v);
                        high = std::max(high, v);
                    }
                }
                const int v = a.constScanLine(y)[x * 4 + c];
                worst = std::max(worst, std::max(low - v, v - high));
            }
        }
    }
    return worst;
}

// The largest per-channel difference over the pixels whose 5 × 5
// neighbourhood in `ours` is one flat colour: lossy codecs blur colour
// edges (chroma subsampling), so only flat areas show their accuracy.
inline int flatAreaDifference(const QImage& theirs, const QImage& ours)
{
    if (theirs.size() != ours.size())
        return -1;
    const QImage a = straight(theirs);
    const QImage b = straight(ours);
    const auto at = [&b](int x, int y) {
        x = std::clamp(x, 0, b.width() - 1);
        y = std::clamp(y, 0, b.height() - 1);
        return reinterpret_cast<const quint32*>(b.constScanLine(y))[x];
    };
    int worst = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            bool flat = true;
            for (int dy = -2; dy <= 2 && flat; ++dy)
                for (int dx = -2; dx <= 2 && flat; ++dx)
                    flat = at(x + dx, y + dy) == at(x, y);
            if (!flat)
                continue;
            for (int c = 0; c < 4; ++c)
                worst =
                    std::max(worst, std::abs(int(a.constScanLine(y)[x * 4 + c]) - int(b.constScanLine(y)[x * 4 + c])));
        }
    }
    return worst;
}

inline bool hasProgram(const QString& name) { return !QStandardPaths::findExecutable(name).isEmpty(); }

// Runs a program; its standard output, or nothing when it failed.
inline std::optional<QByteArray> run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return std::nullopt;
    return process.readAllStandardOutput();
}

inline bool writeFile(const QString& path, const QByteArray& data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

inline QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace nilt::test
