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
// Sub-kinds of the shape button's four shapes, in its kind order (1
// rectangle, 2 rounded rectangle, 3 polygon, 4 star): kind + 1.
constexpr int RectangleToolSubKind = 2;

// Buttons of the tools pane, 1088 to 1103 in a row.
constexpr int TransformToolButton = 1088;
constexpr int FirstToolButton = TransformToolButton;
constexpr int ShapeToolButton = 1093;
constexpr int PaintBucketToolButton = 1097;
constexpr int HandToolButton = 1102;
constexpr int LockToolButton = 1103;

// The tool a tools-pane button selects. The shape button answers the
// rectangle: the pane adds the shape kind it shows. False for the lock
// button and any id that is no tool button.
bool ToolForButton(int buttonId, int* type, int* subKind);

// The stage's plain tool keys and the tools-pane button each presses; the
// shape keys name the shape kind the shape button takes (1 to 4), 0 for
// the others.
struct ToolKey
{
    char key;
    int button;
    int shapeKind;
};
constexpr ToolKey kToolKeys[] = {
    {'V', 1088, 0}, {'A', 1089, 0}, {'N', 1090, 0}, {'Y', 1091, 0}, {'O', 1092, 0},
    {'R', ShapeToolButton, 1}, {'D', ShapeToolButton, 2}, {'L', ShapeToolButton, 3}, {'S', ShapeToolButton, 4},
    {'P', 1094, 0}, {'T', 1095, 0}, {'I', 1096, 0}, {'K', 1097, 0}, {'F', 1098, 0}, {'B', 1099, 0},
    {'Z', 1100, 0}, {'U', 1101, 0}, {'H', HandToolButton, 0}, {'E', LockToolButton, 0},
};
// The entry of a key (an upper-case letter); null when it is no tool key.
const ToolKey* FindToolKey(char key);
// A tools-pane button pressed: on the tools pane where there is one, which
// selects its tool; otherwise the button's tool is selected.
void PressToolsPaneButton(int button);
// A tool key: its button pressed, its shape kind taken by the shape tool,
// or the keep-tool lock turned over.
void PressToolKey(const ToolKey& entry);

// Makes (type, subKind) the current tool: texts leave the selection unless
// the tool edits them, the Reshape tool keeps only shapes selected; the
// stage takes the tool's cursor and the focus. The Eyedropper makes the
// stage pick a colour and return to the previous tool.
void SelectTool(int type, int subKind, bool clearSelection, bool repaint);
void GetToolSettings(int* type, int* subKind, int* param1, int* param2, int* param3);
// Draw As: 0 raw shapes, 1 each new shape wrapped in a graphic symbol.
void SetShapeDrawingMode(int mode);
void SetKeepToolMode(bool keep);
// The E key without a tools pane: turns the workspace's flag over, so the
// stage and the movie take its new value even when a stage made after the
// flag was set still holds the old one.
void ToggleKeepToolMode();
// A movie window became active: the stage and the tools pane's lock take
// the movie's keep-tool flag, and the Transform tool is chosen.
void SyncKeepToolMode();
// Corner radius of the rounded rectangle, sides of the polygon, points of
// the star.
void SetShapeToolParam1(int value);
void SetShapeToolParam2(int value);
void SetShapeToolParam3(int value);
// A new movie starts with no bitmap chosen in the colour mixer and with the
// Transform tool, as if its button were clicked.
void ResetToolsForNewMovie();
// Moves, deletes or adds a ruler guide of the current timeline.
void MoveGuide(int oldX, int oldY, int newX, int newY);
