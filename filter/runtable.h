#pragma once

#include <QtGlobal>

#include <vector>

// Hash set of runs of code units compared through a fold map (identity or
// case folding); every distinct key gets a dense id in insertion order.
// Lookups never allocate and are safe from several threads at once.
class RunTable
{
public:
    explicit RunTable(const ushort *foldMap);

    int insert(const ushort *units, int length);
    // The id of the key that folds like the run, or -1.
    int find(const ushort *units, int length) const;
    int size() const;

private:
    struct Slot
    {
        quint32 hash;
        int id; // -1 when empty
    };

    quint32 hashOf(const ushort *units, int length) const;
    // The slot holding the key, or the empty slot where it belongs.
    int slotOf(quint32 hash, const ushort *units, int length) const;
    bool keyEquals(int id, const ushort *units, int length) const;
    void grow();

    const ushort *m_fold;
    std::vector<ushort> m_keys;         // folded keys back to back
    std::vector<quint32> m_keyStarts;   // one per id, plus the end
    std::vector<Slot> m_slots;          // size is a power of two
};
