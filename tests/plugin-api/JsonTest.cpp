// Generic JSON functions, property sets of a record and property readers.
#include <gtest/gtest.h>

#include "NumberTextCases.h"

using namespace qrvtest;

TEST(Json, ParseWalkAndRead) {
    // The text holds "Name" twice on purpose: both entries count towards the size of 4, but a
    // search by name finds the first.
    Json tree(qrv_ParseObject(R"({"Name":"x","list":[1,"two",{}],"Name":"second","n":5})"));
    ASSERT_NE(tree, nullptr);
    qrv_Object* root = tree.get();
    EXPECT_TRUE(qrv_ItemIsObject(root));
    EXPECT_EQ(qrv_getArraySize(root), 4);
    qrv_Object* name = qrv_getObjectItem(root, "name");  // ASCII case ignored
    ASSERT_NE(name, nullptr);
    EXPECT_STREQ(qrv_getValueItem(name), "x");
    EXPECT_STREQ(qrv_getNameItem(name), "Name");
    EXPECT_EQ(qrv_getObjectItem(root, "nope"), nullptr);
    // The value is read only from text nodes; the number 5 gives null instead of "5".
    EXPECT_EQ(qrv_getValueItem(qrv_getObjectItem(root, "n")), nullptr);  // not a string

    qrv_Object* list = qrv_getObjectItem(root, "LIST");
    EXPECT_FALSE(qrv_ItemIsObject(list));
    EXPECT_EQ(qrv_getArraySize(list), 3);
    EXPECT_STREQ(qrv_getValueItem(qrv_getArrayItem(list, 1)), "two");
    EXPECT_TRUE(qrv_ItemIsObject(qrv_getArrayItem(list, 2)));
    EXPECT_EQ(qrv_getArrayItem(list, 3), nullptr);
    // A negative index is taken as 0, while one past the end gives null.
    EXPECT_EQ(qrv_getArrayItem(list, -5), qrv_getArrayItem(list, 0));
    EXPECT_EQ(qrv_getNameItem(qrv_getArrayItem(list, 0)), nullptr);
    // A node that is no container has size 0 rather than an error.
    EXPECT_EQ(qrv_getArraySize(qrv_getArrayItem(list, 0)), 0);
    // The host reads a description's second child as its devices.
    EXPECT_STREQ(qrv_getNameItem(qrv_getArrayItem(root, 1)), "list");
}

TEST(Json, BadTextsGiveNull) {
    // The texts are empty, cut short, without a value, with a trailing comma and with an
    // incomplete literal. Each must fail as a whole, with no partial tree.
    for (const char* text : {"", "{", "{\"a\":}", "[1,]", "nul"}) EXPECT_EQ(qrv_ParseObject(text), nullptr) << text;
    EXPECT_EQ(qrv_ParseObject(nullptr), nullptr);
}

TEST(Json, BuildKeepsOrderAndDuplicates) {
    Json object(qrv_CreateObject());
    // The object takes over the nodes added to it, so the test deletes none of them itself.
    qrv_AddItemToObject(object.get(), "a", qrv_CreateStringObject("1"));
    qrv_AddItemToObject(object.get(), "b", qrv_CreateObject());
    qrv_AddItemToObject(object.get(), "a", qrv_CreateStringObject("2"));
    // A key the node had before is replaced by the new one.
    qrv_Object* moved = qrv_ParseObject(R"({"x":"y"})");
    qrv_AddItemToObject(object.get(), "c", moved);
    // A null item adds nothing, which is why "d" is absent from the printed text, and a null
    // object is ignored as well.
    qrv_AddItemToObject(object.get(), "d", nullptr);
    qrv_AddItemToObject(nullptr, "d", nullptr);
    // The second "a" stands at the end beside the first; adding does not replace an entry of the
    // same name.
    EXPECT_EQ(Print(object.get()), R"({"a":"1","b":{},"a":"2","c":{"x":"y"}})");
    EXPECT_STREQ(qrv_getNameItem(moved), "c");
    EXPECT_EQ(qrv_CreateStringObject(nullptr), nullptr);
    qrv_DeleteObject(nullptr);
}

