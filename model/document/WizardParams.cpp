/*
 * Stores two numbers and a title; SetSecondInteger ignores its first argument and replaces
 * m_second.
 */
#include "model/document/WizardParams.h"

CWizardParams::CWizardParams(int first, int second, const CString& title)
    : m_first(first), m_second(second), m_title(title)
{
}

void CWizardParams::SetSecondInteger(int, int value)
{
    m_second = value;
}

CWizardParams::~CWizardParams() = default;
