// Tag lists and subdevice lists of plug-in records.
#include <gtest/gtest.h>

#include "TestSupport.h"

using namespace qrvtest;

namespace {

// Registers a tag as the server does: in the record's AllTags and Tags, and
// for a subdevice also in its device's AllTags.
OpcQX_tag_t* Register(OpcQX_plugin_t* record, OpcQX_plugin_t* device, const char* id) {
    // The id also serves as full name and name, while device, subdevice and group stay null.
    // Access 0 is stored as read-write (3). Creating a tag does not list it anywhere, so the add
    // calls below alone decide which records see it.
    OpcQX_tag_t* tag = qrv_createPluginTagNew(record, 0, OPCQX_TYPE_INT32, 0, 0xFFFE, id, id, nullptr, nullptr,
                                              nullptr, id, false, 3, 3, false, false, false, 0);
    // A subdevice's tag enters the device's AllTags but not its Tags, which is why a search by id
    // on the device does not find it.
    if (device) qrv_addPluginAllTag(device, tag);
    qrv_addPluginAllTag(record, tag);
    qrv_addPluginTag(record, tag);
    return tag;
}

}  // namespace

TEST(TagLists, FreshRecordHasNoTagLists) {
    Record plugin = NewRecord();
    OpcQX_plugin_t* p = plugin.get();
    using Count = OpcQX_Int32 (*)(OpcQX_plugin_t*);
    // No init call has run on this record, so each count must treat a list that does not exist as
    // empty, and a null record likewise.
    for (Count count : {qrv_getPluginNumberTags, qrv_getPluginTagsNumber, qrv_getSubDeviceNumberTags,
                        qrv_getPluginAllTagsNumber, qrv_getSubDeviceNumberAllTags, qrv_getPluginNumberReadTags,
                        qrv_getPluginNumberWriteTags, qrv_getPluginSubDevicesNumber}) {
        EXPECT_EQ(count(p), 0);
        EXPECT_EQ(count(nullptr), 0);
    }
    using ByIndex = OpcQX_tag_t* (*)(OpcQX_plugin_t*, OpcQX_Int32);
    for (ByIndex at : {qrv_getPluginTag, qrv_getPluginAllTagByNumber, qrv_getSubDeviceTag, qrv_getSubDeviceAllTag,
                       qrv_getPluginTagByNumber, qrv_getPluginReadTag, qrv_getPluginWriteTag})
        EXPECT_EQ(at(p, 0), nullptr);
    EXPECT_EQ(qrv_getPluginSubDeviceByNumber(p, 0), nullptr);

    // The tag is made in a second record, so p is touched by nothing but the two add calls.
    Record other = NewRecord();
    OpcQX_tag_t* tag = OwnedTag(other.get(), OPCQX_TYPE_INT32);
    // The read and write lists need their init call first: an add without it is dropped. Tags and
    // AllTags differ, since their add calls make a missing list.
    qrv_addPluginReadTag(p, tag);
    qrv_addPluginWriteTag(p, tag);
    EXPECT_EQ(qrv_getPluginNumberReadTags(p), 0);
    EXPECT_EQ(qrv_getPluginNumberWriteTags(p), 0);
}

