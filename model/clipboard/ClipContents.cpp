#include "model/clipboard/ClipContents.h"

CElementInst* CClipBundle::FindElement(int elementKind, int id) const
{
    return m_elements.FindIf([&](const CElementInst& e) { return e.RefersTo(elementKind, id); });
}
