#pragma once

// Help > About and the notice of the open-source components the program uses.

#include "platform/String.h"

#include <QDialog>

class QLabel;
class QPlainTextEdit;

// The program's version values, fixed when it is built.
class CFileVersionInfo
{
public:
    CString GetString(const char* name) const;
    CString GetSpecialBuild() const { return GetString("SpecialBuild"); }
    CString GetLegalText() const { return GetString("LegalCopyright"); }
};

class CAboutDlg : public QDialog
{
public:
    explicit CAboutDlg(QWidget* parent = nullptr);

    QLabel* GetBuildLabel() const { return m_build; }
    QLabel* GetLegalLabel() const { return m_legal; }

private:
    QLabel* m_build;
    QLabel* m_legal;
};

// One open-source component the program or its libraries use.
struct CThirdPartyComponent
{
    const char* name;
    const char* licence;
    const char* address;
};
const CThirdPartyComponent* GetThirdPartyComponents(size_t& count);

class CThirdPartyInfDlg : public QDialog
{
public:
    explicit CThirdPartyInfDlg(QWidget* parent = nullptr);

    // The licence text of "LGPL.txt" in the program folder, read at the first
    // call and kept for the process's life (an error text too); an empty file
    // is read again next time.
    static const CString& LoadNoticeText();
    // The file's text up to its first zero byte, without form feeds; a
    // failure gives string 186 with the reason.
    static CString ReadNoticeFile(const CString& path);

    QPlainTextEdit* GetNotice() const { return m_notice; }

private:
    QPlainTextEdit* m_notice;
};
