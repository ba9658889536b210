/*
 * Pins down the archive's byte format and its behaviour at the limits. Store writes through a
 * callback into memory and returns the bytes, which are compared with literal bytes or loaded
 * again. Files with a 512-byte buffer make fields cross buffer edges, and a marker or a
 * remaining-bytes check shows that the reader stops exactly where the writer did. The rest covers
 * bad input: truncated data, sizes larger than the data, and reading or writing in the wrong
 * direction, which are reported as CArchiveException with a cause.
 */
#include "platform/Archive.h"

#include "support/TestData.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Store(const std::function<void(CArchive&)>& write)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        write(ar);
        // Close writes out what is still buffered. The inner scope also ends the archive before
        // Detach takes the bytes out of the file it points to.
        ar.Close();
    }
    return file.Detach();
}

CString Repeat(int length)
{
    return CString('x', length);
}

// The length prefix of a stored string, without its characters.
Bytes StringPrefix(int length)
{
    Bytes bytes = Store([&](CArchive& ar) { ar << Repeat(length); });
    // The characters are one byte each and come last, so cutting off length bytes leaves only the
    // prefix.
    bytes.resize(bytes.size() - static_cast<size_t>(length));
    return bytes;
}

struct ValueCase
{
    const char* name;
    std::function<void(CArchive&)> write;
    Bytes expected;
};

TEST(Archive, ValuesHaveTheirExactBytes)
{
    // Numbers are stored low byte first: 0x1234 becomes 34 12. A count takes two bytes up to
    // 65534; 65535 would equal the 0xFFFF marker, so it is written as that marker followed by four
    // bytes. A list count takes four bytes even for a small number.
    const std::vector<ValueCase> cases = {
        {"int8", [](CArchive& ar) { ar << int8_t(-2); }, {0xFE}},
        {"uint16", [](CArchive& ar) { ar << uint16_t(0x1234); }, {0x34, 0x12}},
        {"int32", [](CArchive& ar) { ar << int32_t(-1); }, {0xFF, 0xFF, 0xFF, 0xFF}},
        {"uint32", [](CArchive& ar) { ar << uint32_t(0x01020304); }, {0x04, 0x03, 0x02, 0x01}},
        {"int64", [](CArchive& ar) { ar << int64_t(0x0102030405060708); }, {8, 7, 6, 5, 4, 3, 2, 1}},
        {"float", [](CArchive& ar) { ar << 1.0f; }, {0x00, 0x00, 0x80, 0x3F}},
        {"double", [](CArchive& ar) { ar << 12.0; }, {0, 0, 0, 0, 0, 0, 0x28, 0x40}},
        {"flags", [](CArchive& ar) { ar << true << false; }, {0x01, 0x00}},
        {"empty string", [](CArchive& ar) { ar << CString(); }, {0x00}},
        {"short string", [](CArchive& ar) { ar << CString("ab"); }, {0x02, 'a', 'b'}},
        {"utf-8 string counts bytes", [](CArchive& ar) { ar << CString("\xC3\xA9"); }, {0x02, 0xC3, 0xA9}},
        {"count 3", [](CArchive& ar) { ar.WriteCount(3); }, {0x03, 0x00}},
        {"count 65534", [](CArchive& ar) { ar.WriteCount(65534); }, {0xFE, 0xFF}},
        {"count 65535", [](CArchive& ar) { ar.WriteCount(65535); }, {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}},
        {"list count", [](CArchive& ar) { ar.WriteListCount(2); }, {0x02, 0x00, 0x00, 0x00}},
    };
    for (const ValueCase& c : cases)
        EXPECT_EQ(Store(c.write), c.expected) << c.name;
}