TEST(TagLists, DeviceWithASubdeviceSeesAllTags) {
    Record device = NewRecord();
    Record sub = NewRecord();
    int subObject = 0;
    // Any non-null address will do here, as the test does not read through it.
    qrv_setPluginSubDevice(sub.get(), &subObject);
    qrv_addPluginSubDevice(device.get(), sub.get());
    ASSERT_TRUE(qrv_initPluginTags(device.get()));
    ASSERT_TRUE(qrv_initPluginTags(sub.get()));
    OpcQX_tag_t* a = Register(device.get(), nullptr, "A");
    OpcQX_tag_t* b = Register(device.get(), nullptr, "B");
    OpcQX_tag_t* c = Register(sub.get(), device.get(), "C");

    // The device registered A and B itself and got C from its subdevice, so AllTags holds 3
    // entries and Tags holds 2.
    EXPECT_EQ(qrv_getPluginAllTagsNumber(device.get()), 3);
    EXPECT_EQ(qrv_getPluginNumberTags(device.get()), 2);
    EXPECT_EQ(qrv_getPluginTag(device.get(), 0), a);
    EXPECT_EQ(qrv_getPluginTag(device.get(), 1), b);
    // Here qrv_getPluginTag indexes AllTags, so index 2 gives C although qrv_getPluginNumberTags
    // reports 2. qrv_getPluginTagByNumber stays within Tags and gives null for the same index. A
    // loop over qrv_getPluginTag bounded by the Tags count would therefore stop before C.
    EXPECT_EQ(qrv_getPluginTag(device.get(), 2), c);
    EXPECT_EQ(qrv_getPluginTag(device.get(), 3), nullptr);
    EXPECT_EQ(qrv_getPluginTag(device.get(), -1), nullptr);
    EXPECT_EQ(qrv_getPluginTagByNumber(device.get(), 1), b);
    EXPECT_EQ(qrv_getPluginTagByNumber(device.get(), 2), nullptr);
    EXPECT_EQ(qrv_getSubDeviceNumberTags(sub.get()), 1);
    EXPECT_EQ(qrv_getSubDeviceNumberAllTags(sub.get()), 1);
    EXPECT_EQ(qrv_getSubDeviceTag(sub.get(), 0), c);
    EXPECT_EQ(qrv_getSubDeviceAllTag(sub.get(), 0), c);
    EXPECT_EQ(qrv_getPluginTagByID(device.get(), "C"), nullptr);  // not one of its own Tags
    EXPECT_EQ(qrv_getPluginTagByID(sub.get(), "C"), c);
}

TEST(TagLists, ReadAndWriteListsAreRemadeEachCycle) {
    Record plugin = NewRecord();
    OpcQX_plugin_t* p = plugin.get();
    OpcQX_tag_t* a = OwnedTag(p, OPCQX_TYPE_INT32);
    OpcQX_tag_t* b = OwnedTag(p, OPCQX_TYPE_INT32);
    qrv_initPluginReadTags(p);
    qrv_addPluginReadTag(p, a);
    qrv_addPluginReadTag(p, b);
    // A null tag takes no slot, so the count stays 2 after three calls.
    qrv_addPluginReadTag(p, nullptr);
    EXPECT_EQ(qrv_getPluginNumberReadTags(p), 2);
    EXPECT_EQ(qrv_getPluginReadTag(p, 1), b);
    // A second init empties the list but leaves the tags themselves usable: b goes into the write
    // list next.
    qrv_initPluginReadTags(p);
    EXPECT_EQ(qrv_getPluginNumberReadTags(p), 0);

    qrv_initPluginWriteTags(p);
    qrv_addPluginWriteTag(p, b);
    EXPECT_EQ(qrv_getPluginNumberWriteTags(p), 1);
    EXPECT_EQ(qrv_getPluginWriteTag(p, 0), b);
    EXPECT_EQ(qrv_getPluginWriteTag(p, 1), nullptr);
}

TEST(TagLists, ManyTagsKeepTheirOrder) {
    Record plugin = NewRecord();
    qrv_initPluginTags(plugin.get());
    std::vector<OpcQX_tag_t*> tags;
    // The temporary string dies at the end of this statement, so the record must keep its own copy
    // of the id. The lookup of "199" below depends on that.
    for (int i = 0; i < 200; ++i) tags.push_back(Register(plugin.get(), nullptr, std::to_string(i).c_str()));
    ASSERT_EQ(qrv_getPluginNumberTags(plugin.get()), 200);
    for (int i = 0; i < 200; ++i) EXPECT_EQ(qrv_getPluginTag(plugin.get(), i), tags[i]);
    // The tags "1" and "19" come earlier in the list, so a search that accepted a matching prefix
    // would return one of them instead of the last tag.
    EXPECT_EQ(qrv_getPluginTagByID(plugin.get(), "199"), tags[199]);
}

