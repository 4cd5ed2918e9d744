// The C99 example plug-in, loaded with dlopen and driven through a record
// the library made, the way the server drives protocol plug-ins.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "TestSupport.h"

using namespace qrvtest;

namespace {

// The server side of one device: a register map behind the node's
// transaction and the slave command buffer.
struct FakeDevice {
    // Keyed by register number. A number missing here makes the transaction fail, which is how a
    // tag with a bad address is played.
    std::map<int, int32_t> registers;
    // Each request is stored before it is checked, so refused ones are counted too.
    std::vector<std::vector<uint8_t>> requests;
    std::vector<std::string> messages;
    std::vector<uint8_t> commandBuffer;
    int synced = 0;
    bool terminated = false;

    // Finds the device through the pointer stored in the record, since the callbacks receive
    // nothing else. The record must have been given a FakeDevice that outlives the calls.
    static FakeDevice& Of(OpcQX_plugin_t* plugin) { return *static_cast<FakeDevice*>(qrv_getPluginDevice(plugin)); }

    // Plays the bus. A request is a command letter, the device address 5 and a register number; a
    // write adds four value bytes, highest first. The result is the length of the answer, or -1
    // when the request is refused.
    static OpcQX_Int32 Transact(OpcQX_plugin_t* plugin, const void* request, OpcQX_Int32 length, void* answer,
                                OpcQX_Int32 size) {
        FakeDevice& device = Of(plugin);
        const auto* bytes = static_cast<const uint8_t*>(request);
        device.requests.emplace_back(bytes, bytes + length);
        auto* out = static_cast<uint8_t*>(answer);
        // The length is tested first because the rest reads bytes 1 and 2. The register is looked
        // up with count, as the subscript below would create a missing one.
        if (length < 3 || bytes[1] != 5 || !device.registers.count(bytes[2])) return -1;
        int32_t& value = device.registers[bytes[2]];
        if (bytes[0] == 'R' && size >= 5) {
            out[0] = 'r';
            // Sends the highest byte first: 1234 goes out as 00 00 04 D2. The unsigned cast makes
            // negative values travel as their bit pattern, -77 as FF FF FF B3.
            for (int i = 0; i < 4; ++i) out[1 + i] = uint8_t(uint32_t(value) >> (24 - 8 * i));
            return 5;
        }
        if (bytes[0] == 'W' && length == 7 && size >= 1) {
            value = int32_t((uint32_t(bytes[3]) << 24) | (uint32_t(bytes[4]) << 16) | (uint32_t(bytes[5]) << 8) |
                            bytes[6]);
            out[0] = 0x06;
            return 1;
        }
        return -1;
    }

    static bool Message(OpcQX_plugin_t* plugin, const char* text) {
        Of(plugin).messages.emplace_back(text);
        return true;
    }

    static bool Sync(OpcQX_plugin_t* plugin, OpcQX_tag_t**, OpcQX_Int32 count) {
        Of(plugin).synced += count;
        return true;
    }

    static bool Terminated(OpcQX_plugin_t* plugin) { return Of(plugin).terminated; }

    // A length of 0 empties the buffer, whatever the pointer; a positive length appends. The
    // result is the number of bytes now waiting.
    static OpcQX_Int32 ToBuffer(OpcQX_plugin_t* plugin, const void* bytes, OpcQX_Int32 length) {
        std::vector<uint8_t>& buffer = Of(plugin).commandBuffer;
        if (length == 0) buffer.clear();
        if (length > 0 && bytes) buffer.insert(buffer.end(), static_cast<const uint8_t*>(bytes),
                                               static_cast<const uint8_t*>(bytes) + length);
        return OpcQX_Int32(buffer.size());
    }

