/*
 * Stores each key's length and UTF-16 units packed into shared chunks, and finds keys by linear
 * probing over a power-of-two slot table that doubles once more than half its slots are full.
 */
#include "linekeyset.h"

#include <QHash>

#include <cstring>

namespace {

constexpr std::size_t chunkUnits = std::size_t(1) << 20;
// Two length units, low 16 bits first: 70000 is stored as 4464 and 1.
constexpr std::size_t lengthUnits = 2;

std::size_t lengthOf(const ushort *key)
{
    return std::size_t(key[0]) | std::size_t(key[1]) << 16;
}

} // namespace

// The slot count must stay a power of two, since probing masks with size minus one.
LineKeySet::LineKeySet() : m_slots(1024, Slot{0, nullptr})
{
}

LineKeySet::~LineKeySet() = default;

bool LineKeySet::insert(const QString &key)
{
    const uint hash = qHash(key);
    const std::size_t mask = m_slots.size() - 1;
    std::size_t at = hash & mask;
    // A free slot is always reached because the table is never more than half full.
    for (; m_slots[at].key; at = (at + 1) & mask) {
        if (holds(m_slots[at], hash, key))
            return false;
    }
    m_slots[at] = Slot{hash, store(key)};
    // With 1024 slots, the 513th key gives 1026 > 1024 and doubles the table.
    if (++m_count * 2 > qint64(m_slots.size()))
        grow();
    return true;
}

bool LineKeySet::holds(const Slot &slot, uint hash, const QString &key)
{
    return slot.hash == hash && lengthOf(slot.key) == std::size_t(key.size())
            && memcmp(slot.key + lengthUnits, key.constData(), sizeof(ushort) * std::size_t(key.size())) == 0;
}

// A key longer than a chunk gets one of its own.
const ushort *LineKeySet::store(const QString &key)
{
    const std::size_t units = lengthUnits + std::size_t(key.size());
    // The rest of the old chunk is left unused.
    if (units > m_chunkFree) {
        const std::size_t size = qMax(units, chunkUnits);
        m_chunks.push_back(std::make_unique<ushort[]>(size));
        m_next = m_chunks.back().get();
        m_chunkFree = size;
    }
    ushort *stored = m_next;
    stored[0] = ushort(key.size() & 0xffff);
    stored[1] = ushort(uint(key.size()) >> 16);
    memcpy(stored + lengthUnits, key.constData(), sizeof(ushort) * std::size_t(key.size()));
    m_next += units;
    m_chunkFree -= units;
    return stored;
}

void LineKeySet::grow()
{
    std::vector<Slot> slots(m_slots.size() * 2, Slot{0, nullptr});
    const std::size_t mask = slots.size() - 1;
    for (const Slot &slot : m_slots) {
        if (!slot.key)
            continue;
        // Uses the stored hash, so keys are neither rehashed nor copied.
        std::size_t at = slot.hash & mask;
        while (slots[at].key)
            at = (at + 1) & mask;
        slots[at] = slot;
    }
    m_slots.swap(slots);
}