TEST(Archive, StringLengthFormsAtTheirBoundaries)
{
    // Up to 254 the length is one byte. From 255 on, 0xFF comes first and two bytes follow. 65534
    // is 0xFFFE, which marks a wide string, so from there on the two bytes are 0xFFFF and a
    // four-byte length follows.
    const std::vector<std::pair<int, Bytes>> cases = {
        {254, {0xFE}},
        {255, {0xFF, 0xFF, 0x00}},
        {65533, {0xFF, 0xFD, 0xFF}},
        {65534, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
        {65535, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}},
    };
    for (const auto& [length, prefix] : cases) {
        EXPECT_EQ(StringPrefix(length), prefix) << length;
        // The number after the text is the check on position: a prefix read with the wrong size
        // would shift it.
        CMemFile file(Store([&](CArchive& ar) { ar << Repeat(length) << int32_t(7); }));
        CArchive ar(&file, CArchive::load);
        CString text;
        int32_t after = 0;
        ar >> text >> after;
        EXPECT_EQ(text.GetLength(), length);
        EXPECT_EQ(after, 7) << "the reader must stop exactly after the characters";
    }
}

TEST(Archive, ByteArraysAtTheCountBoundary)
{
    for (uint32_t size : {0u, 65534u, 65535u, 70000u}) {
        Bytes data(size);
        for (uint32_t i = 0; i < size; ++i)
            data[i] = static_cast<uint8_t>(i * 7);
        Bytes stored = Store([&](CArchive& ar) { ar.WriteByteArray(data); });
        // Two bytes of count up to 65534, six from 65535 on: 65534 + 2 = 65536, but 65535 + 6 =
        // 65541.
        EXPECT_EQ(stored.size(), size + (size < 0xFFFF ? 2u : 6u)) << size;
        CMemFile file(stored);
        CArchive ar(&file, CArchive::load);
        Bytes read;
        ar.ReadByteArray(read);
        EXPECT_EQ(read, data) << size;
    }
}

TEST(Archive, ReadsBackThroughADiskFile)
{
    const std::string path = MakeTestFolder() + "/values.bin";
    {
        CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
        // A record takes 4 + 5 + 1 + 8 = 18 bytes. 512 is no multiple of 18, so records are split
        // across the buffer's edge. Quarters are exact in binary, which allows the doubles to be
        // compared for equality.
        CArchive ar(&file, CArchive::store, 512);
        for (int i = 0; i < 1000; ++i)
            ar << int32_t(i) << CString("item") << (i % 2 == 0) << double(i) / 4;
        ar.Close();
    }
    CFile file(path.c_str(), CFile::modeRead);
    CArchive ar(&file, CArchive::load, 512);
    for (int i = 0; i < 1000; ++i) {
        int32_t n = 0;
        CString s;
        bool flag = false;
        double d = 0;
        ar >> n >> s >> flag >> d;
        ASSERT_EQ(n, i);
        ASSERT_EQ(s, "item");
        ASSERT_EQ(flag, i % 2 == 0);
        ASSERT_EQ(d, double(i) / 4);
    }
    EXPECT_EQ(ar.GetRemaining(), 0u);
}

// Strings of every length up to past the one-byte form, through a buffer
// small enough that each lands across its edge somewhere: the bytes are those
// of one large buffer, and every string reads back whole.
TEST(Archive, StringsAcrossBufferEdgesKeepTheirBytes)
{
    const auto writeAll = [](CArchive& ar) {
        // The lengths pass 254, so both the one-byte and the three-byte prefix occur. The byte
        // after each string shows whether the reader stopped in the right place.
        for (int length = 0; length < 600; ++length)
            ar << CString(static_cast<char>('a' + length % 26), length) << uint8_t(length % 251);
    };
    const Bytes expected = Store(writeAll);
    const std::string path = MakeTestFolder() + "/strings.bin";
    {
        CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&file, CArchive::store, 512);
        writeAll(ar);
        ar.Close();
    }
    CFile file(path.c_str(), CFile::modeRead);
    ASSERT_EQ(file.GetLength(), expected.size());
    Bytes written(expected.size());
    // The raw bytes are compared first. This moves the file position to the end, so the file has
    // to be rewound before the archive loads from it.
    ASSERT_EQ(file.Read(written.data(), static_cast<unsigned>(written.size())), written.size());
    EXPECT_EQ(written, expected);
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load, 512);
    for (int length = 0; length < 600; ++length) {
        // The text is filled beforehand, so a load that only appended, or that skipped the empty
        // string, would be noticed.
        CString text("left over from before");
        uint8_t after = 0;
        ar >> text >> after;
        ASSERT_EQ(text, CString(static_cast<char>('a' + length % 26), length)) << length;
        ASSERT_EQ(after, length % 251) << length;
    }
    EXPECT_EQ(ar.GetRemaining(), 0u);
}

