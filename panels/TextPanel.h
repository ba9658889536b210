#pragma once

// CProperties3: the Properties pane's text panel. It shows the attributes of
// the text being edited or of the selected text (type, font, size, colour,
// bold, italic, alignment, spacing, position, indent, margins, line
// spacing), the options of dynamic and HTML texts, the link and the
// instance name, and pushes what the user changes: into the open text
// editor, or into the selected text as one undo step. Only what differs from
// what the panel showed is pushed, and an empty (mixed) field leaves each
// character's own value. New texts take the panel's attributes through the
// text-panel bridge.

#include "editing/EditingViews.h"
#include "panels/PropertyPanel.h"
// moc cannot parse the C++20 library headers that the string type pulls in.
#ifndef Q_MOC_RUN
#include "editing/TextPanelCommands.h"
#endif

#include <QPointer>

class CColorPalatteDLG;
class CFontNameCombo;
class CMycolorButton;
class CNumberEdit;
class QComboBox;
class QPushButton;
class QToolButton;

class CProperties3 : public CPropertyPanel, public CPropertiesPaneBase, public CTextPanelBridge
{
    Q_OBJECT

public:
    enum ControlId : UINT
    {
        kEditName = 1224,
        kLinkInstanceOf = 1226,
        kTypeList = 1234,
        kToggleBorder = 1236,
        kLineTypeList = 1237,
        kToggleEditable = 1238,
        kEditMaxChars = 1240,
        kEditVariable = 1242,
        kFontList = 1244,
        kEditSize = 1245,
        kColorButton = 1246,
        kToggleBold = 1247,
        kToggleItalic = 1248,
        kAlignLeft = 1249,
        kAlignCenter = 1250,
        kAlignRight = 1251,
        kEditSpacing = 1253,
        kEditIndent = 1257,
        kEditLeftMargin = 1259,
        kEditRightMargin = 1261,
        kEditLineSpacing = 1263,
        kEditUrl = 1265,
        kPositionList = 1266,
        kToggleSelectable = 1267,
        kTargetList = 1268,
        kEmbedFontButton = 1264,
    };

    explicit CProperties3(QWidget* parent = nullptr);
    ~CProperties3() override;

    void UpdateFromMovie() override {}
    // Remembers the library item of a selected text for the instance-of
    // link.
    void UpdateFromSelection(ActionContextKind contextKind) override;
    // TRUE: the enabling of the current type; FALSE: every control off.
    void EnableControls(bool enable);
    void ApplyTextProperties();
    // The Embed Font dialog for the selected text.
    void OnEmbedFont();

    // The text-panel bridge.
    void ReadAttributes(CTextAttributes* attributes) override;
    void ShowAttributes(const CTextAttributes& attributes) override;
    void ShowLink(const CString& url, int target) override;
    void SetColorSwatch(COLORREF color) override;
    void ShowInstanceName(const CString& name) override;
    void ShowOptions(const CTextOptions& options) override;
    void ShowCaption(const CString& text) override;
    void GetCurrentSettings(CTextOptions* options) override;

    // The focus is in the panel or in its colour pop-up, or, while the
    // panel floats in a window of its own, on its way between windows: a
    // window manager takes the focus from the stage's window before it
    // gives it to the panel's.
    bool HoldsFocus() const override;

    QWidget* GetControl(UINT id) const;
    CNumberEdit* GetEdit(UINT id) const;
    const CTextPanelValues& GetApplied() const { return m_applied; }

signals:
    // Embed Font was pressed; the application runs the dialog.
    void embedFontRequested();

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The font list is filled when first needed: scanning the system's
    // fonts is kept out of start-up.
    void ListFonts();
    // Selects the face, or where it is not installed the face the system
    // substitutes for it.
    void SelectFont(const CString& face);
    CNumberEdit* AddEdit(UINT id, int minimum, int maximum, int value, UINT tip);
    CNumberEdit* AddTextEdit(UINT id, UINT tip);
    QToolButton* AddToggle(UINT id, CPicture picture, UINT tip);
    QComboBox* AddList(UINT id, const QStringList& items, UINT tip);
    void Place(QWidget* control, int row, int column, int span = 1);
    void EnableByType();
    void OnEditableToggled();
    void OnAlign(int alignment);
    void OpenColorPopup();
    // The values the controls hold; an empty field reads as mixed.
    CTextPanelValues ReadValues() const;
    // -1 for an empty field.
    int FieldValue(UINT id) const;
    void SetField(UINT id, int value);
    // Ends the stage's text edit when the focus leaves the panel, or arrives
    // from between windows, for anything but the panel and the stage.
    void OnFocusChanged(QWidget* old, QWidget* now);
    bool IsInPanel(const QWidget* widget) const;
    // In a window other than the stage's.
    bool IsFloating() const;

    std::map<UINT, QWidget*> m_controls;
    std::map<UINT, CNumberEdit*> m_edits;
    CFontNameCombo* m_font = nullptr;
    CMycolorButton* m_color = nullptr;
    QPushButton* m_embedFont = nullptr;
    CLinkLabel* m_instanceOf = nullptr;
    QPointer<CColorPalatteDLG> m_palette;
    int m_alignment = 1;
    // Shown mixed and not chosen since: the colour, bold, italic, alignment.
    enum MixedFlag : unsigned { kMixedColor = 1, kMixedBold = 2, kMixedItalic = 4, kMixedAlignment = 8 };
    unsigned m_mixed = 0;
    CTextPanelValues m_applied;
    // The selected text's library element, -1 for none.
    int m_libraryElementId = -1;
};
