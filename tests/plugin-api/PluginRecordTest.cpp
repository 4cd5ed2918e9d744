// Plug-in records: defaults, settings, slots, calls into the server, locks
// and release.
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "TestSupport.h"

using namespace qrvtest;

namespace {

// What the callbacks of the tests saw.
struct Calls {
    // One text per logged call, in the order the calls arrived; the tests compare the whole list.
    std::vector<std::string> log;
    // What the sleep callback returns, so that a test can show whether the library passes it on.
    bool sleepAnswer = true;
    // Makes the message callback throw after it has logged its text.
    bool throwOnMessage = false;
};

// The record's device pointer carries the test's Calls object, since callbacks get nothing but the
// record. A test must therefore set that pointer before a logging callback can run, and keep the
// object alive as long.
Calls& CallsOf(OpcQX_plugin_t* plugin) { return *static_cast<Calls*>(qrv_getPluginDevice(plugin)); }

bool Sleep(OpcQX_plugin_t* p, OpcQX_Int32 ms) {
    CallsOf(p).log.push_back("sleep " + std::to_string(ms));
    return CallsOf(p).sleepAnswer;
}
// Leaves no log entry; its answer alone shows that it was called.
bool Terminated(OpcQX_plugin_t*) { return true; }
// Returns 0, yet qrv_setDataReady is expected to answer true: the callback's number is not taken
// as a failure.
OpcQX_Int32 DataReady(OpcQX_plugin_t* p, OpcQX_Int32 v) {
    CallsOf(p).log.push_back("ready " + std::to_string(v));
    return 0;
}
bool Message(OpcQX_plugin_t* p, const char* text) {
    CallsOf(p).log.push_back(std::string("message ") + text);
    // The text is logged first, so a message that ends in an exception still appears in the log.
    if (CallsOf(p).throwOnMessage) throw std::runtime_error("log full");
    return true;
}
bool Sync(OpcQX_plugin_t* p, OpcQX_tag_t**, OpcQX_Int32 count) {
    CallsOf(p).log.push_back("sync " + std::to_string(count));
    return true;
}
bool ToHda(OpcQX_plugin_t* p, OpcQX_tag_t*) {
    CallsOf(p).log.push_back("hda");
    return true;
}
void SetPort(OpcQX_plugin_t* p, OpcQX_Int32 a, OpcQX_Int32 b, OpcQX_Int32 c, OpcQX_Int32 d) {
    // All four values go into one entry, so a swapped pair of arguments changes the text.
    CallsOf(p).log.push_back("set " + std::to_string(a) + " " + std::to_string(b) + " " + std::to_string(c) +
                             " " + std::to_string(d));
}
// Writes through all four pointers without a test. A caller of qrv_getPluginPortOptions may pass
// null for some, so the library has to put valid pointers in their place.
void GetPort(OpcQX_plugin_t*, OpcQX_Int32* a, OpcQX_Int32* b, OpcQX_Int32* c, OpcQX_Int32* d) {
    *a = 9600;
    *b = 2;
    *c = 8;
    *d = 1;
}
// An unusual value, so that a result of 42 can only come from this function.
OpcQX_status_t Entry(OpcQX_plugin_t*) { return 42; }
// Returning the length shows that the arguments arrived in their places.
OpcQX_Int32 Transact(OpcQX_plugin_t*, const void*, OpcQX_Int32 length, void*, OpcQX_Int32) { return length; }
OpcQX_Int32 ToBuffer(OpcQX_plugin_t*, const void*, OpcQX_Int32 length) { return length; }
OpcQX_Int32 FromBuffer(OpcQX_plugin_t*, void*, OpcQX_Int32) { return 0; }

}  // namespace

