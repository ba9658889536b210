#pragma once

// The ActionScript 2 classes that an imported movie's file defined and the
// import wrote to class files. A class whose file does not carry what its
// init actions do (NeedsOwnActions) keeps those actions with the text the
// file was written with: the export writes them for the class while its file
// still holds that text. Kept actions of any script name the classes they
// use only as texts, so the export finds among these the ones to bring.

#include "model/movie/KeptActions.h"
#include "platform/String.h"

#include <vector>

class CArchive;

struct CImportedClass
{
    CString m_name;   // with its package: a.b.C
    CKeptActions m_kept;
    bool operator==(const CImportedClass&) const = default;
};

class CImportedClasses
{
public:
    void Add(CImportedClass importedClass) { m_classes.push_back(std::move(importedClass)); }
    const std::vector<CImportedClass>& Get() const { return m_classes; }
    const CImportedClass* Find(const CString& name) const;
    void Clear() { m_classes.clear(); }
    bool operator==(const CImportedClasses&) const = default;

    // Stored from data version 9 on.
    void Serialize(CArchive& ar);

private:
    std::vector<CImportedClass> m_classes;
};
