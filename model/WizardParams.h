#pragma once

// The parameter block of the template wizard plug-in: what it is told (two
// integers of its own, the product title) and what it answers (whether the
// user chose a folder for the new project, that folder, and the movie it
// made, which stays the wizard's until the caller copies it).

#include "platform/String.h"

class CMovieModel;

class CWizardParams
{
public:
    CWizardParams(int first = 0, int second = 0, const CString& title = CString());
    virtual void SetSecondInteger(int unused, int value);
    virtual CMovieModel* GetResultMovie() const { return m_resultMovie; }
    virtual ~CWizardParams();
    CWizardParams(const CWizardParams&) = delete;
    CWizardParams& operator=(const CWizardParams&) = delete;

    void SetTitle(const CString& title) { m_title = title; }

    int m_first = 0;
    int m_second = 0;
    int m_saveFlag = 0;
    CString m_folder;
    CString m_title;
    CMovieModel* m_resultMovie = nullptr;
};
