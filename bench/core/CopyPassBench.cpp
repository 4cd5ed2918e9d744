// Tag updates per second through the read path's copy pass: 10,000 plug-in
// tag records of mixed types copied into their tags, converted, stamped and
// handed to the distribution in one pass (goal: at least 1 million per
// second on one core).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "core/Commands.h"
#include "core/CommNode.h"
#include "core/CoreContext.h"
#include "core/Device.h"
#include "core/Teg.h"
#include "core/ValueDistribution.h"

namespace {

// Only adds up how many records it is handed, so the pass is measured without the cost of real
// subscribers and the benchmark can check the total afterwards.
class TCountingDistribution : public qrv::IValueDistribution {
public:
    void DistributeTagValues(qrv::TCommands*, const std::vector<qrv::_ZaprosFT*>& records,
                             bool) override {
        published += records.size();
    }
    void CheckMQTTConnection() override {}

    size_t published = 0;
};

constexpr int kTags = 10000;

// Each tag record gets a value of its type, as a plug-in's read leaves it.
void FillValue(OpcQX_tag_t* record, int type, int i) {
    // The low part of the stamp follows the tag's index, so neighbouring records carry different
    // times.
    const OpcQX_FILETIME stamp{uint32_t(i), 30000000};
    switch (type) {
        case OPCQX_TYPE_BOOL: qrv_setTagAsBoolean(record, i % 2, 192, &stamp); break;
        case OPCQX_TYPE_FLOAT: qrv_setTagAsFloat(record, float(i) * 0.25f, 192, &stamp); break;
        case OPCQX_TYPE_DOUBLE: qrv_setTagAsDouble(record, i * 1.000001, 192, &stamp); break;
        case OPCQX_TYPE_STRING: qrv_setTagAsString(record, "value text", 192, &stamp); break;
        case OPCQX_TYPE_DATETIME: qrv_setTagAsDateTime(record, &stamp, 192, &stamp); break;
        default: qrv_setTagAsInt(record, i, 192, &stamp); break;
    }
}

// The order matters: the tags are made with their request records, then registered with the
// device, and only then are their plug-in records read and filled. The thread comes last, when the
// node and device are complete.
struct TReadSet {
    TReadSet() {
        core.Distribution = &distribution;
        core.Shell.RunModeActive = true;
        node.NameInTree = "N1";
        auto made = std::make_unique<qrv::TDevice>(devices, &node, nullptr, "", nullptr);
        // The node takes ownership of the device below, so only a plain pointer is kept here.
        device = made.get();
        device->FullName = u"N1.D1";
        node.Devices.push_back(std::move(made));
        device->SetupPlugin("", nullptr);
        const int types[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
        for (int i = 0; i < kTags; ++i) {
            auto tag = std::make_unique<qrv::TTeg>(&node, device);
            // 13 and 3 share no factor, so each type occurs both with and without the calculation.
            // 10,000 = 13 * 769 + 3, so the first three types get 770 tags and the others 769;
            // 3,334 tags are calculated.
            tag->Type = types[i % 13];
            tag->TegCalculation = i % 3 == 0;
            tag->KoffA = 2;
            tag->KoffB = 1;
            tag->CreateRequestRecord();
            device->Tags.push_back(std::move(tag));
        }
        // Runs once, with the full list of tags in place, because the loop below needs every tag's
        // PluginRecord.
        device->RegisterTags();
        for (int i = 0; i < kTags; ++i) {
            OpcQX_tag_t* record = device->Tags[size_t(i)]->PluginRecord;
            FillValue(record, device->Tags[size_t(i)]->Type, i);
            records.push_back(record);
        }
        thread = std::make_unique<qrv::TCommands>(core, 0, &node);
        device->SetThread(thread.get());
    }

    // The core stands first because the members below are built on it. The thread stands last and
    // so is destroyed first, while its node and device still exist.
    qrv::TCoreContext core;
    TCountingDistribution distribution;
    qrv::TDeviceContext devices{core};
    qrv::TCommNode node{core};
    qrv::TDevice* device = nullptr;
    std::vector<OpcQX_tag_t*> records;
    std::unique_ptr<qrv::TCommands> thread;
};

void BM_CopyPass(benchmark::State& state) {
    TReadSet set;
    for (auto _ : state) {
        // Called straight from the benchmark's thread, so no scheduling or waiting enters the
        // time. The same records go in on each pass.
        set.thread->HandleReadFromDevice(*set.device, set.records.data(), int(set.records.size()));
    }
    // Guards the rate below: a pass that dropped unchanged values would look fast. Three
    // iterations, for example, must publish 30,000 records.
    if (set.distribution.published != size_t(state.iterations()) * kTags)
        state.SkipWithError("not every tag was published");
    state.SetItemsProcessed(int64_t(state.iterations()) * kTags);
}
BENCHMARK(BM_CopyPass)->Unit(benchmark::kMillisecond);

}  // namespace