TEST(TagLists, FindByIdIsExactAndTakesTheFirst) {
    Record plugin = NewRecord();
    qrv_initPluginTags(plugin.get());
    OpcQX_tag_t* noId = OwnedTag(plugin.get(), OPCQX_TYPE_INT32);
    // A tag whose id is null sits in front of the others, so the search has to step over it
    // without comparing text.
    qrv_addPluginTag(plugin.get(), noId);
    OpcQX_tag_t* first = Register(plugin.get(), nullptr, "Available");
    // Duplicate ids are accepted when tags are added; the search settles them by list order.
    Register(plugin.get(), nullptr, "Available");
    EXPECT_EQ(qrv_getPluginTagByID(plugin.get(), "Available"), first);
    EXPECT_EQ(qrv_getPluginTagByID(plugin.get(), "available"), nullptr);
    EXPECT_EQ(qrv_getPluginTagByID(plugin.get(), nullptr), nullptr);
    EXPECT_EQ(qrv_getPluginTagByID(nullptr, "Available"), nullptr);
}

TEST(TagLists, SubdevicesByNumberAndIdAndRemoval) {
    Record device = NewRecord();
    Record s1 = NewRecord(), s2 = NewRecord(), s3 = NewRecord(), stranger = NewRecord();
    qrv_setPluginID(s2.get(), "S2");
    // s3 deliberately shares the id of s2, to show which one a search returns before and after s2
    // is removed.
    qrv_setPluginID(s3.get(), "S2");
    for (Record* s : {&s1, &s2, &s3}) EXPECT_TRUE(qrv_addPluginSubDevice(device.get(), s->get()));
    EXPECT_FALSE(qrv_addPluginSubDevice(nullptr, s1.get()));
    EXPECT_FALSE(qrv_addPluginSubDevice(device.get(), nullptr));
    EXPECT_EQ(qrv_getPluginSubDevicesNumber(device.get()), 3);
    EXPECT_EQ(qrv_getPluginSubDeviceByNumber(device.get(), 2), s3.get());
    EXPECT_EQ(qrv_getPluginSubDeviceByID(device.get(), "S2"), s2.get());
    EXPECT_EQ(qrv_getPluginSubDeviceByID(device.get(), "s2"), nullptr);
    EXPECT_EQ(qrv_getPluginSubDeviceByID(device.get(), nullptr), nullptr);

    // Removing a record that is not in the list still returns true. The result tells that the
    // arguments were usable, not that an entry went away.
    EXPECT_TRUE(qrv_delPluginSubDevice(device.get(), stranger.get()));
    EXPECT_EQ(qrv_getPluginSubDevicesNumber(device.get()), 3);
    EXPECT_TRUE(qrv_delPluginSubDevice(device.get(), s2.get()));
    EXPECT_EQ(qrv_getPluginSubDevicesNumber(device.get()), 2);
    // Removal closes the gap and keeps the order: s3 moves from index 2 to index 1, so indexes
    // taken before a removal no longer hold.
    EXPECT_EQ(qrv_getPluginSubDeviceByNumber(device.get(), 0), s1.get());
    EXPECT_EQ(qrv_getPluginSubDeviceByNumber(device.get(), 1), s3.get());
    // With s2 gone, the second holder of the id becomes the first match.
    EXPECT_EQ(qrv_getPluginSubDeviceByID(device.get(), "S2"), s3.get());
    EXPECT_FALSE(qrv_delPluginSubDevice(nullptr, s1.get()));
}

TEST(TagLists, AppendingBeforeInitMakesTheList) {
    Record plugin = NewRecord();
    OpcQX_tag_t* tag = qrv_createPluginTag(plugin.get(), 0, OPCQX_TYPE_INT32);
    // Both add calls hand back the tag they stored, so a create call can be nested directly inside
    // them.
    EXPECT_EQ(qrv_addPluginAllTag(plugin.get(), tag), tag);
    EXPECT_EQ(qrv_addPluginTag(plugin.get(), tag), tag);
    EXPECT_EQ(qrv_getPluginNumberTags(plugin.get()), 1);
    EXPECT_EQ(qrv_addPluginTag(plugin.get(), nullptr), nullptr);
    EXPECT_EQ(qrv_addPluginTag(nullptr, tag), nullptr);
    EXPECT_FALSE(qrv_initPluginTags(nullptr));
}
