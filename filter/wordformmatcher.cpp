/*
 * Keeps stop-word entries as patterns over the words of a WordTable and answers which lines hold
 * them. Each entry word becomes a Pattern filed by kind: lemmas and stem for Forms, word id for
 * Exact, folded beginning for Prefix. m_coverage maps each table word to its covering patterns,
 * updated when patterns come and go (wordsCoveredBy) and when words join the table
 * (patternsCovering). A line is scanned run by run: one-word entries settle it at once, while
 * entries of several words need each sequence as consecutive runs. Entries that are no expression
 * share one WholeWordMatcher, rebuilt on each change.
 */
#include "wordformmatcher.h"

#include "codeunittable.h"
#include "wholewordmatcher.h"
#include "wordruns.h"

#include <QSet>

#include <algorithm>

namespace {

// Beyond a few changed entries one rebuild is cheaper than many updates.
constexpr int largestStepChange = 16;

// Sorting and dropping duplicates lists a pattern or entry reached through several indexes only
// once.
void sortUnique(std::vector<int> &ids)
{
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
}

void append(std::vector<int> &to, const std::vector<std::vector<int>> &index, int key)
{
    // Keys outside the index, such as a negative id for a word the table lacks, add nothing.
    if (key >= 0 && key < int(index.size()))
        to.insert(to.end(), index[key].cbegin(), index[key].cend());
}

std::vector<int> &grownTo(std::vector<std::vector<int>> &index, int key)
{
    // Growing the index lets any key be filed; resize fills the new keys with empty lists.
    if (key >= int(index.size()))
        index.resize(key + 1);
    return index[key];
}

bool contains(const std::vector<int> &ids, int id)
{
    return std::find(ids.cbegin(), ids.cend(), id) != ids.cend();
}

} // namespace

WordFormMatcher::WordFormMatcher(WordTable table)
    : m_table(std::move(table)), m_prefixes(CodeUnitTable::instance().wordFormFoldMap())
{
    // This sizes m_coverage to the table passed in, which may already hold source words. With no
    // patterns filed yet, every list stays empty.
    coverNewWords(0);
}

WordFormMatcher WordFormMatcher::forLines(const QStringList &lines, const QStringList &entries,
                                          std::shared_ptr<const LemmaLookupPool> lookups)
{
    WordTable table(std::move(lookups));
    // The lines are analysed before the matcher is built, so its constructor covers their words
    // and tableLineHoldsAny can use indexes into this list.
    table.addLines(lines);
    WordFormMatcher matcher(std::move(table));
    matcher.setEntries(entries);
    return matcher;
}

WordFormMatcher::WordFormMatcher(WordFormMatcher &&other) noexcept = default;
WordFormMatcher &WordFormMatcher::operator=(WordFormMatcher &&other) noexcept = default;
WordFormMatcher::~WordFormMatcher() = default;

bool WordFormMatcher::isAvailable() const
{
    return m_table.isAvailable();
}

QString WordFormMatcher::errorString() const
{
    return m_table.errorString();
}

const WordTable &WordFormMatcher::table() const
{
    return m_table;
}

void WordFormMatcher::setEntries(const QStringList &entries)
{
    clear();
    for (const QString &text : entries)
        addEntry(text);
}

void WordFormMatcher::followEntries(const QStringList &entries)
{
    // Every current entry starts out as removed, and each text still listed is taken out of that
    // set. A text neither removed nor known is added; the set keeps a repeated new text only once.
    QSet<QString> removed;
    for (auto it = m_entryIds.cbegin(); it != m_entryIds.cend(); ++it)
        removed.insert(it.key());
    QSet<QString> added;
    for (const QString &text : entries) {
        if (!text.isEmpty() && !removed.remove(text) && !m_entryIds.contains(text))
            added.insert(text);
    }
    // For example, 10 added and 7 removed make 17, which is more than 16, so everything is rebuilt
    // and ids restart from 0. Below that limit, the ids of unchanged entries stay.
    if (added.size() + removed.size() > largestStepChange) {
        setEntries(entries);
        return;
    }
    for (const QString &text : qAsConst(removed))
        removeEntry(text);
    // The loop walks the list rather than the set, so new entries get their ids in list order.
    for (const QString &text : entries) {
        if (added.contains(text))
            addEntry(text);
    }
}

