#pragma once
// tshark's dissectors on the test peer's trace of a connection: the trace
// (already in text2pcap's hex form, with the direction of each frame)
// becomes a capture whose synthetic TCP headers use port 102, and tshark
// gives each frame's protocols, info column and marks, and the confirmed
// service names it decoded. tshark gets the folder as its home, so no
// profile of the user's is read or made.
#include <string>
#include <vector>

struct MmsDissectedFrame {
    std::string protocols;  // "eth:ethertype:ip:tcp:tpkt:cotp:ses:pres:mms"
    std::string info;
    std::string malformed;
    std::string severity;
};

struct MmsDissection {
    std::vector<MmsDissectedFrame> frames;
    // "getNameList", "read", ... in frame order, requests and responses.
    std::vector<std::string> requests;
    std::vector<std::string> responses;
};

MmsDissection DissectTrace(const std::string& dir, const std::string& tracePath);
