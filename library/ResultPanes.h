#pragma once

// The Library pane's "View All" result dialogs: the instances of a symbol
// (CViewInstancesPane, which can replace their symbol), the keyframes whose
// sound is a sound (CViewFramesPane) and the graphic symbols filled with a
// bitmap (CViewGraphicsPane). A click on a row leads to its place; the
// dialog stays open. After a Replace the instances dialog lists the
// symbol's instances as they are then.

#include "platform/Types.h"

#include <QDialog>

#include <memory>
#include <vector>

class CItemRefList;
class CMovieModel;
class QHBoxLayout;
class QMenu;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// One report list under a caption, and Close.
class CResultPane : public QDialog
{
public:
    QTreeWidget* GetList() const { return m_list; }

protected:
    CResultPane(UINT title, UINT label, const std::vector<UINT>& columns, UINT closeText, QWidget* parent);
    // A click on a row (its index in the list given).
    virtual void OnClick(int row) = 0;
    void AddRow(const QStringList& texts);
    // The row of buttons at the bottom right, Close last.
    QHBoxLayout* m_buttons;

private:
    QTreeWidget* m_list;
};

class CViewInstancesPane : public CResultPane
{
public:
    static constexpr UINT ID_REPLACE_SELECTED = 33133;
    static constexpr UINT ID_REPLACE_ALL = 33134;

    // The list and the movie outlive the dialog. The symbol whose instances
    // are listed is the one the first instance shows.
    CViewInstancesPane(const CItemRefList* instances, CMovieModel* movie, QWidget* parent);
    ~CViewInstancesPane() override;

    // Menu 345: Replace Symbol of the selected or of all instances, each
    // enabled when it has instances to replace.
    QMenu* CreateReplaceMenu();
    void OnReplaceSelected();
    void OnReplaceAll();
    QPushButton* GetReplaceButton() const { return m_replace; }

protected:
    void OnClick(int row) override;

private:
    void FillList();
    // Runs Replace Symbol on the instances; after a Replace the list holds
    // the symbol's instances anew.
    void Replace(const CItemRefList& chosen);

    // The given list until a Replace, then m_collected.
    const CItemRefList* m_instances;
    std::unique_ptr<CItemRefList> m_collected;
    CMovieModel* m_movie;
    QPushButton* m_replace;
    // The reference kind and id of the symbol listed; 0 when unknown.
    int m_symbolKind = 0;
    int m_symbolId = 0;
};

class CViewFramesPane : public CResultPane
{
public:
    CViewFramesPane(const CItemRefList* frames, QWidget* parent);

protected:
    void OnClick(int row) override;

private:
    const CItemRefList* m_frames;
};

class CViewGraphicsPane : public CResultPane
{
public:
    // Timeline ids of graphic symbols.
    CViewGraphicsPane(const std::vector<int>* graphics, CMovieModel* movie, QWidget* parent);

protected:
    void OnClick(int row) override;

private:
    const std::vector<int>* m_graphics;
    CMovieModel* m_movie;
};
