// iec104_demo_master: the demo's IEC 104 master on the tests' master. It
// connects to 127.0.0.1:<port>, sends STARTDT and a station interrogation
// (again each second while the server refuses it: it has no values yet),
// prints both points of the answer and then their spontaneous changes.
//   iec104_demo_master <port> [seconds]
// With seconds it ends after that long: 0 when the answer held points 1
// and 2, else 1. Without, it runs until it is ended.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <thread>

#include "TestMaster.h"
#include "iec104/InformationObject.h"

namespace {

using namespace std::chrono_literals;
using iec104::test::Received;
using iec104::test::TestMaster;
using Clock = std::chrono::steady_clock;

const char* CauseName(int cause) {
    switch (cause) {
        case CS101_COT_SPONTANEOUS: return "spontaneous";
        case CS101_COT_ACTIVATION_CON: return "activation confirmed";
        case CS101_COT_ACTIVATION_TERMINATION: return "activation ended";
        case CS101_COT_INTERROGATED_BY_STATION: return "interrogated";
        default: return "other";
    }
}

bool Measured(int type) { return type == M_ME_NC_1 || type == M_ME_TF_1; }

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: iec104_demo_master <port> [seconds]\n");
        return 2;
    }
    const int port = std::atoi(argv[1]);
    const bool bounded = argc > 2;
    const auto end = Clock::now() + std::chrono::seconds(bounded ? std::atoi(argv[2]) : 0);
    const auto timeLeft = [&] { return !bounded || Clock::now() < end; };
    std::setvbuf(stdout, nullptr, _IOLBF, 0);

    std::unique_ptr<TestMaster> master;
    while (timeLeft()) {
        try {
            master = std::make_unique<TestMaster>(port);
        } catch (...) {
            master.reset();
        }
        if (master && master->connected()) break;
        master.reset();
        std::this_thread::sleep_for(500ms);
    }
    if (!master) {
        std::printf("IEC 104: no connection to 127.0.0.1:%d\n", port);
        return 1;
    }
    master->acknowledgeEvery(8);
    master->sendU(iec104::UFunction::StartDtAct);
    std::printf("IEC 104: connected to 127.0.0.1:%d, STARTDT sent\n", port);

    std::set<int> interrogated;
    bool answered = false;
    int spontaneous = 0;  // after the answer
    Clock::time_point answeredAt;
    // I-frames not yet acknowledged: an idle moment acknowledges them, so
    // that the slave's t1 never runs out.
    int unacknowledged = 0;
    auto asked = Clock::now() - 2s;
    while (timeLeft()) {
        // A bounded run ends once the answer and a few changes after it were
        // shown, or a while after the answer.
        if (bounded && answered && (spontaneous >= 4 || Clock::now() - answeredAt > 10s)) break;
        if (!answered && Clock::now() - asked >= 1s) {
            master->sendI(iec104::test::asduBytes(C_IC_NA_1, CS101_COT_ACTIVATION, 1, 0, {IEC60870_QOI_STATION}));
            asked = Clock::now();
        }
        std::optional<Received> frame;
        try {
            frame = master->receive(200ms);
        } catch (const std::exception& error) {
            std::printf("IEC 104: %s\n", error.what());
            break;
        }
        if (!frame) {
            if (master->closed()) break;
            if (unacknowledged > 0) master->sendS();
            unacknowledged = 0;
            continue;
        }
        if (frame->format == iec104::FrameFormat::U && frame->function == iec104::UFunction::TestFrAct)
            master->sendU(iec104::UFunction::TestFrCon);
        if (frame->format != iec104::FrameFormat::I) continue;
        ++unacknowledged;
        sCS101_ASDU asdu = frame->asdu;
        if (asdu.typeId == C_IC_NA_1) {
            if (asdu.isNegative) {
                std::printf("IEC 104: interrogation refused (no values yet), asking again\n");
            } else {
                std::printf("IEC 104: interrogation, cause %d (%s)\n", int(asdu.cot), CauseName(asdu.cot));
                if (asdu.cot == CS101_COT_ACTIVATION_TERMINATION) {
                    answered = true;
                    answeredAt = Clock::now();
                }
            }
            continue;
        }
        for (int i = 0; i < CS101_ASDU_getNumberOfElements(&asdu); ++i) {
            InformationObject io = CS101_ASDU_getElement(&asdu, i);
            if (!io) continue;
            char value[32];
            if (Measured(asdu.typeId))
                std::snprintf(value, sizeof value, "%g", double(io->floatValue));
            else
                std::snprintf(value, sizeof value, "%d", io->intValue);
            std::printf("IEC 104: point %d = %s (type %d, cause %d %s)\n", io->objectAddress, value, int(asdu.typeId),
                        int(asdu.cot), CauseName(asdu.cot));
            if (asdu.cot == CS101_COT_INTERROGATED_BY_STATION) interrogated.insert(io->objectAddress);
            if (asdu.cot == CS101_COT_SPONTANEOUS && answered) ++spontaneous;
            InformationObject_destroy(io);
        }
    }
    const bool both = interrogated.count(1) && interrogated.count(2);
    if (bounded) std::printf("IEC 104: check %s\n", both ? "passed" : "failed: points 1 and 2 not interrogated");
    return both ? 0 : 1;
}
