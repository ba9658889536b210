#pragma once

// The drop-down list of event names beside the Actions pane's buttons: the
// events that already have a handler in the script show bold; choosing an
// event selects its name in its handler, or appends an empty handler and
// puts the caret inside it.

#include "panels/CustomComboBox.h"
#include "platform/String.h"

class CASEdit;

class CASEventsComboBox : public CCustomComboBox
{
public:
    explicit CASEventsComboBox(QWidget* parent = nullptr);

    void Bind(CASEdit* editor, int kind);
    void FillEvents();
    bool FindHandler(const CString& text, const char* fragment, int& start, int& end) const;
    void MarkExistingHandlers();
    void OnSelEndOk(int index);

protected:
    void showPopup() override;

private:
    CASEdit* m_editor = nullptr;
    int m_kind = 2;
};
