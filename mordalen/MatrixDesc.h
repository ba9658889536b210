#pragma once

// The transform records of a movie description: placement, gradient and
// bitmap matrices and colour transforms.

#include <cstdint>

struct CMatrixDesc
{
    // Decomposition filled by the reader (the builder sets them for radial
    // gradient matrices only); the writer ignores them.
    double m_angleX = 0.0;
    double m_angleY = 0.0;
    double m_scaleFactorX = 0.0;
    double m_scaleFactorY = 0.0;
    // x' = ScaleX·x + RotateSkew1·y + TranslateX,
    // y' = RotateSkew0·x + ScaleY·y + TranslateY; translation in twips.
    float m_scaleX = 0.0f;
    float m_rotateSkew1 = 0.0f;
    float m_scaleY = 0.0f;
    float m_rotateSkew0 = 0.0f;
    int32_t m_translateX = 0;
    int32_t m_translateY = 0;
};
static_assert(sizeof(CMatrixDesc) == 56);

// Whether the two place alike: the decomposition is not compared.
inline bool SameTransform(const CMatrixDesc& a, const CMatrixDesc& b)
{
    return a.m_scaleX == b.m_scaleX && a.m_scaleY == b.m_scaleY && a.m_rotateSkew0 == b.m_rotateSkew0 &&
           a.m_rotateSkew1 == b.m_rotateSkew1 && a.m_translateX == b.m_translateX &&
           a.m_translateY == b.m_translateY;
}

struct CColorXformDesc
{
    // Multipliers, 1.0 = unchanged.
    double m_redMult = 1.0;
    double m_greenMult = 1.0;
    double m_blueMult = 1.0;
    double m_alphaMult = 1.0;
    // Offsets added after the multipliers, in colour units 0-255.
    double m_redAdd = 0.0;
    double m_greenAdd = 0.0;
    double m_blueAdd = 0.0;
    double m_alphaAdd = 0.0;
};
static_assert(sizeof(CColorXformDesc) == 64);
