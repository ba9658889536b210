#pragma once

// Reference counting for the media-graph objects. An object either counts
// its own references or, like a pin, passes them to the object that owns it
// (its filter), so that a pin keeps its filter alive.

#include "platform/media/Interfaces.h"

#include <atomic>
#include <utility>

class CUnknown
{
public:
    explicit CUnknown(CUnknown* refOwner = nullptr) : m_refOwner(refOwner) {}
    virtual ~CUnknown() = default;
    CUnknown(const CUnknown&) = delete;
    CUnknown& operator=(const CUnknown&) = delete;

    virtual HRESULT NonDelegatingQueryInterface(Iid iid, void** out);
    ULONG NonDelegatingAddRef();
    ULONG NonDelegatingRelease();

private:
    CUnknown* const m_refOwner;
    std::atomic<ULONG> m_refs{0};
};

// Hands out an interface with a reference.
template <class I>
HRESULT GetInterface(I* object, void** out)
{
    if (!out)
        return E_POINTER;
    object->AddRef();
    *out = object;
    return S_OK;
}

// The IUnknown methods of a class derived from CUnknown.
#define KS_DECLARE_IUNKNOWN                                                                        \
    HRESULT QueryInterface(Iid iid, void** out) override { return NonDelegatingQueryInterface(iid, out); } \
    ULONG AddRef() override { return NonDelegatingAddRef(); }                                       \
    ULONG Release() override { return NonDelegatingRelease(); }

// A held reference to an interface.
template <class T>
class ComPtr
{
public:
    ComPtr() = default;
    ComPtr(std::nullptr_t) {}
    // Takes a new reference.
    explicit ComPtr(T* p) : m_p(p)
    {
        if (m_p)
            m_p->AddRef();
    }
    ComPtr(const ComPtr& other) : ComPtr(other.m_p) {}
    ComPtr(ComPtr&& other) noexcept : m_p(std::exchange(other.m_p, nullptr)) {}
    ~ComPtr() { Reset(); }
    ComPtr& operator=(ComPtr other) noexcept
    {
        std::swap(m_p, other.m_p);
        return *this;
    }
    // Adopts a reference that the caller already holds (an out parameter's).
    static ComPtr Attach(T* p)
    {
        ComPtr result;
        result.m_p = p;
        return result;
    }
    void Reset()
    {
        if (T* p = std::exchange(m_p, nullptr))
            p->Release();
    }
    // For out parameters: drops the old reference first.
    T** Out()
    {
        Reset();
        return &m_p;
    }
    T* Detach() { return std::exchange(m_p, nullptr); }
    T* Get() const { return m_p; }
    T* operator->() const { return m_p; }
    explicit operator bool() const { return m_p != nullptr; }

    template <class I>
    ComPtr<I> As(Iid iid) const
    {
        ComPtr<I> result;
        if (m_p)
            m_p->QueryInterface(iid, reinterpret_cast<void**>(result.Out()));
        return result;
    }

private:
    T* m_p = nullptr;
};
