/*
 * Checks the interface descriptions against the C++ declarations they describe. The first test
 * walks the whole table and holds every entry to the same structural rules, while the other two
 * pin chosen slots, IIDs and parameters to literal values. The literals matter because a
 * description and a declaration that were wrong in the same way would still agree with each other.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "com/Guid.h"
#include "com/InterfaceDescription.h"
#include "com/OpcHda.h"

using namespace com;

// Every description matches the C++ declaration: method i sits in vtable
// slot FirstSlot() + i and takes as many parameters as described; sizes
// and IIDs name real parameters; out memory has an allocator.
TEST(InterfaceDescriptions, MatchTheirVtables) {
    std::set<std::string> iids;
    for (const auto* d : AllInterfaceDescriptions()) {
        SCOPED_TRACE(d->Name);
        // insert reports false for an IID already in the set, so two interfaces sharing one are
        // caught here.
        EXPECT_TRUE(iids.insert(GuidToRegistryText(d->Iid)).second);
        // Compares pointers: the lookup has to return this very entry and not an equal copy.
        EXPECT_EQ(FindInterfaceDescription(d->Iid), d);
        EXPECT_EQ(d->Base == nullptr, std::string(d->Name) == "IUnknown");
        for (size_t i = 0; i < d->Methods.size(); ++i) {
            const auto& m = d->Methods[i];
            SCOPED_TRACE(m.Name);
            // For IOPCServer the first slot is 3, so GetStatus at index 3 has to be in slot 6.
            EXPECT_EQ(m.Slot, d->FirstSlot() + i);
            ASSERT_EQ(m.Params.size(), m.Arity);
            for (const auto& p : m.Params) {
                SCOPED_TRACE(p.Name);
                if (p.IsArray) {
                    // These are fatal assertions because the index is used on the next lines;
                    // going on with a bad one would read outside Params.
                    ASSERT_GE(p.SizeParam, 0);
                    ASSERT_LT(size_t(p.SizeParam), m.Params.size());
                    EXPECT_EQ(m.Params[p.SizeParam].Kind, TParamKind::Scalar);
                }
                // A negative IidParam means that no parameter carries the IID, so there is nothing
                // to check.
                if (p.IidParam >= 0) {
                    ASSERT_LT(size_t(p.IidParam), m.Params.size());
                    EXPECT_EQ(m.Params[p.IidParam].Kind, TParamKind::Guid);
                }
                if (p.Kind == TParamKind::Interface && p.Direction != TDirection::In) {
                    EXPECT_EQ(p.Memory, TOutMemory::Interface);
                }
                if (p.Direction == TDirection::In) {
                    EXPECT_EQ(p.Memory, TOutMemory::Caller);
                }
            }
        }
    }
    // The number of distinct IIDs in the table. Adding or removing a description means changing it
    // here too.
    EXPECT_EQ(iids.size(), 26u);
}

TEST(InterfaceDescriptions, SlotsComeFromTheDeclaration) {
    EXPECT_EQ(VtableSlot(&IUnknown::QueryInterface), 0u);
    // IUnknown takes slots 0 to 2, so an interface derived straight from it starts at 3.
    EXPECT_EQ(VtableSlot(&IOPCServer::AddGroup), 3u);
    EXPECT_EQ(VtableSlot(&IOPCServer::CreateGroupEnumerator), 8u);
    EXPECT_EQ(VtableSlot(&IOPCDataCallback::OnCancelComplete), 6u);
    const auto* server = FindInterfaceDescription(IOPCServer::Iid);
    ASSERT_NE(server, nullptr);
    EXPECT_STREQ(server->Methods[3].Name, "GetStatus");
    EXPECT_EQ(server->Methods[3].Params[0].Memory, TOutMemory::TaskAllocator);
    EXPECT_EQ(GuidToRegistryText(IOPCServer::Iid), "{39C13A4D-011E-11D0-9675-0020AFD8ADB3}");
    EXPECT_EQ(GuidToRegistryText(IOPCCommon::Iid), "{F31DFDE2-07B6-11D2-B2D8-0060083BA1FB}");
    EXPECT_EQ(GuidToRegistryText(CATID_OPCDAServer20), "{63D5F432-CFE4-11D1-B2C8-0060083BA1FB}");
}

TEST(InterfaceDescriptions, HistoryInterfacesHaveThePublishedIdsAndOrder) {
    EXPECT_EQ(GuidToRegistryText(IOPCHDA_Server::Iid), "{1F1217B0-DEE0-11D2-A5E5-000086339399}");
    EXPECT_EQ(GuidToRegistryText(IOPCHDA_DataCallback::Iid), "{1F1217B9-DEE0-11D2-A5E5-000086339399}");
    EXPECT_EQ(GuidToRegistryText(IOPCShutdown::Iid), "{F31DFDE1-07B6-11D2-B2D8-0060083BA1FB}");
    EXPECT_EQ(GuidToRegistryText(CATID_OPCHDAServer10), "{7DE5B060-E089-11D2-A5E6-000086339399}");
    EXPECT_EQ(VtableSlot(&IOPCHDA_Server::CreateBrowse), 9u);
    EXPECT_EQ(VtableSlot(&IOPCHDA_SyncRead::ReadAttribute), 7u);
    EXPECT_EQ(VtableSlot(&IOPCHDA_AsyncRead::Cancel), 10u);
    EXPECT_EQ(VtableSlot(&IOPCHDA_DataCallback::OnCancelComplete), 11u);
    const auto* read = FindInterfaceDescription(IOPCHDA_SyncRead::Iid);
    ASSERT_NE(read, nullptr);
    const auto& raw = read->Methods[0];
    EXPECT_STREQ(raw.Name, "ReadRaw");
    // The start time is both read and written by the call, so it has to travel in both directions.
    EXPECT_EQ(raw.Params[0].Direction, TDirection::InOut);
    EXPECT_STREQ(raw.Params[6].Type, "OPCHDA_ITEM");
    // Index 4 is the parameter that counts the items and so sizes the returned array.
    EXPECT_EQ(raw.Params[6].SizeParam, 4);
    EXPECT_EQ(raw.Params[6].Memory, TOutMemory::TaskAllocator);
}
