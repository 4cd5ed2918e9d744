/*
 * Builds a model of IEC 104 points, starts the slave on a free loopback port and gives tests the
 * means to push values and read what a master receives. A test adds its points first, then calls
 * StartServing, then Master, since the build fixes the points and the slave must listen before a
 * connection. Frames are read as they arrive and those that are not I-frames are skipped. To learn
 * what a flush sent without waiting for silence, a sentinel point with a fresh number is sent
 * behind it and reading stops there.
 */
#include "IEC104Fixture.h"

#include <cstdio>
#include <cstring>
#include <thread>

namespace qrv::serving::testing {

namespace {

// Test points must keep off this address, because one tag serves an address and the sentinel is
// added first.
constexpr int kSentinelAddress = 65000;

// Acknowledgements and link control frames carry no ASDU, so the readers below pass over them.
bool IsI(const Received& frame) { return frame.format == iec104::FrameFormat::I; }

}  // namespace

std::vector<TReceivedObject> ObjectsOf(const Received& frame) {
    std::vector<TReceivedObject> objects;
    // The library's accessors take a pointer to a non-const ASDU, hence a copy of the const
    // frame's one.
    sCS101_ASDU asdu = frame.asdu;
    for (int i = 0; i < CS101_ASDU_getNumberOfElements(&asdu); ++i) {
        InformationObject io = CS101_ASDU_getElement(&asdu, i);
        if (!io) continue;
        objects.push_back({frame.sendSeq, asdu.typeId, asdu.cot, io->objectAddress, io->intValue, io->floatValue, io->quality,
                           io->time24, io->time56});
        // getElement hands over an allocated object; its fields have been copied above, so it can
        // be released here.
        InformationObject_destroy(io);
    }
    return objects;
}

std::string Shown(const std::vector<TReceivedObject>& objects) {
    std::string text;
    for (const TReceivedObject& object : objects) {
        if (!text.empty()) text += ", ";
        // Types 13 and 36 are the measured floats; the other types show their integer state. An
        // invalid 5 of type 13 at address 21 reads "13@21=5 IV".
        const bool measured = object.Type == M_ME_NC_1 || object.Type == M_ME_TF_1;
        char value[32];
        std::snprintf(value, sizeof value, "%g", measured ? double(object.Value) : double(object.State));
        text += std::to_string(object.Type) + "@" + std::to_string(object.Address) + "=" + value +
                (object.Quality & IEC60870_QUALITY_INVALID ? " IV" : "");
    }
    return text;
}

IEC104Test::IEC104Test() : Port(iec104::test::freeTcpPort()) {
    Serving.SetIEC104Side(&IEC104, &IEC104);
}

std::vector<std::string> IEC104Test::MainLines(std::vector<std::string> extra) const {
    // The timers are in seconds, with T2 below T1 so that an acknowledgement is due before the
    // other side stops waiting for it.
    extra.insert(extra.end(), {"IEC104Enable=true", "IEC104_PORT=" + std::to_string(Port), "IEC104_T1=2",
                               "IEC104_T2=1", "IEC104_T3=3"});
    return extra;
}

config::TreeNode* IEC104Test::IECDevice(std::vector<std::string> extra) {
    config::TreeNode* device = Device(MainLines(std::move(extra)));
    // A float type, so that the running number of the sentinel can be read back from the object's
    // value.
    Point(device, "Sentinel", "double", kSentinelAddress, {"IEC104_SendType=M_ME_NC_1"});
    return device;
}

void IEC104Test::Point(config::TreeNode* device, const std::string& name, const std::string& type, int address,
                       std::vector<std::string> extra) {
    // The first line of a name counts: the extra lines come first.
    extra.insert(extra.end(), {"IEC104_Connect=true", "IEC104_Address=" + std::to_string(address),
                               "IEC104_Reason=true"});
    Tag(device, name, type, extra);
}

void IEC104Test::StartServing() {
    // The build comes first because the slave's points and the bindings that PointOf reads result
    // from it. A failed ASSERT leaves this method only, and the calling test goes on.
    BuildRun();
    Core.Shell.RunModeActive = true;
    ASSERT_TRUE(IEC104.StartIEC104Server());
}

std::unique_ptr<TestMaster> IEC104Test::Master(int connections) {
    auto master = std::make_unique<TestMaster>(Port);
    EXPECT_TRUE(master->connected());
    master->sendU(iec104::UFunction::StartDtAct);
    // The next frame must be the confirmation of the start; the slave may send no data before it.
    const auto confirmed = master->receive(2s);
    EXPECT_TRUE(confirmed && confirmed->function == iec104::UFunction::StartDtCon);
    master->acknowledgeEvery(8);
    // The slave counts the connection a little later than the master sees it. `connections` is the
    // total, so a second master has to ask for 2.
    EXPECT_TRUE(WaitForConnections(connections));
    return master;
}

bool IEC104Test::WaitForConnections(int count) {
    // Waits up to 300 times 10 ms, about three seconds, and reads the count once more for the
    // result.
    for (int i = 0; i < 300 && IEC104.GetIEC104ConnectionCount() != count; ++i)
        std::this_thread::sleep_for(10ms);
    return IEC104.GetIEC104ConnectionCount() == count;
}

uint16_t IEC104Test::PointOf(const std::string& name) {
    // A tag left without a point has -1 here, which would become 65535; ask only for tags that
    // have one.
    return uint16_t(Runtime.Lists.Bindings[size_t(TagOf(name)->ViewIndex)].IECPoint);
}

void IEC104Test::Push(const std::string& name, const std::string& text, uint16_t quality,
                      const win::FILETIME& time) {
    IEC104.PushIEC104Value(PointOf(name), text, quality, time, TagOf(name)->IEC104_SendType);
}

std::vector<TReceivedObject> IEC104Test::SentBefore(TestMaster& master, const std::string& sentinel) {
    // What is pending goes out in a flush of its own, so the sentinel follows it whatever order a
    // flush uses.
    IEC104.FlushIEC104Queue();
    // The number rises with each call because an unchanged value would not be sent, and it tells
    // this sentinel from an earlier one.
    Push(sentinel, std::to_string(++sentinelValue_));
    IEC104.FlushIEC104Queue();
    std::vector<TReceivedObject> objects;
    const int address = TagOf(sentinel)->IEC104_Address;
    while (auto frame = master.receive(3s)) {
        if (!IsI(*frame)) continue;
        for (const TReceivedObject& object : ObjectsOf(*frame)) {
            if (object.Address == address && object.Value == float(sentinelValue_)) return objects;
            objects.push_back(object);
        }
    }
    ADD_FAILURE() << "the sentinel did not come";
    return objects;
}

std::vector<TReceivedObject> IEC104Test::ReadObjects(TestMaster& master, size_t count,
                                                     std::chrono::milliseconds timeout) {
    std::vector<TReceivedObject> objects;
    // One deadline covers all the frames together. Whole frames are taken, so the result may hold
    // more than `count` objects.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (objects.size() < count) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        const auto frame = master.receive(left);
        if (!frame) break;
        if (!IsI(*frame)) continue;
        for (const TReceivedObject& object : ObjectsOf(*frame)) objects.push_back(object);
    }
    return objects;
}

