/*
 * Keeps compiler messages in a singly linked list whose nodes are heap copies owned by the list.
 * Adding appends at the tail, and clearing frees the nodes for both the destructor and assignment.
 */
#include "quintrel/Quintrel.h"

CCompilerMessage::CCompilerMessage(const CompilerMessageEntry& entry) : CompilerMessageEntry(entry)
{
    // The copied base still carries the source entry's link, which must not lead into another
    // list.
    next = nullptr;
}

CCompilerMessage::~CCompilerMessage() = default;

CCompilerMessageList::CCompilerMessageList() = default;

CCompilerMessageList::CCompilerMessageList(const CCompilerMessageList& other)
{
    for (const CompilerMessageEntry* e = other.Begin(); e != other.End(); e = e->next)
        Add(*e);
}

CCompilerMessageList& CCompilerMessageList::operator=(const CCompilerMessageList& other)
{
    if (this != &other) {
        // Copying first leaves this list untouched if an allocation throws.
        CCompilerMessageList copy(other);
        RemoveAll();
        std::swap(m_head, copy.m_head);
        std::swap(m_tail, copy.m_tail);
        std::swap(m_count, copy.m_count);
    }
    return *this;
}

CCompilerMessageList::~CCompilerMessageList() { RemoveAll(); }

void CCompilerMessageList::Add(const CompilerMessageEntry& entry)
{
    auto* copy = new CompilerMessageEntry(entry);
    copy->next = nullptr;
    if (m_tail)
        m_tail->next = copy;
    else
        m_head = copy;
    m_tail = copy;
    ++m_count;
}

void CCompilerMessageList::RemoveAll()
{
    while (m_head) {
        CompilerMessageEntry* next = m_head->next;
        delete m_head;
        m_head = next;
    }
    m_tail = nullptr;
    m_count = 0;
}