void WordFormMatcher::clear()
{
    m_entries.clear();
    m_entryIds.clear();
    m_patterns.clear();
    // m_coverage keeps one list per table word because the table itself is not cleared.
    for (std::vector<int> &patterns : m_coverage)
        patterns.clear();
    m_byLemma.clear();
    m_byStem.clear();
    m_byWord.clear();
    // A fresh run table restarts prefix ids along with the emptied m_byPrefix.
    m_prefixes = RunTable<ushort>(CodeUnitTable::instance().wordFormFoldMap());
    m_byPrefix.clear();
    m_longestPrefix = 0;
    m_literalTexts.clear();
    m_literalEntries.clear();
    m_literal.reset();
}

int WordFormMatcher::addEntry(const QString &text)
{
    if (text.isEmpty())
        return -1;
    const auto known = m_entryIds.constFind(text);
    if (known != m_entryIds.cend())
        return known.value();
    // Ids are positions in m_entries. Removed entries keep their slot, so later ids never shift.
    const int id = int(m_entries.size());
    m_entryIds.insert(text, id);
    m_entries.emplace_back();
    m_entries.back().text = text;
    const WordFormEntry parsed(text);
    // A text that is no expression goes to the whole-word matcher, and its word index maps back to
    // this id through m_literalEntries.
    if (!parsed.isExpression()) {
        m_entries[id].literal = true;
        m_literalTexts.append(text);
        m_literalEntries.push_back(id);
        rebuildLiteral();
        return id;
    }
    for (const WordFormEntry::Sequence &sequence : parsed.sequences()) {
        std::vector<int> patterns;
        for (const WordFormEntry::Word &word : sequence)
            patterns.push_back(addPattern(id, word));
        m_entries[id].sequences.push_back(patterns);
    }
    return id;
}

// The entry word joins the table first, so the table side and the index side
// see the same words.
int WordFormMatcher::addPattern(int entry, const WordFormEntry::Word &word)
{
    const int first = m_table.size();
    const int wordId = m_table.add(word.folded);
    // The entry word, if new, is covered before this pattern is filed. Its coverage list therefore
    // does not yet hold the id, and the loop below adds the id to it once.
    coverNewWords(first);
    const int id = int(m_patterns.size());
    m_patterns.push_back({entry, word.kind, wordId});
    forEachIndex(id, [&](std::vector<int> &index) { index.push_back(id); });
    for (int covered : wordsCoveredBy(id))
        m_coverage[covered].push_back(id);
    return id;
}

bool WordFormMatcher::removeEntry(const QString &text)
{
    const auto it = m_entryIds.find(text);
    if (it == m_entryIds.end())
        return false;
    Entry &entry = m_entries[it.value()];
    m_entryIds.erase(it);
    if (entry.literal) {
        // m_literalTexts and m_literalEntries are parallel, so one index removes from both.
        // Literal entries have no sequences, so the loop below does nothing for them.
        const int at = m_literalTexts.indexOf(text);
        m_literalTexts.removeAt(at);
        m_literalEntries.erase(m_literalEntries.begin() + at);
        rebuildLiteral();
    }
    for (const std::vector<int> &sequence : entry.sequences) {
        for (int pattern : sequence)
            removePattern(pattern);
    }
    // The slot is reset rather than erased, so other ids stay valid and entry(id) gives an empty
    // text.
    entry = Entry();
    return true;
}

void WordFormMatcher::removePattern(int pattern)
{
    // The coverage lists that hold the id are found through the same relation that addPattern used
    // to fill them.
    for (int covered : wordsCoveredBy(pattern)) {
        std::vector<int> &patterns = m_coverage[covered];
        patterns.erase(std::remove(patterns.begin(), patterns.end(), pattern), patterns.end());
    }
    forEachIndex(pattern, [&](std::vector<int> &index) {
        index.erase(std::remove(index.begin(), index.end(), pattern), index.end());
    });
}