// Runs of fixed-size fields stored and read in one piece, through a buffer
// small enough that a run lands across its edge at every offset: the bytes
// are those of the fields stored one by one, each run reads back its values,
// and a list count is checked against the whole file, not the part of it in
// the buffer.
TEST(Archive, FieldRunsAndListCountsAcrossBufferEdges)
{
    constexpr int Runs = 600;
    const auto writeAll = [](CArchive& ar, bool asRuns) {
        for (int i = 0; i < Runs; ++i) {
            int ints[3] = {i * 1000, -i, i % 3};
            if (asRuns) {
                // The same values in the same order as the single stores in the other branch.
                // int16_t(i - 300) covers both signs, and uint8_t(i) wraps from 256 on, so i = 256
                // is stored as 0. The reader compares with the wrapped value.
                ar.WriteFields(int32_t(-i), uint8_t(i % 7), double(i) / 8, float(i) * 2, int16_t(i - 300), uint8_t(i));
                ar.WriteInts(std::array{&ints[0], &ints[1], &ints[2]});
            } else {
                ar << int32_t(-i) << uint8_t(i % 7) << double(i) / 8 << float(i) * 2 << int16_t(i - 300) << uint8_t(i);
                ar << int32_t(ints[0]) << int32_t(ints[1]) << int32_t(ints[2]);
            }
        }
        // A count whose records run far past the first buffer.
        ar << int32_t(300);
        for (int i = 0; i < 300; ++i)
            ar << int32_t(i);
    };
    const Bytes expected = Store([&](CArchive& ar) { writeAll(ar, false); });
    const std::string path = MakeTestFolder() + "/runs.bin";
    {
        CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&file, CArchive::store, 512);
        writeAll(ar, true);
        ar.Close();
    }
    CFile file(path.c_str(), CFile::modeRead);
    Bytes written(expected.size());
    ASSERT_EQ(file.GetLength(), expected.size());
    ASSERT_EQ(file.Read(written.data(), static_cast<unsigned>(written.size())), written.size());
    EXPECT_EQ(written, expected);
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load, 512);
    for (int i = 0; i < Runs; ++i) {
        int32_t n = 0;
        uint8_t small = 0, last = 0;
        double d = 0;
        float f = 0;
        int16_t word = 0;
        ar.ReadFields(n, small, d, f, word, last);
        ASSERT_EQ(n, -i) << i;
        ASSERT_EQ(small, i % 7) << i;
        ASSERT_EQ(d, double(i) / 8) << i;
        ASSERT_EQ(f, float(i) * 2) << i;
        ASSERT_EQ(word, i - 300) << i;
        ASSERT_EQ(last, uint8_t(i)) << i;
        int ints[3] = {};
        ar.ReadInts(std::array{&ints[0], &ints[1], &ints[2]});
        ASSERT_EQ(ints[0], i * 1000) << i;
        ASSERT_EQ(ints[1], -i) << i;
        ASSERT_EQ(ints[2], i % 3) << i;
    }
    // The argument is the size of one record. 300 x 4 = 1200 bytes are exactly what the file still
    // holds, so the count is accepted.
    ASSERT_EQ(ar.ReadListCount(4), 300);
    for (int i = 0; i < 300; ++i) {
        int32_t v = -1;
        ar.ReadFields(v);
        ASSERT_EQ(v, i);
    }
    EXPECT_EQ(ar.GetRemaining(), 0u);
    int32_t past = 0;
    double more = 0;
    // All data has been read, so a further run must throw instead of returning old buffer
    // contents.
    EXPECT_THROW(ar.ReadFields(past, more), CArchiveException);

    EXPECT_THROW(ar.WriteFields(past, more), CArchiveException) << "a run stored in a loading archive";
    int whole = 0;
    EXPECT_THROW(ar.ReadInts(std::array{&whole}), CArchiveException);
    EXPECT_THROW(ar.WriteInts(std::array{&whole}), CArchiveException) << "ints stored in a loading archive";

    CMemFile storing;
    CArchive store(&storing, CArchive::store);
    EXPECT_THROW(store.ReadFields(past, more), CArchiveException) << "a run read from a storing archive";
    EXPECT_THROW(store.ReadInts(std::array{&whole}), CArchiveException) << "ints read from a storing archive";
}

