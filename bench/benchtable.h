#pragma once

#include <QString>

// The table clearlines-bench prints: each figure beside its target, and
// MISSED after every figure that misses its target.
class BenchTable
{
public:
    void heading() const;
    // A figure shown for comparison, held to nothing.
    void note(const QString &measure, const QString &figure) const;
    // A time in milliseconds that should be within `limit`.
    void time(const QString &measure, double ms, double limit);
    // A figure in `unit` that should be at most, or at least, `limit`.
    void atMost(const QString &measure, double value, double limit, const QString &unit);
    void atLeast(const QString &measure, double value, double limit, const QString &unit);
    // A row whose target its maker already marked MISSED where missed.
    void marked(const QString &measure, const QString &figure, const QString &target);
    // A fact that holds or not, such as two results being the same.
    void check(const QString &measure, bool holds, const QString &figure, const QString &target);

    int missed() const { return m_missed; }
    int held() const { return m_held; }

private:
    void row(const QString &measure, const QString &figure, const QString &target, bool met);

    int m_missed = 0;
    int m_held = 0;
};
