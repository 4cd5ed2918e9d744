#pragma once
// tshark's IEC 104 dissector on a test master's traffic: the master's hex log
// becomes a capture through text2pcap, and tshark gives one row of fields
// per frame. tshark gets the folder as its home, so no profile of the user's
// is read or made.
#include <filesystem>
#include <string>
#include <vector>

#include "TestMaster.h"

namespace iec104::test {

struct DissectedRow {
    std::string info;
    std::string typeId;
    std::string cause;
    std::string negative;
    std::string floatValue;
    std::string malformed;
    std::string severity;
};

// One row per logged frame; the capture and tshark's output stay in dir.
std::vector<DissectedRow> dissect(const std::filesystem::path& dir, const std::vector<LogEntry>& log,
                                  int slavePort, int masterPort);

}  // namespace iec104::test