TEST(Archive, AnyNonZeroByteIsTrue)
{
    CMemFile file(Bytes{0x02, 0xFF, 0x00});
    CArchive ar(&file, CArchive::load);
    // c starts as true, so the stored zero has to be seen overwriting it.
    bool a = false, b = false, c = true;
    ar >> a >> b >> c;
    EXPECT_TRUE(a);
    EXPECT_TRUE(b);
    EXPECT_FALSE(c);
}

TEST(Archive, WideStringFormIsReadAsUtf8)
{
    // 0xFF, the 0xFFFE marker, then the length form again and UTF-16 units.
    CMemFile file(Bytes{0xFF, 0xFE, 0xFF, 0x02, 'h', 0x00, 0xE9, 0x00});
    CArchive ar(&file, CArchive::load);
    CString text;
    ar >> text;
    EXPECT_EQ(text, "h\xC3\xA9");
}

TEST(Archive, EveryTruncationThrowsEndOfFile)
{
    const Bytes full = Store([](CArchive& ar) {
        ar << int32_t(5) << CString(Repeat(300)) << 2.5 << true;
        ar.WriteByteArray(Bytes{1, 2, 3});
    });
    // The full data is 4 + 303 + 8 + 1 + 5 = 321 bytes, so the cuts run from 0 to 320 and fall
    // inside fields as well as between them. The last read needs the final byte, so each cut
    // leaves at least one read short.
    for (size_t cut = 0; cut < full.size(); ++cut) {
        CMemFile file(Bytes(full.begin(), full.begin() + static_cast<long>(cut)));
        CArchive ar(&file, CArchive::load);
        try {
            int32_t n;
            CString s;
            double d;
            bool b;
            Bytes bytes;
            ar >> n >> s >> d >> b;
            ar.ReadByteArray(bytes);
            FAIL() << "no exception at cut " << cut;
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.m_cause, CArchiveException::endOfFile) << cut;
        }
    }
}

