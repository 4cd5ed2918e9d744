/*
 * Feeds hand-written frames to the COM transport's serving side without a socket and checks how
 * many it serves and that no object outlives the connection. TFrames builds the byte stream, Serve
 * runs it against a fresh TFactory, and the factory hands out TCommon objects that keep the shared
 * alive counter up to date. A stream has to open with an activation, since that makes object 1,
 * which the later calls address. The last tests leave frames aside and check interface
 * descriptions and the rule that admits a peer.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "com/Bstr.h"
#include "com/ClassObjects.h"
#include "com/InterfaceDescription.h"
#include "com/Marshal.h"
#include "com/OpcDa.h"
#include "com/ProxySupport.h"
#include "com/TaskAllocator.h"
#include "com/Transport.h"

using namespace com;
using namespace com::transport;

namespace {

// Raised and lowered by TCommon's constructor and destructor, so it reads 0 again once the last
// reference to each object is gone.
std::atomic<int> alive{0};

class TCommon final : public TComObject<IOPCCommon> {
public:
    TCommon() { ++alive; }
    ~TCommon() override { --alive; }
    HRESULT SetLocaleID(LCID) override { return S_OK; }
    HRESULT GetLocaleID(LCID* lcid) override {
        *lcid = 0x409;
        return S_OK;
    }
    // The array comes from the task allocator because the receiver of out memory frees it, and
    // count must equal its length, being what sizes the array for the reply.
    HRESULT QueryAvailableLocaleIDs(DWORD* count, LCID** lcids) override {
        *count = 2;
        *lcids = TaskAllocArray<LCID>(2);
        (*lcids)[0] = 0x409;
        (*lcids)[1] = 0x419;
        return S_OK;
    }
    HRESULT GetErrorString(HRESULT, LPWSTR* text) override {
        *text = TaskAllocText(u"text");
        return S_OK;
    }
    HRESULT SetClientName(LPCWSTR name) override { return name && name[0] ? S_OK : E_INVALIDARG; }
};

class TFactory final : public TComObject<IClassFactory> {
public:
    HRESULT CreateInstance(IUnknown*, REFIID riid, void** object) override {
        auto* common = new TCommon;
        const HRESULT hr = common->QueryInterface(riid, object);
        // Drops the creation reference. After a successful QueryInterface the caller's reference
        // keeps the object alive; after a failed one this destroys it, so alive falls back to 0.
        common->Release();
        return hr;
    }
    HRESULT LockServer(BOOL) override { return S_OK; }
};

// Frames as the calling side writes them.
class TFrames {
public:
    TWriter& Begin(uint8_t type) {
        frames_.emplace_back();
        frames_.back().U8(type);
        return frames_.back();
    }
    TWriter& Activate() {
        TWriter& w = Begin(1);
        w.Raw(&IOPCCommon::Iid, sizeof(GUID));
        return w;
    }
    // A call frame is the type byte 2, the object number, the vtable slot, then the parameters
    // that the test appends through the returned writer. Slots count from IUnknown, so
    // IOPCCommon's own methods start at 3.
    TWriter& Call(uint32_t object, uint32_t slot) {
        TWriter& w = Begin(2);
        w.U32(object);
        w.U32(slot);
        return w;
    }
    std::vector<uint8_t> Bytes() {
        std::vector<uint8_t> all;
        for (auto& f : frames_) {
            // The length covers the type byte and body but not its own four bytes. An activation
            // is 1 + 16 = 17 bytes and so takes 21 in the stream.
            const uint32_t n = uint32_t(f.Bytes().size());
            all.insert(all.end(), reinterpret_cast<const uint8_t*>(&n), reinterpret_cast<const uint8_t*>(&n) + 4);
            all.insert(all.end(), f.Bytes().begin(), f.Bytes().end());
        }
        return all;
    }

private:
    // A deque keeps references to its elements valid when more are appended. The tests hold a
    // TWriter& while starting further frames, which a vector's reallocation would leave dangling.
    std::deque<TWriter> frames_;
};

size_t Serve(TFrames& frames) {
    TFactory factory;
    auto bytes = frames.Bytes();
    const size_t served = ServeFramesForTests(bytes.data(), bytes.size(), &factory);
    // Checked after serving has returned, so it also covers objects that the stream did not
    // release itself.
    EXPECT_EQ(alive.load(), 0) << "the connection's objects are released when it ends";
    return served;
}

// Writes a text as its count of UTF-16 units and then the units, without a closing zero: "client"
// gives 6 and 12 bytes.
void Text(TWriter& w, const std::u16string& text) {
    w.U32(uint32_t(text.size()));
    w.Raw(text.data(), text.size() * 2);
}

TEST(FrameDecoder, WellFormedCallsAreServed) {
    TFrames frames;
    frames.Activate();
    TWriter& error = frames.Call(1, 6);  // GetErrorString(code, out text)
    error.U32(0x80004005);
    error.U8(1);
    TWriter& locales = frames.Call(1, 5);  // QueryAvailableLocaleIDs(out count, out array)
    locales.U8(1);
    locales.U8(1);
    Text(frames.Call(1, 7), u"client");  // SetClientName
    TWriter& query = frames.Call(1, 0);  // QueryInterface: a second object
    query.Raw(&IOPCCommon::Iid, sizeof(GUID));
    query.U8(1);
    frames.Begin(3).U32(1);  // Release
    frames.Begin(3).U32(2);
    // One activation, four calls and two releases. The releases name object 1 from the activation
    // and object 2 from the QueryInterface call.
    EXPECT_EQ(Serve(frames), 7u);
}

// Each malformed frame ends the connection (nothing after it is served)
// and releases every object it held.
TEST(FrameDecoder, AMalformedFrameClosesTheConnection) {
    struct TCase {
        const char* Name;
        std::function<void(TFrames&)> Write;
    };
    // Each entry breaks one rule of the decoder. A count of 1000 has no text behind it; a zero
    // inside a text would end it before its stated length; slot 99 lies past SetClientName at 7;
    // slot 4 takes a single out parameter, so the byte 7 is left over; and an activation with 4
    // bytes cannot hold a 16-byte IID.
    const TCase cases[] = {
        {"text beyond the frame", [](TFrames& f) { f.Call(1, 7).U32(1000); }},
        {"text with a zero",
         [](TFrames& f) {
             TWriter& w = f.Call(1, 7);
             w.U32(2);
             w.U16(u'a');
             w.U16(0);
         }},
        {"unknown object", [](TFrames& f) { f.Call(9, 6).U32(0); }},
        {"slot beyond the interface", [](TFrames& f) { f.Call(1, 99); }},
        {"AddRef as a call", [](TFrames& f) { f.Call(1, 1); }},
        {"Release as a call", [](TFrames& f) { f.Call(1, 2); }},
        {"bytes after the parameters",
         [](TFrames& f) {
             TWriter& w = f.Call(1, 4);
             w.U8(1);
             w.U8(7);
         }},
        {"parameters cut short", [](TFrames& f) { f.Call(1, 6).U32(0); }},
        {"release of an unknown object", [](TFrames& f) { f.Begin(3).U32(5); }},
        {"unknown frame type", [](TFrames& f) { f.Begin(9); }},
        {"activation cut short", [](TFrames& f) { f.Begin(1).U32(0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TFrames frames;
        frames.Activate();
        c.Write(frames);
        frames.Call(1, 4).U8(1);  // a good call that must not be reached
        // The activation counts as the 1. A result of 2 or more would mean that the malformed
        // frame or the good call after it had been served.
        EXPECT_EQ(Serve(frames), 1u);
    }
}

TEST(FrameDecoder, AMissingOrOverlongFrameLengthEndsTheStream) {
    TFrames frames;
    frames.Activate();
    auto bytes = frames.Bytes();
    // Read as a little-endian length this is 65535, with a single byte behind it, so the stream
    // ends inside the frame.
    const uint8_t overlong[] = {0xFF, 0xFF, 0, 0, 1};
    bytes.insert(bytes.end(), overlong, overlong + sizeof overlong);
    TFactory factory;
    EXPECT_EQ(ServeFramesForTests(bytes.data(), bytes.size(), &factory), 1u);
    EXPECT_EQ(alive.load(), 0);
}

TEST(DescriptionChecks, AWrongDescriptionIsNamed) {
    const TInterfaceDescription* common = FindInterfaceDescription(IOPCCommon::Iid);
    ASSERT_NE(common, nullptr);
    EXPECT_TRUE(DescriptionProblems(*common).empty());

    TInterfaceDescription fewer = *common;
    // Methods holds the interface's own methods, without IUnknown's three, so index 3 is slot 6.
    fewer.Methods[3].Params.clear();  // GetErrorString without its parameters
    ASSERT_EQ(DescriptionProblems(fewer).size(), 1u);
    EXPECT_EQ(DescriptionProblems(fewer)[0], "IOPCCommon::GetErrorString: 0 parameters described, 2 declared");

    TInterfaceDescription swapped = *common;
    std::swap(swapped.Methods[0], swapped.Methods[1]);
    // The swap puts two methods out of place, and each is reported by itself.
    EXPECT_EQ(DescriptionProblems(swapped).size(), 2u);

    TInterfaceDescription badCount = *common;
    // The method has two parameters, so index 5 names none of them.
    badCount.Methods[2].Params[1].SizeParam = 5;
    ASSERT_EQ(DescriptionProblems(badCount).size(), 1u);
    EXPECT_EQ(DescriptionProblems(badCount)[0], "IOPCCommon::QueryAvailableLocaleIDs: lcids: no count parameter");
}

// The compile-time side: what a description may say of a C++ type.
TEST(DescriptionChecks, KindsFitOnlyTheirTypes) {
    using D = TDirection;
    using K = TParamKind;
    using M = TOutMemory;
    static_assert(Fits<LPCWSTR>(K::Text, D::In, M::Caller, false, ""));
    static_assert(!Fits<LPCWSTR>(K::Scalar, D::In, M::Caller, false, ""));
    static_assert(!Fits<LPWSTR*>(K::Text, D::In, M::Caller, false, ""));
    // An out parameter adds one pointer level to the plain type, and an array from the task
    // allocator adds another: LPWSTR, then LPWSTR*, then LPWSTR**. That is why DWORD* below does
    // not fit as such an array.
    static_assert(Fits<LPWSTR*>(K::Text, D::Out, M::TaskAllocator, false, ""));
    static_assert(Fits<LPWSTR**>(K::Text, D::Out, M::TaskAllocator, true, ""));
    static_assert(Fits<DWORD**>(K::Scalar, D::Out, M::TaskAllocator, true, ""));
    static_assert(!Fits<DWORD*>(K::Scalar, D::Out, M::TaskAllocator, true, ""));
    // A scalar passed in through a pointer fits when the description spells out the pointer type,
    // and is turned down when the type text is empty.
    static_assert(Fits<LONG*>(K::Scalar, D::In, M::Caller, false, "LONG*"));
    static_assert(!Fits<LONG*>(K::Scalar, D::In, M::Caller, false, ""));
    static_assert(Fits<REFIID>(K::Guid, D::In, M::Caller, false, ""));
    static_assert(Fits<void**>(K::Interface, D::Out, M::Interface, false, ""));
    static_assert(!Fits<VARIANT*>(K::Struct, D::In, M::Caller, true, "VARIANT"));
    static_assert(Fits<OPCHDA_ITEM**>(K::Struct, D::In, M::Caller, true, "OPCHDA_ITEM*"));
    SUCCEED();
}

TEST(PeerRule, OwnUserOrAMemberOfTheClientGroup) {
    // Fixed lookups replace the system's accounts: group "opc" is 500 and lists ann, while bob
    // belongs to it through his primary group. An empty optional means that the name or uid is
    // unknown.
    TAccountDatabase accounts{
        [](const std::string& name) -> std::optional<TGroupEntry> {
            if (name == "opc") return TGroupEntry{500, {"ann"}};
            return std::nullopt;
        },
        [](uid_t uid) -> std::optional<std::pair<std::string, gid_t>> {
            if (uid == 1001) return std::make_pair(std::string("ann"), gid_t(1001));
            if (uid == 1002) return std::make_pair(std::string("bob"), gid_t(500));
            if (uid == 1003) return std::make_pair(std::string("eve"), gid_t(1003));
            return std::nullopt;
        }};
    struct TCase {
        uid_t Uid;
        gid_t Gid;
        const char* Group;
        bool Admitted;
    };
    const TCase cases[] = {
        {1000, 1000, "", true},       // the server's own user
        {1001, 1001, "", false},      // no group named: own user only
        {1001, 1001, "opc", true},    // listed member
        {1002, 1002, "opc", true},    // primary group
        {1003, 500, "opc", true},     // the peer's group
        {1003, 1003, "opc", false},   // outside the group
        {1003, 1003, "none", false},  // a group that does not exist
        {4242, 4242, "opc", false},   // an account the database does not know
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.Uid) + " " + c.Group);
        // The server's uid is 1000 throughout. The uid 1003 passes with gid 500, which comes from
        // the peer itself, although the database gives that account 1003 as its primary group.
        EXPECT_EQ(PeerAdmitted({1, c.Uid, c.Gid}, 1000, c.Group, accounts), c.Admitted);
    }
}

}  // namespace
