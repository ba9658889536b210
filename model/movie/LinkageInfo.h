#pragma once

// Linkage of a library item: none, export or import for runtime sharing.

#include "model/movie/ModelObject.h"
#include "platform/String.h"

class CLinkageInfo : public CModelObject
{
public:
    enum Kind { None = 0, Export = 1, Import = 2 };

    // Bytes of the shortest record: two ints and three empty strings.
    static constexpr unsigned MinRecordBytes = 11;

    CLinkageInfo() = default;
    CLinkageInfo(const CLinkageInfo&) = default;
    CLinkageInfo& operator=(const CLinkageInfo&) = default;

    void Set(int kind, const CString& identifier, const CString& url, const CString& className, int exportInFirstFrame);
    void SetClassName(const CString& className) { m_className = className; }
    // The name an imported SWF gave the item: its first character tells
    // whether it is exported in the first frame, the rest is the identifier.
    void SetFromImportName(const CString& name);

    int GetKind() const { return m_kind; }
    int GetExportInFirstFrame() const { return m_exportInFirstFrame; }
    CString GetIdentifier() const { return m_identifier; }
    CString GetUrl() const { return m_url; }
    CString GetClassName() const { return m_className; }

    bool IsEqual(const CLinkageInfo& other) const
    {
        return m_kind == other.m_kind && m_exportInFirstFrame == other.m_exportInFirstFrame
            && m_identifier == other.m_identifier && m_className == other.m_className && m_url == other.m_url;
    }
    void Serialize(CArchive& ar, int version) override;

private:
    int m_kind = None;
    int m_exportInFirstFrame = 0;
    CString m_identifier;
    CString m_className;
    CString m_url;
};
