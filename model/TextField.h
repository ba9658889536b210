#pragma once

// A text object of the movie. For now only its id and its characters; the
// layout, the glyphs and their outlines come with the text model.

#include "model/ModelObject.h"
#include "platform/String.h"

#include <cstdint>

class CTextField : public CLibItem
{
public:
    static constexpr uint32_t MinRecordBytes = 5;

    CTextField() = default;
    CTextField(const CTextField&) = delete;
    CTextField& operator=(const CTextField&) = delete;

    bool IsText() const override { return true; }
    CTextField* Clone() const;
    void Serialize(CArchive& ar, int version) override;

    CTextField* GetNext() const { return m_next; }

    int m_id = 0;
    CString m_text;

private:
    template <class T>
    friend class CModelList;
    CTextField* m_next = nullptr;
};
