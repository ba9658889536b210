#pragma once

// The Options sheet of the movie frame: General, Timeline, Design and
// ActionScript pages. A page loads its settings from the profile when it is
// first shown, and each page that was shown writes them back when the sheet
// is confirmed with OK; Cancel writes nothing.

#include "platform/String.h"
#include "platform/Types.h"

#include <QDialog>
#include <QWidget>

#include <vector>

class QCheckBox;
class QComboBox;
class QTabWidget;
class QVBoxLayout;

// A check box of a page, named by its control id, added to the layout.
QCheckBox* AddOptionCheckBox(QVBoxLayout* layout, UINT id, const char* text);
// The box's state written to its key of section "Option" as 0 or 1.
void WriteOptionFlag(const char* key, const QCheckBox* box);

class COptionPage : public QWidget
{
public:
    explicit COptionPage(QWidget* parent = nullptr) : QWidget(parent) {}

    // Loads once, at the first showing.
    void EnsureLoaded();
    bool IsLoaded() const { return m_loaded; }
    // Called for a page that was shown, when the sheet closes with OK.
    virtual void SaveOptions() {}

protected:
    virtual void LoadOptions() {}

private:
    bool m_loaded = false;
};

class CGeneralOptionPage : public COptionPage
{
public:
    explicit CGeneralOptionPage(QWidget* parent = nullptr);
    void SaveOptions() override;

protected:
    void LoadOptions() override;

private:
    QComboBox* m_version;
    QCheckBox* m_reload;
    QCheckBox* m_enableUndo;
    QCheckBox* m_promptFonts;
    QCheckBox* m_contextTips;
};

// The Timeline page: whether the grid draws keyframe labels. OK applies a
// clicked box to the current movie; every movie a document takes later
// starts with the stored choice.
class CTimelineOptionPage : public COptionPage
{
public:
    explicit CTimelineOptionPage(QWidget* parent = nullptr);
    void SaveOptions() override;
    QCheckBox* GetShowLabelsBox() const { return m_showLabels; }

protected:
    void LoadOptions() override;

private:
    QCheckBox* m_showLabels;
    bool m_changed = false;
};

class CDesignOptionPage : public COptionPage
{
public:
    explicit CDesignOptionPage(QWidget* parent = nullptr);
    void SaveOptions() override;
    void OnShowTipsClicked();

protected:
    void LoadOptions() override;

private:
    QCheckBox* m_canvasBorder;
    QCheckBox* m_showTips;
    QCheckBox* m_tipsAtTop;
    QCheckBox* m_animatedRects;
};

class CProjectOptionSheet : public QDialog
{
public:
    CProjectOptionSheet(const CString& caption, QWidget* parent, int firstPage);

    COptionPage* GetPage(int index) const { return m_pages.at(index); }
    QTabWidget* GetTabs() const { return m_tabs; }
    void accept() override;
    // Opens the help topic of the Options sheet.
    void OnHelpInfo();

private:
    void AddPages();

    QTabWidget* m_tabs;
    std::vector<COptionPage*> m_pages;
};

// Applies the design options from the profile to the active movie frame: its
// stage tips and the movie's canvas border. Each stage view calls it at its
// first full paint.
void ApplyDesignOptions();
