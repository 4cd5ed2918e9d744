#pragma once
// The wire form of a call's parameters, driven by the interface
// descriptions and the shapes of the generated proxies and stubs. Every
// length and count read from a frame is checked against the frame and the
// description; a frame that does not hold throws TMalformedFrame.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "com/ProxySupport.h"

namespace com::transport {

struct TMalformedFrame : std::runtime_error {
    using std::runtime_error::runtime_error;
};
// A parameter the transport does not carry (a sink, an unknown structure).
struct TNotCarried : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class TWriter {
public:
    void U8(uint8_t v) { bytes_.push_back(v); }
    void U16(uint16_t v) { Raw(&v, 2); }
    void U32(uint32_t v) { Raw(&v, 4); }
    void U64(uint64_t v) { Raw(&v, 8); }
    void Raw(const void* data, size_t size) {
        const auto* p = static_cast<const uint8_t*>(data);
        bytes_.insert(bytes_.end(), p, p + size);
    }
    void Text(const char16_t* text);
    std::vector<uint8_t>& Bytes() { return bytes_; }

private:
    std::vector<uint8_t> bytes_;
};

class TReader {
public:
    TReader(const uint8_t* data, size_t size) : p_(data), end_(data + size) {}
    uint8_t U8() { return Take<uint8_t>(); }
    uint16_t U16() { return Take<uint16_t>(); }
    uint32_t U32() { return Take<uint32_t>(); }
    uint64_t U64() { return Take<uint64_t>(); }
    void Raw(void* out, size_t size);
    // A count of elements of at least `minBytes` each that the rest of the
    // frame can hold.
    uint32_t Count(size_t minBytes);
    // A text from the task allocator; null for the null text.
    char16_t* Text();
    size_t Left() const { return size_t(end_ - p_); }

private:
    template <class T>
    T Take() {
        T v;
        Raw(&v, sizeof v);
        return v;
    }
    const uint8_t* p_;
    const uint8_t* end_;
};

// What interface pointers become: an object id on the serving side, a
// proxy on the calling side.
class TInterfaceMapper {
public:
    virtual ~TInterfaceMapper() = default;
    // Serving side: the id of an out interface (takes its reference).
    virtual uint32_t Export(void* itf, REFIID iid) = 0;
    // Calling side: a proxy for an id received.
    virtual void* Import(uint32_t id, REFIID iid) = 0;
};

// One element of a parameter.
void EncodeElement(TWriter& w, const TParam& p, const void* elem, uint32_t elemSize, const IID* iid,
                   TInterfaceMapper* mapper);
// Into a zeroed element; texts and memory from the task allocator.
void DecodeElement(TReader& r, const TParam& p, void* elem, uint32_t elemSize, const IID* iid,
                   TInterfaceMapper* mapper);
// Frees what an element holds (texts, VARIANT contents, a structure's
// arrays; releases an interface) and zeroes it.
void FreeElement(const TParam& p, void* elem, uint32_t elemSize);

// The calling side of a call: the request from the arguments, and the
// answer into the out parameters. The interface of an out parameter is
// the IID parameter's value or the described type.
void EncodeRequest(TWriter& w, const TMethodDescription& m, const TArgShape* shapes, void** argv);
// Out parameters are left as a failed call leaves them when hr fails.
void DecodeAnswer(TReader& r, HRESULT hr, const TMethodDescription& m, const TArgShape* shapes, void** argv,
                  TInterfaceMapper& mapper);

// The serving side: the arguments decoded from a request, the call, the
// answer, and everything freed when it goes.
class TServedCall {
public:
    TServedCall(const TMethodDescription& m, const TArgShape* shapes);
    ~TServedCall();
    TServedCall(const TServedCall&) = delete;
    TServedCall& operator=(const TServedCall&) = delete;

    void Decode(TReader& r);
    void** Argv() { return argv_.data(); }
    void EncodeAnswer(TWriter& w, HRESULT hr, TInterfaceMapper& mapper);

private:
    struct TArg {
        alignas(16) unsigned char Slot[16] = {};  // the argument itself
        void* Buffer = nullptr;                   // elements we own
        size_t Count = 0;
        void* Inner = nullptr;  // what a depth-two out parameter receives
        bool Present = false;
    };
    uint64_t ScalarValue(size_t index) const;
    void FreeInner(size_t index);

    const TMethodDescription& m_;
    const TArgShape* shapes_;
    std::vector<TArg> args_;
    std::vector<void*> argv_;
    bool answered_ = false;
    bool succeeded_ = false;
};

// The interface an out interface parameter carries.
IID OutInterfaceId(const TMethodDescription& m, size_t index, void** argv, const TArgShape* shapes);

}  // namespace com::transport
