#pragma once

// A fill: none, solid, linear or radial gradient, or bitmap. Colours hold the
// alpha percent in the top byte over a COLORREF.

#include "model/movie/GradientDef.h"

#include <memory>

class CFillStyle : public CModelObject
{
public:
    enum Type { None = 0, Solid = 1, LinearGradient = 2, RadialGradient = 3, Bitmap = 4 };

    // Bytes of the record: four ints, twelve floats and the gradient.
    static constexpr uint32_t RecordBytes = 16 + 48 + CGradientDef::RecordBytes;

    CFillStyle() = default;
    CFillStyle(const CFillStyle&) = delete;
    CFillStyle& operator=(const CFillStyle&) = delete;

    void CopyFrom(const CFillStyle& other);
    void CopyTo(CFillStyle& target) const { target.CopyFrom(*this); }
    std::unique_ptr<CFillStyle> Clone() const;
    bool IsEqual(const CFillStyle& other) const;
    // A bitmap fill of that bitmap, tiled (negative id) or fitted.
    bool UsesBitmap(int bitmapId) const;
    // Fills count colours along the gradient (count is its length in pixels).
    void BuildColorRamp(int* colors, int count) const;

    CFillStyle* GetNext() const { return m_next; }

    void Serialize(CArchive& ar, int version) override;

    int m_id = 0;
    int m_type = None;
    int m_color = 0x00FFFFFF;
    float m_gradientValues[6] = {};
    CGradientDef m_gradient;
    // Negative: the bitmap tiled at its own size; positive: fitted to the shape.
    int m_bitmapId = 0;
    float m_bitmapValues[6] = {};

private:
    template <class T>
    friend class CModelList;
    CFillStyle* m_next = nullptr;
};
