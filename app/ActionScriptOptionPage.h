#pragma once

// The ActionScript page of the Options sheet: the editor options, whether
// exported movies leave out trace(), and the class path, the folders in
// which the compiler looks for class files.

#include "app/ProjectOptionSheet.h"

#include <QListWidget>

class QCheckBox;

// The class-path list: entries edited in place, each checked when its edit
// ends; an invalid entry stays, shows why and is opened for editing again.
class CClassPathListBox : public QListWidget
{
public:
    explicit CClassPathListBox(QWidget* parent = nullptr);

    void SetEntries(const std::vector<CString>& entries);
    std::vector<CString> GetEntries() const;
    // A new, empty entry opened for editing.
    void AddEntry();
    void RemoveCurrentEntry();
    // A folder chosen in the folder dialog replaces the current entry.
    void BrowseCurrentEntry();
    // Checks an edited entry; false when it was refused.
    bool OnEndLabelEdit(QListWidgetItem* item);
};

class CActionScriptOptionPage : public COptionPage
{
public:
    explicit CActionScriptOptionPage(QWidget* parent = nullptr);
    void SaveOptions() override;
    CClassPathListBox* GetClassPathList() const { return m_classPaths; }

protected:
    void LoadOptions() override;

private:
    QCheckBox* m_autoList;
    QCheckBox* m_autoIndent;
    QCheckBox* m_selectionMargin;
    QCheckBox* m_lineNumbers;
    QCheckBox* m_omitTrace;
    CClassPathListBox* m_classPaths;
};
