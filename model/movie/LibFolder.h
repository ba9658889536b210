#pragma once

// A folder of the library tree. The movie owns its root folder and, through
// it, every folder; the tree operations are the movie's.

#include "model/movie/ModelObject.h"
#include "platform/String.h"

#include <cstdint>
#include <memory>

class CLibFolder : public CModelObject
{
public:
    CLibFolder(const CString& name, int id);
    // Copies id, parent id, name and attributes; the links stay empty.
    explicit CLibFolder(const CLibFolder& other);
    ~CLibFolder() override;
    CLibFolder& operator=(const CLibFolder&) = delete;

    std::unique_ptr<CLibFolder> Clone() const { return std::make_unique<CLibFolder>(*this); }
    void Serialize(CArchive& ar, int version) override;

    // Bytes of the shortest record, for checking counts read from a file.
    static constexpr uint32_t MinRecordBytes = 17;

    int GetId() const { return m_id; }
    void SetId(int id) { m_id = id; }
    int GetParentId() const { return m_parentId; }
    void SetParentId(int id) { m_parentId = id; }
    const CString& GetName() const { return m_name; }
    void SetName(const CString& name) { m_name = name; }
    int GetAttribute1() const { return m_attribute1; }
    int GetAttribute2() const { return m_attribute2; }
    void SetAttributes(int attribute1, int attribute2)
    {
        m_attribute1 = attribute1;
        m_attribute2 = attribute2;
    }

    CLibFolder* GetFirstChild() const { return m_firstChild; }
    CLibFolder* GetNextSibling() const { return m_nextSibling; }
    CLibFolder* GetParent() const { return m_parent; }
    void SetParent(CLibFolder* parent) { m_parent = parent; }

    // Links folder (which takes this as parent) as the last child.
    CLibFolder* AppendChild(std::unique_ptr<CLibFolder> folder);
    // Links folder as the child that follows sibling, a child of this one.
    CLibFolder* InsertChildAfter(CLibFolder* sibling, std::unique_ptr<CLibFolder> folder);
    // Unlinks a direct child and hands it back; null when it is not one.
    std::unique_ptr<CLibFolder> RemoveChild(CLibFolder* folder);
    // Deletes every folder below this one, without recursion.
    void DeleteChildren();

private:
    int m_id;
    int m_parentId = 0;
    CString m_name;
    CLibFolder* m_firstChild = nullptr;
    CLibFolder* m_nextSibling = nullptr;
    CLibFolder* m_parent = nullptr;
    int m_attribute1 = 0;
    int m_attribute2 = 0;
};
