// Every module's string list in one program: no two texts may share an id.

#include "AllStringLists.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#ifdef KESTRAVA_BROKEN_STRING_TABLE
// A list that takes an id another module owns: the check must name both.
#define BROKEN_STRINGS(X) X(IDS_BROKEN, 57344, "Broken")
KESTRAVA_STRING_TABLE(Broken, BROKEN_STRINGS)
#endif

namespace {

TEST(StringIds, NoTwoTextsShareAnId)
{
    const std::vector<StringTable> tables = RegisteredStringTables();
    ASSERT_FALSE(tables.empty());
    for (const StringIdClash& clash : FindStringIdClashes(tables))
        ADD_FAILURE() << "id " << clash.id << " is claimed by " << clash.first << " and " << clash.second;
}

// The check above sees the lists of <Module>Strings.h headers only: a list
// kept in any other file of the program would escape it.
TEST(StringIds, EveryListOfTheProgramIsInAStringsHeader)
{
    namespace fs = std::filesystem;
    const char* source = std::getenv("KESTRAVA_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    int lists = 0;
    fs::recursive_directory_iterator it(source), end;
    for (; it != end; ++it) {
        const fs::path& path = it->path();
        const std::string name = path.filename().string();
        if (it->is_directory()) {
            // The tests keep lists of their own; builds and packages hold no
            // source of the program.
            if (it.depth() == 0 && (name == "tests" || name == "build" || name == "benchmarks" || name == "fuzz"))
                it.disable_recursion_pending();
            else if (!name.empty() && (name[0] == '.' || name == "node_modules"))
                it.disable_recursion_pending();
            continue;
        }
        if (path.extension() != ".h" && path.extension() != ".cpp")
            continue;
        std::ifstream file(path);
        std::stringstream text;
        text << file.rdbuf();
        if (text.str().find("\nKESTRAVA_STRING_TABLE(") == std::string::npos)
            continue;
        ++lists;
        const std::string suffix = "Strings.h";
        EXPECT_TRUE(name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
            << fs::relative(path, source).string() << " keeps a string list outside a <Module>Strings.h header";
    }
    EXPECT_GT(lists, 0);
}

} // namespace
