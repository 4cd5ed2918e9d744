/*
 * Writes the logged frames as a hex dump, has text2pcap wrap them in TCP packets, and has tshark
 * print seven fields per packet, which become the returned rows. The steps hand their data on
 * through files in dir, so dir must exist and the order is fixed. A failing command is recorded as
 * a test failure without stopping, so the caller still gets whatever rows could be read.
 */
#include "Dissector.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace iec104::test {
namespace {

namespace fs = std::filesystem;

// getline yields no field after a final tab, so a row whose last columns are empty comes out
// short. The resize pads it to seven, which makes f[0] to f[6] valid for the caller.
std::vector<std::string> splitTabs(const std::string& line) {
    std::vector<std::string> fields;
    std::stringstream in(line);
    std::string field;
    while (std::getline(in, field, '\t')) fields.push_back(field);
    fields.resize(7);
    return fields;
}

void writeHexLog(const std::vector<LogEntry>& log, const fs::path& path) {
    std::ofstream out(path);
    for (const LogEntry& entry : log) {
        // The letter gives text2pcap's -D the direction, and the zero offset starts a new packet,
        // so each log entry becomes one packet.
        out << (entry.outbound ? "O" : "I") << "\n000000";
        char hex[4];
        for (uint8_t byte : entry.bytes) {
            std::snprintf(hex, sizeof hex, " %02x", byte);
            out << hex;
        }
        out << "\n";
    }
}

}  // namespace

std::vector<DissectedRow> dissect(const fs::path& dir, const std::vector<LogEntry>& log, int slavePort,
                                  int masterPort) {
    writeHexLog(log, dir / "master.txt");
    const std::string ports = std::to_string(slavePort) + "," + std::to_string(masterPort);
    const std::string text2pcap = "text2pcap -q -D -4 127.0.0.1,127.0.0.1 -T " + ports + " '" +
                                  (dir / "master.txt").string() + "' '" +
                                  (dir / "master.pcapng").string() + "' 2>'" +
                                  (dir / "text2pcap.err").string() + "'";
    EXPECT_EQ(std::system(text2pcap.c_str()), 0) << text2pcap;
    // The slave's port is a free one, not the standard 2404, so -d has to name the protocol. The
    // -e options stand in the order of DissectedRow's members.
    const std::string tshark =
        "HOME='" + dir.string() + "' XDG_CONFIG_HOME='" + dir.string() + "' tshark -r '" +
        (dir / "master.pcapng").string() + "' -d tcp.port==" + std::to_string(slavePort) +
        ",iec60870_104 -T fields -e _ws.col.Info -e iec60870_asdu.typeid"
        " -e iec60870_asdu.causetx -e iec60870_asdu.nega -e iec60870_asdu.float"
        " -e _ws.malformed -e _ws.expert.severity >'" +
        (dir / "fields.txt").string() + "' 2>'" + (dir / "tshark.err").string() + "'";
    EXPECT_EQ(std::system(tshark.c_str()), 0) << tshark;
    std::vector<DissectedRow> rows;
    std::ifstream in(dir / "fields.txt");
    for (std::string line; std::getline(in, line);) {
        const auto f = splitTabs(line);
        rows.push_back({f[0], f[1], f[2], f[3], f[4], f[5], f[6]});
    }
    return rows;
}

}  // namespace iec104::test
