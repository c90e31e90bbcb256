#pragma once

#include <QString>

#include <functional>

// How fast the editor moves through a long list (keys, a jump, the bar)
// and how a session holding one huge line is first shown and written back.
class NavigationBench
{
public:
    using Row = std::function<void(const QString &measure, const QString &figure, const QString &target)>;

    static void run(const Row &row);

private:
    static void benchMoves(const Row &row);
    static void benchHugeLineSession(const Row &row, int megabytes);
};