QString WordFormMatcher::entry(int id) const
{
    return id >= 0 && id < int(m_entries.size()) ? m_entries[id].text : QString();
}

void WordFormMatcher::addSourceLines(const QStringList &lines)
{
    // Only the words this call appended are covered; older words already have their lists.
    coverNewWords(m_table.addLines(lines));
}

void WordFormMatcher::coverNewWords(int first)
{
    m_coverage.resize(m_table.size());
    std::vector<int> found;
    for (int id = first; id < m_table.size(); ++id) {
        found.clear();
        // A word with no lemmas counts as unknown to the dictionary, so Forms patterns reach it by
        // stem only.
        patternsCovering(!m_table.lemmas(id).empty(), m_table.lemmas(id), m_table.stem(id), m_table.word(id), found);
        m_coverage[id] = found;
    }
}

void WordFormMatcher::rebuildLiteral()
{
    // The matcher is built anew from every literal text. A null pointer when none remain lets
    // containsAny and appendLiteral skip it.
    m_literal.reset(m_literalTexts.isEmpty() ? nullptr : new WholeWordMatcher(m_literalTexts, Qt::CaseInsensitive));
}

// Files the pattern where a word looks for the patterns that may cover it, or
// takes it out: Forms patterns under each lemma of a known entry word and
// under the stem of every entry word.
template<typename Change>
void WordFormMatcher::forEachIndex(int pattern, Change change)
{
    const Pattern &p = m_patterns[pattern];
    if (p.kind == WordFormEntry::Exact) {
        change(grownTo(m_byWord, p.word));
    } else if (p.kind == WordFormEntry::Prefix) {
        const QString &prefix = m_table.word(p.word);
        // m_longestPrefix only grows; it bounds the beginning lengths that patternsCovering tries
        // for a word.
        m_longestPrefix = std::max(m_longestPrefix, int(prefix.size()));
        change(grownTo(m_byPrefix, m_prefixes.insert(WordRuns::unitsOf(prefix), prefix.size())));
    } else {
        // A known entry word is filed under each of its lemmas and its stem. An unknown one has no
        // lemmas, so it is filed under its stem alone.
        for (int lemma : m_table.lemmas(p.word))
            change(grownTo(m_byLemma, lemma));
        change(grownTo(m_byStem, m_table.stem(p.word)));
    }
}

// The words of the table that the pattern covers.
std::vector<int> WordFormMatcher::wordsCoveredBy(int pattern)
{
    const Pattern &p = m_patterns[pattern];
    if (p.kind == WordFormEntry::Exact)
        return {p.word};
    if (p.kind == WordFormEntry::Prefix)
        return m_table.wordsWithPrefix(m_table.word(p.word));
    const WordTable::Ids lemmas = m_table.lemmas(p.word);
    const std::vector<int> &sameStem = m_table.wordsWithStem(m_table.stem(p.word));
    std::vector<int> words;
    // An unknown entry word covers every word with its stem. A known one covers the words sharing
    // a lemma plus the unknown words with its stem, which mirrors patternsCovering.
    if (lemmas.empty())
        return sameStem;
    for (int lemma : lemmas) {
        const std::vector<int> &sameLemma = m_table.wordsWithLemma(lemma);
        words.insert(words.end(), sameLemma.cbegin(), sameLemma.cend());
    }
    std::copy_if(sameStem.cbegin(), sameStem.cend(), std::back_inserter(words),
                 [&](int word) { return m_table.lemmas(word).empty(); });
    sortUnique(words);
    return words;
}

