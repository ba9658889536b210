#include "veltharn/Veltharn.h"

#include <algorithm>
#include <cstring>

namespace {

struct Caption
{
    int id;
    const char* text;
};

// One text per kind of undoable step.
constexpr Caption kCaptions[] = {
    {191, "Convert to Symbol"},
    {192, "Draw"},
    {193, "Place Library Item"},
    {194, "Transform"},
    {195, "Add Anchor Point"},
    {196, "Reshape"},
    {197, "Move Pivot"},
    {198, "Change Fill"},
    {199, "New Text"},
    {200, "Edit Symbol"},
    {201, "Delete"},
    {202, "Paste"},
    {203, "Group"},
    {204, "Ungroup"},
    {205, "Move"},
    {206, "Insert Layer"},
    {207, "Delete Layer"},
    {208, "Expand or Collapse Folder"},
    {209, "Move Layers"},
    {210, "Rename Layer"},
    {211, "Change Layer State"},
    {212, "Bring Forward"},
    {213, "Send Backward"},
    {214, "Bring to Front"},
    {215, "Send to Back"},
    {216, "Delete Library Item"},
    {217, "Import to Library"},
    {218, "Change Symbol Type"},
    {219, "New Scene"},
    {220, "Remove Scene"},
    {221, "Rename Scene"},
    {222, "Leave Symbol"},
    {223, "New Symbol"},
    {224, "Replace Symbol"},
    {225, "Go to Scene"},
    {226, "Insert Frame"},
    {227, "Insert Keyframe"},
    {228, "Convert to Blank Keyframe"},
    {229, "Convert to Keyframe"},
    {230, "Clear Keyframe"},
    {231, "Insert Blank Keyframe"},
    {232, "Create Motion Tween"},
    {233, "Remove Motion Tween"},
    {234, "Move Playhead"},
    {235, "Change Stroke"},
    {236, "Rename Library Item"},
    {237, "Rename Folder"},
    {238, "Select in Movie Explorer"},
    {239, "Remove Frames"},
    {240, "Frame Properties"},
    {241, "Cut Frames"},
    {242, "Paste Frames"},
    {243, "Movie Properties"},
    {244, "New Folder"},
    {245, "Move to Folder"},
    {246, "Move Frames"},
    {247, "Create Effect"},
    {248, "Remove Effect"},
    {249, "Edit Text"},
    {250, "Edit Script"},
    {251, "Instance Name"},
    {252, "Move Scene"},
    {253, "Item Properties"},
    {254, "Linkage"},
};

const char* FindCaption(int id)
{
    for (const Caption& caption : kCaptions)
        if (caption.id == id)
            return caption.text;
    return "";
}

} // namespace

int LoadUndoCaption(int captionId, char* buffer, int size)
{
    if (!buffer || size <= 0)
        return 0;
    const char* text = FindCaption(captionId);
    const size_t length = std::min(std::strlen(text), static_cast<size_t>(size - 1));
    std::memcpy(buffer, text, length);
    buffer[length] = '\0';
    return static_cast<int>(length);
}
