#include "platform/media/Unknown.h"

HRESULT CUnknown::NonDelegatingQueryInterface(Iid, void** out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    return E_NOINTERFACE;
}

ULONG CUnknown::NonDelegatingAddRef()
{
    if (m_refOwner)
        return m_refOwner->NonDelegatingAddRef();
    return ++m_refs;
}

ULONG CUnknown::NonDelegatingRelease()
{
    if (m_refOwner)
        return m_refOwner->NonDelegatingRelease();
    const ULONG left = --m_refs;
    if (left == 0)
        delete this;
    return left;
}