// The same relation seen from the word: the patterns that cover a word with
// this analysis.
void WordFormMatcher::patternsCovering(bool known, WordTable::Ids lemmas, int stem, const QString &folded,
                                       std::vector<int> &found) const
{
    append(found, m_byWord, m_table.find(folded));
    // Every beginning is tried from the longest filed prefix length down to 1. For example, with
    // m_longestPrefix 5, a folded word of 3 units tries lengths 3, 2 and 1.
    for (int length = std::min(m_longestPrefix, int(folded.size())); length > 0; --length)
        append(found, m_byPrefix, m_prefixes.find(WordRuns::unitsOf(folded), length));
    if (!known) {
        append(found, m_byStem, stem);
    } else {
        for (int lemma : lemmas)
            append(found, m_byLemma, lemma);
        // The range check is needed because the stem may lie outside the stems filed so far.
        if (stem >= 0 && stem < int(m_byStem.size())) {
            // A known word takes, from its stem, only the patterns of unknown entry words; known
            // entry words reach it through lemmas.
            std::copy_if(m_byStem[stem].cbegin(), m_byStem[stem].cend(), std::back_inserter(found),
                         [&](int pattern) { return m_table.lemmas(m_patterns[pattern].word).empty(); });
        }
    }
    sortUnique(found);
}

std::vector<int> WordFormMatcher::unlistedPatterns(const QString &word) const
{
    // The word is folded as entry words are, so lookups and prefixes compare like with like.
    const QString folded = CodeUnitTable::instance().wordFormFolded(word);
    const WordTable::Analysis analysis = m_table.analyseUnlisted(folded);
    std::vector<int> found;
    const WordTable::Ids lemmas{analysis.lemmas.data(), analysis.lemmas.data() + analysis.lemmas.size()};
    patternsCovering(analysis.known, lemmas, analysis.stem, folded, found);
    return found;
}

// visit(start, length, patterns covering the run) for every run of the line,
// until it returns true; returns whether it did.
template<typename Visit>
bool WordFormMatcher::forEachRun(const QString &line, Visit visit) const
{
    return WordRuns::forEach(line, [&](int start, int length) {
        const int id = m_table.find(WordRuns::unitsOf(line) + start, length);
        // A word the table lacks is analysed at each occurrence, and its pattern list is a
        // temporary; runsOf copies the list rather than keeping it.
        return id >= 0 ? visit(start, length, m_coverage[id]) : visit(start, length, unlistedPatterns(line.mid(start, length)));
    });
}

template<typename ForEachRun>
std::vector<WordFormMatcher::Run> WordFormMatcher::runsOf(ForEachRun forEachRun) const
{
    std::vector<Run> runs;
    forEachRun([&](int start, int length, const std::vector<int> &patterns) {
        runs.push_back({start, length, patterns});
        return false;
    });
    return runs;
}

bool WordFormMatcher::containsAny(const QString &line) const
{
    // The whole-word matcher is checked first, and the word runs are scanned only when no literal
    // entry matches.
    return (m_literal && m_literal->containsAny(line))
            || holdsEntry([&](auto visit) { return forEachRun(line, visit); });
}

bool WordFormMatcher::tableLineHoldsAny(int line) const
{
    const auto forEachWord = [&](auto visit) {
        for (int word : m_table.lineWords(line)) {
            // The positions are zero because holdsEntry only asks whether something was found, not
            // where.
            if (visit(0, 0, m_coverage[word]))
                return true;
        }
        return false;
    };
    return (m_literal && m_literal->containsAny(m_table.line(line))) || holdsEntry(forEachWord);
}

// Words covered by entries of one word settle a line at once; only when
// there are none do entries of several words need the whole line.
template<typename ForEachRun>
bool WordFormMatcher::holdsEntry(ForEachRun forEachRun) const
{
    // The first pass stops at the first pattern of a one-word entry, and together records whether
    // any entry of several words was touched. Only then are the runs collected again and their
    // sequences checked. A line covered only by "[купить диван]" patterns takes that second pass.
    bool together = false;
    const bool single = forEachRun([&](int, int, const std::vector<int> &patterns) {
        for (int pattern : patterns) {
            if (m_entries[m_patterns[pattern].entry].single())
                return true;
            together = true;
        }
        return false;
    });
    if (single || !together)
        return single;
    QVector<Occurrence> found;
    appendTogether(runsOf(forEachRun), found);
    return !found.isEmpty();
}

