#pragma once

// The 20 x 20 pictures of the tools pane and the shape fly-out, by their
// index in the pane's image list: 0-4 Transform, Reshape, Line, Pencil,
// Oval; 5 the shape button before a shape was chosen and 6-9 rectangle,
// rounded rectangle, polygon, star; 10-15 Pen, Text, Ink Bottle, Paint
// Bucket, Fill Transform, Eyedropper; 20-23 Zoom In, Zoom Out, Hand, Lock;
// 24 the corner-radius option, 25 the sides option; 26 and 27 Draw As shape
// and graphic symbol. Other indexes give an empty picture.

#include <QPixmap>

namespace ToolIcons {

constexpr int kSize = 20;

enum Index {
    Transform = 0,
    Reshape = 1,
    Line = 2,
    Pencil = 3,
    Oval = 4,
    ShapeButton = 5,
    Rectangle = 6,
    RoundRectangle = 7,
    Polygon = 8,
    Star = 9,
    Pen = 10,
    Text = 11,
    InkBottle = 12,
    PaintBucket = 13,
    FillTransform = 14,
    Eyedropper = 15,
    ZoomIn = 20,
    ZoomOut = 21,
    Hand = 22,
    Lock = 23,
    CornerOption = 24,
    SidesOption = 25,
    DrawAsShape = 26,
    DrawAsGraphic = 27,
};

QPixmap Icon(int index);

} // namespace ToolIcons
