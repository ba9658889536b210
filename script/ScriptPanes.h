#pragma once

class QWidget;

// Shows the dock pane that holds the window, in front of its group.
void ShowContainingDock(QWidget* window);
// Compiler messages lead back to their scripts: in the movie through the
// Actions pane, in a script document through its view.
void InstallScriptLocationNavigator();