TEST(PluginRecord, FreshRecordHasTheDefaults) {
    Record plugin = NewRecord();
    ASSERT_NE(plugin, nullptr);
    OpcQX_plugin_t* p = plugin.get();
    EXPECT_EQ(qrv_getPluginAnswerTimeOut(p), 1000);
    EXPECT_EQ(qrv_getPluginRepeatCount(p), 3);
    EXPECT_EQ(qrv_getPluginRepeatCountForWrite(p), 3);
    EXPECT_EQ(qrv_getPluginRepeatConnection(p), 0);
    EXPECT_EQ(qrv_getPluginSamplingInterval(p), 1000);
    EXPECT_EQ(qrv_getPluginNodeType(p), 0);
    EXPECT_FALSE(qrv_getPluginReinitNode(p));
    EXPECT_FALSE(qrv_getPluginNeedScan(p));
    EXPECT_FALSE(qrv_getPluginNeedWrite(p));
    EXPECT_EQ(qrv_getPluginDevice(p), nullptr);
    EXPECT_EQ(qrv_getPluginSubDevice(p), nullptr);
    EXPECT_EQ(qrv_getPluginDevicePlugin(p), nullptr);
    EXPECT_EQ(qrv_getPluginData(p), nullptr);
    EXPECT_EQ(qrv_getPluginDllName(p), nullptr);
    EXPECT_EQ(qrv_getPluginDataFolder(p), nullptr);
    EXPECT_EQ(qrv_getPluginID(p), nullptr);
    EXPECT_EQ(qrv_getPluginMethodRead(p), nullptr);
    EXPECT_EQ(qrv_getSendAndReceive(p), nullptr);
    EXPECT_EQ(qrv_getPluginSubDevicesNumber(p), 0);
    EXPECT_EQ(qrv_getPluginNumberTags(p), 0);
    // A new record has an empty property object and not a null one, so properties can be read at
    // once.
    EXPECT_EQ(Print(qrv_getDeviceProperties(p)), "{}");
    EXPECT_EQ(qrv_getNumberTagsProperties(p), 0);
    ASSERT_NE(qrv_getPluginConfig(p), nullptr);
    // The configuration pointer and the device properties lead to the same tree.
    EXPECT_EQ(qrv_getDevicesProperties(qrv_getPluginConfig(p)), qrv_getDeviceProperties(p));
}

TEST(PluginRecord, SettingsStoreTheirArguments) {
    Record plugin = NewRecord();
    OpcQX_plugin_t* p = plugin.get();
    // Only the addresses of these locals matter. The record stores such pointers as they are and
    // must not free them.
    int device = 0, subDevice = 0, data = 0;
    qrv_setPluginAnswerTimeOut(p, 250);
    // Numbers are stored without a range check: -1 comes back as -1.
    qrv_setPluginRepeatCount(p, -1);
    qrv_setPluginRepeatCountForWrite(p, 7);
    qrv_setPluginRepeatConnection(p, 10);
    qrv_setPluginReinitNode(p, true);
    EXPECT_TRUE(qrv_setPluginNodeType(p, 3));
    qrv_setPluginNeedScan(p, true);
    qrv_setPluginNeedWrite(p, true);
    EXPECT_TRUE(qrv_setPluginSamplingInterval(p, 500));
    qrv_setPluginDevice(p, &device);
    qrv_setPluginSubDevice(p, &subDevice);
    qrv_setPluginDevicePlugin(p, p);
    qrv_setPluginData(p, &data);
    EXPECT_EQ(qrv_getPluginAnswerTimeOut(p), 250);
    EXPECT_EQ(qrv_getPluginRepeatCount(p), -1);
    EXPECT_EQ(qrv_getPluginRepeatCountForWrite(p), 7);
    EXPECT_EQ(qrv_getPluginRepeatConnection(p), 10);
    EXPECT_TRUE(qrv_getPluginReinitNode(p));
    EXPECT_EQ(qrv_getPluginNodeType(p), 3);
    EXPECT_TRUE(qrv_getPluginNeedScan(p));
    EXPECT_TRUE(qrv_getPluginNeedWrite(p));
    EXPECT_EQ(qrv_getPluginSamplingInterval(p), 500);
    EXPECT_EQ(qrv_getPluginDevice(p), &device);
    EXPECT_EQ(qrv_getPluginSubDevice(p), &subDevice);
    EXPECT_EQ(qrv_getPluginDevicePlugin(p), p);
    EXPECT_EQ(qrv_getPluginData(p), &data);
    EXPECT_FALSE(qrv_setPluginNodeType(nullptr, 1));
    EXPECT_FALSE(qrv_setPluginSamplingInterval(nullptr, 1));
    // This answer takes no record and is true even though no record here has debug messages
    // enabled.
    EXPECT_TRUE(qrv_isEnabledDebugMessages());
}

