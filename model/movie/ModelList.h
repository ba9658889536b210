#pragma once

// An owned, singly linked list of model objects chained through their own
// next pointers. The list keeps its tail, so appending is constant time, and
// deletes iteratively, so a long chain read from a file cannot exhaust the
// stack. T declares CModelList<T> a friend and has a member `T* m_next`.
// Callers hand items in and take them out as std::unique_ptr; the list's
// raw pointers are for access only.

#include "model/movie/StructureEpoch.h"

#include <memory>
#include <utility>

template <class T>
class CModelList
{
public:
    CModelList() = default;
    ~CModelList() { DeleteAll(); }
    CModelList(const CModelList&) = delete;
    CModelList& operator=(const CModelList&) = delete;

    T* GetHead() const { return m_head; }
    T* GetTail() const { return m_tail; }
    int GetCount() const { return m_count; }
    bool IsEmpty() const { return m_head == nullptr; }

    // Takes ownership of item and puts it at the end.
    T* Append(T* item)
    {
        item->m_next = nullptr;
        if (m_tail)
            m_tail->m_next = item;
        else
            m_head = item;
        m_tail = item;
        ++m_count;
        Moved();
        return item;
    }

    T* Append(std::unique_ptr<T> item) { return Append(item.release()); }

    // Takes every item of other, in order, to the end of this list.
    void AppendList(CModelList& other)
    {
        if (other.IsEmpty())
            return;
        if (m_tail)
            m_tail->m_next = other.m_head;
        else
            m_head = other.m_head;
        m_tail = other.m_tail;
        m_count += other.m_count;
        other.m_head = other.m_tail = nullptr;
        other.m_count = 0;
        Moved();
    }

    // Takes ownership of item and puts it first.
    T* Prepend(T* item)
    {
        item->m_next = m_head;
        m_head = item;
        if (!m_tail)
            m_tail = item;
        ++m_count;
        Moved();
        return item;
    }

    T* Prepend(std::unique_ptr<T> item) { return Prepend(item.release()); }

    // Takes ownership of item and puts it after `after` (first when null).
    T* InsertAfter(T* after, T* item)
    {
        if (!after)
            return Prepend(item);
        item->m_next = after->m_next;
        after->m_next = item;
        if (m_tail == after)
            m_tail = item;
        ++m_count;
        Moved();
        return item;
    }

    T* InsertAfter(T* after, std::unique_ptr<T> item) { return InsertAfter(after, item.release()); }

    // Unlinks item and hands it back to the caller; null when not listed.
    T* Unlink(T* item)
    {
        T* previous = nullptr;
        for (T* p = m_head; p; previous = p, p = p->m_next) {
            if (p != item)
                continue;
            (previous ? previous->m_next : m_head) = p->m_next;
            if (m_tail == p)
                m_tail = previous;
            p->m_next = nullptr;
            --m_count;
            Moved();
            return p;
        }
        return nullptr;
    }

    std::unique_ptr<T> Detach(T* item) { return std::unique_ptr<T>(Unlink(item)); }

    template <class Pred>
    T* FindIf(Pred pred) const
    {
        for (T* p = m_head; p; p = p->m_next)
            if (pred(*p))
                return p;
        return nullptr;
    }

    // The item at a 0-based position, or null.
    T* GetAt(int index) const
    {
        if (index < 0)
            return nullptr;
        T* p = m_head;
        while (p && index-- > 0)
            p = p->m_next;
        return p;
    }

    // Deletes the items after item (every item when it is null).
    void DeleteAfter(T* item)
    {
        if (!item) {
            DeleteAll();
            return;
        }
        T* p = std::exchange(item->m_next, nullptr);
        m_tail = item;
        if (p)
            Moved();
        while (p) {
            T* next = std::exchange(p->m_next, nullptr);
            delete p;
            --m_count;
            p = next;
        }
    }

    void DeleteAll()
    {
        if (m_head)
            Moved();
        T* p = std::exchange(m_head, nullptr);
        m_tail = nullptr;
        m_count = 0;
        while (p) {
            T* next = std::exchange(p->m_next, nullptr);
            delete p;
            p = next;
        }
    }

private:
    static void Moved()
    {
        if constexpr (kListMovesStructure<T>)
            NoteStructureChanged();
    }

    T* m_head = nullptr;
    T* m_tail = nullptr;
    int m_count = 0;
};
