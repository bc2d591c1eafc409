#pragma once

#include <QImage>
#include <QPainter>
#include <QPicture>

#include <functional>

namespace nilt::test {

// What `draw` paints onto `image`, antialiased, with each shape drawn
// straight in one call: recorded into a picture, whose painter the clear
// bands leave alone (they take only a raster painter apart), and played
// onto `image`. The pixels a draw of paths, ellipses and strokes routed off
// Qt's pool must keep; a fillRect plays back as a rect drawn with a brush,
// a level apart at its antialiased edges.
inline void drawStraightOnto(QImage& image, const std::function<void(QPainter&)>& draw)
{
    QPicture picture;
    {
        QPainter recording(&picture);
        recording.setRenderHint(QPainter::Antialiasing);
        draw(recording);
    }
    QPainter painter(&image);
    picture.play(&painter);
}

} // namespace nilt::test
