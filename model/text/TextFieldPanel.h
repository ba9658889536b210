#pragma once

// A stored text as the text panel sees it: its edit-field options, and the
// panel filled from a selected text element.

#include "model/text/TextField.h"
#include "model/text/TextPanelBridge.h"

CTextOptions GetTextOptions(const CTextField& text);
void SetTextOptions(CTextField& text, const CTextOptions& options);

// Shows the text in the panel: the instance name, the options, the link and
// the attributes (each once where all characters agree, the mixed value
// where they differ; an empty dynamic text its field-wide ones), and the
// caption. An empty text of another type has nothing to show: false, and
// the panel is left as it was.
bool ShowTextFieldInPanel(const CTextField& text, const CString& instanceName, const CString& caption);
