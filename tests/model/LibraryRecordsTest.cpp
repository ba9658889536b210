/*
 * Tests small library records, each test on objects of its own. Linkage and folder records are
 * stored to bytes and loaded into a fresh object, import names are parsed into linkage fields,
 * items are asked for their type, and very deep or long structures are built and freed. The loaded
 * objects start with values other than the expected ones, so a match has to come from the bytes.
 */
#include "ArchiveBytes.h"

#include "model/movie/BitmapItem.h"
#include "model/movie/FillStyle.h"
#include "model/movie/LibFolder.h"
#include "model/movie/LinkageInfo.h"
#include "model/movie/ModelList.h"
#include "model/geometry/ShapeModel.h"
#include "model/movie/SoundItem.h"
#include "model/text/TextField.h"
#include "model/movie/TimelineModel.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(ModelLibraryRecords, NewLinkageRecord)
{
    CLinkageInfo linkage;
    EXPECT_EQ(StoreBytes(linkage), (Bytes{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    linkage.Set(CLinkageInfo::Import, "id", "http://x/lib.swf", "pkg.Clip", 1);
    CLinkageInfo back;
    LoadBytes(back, StoreBytes(linkage));
    EXPECT_EQ(back.GetKind(), CLinkageInfo::Import);
    EXPECT_EQ(back.GetIdentifier(), "id");
    EXPECT_EQ(back.GetUrl(), "http://x/lib.swf");
    EXPECT_EQ(back.GetClassName(), "pkg.Clip");
    EXPECT_EQ(back.GetExportInFirstFrame(), 1);
}

TEST(ModelLibraryRecords, LinkageFromImportedNames)
{
    struct Case
    {
        const char* name;
        int kind;
        const char* identifier;
        int exportInFirstFrame;
    };
    // After trimming, the first character is the export flag and the rest is the identifier:
    // "1MyClip" gives flag 1 and "MyClip". A name of blanks alone gives kind 0 and leaves the
    // identifier as it was.
    const Case cases[] = {
        {"1MyClip", 1, "MyClip", 1},
        {"0MyClip", 1, "MyClip", 0},
        {"  1Padded\t", 1, "Padded", 1},
        {"   ", 0, "old", 0},
    };
    for (const Case& c : cases) {
        CLinkageInfo linkage;
        // The identifier "old" is set first so that the blank name's row can show it untouched.
        linkage.Set(CLinkageInfo::Import, "old", "url", "cls", 0);
        linkage.SetFromImportName(c.name);
        EXPECT_EQ(linkage.GetKind(), c.kind) << c.name;
        EXPECT_EQ(linkage.GetIdentifier(), c.identifier) << c.name;
        EXPECT_EQ(linkage.GetExportInFirstFrame(), c.exportInFirstFrame) << c.name;
    }
}

TEST(ModelLibraryRecords, ClonedFolderIsUnlinked)
{
    CLibFolder parent("Parent", 1);
    CLibFolder* child = parent.AppendChild(std::make_unique<CLibFolder>("Child", 2));
    child->SetParentId(1);
    child->SetAttributes(5, 6);
    // Becomes the next sibling of child, so the null sibling link checked on the clone is a real
    // difference from the original.
    parent.AppendChild(std::make_unique<CLibFolder>("Grandchild holder", 3));
    std::unique_ptr<CLibFolder> clone = child->Clone();
    EXPECT_EQ(clone->GetParent(), nullptr);
    EXPECT_EQ(clone->GetFirstChild(), nullptr);
    EXPECT_EQ(clone->GetNextSibling(), nullptr);
    // The clone drops the pointer to its parent but keeps the parent's id as plain data.
    EXPECT_EQ(clone->GetParentId(), 1);
    EXPECT_EQ(clone->GetAttribute2(), 6);

    CLibFolder back(CString(), 0);
    LoadBytes(back, StoreBytes(*child));
    EXPECT_EQ(back.GetName(), "Child");
    EXPECT_EQ(back.GetAttribute1(), 5);
}

TEST(ModelLibraryRecords, EachItemAnswersOneTypeTest)
{
    std::unique_ptr<CLibItem> items[] = {std::make_unique<CShapeModel>(), std::make_unique<CSoundItem>(),
                                         std::make_unique<CTextField>(), std::make_unique<CBitmapItem>(),
                                         std::make_unique<CTimelineModel>()};
    for (size_t i = 0; i < 5; ++i) {
        // Asked in the same order as the items above, so item i must say yes to question i and no
        // to the other four.
        const bool answers[] = {items[i]->IsShape(), items[i]->IsSound(), items[i]->IsText(), items[i]->IsBitmap(),
                                items[i]->IsTimeline()};
        for (size_t j = 0; j < 5; ++j)
            EXPECT_EQ(answers[j], i == j) << i << " " << j;
    }
}

TEST(ModelLibraryRecords, DeepFolderTreesAndLongListsFreeWithoutRecursion)
{
    // Chains far longer than a recursive delete could survive on the stack:
    // folders nested one in the other, a folder with as many children, and a
    // model list of as many records.
    constexpr int Length = 200000;
    auto root = std::make_unique<CLibFolder>("root", 0);
    CLibFolder* parent = root.get();
    for (int i = 1; i <= Length; ++i)
        parent = parent->AppendChild(std::make_unique<CLibFolder>("f", i));
    CLibFolder* wide = root->AppendChild(std::make_unique<CLibFolder>("wide", Length + 1));
    CLibFolder* last = nullptr;
    for (int i = 0; i < Length; ++i) {
        // Ids go on after the chain (1 to 200000) and wide (200001), so the first child here gets
        // 200002.
        auto child = std::make_unique<CLibFolder>("s", Length + 2 + i);
        last = last ? wide->InsertChildAfter(last, std::move(child)) : wide->AppendChild(std::move(child));
    }
    int siblings = 0;
    for (CLibFolder* child = wide->GetFirstChild(); child; child = child->GetNextSibling())
        ++siblings;
    EXPECT_EQ(siblings, Length);
    // This call is the real check: running out of stack would end the whole test program instead
    // of failing an expectation.
    root.reset();

    auto styles = std::make_unique<CModelList<CFillStyle>>();
    for (int i = 0; i < Length; ++i)
        styles->Append(new CFillStyle);
    EXPECT_EQ(styles->GetCount(), Length);
    // Frees the records along with the list, which took them over as raw pointers in Append.
    styles.reset();
}

} // namespace
