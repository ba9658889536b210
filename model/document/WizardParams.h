#pragma once

// The parameter block of the template wizard plug-in, which returns a
// finished movie in it. The plug-in reads and writes the fields directly,
// so they keep their order.

#include "platform/String.h"

class CMovieModel;

class CWizardParams
{
public:
    CWizardParams(int first, int second, const CString& title);
    virtual void SetSecondInteger(int unused, int value);
    virtual CMovieModel* GetResultMovie() const { return m_resultMovie; }
    virtual ~CWizardParams();

    void SetTitle(const CString& title) { m_title = title; }

    int m_first;
    int m_second;
    int m_saveFlag = 0;
    CString m_folder;
    CString m_title;
    // Owned by the plug-in; the application works on a copy.
    CMovieModel* m_resultMovie = nullptr;
};
