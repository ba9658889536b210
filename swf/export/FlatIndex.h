#pragma once

// A hash index of integer keys held in one array (open addressing, linear
// probing): a look-up reads one slot, usually on one cache line, where a
// node-based map reads a bucket and then a node elsewhere, and adding a key
// allocates nothing. Built for look-ups that run once or more per placement
// or per item shown.

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

template <class Key, class Value>
class CFlatIndex
{
public:
    // Room for count keys without growing.
    void Reserve(size_t count)
    {
        if (count > Capacity() / 2)
            Rehash(std::bit_ceil(2 * count));
    }

    // Empties the index and keeps its room.
    void Clear()
    {
        std::fill(m_slots.begin(), m_slots.end(), Slot());
        m_count = 0;
    }

    // Adds the key with its value unless the key is present already (the
    // first value stays); answers whether it was added.
    bool Insert(Key key, Value value)
    {
        if (m_count + 1 > Capacity() / 2)
            Rehash(Capacity() ? 2 * Capacity() : kMinCapacity);
        Slot& slot = m_slots[SlotIndex(key)];
        if (slot.used)
            return false;
        slot = {key, value, true};
        ++m_count;
        return true;
    }

    // The key's value, or null when absent.
    const Value* Find(Key key) const
    {
        if (m_slots.empty())
            return nullptr;
        const Slot& slot = m_slots[SlotIndex(key)];
        return slot.used ? &slot.value : nullptr;
    }

    // Starts fetching the slot where the key's look-up begins.
    void Prefetch(Key key) const
    {
        if (!m_slots.empty())
            __builtin_prefetch(&m_slots[Home(key)]);
    }

private:
    struct Slot
    {
        Key key{};
        Value value{};
        bool used = false;
    };

    static constexpr size_t kMinCapacity = 16;

    size_t Capacity() const { return m_slots.size(); }

    // Ids that count up take slots that follow one another, so that look-ups
    // in id order read memory in order; a key's high word (a kind) moves its
    // run elsewhere in the table.
    size_t Home(Key key) const
    {
        const auto bits = static_cast<uint64_t>(key);
        return static_cast<size_t>(bits + (bits >> 32) * 0x9E3779B9u) & (Capacity() - 1);
    }

    // The slot holding the key, or the free slot where it would go.
    size_t SlotIndex(Key key) const
    {
        const size_t mask = Capacity() - 1;
        size_t index = Home(key);
        while (m_slots[index].used && m_slots[index].key != key)
            index = (index + 1) & mask;
        return index;
    }

    void Rehash(size_t capacity)
    {
        std::vector<Slot> old(capacity);
        old.swap(m_slots);
        for (const Slot& slot : old)
            if (slot.used)
                m_slots[SlotIndex(slot.key)] = slot;
    }

    std::vector<Slot> m_slots;
    size_t m_count = 0;
};
