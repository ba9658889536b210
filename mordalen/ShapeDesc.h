#pragma once

// A vector shape of a movie description: style records, style selections and
// path points, all lengths in twips. Style indexes are 1-based, 0 = none.

#include "mordalen/CharacterDesc.h"
#include "mordalen/MatrixDesc.h"
#include "platform/Export.h"

#include <cstdint>
#include <memory_resource>
#include <utility>
#include <vector>

struct CLineStyleDesc
{
    uint16_t m_width = 0;
    uint8_t m_red = 0;
    uint8_t m_green = 0;
    uint8_t m_blue = 0;
    uint8_t m_alpha = 255;
};
static_assert(sizeof(CLineStyleDesc) == 6);

struct CGradientRecordDesc
{
    uint8_t m_ratio = 0;
    uint8_t m_red = 0;
    uint8_t m_green = 0;
    uint8_t m_blue = 0;
    uint8_t m_alpha = 255;
};
static_assert(sizeof(CGradientRecordDesc) == 5);

// SWF fill types.
enum FillType : uint8_t
{
    kFillSolid = 0x00,
    kFillLinearGradient = 0x10,
    kFillRadialGradient = 0x12,
    kFillRepeatingBitmap = 0x40,
    kFillClippedBitmap = 0x41,
};

// The gradient takes its storage from the record's allocator: in a shape's
// fill array, that of the shape (see CShapeDesc), so that the records of a
// movie's gradients are not freed one list at a time. A record copied or
// moved into another array takes that array's storage.
struct CFillStyleDesc
{
    using allocator_type = std::pmr::polymorphic_allocator<CGradientRecordDesc>;

    CFillStyleDesc() = default;
    explicit CFillStyleDesc(const allocator_type& allocator) : m_gradient(allocator) {}
    CFillStyleDesc(const CFillStyleDesc& other, const allocator_type& allocator) : m_gradient(allocator)
    {
        *this = other;
    }
    CFillStyleDesc(CFillStyleDesc&& other, const allocator_type& allocator) : m_gradient(allocator)
    {
        *this = std::move(other);
    }
    CFillStyleDesc(const CFillStyleDesc&) = default;
    CFillStyleDesc(CFillStyleDesc&&) = default;
    // Assignment keeps the storage of the record assigned to.
    CFillStyleDesc& operator=(const CFillStyleDesc&) = default;
    CFillStyleDesc& operator=(CFillStyleDesc&&) = default;

    uint8_t m_fillType = kFillSolid;
    // Colour of a solid fill; other fills carry 0, 0, 0, 255.
    uint8_t m_red = 0;
    uint8_t m_green = 0;
    uint8_t m_blue = 0;
    uint8_t m_alpha = 255;
    CMatrixDesc m_matrix;          // gradient or bitmap matrix
    // The model gradient's two mode bytes, passed through unchanged.
    uint8_t m_gradientMode1 = 0;
    uint8_t m_gradientMode2 = 0;
    std::pmr::vector<CGradientRecordDesc> m_gradient;   // in stop order
    uint16_t m_bitmapId = 0;       // bitmap character of bitmap fills
};

struct CStyleChangeDesc
{
    uint16_t m_lineStyle = 0;
    uint16_t m_fillStyle0 = 0;
    uint16_t m_fillStyle1 = 0;
};
static_assert(sizeof(CStyleChangeDesc) == 6);

// Path point kinds.
enum PathPointKind : uint8_t
{
    kPointLineTo = 0,    // straight edge to here, or the end of a curve
    kPointMoveTo = 1,
    kPointControl = 4,   // control point of a curve whose end point follows
};

struct CPathPointDesc
{
    int32_t m_x = 0;
    int32_t m_y = 0;
    // 1-based number of the style selection that takes effect here, 0: none.
    uint16_t m_styleChange = 0;
    uint8_t m_kind = kPointLineTo;
    uint8_t m_unused = 0;
};
static_assert(sizeof(CPathPointDesc) == 12);

// The arrays take their storage from the given resource: the reader and the
// builder pass the arena of the description whose dictionary will hold the
// shape, so that a movie of many shapes is freed at once, not array by array.
// Such a shape must not outlive that description; a copy of it takes the
// heap again. The points, the bulk of a shape, may take storage of their
// own, so that an import can free each shape's points once it has converted
// them (the arena is fastest when the description is dropped whole).
class KESTRAVA_EXPORT CShapeDesc : public CCharacterDesc
{
public:
    explicit CShapeDesc(std::pmr::memory_resource* arena = std::pmr::get_default_resource())
        : CShapeDesc(arena, arena)
    {
    }
    CShapeDesc(std::pmr::memory_resource* arena, std::pmr::memory_resource* pointStorage)
        : CCharacterDesc(kShapeCharacter), m_lineStyles(arena), m_fillStyles(arena), m_styleChanges(arena),
          m_points(pointStorage)
    {
    }

    std::pmr::vector<CLineStyleDesc> m_lineStyles;
    std::pmr::vector<CFillStyleDesc> m_fillStyles;
    std::pmr::vector<CStyleChangeDesc> m_styleChanges;
    std::pmr::vector<CPathPointDesc> m_points;
};
