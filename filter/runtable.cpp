/*
 * Keeps a set of distinct folded runs of UTF-16 units, each with a dense id in insertion order, in
 * an open-addressing table with linear probing. Keys lie back to back in m_keys with their bounds
 * in m_keyStarts. Slots hold only a hash and an id, so growing moves slots and never rehashes
 * keys.
 */
#include "runtable.h"

namespace {
constexpr int InitialSlots = 16;
}

// The lone 0 in m_keyStarts lets id k span m_keyStarts[k] to m_keyStarts[k+1], and size() is the
// count less one; every slot starts empty with id -1.
RunTable::RunTable(const ushort *foldMap)
    : m_fold(foldMap), m_keyStarts(1, 0), m_slots(InitialSlots, Slot{0, -1})
{
}

int RunTable::insert(const ushort *units, int length)
{
    const quint32 hash = hashOf(units, length);
    int slot = slotOf(hash, units, length);
    // An occupied slot means a stored key folds like the run, so its id comes back and nothing is
    // added.
    if (m_slots[slot].id >= 0)
        return m_slots[slot].id;
    const int id = size();
    for (int i = 0; i < length; ++i)
        m_keys.push_back(m_fold[units[i]]);
    m_keyStarts.push_back(quint32(m_keys.size()));
    // The hash is stored so that grow can place the slot without the key: with 16 slots, the ninth
    // key gives 18 > 16 and the table doubles to 32.
    m_slots[slot] = {hash, id};
    // Keep at most half of the slots full so that probe chains stay short.
    if (2 * size() > int(m_slots.size()))
        grow();
    return id;
}

int RunTable::find(const ushort *units, int length) const
{
    // An empty slot holds -1, so a run that no key folds like gives -1.
    return m_slots[slotOf(hashOf(units, length), units, length)].id;
}

int RunTable::size() const
{
    return int(m_keyStarts.size()) - 1;
}

quint32 RunTable::hashOf(const ushort *units, int length) const
{
    // Seeding with the length and hashing folded units makes runs that fold alike hash alike; the
    // last shift and multiply spread the bits into the low ones that the mask keeps.
    quint64 h = quint64(length);
    for (int i = 0; i < length; ++i)
        h = (h ^ m_fold[units[i]]) * 0x100000001b3ULL;
    h ^= h >> 29;
    h *= 0xbf58476d1ce4e5b9ULL;
    return quint32(h ^ (h >> 32));
}

int RunTable::slotOf(quint32 hash, const ushort *units, int length) const
{
    // The mask works because the slot count stays a power of two, 16 doubled by each grow; the
    // probe wraps to slot 0 and ends because at least half the slots stay empty.
    const quint32 mask = quint32(m_slots.size() - 1);
    for (quint32 slot = hash & mask;; slot = (slot + 1) & mask) {
        const Slot &s = m_slots[slot];
        if (s.id < 0 || (s.hash == hash && keyEquals(s.id, units, length)))
            return int(slot);
    }
}

bool RunTable::keyEquals(int id, const ushort *units, int length) const
{
    const quint32 start = m_keyStarts[id];
    // The difference of the two starts is the stored key's length, so a length mismatch fails
    // before any unit is read.
    if (m_keyStarts[id + 1] - start != quint32(length))
        return false;
    const ushort *key = m_keys.data() + start;
    for (int i = 0; i < length; ++i) {
        // Stored keys are already folded, so only the run's units go through the fold map.
        if (key[i] != m_fold[units[i]])
            return false;
    }
    return true;
}

void RunTable::grow()
{
    std::vector<Slot> old(2 * m_slots.size(), Slot{0, -1});
    old.swap(m_slots);
    const quint32 mask = quint32(m_slots.size() - 1);
    for (const Slot &s : old) {
        if (s.id < 0)
            continue;
        quint32 slot = s.hash & mask;
        // The keys in old are all distinct, so each goes to the first empty slot from its hash,
        // with no key compared.
        while (m_slots[slot].id >= 0)
            slot = (slot + 1) & mask;
        m_slots[slot] = s;
    }
}