std::vector<Received> IEC104Test::Answers(TestMaster& master, const Bytes& asdu, size_t count) {
    master.sendI(asdu);
    std::vector<Received> frames;
    while (frames.size() < count) {
        const auto frame = master.receive(3s);
        // A missing answer ends the wait after three seconds without a failure here; the caller's
        // comparison shows the gap.
        if (!frame) break;
        if (IsI(*frame)) frames.push_back(*frame);
    }
    return frames;
}

std::vector<Received> IEC104Test::Interrogate(TestMaster& master, int commonAddress, uint8_t qoi) {
    master.sendI(iec104::test::asduBytes(C_IC_NA_1, CS101_COT_ACTIVATION, commonAddress, 0, {qoi}));
    std::vector<Received> frames;
    while (const auto frame = master.receive(3s)) {
        if (!IsI(*frame)) continue;
        frames.push_back(*frame);
        const sCS101_ASDU& asdu = frame->asdu;
        // A positive confirmation has the same type but does not end the loop, since the data and
        // the termination are still to come.
        if (asdu.typeId == C_IC_NA_1 &&
            (asdu.cot == CS101_COT_ACTIVATION_TERMINATION || asdu.isNegative))
            return frames;
    }
    ADD_FAILURE() << "the interrogation did not end";
    return frames;
}

Bytes Element(std::initializer_list<uint8_t> bytes) { return Bytes(bytes); }

Bytes FloatElement(float value) {
    Bytes bytes(4);
    // The bytes are copied in the host's order, which matches the wire on a little-endian machine.
    std::memcpy(bytes.data(), &value, 4);
    // A zero qualifier means execute; a test that wants a select sets the top bit.
    bytes.push_back(0);
    return bytes;
}

std::string Causes(const std::vector<Received>& frames) {
    std::string text;
    for (const Received& frame : frames) {
        if (!text.empty()) text += " ";
        text += std::to_string(frame.asdu.typeId) + "/" + std::to_string(frame.asdu.cot) +
                (frame.asdu.isNegative ? "-" : "");
    }
    return text;
}

}  // namespace qrv::serving::testing
