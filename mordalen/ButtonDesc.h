#pragma once

// A button of a movie description: its state records, its compiled event
// handlers and the sounds of its four states.

#include "mordalen/CharacterDesc.h"
#include "mordalen/MatrixDesc.h"
#include "mordalen/SoundInfoDesc.h"
#include "platform/Export.h"

#include <array>
#include <cstdint>
#include <vector>

// Button state flags.
enum ButtonStateFlag : uint8_t
{
    kButtonStateUp = 0x01,
    kButtonStateOver = 0x02,
    kButtonStateDown = 0x04,
    kButtonStateHitTest = 0x08,
};

struct CButtonRecordDesc
{
    CButtonRecordDesc() { m_matrix.m_scaleX = m_matrix.m_scaleY = 1.0f; }

    uint8_t m_stateFlags = 0;
    uint16_t m_characterId = 0;
    uint16_t m_depth = 0;
    CMatrixDesc m_matrix;
    CColorXformDesc m_colorXform;
};

class KESTRAVA_EXPORT CButtonDesc : public CCharacterDesc
{
public:
    CButtonDesc() : CCharacterDesc(kButtonCharacter) {}

    std::vector<CButtonRecordDesc> m_records;
    // ActionScript text of the handlers: filled by FillActionTexts.
    CString m_actionText;
    // Compiled handlers: the BUTTONCONDACTION records (see Mordalen.h).
    CActionBytes m_actionBytes;
    int32_t m_actionSize = 0;
    // Sounds of the states up, over, down, hit; an unused slot has id 0.
    std::array<CSoundInfoDesc, 4> m_stateSounds;
};
