#pragma once

// What the fill and line tables share: an owned list of styles with ids in
// 1..9999998, the smallest free id for each new style, and the table record.
//
// Every change of the list goes through this class, which keeps an index of
// the ids beside it: finding a style by id and handing out the smallest free
// id do not walk the list, so that a table of many styles (an imported movie)
// fills in time linear in its size. A listed style's id must not change.

#include "model/movie/ModelList.h"
#include "model/movie/ModelObject.h"
#include "platform/Archive.h"
#include "platform/Messages.h"

#include <unordered_map>

template <class Style>
class CStyleTable : public CModelObject
{
public:
    static constexpr int MaxStyleId = 9999998;

    CStyleTable(const CStyleTable&) = delete;
    CStyleTable& operator=(const CStyleTable&) = delete;

    // The first style of the list with that id, as a walk of the list would
    // find it (a damaged file may give two styles one id).
    Style* Find(int id) const
    {
        const auto found = m_byId.find(id);
        return found != m_byId.end() ? found->second : nullptr;
    }
    const Style* GetFirst() const { return m_styles.GetHead(); }
    int GetCount() const { return m_styles.GetCount(); }
    // Every id up to the limit is taken: the next add would show the table's
    // message.
    bool IsFull() const { return SmallestFreeId() == 0; }
    // The id the last find-or-add found or created; 0 when it did neither.
    int GetLastId() const { return m_lastId; }
    void DeleteAll()
    {
        m_styles.DeleteAll();
        m_byId.clear();
        m_freeId = 1;
    }

    // Replaces the styles and the last id by copies of another table's.
    void CopyFrom(const CStyleTable& other)
    {
        DeleteAll();
        m_byId.reserve(other.m_byId.size());
        for (const Style* s = other.GetFirst(); s; s = s->GetNext())
            Take(s->Clone(), false);
        m_lastId = other.m_lastId;
    }

    // The smallest id no style has; 0 when every id up to the limit is taken.
    int SmallestFreeId() const { return m_freeId <= m_maxId ? m_freeId : 0; }

    void Serialize(CArchive& ar, int version) override
    {
        if (ar.IsStoring()) {
            ar.WriteListCount(m_styles.GetCount());
            for (Style* s = m_styles.GetHead(); s; s = s->GetNext())
                s->Serialize(ar, version);
            return;
        }
        DeleteAll();
        const int32_t count = ar.ReadListCount(Style::RecordBytes);
        m_byId.reserve(static_cast<size_t>(count));
        for (int32_t i = 0; i < count; ++i) {
            auto style = std::make_unique<Style>();
            style->Serialize(ar, version);
            Take(std::move(style), false);
        }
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
        Take(std::move(style), atFront);
        return id;
    }

    // The first style, in list order, that pred accepts.
    template <class Pred>
    Style* FindIf(Pred pred) const
    {
        return m_styles.FindIf(pred);
    }

    int m_lastId = 1;

private:
    // Lists the style under the id it has and moves the smallest free id past
    // the ids now taken. Ids are only ever added between two resets, so the
    // free id only grows: the walk past taken ids is linear over the table's
    // life.
    void Take(std::unique_ptr<Style> style, bool atFront)
    {
        Style* listed = atFront ? m_styles.Prepend(std::move(style)) : m_styles.Append(std::move(style));
        // A second style of one id stays behind the first, as in the list;
        // only new styles go to the front, and their ids are free.
        m_byId.emplace(listed->m_id, listed);
        while (m_freeId <= m_maxId && m_byId.contains(m_freeId))
            ++m_freeId;
    }

    CModelList<Style> m_styles;
    std::unordered_map<int, Style*> m_byId;
    // The smallest id in 1..maxId that no style has, maxId + 1 when none.
    int m_freeId = 1;
    int m_maxId;
    UINT m_fullMessageId;
};

// Both absent, or both present with the same content, whatever their ids.
template <class Style>
bool IsSameStyle(const Style* a, const Style* b)
{
    if (!a || !b)
        return !a && !b;
    return a == b || a->IsEqual(*b);
}
