/*
 * Pipes an SVG through rsvg-convert into a temporary PNG, and counts the pixels where two images
 * disagree.
 */
#include "support/PeerSVGRendering.h"

#include "support/EventLoopSupport.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

namespace nilt::test {

bool hasPeerSVGRenderer() { return !QStandardPaths::findExecutable(QStringLiteral("rsvg-convert")).isEmpty(); }

QImage peerRenderedSVG(const QByteArray& svg)
{
    QTemporaryDir dir;
    const QString output = dir.filePath(QStringLiteral("peer.png"));
    QProcess convert;
    convert.start(QStringLiteral("rsvg-convert"), {QStringLiteral("-o"), output});
    convert.write(svg);
    // Ends the input: rsvg-convert reads standard input to its end and would otherwise wait until
    // the timeout.
    convert.closeWriteChannel();
    const bool finished = convert.waitForFinished(eventTimeoutMs);
    EXPECT_TRUE(finished && convert.exitCode() == 0) << convert.readAllStandardError().toStdString();
    if (!finished || convert.exitCode() != 0)
        return {};
    // Loaded here in full, before `dir` deletes the file on return.
    return QImage(output);
}

int differingPixels(const QImage& a, const QImage& b, int tolerance)
{
    // Premultiplied, so colours under zero alpha compare equal. Two null images have equal sizes
    // and give 0.
    const QImage x = a.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    const QImage y = b.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    if (x.size() != y.size())
        return -1;
    int count = 0;
    for (int row = 0; row < x.height(); ++row) {
        const uchar* p = x.constScanLine(row);
        const uchar* q = y.constScanLine(row);
        for (int i = 0; i < x.width(); ++i) {
            for (int c = 0; c < 4; ++c) {
                if (std::abs(int(p[i * 4 + c]) - int(q[i * 4 + c])) > tolerance) {
                    // Counts a pixel once: at tolerance 2, channels off by 3 and 5 add 1, and a
                    // lone channel off by 2 adds nothing.
                    ++count;
                    break;
                }
            }
        }
    }
    return count;
}

} // namespace nilt::test
