#pragma once
// A served run-time model whose tags are IEC 104 points, the IEC 104 side
// set on the serving side, its slave on a free port with short timers, and
// test masters on loopback that read what the slave sends as objects.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "TestMaster.h"
#include "server/serving/ServingFixture.h"
#include "serving/iec104/IEC104Server.h"

namespace qrv::serving::testing {

using namespace std::chrono_literals;
using iec104::test::Bytes;
using iec104::test::Received;
using iec104::test::TestMaster;

// One information object as a master received it.
struct TReceivedObject {
    // The slave's send sequence number of the I-frame.
    int Frame = 0;
    int Type = 0;
    int Cause = 0;
    int Address = 0;
    int State = 0;
    float Value = 0;
    uint8_t Quality = 0;
    sCP24Time2a Time24;
    sCP56Time2a Time56;
};

std::vector<TReceivedObject> ObjectsOf(const Received& frame);
// "type@address=value" per object, the value a point's state or the
// measured value, " IV" when invalid; separated by ", ".
std::string Shown(const std::vector<TReceivedObject>& objects);

class IEC104Test : public ServingTest {
protected:
    IEC104Test();
    ~IEC104Test() override { IEC104.StopIEC104Server(); }

    // The Main element's IEC 104 lines: `extra`, then enabled, the fixture's
    // port and short timers.
    std::vector<std::string> MainLines(std::vector<std::string> extra = {}) const;
    // Node N, device D and the sentinel point below a Main element of
    // MainLines(extra).
    config::TreeNode* IECDevice(std::vector<std::string> extra = {});
    // A connected tag at `address`, writable when `write`.
    void Point(config::TreeNode* device, const std::string& name, const std::string& type, int address,
               std::vector<std::string> extra = {});
    // Builds, switches run mode on and starts the slave.
    void StartServing();

    // Connected, data transfer started, acknowledging every 8th I-frame,
    // and counted by the slave.
    std::unique_ptr<TestMaster> Master(int connections = 1);
    bool WaitForConnections(int count);

    // The point's index as the builder stored it.
    uint16_t PointOf(const std::string& name);
    void Push(const std::string& name, const std::string& text, uint16_t quality = 192,
              const win::FILETIME& time = win::GetSystemTimeAsFileTime());
    // Pushes and flushes the sentinel point and reads up to and including
    // its object: what was sent before it.
    std::vector<TReceivedObject> SentBefore(TestMaster& master, const std::string& sentinel = "Sentinel");
    // `count` objects of I-frames, or fewer when they do not come.
    std::vector<TReceivedObject> ReadObjects(TestMaster& master, size_t count, std::chrono::milliseconds timeout = 3s);
    // The command's answers up to the last one expected: `causes` frames.
    std::vector<Received> Answers(TestMaster& master, const Bytes& asdu, size_t count);
    // The interrogation's answers up to its termination or negative
    // confirmation.
    std::vector<Received> Interrogate(TestMaster& master, int commonAddress = 1, uint8_t qoi = 20);

    int Port = 0;
    TIEC104Server IEC104{Runtime};
    int sentinelValue_ = 0;
};

Bytes Element(std::initializer_list<uint8_t> bytes);
// A short float in its wire order followed by the qualifier byte.
Bytes FloatElement(float value);
std::string Causes(const std::vector<Received>& frames);

}  // namespace qrv::serving::testing
