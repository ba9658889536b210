// The in-between states of a motion tween: every copy on the plain frames of
// a span moves from its start element towards its partner on the next
// keyframe (position, scale, rotation, skew and colour).

#include "model/movie/LayerModel.h"

#include "model/document/ModelStrings.h"
#include "model/geometry/PlaneGeometry.h"
#include "model/movie/TweenPairing.h"
#include "platform/Messages.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kAngleEpsilon = 1e-6;

// The directions and lengths of an element's two axes.
struct AxisAngles
{
    double thetaX, thetaY, lengthX, lengthY;
};

// The angle of an axis from its reference direction: acos of the component
// along it, negated when the other component is below zero. An axis of no
// length has angle 0.
double AxisAngle(double along, double across, double length)
{
    if (length == 0)
        return 0.0;
    const double angle = std::acos(std::clamp(along / length, -1.0, 1.0));
    return across < -kAngleEpsilon ? -angle : angle;
}

AxisAngles GetAxisAngles(const CElementInst& e)
{
    const double ux = e.m_a * e.m_scaleX, uy = e.m_b * e.m_scaleX;
    const double vx = -e.m_c * e.m_scaleY, vy = e.m_d * e.m_scaleY;
    AxisAngles r;
    r.lengthX = std::hypot(ux, uy);
    r.lengthY = std::hypot(vx, vy);
    r.thetaX = AxisAngle(ux, uy, r.lengthX);
    r.thetaY = AxisAngle(vy, vx, r.lengthY);
    return r;
}

double Lerp(double from, double to, double f)
{
    return from + f * (to - from);
}

bool HasPivot(const CElementInst& e)
{
    return std::fabs(e.m_transformPointX) > kAngleEpsilon || std::fabs(e.m_transformPointY) > kAngleEpsilon;
}

// The copy's position at step i: the start's (move mode None), the guide's
// sample, or the eased way between the two pivots.
void MoveCopy(const CFrameModel& k, const CElementInst& s, const CElementInst& t, CElementInst& c, int i, int n,
              const double* guideX, const double* guideY)
{
    if (k.m_moveMode == 0) {
        c.m_translateX = s.m_translateX;
        c.m_translateY = s.m_translateY;
    } else if (guideX) {
        c.m_translateX = guideX[i];
        c.m_translateY = guideY[i];
        c.m_guidePointX = guideX[i] + s.m_transformPointX;
        c.m_guidePointY = guideY[i] + s.m_transformPointY;
    } else {
        const double f = EasedTweenFraction(i, n, k.m_moveEase * 0.01);
        const CPointD from = s.MapPoint(s.m_transformPointX, s.m_transformPointY);
        const CPointD to = t.MapPoint(t.m_transformPointX, t.m_transformPointY);
        double ox = s.m_transformPointX, oy = s.m_transformPointY;
        s.MapVector(&ox, &oy);
        c.m_translateX = Lerp(from.x, to.x, f) - ox;
        c.m_translateY = Lerp(from.y, to.y, f) - oy;
    }
}

// The colour transform at step i, when either end has one; values are
// truncated toward zero.
void BlendColor(const CFrameModel& k, const CElementInst& s, const CElementInst& t, CElementInst& c, int i, int n)
{
    if (!s.m_colorEffectOn && !t.m_colorEffectOn)
        return;
    const double f = EasedTweenFraction(i, n, k.m_colorEase * 0.01);
    const auto from = CColorValues::Channels(s.m_color);
    const auto to = CColorValues::Channels(t.m_color);
    const auto into = CColorValues::Channels(c.m_color);
    for (size_t ch = 0; ch < into.size(); ++ch)
        *into[ch] = int(Lerp(*from[ch], *to[ch], f));
    c.m_colorEffectOn = 1;
}

} // namespace

