#pragma once

// What the fill and line tables share: an owned list of styles with ids in
// 1..9999998, the smallest free id for each new style, and the table record.

#include "model/movie/ModelList.h"
#include "model/movie/ModelObject.h"
#include "platform/Archive.h"
#include "platform/Messages.h"

#include <vector>

template <class Style>
class CStyleTable : public CModelObject
{
public:
    static constexpr int MaxStyleId = 9999998;

    CStyleTable(const CStyleTable&) = delete;
    CStyleTable& operator=(const CStyleTable&) = delete;

    Style* Find(int id) const
    {
        return m_styles.FindIf([id](const Style& s) { return s.m_id == id; });
    }
    Style* GetFirst() const { return m_styles.GetHead(); }
    int GetCount() const { return m_styles.GetCount(); }
    // Every id up to the limit is taken: the next add would show the table's
    // message. Ids are never removed, so the count tells.
    bool IsFull() const { return m_styles.GetCount() >= m_maxId; }
    // The id the last find-or-add found or created; 0 when it did neither.
    int GetLastId() const { return m_lastId; }
    void DeleteAll() { m_styles.DeleteAll(); }

    // Replaces the styles and the last id by copies of another table's.
    void CopyFrom(const CStyleTable& other)
    {
        m_styles.DeleteAll();
        for (const Style* s = other.GetFirst(); s; s = s->GetNext())
            m_styles.Append(s->Clone());
        m_lastId = other.m_lastId;
    }

    // The smallest id no style has; 0 when every id up to the limit is taken.
    int SmallestFreeId() const
    {
        // The answer is at most count + 1, so only ids up to there matter.
        const int limit = std::min(m_styles.GetCount() + 1, m_maxId);
        std::vector<bool> taken(static_cast<size_t>(limit) + 1);
        for (const Style* s = m_styles.GetHead(); s; s = s->GetNext())
            if (s->m_id >= 1 && s->m_id <= limit)
                taken[static_cast<size_t>(s->m_id)] = true;
        for (int id = 1; id <= limit; ++id)
            if (!taken[static_cast<size_t>(id)])
                return id;
        return 0;
    }

    void Serialize(CArchive& ar, int version) override
    {
        if (ar.IsStoring()) {
            ar.WriteListCount(m_styles.GetCount());
            for (Style* s = m_styles.GetHead(); s; s = s->GetNext())
                s->Serialize(ar, version);
            return;
        }
        m_styles.DeleteAll();
        const int32_t count = ar.ReadListCount(Style::RecordBytes);
        for (int32_t i = 0; i < count; ++i)
            m_styles.Append(std::make_unique<Style>())->Serialize(ar, version);
    }

protected:
    // maxId is the highest id the table hands out; tests use a small one.
    CStyleTable(int maxId, UINT fullMessageId) : m_maxId(maxId), m_fullMessageId(fullMessageId) {}

    // Gives the style the smallest free id and takes it in, at the front or
    // the end. A full table shows its message, drops the style and answers
    // 1, so that the caller uses the first style.
    int Insert(std::unique_ptr<Style> style, bool atFront)
    {
        const int id = SmallestFreeId();
        if (id == 0) {
            AfxMessageBox(m_fullMessageId, MB_OK);
            return 1;
        }
        style->m_id = id;
        if (atFront)
            m_styles.Prepend(std::move(style));
        else
            m_styles.Append(std::move(style));
        return id;
    }

    CModelList<Style> m_styles;
    int m_lastId = 1;

private:
    int m_maxId;
    UINT m_fullMessageId;
};
