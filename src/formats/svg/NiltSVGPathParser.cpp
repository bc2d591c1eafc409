/*
 * Turns SVG path data into subpaths of anchors with cubic handles. The text is first split into
 * command and number tokens, then a parser walks the tokens while keeping a pen position, the open
 * subpath and the last control point for smooth curves. Lines add plain anchors, quadratics are
 * raised to cubics, and arcs are converted to a centre and cut into cubic pieces. Text that cannot
 * be read at either stage refuses the whole path, so callers get no partial result.
 */
#include "formats/svg/NiltSVGPathParser.h"

#include <QByteArray>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <locale.h>

namespace nilt::NiltSVGPathParser {
namespace {

constexpr char16_t commandLetters[] = u"MmLlHhVvCcSsQqTtAaZz";

bool isCommandLetter(char32_t scalar)
{
    // The view ends at the array's terminator, so a null character in the text does not match as a
    // command.
    for (const char16_t letter : std::u16string_view(commandLetters))
        if (scalar == letter)
            return true;
    return false;
}

bool isSvgPathDigit(char32_t scalar) { return QChar::isDigit(scalar); }

locale_t cLocale()
{
    // A fixed "C" locale keeps "." as the decimal point whatever locale the process has set; under
    // one that uses a comma, plain strtod would stop after the 1 of "1.5". It is made once and
    // kept for the life of the process.
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return locale;
}

// The parser's state over one token list.
class TokenParser {
public:
    explicit TokenParser(std::vector<NiltSVGPathToken> tokens) : tokens_(std::move(tokens)) {}

    // Each turn takes a command letter, then lets its handler consume every argument set that
    // follows. A number therefore reaches the top of the loop only at the start, after Z, or as
    // the odd one left by a moveto, and all three end in refusal.
    std::optional<NiltSVGPathParseResult> run()
    {
        while (index_ < tokens_.size()) {
            if (const auto* letter = std::get_if<NiltSVGPathToken::Command>(&tokens_[index_].value)) {
                command_ = letter->letter;
                ++index_;
            } else if (!command_) {
                return std::nullopt; // numbers before any command, or right after Z
            }
            const char16_t letter = *command_;
            const bool relative = letter >= u'a' && letter <= u'z';
            const char16_t upper = relative ? char16_t(letter - u'a' + u'A') : letter;
            // sets() succeeds when no number follows, so only the unmoved index shows that "M 0 0
            // L" has a command without arguments.
            const std::size_t before = index_;
            // A command needs at least one argument set.
            if (!handle(upper, relative) || (index_ == before && upper != u'Z'))
                return std::nullopt;
        }
        finishSubpath();
        // A path such as "M 5 5" has no subpath with two anchors and is refused. It also means the
        // all_of below does not run on an empty list.
        if (subpaths_.empty())
            return std::nullopt;
        NiltSVGPathParseResult result;
        result.subpaths = std::move(subpaths_);
        result.subpathClosedStates = std::move(closedStates_);
        result.isClosed = std::ranges::all_of(result.subpathClosedStates, [](bool closed) { return closed; });
        return result;
    }

private:
    bool isNumber(std::size_t at) const
    {
        return at < tokens_.size() && std::holds_alternative<NiltSVGPathToken::Number>(tokens_[at].value);
    }
    // Whether a whole set of `count` numbers follows.
    bool hasSet(std::size_t count) const
    {
        for (std::size_t i = 0; i < count; ++i)
            if (!isNumber(index_ + i))
                return false;
        return true;
    }
    // The caller must already know that a number stands here, through isNumber or hasSet; std::get
    // throws on a command token.
    double readNumber() { return std::get<NiltSVGPathToken::Number>(tokens_[index_++].value).value; }

    // Relative coordinates count from the pen, which moves only when a segment is appended. All
    // points of one curve set are thus relative to the same place. Handlers run through sets()
    // dereference the result unchecked because the set's length has been tested.
    std::optional<QPointF> readPoint(bool relative)
    {
        if (!hasSet(2))
            return std::nullopt;
        const double x = readNumber();
        const double y = readNumber();
        return relative ? QPointF(x + currentPoint_.x(), y + currentPoint_.y()) : QPointF(x, y);
    }

    void clearControlMemory()
    {
        lastCubicControl_.reset();
        lastQuadraticControl_.reset();
    }