    static OpcQX_Int32 FromBuffer(OpcQX_plugin_t* plugin, void* destination, OpcQX_Int32 size) {
        std::vector<uint8_t>& buffer = Of(plugin).commandBuffer;
        // A size of 0 asks how many bytes are waiting and takes none, so a caller can allocate the
        // right amount first.
        if (size == 0) return OpcQX_Int32(buffer.size());
        if (!destination || buffer.empty()) return 0;
        const size_t count = std::min(buffer.size(), size_t(size));
        std::memcpy(destination, buffer.data(), count);
        // The bytes are removed only when the read was filled completely. With three bytes
        // waiting, a read of 3 empties the buffer, while a read of 10 returns 3 and leaves them
        // there.
        if (count == size_t(size)) buffer.erase(buffer.begin(), buffer.begin() + OpcQX_Int32(count));
        return OpcQX_Int32(count);
    }
};

class ExamplePlugin : public ::testing::Test {
protected:
    void SetUp() override {
        // RTLD_NOW resolves the plug-in's undefined symbols at once, so a missing one fails here
        // and not in the middle of a test. RTLD_LOCAL keeps its names out of the lookup for other
        // libraries.
        library_ = dlopen(QRV_EXAMPLE_PLUGIN, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(library_, nullptr) << dlerror();
    }
    void TearDown() override {
        // Runs after the test body, whose local record holds pointers into the library, has ended.
        // The handle is null if loading failed.
        if (library_) dlclose(library_);
    }

    template <class F>
    F Find(const char* name) {
        // Gives null for a name the library does not export. The cast cannot check the signature,
        // so F must match the entry point.
        return reinterpret_cast<F>(dlsym(library_, name));
    }

    // The record as the server's device sets it up, with tags registered and
    // the plug-in's entry points stored.
    Record MakeDeviceRecord(FakeDevice& device) {
        // The order mirrors a starting device: callbacks first, then the device property, the
        // tags, and last the entry points. Init is not stored, so the test looks it up and calls
        // it itself.
        Record record = NewRecord();
        OpcQX_plugin_t* p = record.get();
        qrv_setPluginDevice(p, &device);
        qrv_setPluginSubDevice(p, nullptr);
        qrv_setPluginMethodSendAndReceive(p, FakeDevice::Transact);
        qrv_setPluginMethodMessage(p, FakeDevice::Message);
        qrv_setPluginMethodSyncDriverData(p, FakeDevice::Sync);
        qrv_setPluginMethodIsTerminated(p, FakeDevice::Terminated);
        qrv_setPluginMethodSendToBuffer(p, FakeDevice::ToBuffer);
        qrv_setPluginMethodGetFromBuffer(p, FakeDevice::FromBuffer);
        qrv_setPluginDllName(p, QRV_EXAMPLE_PLUGIN);
        qrv_setPluginEnableDebugMessages(p, true);
        // Must agree with the address 5 that Transact insists on; with another value every request
        // would be refused.
        qrv_addPluginDeviceProperty(p, "{#Bus#}Address", "5");
        qrv_initPluginTags(p);
        AddTag(p, "Counter", OPCQX_TYPE_INT32, "10", nullptr);
        // The scale of 10 divides on reading and multiplies on writing: a register value of 125
        // becomes 12.5, and 3.5 is written as 35.
        AddTag(p, "Level", OPCQX_TYPE_DOUBLE, "11", "10");
        AddTag(p, "State", OPCQX_TYPE_BOOL, "12", nullptr);
        AddTag(p, "Text", OPCQX_TYPE_STRING, "13", nullptr);
        // No test puts register 99 into the device, so this tag always fails and shows how the
        // plug-in treats one bad tag among good ones.
        AddTag(p, "Broken", OPCQX_TYPE_INT32, "99", nullptr);
        qrv_setPluginDevicePlugin(p, p);
        qrv_setPluginID(p, "DEV1");
        qrv_setPluginMethodClose(p, Find<OpcQX_EntryPoint>("OPCQX_PLUGIN_CLOSE"));
        qrv_setPluginMethodWrite(p, Find<OpcQX_EntryPoint>("OPCQX_PLUGIN_WRITE"));
        qrv_setPluginMethodRead(p, Find<OpcQX_EntryPoint>("OPCQX_PLUGIN_READ"));
        qrv_setPluginMethodSlaveProcessing(p, Find<OpcQX_EntryPoint>("OPCQX_PLUGIN_SLAVEPROCESSING"));
        return record;
    }

    static void AddTag(OpcQX_plugin_t* p, const char* id, int32_t type, const char* reg, const char* scale) {
        qrv_Object* properties = qrv_CreateObject();
        qrv_AddItemToObject(properties, "Register", qrv_CreateStringObject(reg));
        if (scale) qrv_AddItemToObject(properties, "Scale", qrv_CreateStringObject(scale));
        // The properties go in before the tag, and the number of tags so far is passed as the new
        // tag's index, so both lists grow in step.
        qrv_addTagProperties(p, properties);
        OpcQX_tag_t* tag = qrv_createPluginTagNew(p, 0, type, qrv_getPluginAllTagsNumber(p), 0xFFFE, id, id,
                                                  "DEV1", nullptr, nullptr, id, false, 3, 3, false, false, false, 0);
        qrv_addPluginAllTag(p, tag);
        // The same tag pointer goes into both lists, so a value set through one is seen through
        // the other.
        qrv_addPluginTag(p, tag);
    }

    void* library_ = nullptr;
};

}  // namespace

// Checks what a host learns before it has a record: which entry points are exported and what the
// plug-in says about itself.
TEST_F(ExamplePlugin, IntroducesItself) {
    auto create = Find<OpcQX_CreateEntryPoint>("OPCQX_PLUGIN_CREATE");
    auto globalInit = Find<OpcQX_GlobalInitEntryPoint>("OPCQX_PLUGIN_GLOBAL_INIT");
    auto globalClose = Find<OpcQX_GlobalCloseEntryPoint>("OPCQX_PLUGIN_GLOBAL_CLOSE");
    ASSERT_NE(create, nullptr);
    ASSERT_NE(globalInit, nullptr);
    ASSERT_NE(globalClose, nullptr);
    for (const char* name : {"OPCQX_PLUGIN_INIT", "OPCQX_PLUGIN_READ", "OPCQX_PLUGIN_WRITE",
                             "OPCQX_PLUGIN_SLAVEPROCESSING", "OPCQX_PLUGIN_CLOSE"})
        EXPECT_NE(dlsym(library_, name), nullptr) << name;
    EXPECT_EQ(dlsym(library_, "ReadTag"), nullptr);  // internals stay hidden

    PluginInfo* info = create(0);
    ASSERT_NE(info, nullptr);
    EXPECT_STREQ(qrv_getProtocolName(info), "EXAMPLE");
    EXPECT_EQ(qrv_getPluginIs(info), 2048);
    EXPECT_STREQ(qrv_getShortDescription(info), "Example register protocol");
    // The name is freed on its own and before the info, because it can be reached only through the
    // info.
    qrv_free(nullptr, qrv_getProtocolName(info));
    qrv_free(nullptr, info);

    // Whatever the global init returns is handed straight to the global close, which must accept
    // it.
    EXPECT_EQ(globalClose(globalInit()), OPCQX_SUCCESS);
}

// Takes one record through a whole life: init, a read, a write, a slave request, a stop and the
// close. The steps build on one another, so their order matters.
TEST_F(ExamplePlugin, ReadsWritesAndAnswersAsSlave) {
    FakeDevice device;
    device.registers = {{10, 1234}, {11, 125}, {12, 1}, {13, -77}};
    Record record = MakeDeviceRecord(device);
    OpcQX_plugin_t* p = record.get();
    auto init = Find<OpcQX_EntryPoint>("OPCQX_PLUGIN_INIT");
    ASSERT_EQ(init(p), OPCQX_SUCCESS);
    EXPECT_EQ(device.messages, std::vector<std::string>{"plugin: init"});

    // Read cycle: every tag is due.
    qrv_initPluginReadTags(p);
    for (int i = 0; i < qrv_getPluginNumberTags(p); ++i) qrv_addPluginReadTag(p, qrv_getPluginTag(p, i));
    qrv_setPluginNeedScan(p, true);
    // A failed tag does not stop the cycle: the result is 1, yet the four other tags have their
    // values.
    EXPECT_EQ(qrv_getPluginMethodRead(p)(p), 1);  // "Broken" has no register
    OpcQX_tag_t* counter = qrv_getPluginTagByID(p, "Counter");
    OpcQX_tag_t* level = qrv_getPluginTagByID(p, "Level");
    OpcQX_tag_t* broken = qrv_getPluginTagByID(p, "Broken");
    EXPECT_EQ(qrv_getTagAsInt(counter), 1234);
    EXPECT_EQ(qrv_getTagAsDouble(level), 12.5);
    EXPECT_TRUE(qrv_getTagAsBoolean(qrv_getPluginTagByID(p, "State")));
    EXPECT_EQ(Take(qrv_getTagAsString(qrv_getPluginTagByID(p, "Text"))), "-77");
    EXPECT_EQ(qrv_getTagQwality(counter), 192);
    EXPECT_TRUE(qrv_isTagDirty(counter));
    EXPECT_EQ(qrv_getTagQwality(broken), 24);
    // The failed tag changes its quality but is not marked dirty, so it does not pass as a fresh
    // value.
    EXPECT_FALSE(qrv_isTagDirty(broken));
    // All five tags are synced, the failed one included, because its quality changed too.
    EXPECT_EQ(device.synced, 5);
    ASSERT_EQ(device.requests.size(), 5u);
    EXPECT_EQ(device.requests[0], (std::vector<uint8_t>{'R', 5, 10}));

    // Write cycle: the server applies the values, marks them and hands them over.
    qrv_setTagAsInt(counter, 4321, 192, nullptr);
    qrv_setTagAsDouble(level, 3.5, 192, nullptr);
    qrv_initPluginWriteTags(p);
    for (OpcQX_tag_t* tag : {counter, level, broken}) {
        qrv_setTagIBW(tag);
        qrv_addPluginWriteTag(p, tag);
    }
    qrv_setPluginNeedWrite(p, true);
    // Unlike the read, the write reports success although one tag was refused. The failure shows
    // only in that tag's missing confirmation below.
    EXPECT_EQ(qrv_getPluginMethodWrite(p)(p), OPCQX_SUCCESS);
    EXPECT_EQ(device.registers[10], 4321);
    EXPECT_EQ(device.registers[11], 35);
    EXPECT_TRUE(qrv_isTagHBW(counter));
    EXPECT_TRUE(qrv_isTagHBW(level));
    EXPECT_FALSE(qrv_isTagHBW(broken));  // not confirmed: the server writes it again

    // Slave request, as the server offers it through the command buffer.
    const uint8_t request[] = {1, 2, 3};
    auto toBuffer = qrv_getPluginMethodSendToBuffer(p);
    auto fromBuffer = qrv_getPluginMethodGetFromBuffer(p);
    // The zero length clears leftovers before the three request bytes are added.
    toBuffer(p, request, 0);
    toBuffer(p, request, 3);
    // A result of 0 means a request was answered. The plug-in takes the bytes out of the buffer
    // and puts its answer, the same bytes reversed, in their place.
    EXPECT_EQ(qrv_getPluginMethodSlaveProcessing(p)(p), 0);
    ASSERT_EQ(fromBuffer(p, nullptr, 0), 3);
    uint8_t* answer = static_cast<uint8_t*>(qrv_malloc(p, 3));
    // Asking for exactly the waiting 3 bytes empties the buffer, which the last call below relies
    // on to find nothing.
    ASSERT_EQ(fromBuffer(p, answer, 3), 3);
    EXPECT_EQ(std::vector<uint8_t>(answer, answer + 3), (std::vector<uint8_t>{3, 2, 1}));
    qrv_free(p, answer);
    EXPECT_EQ(qrv_getPluginMethodSlaveProcessing(p)(p), 1);  // nothing waiting

    // A stopping node thread ends the read at once.
    device.terminated = true;
    // Forgets the earlier requests, so an empty list afterwards proves that no transaction was
    // started.
    device.requests.clear();
    EXPECT_EQ(qrv_getPluginMethodRead(p)(p), -1);
    EXPECT_TRUE(device.requests.empty());

    EXPECT_EQ(qrv_getPluginMethodClose(p)(p), OPCQX_SUCCESS);
    // Closing must drop what the plug-in attached to the record and to its tags, since nothing
    // could use it once the library is unloaded.
    EXPECT_EQ(qrv_getPluginData(p), nullptr);
    EXPECT_EQ(qrv_getTagData(counter), nullptr);
}
