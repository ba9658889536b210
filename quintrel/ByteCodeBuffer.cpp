/*
 * Keeps compiled bytes in a vector; GetBytes gives null when it is empty, and SetBytes replaces
 * the contents, so pointers fetched earlier no longer hold.
 */
#include "quintrel/Quintrel.h"

CByteCodeBuffer::CByteCodeBuffer() = default;

CByteCodeBuffer::~CByteCodeBuffer() = default;

unsigned char* CByteCodeBuffer::GetBytes() { return m_bytes.empty() ? nullptr : m_bytes.data(); }

unsigned int CByteCodeBuffer::GetSize() const { return static_cast<unsigned int>(m_bytes.size()); }

void CByteCodeBuffer::SetBytes(std::vector<unsigned char> bytes) { m_bytes = std::move(bytes); }

CCompiledClassInfo::CCompiledClassInfo() = default;

CCompiledClassInfo::~CCompiledClassInfo() = default;
