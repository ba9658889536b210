#pragma once

// The framework's file dialogs: filters written as "name|patterns|...||"
// become Qt's "name (patterns);;...", and documents without a path ask
// where to be saved.

#include "platform/String.h"

#include <QString>

// "Kestrava Project(*.kvp)|*.kvp|All Files (*.*)|*.*||" becomes
// "Kestrava Project (*.kvp);;All Files (*)".
QString QtFileFilter(const CString& filter);

// Makes documents without a path ask for one with a save dialog offering
// their template's file type.
void InstallSaveAsDialog();
