#pragma once

// Roots of the movie model: every object can be deleted and persisted by its
// owner without knowing its class; library items add type tests.

#include <cstddef>

class CArchive;

// The freed elements, frames and references of each class that a thread
// keeps for the next ones it makes: an undo step frees a whole movie and
// reads the next one into the same blocks while they are warm.
inline constexpr size_t MovieObjectKeepBytes = size_t(128) << 20;

class CModelObject
{
public:
    CModelObject() = default;
    virtual ~CModelObject() = default;
    // Writes or reads the fields in one fixed order; the version is the data
    // version of the file (3 for files this program writes).
    virtual void Serialize(CArchive& ar, int version);

protected:
    CModelObject(const CModelObject&) = default;
    CModelObject& operator=(const CModelObject&) = default;
};

class CLibItem : public CModelObject
{
public:
    virtual bool IsShape() const { return false; }
    virtual bool IsSound() const { return false; }
    virtual bool IsText() const { return false; }
    virtual bool IsBitmap() const { return false; }
    virtual bool IsTimeline() const { return false; }
};