TEST(PluginRecord, TextSettingsKeepCopies) {
    Record plugin = NewRecord();
    OpcQX_plugin_t* p = plugin.get();
    std::string path = "/opt/qrv/INPOUT/qrvplugin-modbus.spl";
    qrv_setPluginDllName(p, path.c_str());
    // Changing the caller's buffer afterwards shows that the record holds a copy and not the
    // pointer.
    path[0] = 'X';
    EXPECT_STREQ(qrv_getPluginDllName(p), "/opt/qrv/INPOUT/qrvplugin-modbus.spl");
    // Null clears the library name, whereas for the data folder and the ID below it leaves the
    // stored text in place.
    qrv_setPluginDllName(p, nullptr);
    EXPECT_EQ(qrv_getPluginDllName(p), nullptr);

    qrv_setPluginDataFolder(p, "/data");
    qrv_setPluginDataFolder(p, nullptr);
    EXPECT_STREQ(qrv_getPluginDataFolder(p), "/data");

    // An empty ID is ignored: a new record stays without one, and a record that has an ID keeps
    // it. Only a non-empty text replaces it.
    qrv_setPluginID(p, "");
    EXPECT_EQ(qrv_getPluginID(p), nullptr);
    qrv_setPluginID(p, "DEV1");
    qrv_setPluginID(p, "");
    qrv_setPluginID(p, nullptr);
    EXPECT_STREQ(qrv_getPluginID(p), "DEV1");
    qrv_setPluginID(p, "DEV2");
    EXPECT_STREQ(qrv_getPluginID(p), "DEV2");
}

TEST(PluginRecord, SlotsReturnWhatWasStored) {
    Record plugin = NewRecord();
    OpcQX_plugin_t* p = plugin.get();
    using EntrySetter = void (*)(OpcQX_plugin_t*, OpcQX_EntryPoint);
    using EntryGetter = OpcQX_EntryPoint (*)(OpcQX_plugin_t*);
    // Pairs of setter and getter for the slots that share one function type, so a single loop
    // checks them all.
    const std::pair<EntrySetter, EntryGetter> entries[] = {
        {qrv_setPluginMethodRead, qrv_getPluginMethodRead},
        {qrv_setPluginMethodWrite, qrv_getPluginMethodWrite},
        {qrv_setPluginMethodClose, qrv_getPluginMethodClose},
        {qrv_setPluginMethodSlaveProcessing, qrv_getPluginMethodSlaveProcessing}};
    for (const auto& [set, get] : entries) {
        set(p, Entry);
        EXPECT_EQ(get(p), &Entry);
        // The first call fetches the stored function, the second runs it with the record.
        EXPECT_EQ(get(p)(p), 42);
        set(p, nullptr);
        EXPECT_EQ(get(p), nullptr);
        // A null record gives a null function, so a caller has to test the result before calling
        // it.
        EXPECT_EQ(get(nullptr), nullptr);
    }
    qrv_setPluginMethodSleep(p, Sleep);
    qrv_setPluginMethodSendAndReceive(p, Transact);
    qrv_setPluginMethodDataReady(p, DataReady);
    qrv_setPluginMethodIsTerminated(p, Terminated);
    qrv_setPluginMethodSyncDriverData(p, Sync);
    qrv_setPluginMethodWriteToHda(p, ToHda);
    qrv_setPluginMethodSendToBuffer(p, ToBuffer);
    qrv_setPluginMethodGetFromBuffer(p, FromBuffer);
    EXPECT_EQ(qrv_getPluginMethodSleep(p), &Sleep);
    EXPECT_EQ(qrv_getSendAndReceive(p), &Transact);
    EXPECT_EQ(qrv_getPluginMethodDataReady(p), &DataReady);
    EXPECT_EQ(qrv_getPluginMethodIsTerminated(p), &Terminated);
    EXPECT_EQ(qrv_getPluginMethodSyncDriverData(p), &Sync);
    EXPECT_EQ(qrv_getPluginMethodWriteToHda(p), &ToHda);
    // A second getter for the same slot as qrv_getPluginMethodWriteToHda.
    EXPECT_EQ(qrv_getWriteToHda(p), &ToHda);
    EXPECT_EQ(qrv_getPluginMethodSendToBuffer(p), &ToBuffer);
    EXPECT_EQ(qrv_getPluginMethodGetFromBuffer(p), &FromBuffer);
    const char request[] = "abc";
    char answer[8];
    // The caller runs the stored function directly; 3 is the request length that Transact returns.
    EXPECT_EQ(qrv_getSendAndReceive(p)(p, request, 3, answer, 8), 3);
}