    // A subpath of fewer than two anchors is dropped, so "M 0 0 M 5 5 L 9 9" yields one subpath.
    // The clear is needed in both cases, since a moved-from vector has no guaranteed content.
    void finishSubpath()
    {
        if (currentAnchors_.size() >= 2) {
            subpaths_.push_back(std::move(currentAnchors_));
            closedStates_.push_back(isCurrentSubpathClosed_);
        }
        currentAnchors_.clear();
        isCurrentSubpathClosed_ = false;
    }

    void appendLine(QPointF point)
    {
        currentAnchors_.push_back({point, std::nullopt, std::nullopt});
        currentPoint_ = point;
    }

    // A curve needs an anchor to leave from; without one it is dropped and
    // the pen stays.
    void appendCurve(QPointF firstControl, QPointF secondControl, QPointF end)
    {
        if (currentAnchors_.empty())
            return;
        // Handles belong to anchors, not segments, so a curve is split over two. Leaving (0, 0)
        // with controls (1, 0) and (2, 1) for (3, 1), the old anchor gets out handle (1, 0) and
        // the new one gets in handle (2, 1).
        currentAnchors_.back().outControl = firstControl;
        currentAnchors_.push_back({end, secondControl, std::nullopt});
        currentPoint_ = end;
    }

    // Point (8, 7) mirrored about (10, 10) gives (12, 13).
    static QPointF reflected(QPointF about, QPointF point) { return 2 * about - point; }

    bool handle(char16_t upper, bool relative)
    {
        switch (upper) {
        case u'M':
            return moveTo(relative);
        case u'L':
            return lines(relative);
        case u'H':
        case u'V':
            return axisLines(upper == u'H', relative);
        case u'C':
            return sets(6, [&] { return cubic(relative); });
        case u'S':
            return sets(4, [&] { return smoothCubic(relative); });
        case u'Q':
            return sets(4, [&] { return quadratic(relative); });
        case u'T':
            return sets(2, [&] { return smoothQuadratic(relative); });
        case u'A':
            return sets(7, [&] { return arc(relative); });
        case u'Z':
            return close();
        }
        return false;
    }

    // Reads whole sets while numbers follow; a partial set fails.
    template <typename ReadSet>
    bool sets(std::size_t count, ReadSet readSet)
    {
        // The whole set is checked before readSet runs, which lets the readers take their numbers
        // without checks of their own.
        while (isNumber(index_)) {
            if (!hasSet(count) || !readSet())
                return false;
        }
        return true;
    }

    bool moveTo(bool relative)
    {
        const std::optional<QPointF> point = readPoint(relative);
        if (!point)
            return false;
        // The old subpath must be stored before its anchors are replaced. The point was read
        // earlier, while the pen still stood where a relative moveto counts from.
        finishSubpath();
        currentAnchors_ = {{*point, std::nullopt, std::nullopt}};
        currentPoint_ = *point;
        // Kept apart from the pen, because a later close has to return here after the pen has
        // moved on.
        subpathStart_ = *point;
        clearControlMemory();
        previousCommand_ = u'M';
        // Further pairs are line-tos; a lone number is left for the line
        // command, which then fails on it.
        bool drewLine = false;
        while (hasSet(2)) {
            appendLine(*readPoint(relative));
            drewLine = true;
        }
        if (drewLine)
            previousCommand_ = u'L';
        command_ = relative ? u'l' : u'L';
        return true;
    }

    bool lines(bool relative)
    {
        return sets(2, [&] {
            appendLine(*readPoint(relative));
            previousCommand_ = u'L';
            clearControlMemory();
            return true;
        });
    }

    bool axisLines(bool horizontal, bool relative)
    {
        // One number makes one anchor, so "H 10 20" adds two. The other coordinate is taken from
        // the pen.
        return sets(1, [&] {
            const double value = readNumber();
            QPointF point = currentPoint_;
            if (horizontal)
                point.setX(relative ? currentPoint_.x() + value : value);
            else
                point.setY(relative ? currentPoint_.y() + value : value);
            appendLine(point);
            previousCommand_ = u'L';
            clearControlMemory();
            return true;
        });
    }

