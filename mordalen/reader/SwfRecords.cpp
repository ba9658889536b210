#include "mordalen/reader/SwfRecords.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double kDegreesPerRadian = 180.0 / std::numbers::pi;

// The direction of (x, y) in degrees, in (-180, 180].
double AxisAngle(double y, double x)
{
    if (y == 0)
        return x < 0 ? 180.0 : 0.0;   // most matrices neither rotate nor skew
    return std::atan2(y, x) * kDegreesPerRadian;
}

// The length of the axis (along, across); the square root only where the
// axis turns (most matrices do not), and sqrt(a * a) is |a| exactly for the
// float values a matrix holds.
double ScaleFactor(double along, double across)
{
    if (std::fabs(along) < 1e-6)
        return std::fabs(across);
    return across == 0 ? std::fabs(along) : std::sqrt(along * along + across * across);
}

// Fills the four leading doubles of a matrix record from its SWF values.
void Decompose(CMatrixDesc& m)
{
    double a = m.m_scaleX, b = m.m_rotateSkew0, c = m.m_rotateSkew1, d = m.m_scaleY;
    m.m_scaleFactorX = ScaleFactor(a, b);
    m.m_scaleFactorY = ScaleFactor(d, c);
    m.m_angleX = AxisAngle(b, a);
    m.m_angleY = AxisAngle(-c, d);
}

} // namespace

CSwfRect ReadRect(CSwfStream& stream)
{
    stream.AlignBits();
    int bits = static_cast<int>(stream.ReadUBits(5));
    CSwfRect rect;
    rect.m_xMin = stream.ReadSBits(bits);
    rect.m_xMax = stream.ReadSBits(bits);
    rect.m_yMin = stream.ReadSBits(bits);
    rect.m_yMax = stream.ReadSBits(bits);
    stream.AlignBits();
    return rect;
}

CSwfColor ReadRgb(CSwfStream& stream)
{
    const uint8_t* b = stream.ReadBytes(3);
    return CSwfColor{b[0], b[1], b[2], 255};
}

CSwfColor ReadRgba(CSwfStream& stream)
{
    const uint8_t* b = stream.ReadBytes(4);
    return CSwfColor{b[0], b[1], b[2], b[3]};
}

CMatrixDesc IdentityMatrix()
{
    CMatrixDesc m;
    m.m_scaleX = m.m_scaleY = 1.0f;
    Decompose(m);
    return m;
}

CMatrixDesc ReadMatrix(CSwfStream& stream)
{
    stream.AlignBits();
    CMatrixDesc m;
    m.m_scaleX = m.m_scaleY = 1.0f;
    if (stream.ReadFlag()) {
        int bits = static_cast<int>(stream.ReadUBits(5));
        m.m_scaleX = static_cast<float>(stream.ReadFBits(bits));
        m.m_scaleY = static_cast<float>(stream.ReadFBits(bits));
    }
    if (stream.ReadFlag()) {
        int bits = static_cast<int>(stream.ReadUBits(5));
        m.m_rotateSkew0 = static_cast<float>(stream.ReadFBits(bits));
        m.m_rotateSkew1 = static_cast<float>(stream.ReadFBits(bits));
    }
    int bits = static_cast<int>(stream.ReadUBits(5));
    m.m_translateX = stream.ReadSBits(bits);
    m.m_translateY = stream.ReadSBits(bits);
    stream.AlignBits();
    Decompose(m);
    return m;
}

CColorXformDesc ReadColorXform(CSwfStream& stream, bool withAlpha)
{
    stream.AlignBits();
    CColorXformDesc x;
    bool hasAdd = stream.ReadFlag();
    bool hasMult = stream.ReadFlag();
    int bits = static_cast<int>(stream.ReadUBits(4));
    if (hasMult) {
        x.m_redMult = stream.ReadSBits(bits) / 256.0;
        x.m_greenMult = stream.ReadSBits(bits) / 256.0;
        x.m_blueMult = stream.ReadSBits(bits) / 256.0;
        if (withAlpha)
            x.m_alphaMult = stream.ReadSBits(bits) / 256.0;
    }
    if (hasAdd) {
        x.m_redAdd = stream.ReadSBits(bits);
        x.m_greenAdd = stream.ReadSBits(bits);
        x.m_blueAdd = stream.ReadSBits(bits);
        if (withAlpha)
            x.m_alphaAdd = stream.ReadSBits(bits);
    }
    stream.AlignBits();
    return x;
}

void SkipFilterList(CSwfStream& stream)
{
    int count = stream.ReadU8();
    for (int i = 0; i < count; ++i) {
        switch (stream.ReadU8()) {
        case 0: stream.Skip(23); break;   // drop shadow
        case 1: stream.Skip(9); break;    // blur
        case 2: stream.Skip(15); break;   // glow
        case 3: stream.Skip(27); break;   // bevel
        case 4:                            // gradient glow
        case 7: {                          // gradient bevel
            size_t colors = stream.ReadU8();
            stream.Skip(colors * 5 + 19);
            break;
        }
        case 5: {                          // convolution
            size_t columns = stream.ReadU8();
            size_t rows = stream.ReadU8();
            stream.Skip(8 + columns * rows * 4 + 4 + 1);
            break;
        }
        case 6: stream.Skip(80); break;   // colour matrix
        default: CSwfStream::Fail("unknown filter type");
        }
    }
}
