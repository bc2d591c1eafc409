/*
 * Draws three lines of text into an image twice, plain and with one decoration, and judges the
 * result by alpha alone. The plain picture gives the top row of each line's letters, and the
 * pixels that gain alpha in the decorated one give the top row of each decoration. Both lists come
 * from the same row scan, so they pair up by index, and their differences must agree across lines.
 */
#include "platform/AttributedString.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <vector>

namespace nilt {
namespace {

// The first rows of each run of rows holding some ink, from the top.
std::vector<int> attributedStringInkTops(const QImage& image, const std::function<bool(int, int)>& inked)
{
    std::vector<int> tops;
    // Starts false so that ink on row 0 opens a run; inked rows 5 to 9 and 20 to 24 give {5, 20}.
    bool previous = false;
    for (int y = 0; y < image.height(); ++y) {
        int count = 0;
        for (int x = 0; x < image.width(); ++x)
            count += inked(x, y) ? 1 : 0;
        const bool now = count > 0;
        if (now && !previous)
            tops.push_back(y);
        previous = now;
    }
    return tops;
}

// Each line's underline and strike-through sit on that line's baseline: at
// the same distance from its letters on every line, whatever the spacing,
// and wherever the painter is moved to.
TEST(AttributedString, DecorationsFollowEachLinesBaseline)
{
    for (const bool underline : {true, false}) {
        for (const double spacing : {0.0, 6.0, 15.0}) {
            for (const QPointF moved : {QPointF(0, 0), QPointF(3, 11)}) {
                SCOPED_TRACE(testing::Message() << (underline ? "underline" : "strike-through") << ", spacing "
                                                << spacing << ", moved by " << moved.y());
                TextAttributes plain;
                plain.font.setPointSizeF(16);
                plain.paragraphStyle.lineSpacing = spacing;
                TextAttributes decorated = plain;
                decorated.underline = underline;
                // Exactly one decoration is on, so each text line adds a single run of rows.
                decorated.strikethrough = !underline;
                const QString text = QStringLiteral("MMMMMM\nMMMMMM\nMMMMMM");
                const auto drawn = [&](const TextAttributes& attributes) {
                    QImage image(160, 160, QImage::Format_ARGB32_Premultiplied);
                    // A new QImage holds uninitialised pixels, and the alpha tests need empty ones
                    // to be 0.
                    image.fill(Qt::transparent);
                    QPainter painter(&image);
                    painter.translate(moved);
                    AttributedString(text, attributes)
                        .draw(painter, QRectF(0, 0, 150, 140), StringDrawingOption::usesLineFragmentOrigin);
                    return image;
                };
                const QImage letters = drawn(plain);
                const QImage both = drawn(decorated);
                const std::vector<int> lines =
                    attributedStringInkTops(letters, [&](int x, int y) { return qAlpha(letters.pixel(x, y)) > 0; });
                // A fully opaque letter pixel can never count, as 255 + 60 is out of reach; over
                // an empty pixel the decoration needs alpha 61 or more.
                const std::vector<int> decorations = attributedStringInkTops(
                    both, [&](int x, int y) { return qAlpha(both.pixel(x, y)) > qAlpha(letters.pixel(x, y)) + 60; });
                // Stops here on a wrong count, as the loop indexes both lists by the same i.
                ASSERT_EQ(lines.size(), 3u);
                ASSERT_EQ(decorations.size(), 3u);
                for (std::size_t i = 1; i < lines.size(); ++i)
                    EXPECT_EQ(decorations[i] - lines[i], decorations[0] - lines[0]) << "line " << i;
            }
        }
    }
}

} // namespace
} // namespace nilt
