#pragma once

#include <QString>

#include <expected>
#include <utility>

namespace nilt {

// The error of every automation tool. Clients read `errorDescription`.
struct NiltAutomationCallError {
    enum class Kind { invalidArgument, notFound, operationFailed };
    Kind kind = Kind::operationFailed;
    QString message;

    static NiltAutomationCallError invalidArgument(QString message)
    {
        return {Kind::invalidArgument, std::move(message)};
    }
    static NiltAutomationCallError notFound(QString message) { return {Kind::notFound, std::move(message)}; }
    static NiltAutomationCallError operationFailed(QString message)
    {
        return {Kind::operationFailed, std::move(message)};
    }

    [[nodiscard]] QString errorDescription() const
    {
        switch (kind) {
        case Kind::invalidArgument:
            return QStringLiteral("Invalid argument: ") + message;
        case Kind::notFound:
            return QStringLiteral("Not found: ") + message;
        case Kind::operationFailed:
            break;
        }
        return message;
    }

    friend bool operator==(const NiltAutomationCallError&, const NiltAutomationCallError&) = default;
};

template <typename T>
using NiltAutomationResult = std::expected<T, NiltAutomationCallError>;

// Declares `name` from an expression giving a NiltAutomationResult, or
// returns its error from the enclosing function: argument readers stop a
// call at the first failing argument, and this keeps that one line each.
#define NILT_TRY(name, ...)                                                                                            \
    auto name##_or_error = (__VA_ARGS__);                                                                              \
    if (!name##_or_error)                                                                                              \
        return std::unexpected(std::move(name##_or_error).error());                                                    \
    auto name = std::move(*name##_or_error)

// The same for a result whose value is not needed.
#define NILT_TRY_CHECK(...)                                                                                            \
    do {                                                                                                               \
        if (auto check_or_error = (__VA_ARGS__); !check_or_error)                                                      \
            return std::unexpected(std::move(check_or_error).error());                                                 \
    } while (false)

} // namespace nilt
