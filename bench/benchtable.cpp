/*
 * Prints rows of measure, figure, target and mark to standard output in fixed-width columns, and
 * counts the rows met and missed. The public methods build the figure and target text. heading and
 * note print without counting; every other method goes through row, which counts and marks.
 */
#include "benchtable.h"

#include <QTextStream>

namespace {

QTextStream &out()
{
    // One stream is created on first use and shared by every row.
    static QTextStream stream(stdout);
    return stream;
}

void print(const QString &measure, const QString &figure, const QString &target, const QString &mark)
{
    // Measure, figure and target take 72, 18 and 34 characters, left-aligned. The width is reset
    // to 0 before the mark so it is not padded.
    out() << qSetFieldWidth(72) << Qt::left << measure << qSetFieldWidth(18) << figure << qSetFieldWidth(34)
          << target << qSetFieldWidth(0) << mark << Qt::endl;
}

QString number(double value, const QString &unit)
{
    // Values below 100 keep one decimal and larger ones none: 12.34 gives "12.3", and 250.6 gives
    // "251".
    return QString::number(value, 'f', value < 100 ? 1 : 0) + unit;
}

} // namespace

void BenchTable::heading() const
{
    print(QStringLiteral("measure"), QStringLiteral("figure"), QStringLiteral("target"), QString());
}

void BenchTable::note(const QString &measure, const QString &figure) const
{
    print(measure, figure, QString(), QString());
}

void BenchTable::time(const QString &measure, double ms, double limit)
{
    atMost(measure, ms, limit, QStringLiteral(" ms"));
}

void BenchTable::atMost(const QString &measure, double value, double limit, const QString &unit)
{
    row(measure, number(value, unit), QStringLiteral("at most ") + number(limit, unit), value <= limit);
}

void BenchTable::atLeast(const QString &measure, double value, double limit, const QString &unit)
{
    row(measure, number(value, unit), QStringLiteral("at least ") + number(limit, unit), value >= limit);
}

void BenchTable::check(const QString &measure, bool holds, const QString &figure, const QString &target)
{
    row(measure, figure, target, holds);
}

void BenchTable::marked(const QString &measure, const QString &figure, const QString &target)
{
    // The maker's MISSED in the target text is read as the verdict. It is then removed and the
    // rest trimmed, so the mark shows only in its own column.
    const bool met = !target.contains(QLatin1String("MISSED"));
    QString plain = target;
    row(measure, figure, plain.remove(QLatin1String("MISSED")).trimmed(), met);
}

void BenchTable::row(const QString &measure, const QString &figure, const QString &target, bool met)
{
    // The counter is chosen by the verdict: a met row adds to m_held, a missed one to m_missed.
    ++(met ? m_held : m_missed);
    print(measure, figure, target, met ? QString() : QStringLiteral("MISSED"));
}
