/*
 * Runs text2pcap once to turn the hex trace into a capture, then tshark twice over that capture:
 * once for a tab-separated line per frame, once for the full text in which a regular expression
 * finds the service names. The steps pass their results through files in dir, so their order
 * matters and dir must be writable.
 */
#include "MmsDissector.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>

namespace {

std::vector<std::string> Fields(const std::string& line, size_t count) {
    std::vector<std::string> fields;
    std::stringstream in(line);
    for (std::string f; std::getline(in, f, '\t');) fields.push_back(f);
    // getline yields no field after a final tab, so a line whose last columns are empty comes out
    // short: "a", "b" and two empty columns give three fields. Padding to count makes indexing
    // f[0] to f[3] valid.
    fields.resize(count);
    return fields;
}

std::string Quoted(const std::string& path) { return "'" + path + "'"; }

void Run(const std::string& command) { EXPECT_EQ(std::system(command.c_str()), 0) << command; }

}  // namespace

MmsDissection DissectTrace(const std::string& dir, const std::string& tracePath) {
    const std::string capture = dir + "/browse.pcapng";
    const std::string tshark = "HOME=" + Quoted(dir) + " XDG_CONFIG_HOME=" + Quoted(dir) + " tshark -r " +
                               Quoted(capture);
    Run("text2pcap -q -D -4 127.0.0.1,127.0.0.2 -T 102,50102 " + Quoted(tracePath) + " " + Quoted(capture) + " 2>" +
        Quoted(dir + "/text2pcap.err"));
    Run(tshark + " -T fields -e frame.protocols -e _ws.col.Info -e _ws.malformed -e _ws.expert.severity >" +
        Quoted(dir + "/fields.txt") + " 2>" + Quoted(dir + "/tshark.err"));
    // Appends to tshark.err, so the messages of the first tshark run are kept.
    Run(tshark + " -V >" + Quoted(dir + "/verbose.txt") + " 2>>" + Quoted(dir + "/tshark.err"));
    MmsDissection d;
    std::ifstream fields(dir + "/fields.txt");
    for (std::string line; std::getline(fields, line);) {
        const auto f = Fields(line, 4);
        d.frames.push_back({f[0], f[1], f[2], f[3]});
    }
    const std::regex service(R"(confirmedService(Request|Response): (\w+) \()");
    std::ifstream verbose(dir + "/verbose.txt");
    for (std::string line; std::getline(verbose, line);) {
        std::smatch m;
        if (!std::regex_search(line, m, service)) continue;
        (m[1] == "Request" ? d.requests : d.responses).push_back(m[2]);
    }
    return d;
}
