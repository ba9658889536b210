/*
 * Keeps a folder tree as first-child and next-sibling links in which a parent owns its children
 * through raw pointers. Ownership enters and leaves as unique_ptr: AppendChild and
 * InsertChildAfter release it into the links, RemoveChild wraps it again, and the destructor frees
 * whatever is still linked. A stored record holds the parent as an id, so reading one leaves the
 * links untouched.
 */
#include "model/movie/LibFolder.h"

#include "platform/Archive.h"

#include <vector>

CLibFolder::CLibFolder(const CString& name, int id)
    : m_id(id), m_name(name)
{
}

CLibFolder::CLibFolder(const CLibFolder& other)
    : CModelObject(),
      m_id(other.m_id),
      m_parentId(other.m_parentId),
      m_name(other.m_name),
      m_attribute1(other.m_attribute1),
      m_attribute2(other.m_attribute2)
{
}

CLibFolder::~CLibFolder()
{
    DeleteChildren();
}

void CLibFolder::Serialize(CArchive& ar, int)
{
    if (ar.IsStoring()) {
        ar << int32_t(m_id) << int32_t(m_parentId) << m_name << int32_t(m_attribute1) << int32_t(m_attribute2);
    } else {
        // The order must match the storing branch, and 32-bit locals keep the record size fixed.
        int32_t id, parentId, attribute1, attribute2;
        ar >> id >> parentId >> m_name >> attribute1 >> attribute2;
        m_id = id;
        m_parentId = parentId;
        m_attribute1 = attribute1;
        m_attribute2 = attribute2;
    }
}

CLibFolder* CLibFolder::AppendChild(std::unique_ptr<CLibFolder> folder)
{
    folder->m_parent = this;
    folder->m_nextSibling = nullptr;
    // Pointing at the link itself lets an empty list and a filled one share the same final store.
    CLibFolder** link = &m_firstChild;
    while (*link)
        link = &(*link)->m_nextSibling;
    return *link = folder.release();
}

CLibFolder* CLibFolder::InsertChildAfter(CLibFolder* sibling, std::unique_ptr<CLibFolder> folder)
{
    folder->m_parent = this;
    folder->m_nextSibling = sibling->m_nextSibling;
    return sibling->m_nextSibling = folder.release();
}

std::unique_ptr<CLibFolder> CLibFolder::RemoveChild(CLibFolder* folder)
{
    for (CLibFolder** link = &m_firstChild; *link; link = &(*link)->m_nextSibling) {
        if (*link == folder) {
            *link = folder->m_nextSibling;
            folder->m_nextSibling = nullptr;
            return std::unique_ptr<CLibFolder>(folder);
        }
    }
    return nullptr;
}

void CLibFolder::DeleteChildren()
{
    // Detach every descendant onto a work list first, so that deleting one
    // never walks its own subtree again.
    std::vector<CLibFolder*> pending;
    for (CLibFolder* child = m_firstChild; child; child = child->m_nextSibling)
        pending.push_back(child);
    m_firstChild = nullptr;
    while (!pending.empty()) {
        CLibFolder* folder = pending.back();
        pending.pop_back();
        for (CLibFolder* child = folder->m_firstChild; child; child = child->m_nextSibling)
            pending.push_back(child);
        // The destructor calls DeleteChildren too, so the link must be empty before the delete, or
        // the children already on the work list would be freed twice.
        folder->m_firstChild = nullptr;
        delete folder;
    }
}
