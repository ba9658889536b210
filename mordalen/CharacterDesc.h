#pragma once

// Base of every dictionary record of a movie description. A record's
// character id is its position in the dictionary + 1.

#include "platform/Export.h"
#include "platform/String.h"

#include <cstdlib>
#include <memory>

// The dictionary record kinds.
enum CharacterKind : int
{
    kShapeCharacter = 0,
    kSpriteCharacter = 1,
    kButtonCharacter = 2,
    kTextCharacter = 3,
    kSoundCharacter = 4,
    kBitmapCharacter = 5,
};

// Action byte buffers cross the library boundary as malloc blocks; the record
// that holds one frees it with free.
struct CMallocFree
{
    void operator()(unsigned char* bytes) const { std::free(bytes); }
};
using CActionBytes = std::unique_ptr<unsigned char[], CMallocFree>;

class KESTRAVA_EXPORT CCharacterDesc
{
public:
    explicit CCharacterDesc(int kind) : m_kind(kind) {}

    // The three virtual operations, in slot order.
    virtual int IsSprite() const { return 0; }
    virtual int IsClassSprite() const { return 0; }
    virtual ~CCharacterDesc() = default;

    int m_kind;
    // "1" (export in the first frame) or "0" followed by the linkage
    // identifier; empty when the character is not exported.
    CString m_exportName;

protected:
    // Derived records that clone themselves copy the base.
    CCharacterDesc(const CCharacterDesc&) = default;
    CCharacterDesc& operator=(const CCharacterDesc&) = default;
};
