// Conversions per second of value texts into typed tag values, over 10,000
// tags of mixed types with scaling and bounds on some of them.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "core/CommNode.h"
#include "core/CoreContext.h"
#include "core/Device.h"
#include "core/TagValueConversion.h"
#include "core/Teg.h"

namespace {

// Holds tags that are ready to convert, so that the timed loop does nothing but the conversions.
struct TTagSet {
    TTagSet() {
        node.NameInTree = "N1";
        device = std::make_unique<qrv::TDevice>(devices, &node, nullptr);
        const int types[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
        // Paired with the types by position, so both arrays need the same 13 entries: type 1 gets
        // "true" and type 10 gets "12.625".
        const char* texts[] = {"true", "-12", "200", "-3000", "60000", "123456", "4000000000",
                               "-5000000000", "18000000000", "12.625", "-0.000125", "text", "2024-03-05 10:00:00.000"};
        for (int i = 0; i < 10000; ++i) {
            const int kind = i % 13;
            auto tag = std::make_unique<qrv::TTeg>(&node, device.get());
            tag->Type = types[kind];
            tag->TegCalculation = i % 3 == 0;
            tag->KoffA = 2;
            tag->KoffB = 1;
            // The cycles of 13, 3 and 5 repeat together after 195 tags, so each type meets every
            // mix of scaling and bound. Tag 45 has both, and its text 4000000000 lies above the
            // bound of 1e6.
            tag->IsBoundMax = i % 5 == 0;
            tag->BoundMax = 1e6;
            tag->CreateRequestRecord().ValueText = texts[kind];
            device->Tags.push_back(std::move(tag));
        }
    }

    // Declared so that the device, which is built on the node and the contexts, is destroyed
    // before them.
    qrv::TCoreContext core;
    qrv::TDeviceContext devices{core};
    qrv::TCommNode node{core};
    std::unique_ptr<qrv::TDevice> device;
};

void BM_SetTagValueFromText(benchmark::State& state) {
    TTagSet set;
    for (auto _ : state) {
        for (const auto& tag : set.device->Tags) qrv::SetTagValueFromText(*tag);
    }
    // Counts single conversions, 10,000 for each iteration, so the reported rate is per tag and
    // not per pass.
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(set.device->Tags.size()));
}
BENCHMARK(BM_SetTagValueFromText)->Unit(benchmark::kMillisecond);

}  // namespace
