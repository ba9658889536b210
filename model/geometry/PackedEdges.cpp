#include "model/geometry/PackedEdges.h"

#include "model/movie/BlockPool.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

// A small import keeps little; a large one fills huge pages, which come in
// one fault each.
constexpr size_t kFirstChunk = 4096;
constexpr size_t kLargestChunk = HugePageChunkBytes;

std::shared_ptr<uint8_t[]> NewChunk(size_t size)
{
    if (size == kLargestChunk)
        return {static_cast<uint8_t*>(MapHugePageChunk()), UnmapHugePageChunk};
    return std::shared_ptr<uint8_t[]>(new uint8_t[size]);
}

// The kind byte of an edge.
enum : uint8_t { kHorizontalLine, kVerticalLine, kSlopedLine, kCurve, kMoveTo };

// The straight, axis-aligned and vertical flags of each kind.
constexpr uint8_t kFlags[][3] = {
    {1, 1, 0},
    {1, 1, 1},
    {1, 0, 1},
    {0, 0, 1},
    {CShapeEdge::MoveToFlag, CShapeEdge::MoveToFlag, CShapeEdge::MoveToFlag},
};

double Pixels(int32_t twips)
{
    return twips * kPackedEdgeUnit;
}

// The difference of two 32-bit numbers needs 33 bits: zigzag, 34, five
// bytes of seven bits at the most.
uint8_t* PutDelta(uint8_t* at, int32_t from, int32_t to)
{
    const int64_t delta = int64_t(to) - int64_t(from);
    uint64_t zigzag = (uint64_t(delta) << 1) ^ uint64_t(delta >> 63);
    while (zigzag >= 0x80) {
        *at++ = uint8_t(zigzag | 0x80);
        zigzag >>= 7;
    }
    *at++ = uint8_t(zigzag);
    return at;
}

// A kind byte and four deltas.
constexpr size_t kLongestEdge = 1 + 4 * 5;

} // namespace

void CPackedEdgesWriter::Start(int32_t startX, int32_t startY)
{
    m_size = 0;
    m_count = 0;
    m_x = m_startX = startX;
    m_y = m_startY = startY;
}

uint8_t* CPackedEdgesWriter::BeginEdge(uint8_t kind)
{
    if (m_size + kLongestEdge > m_bytes.size())
        m_bytes.resize(std::max(m_bytes.size() * 2, m_size + kLongestEdge));
    uint8_t* at = m_bytes.data() + m_size;
    *at++ = kind;
    ++m_count;
    return at;
}

void CPackedEdgesWriter::EndEdge(const uint8_t* end, int32_t x, int32_t y)
{
    m_size = size_t(end - m_bytes.data());
    m_x = x;
    m_y = y;
}

void CPackedEdgesWriter::Line(int32_t x, int32_t y)
{
    // As CShapeEdge::NewLine decides, on the same points in pixels.
    const bool horizontal = y == m_y;
    uint8_t* at = BeginEdge(horizontal ? kHorizontalLine : x == m_x ? kVerticalLine : kSlopedLine);
    at = PutDelta(at, m_x, x);
    at = PutDelta(at, m_y, y);
    EndEdge(at, x, y);
}

void CPackedEdgesWriter::Curve(int32_t controlX, int32_t controlY, int32_t x, int32_t y)
{
    uint8_t* at = BeginEdge(kCurve);
    at = PutDelta(at, m_x, controlX);
    at = PutDelta(at, m_y, controlY);
    at = PutDelta(at, controlX, x);
    at = PutDelta(at, controlY, y);
    EndEdge(at, x, y);
}

void CPackedEdgesWriter::MoveTo(int32_t x, int32_t y)
{
    uint8_t* at = BeginEdge(kMoveTo);
    at = PutDelta(at, m_x, x);
    at = PutDelta(at, m_y, y);
    EndEdge(at, x, y);
}

std::shared_ptr<const CPackedEdges> CPackedEdgesWriter::Finish()
{
    if (m_count == 0)
        return nullptr;
    // Headers stay aligned: each takes the bytes after it up to a multiple
    // of its alignment.
    constexpr size_t kAlign = alignof(CPackedEdges);
    const size_t need = sizeof(CPackedEdges) + (m_size + kAlign - 1) / kAlign * kAlign;
    if (m_chunkUsed + need > m_chunkSize) {
        // Chunks grow with the import, so that a small one keeps little.
        m_chunkSize = std::max(need, std::min(m_chunkSize ? m_chunkSize * 2 : kFirstChunk, kLargestChunk));
        m_chunk = NewChunk(m_chunkSize);
        m_chunkUsed = 0;
    }
    auto* edges = new (m_chunk.get() + m_chunkUsed) CPackedEdges{m_count, m_startX, m_startY};
    std::memcpy(edges + 1, m_bytes.data(), m_size);
    m_chunkUsed += need;
    Start(m_startX, m_startY);
    return std::shared_ptr<const CPackedEdges>(m_chunk, edges);
}

CPackedEdgesReader::CPackedEdgesReader(const CPackedEdges* edges)
{
    if (!edges)
        return;
    m_at = edges->Bytes();
    m_left = edges->count;
    m_x = edges->startX;
    m_y = edges->startY;
}

int32_t CPackedEdgesReader::Delta(int32_t from)
{
    uint64_t zigzag = 0;
    for (int shift = 0;; shift += 7) {
        const uint8_t byte = *m_at++;
        zigzag |= uint64_t(byte & 0x7F) << shift;
        if (byte < 0x80)
            break;
    }
    const int64_t delta = int64_t(zigzag >> 1) ^ -int64_t(zigzag & 1);
    return int32_t(int64_t(from) + delta);
}

bool CPackedEdgesReader::Next(CShapeEdge& edge)
{
    if (m_left == 0)
        return false;
    --m_left;
    const uint8_t kind = *m_at++;
    edge.m_straight = kFlags[kind][0];
    edge.m_axisAligned = kFlags[kind][1];
    edge.m_vertical = kFlags[kind][2];
    if (kind == kCurve) {
        const int32_t controlX = Delta(m_x);
        const int32_t controlY = Delta(m_y);
        m_x = Delta(controlX);
        m_y = Delta(controlY);
        edge.m_control = CPointD(Pixels(controlX), Pixels(controlY));
        edge.m_anchor = CPointD(Pixels(m_x), Pixels(m_y));
        return true;
    }
    m_x = Delta(m_x);
    m_y = Delta(m_y);
    edge.m_control = edge.m_anchor = CPointD(Pixels(m_x), Pixels(m_y));
    return true;
}
