#pragma once

// The caption ids of the undo steps: the keys of the caption
// library's table and the argument of every AddHistory call. They share
// their numeric range with string-table ids, so no code passes a bare number:
// each id has a name here, with the command that records it.

enum UndoCaptionId : int
{
    UNDO_CAPTION_INITIAL = 0,                // CUntitledDoc::ResetHistory: initial state, no caption
    UNDO_CAPTION_CONVERT_TO_SYMBOL = 191,    // CConvertToSymbolPane::OnOK
    UNDO_CAPTION_DRAW = 192,                 // CDrawView::FinishDrag, OnLButtonDblClk, FinishPenPath
    UNDO_CAPTION_PLACE_LIBRARY_ITEM = 193,   // PlaceLibraryItemOnStage, CLibrary::OnPaste, CLibrary::OnDuplicate
    UNDO_CAPTION_TRANSFORM = 194,            // ApplyTransformValues, CLayout::OnAlign*, CUntitledFrame::OnSameWidth, CDrawView::FinishDrag
    UNDO_CAPTION_ADD_ANCHOR_POINT = 195,     // CDrawView::FinishDrag (reshape tool adds a point)
    UNDO_CAPTION_RESHAPE = 196,              // CDrawView::FinishDrag (reshape tool drags a point or curve)
    UNDO_CAPTION_MOVE_PIVOT = 197,           // CDrawView::FinishDrag
    UNDO_CAPTION_FILL = 198,                 // CDrawView::FinishDrag, CWorkspace::SetCurrentFill
    UNDO_CAPTION_NEW_TEXT = 199,             // CDrawView::EndTextEditing
    UNDO_CAPTION_SHOW_TIMELINE = 200,        // CDrawView::ShowTimeline
    UNDO_CAPTION_CUT_OR_DELETE = 201,        // CDrawView::OnEditCut, CDrawView::OnEditDelete
    UNDO_CAPTION_PASTE = 202,                // CDrawView::OnEditPaste, CDrawView::OnEditPasteInPlace
    UNDO_CAPTION_GROUP = 203,                // CDrawView::OnModifyGroup
    UNDO_CAPTION_UNGROUP = 204,              // CDrawView::OnModifyUngroup, CDrawView::OnModifyBreakApart
    UNDO_CAPTION_MOVE = 205,                 // CDrawView::NudgeSelection, CDrawView::FinishDrag
    UNDO_CAPTION_INSERT_LAYER = 206,         // CLayerView::OnInsertLayer, OnInsertFolder, OnPasteLayer
    UNDO_CAPTION_DELETE_LAYER = 207,         // CLayerView::OnDeleteLayer, OnDeleteFolder, OnCutLayer
    UNDO_CAPTION_EXPAND_FOLDER = 208,        // CLayerView::OnLButtonDown
    UNDO_CAPTION_MOVE_LAYERS = 209,          // CLayerView::OnLButtonUp
    UNDO_CAPTION_RENAME_LAYER = 210,         // CLayerView::OnLButtonDblClk
    UNDO_CAPTION_LAYER_STATE = 211,          // CLayerView::OnLButtonDown, OnMask, OnMasked, OnGuide, OnGuided, OnNoteLayer
    UNDO_CAPTION_BRING_FORWARD = 212,        // CUntitledFrame::OnBringForward
    UNDO_CAPTION_SEND_BACKWARD = 213,        // CLayout::OnSendBackward
    UNDO_CAPTION_BRING_TO_FRONT = 214,       // CUntitledFrame::OnBringToFront
    UNDO_CAPTION_SEND_TO_BACK = 215,         // CUntitledFrame::OnSendToBack
    UNDO_CAPTION_LIBRARY_DELETE = 216,       // CLibrary::OnDelete
    UNDO_CAPTION_IMPORT_TO_LIBRARY = 217,    // CLibrary::ImportToLibrary, CShape::ImportBitmap
    UNDO_CAPTION_SYMBOL_TYPE = 218,          // CLibrary::OnTypeMovieClip, OnTypeButton, OnTypeGraphic
    UNDO_CAPTION_NEW_SCENE = 219,            // CMoviesBar::OnNewScene
    UNDO_CAPTION_REMOVE_SCENE = 220,         // CMoviesBar::RemoveSceneItem
    UNDO_CAPTION_RENAME_SCENE = 221,         // CMoviesBar::RenameSceneItem
    UNDO_CAPTION_LEAVE_SYMBOL = 222,         // CMoviesBar::OnEditPathButton, CMoviesBar::OnSceneNameClick
    UNDO_CAPTION_NEW_SYMBOL = 223,           // the New Symbol dialog's OK
    UNDO_CAPTION_REPLACE_SYMBOL = 224,       // CReplaceSymbolPane::OnOK
    UNDO_CAPTION_GO_TO_SCENE = 225,          // CScene::OnSelChangeSceneList
    UNDO_CAPTION_INSERT_FRAME = 226,         // CTimeLineView::OnInsertFrame
    UNDO_CAPTION_INSERT_KEYFRAME = 227,      // CTimeLineView::OnInsertKeyframe
    UNDO_CAPTION_CONVERT_TO_BLANK_KEYFRAME = 228, // CTimeLineView::OnConvertToBlankKeyframe
    UNDO_CAPTION_CONVERT_TO_KEYFRAME = 229,  // CTimeLineView::OnConvertToKeyframe
    UNDO_CAPTION_CLEAR_KEYFRAME = 230,       // CTimeLineView::OnClearKeyframe
    UNDO_CAPTION_INSERT_BLANK_KEYFRAME = 231, // CTimeLineView::OnInsertBlankKeyframe
    UNDO_CAPTION_CREATE_MOTION_TWEEN = 232,  // CTimeLineView::OnCreateMotionTween
    UNDO_CAPTION_REMOVE_MOTION_TWEEN = 233,  // CTimeLineView::OnRemoveMotionTween
    UNDO_CAPTION_MOVE_PLAYHEAD = 234,        // CUntitledFrame::OnRewind, OnGoToEnd, OnStepForward, OnStepBackward, OnPlay
    UNDO_CAPTION_LINE = 235,                 // CWorkspace::SetCurrentLine
    UNDO_CAPTION_RENAME_LIBRARY_ITEM = 236,  // RenameLibraryItem, CLibrary::OnRename
    UNDO_CAPTION_RENAME_LIBRARY_FOLDER = 237, // CLibrary::OnRename
    UNDO_CAPTION_EXPLORER_SELECT = 238,      // CMovieexplorer::OnSelChangedTree
    UNDO_CAPTION_REMOVE_FRAMES = 239,        // CTimeLineView::OnRemoveFrames
    UNDO_CAPTION_FRAME_PROPERTIES = 240,     // CProperties2::ApplyFrameSettings
    UNDO_CAPTION_CUT_FRAMES = 241,           // CTimeLineView::OnCutFrames
    UNDO_CAPTION_PASTE_FRAMES = 242,         // CTimeLineView::OnPasteFrames
    UNDO_CAPTION_MOVIE_PROPERTIES = 243,     // SetMovieProperties
    UNDO_CAPTION_LIBRARY_NEW_FOLDER = 244,   // CLibrary::OnNewFolder
    UNDO_CAPTION_MOVE_TO_FOLDER = 245,       // the library list's drop handler
    UNDO_CAPTION_MOVE_FRAMES = 246,          // CTimeLineView::OnLButtonUp
    UNDO_CAPTION_CREATE_EFFECT = 247,        // CDrawView::OnCreateEffect
    UNDO_CAPTION_REMOVE_EFFECT = 248,        // CDrawView::OnRemoveEffect
    UNDO_CAPTION_EDIT_TEXT = 249,            // CDrawView::EndTextEditing
    UNDO_CAPTION_EDIT_SCRIPT = 250,          // CASTabCtr: a run of typing in one script of the Actions pane
    UNDO_CAPTION_INSTANCE_NAME = 251,        // SetElementInstanceName
    UNDO_CAPTION_MOVE_SCENE = 252,           // MoveScene
    UNDO_CAPTION_LIBRARY_PROPERTIES = 253,   // CPropertiesPane::OnOK
    UNDO_CAPTION_LIBRARY_LINKAGE = 254,      // SetLibraryItemLinkage, CLibrary::OnLinkage
};

// The first and last id of an undoable step.
constexpr int UNDO_CAPTION_FIRST = UNDO_CAPTION_CONVERT_TO_SYMBOL;
constexpr int UNDO_CAPTION_LAST = UNDO_CAPTION_LIBRARY_LINKAGE;
