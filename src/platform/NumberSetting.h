#pragma once

namespace nilt {

struct NumberRange {
    double lower;
    double upper;

    // Upper bound first: NaN and +∞ take the upper bound, −∞ the lower.
    [[nodiscard]] constexpr double clamped(double value) const
    {
        const double below = value < upper ? value : upper;
        return below > lower ? below : lower;
    }
};

// One number of a settings record, declared once beside the record: what a
// file or a script may hold (clamped to on reading), what the editor's
// controls offer, and their step.
struct NumberSetting {
    NumberRange stored;
    NumberRange edited;
    double step;
};

// A setting whose controls offer its whole stored range.
constexpr NumberSetting numberSetting(double lower, double upper, double step = 1)
{
    return {{lower, upper}, {lower, upper}, step};
}

} // namespace nilt
