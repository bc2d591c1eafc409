/*
 * Checks the rules a saved path must meet before use and the JSON form it is stored in. Small
 * helpers build paths from a list of anchor counts, and these go through sanitizing, which returns
 * either a corrected copy or nothing. The remaining tests cover the counts and summary text, then
 * a round trip through JSON with keys removed, mistyped or added.
 */
#include "document/vector/ImageEditorSavedPath.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

namespace nilt {
namespace {

// Places the anchors 10 apart on the line y = 5, so three anchors sit at x = 0, 10 and 20.
std::vector<ImageEditorPathAnchor> subpath(int anchors)
{
    std::vector<ImageEditorPathAnchor> result;
    for (int i = 0; i < anchors; ++i)
        result.push_back({QPointF(10 * i, 5), {}, {}});
    return result;
}

// Each length adds one subpath with that many anchors; an empty list gives a path without
// subpaths. The id is fixed, so separately built paths can be compared by it.
ImageEditorSavedPath savedPath(std::vector<int> lengths, bool closed, QString name = u"Path 1"_qs)
{
    ImageEditorSavedPath path;
    path.id = QUuid::fromString(u"6F1C5A1E-3B7D-4C2A-9E8F-0123456789AB"_qs);
    path.name = std::move(name);
    path.isClosed = closed;
    path.isVisible = true;
    for (const int length : lengths)
        path.subpaths.push_back(subpath(length));
    return path;
}

TEST(SavedPath, SanitizingKeepsSubpathsLongEnoughForTheClosedFlag)
{
    struct Case {
        std::vector<int> lengths;
        bool closed;
        // Anchor counts of the surviving subpaths in their original order, or nullopt when the
        // whole path is refused.
        std::optional<std::vector<std::size_t>> kept;
    };
    // An open subpath needs two anchors and a closed one three, so {1, 2, 3} keeps {2, 3} when
    // open and only {3} when closed. A path left with no subpath is refused.
    const Case cases[] = {
        {{2}, true, std::nullopt},
        {{2}, false, std::vector<std::size_t>{2}},
        {{1, 2, 3}, false, std::vector<std::size_t>{2, 3}},
        {{1, 2, 3}, true, std::vector<std::size_t>{3}},
        {{}, false, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto sanitized = savedPath(c.lengths, c.closed).sanitized(QSizeF(1000, 800));
        ASSERT_EQ(sanitized.has_value(), c.kept.has_value());
        if (!sanitized)
            continue;
        std::vector<std::size_t> kept;
        for (const auto& s : sanitized->subpaths)
            kept.push_back(s.size());
        EXPECT_EQ(kept, *c.kept);
        EXPECT_EQ(sanitized->id, savedPath({}, false).id);
        EXPECT_TRUE(sanitized->isVisible);
    }
}

TEST(SavedPath, SanitizingClampsAnchorsAndFitsTheName)
{
    ImageEditorSavedPath path = savedPath({2}, false, u"  Outline \n"_qs);
    // Each axis is clamped on its own, for control points as for the anchor: (-5, 2000) becomes
    // (0, 800) and (1200, -1) becomes (1000, 0) on a 1000 x 800 canvas. An absent control point
    // stays absent.
    path.subpaths[0][0] = {QPointF(-5, 2000), QPointF(1200, -1), std::nullopt};
    const auto sanitized = path.sanitized(QSizeF(1000, 800));
    ASSERT_TRUE(sanitized);
    EXPECT_EQ(sanitized->subpaths[0][0], (ImageEditorPathAnchor{QPointF(0, 800), QPointF(1000, 0), std::nullopt}));
    EXPECT_EQ(sanitized->name, u"Outline");

    // Wholly off the canvas still keeps its anchors, moved onto the edge.
    ImageEditorSavedPath outside = savedPath({3}, true);
    for (auto& anchor : outside.subpaths[0])
        anchor.point += QPointF(5000, 5000);
    // All three anchors end up on the corner (100, 100). The minimum length counts anchors, not
    // distinct positions, so the path is still accepted.
    EXPECT_TRUE(outside.sanitized(QSizeF(100, 100)));

    // A name of nothing but whitespace is empty after trimming, which refuses the path as a whole.
    EXPECT_FALSE(savedPath({2}, false, u" \n\t "_qs).sanitized(QSizeF(10, 10)));
    EXPECT_EQ(savedPath({2}, false, QString(100, u'x')).sanitized(QSizeF(10, 10))->name, QString(80, u'x'));
    // The name limit of 80 counts whole characters. Cutting at 80 UTF-16 units would leave only 40
    // of these emoji.
    QString emoji;
    for (int i = 0; i < 90; ++i)
        emoji += u"\U0001F600"_qs;
    const QString cut = savedPath({2}, false, emoji).sanitized(QSizeF(10, 10))->name;
    EXPECT_EQ(cut, emoji.left(160)); // 80 emoji, two UTF-16 units each
}

TEST(SavedPath, CountsAndSummary)
{
    const ImageEditorSavedPath path = savedPath({2, 3, 4}, true);
    EXPECT_EQ(path.anchorCount(), 9);
    EXPECT_TRUE(path.summary().contains(u"9"));
    EXPECT_TRUE(path.summary().contains(u"3"));
    EXPECT_NE(path.summary(), savedPath({2, 3, 4}, false).summary());
    // A text with this prefix would be a string key shown in place of its translation.
    EXPECT_FALSE(path.summary().startsWith(u"imageEditor."));
}

TEST(SavedPath, StoredForm)
{
    ImageEditorSavedPath path = savedPath({2, 3}, true);
    path.subpaths[1][1].inControl = QPointF(1.5, 2.5);
    const QJsonObject json = toJson(path);
    // The id is stored in upper case without braces, unlike QUuid::toString(), which by default
    // gives lower case with braces.
    EXPECT_EQ(json.value(u"id").toString(), u"6F1C5A1E-3B7D-4C2A-9E8F-0123456789AB");
    EXPECT_EQ(json.size(), 5);
    EXPECT_EQ(fromJson<ImageEditorSavedPath>(json), path);

    // Visibility is the one optional key. The path was visible, so the false read back is the
    // default for a missing key.
    QJsonObject withoutVisibility = json;
    withoutVisibility.remove(u"isVisible"_qs);
    ASSERT_TRUE(fromJson<ImageEditorSavedPath>(withoutVisibility));
    EXPECT_FALSE(fromJson<ImageEditorSavedPath>(withoutVisibility)->isVisible);

    for (const char* key : {"id", "name", "subpaths", "isClosed"}) {
        QJsonObject missing = json;
        missing.remove(QLatin1String(key));
        EXPECT_FALSE(fromJson<ImageEditorSavedPath>(missing)) << key;
    }
    // A string isn't converted to a bool; a wrong type fails the whole path, as a missing key
    // does.
    QJsonObject wrongType = json;
    wrongType.insert(u"isClosed"_qs, u"yes"_qs);
    EXPECT_FALSE(fromJson<ImageEditorSavedPath>(wrongType));
    // This anchor has a control point but no point of its own, and one such anchor fails the whole
    // path.
    QJsonObject badAnchor = json;
    badAnchor.insert(u"subpaths"_qs, QJsonDocument::fromJson(R"([[{"inControl":[1,2]}]])").array());
    EXPECT_FALSE(fromJson<ImageEditorSavedPath>(badAnchor));
    // Unknown keys are ignored, and the result equals the path read without them.
    QJsonObject extra = json;
    extra.insert(u"other"_qs, 3);
    EXPECT_EQ(fromJson<ImageEditorSavedPath>(extra), path);
}

} // namespace
} // namespace nilt