    bool cubic(bool relative)
    {
        // The points are read into named values because each read advances the index, and the
        // order in which call arguments are evaluated is not fixed.
        const QPointF first = *readPoint(relative);
        const QPointF second = *readPoint(relative);
        const QPointF end = *readPoint(relative);
        appendCurve(first, second, end);
        // Only the control of the latest kind of curve is kept, so a T after a C finds nothing to
        // mirror.
        lastCubicControl_ = second;
        lastQuadraticControl_.reset();
        previousCommand_ = u'C';
        return true;
    }

    bool smoothCubic(bool relative)
    {
        // After a cubic whose second control is (8, 7) and whose end is (10, 10), the first
        // control here is (12, 13). After anything but C or S it is the pen itself.
        const QPointF start = currentPoint_;
        const QPointF second = *readPoint(relative);
        const QPointF end = *readPoint(relative);
        const bool follows = previousCommand_ == u'C' || previousCommand_ == u'S';
        const QPointF first = lastCubicControl_ && follows ? reflected(start, *lastCubicControl_) : start;
        appendCurve(first, second, end);
        lastCubicControl_ = second;
        lastQuadraticControl_.reset();
        previousCommand_ = u'S';
        return true;
    }

    // The quadratic from the pen through `control` to `end`, raised to a cubic.
    void appendQuadratic(QPointF control, QPointF end)
    {
        // Each cubic handle lies two thirds of the way from its end point to the control. From (0,
        // 0) through (3, 3) to (6, 0), the handles are (2, 2) and (4, 2).
        const QPointF c = currentPoint_;
        const QPointF first((c.x() + (2 * (control.x() - c.x())) / 3), (c.y() + (2 * (control.y() - c.y())) / 3));
        const QPointF second((end.x() + ((control.x() - end.x()) * 2) / 3),
                             (end.y() + ((control.y() - end.y()) * 2) / 3));
        appendCurve(first, second, end);
        // The quadratic's own control is remembered, not the raised handles, because a following T
        // mirrors this one.
        lastQuadraticControl_ = control;
        lastCubicControl_.reset();
    }

    bool quadratic(bool relative)
    {
        const QPointF control = *readPoint(relative);
        const QPointF end = *readPoint(relative);
        appendQuadratic(control, end);
        previousCommand_ = u'Q';
        return true;
    }

    bool smoothQuadratic(bool relative)
    {
        const QPointF end = *readPoint(relative);
        const bool follows = previousCommand_ == u'Q' || previousCommand_ == u'T';
        // After a quadratic through (3, 3) to (6, 0), the control becomes (9, -3). A chain of T
        // commands mirrors each derived control in turn. With nothing to mirror, the control is
        // the pen and the curve is a straight line.
        const QPointF control =
            lastQuadraticControl_ && follows ? reflected(currentPoint_, *lastQuadraticControl_) : currentPoint_;
        appendQuadratic(control, end);
        previousCommand_ = u'T';
        return true;
    }

    bool arc(bool relative)
    {
        const double rx = readNumber();
        const double ry = readNumber();
        const double rotation = readNumber();
        const double largeArc = readNumber();
        const double sweep = readNumber();
        // The tokenizer reads flags as single characters; a set run out of
        // place can still bring any number here.
        if ((largeArc != 0 && largeArc != 1) || (sweep != 0 && sweep != 1))
            return false;
        const QPointF end = *readPoint(relative);
        // A zero radius, or an end exactly on the pen, skips the conversion and takes the straight
        // branch below.
        const bool degenerate = rx == 0 || ry == 0 || (end.x() == currentPoint_.x() && end.y() == currentPoint_.y());
        const std::vector<NiltSVGArcSegment> pieces =
            degenerate ? std::vector<NiltSVGArcSegment>{}
                       : arcSegments(currentPoint_, end, rx, ry, rotation, largeArc == 1, sweep == 1);
        // Radii whose squares vanish give no sweep: the arc is drawn as the
        // straight segment it has shrunk to.
        if (pieces.empty()) {
            appendLine(end);
        } else {
            // Each piece starts where the one before ended, since appendCurve always leaves from
            // the last anchor.
            for (const NiltSVGArcSegment& piece : pieces)
                appendCurve(piece.firstControl, piece.secondControl, piece.end);
        }
        clearControlMemory();
        previousCommand_ = u'A';
        return true;
    }