// Each mode's fast paths share one buffer with the other's: a field of the
// wrong direction is refused, not taken from or put into that buffer.
TEST(Archive, TheWrongDirectionIsRefused)
{
    const Bytes data = Store([](CArchive& ar) { ar << int32_t(1) << CString("ab") << 2.0; });
    const std::vector<std::pair<const char*, std::function<void(CArchive&)>>> reads = {
        {"int", [](CArchive& ar) { int32_t v; ar >> v; }},
        {"string", [](CArchive& ar) { CString v; ar >> v; }},
        {"double", [](CArchive& ar) { double v; ar >> v; }},
        {"remaining", [](CArchive& ar) { ar.GetRemaining(); }},
    };
    for (const auto& [name, read] : reads) {
        CMemFile file;
        CArchive ar(&file, CArchive::store);
        // Puts bytes into the shared buffer first; a read that did not check the direction could
        // take them for input.
        ar << int32_t(7);
        try {
            read(ar);
            FAIL() << name << " read from a storing archive";
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.m_cause, CArchiveException::writeOnly) << name;
        }
    }
    const std::vector<std::pair<const char*, std::function<void(CArchive&)>>> writes = {
        {"int", [](CArchive& ar) { ar << int32_t(9); }},
        {"string", [](CArchive& ar) { ar << CString("xy"); }},
        {"bytes", [](CArchive& ar) { ar.Write("xy", 2); }},
    };
    for (const auto& [name, write] : writes) {
        CMemFile file(data);
        CArchive ar(&file, CArchive::load);
        int32_t first = 0;
        // Fills the buffer from the file, so the refused write meets data that is still waiting to
        // be read.
        ar >> first;
        try {
            write(ar);
            FAIL() << name << " written to a loading archive";
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.m_cause, CArchiveException::readOnly) << name;
        }
        CString text;
        double value = 0;
        // The refused write must have changed neither the buffer nor the position: the rest of the
        // data loads as stored.
        ar >> text >> value;
        EXPECT_EQ(text, "ab") << name;
        EXPECT_EQ(value, 2.0) << name;
    }
}

TEST(Archive, SizesLargerThanTheDataAreRejectedBeforeAllocating)
{
    // The first length is 0xFFFFFFFF with one character behind it. The second is 0xEA60 = 60000
    // with two.
    const std::vector<std::pair<const char*, Bytes>> cases = {
        {"string of 4 GiB", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 'a'}},
        {"string of 60000", {0xFF, 0x60, 0xEA, 'a', 'b'}},
    };
    for (const auto& [name, bytes] : cases) {
        CMemFile file(bytes);
        CArchive ar(&file, CArchive::load);
        CString s;
        EXPECT_THROW(ar >> s, CArchiveException) << name;
    }
    {
        // The count is 0x7FFFFFFF, but only two bytes follow. The output must stay empty, with no
        // memory set aside for the claimed size.
        CMemFile file(Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 1, 2});
        CArchive ar(&file, CArchive::load);
        Bytes out;
        EXPECT_THROW(ar.ReadByteArray(out), CArchiveException);
        EXPECT_TRUE(out.empty());
    }
    {
        // The count is 0x40000000. Times 4 this is 2 to the power of 32, which wraps to 0 in 32
        // bits, so a check multiplying in that width would let it pass.
        CMemFile file(Bytes{0x00, 0x00, 0x00, 0x40, 1, 2, 3, 4});
        CArchive ar(&file, CArchive::load);
        EXPECT_THROW(ar.ReadListCount(4), CArchiveException);
    }
    {
        CMemFile file(Bytes{0xFF, 0xFF, 0xFF, 0xFF});
        CArchive ar(&file, CArchive::load);
        EXPECT_THROW(ar.ReadListCount(), CArchiveException) << "a negative count";
    }
    {
        // The accepted counterpart: 2 records of 4 bytes need exactly the 8 bytes left.
        CMemFile file(Bytes{0x02, 0x00, 0x00, 0x00, 1, 2, 3, 4, 5, 6, 7, 8});
        CArchive ar(&file, CArchive::load);
        EXPECT_EQ(ar.ReadListCount(4), 2);
    }
}

TEST(File, OpenReportsTheCause)
{
    CFile file;
    CFileException error;
    EXPECT_FALSE(file.Open("/nonexistent-folder/x.kvp", CFile::modeRead, &error));
    EXPECT_EQ(error.m_cause, CFileException::fileNotFound);
    // A folder exists but cannot be opened as a file. The same error object is used again, so its
    // cause has to be replaced.
    EXPECT_FALSE(file.Open(MakeTestFolder().c_str(), CFile::modeRead, &error));
    EXPECT_EQ(error.m_cause, CFileException::accessDenied);
    // The constructor has no result to return, so it throws where Open returns false.
    EXPECT_THROW(CFile("/nonexistent-folder/x", CFile::modeRead), CFileException);
}

} // namespace
