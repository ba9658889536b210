#pragma once

// CProperties1: the Properties pane's element panel. It shows what the
// selected elements are (shape, group, button, movie clip, graphic, or
// mixed), the instance name and symbol of a single symbol instance, and
// links to Convert to Symbol, Replace Symbol and Edit Symbol. Selecting only
// fills it; a changed instance name is one undo step.

#include "editing/EditingViews.h"
#include "panels/PropertyPanel.h"

class CNumberEdit;
class QLabel;

class CProperties1 : public CPropertyPanel, public CPropertiesPaneBase
{
    Q_OBJECT

public:
    enum ControlId : UINT
    {
        kEditInstanceName = 1102,
        kLinkInstanceOf = 1217,
        kLinkConvert = 1220,
        kLinkReplace = 1221,
        kLinkEditSymbol = 1222,
    };

    explicit CProperties1(QWidget* parent = nullptr);

    void UpdateFromMovie() override {}
    // The kind, symbol and name of the current timeline's selection.
    void UpdateFromSelection(ActionContextKind contextKind) override;
    void EnableControls(bool enable);
    void OnInstanceNameChanged();

    QString GetKindText() const;
    CNumberEdit* GetNameEdit() const { return m_name; }
    CLinkLabel* GetLink(UINT id) const;

private:
    void SelectSymbolInLibrary();

    QLabel* m_kind = nullptr;
    CNumberEdit* m_name = nullptr;
    CLinkLabel* m_instanceOf = nullptr;
    CLinkLabel* m_convert = nullptr;
    CLinkLabel* m_replace = nullptr;
    CLinkLabel* m_editSymbol = nullptr;
    // The selection holds exactly one symbol instance, whose name the edit
    // shows.
    bool m_oneInstance = false;
};