    bool close()
    {
        // Z with no open anchors refuses the path.
        if (currentAnchors_.empty())
            return false;
        mergeClosingAnchor();
        isCurrentSubpathClosed_ = true;
        // A relative command after Z counts from the start of the subpath: "M 10 10 l 5 0 l 0 5 z
        // m 1 1" moves to (11, 11).
        currentPoint_ = subpathStart_;
        clearControlMemory();
        previousCommand_ = u'Z';
        // With no current command, a number straight after Z is refused in run().
        command_.reset();
        return true;
    }

    // Relative segments add up to the start only within rounding (1e-15
    // off after a few steps), which is where the writer meant to land.
    static bool landsOn(QPointF point, QPointF start)
    {
        // The tolerance grows with the coordinates: 1e-9 for values up to 1, and 1e-6 around 1000.
        const double tolerance =
            1e-9 * std::max({1.0, std::abs(start.x()), std::abs(start.y()), std::abs(point.x()), std::abs(point.y())});
        return std::abs(point.x() - start.x()) <= tolerance && std::abs(point.y() - start.y()) <= tolerance;
    }

    // A segment drawn back to the start becomes the first anchor's
    // incoming side instead of a doubled anchor.
    void mergeClosingAnchor()
    {
        // At least three anchors remain after a merge. A square drawn as four lines has five
        // anchors and becomes four, while "M 0 0 L 10 0 L 0 0 Z" keeps its three.
        if (currentAnchors_.size() < 4)
            return;
        const ImageEditorPathAnchor& last = currentAnchors_.back();
        if (!landsOn(last.point, subpathStart_) || last.outControl)
            return;
        // The handle is copied before the pop, because `last` refers into the vector. A closing
        // curve keeps its shape this way; a closing line leaves the handle empty.
        currentAnchors_.front().inControl = last.inControl;
        currentAnchors_.pop_back();
    }

