/*
 * Lets a serial driver run without hardware and keeps what it did as plain text that tests
 * compare. Messages, transfer lines and port calls each go into a list under the lock of their own
 * object, because driver threads add to them while the test thread reads; the getters therefore
 * return copies. Bytes read by the driver come from a queue that the test fills directly or that a
 * block write refills with a prepared answer. The node helper supplies the settings and the device
 * such a driver works on.
 */
#pragma once
// Stand-ins for the serial node driver's tests: a router and a transfer
// trace that record their lines, a recording port behind the port
// operations (for what a pseudo-terminal cannot show: line codes, modem
// lines, carrier), and a node with one device as the run-time builder
// makes them.
#include <algorithm>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/CommNode.h"
#include "core/CoreContext.h"
#include "core/Device.h"
#include "core/MessageRouter.h"
#include "core/Teg.h"
#include "drivers/SerialPortOps.h"
#include "drivers/TransferTrace.h"
#include "win/TextCodec.h"

namespace qrv::drivers::testing {

using Lines = std::vector<std::string>;

// Compares whole lines, so a trace line has to be given with its trailing blank.
inline bool Contains(const Lines& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}
inline int CountOf(const Lines& lines, const std::string& line) {
    return int(std::count(lines.begin(), lines.end(), line));
}

// "source level: text" per message.
class TSerialRouter : public IMessageRouter {
public:
    // Tag messages are dropped, as are server messages below; node and device messages share one
    // list in order of arrival.
    void LogTagMessage(const std::string&, const std::string&, const std::string&, TTeg*) override {}
    void LogDeviceMessage(const std::string& text, const std::string& level,
                          const std::string& source, INodeDevice*) override {
        Add(source + " " + level + ": " + text);
    }
    void LogNodeMessage(const std::string& text, const std::string& level,
                        const std::string& source, TCommNode*) override {
        Add(source + " " + level + ": " + text);
    }
    void LogServerMessage(const std::string&, const std::string&, const std::string&) override {}
    Lines Get() {
        std::lock_guard hold(mutex_);
        return lines_;
    }

private:
    // Takes the lock itself, and std::mutex is not recursive, so it must not be called with the
    // lock held.
    void Add(std::string line) {
        std::lock_guard hold(mutex_);
        lines_.push_back(std::move(line));
    }
    std::mutex mutex_;
    Lines lines_;
};

// "source|line" per trace line.
class TSerialTrace : public ITransferTrace {
public:
    void LogTraceMessage(int, const std::string& line, const std::string& source,
                         TBaseDevice*) override {
        Add(source + "|" + line);
    }
    // Slave lines join the same list, so their order relative to the other trace lines is kept.
    // The numeric argument is not recorded.
    void LogSlaveTraceMessage(int, void*, const std::string& line, const std::string& source) override {
        Add(source + "|" + line);
    }
    Lines Get() {
        std::lock_guard hold(mutex_);
        return lines_;
    }

private:
    void Add(std::string line) {
        std::lock_guard hold(mutex_);
        lines_.push_back(std::move(line));
    }
    std::mutex mutex_;
    Lines lines_;
};

// Records every operation as text ("SetLine 7 10 30") and serves the
// bytes queued as input; writes are kept.
class TRecordingPort : public ISerialPortOps {
public:
    // The attempt is noted even when OpenResult makes it fail.
    int Open(int port) override { return Note("Open " + std::to_string(port), OpenResult); }
    int Close(int port) override { return Note("Close " + std::to_string(port), 0); }
    int SetLine(int port, int speedCode, int mode) override {
        return Note("SetLine " + std::to_string(port) + " " + std::to_string(speedCode) + " " +
                        std::to_string(mode),
                    0);
    }
    int ReadByte(int) override {
        std::lock_guard hold(mutex_);
        // An empty queue answers at once with a negative number, which no byte value from 0 to 255
        // can be mistaken for. The waiting is left to the caller.
        if (input_.empty()) return -8;
        const int byte = input_.front();
        input_.pop_front();
        return byte;
    }
    // Single bytes are kept with the others but do not queue AnswerOnWrite; a block write does.
    int WriteByte(int, uint8_t byte) override {
        std::lock_guard hold(mutex_);
        written_.push_back(byte);
        return 0;
    }
    int Write(int, const uint8_t* data, int length) override {
        std::lock_guard hold(mutex_);
        written_.insert(written_.end(), data, data + length);
        // The answer is queued under the same lock as the written bytes, so it is ready to read
        // when Write returns. Writes stay out of the call list, which tests compare as a whole.
        input_.insert(input_.end(), AnswerOnWrite.begin(), AnswerOnWrite.end());
        return length;
    }
    int LineStatus(int) override { return Status; }
    int SetDtr(int port, int state) override {
        return Note("DTR " + std::to_string(port) + " " + std::to_string(state), 0);
    }
    int SetRts(int port, int state) override {
        return Note("RTS " + std::to_string(port) + " " + std::to_string(state), 0);
    }

    void Input(const std::string& bytes) {
        std::lock_guard hold(mutex_);
        input_.insert(input_.end(), bytes.begin(), bytes.end());
    }
    Lines Calls() {
        std::lock_guard hold(mutex_);
        return calls_;
    }
    std::vector<uint8_t> Written() {
        std::lock_guard hold(mutex_);
        return written_;
    }

    int OpenResult = 0;
    // Atomic because a test drops the carrier from one thread while the driver polls it in
    // another.
    std::atomic<int> Status{0};
    // Queued as input after every block written.
    std::string AnswerOnWrite;

private:
    // Locks for the call list, so port operations that note themselves must not hold the lock
    // already.
    int Note(std::string call, int result) {
        std::lock_guard hold(mutex_);
        calls_.push_back(std::move(call));
        return result;
    }
    std::mutex mutex_;
    std::deque<uint8_t> input_;
    std::vector<uint8_t> written_;
    Lines calls_;
};

// A COM node "N1" with one device "D1" without plug-in.
struct TSerialNode {
    // Node owns the device, and Device is a plain pointer to it, valid as long as Node keeps it.
    // The device is built with the address of Node, so the struct has to stay where it was made.
    explicit TSerialNode(TCoreContext& context, TDeviceContext& devices, int port) : Node(context) {
        Node.NameInTree = "N1";
        Node.TypeNode = "COM";
        Node.COMPort = port;
        auto made = std::make_unique<TDevice>(devices, &Node, nullptr);
        Device = made.get();
        Device->Name = u"D1";
        Device->FullName = u"N1.D1";
        Node.Devices.push_back(std::move(made));
    }
    TTeg& AddTag(const std::u16string& name, int32_t quality) {
        // Tags holds pointers, so the returned reference stays valid when further tags are added.
        Device->Tags.push_back(std::make_unique<TTeg>(&Node, Device));
        TTeg& tag = *Device->Tags.back();
        tag.Name = name;
        tag.FullName = Device->FullName + u"." + name;
        tag.Type = OPCQX_TYPE_INT32;
        // The request record has to exist before its quality can be set.
        tag.CreateRequestRecord();
        tag.RequestRecord->Quality = quality;
        return tag;
    }

    TCommNode Node;
    TDevice* Device = nullptr;
};

}  // namespace qrv::drivers::testing
