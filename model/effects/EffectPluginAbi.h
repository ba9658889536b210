#pragma once

/* The records that cross the boundary between the program and an effects
 * plug-in loaded at run time. Plain C structs, so that a plug-in built by
 * any compiler reads them; the settings keep the field order of the
 * program's own effect settings record. A plug-in exports
 *
 *   int  CreateEffect(const KvEffectMovie* movie, const KvEffectElement* element, KvEffectOutput* output);
 *   void Uninitialize(KvEffectOutput* output);
 *
 * CreateEffect fills the output (the lists and what they point to belong to
 * the plug-in) and returns non-zero on success; the program copies what it
 * needs and then hands the output back to Uninitialize, which frees it.
 * Ids of timelines and shapes continue from the counters the output carries
 * in, and the counters come back holding the last id used. */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct KvGradientStop
{
    int32_t ratio; /* 0-255 along the gradient */
    int32_t color; /* alpha percent in the top byte over 0x00BBGGRR */
} KvGradientStop;

typedef struct KvGradient
{
    uint8_t mode1;
    uint8_t mode2;
    uint8_t stopCount; /* at most 15 */
    KvGradientStop stops[15];
} KvGradient;

typedef struct KvEffectSettings
{
    int32_t kind;
    int32_t value;
    int32_t p1;
    uint8_t p2;
    int32_t p3;
    uint8_t p4;
    int32_t p5;
    uint8_t p6;
    float p7;
    int32_t p8;
    uint8_t p9;
    int32_t p10;
    int32_t p11;
    const KvGradient* gradient; /* null when the effect has none */
    int32_t p12;
    int32_t p13;
    int32_t p14;
    int32_t p15;
    int32_t p16;
    int32_t p17;
    int32_t p18;
    int32_t p19;
    int32_t p20;
    int32_t p21;
    int32_t p22;
    int32_t p23;
} KvEffectSettings;

typedef struct KvEffectMovie
{
    int32_t stageWidth;
    int32_t stageHeight;
    float frameRate;
} KvEffectMovie;

/* The element the effect is made for, placed without scales, rotation, skew
 * or colour effect: the program places the effect's sprite with the
 * element's own transform. */
typedef struct KvEffectElement
{
    int32_t elementId;
    int32_t refKind; /* what the element shows: 1 shape ... 8 graphic */
    int32_t refId;
    double boundsLeft, boundsTop, boundsRight, boundsBottom; /* relative to the element's origin */
    KvEffectSettings settings;
} KvEffectElement;

enum KvEdgeKind
{
    KvEdgeMoveTo = 0,
    KvEdgeLine = 1,
    KvEdgeCurve = 2
};

typedef struct KvEffectEdge
{
    int32_t kind;       /* KvEdgeKind */
    double x, y;        /* where the edge ends (or the pen moves to) */
    double cx, cy;      /* the control point of a curve */
} KvEffectEdge;

typedef struct KvEffectShape
{
    int32_t id;
    int32_t fillStyleId; /* 0 for no fill */
    int32_t lineStyleId; /* 0 for no line */
    double startX, startY;
    int32_t edgeCount;
    const KvEffectEdge* edges;
} KvEffectShape;

typedef struct KvEffectLineStyle
{
    int32_t id;
    float width;
    int32_t color;
} KvEffectLineStyle;

typedef struct KvEffectFillStyle
{
    int32_t id;
    int32_t type; /* 1 solid; others are not made by effects */
    int32_t color;
} KvEffectFillStyle;

/* One thing shown on a frame of an effect timeline. */
typedef struct KvEffectPlacement
{
    int32_t refKind;
    int32_t refId;
    double scaleX, scaleY;
    double a, b, c, d; /* x' = a·x − c·y, y' = b·x + d·y after the scales */
    double translateX, translateY;
    int32_t colorOn;
    int32_t multipliers[4]; /* red, green, blue, alpha in percent */
    int32_t offsets[4];
} KvEffectPlacement;

typedef struct KvEffectFrame
{
    int32_t placementCount;
    const KvEffectPlacement* placements;
} KvEffectFrame;

/* A movie-clip timeline of one layer, a keyframe per frame. */
typedef struct KvEffectTimeline
{
    int32_t id;
    int32_t frameCount;
    const KvEffectFrame* frames;
} KvEffectTimeline;

typedef struct KvEffectOutput
{
    const KvEffectTimeline* effectTimeline;
    int32_t timelineCount;
    const KvEffectTimeline* timelines;
    int32_t nextTimelineId;
    int32_t shapeCount;
    const KvEffectShape* shapes;
    int32_t nextShapeId;
    int32_t lineStyleCount;
    const KvEffectLineStyle* lineStyles;
    int32_t word; /* the plug-in's own */
    int32_t fillStyleCount;
    const KvEffectFillStyle* fillStyles;
    void* pluginData; /* what Uninitialize frees */
} KvEffectOutput;

typedef int (*KvCreateEffectFn)(const KvEffectMovie* movie, const KvEffectElement* element, KvEffectOutput* output);
typedef void (*KvUninitializeFn)(KvEffectOutput* output);

#ifdef __cplusplus
}
#endif
