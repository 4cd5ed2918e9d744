// What the bound objects give the texts of a state: path macros in tag
// names and the source of panic messages.
#include <string>
#include <vector>

#include "ObjectScriptFixture.h"
#include "core/MessageRouter.h"
#include "core/ObjectPathText.h"
#include "scripting/DeviceScript.h"
#include "scripting/PanicHandler.h"
#include "scripting/ScriptBinding.h"
#include "scripting/TagPathMacros.h"
#include "scripting/TagScripts.h"

namespace {

// One captured call. LogServerMessage fills it by position, so the fields must stay in the order
// text, level, source.
struct TLoggedMessage {
    std::string Text, Level, Source;
};

// Keeps what is logged at server level and drops the tag, device and node messages. A panic sent
// through one of those other calls would leave messages empty and fail the size checks below.
class TServerMessages : public qrv::IMessageRouter {
public:
    void LogTagMessage(const std::string&, const std::string&, const std::string&, qrv::TTeg*) override {}
    void LogDeviceMessage(const std::string&, const std::string&, const std::string&, qrv::INodeDevice*) override {}
    void LogNodeMessage(const std::string&, const std::string&, const std::string&, qrv::TCommNode*) override {}
    void LogServerMessage(const std::string& text, const std::string& level, const std::string& source) override {
        messages.push_back({text, level, source});
    }
    std::vector<TLoggedMessage> messages;
};

using BindingTexts = ObjectScriptTest;

// The state's own allocation, refusing blocks above 1 MB.
lua_Alloc stateAllocate = nullptr;
// Returning null is how a Lua allocator reports that memory ran out. A free arrives with size 0
// and so passes the limit. stateAllocate must be set before this function is installed, because
// every accepted request goes through it.
void* SmallBlocksOnly(void* data, void* block, size_t oldSize, size_t size) {
    return size > (1u << 20) ? nullptr : stateAllocate(data, block, oldSize, size);
}

TEST_F(BindingTexts, PathMacrosInADeviceScript) {
    device_.EnableScript = true;
    qrv::TDeviceScript script(context_, device_);
    ASSERT_TRUE(script.CreateScriptState());
    lua_State* L = script.Script.Lua();
    struct Case {
        const char* name;
        const char* expanded;
    };
    // $(N) is replaced at the start of a name but not after the x, while $(D) is replaced in both
    // places. A closing dot is dropped. $(S) stays as written because a device's state has no
    // subdevice bound to it.
    const Case cases[] = {
        {"$(N).$(D).T1", "N1.D1.T1"}, {"x$(N).$(D).T1", "x$(N).D1.T1"}, {"$(N).G.T1.", "N1.G.T1"},
        {"$(S).T1", "$(S).T1"},       {"Plain.Name", "Plain.Name"},      {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(qrv::ExpandTagPathMacros(c.name, L), c.expanded) << c.name;
}

TEST_F(BindingTexts, PathMacrosInTheScriptOfASubdevicesTag) {
    tag_.EnableProgramAfterTagRead = true;
    qrv::TTagScripts scripts(context_, tag_);
    ASSERT_TRUE(scripts.CreateScriptStates(true, false));
    EXPECT_EQ(qrv::ExpandTagPathMacros("$(N).$(D).$(S).T1", scripts.Read.Lua()), "N1.D1.S1.T1");
}

TEST_F(BindingTexts, ObjectPathText) {
    EXPECT_EQ(qrv::MakeObjectPathText(&node_, &device_, &subdevice_, &tag_, "OnRead"),
              "(node)N1:(device)D1:(subdevice)S1:(teg)T1:(OnRead)");
    // An object that is null leaves out its whole part, label and colon included. The step is
    // printed in any case, so four nulls and an empty step still give "()".
    EXPECT_EQ(qrv::MakeObjectPathText(&node_, nullptr, nullptr, nullptr, "OnInit"), "(node)N1:(OnInit)");
    EXPECT_EQ(qrv::MakeObjectPathText(nullptr, nullptr, nullptr, nullptr, ""), "()");
}

TEST_F(BindingTexts, PanicIsLoggedWithTheBoundObjectsAndTheStep) {
    TServerMessages router;
    core_.Router = &router;
    tag_.EnableProgramAfterTagRead = true;
    qrv::TTagScripts scripts(context_, tag_);
    ASSERT_TRUE(scripts.CreateScriptStates(true, false));
    scripts.Read.Step = "OnRead";
    lua_State* L = scripts.Read.Lua();
    // The handler is called directly here, without a real panic, and takes its message from the
    // top of the stack. It leaves the message there, which is why the test pops it afterwards.
    lua_pushstring(L, "not enough memory");
    qrv::PanicHandler(L);
    lua_pop(L, 1);
    ASSERT_EQ(router.messages.size(), 1u);
    EXPECT_EQ(router.messages[0].Text, "At panic -> not enough memory");
    EXPECT_EQ(router.messages[0].Level, "script");
    EXPECT_EQ(router.messages[0].Source, "(node)N1:(device)D1:(subdevice)S1:(teg)T1:(OnRead)");
    // The router is a local of this test while core_ belongs to the fixture, so the pointer is
    // cleared before the router is destroyed.
    core_.Router = nullptr;
}

TEST_F(BindingTexts, OutOfMemoryIsReportedAsAPanic) {
    TServerMessages router;
    core_.Router = &router;
    device_.EnableScript = true;
    // The string needs 4 * 1024 * 1024 = 4194304 bytes, above the 1048576 that SmallBlocksOnly
    // lets through, so the allocation inside string.rep fails.
    device_.ScriptText = "function OnInit() local s = string.rep('x', 4 * 1024 * 1024) end";
    qrv::TDeviceScript script(context_, device_);
    ASSERT_TRUE(script.CreateScriptState());
    void* data = nullptr;
    // The state is created with its normal allocator first, and the limit is put on afterwards.
    // The data pointer read here is handed back to lua_setallocf, so the original allocator keeps
    // receiving its own context.
    stateAllocate = lua_getallocf(script.Script.Lua(), &data);
    lua_setallocf(script.Script.Lua(), SmallBlocksOnly, data);
    EXPECT_EQ(script.RunScriptEvent(qrv::DeviceScriptEvent::OnInit), "LUA at panic (OnInit)");
    ASSERT_EQ(router.messages.size(), 1u);
    EXPECT_EQ(router.messages[0].Text, "At panic -> not enough memory");
    EXPECT_EQ(router.messages[0].Source, "(node)N1:(device)D1:(OnInit)");
    // The failure was already returned by the first run, so a second run of the same event gives
    // an empty text.
    EXPECT_EQ(script.RunScriptEvent(qrv::DeviceScriptEvent::OnInit), "");
    core_.Router = nullptr;
}

}  // namespace
