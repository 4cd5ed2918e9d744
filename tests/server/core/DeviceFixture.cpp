/*
 * Recording fakes write one text line per call, usually the method name with the device name or
 * the arguments, into a call trace that one test shares between them, so that the order of steps
 * can be compared across objects. The fixture constructor connects these fakes to the core and
 * device contexts. After that a test adds devices first and tags second, because a tag takes its
 * full name from its device.
 */
#include "DeviceFixture.h"

#include "ModelBuilders.h"

#include "win/TextCodec.h"

namespace qrv::test {

namespace {

std::string NameOf(const TBaseDevice& device) { return win::Utf16ToUtf8(device.Name); }

}  // namespace

TPluginModule TFakePluginHost::InitDevicePlugin(TBaseDevice& device) {
    trace_.Add("InitDevicePlugin " + NameOf(device));
    return nullptr;
}

int TFakePluginHost::ReinitDevicePlugin(TBaseDevice& device) {
    trace_.Add("ReinitDevicePlugin " + NameOf(device));
    // Sets the flag itself, so a test sees PluginRunning become true after a switch-on.
    // CloseDevicePlugin below does not clear it, which leaves that to the code under test.
    device.PluginRunning = true;
    return 0;
}

int TFakePluginHost::ReadDevicePlugin(TBaseDevice& device) {
    trace_.Add("ReadDevicePlugin " + NameOf(device));
    return 0;
}

int TFakePluginHost::WriteDevicePlugin(TBaseDevice& device) {
    trace_.Add("WriteDevicePlugin " + NameOf(device));
    return 0;
}

int TFakePluginHost::CloseDevicePlugin(TBaseDevice& device) {
    trace_.Add("CloseDevicePlugin " + NameOf(device));
    return 0;
}

int TRecordingReadPath::HandleReadFromDevice(TBaseDevice& device, OpcQX_tag_t**, int count) {
    trace_.Add("HandleReadFromDevice " + NameOf(device) + " " + std::to_string(count));
    return 0;
}

void TRecordingReadPath::InitDeviceScripts(TBaseDevice& device) {
    trace_.Add("InitDeviceScripts " + NameOf(device));
}

int TRecordingDriver::SendAndReceive(const uint8_t* request, int requestLength, uint8_t* answer,
                                     int answerCapacity, const std::string& endMarker,
                                     int* connection) {
    // The request comes as bytes with a length, so the text is built from both and needs no
    // terminating zero. A null connection is recorded as "null" and not read.
    trace_.Add("SendAndReceive " + std::string(reinterpret_cast<const char*>(request), size_t(requestLength)) +
               " capacity " + std::to_string(answerCapacity) + " marker '" + endMarker +
               "' connection " + (connection ? std::to_string(*connection) : "null"));
    const std::string reply = "pong";
    // The reply takes 4 bytes: a capacity of 3 returns -1 with the buffer untouched, a capacity of
    // 4 receives "pong" without a terminating zero and returns 4.
    if (answerCapacity < int(reply.size())) return -1;
    reply.copy(reinterpret_cast<char*>(answer), reply.size());
    return int(reply.size());
}

void TRecordingDriver::SetComPortOptions(int baud, int parity, int dataBits, int stopBits) {
    trace_.Add("SetComPortOptions " + std::to_string(baud) + " " + std::to_string(parity) + " " +
               std::to_string(dataBits) + " " + std::to_string(stopBits));
}

void TRecordingDriver::GetComPortOptions(int& baud, int& parity, int& dataBits, int& stopBits) {
    trace_.Add("GetComPortOptions");
    // The four values differ, so a caller that mixes up the output parameters shows it in its
    // result.
    baud = 19200;
    parity = 2;
    dataBits = 7;
    stopBits = 1;
}

void TRecordingDriver::SetNetPortOptions(int a, int b, int c, int d) {
    trace_.Add("SetNetPortOptions " + std::to_string(a) + " " + std::to_string(b) + " " +
               std::to_string(c) + " " + std::to_string(d));
}

void TRecordingDriver::GetNetPortOptions(int& a, int& b, int& c, int& d) {
    trace_.Add("GetNetPortOptions");
    a = 1;
    b = 2;
    c = 3;
    d = 4;
}

TDeviceFixture::TDeviceFixture() {
    core.Router = &router;
    core.Distribution = &distribution;
    core.PluginHost = &host;
    core.Shell.DataFolder = folder.Path();
    devices.Clock = &clock;
    devices.ReadPath = &readPath;
    node.NameInTree = "N1";
    node.TypeNode = "COM";
}

TDevice& TDeviceFixture::AddDevice(const std::string& name, bool plugin) {
    return AddTestDevice(devices, node, name, plugin);
}

TSubDevice& TDeviceFixture::AddSubDevice(TDevice& parent, const std::string& name) {
    return AddTestSubDevice(devices, node, parent, name);
}

TTeg& TDeviceFixture::AddTag(TBaseDevice& device, const std::string& name, int type, bool isHda) {
    auto tag = std::make_unique<TTeg>(&node, &device);
    // Taken before the move below. The tag stays at its place on the heap, so the reference
    // remains valid while the device owns it.
    TTeg& added = *tag;
    added.Name = win::Utf8ToUtf16(name);
    // Tag T1 of device D1 under node N1 becomes N1.D1.T1.
    added.FullName = device.FullName + u"." + added.Name;
    added.TagID = added.Name;
    added.Type = type;
    added.IsHDA = isHda;
    // Type and IsHDA have to be set by now, because an HDA tag gets its history together with this
    // record.
    added.CreateRequestRecord();
    device.Tags.push_back(std::move(tag));
    return added;
}

}  // namespace qrv::test
