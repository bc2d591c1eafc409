/*
 * Reads and checks the arguments of tool calls and builds the JSON pieces that go back to the
 * client. The readers stack: optionalArgument finds a member, the required readers add a type
 * check, and the coordinate, unit and colour readers add ranges, with NILT_TRY handing the first
 * error up to the tool. Required readers answer with a value or an invalidArgument error, whereas
 * the optional string and point readers treat a malformed value like an absent one. The list
 * readers refuse the whole list at its first bad element. Tools with slow answers go through
 * answerFromBackgroundWork, which delivers the result when the work reports back.
 */
#include "automation/NiltAutomationArguments.h"

#include "editor/ImageEditorViewModel.h"
#include "editor/canvas/ImageEditorCanvasGeometry.h"
#include "editor/work/ImageEditorBackgroundWork.h"
#include "platform/JsonFields.h"
#include "platform/Numeric.h"

#include <QDateTime>
#include <QPointer>

#include <cmath>
#include <memory>

namespace nilt {

NiltAutomationResult<QString> requiredStringArgument(const QString& name, const NiltJSONObject& arguments)
{
    if (auto value = optionalArgument(name, arguments)) {
        // An absent member, a value that is not a string and an empty string all end in the same
        // error, so callers never receive empty text.
        if (auto text = value->stringValue(); text && !text->isEmpty())
            return *text;
    }
    return std::unexpected(
        NiltAutomationCallError::invalidArgument(QStringLiteral("Missing string argument: ") + name));
}

NiltAutomationResult<double> requiredNumberArgument(const QString& name, const NiltJSONObject& arguments)
{
    if (auto value = optionalArgument(name, arguments)) {
        // Finiteness has to be settled here. The range tests in requiredCoordinateArgument and
        // requiredUnitNumberArgument ask whether the number lies outside, and a NaN answers no to
        // such comparisons, so it would pass them.
        if (auto number = value->numberValue(); number && std::isfinite(*number))
            return *number;
    }
    return std::unexpected(
        NiltAutomationCallError::invalidArgument(QStringLiteral("Missing number argument: ") + name));
}

NiltAutomationResult<double> requiredCoordinateArgument(const QString& name, const NiltJSONObject& arguments)
{
    NILT_TRY(number, requiredNumberArgument(name, arguments));
    // The limit itself is allowed on both sides. In the message the one arg() fills both places
    // marked %1, and it works on the literal alone, before the name is put in front.
    if (std::fabs(number) > maximumCanvasCoordinate)
        return std::unexpected(NiltAutomationCallError::invalidArgument(
            name + QStringLiteral(" must be between -%1 and %1").arg(qint64(maximumCanvasCoordinate))));
    return number;
}

NiltAutomationResult<bool> requiredBoolArgument(const QString& name, const NiltJSONObject& arguments)
{
    if (auto value = optionalArgument(name, arguments)) {
        // Tests whether a flag was sent, not what it says, so an explicit false is returned and
        // not reported as missing.
        if (auto flag = value->boolValue())
            return *flag;
    }
    return std::unexpected(
        NiltAutomationCallError::invalidArgument(QStringLiteral("Missing boolean argument: ") + name));
}

NiltAutomationResult<QUuid> requiredUUIDArgument(const NiltJSONObject& arguments)
{
    // The key is fixed, so this serves tools that name one object by "id". Absent text and text
    // that does not parse as a UUID give different errors.
    const QString key = QStringLiteral("id");
    NILT_TRY(text, requiredStringArgument(key, arguments));
    if (auto id = uuidFromText(text))
        return *id;
    return std::unexpected(NiltAutomationCallError::invalidArgument(QStringLiteral("Invalid UUID argument: ") + key));
}

std::optional<NiltJSONValue> optionalArgument(const QString& name, const NiltJSONObject& arguments)
{
    if (arguments.empty())
        return std::nullopt;
    const auto it = arguments.find(name);
    if (it == arguments.end())
        return std::nullopt;
    // This is a copy. A pointer taken from its arrayValue() or objectValue() lives no longer than
    // the caller's optional, which is why pointArray looks its array up a second time. A key that
    // holds null is still found and counts as present.
    return it->second;
}

std::optional<QString> optionalStringArgument(const QString& name, const NiltJSONObject& arguments)
{
    const std::optional<NiltJSONValue> value = optionalArgument(name, arguments);
    // Absent and not a string look the same to the caller. An empty string is passed on, unlike in
    // requiredStringArgument.
    return value ? value->stringValue() : std::nullopt;
}

NiltJSONValue automationPointValue(const std::optional<QPointF>& point)
{
    if (!point)
        return nullptr;
    return NiltJSONObject{{QStringLiteral("x"), point->x()}, {QStringLiteral("y"), point->y()}};
}

// Gives the id without braces and with its hex digits in upper case. automationUUIDValue goes
// through here too, so both write an id the same way.
QString automationUUIDText(const QUuid& id) { return id.toString(QUuid::WithoutBraces).toUpper(); }

NiltJSONValue automationUUIDValue(const std::optional<QUuid>& id)
{
    if (!id)
        return nullptr;
    return automationUUIDText(*id);
}

// Converted to UTC first, so the text ends in Z and does not depend on the machine's time zone:
// 14:00 at two hours ahead of UTC is written as 12:00:00Z. Fractions of a second are dropped.
QString automationDateText(const QDateTime& date) { return date.toUTC().toString(Qt::ISODate); }

NiltJSONObject automationStateSummary(const ImageEditorViewModel& viewModel)
{
    const ImageEditorDocument& document = viewModel.document.get();
    // With no layer selected, selectedLayerId is present and null, so a client can count on
    // finding the key.
    return {{QStringLiteral("status"), viewModel.workspace.statusText.get()},
            {QStringLiteral("selectedLayerId"), automationUUIDValue(document.selectedLayerID)},
            {QStringLiteral("historyCount"), double(document.history.size())},
            {QStringLiteral("busy"), ImageEditorBackgroundWork::isRunning(viewModel)}};
}

NiltAutomationCallError automationRefusal(const QString& subject, const ImageEditorViewModel* viewModel)
{
    // The view model may be gone by the time a refusal is worded, so this test has to precede the
    // read of its status text, which otherwise supplies the reason.
    if (!viewModel)
        return NiltAutomationCallError::operationFailed(subject + QStringLiteral(": the document was closed"));
    return NiltAutomationCallError::operationFailed(subject + QStringLiteral(": ")
                                                    + viewModel->workspace.statusText.get());
}

// Runs `make` as the view model's background work and passes its outcome to `answer`. An error
// returned by `make` is forwarded as it is. If the work ends without its landing step having run,
// the answer is a refusal that starts with `unfinished`.
void answerFromBackgroundWork(ImageEditorViewModel& viewModel, const QString& status,
                              std::function<NiltAutomationResult<NiltJSONValue>()> make,
                              std::function<void(NiltAutomationResult<NiltJSONValue>)> answer,
                              const QString& unfinished)
{
    // Shared because the landing step and the completion are separate closures, and both outlive
    // this call. The slot stays empty until the landing step fills it, and the completion reads
    // that as work that never landed.
    auto result = std::make_shared<std::optional<NiltAutomationResult<NiltJSONValue>>>();
    auto work = [make = std::move(make), result]() -> ImageEditorBackgroundWork::Report {
        NiltAutomationResult<NiltJSONValue> outcome = make();
        const bool succeeded = outcome.has_value();
        // The landing step moves its outcome out, so it is good for a single run.
        return {succeeded, [result, outcome = std::move(outcome)](ImageEditorViewModel&) mutable {
                    *result = std::move(outcome);
                }};
    };
    // The completion ignores the flag it is given, because the slot tells more: it separates a
    // failure of `make` from work that did not land. The QPointer turns null when the view model
    // is destroyed, and automationRefusal then reports a closed document.
    ImageEditorBackgroundWork::startReporting(
        viewModel, status, std::move(work),
        [result, answer = std::move(answer), unfinished, model = QPointer<ImageEditorViewModel>(&viewModel)](bool) {
            // Moved on, not copied: the answer's holder lets a large text
            // go where it goes.
            if (*result)
                answer(std::move(**result));
            else
                answer(std::unexpected(automationRefusal(unfinished, model.data())));
        });
}

NiltJSONObject automationColorObject(const RGBAColor& color)
{
    return {{QStringLiteral("red"), color.red},
            {QStringLiteral("green"), color.green},
            {QStringLiteral("blue"), color.blue},
            {QStringLiteral("alpha"), color.alpha}};
}

NiltAutomationResult<double> requiredUnitNumberArgument(const QString& name, const NiltJSONObject& object)
{
    NILT_TRY(number, requiredNumberArgument(name, object));
    // Both ends are allowed. A NaN cannot get this far, as requiredNumberArgument has refused it.
    if (number < 0 || number > 1)
        return std::unexpected(
            NiltAutomationCallError::invalidArgument(name + QStringLiteral(" must be between 0 and 1")));
    return number;
}

// Has three outcomes: an absent argument succeeds with an empty optional, a malformed one is an
// error, and otherwise the colour is returned. A caller must therefore look at the optional inside
// a successful result before using it.
NiltAutomationResult<std::optional<RGBAColor>> optionalColorArgument(const QString& name,
                                                                     const NiltJSONObject& arguments)
{
    const auto value = optionalArgument(name, arguments);
    if (!value)
        return std::optional<RGBAColor>();
    const NiltJSONObject* object = value->objectValue();
    if (!object)
        return std::unexpected(NiltAutomationCallError::invalidArgument(name + QStringLiteral(" must be an object")));
    NILT_TRY(red, requiredUnitNumberArgument(QStringLiteral("red"), *object));
    NILT_TRY(green, requiredUnitNumberArgument(QStringLiteral("green"), *object));
    NILT_TRY(blue, requiredUnitNumberArgument(QStringLiteral("blue"), *object));
    double alpha = 1;
    // Alpha may be left out, but once sent it has to be valid. Red 1, green 0 and blue 0 alone
    // give an opaque red, while adding alpha 2 gets the whole colour refused.
    if (object->contains(QStringLiteral("alpha"))) {
        NILT_TRY(readAlpha, requiredUnitNumberArgument(QStringLiteral("alpha"), *object));
        alpha = readAlpha;
    }
    return std::optional<RGBAColor>(RGBAColor{red, green, blue, alpha});
}

// Makes the same check as requiredUnitNumberArgument, but with the full path in the message and
// separate texts for absent, not a number and out of range. Label "stops", index 2 and key "red"
// give "stops[2].color.red is required".
NiltAutomationResult<double> gradientStopColorComponent(const QString& key, const NiltJSONObject& color, int index,
                                                        const QString& label)
{
    const QString subject = label + u'[' + QString::number(index) + QStringLiteral("].color.") + key;
    const auto it = color.find(key);
    if (it == color.end())
        return std::unexpected(NiltAutomationCallError::invalidArgument(subject + QStringLiteral(" is required")));
    const auto number = it->second.numberValue();
    if (!number || !std::isfinite(*number))
        return std::unexpected(NiltAutomationCallError::invalidArgument(subject + QStringLiteral(" must be a number")));
    if (*number < 0 || *number > 1)
        return std::unexpected(
            NiltAutomationCallError::invalidArgument(subject + QStringLiteral(" must be between 0 and 1")));
    return *number;
}

NiltAutomationResult<std::vector<ImageEditorGradientColorStop>> gradientStopsArgument(const NiltJSONValue& value,
                                                                                      const QString& label)
{
    auto fail = [&](const QString& text) {
        return std::unexpected(NiltAutomationCallError::invalidArgument(label + text));
    };
    const NiltJSONArray* items = value.arrayValue();
    if (!items)
        return fail(QStringLiteral(" must be an array"));
    // At least two stops are needed for the check of the first and last position at the end. The
    // 16 in the message is fixed text, so a change of maximumCount has to be made there as well.
    if (items->size() < 2 || items->size() > std::size_t(ImageEditorGradientColorStop::maximumCount))
        return fail(QStringLiteral(" must contain 2 to 16 items"));

    std::vector<ImageEditorGradientColorStop> stops;
    stops.reserve(items->size());
    for (std::size_t i = 0; i < items->size(); ++i) {
        const QString prefix = u'[' + QString::number(i) + u']';
        const NiltJSONObject* item = (*items)[i].objectValue();
        if (!item)
            return fail(prefix + QStringLiteral(" must be an object"));

        // An empty object where the position should be counts as absent.
        const auto positionIt = item->find(QStringLiteral("position"));
        const bool positionAbsent = positionIt == item->end()
                                    || (positionIt->second.objectValue() && positionIt->second.objectValue()->empty());
        if (positionAbsent)
            return fail(prefix + QStringLiteral(".position is required"));
        const auto position = positionIt->second.numberValue();
        if (!position || !std::isfinite(*position))
            return fail(prefix + QStringLiteral(".position must be a number"));
        if (*position < 0 || *position > 1)
            return fail(prefix + QStringLiteral(".position must be between 0 and 1"));

        double midpoint = ImageEditorGradientColorStop::neutralMidpoint;
        // A stop without a midpoint gets the neutral one. A midpoint that was sent is held to the
        // same rules as the position and is not replaced when it is wrong.
        if (const auto midpointIt = item->find(QStringLiteral("midpoint")); midpointIt != item->end()) {
            const auto number = midpointIt->second.numberValue();
            if (!number || !std::isfinite(*number))
                return fail(prefix + QStringLiteral(".midpoint must be a number"));
            if (*number < 0 || *number > 1)
                return fail(prefix + QStringLiteral(".midpoint must be between 0 and 1"));
            midpoint = *number;
        }

        const auto colorIt = item->find(QStringLiteral("color"));
        if (colorIt == item->end())
            return fail(prefix + QStringLiteral(".color is required"));
        const NiltJSONObject* color = colorIt->second.objectValue();
        if (!color)
            return fail(prefix + QStringLiteral(".color must be an object"));
        const int index = int(i);
        NILT_TRY(red, gradientStopColorComponent(QStringLiteral("red"), *color, index, label));
        NILT_TRY(green, gradientStopColorComponent(QStringLiteral("green"), *color, index, label));
        NILT_TRY(blue, gradientStopColorComponent(QStringLiteral("blue"), *color, index, label));
        double alpha = 1;
        if (color->contains(QStringLiteral("alpha"))) {
            NILT_TRY(readAlpha, gradientStopColorComponent(QStringLiteral("alpha"), *color, index, label));
            alpha = readAlpha;
        }
        stops.push_back(
            ImageEditorGradientColorStop::fromColor(*position, RGBAColor{red, green, blue, alpha}, midpoint));
    }

    // The tolerance covers the two ends alone; neighbours are compared exactly. Equal positions
    // are allowed, so 0, 0.5, 0.5, 1 passes and makes a hard edge, while 0, 0.6, 0.4, 1 is
    // refused. A first stop at 0.00005 still counts as 0, but one at 0.01 does not. The stops are
    // not sorted for the client.
    constexpr double tolerance = 0.0001;
    bool ordered = std::fabs(stops.front().position) <= tolerance && std::fabs(stops.back().position - 1) <= tolerance;
    for (std::size_t i = 1; ordered && i < stops.size(); ++i)
        ordered = stops[i].position >= stops[i - 1].position;
    if (!ordered)
        return fail(QStringLiteral(" must be ordered and span positions 0 through 1"));
    return stops;
}

namespace {

NiltAutomationCallError pointError(const QString& message) { return NiltAutomationCallError::invalidArgument(message); }

// The array under "points", or the reader's error for a missing one.
NiltAutomationResult<const NiltJSONArray*> pointArray(const NiltJSONObject& arguments)
{
    // The pointer handed back points into `arguments`, so it may be used just as long as the
    // caller keeps that object alive and unchanged.
    const QString key = QStringLiteral("points");
    const auto value = optionalArgument(key, arguments);
    const NiltJSONArray* array = value ? value->arrayValue() : nullptr;
    if (!array)
        return std::unexpected(pointError(QStringLiteral("Missing point array: ") + key));
    // The array lives in `arguments`, not in the copy above.
    return arguments.at(key).arrayValue();
}

// Gives nothing unless the element is an object with numeric x and y. Other members are ignored,
// which lets brush samples carry pressure and tilt beside the point. Finiteness is not tested
// here, so requiredBrushSampleArrayArgument does that itself.
std::optional<QPointF> numericPoint(const NiltJSONValue& element)
{
    const NiltJSONObject* object = element.objectValue();
    if (!object)
        return std::nullopt;
    const auto x = object->find(QStringLiteral("x"));
    const auto y = object->find(QStringLiteral("y"));
    if (x == object->end() || y == object->end() || !x->second.numberValue() || !y->second.numberValue())
        return std::nullopt;
    return QPointF(*x->second.numberValue(), *y->second.numberValue());
}

// A member that is not a number looks the same as one that is absent, so the brush reader skips a
// non-numeric pressure without an error.
std::optional<double> numberMember(const NiltJSONObject& object, const QString& key)
{
    const auto it = object.find(key);
    return it == object.end() ? std::nullopt : it->second.numberValue();
}

} // namespace

std::optional<QPointF> optionalPointArgument(const NiltJSONObject& arguments)
{
    const auto x = optionalArgument(QStringLiteral("x"), arguments);
    const auto y = optionalArgument(QStringLiteral("y"), arguments);
    // Both coordinates or none: an x without a usable y is no point at all. The range test below
    // likewise answers with nothing instead of an error, so a caller cannot tell a point that is
    // too far out from one that was not sent.
    if (!x || !y || !x->numberValue() || !y->numberValue())
        return std::nullopt;
    const QPointF point(*x->numberValue(), *y->numberValue());
    if (std::fabs(point.x()) > maximumCanvasCoordinate || std::fabs(point.y()) > maximumCanvasCoordinate)
        return std::nullopt;
    return point;
}

NiltAutomationResult<std::vector<QPointF>> requiredPointArrayArgument(const NiltJSONObject& arguments)
{
    NILT_TRY(array, pointArray(arguments));
    std::vector<QPointF> points;
    points.reserve(array->size());
    for (const NiltJSONValue& element : *array) {
        const auto point = numericPoint(element);
        if (!point)
            return std::unexpected(pointError(QStringLiteral("Each point needs numeric x and y")));
        // Kept as sent, without the fitting to a canvas that the brush reader does.
        points.push_back(*point);
    }
    if (points.empty())
        return std::unexpected(pointError(QStringLiteral("Point array cannot be empty")));
    return points;
}

NiltAutomationResult<std::vector<ImageEditorBrushStrokeSample>>
requiredBrushSampleArrayArgument(const NiltJSONObject& arguments, QSizeF canvasSize)
{
    NILT_TRY(array, pointArray(arguments));
    std::vector<ImageEditorBrushStrokeSample> samples;
    samples.reserve(array->size());
    for (const NiltJSONValue& element : *array) {
        const auto point = numericPoint(element);
        if (!point)
            return std::unexpected(pointError(QStringLiteral("Each point needs numeric x and y")));
        if (!std::isfinite(point->x()) || !std::isfinite(point->y()))
            return std::unexpected(pointError(QStringLiteral("Brush point coordinates must be finite")));
        // The dereference holds because numericPoint gave a point, which it does for objects
        // alone.
        const NiltJSONObject& object = *element.objectValue();
        ImageEditorBrushStrokeSample sample;
        if (const auto pressure = numberMember(object, QStringLiteral("pressure"))) {
            // Has to come before the clamp, since std::clamp hands a NaN back unchanged. A finite
            // pressure outside the range is corrected and not refused, so 1.4 becomes 1. Without a
            // pressure the sample keeps its default.
            if (!std::isfinite(*pressure))
                return std::unexpected(pointError(QStringLiteral("Brush pressure must be finite")));
            sample.pressure = std::clamp(*pressure, 0.0, 1.0);
        }
        const auto tiltX = numberMember(object, QStringLiteral("tiltX"));
        const auto tiltY = numberMember(object, QStringLiteral("tiltY"));
        // Tilt is a pair. A numeric tiltX beside a tiltY that is absent or not a number is refused
        // here, so the test of tiltX alone below stands for both.
        if (tiltX.has_value() != tiltY.has_value())
            return std::unexpected(pointError(QStringLiteral("Each stylus point needs both tiltX and tiltY")));
        if (tiltX) {
            if (!std::isfinite(*tiltX) || !std::isfinite(*tiltY))
                return std::unexpected(pointError(QStringLiteral("Brush tilt must be finite")));
            sample.tilt = ImageEditorStylusTilt{std::clamp(*tiltX, -1.0, 1.0), std::clamp(*tiltY, -1.0, 1.0)};
        }
        // A point off the canvas is not an error; clampedPoint fits it to the canvas size. The
        // finiteness check above has already kept NaN and infinity away from it.
        sample.point = ImageEditorCanvasGeometry::clampedPoint(*point, canvasSize);
        samples.push_back(sample);
    }
    if (samples.empty())
        return std::unexpected(pointError(QStringLiteral("Point array cannot be empty")));
    return samples;
}

} // namespace nilt
