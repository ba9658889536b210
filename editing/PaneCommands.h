#pragma once

// The Properties pane's panel and the Transform pane as the selection and
// the selected frame change. SetActionContext and EnableTransformPane
// are declared with the other refreshers in CommandLayer.h.

#include "platform/String.h"

class CElementInst;
class CFrameSound;
class CTimelineLayout;

// Properties pane modes: which panel it shows.
enum PropertiesPaneMode {
    PropertiesMovie = 1,
    PropertiesElement = 2,
    PropertiesFrame = 3,
    PropertiesText = 4,
};

// Shows the panel of the mode (the main frame switches only when it showed
// another); the Transform pane is disabled with the movie panel and enabled
// with the others. Modes outside 1..4 change nothing.
void SetPropertiesPaneMode(int mode);
// The frame panel for the current layer's record at the timeline's selected
// frame: disabled without one, else the owning keyframe's tween and sound.
void ShowFrameProperties();
// The frame panel's tween settings (tween on) or none (off) go to the
// keyframes of the layout's selected frames: the keyframe that holds a
// range's first frame, and the keyframes after it in the range. The panel's
// sound goes to those keyframes too. False without a panel, or at a range
// whose row has no layer.
bool ApplyFramePropertiesToSelection(bool tween, const CTimelineLayout& layout);
// The frame panel's apply, one undo step when anything changed: the sound
// (none for an id below 1; an id that names no sound of the movie leaves the
// keyframe's sound as it is) goes to the keyframe at the playhead, then the
// tween settings to the selected frames. Nothing without a timeline.
void ApplyFrameSettings(bool tween, const CFrameSound& sound);
// The primary selected symbol instance takes the name, one undo step; false
// when there is none or its name is already that.
bool SetElementInstanceName(const CString& name);
// The element takes the instance name, and the plain frames after it the
// same (KeepChangedElement); false when it had that name.
bool NameElement(CElementInst& element, const CString& name);
// The Transform pane's fields from the selection.
void UpdateTransformPaneValues();
