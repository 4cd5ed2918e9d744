// A device script that walks every tag of its device by number, as a poll
// loop does: ReadTagByNumber over a device of 20,000 tags, per call. The
// cost of one call must not grow with the device's tag count.
#include <benchmark/benchmark.h>
#include <lua.hpp>

#include <memory>
#include <string>

#include "BenchRun.h"
#include "core/CommNode.h"
#include "core/CoreContext.h"
#include "core/Device.h"
#include "core/DeviceContext.h"
#include "core/Modbus.h"
#include "core/Teg.h"
#include "scripting/LuaStateFactory.h"
#include "scripting/ScriptBinding.h"
#include "scripting/ScriptContext.h"
#include "win/TextCodec.h"

namespace {

// Builds one node with one device and its tags directly in memory, binds a Lua state to them and
// times a script loop that reads each tag once. The node owns the device and the device owns the
// tags, while the script state and AllTags refer to them by plain pointer.
void BM_ReadEveryTagByNumber(benchmark::State& state) {
    const int tags = int(state.range(0));
    qrv::TCoreContext core;
    qrv::TScriptContext context(core);
    qrv::TDeviceContext devices(core);
    qrv::TModbus model;
    model.Nodes.push_back(std::make_unique<qrv::TCommNode>(core));
    qrv::TCommNode& node = *model.Nodes.back();
    node.NameInTree = "N";
    node.Model = &model;
    auto owned = std::make_unique<qrv::TDevice>(devices, &node, nullptr);
    qrv::TDevice& device = *owned;
    device.Name = u"D";
    device.FullName = u"N.D";
    // Moving the pointer leaves the device where it is on the heap, so the reference taken above
    // stays valid.
    node.Devices.push_back(std::move(owned));
    for (int i = 0; i < tags; ++i) {
        auto tag = std::make_unique<qrv::TTeg>(&node, &device);
        tag->Name = win::Utf8ToUtf16("T" + std::to_string(i));
        tag->FullName = device.FullName + u"." + tag->Name;
        tag->Type = 6;
        tag->CreateRequestRecord();
        // Must come before the move below, after which tag.get() would be null.
        node.AllTags.push_back(tag.get());
        device.Tags.push_back(std::move(tag));
    }
    lua_State* L = qrv::CreateLuaState(context);
    qrv::SetScriptNode(L, &node);
    qrv::SetScriptDevice(L, &device);
    // Tag numbers start at 0 and Lua's for includes its upper bound, hence tags - 1.
    const std::string loop = "for i = 0, " + std::to_string(tags - 1) + " do server.ReadTagByNumber(i) end";
    for (auto _ : state) {
        if (luaL_dostring(L, loop.c_str()) != 0) {
            state.SkipWithError(lua_tostring(L, -1));
            break;
        }
    }
    // Inverting the rate gives time per call: 20,000 tags in five iterations make 100,000 calls.
    state.counters["ns_per_call"] =
        benchmark::Counter(double(tags) * double(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    qrv::CloseLuaState(L);
}

// Two sizes a factor of ten apart: at constant cost per call the iteration time grows tenfold and
// ns_per_call stays level.
BENCHMARK(BM_ReadEveryTagByNumber)
    ->Arg(2000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(qrvbench::Iterations(5));

}  // namespace
