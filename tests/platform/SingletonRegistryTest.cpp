/*
 * Checks a registry that hands out objects by name: lookups match the name exactly, owned objects
 * are deleted in reverse order of registration when the registry goes, and threads that race to
 * create a name get the same object. Test objects append their name to a shared list on
 * destruction, so the test that reads the list empties it first.
 */
#include "platform/SingletonRegistry.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

std::vector<CString> g_deleted;

class Named : public CSingleton
{
public:
    explicit Named(CString name = "made") : m_name(std::move(name)) {}
    ~Named() override { g_deleted.push_back(m_name); }
    CString m_name;
};

TEST(SingletonRegistry, GetOrCreateGivesOneObjectByExactName)
{
    CSingletonRegistry registry;
    CSingleton* first = registry.FindOrCreate("CSystemFontList", [] { return new Named(); });
    EXPECT_EQ(registry.FindOrCreate("CSystemFontList", [] { return new Named(); }), first);
    EXPECT_EQ(registry.Find("CSystemFontList"), first);
    EXPECT_EQ(registry.Find("csystemfontlist"), nullptr);
    EXPECT_EQ(registry.Find("CFTLibrary"), nullptr);
}

TEST(SingletonRegistry, ClearDeletesOwnedObjectsInReverseOrder)
{
    g_deleted.clear();
    // Declared outside the block so that it outlives the registry: its "C" must not be in the list
    // when the block ends.
    Named notOwned("C");
    {
        CSingletonRegistry registry;
        registry.Register(new Named("A"), "A", TRUE);
        registry.Register(new Named("B"), "B", TRUE);
        registry.Register(&notOwned, "C", FALSE);
        // This second "A" is still owned although Find does not return it, so "A2" heads the list
        // of deletions.
        registry.Register(new Named("A2"), "A", TRUE);
        EXPECT_EQ(static_cast<Named*>(registry.Find("A"))->m_name, "A") << "the first entry of a name wins";
    }
    EXPECT_EQ(g_deleted, (std::vector<CString>{"A2", "B", "A"}));
}

TEST(SingletonRegistry, ConcurrentGetOrCreateMakesOneObject)
{
    CSingletonRegistry registry;
    std::vector<CSingleton*> got(8);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < got.size(); ++i)
        threads.emplace_back([&, i] { got[i] = registry.FindOrCreate("CFTLibrary", [] { return new Named(); }); });
    for (auto& t : threads)
        t.join();
    for (CSingleton* p : got)
        EXPECT_EQ(p, got[0]);
}

} // namespace
