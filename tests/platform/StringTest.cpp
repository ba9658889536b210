/*
 * Checks the string class at its edges: formatting, comparison, searching, slicing, editing in
 * place, tokenizing and direct buffer access. Positions count from 0, and a failed search gives
 * -1. Out-of-range positions are clamped or give an empty text instead of failing.
 */
#include "platform/String.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

TEST(String, FormatAndAppendFormat)
{
    CString s;
    s.Format("%s_%d", "Layer 1", 2);
    EXPECT_EQ(s, "Layer 1_2");
    // The value 3.25 is an exact tie that rounds to the even digit, 3.2, and is then zero-padded
    // to five characters; 255 is ff in hexadecimal.
    s.AppendFormat(" %05.1f %x", 3.25, 255);
    EXPECT_EQ(s, "Layer 1_2 003.2 ff");
    CString longText;
    longText.Format("%s", CString('a', 5000).GetString());
    EXPECT_EQ(longText.GetLength(), 5000);
}

TEST(String, CompareNoCaseIgnoresAsciiCaseOnly)
{
    EXPECT_EQ(CString("Movie.KVP").CompareNoCase("movie.kvp"), 0);
    EXPECT_LT(CString("abc").CompareNoCase("ABD"), 0);
    EXPECT_GT(CString("abcd").CompareNoCase("ABC"), 0);
    // These are the UTF-8 bytes of one accented letter in lower and upper case; case outside ASCII
    // is not folded, so they differ.
    EXPECT_NE(CString("\xC3\xA9").CompareNoCase("\xC3\x89"), 0);
    EXPECT_NE(CString("a").Compare("A"), 0);
}

TEST(String, SearchesAndSlicesAtTheEdges)
{
    CString s("/dir/a.b.swf");
    EXPECT_EQ(s.Find('/'), 0);
    EXPECT_EQ(s.Find('/', 1), 4);
    EXPECT_EQ(s.Find("b."), 7);
    EXPECT_EQ(s.Find('z'), -1);
    EXPECT_EQ(s.Find('/', 100), -1);
    EXPECT_EQ(s.ReverseFind('.'), 8);
    // The earliest character of the set wins: the dot at 6 comes before the b at 7.
    EXPECT_EQ(s.FindOneOf(".b"), 6);
    EXPECT_EQ(s.Mid(9), "swf");
    EXPECT_EQ(s.Mid(50), "");
    // A negative start becomes 0 without shortening the count, so four characters come back, not
    // one.
    EXPECT_EQ(s.Mid(-3, 4), "/dir");
    EXPECT_EQ(s.Left(100), s);
    EXPECT_EQ(s.Right(3), "swf");
    EXPECT_EQ(s.Right(-1), "");
}

TEST(String, EditingOperations)
{
    CString s("  Hello World \t");
    s.Trim();
    EXPECT_EQ(s, "Hello World");
    EXPECT_EQ(s.Replace("o", "0"), 2);
    EXPECT_EQ(s, "Hell0 W0rld");
    EXPECT_EQ(s.Replace("", "x"), 0);
    EXPECT_EQ(s.Remove('l'), 3);
    EXPECT_EQ(s, "He0 W0rd");
    s.Insert(0, "[");
    // An index past the end appends.
    s.Insert(100, ']');
    EXPECT_EQ(s, "[He0 W0rd]");
    s.Delete(1, 4);
    EXPECT_EQ(s, "[W0rd]");
    EXPECT_EQ(CString("MiXed").MakeUpper(), "MIXED");
    EXPECT_EQ(CString("MiXed").MakeLower(), "mixed");
    EXPECT_EQ(CString("xxabxx").Trim('x'), "ab");
    EXPECT_EQ(CString("abc").MakeReverse(), "cba");
}

TEST(String, OrderingComparesTextsNotAddresses)
{
    // Made in reverse order so that their buffers' addresses disagree with
    // the texts' order.
    std::vector<CString> texts;
    for (char c = 'z'; c >= 'a'; --c)
        texts.emplace_back(c, 40);
    std::pair<CString, int> low{texts.back(), 1};
    std::pair<CString, int> high{texts.front(), 0};
    // The numbers are ordered the other way round, 1 against 0, so only comparing the texts can
    // make this hold.
    EXPECT_LT(low, high);
    EXPECT_LT(CString("a"), CString("b"));
    EXPECT_GT(CString("b"), "a");
    EXPECT_LE(CString("a"), CString("a"));
    std::map<std::pair<CString, int>, int> map{{high, 0}, {low, 1}};
    EXPECT_EQ(map.begin()->first.first, texts.back());
}

TEST(String, TokenizeSkipsEmptyTokens)
{
    CString s(";a;;bc;");
    int pos = 0;
    EXPECT_EQ(s.Tokenize(";", pos), "a");
    EXPECT_EQ(s.Tokenize(";", pos), "bc");
    EXPECT_EQ(s.Tokenize(";", pos), "");
    EXPECT_EQ(pos, -1);
}

TEST(String, BufferAccess)
{
    CString s;
    char* buffer = s.GetBuffer(16);
    std::snprintf(buffer, 16, "abc");
    // Takes the length from the terminator just written, giving 3 and not the 16 asked for.
    s.ReleaseBuffer();
    EXPECT_EQ(s, "abc");
    EXPECT_EQ(s.GetLength(), 3);
}

} // namespace
