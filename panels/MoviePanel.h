#pragma once

// CProperties: the Properties pane's movie panel, shown while nothing is
// selected: the background colour, frame rate, width and height of the
// current movie, and links to Publish Settings, Export Movie and Publish.
// Every accepted value goes to the movie at once as one undo step.

#include "editing/EditingViews.h"
#include "panels/PropertyPanel.h"

class CLinkLabel;
class CMycolorButton;
class CNumberEdit;

class CProperties : public CPropertyPanel, public CPropertiesPaneBase
{
    Q_OBJECT

public:
    enum ControlId : UINT
    {
        kEditFrameRate = 1074,
        kEditWidth = 1075,
        kEditHeight = 1076,
        kColorButton = 1077,
        kLinkPublishSettings = 1215,
        kLinkExportMovie = 1216,
        kLinkPublish = 1218,
    };

    explicit CProperties(QWidget* parent = nullptr);

    void EnableControls(bool enable);
    // The edits, sliders and swatch from the current movie; nothing without
    // one.
    void UpdateFromMovie() override;
    void UpdateFromSelection(ActionContextKind) override {}
    // The panel's values into the movie (its own name kept).
    void ApplyMovieProperties();
    // Opens the shared colour pop-up on the movie's background colour.
    void OpenColorPopup();

    CNumberEdit* GetEdit(UINT id) const;
    CMycolorButton* GetColorButton() const { return m_colorButton; }
    CLinkLabel* GetLink(UINT id) const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    CNumberEdit* m_frameRate = nullptr;
    CNumberEdit* m_width = nullptr;
    CNumberEdit* m_height = nullptr;
    CMycolorButton* m_colorButton = nullptr;
    CLinkLabel* m_links[3] = {};
};