TEST(PluginRecord, CallsReachTheServerCallbacks) {
    Calls calls;
    Record plugin = NewRecord();
    OpcQX_plugin_t* p = plugin.get();
    // Set before any callback is installed, because the callbacks look up their log through it.
    qrv_setPluginDevice(p, &calls);
    OpcQX_tag_t* tag = OwnedTag(p, OPCQX_TYPE_INT32);
    OpcQX_tag_t* tags[] = {tag};

    // Without callbacks.
    EXPECT_TRUE(qrv_Sleep(p, 5));
    EXPECT_FALSE(qrv_isTerminated(p));
    EXPECT_FALSE(qrv_setDataReady(p, 1));
    EXPECT_FALSE(qrv_SyncDriverData(p, tags, 1));
    EXPECT_FALSE(qrv_WriteTagToHDA(p, tag));
    qrv_setPluginPortOptions(p, 1, 2, 3, 4);
    OpcQX_Int32 a = 0, b = 0, c = 0, d = 0;
    // Without a callback the outputs are not written, so a keeps the 0 it was given.
    qrv_getPluginPortOptions(p, &a, &b, &c, &d);
    EXPECT_EQ(a, 0);
    EXPECT_TRUE(calls.log.empty());

    qrv_setPluginMethodSleep(p, Sleep);
    qrv_setPluginMethodIsTerminated(p, Terminated);
    qrv_setPluginMethodDataReady(p, DataReady);
    qrv_setPluginMethodSyncDriverData(p, Sync);
    qrv_setPluginMethodWriteToHda(p, ToHda);
    qrv_setPluginMethodSetPortOptions(p, SetPort);
    qrv_setPluginMethodGetPortOptions(p, GetPort);
    calls.sleepAnswer = false;  // "go on" does not change qrv_Sleep's answer
    EXPECT_TRUE(qrv_Sleep(p, 5));
    EXPECT_TRUE(qrv_isTerminated(p));
    EXPECT_TRUE(qrv_setDataReady(p, 7));
    EXPECT_TRUE(qrv_SyncDriverData(p, tags, 1));
    // An empty list or a null one is turned away before the callback, which is why the log holds a
    // single sync entry.
    EXPECT_FALSE(qrv_SyncDriverData(p, tags, 0));
    EXPECT_FALSE(qrv_SyncDriverData(p, nullptr, 1));
    EXPECT_TRUE(qrv_WriteTagToHDA(p, tag));
    EXPECT_FALSE(qrv_WriteTagToHDA(p, nullptr));
    qrv_setPluginPortOptions(p, 9600, 0, 8, 1);
    // Null marks values the caller does not want; the others must still arrive in their own
    // places.
    qrv_getPluginPortOptions(p, &a, nullptr, &c, nullptr);
    EXPECT_EQ(a, 9600);
    EXPECT_EQ(c, 8);
    // The exact list also proves that the refused calls and those made before the callbacks were
    // set left no entry.
    const std::vector<std::string> expected = {"sleep 5", "ready 7", "sync 1", "hda", "set 9600 0 8 1"};
    EXPECT_EQ(calls.log, expected);

    // A missing record behaves like one without callbacks.
    EXPECT_TRUE(qrv_Sleep(nullptr, 1));
    EXPECT_FALSE(qrv_isTerminated(nullptr));
    EXPECT_FALSE(qrv_SyncDriverData(nullptr, tags, 1));
}