    std::vector<NiltSVGPathToken> tokens_;
    std::size_t index_ = 0;
    // The letter that following numbers belong to, in its original case; empty before the first
    // command and after Z.
    std::optional<char16_t> command_;
    QPointF currentPoint_;
    QPointF subpathStart_;
    std::vector<ImageEditorPathAnchor> currentAnchors_;
    std::vector<std::vector<ImageEditorPathAnchor>> subpaths_;
    // Runs parallel to subpaths_; finishSubpath adds to both together.
    std::vector<bool> closedStates_;
    bool isCurrentSubpathClosed_ = false;
    // The last command carried out, in upper case. The smooth commands test it to see whether they
    // continue a curve of their own kind.
    std::optional<char16_t> previousCommand_;
    std::optional<QPointF> lastCubicControl_;
    std::optional<QPointF> lastQuadraticControl_;
};

} // namespace

// Reads the longest number starting at `start` and returns it with the index just past it. Numbers
// need no separator: "10-5" stops before the sign, and "1.5.5" stops before the second point.
std::optional<std::pair<double, std::size_t>> scanNumber(const std::vector<char32_t>& scalars, std::size_t start)
{
    const std::size_t count = scalars.size();
    std::size_t position = start;
    if (position < count && (scalars[position] == U'-' || scalars[position] == U'+'))
        ++position;
    if (position >= count || (!isSvgPathDigit(scalars[position]) && scalars[position] != U'.'))
        return std::nullopt;
    // Digits on both sides of the point share one count, so "5." and ".5" pass while "." alone
    // fails.
    std::size_t digits = 0;
    while (position < count && isSvgPathDigit(scalars[position])) {
        ++position;
        ++digits;
    }
    if (position < count && scalars[position] == U'.') {
        ++position;
        while (position < count && isSvgPathDigit(scalars[position])) {
            ++position;
            ++digits;
        }
    }
    if (digits == 0)
        return std::nullopt;
    // The exponent is taken only when a digit follows. Otherwise the number ends before the "e",
    // which tokenize then refuses as an unknown letter.
    if (position < count && (scalars[position] == U'e' || scalars[position] == U'E')) {
        std::size_t exponent = position + 1;
        if (exponent < count && (scalars[exponent] == U'+' || scalars[exponent] == U'-'))
            ++exponent;
        if (exponent < count && isSvgPathDigit(scalars[exponent])) {
            while (exponent < count && isSvgPathDigit(scalars[exponent]))
                ++exponent;
            position = exponent;
        }
    }
    QByteArray ascii;
    ascii.reserve(qsizetype(position - start));
    for (std::size_t i = start; i < position; ++i) {
        // Digits of other scripts scan as digits but are no decimal text.
        if (scalars[i] > 0x7F)
            return std::nullopt;
        ascii.append(char(scalars[i]));
    }
    char* end = nullptr;
    const double value = strtod_l(ascii.constData(), &end, cLocale());
    // The conversion must use every character scanned, and a value that overflows, such as 1e999,
    // is refused.
    if (end != ascii.constData() + ascii.size() || !std::isfinite(value))
        return std::nullopt;
    return std::pair(value, position);
}

namespace {

// An arc flag is one character, "0" or "1", so optimisers write
// "a7 7 0 1014" for the flags 1 and 0 and the point (1, 4), and "1.0" is
// the flag 1 followed by the number .0. Anything else is an error there.
std::optional<std::pair<double, std::size_t>> scanArcFlag(const std::vector<char32_t>& scalars, std::size_t start)
{
    // `start` must be inside the text; the loop in tokenize ensures it.
    const char32_t first = scalars[start];
    if (first != U'0' && first != U'1')
        return std::nullopt;
    return std::pair(first == U'1' ? 1.0 : 0.0, start + 1);
}

} // namespace

std::optional<std::vector<NiltSVGPathToken>> tokenize(QStringView text)
{
    // Working on whole code points lets a character outside the basic plane be classified as one
    // unit, not as two surrogates.
    const QList<uint> ucs4 = text.toUcs4();
    const std::vector<char32_t> scalars(ucs4.begin(), ucs4.end());
    std::vector<NiltSVGPathToken> tokens;
    std::size_t position = 0;
    // Where an arc's numbers stand in their set of seven (rx, ry, rotation,
    // the two flags, the point); none outside an arc command.
    std::optional<int> arcArgument;
    while (position < scalars.size()) {
        const char32_t scalar = scalars[position];
        // Commas count as white space, so repeated ones are skipped too.
        if (scalar == U',' || QChar::isSpace(scalar)) {
            ++position;
        } else if (isCommandLetter(scalar)) {
            tokens.push_back({NiltSVGPathToken::Command{char16_t(scalar)}});
            arcArgument = scalar == U'A' || scalar == U'a' ? std::optional(0) : std::nullopt;
            ++position;
        } else if (QChar::isLetter(scalar)) {
            return std::nullopt;
        } else {
            const bool isFlag = arcArgument && (*arcArgument == 3 || *arcArgument == 4);
            const auto number = isFlag ? scanArcFlag(scalars, position) : scanNumber(scalars, position);
            if (!number)
                return std::nullopt;
            tokens.push_back({NiltSVGPathToken::Number{number->first}});
            position = number->second;
            // The count wraps after seven, so further arc sets behind one letter find their flags
            // in the right places. In "a5 5 0 0110 10" the flags are 0 and 1, and the point is
            // (10, 10).
            if (arcArgument)
                arcArgument = (*arcArgument + 1) % 7;
        }
    }
    return tokens;
}

// Empty text gives an empty token list, which run() refuses because it makes no subpath.
std::optional<NiltSVGPathParseResult> parse(QStringView text)
{
    std::optional<std::vector<NiltSVGPathToken>> tokens = tokenize(text);
    if (!tokens)
        return std::nullopt;
    return TokenParser(std::move(*tokens)).run();
}

// Finds the ellipse's centre from the two end points, then its start angle and signed sweep, and
// emits cubic pieces. From (0, 0) to (10, 10) with radii 10, no rotation, largeArc false and sweep
// true, the centre is (0, 10), the start angle is -90 degrees and the sweep +90, which gives one
// piece. An empty result tells the caller to draw a straight line.
std::vector<NiltSVGArcSegment> arcSegments(QPointF from, QPointF to, double rx, double ry, double rotationDegrees,
                                           bool largeArc, bool sweep)
{
    // Radii whose squares vanish leave the conversion without a centre.
    if (!(rx * rx > 0) || !(ry * ry > 0))
        return {};
    const double x1 = from.x(), y1 = from.y(), x2 = to.x(), y2 = to.y();
    const double phi = rotationDegrees * 3.141592653589793 / 180;
    const double sinPhi = std::sin(phi);
    const double cosPhi = std::cos(phi);
    // Half the chord, turned into the ellipse's own axes, so that the rotation drops out of the
    // steps up to the centre.
    const double dx = (x1 - x2) * 0.5;
    const double dy = (y1 - y2) * 0.5;
    const double x1p = cosPhi * dx + sinPhi * dy;
    const double y1p = cosPhi * dy - sinPhi * dx;
    // Above 1, the radii are too small to reach both points and grow by the square root. For a
    // chord of 10 along x and radii 2, lambda is 6.25, the factor 2.5 and the radii 5.
    const double lambda = (x1p * x1p) / (rx * rx) + (y1p * y1p) / (ry * ry);
    const double s = lambda > 1 ? std::sqrt(lambda) : 1;
    rx = std::abs(rx) * s;
    ry = std::abs(ry) * s;
    const double rx2 = rx * rx, ry2 = ry * ry;
    double numerator = rx2 * ry2 - rx2 * (y1p * y1p) - ry2 * (x1p * x1p);
    // Scaled-up radii make this zero in exact arithmetic, and rounding can push it below; the
    // square root would then not be a number.
    if (!(numerator >= 0))
        numerator = 0;
    const double denominator = rx2 * (y1p * y1p) + ry2 * (x1p * x1p);
    double coefficient = denominator > 0 ? std::sqrt(numerator / denominator) : 0;
    // Two ellipses pass through both points, with centres mirrored across the chord. The flags
    // together choose one.
    if (largeArc == sweep)
        coefficient = -coefficient;
    const double cxp = coefficient * rx * y1p / ry;
    const double cyp = -coefficient * ry * x1p / rx;
    const double cx = (x1 + x2) * 0.5 + cosPhi * cxp - sinPhi * cyp;
    const double cy = (y1 + y2) * 0.5 + sinPhi * cxp + cosPhi * cyp;
    const double ux = (x1p - cxp) / rx, uy = (y1p - cyp) / ry;
    const double vx = (-x1p - cxp) / rx, vy = (-y1p - cyp) / ry;
    const double theta1 = std::atan2(uy, ux);
    // atan2 gives the shorter signed turn between the two radii, and the sweep flag then fixes its
    // direction. A turn of +90 degrees with sweep false becomes -270.
    double delta = std::atan2(ux * vy - uy * vx, ux * vx + uy * vy);
    if (!sweep && delta > 0)
        delta -= 6.283185307179586;
    else if (sweep && delta < 0)
        delta += 6.283185307179586;
    // This must precede the conversion to int below, which is undefined for a value that is not
    // finite.
    if (!std::isfinite(delta) || !std::isfinite(theta1) || !std::isfinite(cx) || !std::isfinite(cy))
        return {};
    // No piece turns more than a quarter, which keeps the cubics close to the ellipse; a sweep of
    // -270 degrees makes three.
    const int pieces = std::max(1, int(std::ceil(std::abs(delta) / 1.5707963267948966)));
    const double step = delta / pieces;
    // The handle length relative to the radius, about 0.552 for a quarter turn. It takes the sign
    // of the step, so handles point the right way in both directions.
    const double k = 1.3333333333333333 * std::tan(step * 0.25);
    const auto along = [&](double a, double b) {
        // centre + a·(cos φ, sin φ) + b·(−sin φ, cos φ)
        return QPointF(cx + a * cosPhi + b * -sinPhi, cy + a * sinPhi + b * cosPhi);
    };
    std::vector<NiltSVGArcSegment> segments;
    segments.reserve(std::size_t(pieces));
    double thetaA = theta1;
    for (int i = 0; i < pieces; ++i) {
        const double thetaB = thetaA + step;
        // The first handle runs forward along the tangent at the piece's start, the second
        // backward along the tangent at its end.
        segments.push_back(
            {along(rx * (std::cos(thetaA) - k * std::sin(thetaA)), ry * (std::sin(thetaA) + k * std::cos(thetaA))),
             along(rx * (std::cos(thetaB) + k * std::sin(thetaB)), ry * (std::sin(thetaB) - k * std::cos(thetaB))),
             along(rx * std::cos(thetaB), ry * std::sin(thetaB))});
        thetaA = thetaB;
    }
    // The last piece ends exactly on the requested point, so rounding in the angles does not shift
    // the pen for what follows.
    segments.back().end = to;
    return segments;
}

} // namespace nilt::NiltSVGPathParser
