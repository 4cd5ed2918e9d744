// libFuzzer target over everything that reads a peer's bytes: frame headers,
// HEL/ACK/ERR, secure chunks and their assembly, the built-in types, every
// service request through the server's dispatch, and the configuration and
// node-set readers. Anything but a CodecError (or a clean result) is a fault.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/BuiltinCodec.h"
#include "core/ChunkAssembler.h"
#include "core/CodecError.h"
#include "core/SecureChunk.h"
#include "core/TransportMessages.h"
#include "library/ConfigFile.h"
#include "library/NodeSetReader.h"
#include "server/Namespace0.h"
#include "server/ServerCore.h"

using namespace opcua;

namespace {

// Discards the responses, as the fuzzer is interested in how requests are handled and not in what
// is answered.
class NullSink : public ResponseSink {
public:
    uint32_t ChannelId() const override { return 1; }
    void SendResponse(uint32_t, const std::vector<uint8_t>&) override {}
};

// Built on first use and kept for the life of the process, because filling namespace 0 for each
// input would be slow. Server state therefore carries over from one input to the next.
ServerCore& Core() {
    static ServerCore* core = [] {
        ServerConfig cfg;
        cfg.log = [](const std::string&) {};
        auto* c = new ServerCore(cfg);
        BuildNamespace0(c->Space(), ServerIdentity{});
        return c;
    }();
    return *core;
}

// Swallows CodecError alone; any other exception leaves the target and libFuzzer reports it as a
// crash.
template <typename F>
void Try(F&& f) {
    try {
        f();
    } catch (const CodecError&) {
    }
}

// Each decoder has its own Try, so a refusal by one does not keep the others from seeing the same
// bytes.
void Frames(std::span<const uint8_t> d) {
    Try([&] { DecodeFrameHeader(d, 1u << 20); });
    Try([&] { DecodeHello(d); });
    Try([&] { DecodeAcknowledge(d); });
    Try([&] { DecodeError(d); });
    Try([&] {
        // The assembler is new for each input, with limits of 65536 bytes and 4 chunks.
        ChunkAssembler a(1u << 16, 4);
        a.Add(DecodeSecureChunk(d));
    });
}

void Values(std::span<const uint8_t> d) {
    Try([&] {
        BinaryReader r(d);
        DecodeValue<Variant>(r);
    });
    Try([&] {
        BinaryReader r(d);
        DecodeValue<DataValue>(r);
    });
    // These four share one reader and run in sequence: each starts where the one before stopped,
    // and the first refusal ends the block.
    Try([&] {
        BinaryReader r(d);
        DecodeValue<DiagnosticInfo>(r);
        DecodeValue<ExpandedNodeId>(r);
        DecodeValue<ExtensionObject>(r);
        DecodeValue<LocalizedText>(r);
    });
}

void Services(std::span<const uint8_t> d) {
    static auto sink = std::make_shared<NullSink>();
    Try([&] { Core().Handle(sink, 1, d); });
}

// The configuration parser may refuse a text with a runtime_error. ReadNodeSet stands outside the
// try, so it must cope with any text without throwing.
void Texts(std::span<const uint8_t> d) {
    std::string text(d.begin(), d.end());
    try {
        ParseConfigText(text);
    } catch (const std::runtime_error&) {
    }
    AddressSpace space;
    std::vector<std::string> namespaces = {"http://opcfoundation.org/UA/"};
    ReadNodeSet(text, space, namespaces);
}

}  // namespace

// The first byte modulo 4 picks the group of decoders and the rest is their input, which lets the
// fuzzer move between groups by changing one byte. An empty input has no such byte and must return
// before data[0] is read.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    std::span<const uint8_t> rest(data + 1, size - 1);
    switch (data[0] % 4) {
    case 0: Frames(rest); break;
    case 1: Values(rest); break;
    case 2: Services(rest); break;
    case 3: Texts(rest); break;
    }
    return 0;
}