TEST(PluginRecord, MessagesNeedTheDebugFlagAndSwallowExceptions) {
    Calls calls;
    Record plugin = NewRecord();
    OpcQX_plugin_t* p = plugin.get();
    qrv_setPluginDevice(p, &calls);
    qrv_setPluginMethodMessage(p, Message);
    // The callback is already installed here, so only the flag, which is off in a new record,
    // holds both messages back.
    qrv_Message(p, "hidden");
    qrv_DebugMessage(p, "hidden");
    EXPECT_TRUE(calls.log.empty());

    qrv_setPluginEnableDebugMessages(p, true);
    qrv_Message(p, "one");
    qrv_DebugMessage(p, "two");
    // A null text is dropped before the callback, which would otherwise append it to a string.
    qrv_Message(p, nullptr);
    calls.throwOnMessage = true;
    // The exception from the callback must end inside qrv_Message; if it came through, it would
    // end the test here.
    qrv_Message(p, "three");
    calls.throwOnMessage = false;
    // The message lock was released after the exception: another thread gets it.
    std::thread other([p] { qrv_Message(p, "four"); });
    // If the lock were still held, this join would not return. It also has to come before the log
    // is read, as the other thread writes to it.
    other.join();
    const std::vector<std::string> expected = {"message one", "message two", "message three", "message four"};
    EXPECT_EQ(calls.log, expected);
}

TEST(PluginRecord, PluginLockIsReentrantAndExcludesOtherThreads) {
    Record plugin = NewRecord();
    OpcQX_plugin_t* p = plugin.get();
    // The same thread locks twice, so a lock that is not reentrant would already block on the
    // second call.
    EXPECT_TRUE(qrv_mutex_lock(p));
    EXPECT_TRUE(qrv_mutex_lock(p));
    // Atomic because one thread writes it while the other reads it, outside the lock.
    std::atomic<bool> entered{false};
    std::thread other([&] {
        qrv_mutex_lock(p);
        entered = true;
        qrv_mutex_unlock(p);
    });
    // Gives the other thread time to start and reach the lock. On a slow machine it may not get
    // that far, and then the check below passes without having tested anything.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(entered);
    // One unlock for two locks leaves the lock held, so the other thread must go on waiting; the
    // second unlock lets it in.
    EXPECT_TRUE(qrv_mutex_unlock(p));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(entered);
    EXPECT_TRUE(qrv_mutex_unlock(p));
    // The flag may be checked as true only after the join, since the thread needs some time to
    // take the freed lock.
    other.join();
    EXPECT_TRUE(entered);
    // With no record there is nothing to lock, and both calls still report success.
    EXPECT_TRUE(qrv_mutex_lock(nullptr));
    EXPECT_TRUE(qrv_mutex_unlock(nullptr));
    int serverLock = 0;
    qrv_setPluginMutex(p, &serverLock);
}

