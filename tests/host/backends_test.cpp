// backends_test.cpp - the list of backends keeps what the start-up counts
// on: names unique and found by name, every entry complete, and the last
// one headless, which can always run and shows nothing.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "host/backend.h"

// The internals the tests reach live in namespace dialogkit.
using namespace dialogkit;

namespace {

TEST(Backends, TheListEndsWithHeadlessAndEveryEntryIsComplete) {
    const auto List = BackendList();
    ASSERT_FALSE(List.empty());
    std::set<std::string> Names;
    for (const BackendEntry* Entry : List) {
        ASSERT_NE(Entry, nullptr);
        ASSERT_NE(Entry->Name, nullptr);
        EXPECT_TRUE(Names.insert(Entry->Name).second) << Entry->Name << " twice";
        EXPECT_EQ(FindBackend(Entry->Name), Entry);
        ASSERT_NE(Entry->CanRun, nullptr) << Entry->Name;
        ASSERT_NE(Entry->Open, nullptr) << Entry->Name;
        const Backend& Table = Entry->Open();
        EXPECT_TRUE(Table.Open && Table.Close && Table.Poll && Table.Shutdown) << Entry->Name;
    }
    const BackendEntry& Last = *List.back();
    EXPECT_STREQ(Last.Name, "headless");
    EXPECT_FALSE(Last.Shows);
    EXPECT_TRUE(Last.CanRun());
    EXPECT_EQ(FindBackend(""), nullptr);
    EXPECT_EQ(FindBackend("Headless"), nullptr); // names are matched exactly
    const auto Names2 = BackendNames();
    ASSERT_EQ(Names2.size(), List.size());
    for (std::size_t I = 0; I < List.size(); I++) EXPECT_EQ(Names2[I], List[I]->Name);
}

} // namespace
