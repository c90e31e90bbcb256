#pragma once

#include <QtGlobal>

#include <cstring>

#include <vector>

// Hash set of runs of code units compared through a fold map (identity or
// case folding), or as they are without one; every distinct key gets a
// dense id in insertion order. Lookups never allocate and are safe from
// several threads at once. Units are UTF-16 code units, or the bytes of
// folded UTF-8 text.
template<typename Unit>
class RunTable
{
public:
    explicit RunTable(const Unit *foldMap = nullptr)
        : m_fold(foldMap), m_keyStarts(1, 0), m_slots(initialSlots, Slot{0, -1})
    {
    }

    int insert(const Unit *units, int length)
    {
        const quint32 hash = hashOf(units, length);
        const int slot = slotOf(hash, units, length);
        if (m_slots[slot].id >= 0)
            return m_slots[slot].id;
        const int id = size();
        for (int i = 0; i < length; ++i)
            m_keys.push_back(folded(units[i]));
        m_keyStarts.push_back(quint32(m_keys.size()));
        m_slots[slot] = {hash, id};
        m_lengths |= lengthBit(length);
        mark(hash);
        // Keep at most half of the slots full so that probe chains stay short.
        if (2 * size() > int(m_slots.size()))
            grow();
        return id;
    }

    // The id of the key that folds like the run, or -1.
    int find(const Unit *units, int length) const
    {
        if (!(m_lengths & lengthBit(length)))
            return -1;
        const quint32 hash = hashOf(units, length);
        return marked(hash) ? m_slots[slotOf(hash, units, length)].id : -1;
    }

    int size() const { return int(m_keyStarts.size()) - 1; }

private:
    static constexpr int initialSlots = 16;

    struct Slot
    {
        quint32 hash;
        int id; // -1 when empty
    };

    // A bit per key length, the longest sharing one.
    static quint64 lengthBit(int length) { return quint64(1) << qMin(length, 63); }

    // A bit per hash in a set eight times the keys, small enough to stay in
    // cache: most runs looked up are no key, and most of them stop here.
    quint32 markOf(quint32 hash) const { return (hash * 0x9e3779b1u) >> m_markShift; }
    bool marked(quint32 hash) const
    {
        const quint32 bit = markOf(hash);
        return (m_marks[bit / 64] >> (bit % 64)) & 1;
    }
    void mark(quint32 hash)
    {
        const quint32 bit = markOf(hash);
        m_marks[bit / 64] |= quint64(1) << (bit % 64);
    }

    Unit folded(Unit unit) const { return m_fold ? m_fold[unit] : unit; }

    quint32 hashOf(const Unit *units, int length) const
    {
        quint64 h = quint64(length);
        if (m_fold) {
            for (int i = 0; i < length; ++i)
                h = (h ^ m_fold[units[i]]) * 0x100000001b3ULL;
        } else {
            h = hashOfBytes(reinterpret_cast<const char *>(units), size_t(length) * sizeof(Unit), h);
        }
        h ^= h >> 29;
        h *= 0xbf58476d1ce4e5b9ULL;
        return quint32(h ^ (h >> 32));
    }

    static quint64 mix(quint64 h, quint64 word)
    {
        h = (h ^ word) * 0x9e3779b97f4a7c15ULL;
        return h ^ (h >> 32);
    }

    // Eight bytes at a time; the last up to eight in overlapping loads.
    static quint64 hashOfBytes(const char *bytes, size_t size, quint64 h)
    {
        quint64 word = 0;
        for (; size > 8; bytes += 8, size -= 8) {
            memcpy(&word, bytes, 8);
            h = mix(h, word);
        }
        if (size >= 4) {
            quint32 first;
            quint32 last;
            memcpy(&first, bytes, 4);
            memcpy(&last, bytes + size - 4, 4);
            word = (quint64(first) << 32) | last;
        } else if (size > 0) {
            word = (quint64(uchar(bytes[0])) << 16) | (quint64(uchar(bytes[size / 2])) << 8) | uchar(bytes[size - 1]);
        }
        return mix(h, word);
    }

    // The slot holding the key, or the empty slot where it belongs.
    int slotOf(quint32 hash, const Unit *units, int length) const
    {
        const quint32 mask = quint32(m_slots.size() - 1);
        for (quint32 slot = hash & mask;; slot = (slot + 1) & mask) {
            const Slot &s = m_slots[slot];
            if (s.id < 0 || (s.hash == hash && keyEquals(s.id, units, length)))
                return int(slot);
        }
    }

    bool keyEquals(int id, const Unit *units, int length) const
    {
        const quint32 start = m_keyStarts[id];
        if (m_keyStarts[id + 1] - start != quint32(length))
            return false;
        const Unit *key = m_keys.data() + start;
        if (!m_fold)
            return memcmp(key, units, size_t(length) * sizeof(Unit)) == 0;
        for (int i = 0; i < length; ++i) {
            if (key[i] != m_fold[units[i]])
                return false;
        }
        return true;
    }

    void grow()
    {
        std::vector<Slot> old(2 * m_slots.size(), Slot{0, -1});
        old.swap(m_slots);
        m_marks.assign(m_slots.size() * 4 / 64, 0);
        --m_markShift;
        const quint32 mask = quint32(m_slots.size() - 1);
        for (const Slot &s : old) {
            if (s.id < 0)
                continue;
            quint32 slot = s.hash & mask;
            while (m_slots[slot].id >= 0)
                slot = (slot + 1) & mask;
            m_slots[slot] = s;
            mark(s.hash);
        }
    }

    const Unit *m_fold;
    std::vector<Unit> m_keys;         // folded keys back to back
    std::vector<quint32> m_keyStarts; // one per id, plus the end
    std::vector<Slot> m_slots;        // size is a power of two
    std::vector<quint64> m_marks = std::vector<quint64>(initialSlots * 4 / 64);
    int m_markShift = 32 - 6;         // the marks are 4 bits a slot
    quint64 m_lengths = 0;
};