TEST(PluginRecord, DeviceRecordOwnsTheTagRecordsOfItsSubdevices) {
    Record device = NewRecord();
    // A plain pointer and not a Record, because the test releases this one by hand while the
    // device record lives on.
    OpcQX_plugin_t* sub = qrv_initPluginData();
    int subObject = 0;
    qrv_setPluginSubDevice(sub, &subObject);
    ASSERT_TRUE(qrv_addPluginSubDevice(device.get(), sub));
    qrv_initPluginTags(device.get());
    qrv_initPluginTags(sub);
    // The tag is created through the subdevice's record but also entered in the device's list
    // below. This sets up the question of which record keeps it alive.
    OpcQX_tag_t* tag = qrv_createPluginTag(sub, 0, OPCQX_TYPE_STRING);
    qrv_setTagAsString(tag, "still here", 192, nullptr);
    qrv_addPluginAllTag(device.get(), tag);
    qrv_addSubDeviceAllTag(sub, tag);
    qrv_addSubDeviceTag(sub, tag);
    qrv_initPluginReadTags(sub);
    // The tag now stands in several lists of the subdevice, so releasing that record must not free
    // the tag through any of them.
    qrv_addPluginReadTag(sub, tag);

    // The subdevice is detached before its release, so the device keeps no reference to a freed
    // record.
    ASSERT_TRUE(qrv_delPluginSubDevice(device.get(), sub));
    qrv_freePluginData(sub);
    // The sanitizer run turns a freed tag into a failure here.
    EXPECT_EQ(Take(qrv_getTagAsString(qrv_getPluginTag(device.get(), 0))), "still here");
}

TEST(PluginRecord, ReplacedTagListsKeepTheirTagsAliveUntilRelease) {
    Record device = NewRecord();
    qrv_initPluginTags(device.get());
    // The tag is made after the first list and before the second, so it belongs to the list that
    // is about to be replaced.
    OpcQX_tag_t* first = OwnedTag(device.get(), OPCQX_TYPE_INT32);
    qrv_setTagAsInt(first, 5, 192, nullptr);
    // A second call starts an empty list instead of adding to the old one. Tags from before are no
    // longer counted, but pointers to them stay usable until the record is released.
    qrv_initPluginTags(device.get());
    EXPECT_EQ(qrv_getPluginAllTagsNumber(device.get()), 0);
    EXPECT_EQ(qrv_getTagAsInt(first), 5);
}

TEST(PluginRecord, DeletedPropertyObjectsAreMadeAgainOnUse) {
    Record plugin = NewRecord();
    OpcQX_plugin_t* p = plugin.get();
    qrv_delPluginDeviceProperties(p);
    qrv_delPluginTagsProperties(p);
    // After the deletion the getter gives null and not an empty object, although the counts below
    // still answer 0.
    EXPECT_EQ(qrv_getDeviceProperties(p), nullptr);
    EXPECT_EQ(qrv_getNumberDeviceProperties(p), 0);
    EXPECT_EQ(qrv_getNumberTagsProperties(p), 0);
    // Adding is what creates the object again, so callers need no separate step after a deletion.
    qrv_addPluginDeviceProperty(p, "Port", "502");
    qrv_addTagProperties(p, qrv_CreateObject());
    EXPECT_EQ(Print(qrv_getDeviceProperties(p)), R"({"Port":"502"})");
    EXPECT_EQ(qrv_getNumberTagsProperties(p), 1);
}

TEST(PluginRecord, NullRecordIsTolerated) {
    // A missing record gives 0 and not the default of 1000 that a new record has.
    EXPECT_EQ(qrv_getPluginAnswerTimeOut(nullptr), 0);
    EXPECT_EQ(qrv_getPluginID(nullptr), nullptr);
    EXPECT_EQ(qrv_getPluginConfig(nullptr), nullptr);
    EXPECT_EQ(qrv_getDevicesProperties(nullptr), nullptr);
    EXPECT_EQ(qrv_getPluginMethodSleep(nullptr), nullptr);
    EXPECT_FALSE(qrv_setDataReady(nullptr, 1));
    EXPECT_FALSE(qrv_WriteTagToHDA(nullptr, nullptr));
    // The calls from here on have no result to check; the test passes if they return without
    // touching the null record.
    qrv_setPluginID(nullptr, "x");
    qrv_setPluginAnswerTimeOut(nullptr, 1);
    qrv_setPluginMethodRead(nullptr, Entry);
    qrv_Message(nullptr, "x");
    // The record and all four outputs are null at once, so nothing may be written.
    qrv_getPluginPortOptions(nullptr, nullptr, nullptr, nullptr, nullptr);
    qrv_freePluginData(nullptr);
}