QVector<WordFormMatcher::Occurrence> WordFormMatcher::occurrences(const QString &line) const
{
    QVector<Occurrence> found;
    const std::vector<Run> runs = runsOf([&](auto visit) { return forEachRun(line, visit); });
    for (const Run &run : runs) {
        for (int pattern : run.patterns) {
            const int entry = m_patterns[pattern].entry;
            // A one-word entry has a single pattern, so it gives one occurrence for each run it
            // covers.
            if (m_entries[entry].single())
                found.append({entry, run.start, run.length});
        }
    }
    appendTogether(runs, found);
    appendLiteral(line, found);
    // Run, group and literal occurrences are ordered together: by start, with ties broken by entry
    // id.
    std::sort(found.begin(), found.end(), [](const Occurrence &a, const Occurrence &b) {
        return a.start != b.start ? a.start < b.start : a.entry < b.entry;
    });
    return found;
}

bool WordFormMatcher::holdsSequence(const std::vector<Run> &runs, int at, const std::vector<int> &sequence) const
{
    // A sequence that would run past the last run cannot match. For example, with 5 runs, 2 words
    // starting at index 4 need index 5.
    if (at + int(sequence.size()) > int(runs.size()))
        return false;
    for (int k = 0; k < int(sequence.size()); ++k) {
        if (!contains(runs[at + k].patterns, sequence[k]))
            return false;
    }
    return true;
}

// Entries of several words that the line holds whole: every place of each
// of their sequences.
void WordFormMatcher::appendTogether(const std::vector<Run> &runs, QVector<Occurrence> &found) const
{
    // Only entries with a pattern in some run are candidates, and sortUnique checks each of them
    // once.
    std::vector<int> candidates;
    for (const Run &run : runs) {
        for (int pattern : run.patterns) {
            if (!m_entries[m_patterns[pattern].entry].single())
                candidates.push_back(m_patterns[pattern].entry);
        }
    }
    sortUnique(candidates);
    for (int entry : candidates) {
        QVector<Occurrence> places;
        bool whole = true;
        for (const std::vector<int> &sequence : m_entries[entry].sequences) {
            const int before = places.size();
            for (int at = 0; at < int(runs.size()); ++at) {
                if (holdsSequence(runs, at, sequence)) {
                    const Run &last = runs[at + sequence.size() - 1];
                    // A place spans from the first run's start to the last run's end. Runs at 0
                    // (length 6) and at 7 (length 5) give start 0 and length 12.
                    places.append({entry, runs[at].start, last.start + last.length - runs[at].start});
                }
            }
            // Each sequence must add at least one place for the entry to count. Then every place
            // of every sequence is reported.
            whole = whole && places.size() > before;
        }
        if (whole)
            found += places;
    }
}

void WordFormMatcher::appendLiteral(const QString &line, QVector<Occurrence> &found) const
{
    if (!m_literal)
        return;
    for (const WholeWordMatcher::Occurrence &o : m_literal->occurrences(line))
        found.append({m_literalEntries[o.word], o.start, o.length});
}

QStringList WordFormMatcher::coveringEntries(const QString &word) const
{
    std::vector<int> entries;
    forEachRun(word, [&](int start, int length, const std::vector<int> &patterns) {
        for (int pattern : patterns) {
            if (start == 0 && length == word.size() && m_entries[m_patterns[pattern].entry].single())
                entries.push_back(m_patterns[pattern].entry);
        }
        // Returning true stops after the first run, so an entry counts only when that run spans
        // the whole word.
        return true;
    });
    QVector<Occurrence> literal;
    appendLiteral(word, literal);
    for (const Occurrence &o : qAsConst(literal)) {
        // Literal entries count only when their match spans the whole word.
        if (o.start == 0 && o.length == word.size())
            entries.push_back(o.entry);
    }
    // Ids grow with each add, so sorted ids give the order in which entries were added.
    sortUnique(entries);
    QStringList texts;
    for (int entry : entries)
        texts.append(m_entries[entry].text);
    return texts;
}
