#pragma once

// The frames of a multi-frame image written as separate PNG files, for the
// colour mixer's import, which imports each file as a bitmap and deletes it.

#include "platform/String.h"

#include <QTemporaryDir>

#include <memory>
#include <vector>

// Writes frame i of the image (from 1) to base + " i.png" and returns the
// names of the files written, in frame order and without ".png". Each file
// is made anew, readable by its owner only: a name that is taken, a link
// included, is never followed or overwritten. A frame that cannot be
// written is left out (its number is not reused) and its reason added to
// *error; empty, with the reason, when the image does not open.
std::vector<CString> SaveImageAsPng(const char* imagePath, const char* outputBase, CString* error);

// A folder of the program's private temporary folder for the frames of one
// image, made afresh and removed with its files when the object goes; its
// base is named after the image's title.
class CPngFrameFolder
{
public:
    explicit CPngFrameFolder(const char* imagePath);
    CPngFrameFolder(const CPngFrameFolder&) = delete;
    CPngFrameFolder& operator=(const CPngFrameFolder&) = delete;

    // False when no folder could be made.
    bool IsValid() const { return m_folder && m_folder->isValid(); }
    const CString& GetBase() const { return m_base; }

private:
    std::unique_ptr<QTemporaryDir> m_folder;
    CString m_base;
};
