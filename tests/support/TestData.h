#pragma once

#include <string>

// The path of a file under tests/data in the source tree.
std::string TestDataPath(const std::string& relative);
// A fresh, empty folder for one test, removed when the test program ends.
std::string MakeTestFolder();
