#pragma once

#include "quintrel/Quintrel.h"

#include <QStringList>

class CASSourceLocation;

// One compiler message as the compiler-information pane keeps it.
struct CCompilerInfRecord
{
    CompilerMessageEntry message;
    CASSourceLocation* location = nullptr;

    // The Location, Description and Source texts.
    QStringList CreateItems() const;
};