TEST(Json, NullNodesAreTolerated) {
    EXPECT_FALSE(qrv_ItemIsObject(nullptr));
    EXPECT_EQ(qrv_getObjectItem(nullptr, "a"), nullptr);
    EXPECT_EQ(qrv_getArrayItem(nullptr, 0), nullptr);
    EXPECT_EQ(qrv_getArraySize(nullptr), 0);
    EXPECT_EQ(qrv_getNameItem(nullptr), nullptr);
    EXPECT_EQ(qrv_getValueItem(nullptr), nullptr);
    Json object(qrv_CreateObject());
    // A null key finds nothing, even in an object that exists.
    EXPECT_EQ(qrv_getObjectItem(object.get(), nullptr), nullptr);
}

TEST(PropertySets, DeviceAndTagProperties) {
    Record plugin = NewRecord();
    OpcQX_plugin_t* p = plugin.get();
    qrv_addPluginDeviceProperty(p, "IPAddress", "127.0.0.1");
    // The part in {#...#} is not used for the lookup: the value is found below as plain "Port".
    qrv_addPluginDeviceProperty(p, "{#Net#}Port", "502");
    EXPECT_EQ(qrv_getNumberDeviceProperties(p), 2);
    EXPECT_EQ(qrv_getPluginPropertiesNumber(p), 2);
    // Both getters return the same node, so a change made through one is seen through the other.
    EXPECT_EQ(qrv_getPluginProperties(p), qrv_getDeviceProperties(p));
    EXPECT_EQ(qrv_property_as_int(qrv_getDeviceProperties(p), "Port", 0), 502);

    // This is the address of the record's own pointer, not a copy. The old tree must be deleted
    // before the pointer is overwritten, or nothing refers to it any more. The new tree then
    // belongs to the record.
    qrv_Object** config = qrv_getPluginConfig(p);
    qrv_DeleteObject(*config);
    *config = qrv_ParseObject(R"({"Port":"503"})");
    EXPECT_EQ(qrv_property_as_int(qrv_getDevicesProperties(config), "Port", 0), 503);

    // Each set passes to the record on being added, so only the record's release or
    // qrv_delPluginTagsProperties frees it.
    for (const char* reg : {"1", "2", "3"}) {
        qrv_Object* tag = qrv_CreateObject();
        qrv_AddItemToObject(tag, "Register", qrv_CreateStringObject(reg));
        qrv_addTagProperties(p, tag);
    }
    // A null set takes no place in the list, so the count stays at 3.
    qrv_addTagProperties(p, nullptr);
    EXPECT_EQ(qrv_getNumberTagsProperties(p), 3);
    EXPECT_EQ(qrv_property_as_int(qrv_getTagProperties(p, 2), "Register", 0), 3);
    // Indexes follow the rule of the JSON arrays: negative means the first, past the end gives
    // null.
    EXPECT_EQ(qrv_getTagProperties(p, -1), qrv_getTagProperties(p, 0));
    EXPECT_EQ(qrv_getTagProperties(p, 3), nullptr);
    // Every set is filed under the same key, so the sets are told apart by position and not by
    // name.
    EXPECT_STREQ(qrv_getNameItem(qrv_getTagProperties(p, 1)), "properties");

    qrv_delPluginTagsProperties(p);
    EXPECT_EQ(qrv_getNumberTagsProperties(p), 0);
    EXPECT_EQ(qrv_getTagProperties(p, 0), nullptr);
}

TEST(PropertyReaders, ReadTypedValuesWithDefaults) {
    Json set(qrv_ParseObject(kPropertySet));
    ASSERT_NE(set, nullptr);
    // The expectations sit inside the cases, and the locale tests run the same table. The trace
    // names the case in a failure message.
    for (const ReaderCase& c : ReaderCases()) {
        SCOPED_TRACE(c.what);
        c.check(set.get());
    }
}

TEST(PropertyReaders, NullSetOrKeyGivesTheDefault) {
    EXPECT_EQ(qrv_property_as_int(nullptr, "a", 4), 4);
    EXPECT_EQ(qrv_property_as_uint(nullptr, "a", 4u), 4u);
    EXPECT_TRUE(qrv_property_as_bool(nullptr, "a", true));
    EXPECT_EQ(qrv_property_as_float(nullptr, "a", 4.5f), 4.5f);
    EXPECT_EQ(qrv_property_as_double(nullptr, "a", 4.5), 4.5);
    EXPECT_EQ(Take(qrv_property_as_string(nullptr, "a", "d")), "d");
    Json set(qrv_ParseObject(kPropertySet));
    // A null key gives the default even though the set itself is valid.
    EXPECT_EQ(qrv_property_as_int(set.get(), nullptr, 4), 4);
}