void CLayerModel::InterpolateTween(CFrameModel* k, CFrameModel* e, int n)
{
    if (!k || !e || n < 3)
        return;
    std::vector<double> xs, ys;
    try {
        xs.resize(n);
        ys.resize(n);
    } catch (const std::bad_alloc&) {
        ShowStringMessage(MB_ICONERROR, IDS_TWEEN_OUT_OF_MEMORY);
        return;
    }
    // The plain frames hold the copies of k's elements made just before, in
    // k's order: the copy of s is the one at s's position, and each frame's
    // cursor moves on with s. (The partner rule would give two start
    // elements copied from one element the same copy.)
    std::vector<CElementInst*> copies;
    for (CFrameModel* p = k->GetNext(); p && p != e && int(copies.size()) < n - 2; p = p->GetNext())
        copies.push_back(p->GetElements().GetHead());
    for (const CElementInst* s = k->GetElements().GetHead(); s; s = s->GetNext()) {
        const CElementInst* t = FindTweenPartner(*s, e->GetElements());
        const bool onGuide = t && s->IsGuideAttached() && FollowGuidePath(*s, *t, n, xs.data(), ys.data());
        for (size_t frame = 0; frame < copies.size(); ++frame) {
            CElementInst* c = copies[frame];
            if (!c)
                continue;
            copies[frame] = c->GetNext();
            if (!t)
                continue;
            const int i = int(frame) + 1;
            MoveCopy(*k, *s, *t, *c, i, n, onGuide ? xs.data() : nullptr, ys.data());
            // A keyframe made of the in-between walks on from the guide
            // frame it stands on, as one dropped there does, where that
            // frame shows the path walked.
            if (onGuide && k->m_moveMode != 0)
                AttachToGuideFrame(*c, c->m_frameNumber, true);
            InterpolateElement(*s, *t, *c, i, n, k->m_scaleMode, k->m_scaleEase, k->m_rotateMode, k->m_rotateEase,
                               k->m_rotations, k->m_moveMode, k->m_moveEase);
            BlendColor(*k, *s, *t, *c, i, n);
            c->InvalidateDisplayItem();
        }
    }
}

void CLayerModel::InterpolateElement(const CElementInst& s, const CElementInst& t, CElementInst& c, int i, int n,
                                     int scaleMode, int scaleEase, int rotateMode, int rotateEase, int rotations,
                                     int moveMode, int moveEase) const
{
    const double fs = EasedTweenFraction(i, n, scaleEase * 0.01);
    const double fr = EasedTweenFraction(i, n, rotateEase * 0.01);
    const AxisAngles from = GetAxisAngles(s);
    AxisAngles to = GetAxisAngles(t);
    double thetaX = from.thetaX, thetaY = from.thetaY;
    if (rotateMode == 0) {
        c.m_b = s.m_b;
        c.m_c = s.m_c;
    } else {
        const double turns = rotations * kTwoPi;
        if (rotateMode == 2)
            to.thetaX += turns, to.thetaY -= turns;
        else if (rotateMode == 3)
            to.thetaX -= turns, to.thetaY += turns;
        thetaX = Lerp(from.thetaX, to.thetaX, fr);
        thetaY = Lerp(from.thetaY, to.thetaY, fr);
        c.m_b = std::tan(thetaX);
        c.m_c = -std::tan(thetaY);
    }
    const double lengthX = scaleMode == 1 ? Lerp(from.lengthX, to.lengthX, fs) : from.lengthX;
    const double lengthY = scaleMode == 1 ? Lerp(from.lengthY, to.lengthY, fs) : from.lengthY;
    c.m_scaleX = std::cos(thetaX) * lengthX;
    c.m_scaleY = std::cos(thetaY) * lengthY;
    // The axes are Lx·(cos θx, sin θx) and Ly·(sin θy, cos θy) only with
    // a = d = 1; a start matrix with other values would distort them.
    c.m_a = c.m_d = 1.0;
    c.m_matrixOn = 1;

    // A guided layer's elements keep the positions their guide gave them.
    if (m_guideId != 0)
        return;
    const bool samePivot = std::fabs(s.m_transformPointX - t.m_transformPointX) < 0.00001
        && std::fabs(s.m_transformPointY - t.m_transformPointY) < 0.00001;
    if (HasPivot(s) && samePivot) {
        // The pivot follows its own path exactly, whatever the matrix does.
        const double fm = EasedTweenFraction(i, n, moveEase * 0.01);
        CPointD p = s.MapPoint(s.m_transformPointX, s.m_transformPointY);
        if (moveMode == 1) {
            const CPointD end = t.MapPoint(s.m_transformPointX, s.m_transformPointY);
            p = CPointD(Lerp(p.x, end.x, fm), Lerp(p.y, end.y, fm));
        }
        double ox = s.m_transformPointX, oy = s.m_transformPointY;
        c.MapVector(&ox, &oy);
        c.m_translateX = p.x - ox;
        c.m_translateY = p.y - oy;
    } else if (moveMode == 0) {
        c.m_translateX = s.m_translateX;
    }
}
