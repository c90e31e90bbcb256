#pragma once

#include <QString>

#include <functional>

// The word-form mode in the real window on a million phrases of inflected
// Russian words: the switch and the first analysis behind it, with the
// longest the window stops answering meanwhile; a process beside the exact
// mode's; a click on a word with the marking that follows.
class WordFormWindowBench
{
public:
    using Row = std::function<void(const QString &measure, const QString &figure, const QString &target)>;

    static void run(const Row &row);
};
