#pragma once

#include <QString>

#include <memory>
#include <vector>

// The keys of the distinct lines a stream has let through, each held once:
// the texts packed one after another in large chunks and found through an
// open-addressing table of their hashes, so a key costs its text and a few
// words, and letting go of millions of them is a few frees.
class LineKeySet
{
public:
    LineKeySet();
    ~LineKeySet();
    LineKeySet(const LineKeySet &) = delete;
    LineKeySet &operator=(const LineKeySet &) = delete;

    // Takes the key in; false when it was there already.
    bool insert(const QString &key);
    qint64 size() const { return m_count; }

private:
    struct Slot
    {
        uint hash;
        // The length in two units, then the units; null for a free slot.
        const ushort *key;
    };

    static bool holds(const Slot &slot, uint hash, const QString &key);
    const ushort *store(const QString &key);
    void grow();

    std::vector<Slot> m_slots;
    std::vector<std::unique_ptr<ushort[]>> m_chunks;
    std::size_t m_chunkFree = 0;
    ushort *m_next = nullptr;
    qint64 m_count = 0;
};
