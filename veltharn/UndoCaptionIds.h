#pragma once

// The caption ids of the undo steps: the keys of the caption
// library's table and the argument of every AddHistory call. They share
// their numeric range with string-table ids, so no code passes a bare number:
// each id has a name here, with the command that records it.

enum UndoCaptionId : int
{
    UNDO_CAPTION_INITIAL = 0,                // CUntitledDoc::ResetHistory: initial state, no caption
    UNDO_CAPTION_CONVERT_TO_SYMBOL = 191,    // CConvertToSymbolPane::OnOK
    UNDO_CAPTION_DRAW = 192,                 // FinishDrawing, CommitShapeDrag, CDrawingTool::EndDrawing, CDrawingTool::Cancel
    UNDO_CAPTION_PLACE_LIBRARY_ITEM = 193,   // PlaceLibraryItemOnStage, PasteLibraryItems, DuplicateLibraryItems, CLibrary::DropAt, CLibrary::ImportImageFile
    UNDO_CAPTION_TRANSFORM = 194,            // ApplyTransformValues, RunArrangeCommand (align, match size, distribute), CSelectionTool::Release
    UNDO_CAPTION_ADD_ANCHOR_POINT = 195,     // CSelectionTool::Release (a point added to a path)
    UNDO_CAPTION_RESHAPE = 196,              // CSelectionTool::Release (a point or curve dragged)
    UNDO_CAPTION_MOVE_PIVOT = 197,           // CSelectionTool::Release (the pivot dragged)
    UNDO_CAPTION_FILL = 198,                 // SetCurrentFillStyle, CWorkspace::SetCurrentFill, CShape::SendStyle, CShape::OnFillTypeChosen, CPaintTool::Release, CPaintTool::Cancel, CPaintTool::PickColorUnderCursor
    UNDO_CAPTION_NEW_TEXT = 199,             // CStageTextSession::Finish
    UNDO_CAPTION_SHOW_TIMELINE = 200,        // ShowEditedTimeline
    UNDO_CAPTION_CUT_OR_DELETE = 201,        // EditCut, EditDelete
    UNDO_CAPTION_PASTE = 202,                // EditPaste (Paste, Paste in Place)
    UNDO_CAPTION_GROUP = 203,                // ModifyGroup
    UNDO_CAPTION_UNGROUP = 204,              // ModifyBreakApart
    UNDO_CAPTION_MOVE = 205,                 // NudgeSelectedElements, CSelectionTool::Release
    UNDO_CAPTION_INSERT_LAYER = 206,         // InsertRow, PasteLayer
    UNDO_CAPTION_DELETE_LAYER = 207,         // DeleteSelectedLayers, CutLayer
    UNDO_CAPTION_EXPAND_FOLDER = 208,        // ToggleCurrentFolder
    UNDO_CAPTION_MOVE_LAYERS = 209,          // DropSelectedLayers
    UNDO_CAPTION_RENAME_LAYER = 210,         // RenameLayer
    UNDO_CAPTION_LAYER_STATE = 211,          // ClickLayerColumn, ChangeLayerKind (note, mask, masked, guide, guided)
    UNDO_CAPTION_BRING_FORWARD = 212,        // RunArrangeCommand
    UNDO_CAPTION_SEND_BACKWARD = 213,        // RunArrangeCommand
    UNDO_CAPTION_BRING_TO_FRONT = 214,       // RunArrangeCommand
    UNDO_CAPTION_SEND_TO_BACK = 215,         // RunArrangeCommand
    UNDO_CAPTION_LIBRARY_DELETE = 216,       // DeleteLibraryItems, CShape::DeleteBitmap
    UNDO_CAPTION_IMPORT_TO_LIBRARY = 217,    // CLibrary::ImportFiles, CShape::ImportBitmap (and the colour mixer's import button around it)
    UNDO_CAPTION_SYMBOL_TYPE = 218,          // ChangeSymbolKind
    UNDO_CAPTION_NEW_SCENE = 219,            // InsertScene, DuplicateSceneById
    UNDO_CAPTION_REMOVE_SCENE = 220,         // RemoveCurrentScene
    UNDO_CAPTION_RENAME_SCENE = 221,         // RenameCurrentScene
    UNDO_CAPTION_LEAVE_SYMBOL = 222,         // GoToEditPathLevelNamed
    UNDO_CAPTION_NEW_SYMBOL = 223,           // CreateSymbol
    UNDO_CAPTION_REPLACE_SYMBOL = 224,       // CReplaceSymbolPane::OnOK
    UNDO_CAPTION_GO_TO_SCENE = 225,          // SwitchToScene
    UNDO_CAPTION_INSERT_FRAME = 226,         // InsertFrameAtSelection
    UNDO_CAPTION_INSERT_KEYFRAME = 227,      // InsertKeyframeAtSelection
    UNDO_CAPTION_CONVERT_TO_BLANK_KEYFRAME = 228, // ConvertSelectionToBlankKeyframes
    UNDO_CAPTION_CONVERT_TO_KEYFRAME = 229,  // ConvertSelectionToKeyframes
    UNDO_CAPTION_CLEAR_KEYFRAME = 230,       // ClearSelectedKeyframes
    UNDO_CAPTION_INSERT_BLANK_KEYFRAME = 231, // InsertBlankKeyframeAtSelection
    UNDO_CAPTION_CREATE_MOTION_TWEEN = 232,  // CreateSelectionMotionTweens
    UNDO_CAPTION_REMOVE_MOTION_TWEEN = 233,  // RemoveSelectionMotionTweens
    UNDO_CAPTION_MOVE_PLAYHEAD = 234,        // RunPlayheadCommand
    UNDO_CAPTION_LINE = 235,                 // SetCurrentLineStyle, CWorkspace::SetCurrentLine, CShape::SendStyle, CPaintTool::ApplyInkBottle
    UNDO_CAPTION_RENAME_LIBRARY_ITEM = 236,  // RenameLibraryItem
    UNDO_CAPTION_RENAME_LIBRARY_FOLDER = 237, // RenameLibraryFolder
    UNDO_CAPTION_EXPLORER_SELECT = 238,      // GoToExplorerNode
    UNDO_CAPTION_REMOVE_FRAMES = 239,        // RemoveSelectedFrames
    UNDO_CAPTION_FRAME_PROPERTIES = 240,     // ApplyFrameSettings, CFrameLabelEdit::CommitLabel
    UNDO_CAPTION_CUT_FRAMES = 241,           // CutSelectedFrames
    UNDO_CAPTION_PASTE_FRAMES = 242,         // PasteOverSelectedFrames
    UNDO_CAPTION_MOVIE_PROPERTIES = 243,     // SetMovieProperties
    UNDO_CAPTION_LIBRARY_NEW_FOLDER = 244,   // NewLibraryFolder
    UNDO_CAPTION_MOVE_TO_FOLDER = 245,       // MoveLibraryItems
    UNDO_CAPTION_MOVE_FRAMES = 246,          // CTimeLineView::OnLButtonUp
    UNDO_CAPTION_CREATE_EFFECT = 247,        // KeepCreatedEffect
    UNDO_CAPTION_REMOVE_EFFECT = 248,        // RemoveSelectedEffects
    UNDO_CAPTION_EDIT_TEXT = 249,            // CStageTextSession::Finish, ApplyTextPanelToSelectedText, SetTextEmbedding, OfferMissingFontsOfNewText
    UNDO_CAPTION_EDIT_SCRIPT = 250,          // CASTabCtr::WriteScript (a run of typing in one script of the Actions pane)
    UNDO_CAPTION_INSTANCE_NAME = 251,        // SetElementInstanceName
    UNDO_CAPTION_MOVE_SCENE = 252,           // MoveScene
    UNDO_CAPTION_LIBRARY_PROPERTIES = 253,   // CPropertiesPane::OnOK
    UNDO_CAPTION_LIBRARY_LINKAGE = 254,      // SetLibraryItemLinkage
};

// The first and last id of an undoable step.
constexpr int UNDO_CAPTION_FIRST = UNDO_CAPTION_CONVERT_TO_SYMBOL;
constexpr int UNDO_CAPTION_LAST = UNDO_CAPTION_LIBRARY_LINKAGE;
