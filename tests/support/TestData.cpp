/*
 * Locates the source tree's test data and makes temporary folders, held in a static list so that
 * they last until the program exits.
 */
#include "support/TestData.h"

#include <QDir>
#include <QTemporaryDir>

#include <memory>
#include <vector>

std::string TestDataPath(const std::string& relative)
{
    return std::string(KESTRAVA_SOURCE_DIR) + "/tests/data/" + relative;
}

std::string MakeTestFolder()
{
    static std::vector<std::unique_ptr<QTemporaryDir>> folders;
    folders.push_back(std::make_unique<QTemporaryDir>());
    return QDir(folders.back()->path()).absolutePath().toStdString();
}
