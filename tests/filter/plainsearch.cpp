/*
 * Gives the reference occurrences that a whole-word matcher is compared against, and the number of
 * rounds for randomised comparisons.
 */
#include "plainsearch.h"

namespace {

bool isWordChar(const QString &s, int i)
{
    return i >= 0 && i < s.size() && s.at(i).isLetterOrNumber();
}

} // namespace

Occurrences plainSearch(const QStringList &words, const QString &line, Qt::CaseSensitivity cs)
{
    Occurrences result;
    for (int w = 0; w < words.size(); ++w) {
        const QString &word = words.at(w);
        if (word.isEmpty())
            continue;
        // Resuming at pos + word.size() skips overlaps: in "aaa" the word "aa" is found at 0 only,
        // never at 1.
        for (int pos = line.indexOf(word, 0, cs); pos >= 0; pos = line.indexOf(word, pos + word.size(), cs)) {
            if (!isWordChar(line, pos - 1) && !isWordChar(line, pos + word.size()))
                result.append({w, pos, int(word.size())});
        }
    }
    return result;
}

int fuzzRounds(int standard)
{
    bool ok = false;
    const int rounds = qEnvironmentVariableIntValue("CLEARLINES_FUZZ_ROUNDS", &ok);
    // A missing, unparsable, zero or negative value falls back to the given standard.
    return ok && rounds > 0 ? rounds : standard;
}
