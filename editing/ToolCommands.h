#pragma once

// The current tool and its options. The workspace holds them, with a copy in
// the current movie so that a movie reopens with the tool it was saved with;
// the stage mirrors the keep-tool flag and the Draw As mode.

// Tool types; drawing tools (type 3) tell their kind by the sub-kind.
enum ToolType {
    ToolTransform = 1,
    ToolReshape = 2,
    ToolDrawing = 3,
    ToolInkBottle = 16,
    ToolPaintBucket = 32,
    ToolFillTransform = 48,
    ToolZoomOut = 128,
    ToolZoomIn = 144,
    ToolHand = 160,
    ToolEyedropper = 192,
};

// The sub-kind of the Text tool.
constexpr int TextToolSubKind = 10;
// The Transform tool's button in the tools pane.
constexpr int TransformToolButton = 1088;
constexpr int PaintBucketToolButton = 1097;
constexpr int KeepToolButton = 1103;

// A tools-pane button, the tool it selects and the plain key that presses
// it. The shape button (1093) selects the rectangle and its fly-out the
// other shapes, each with its own key; the keep-tool button selects none.
struct ToolButtonEntry
{
    int button;
    int type;
    int subKind;
    char key;
};
constexpr ToolButtonEntry kToolButtons[] = {
    {1088, ToolTransform, 0, 'V'},   {1089, ToolReshape, 0, 'A'},      {1090, ToolDrawing, 1, 'N'},
    {1093, ToolDrawing, 2, 'R'},     {1093, ToolDrawing, 3, 'D'},      {1093, ToolDrawing, 4, 'L'},
    {1093, ToolDrawing, 5, 'S'},     {1091, ToolDrawing, 6, 'Y'},      {1094, ToolDrawing, 7, 'P'},
    {1092, ToolDrawing, 8, 'O'},     {1095, ToolDrawing, 10, 'T'},     {1096, ToolInkBottle, 0, 'I'},
    {1097, ToolPaintBucket, 0, 'K'}, {1098, ToolFillTransform, 0, 'F'}, {1101, ToolZoomOut, 0, 'U'},
    {1100, ToolZoomIn, 0, 'Z'},      {1102, ToolHand, 0, 'H'},         {1099, ToolEyedropper, 0, 'B'},
    {KeepToolButton, 0, 0, 'E'},
};
// The entry of a button (its first, for the shape button) or of a key;
// null when none.
const ToolButtonEntry* FindToolButton(int button);
const ToolButtonEntry* FindToolKey(char key);

// Makes (type, subKind) the current tool: texts leave the selection unless
// the tool edits them, the Reshape tool keeps only shapes selected; the
// stage takes the tool's cursor and the focus. The Eyedropper makes the
// stage pick a colour and return to the previous tool.
void SelectTool(int type, int subKind, bool clearSelection, bool repaint);
void GetToolSettings(int* type, int* subKind, int* param1, int* param2, int* param3);
// Draw As: 0 raw shapes, 1 each new shape wrapped in a graphic symbol.
void SetShapeDrawingMode(int mode);
void SetKeepToolMode(bool keep);
// Corner radius of the rounded rectangle, sides of the polygon, points of
// the star.
void SetShapeToolParam1(int value);
void SetShapeToolParam2(int value);
void SetShapeToolParam3(int value);
// A new movie starts with the Transform tool, as if its button were clicked.
void ResetToolsForNewMovie();
// Moves, deletes or adds a ruler guide of the current timeline.
void MoveGuide(int oldX, int oldY, int newX, int newY);
