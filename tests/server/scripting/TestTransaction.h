#pragma once
// Node threads for the transaction tests: a recording one that answers
// from a script of its own, and one that sends over a serial port.
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "core/Commands.h"
#include "pcomm/PortLibrary.h"

// Records each request and answers with the queued bytes; an empty queue
// gives the queued result (default -1).
class RecordingCommands : public qrv::TCommands {
public:
    using qrv::TCommands::TCommands;

    int SendAndReceive(const uint8_t* request, int requestLength, uint8_t* answer, int answerCapacity,
                       const std::string& endMarker, int* connection) override {
        const int sent = requestLength < 0 ? -requestLength : requestLength;
        Requests.emplace_back(request, request + sent);
        Lengths.push_back(requestLength);
        Capacities.push_back(answerCapacity);
        Markers.push_back(endMarker);
        Connections.push_back(*connection);
        if (Answer.empty()) return Result;
        const int n = std::min<int>(int(Answer.size()), answerCapacity);
        std::copy(Answer.begin(), Answer.begin() + n, answer);
        if (AnswerConnection) *connection = AnswerConnection;
        return n;
    }

    std::vector<uint8_t> Answer;
    int Result = -1;
    int AnswerConnection = 0;
    std::vector<std::vector<uint8_t>> Requests;
    std::vector<int> Lengths, Capacities, Connections;
    std::vector<std::string> Markers;
};

// Writes the request to a COM port of the port library and collects the
// answer until the capacity is reached or the line is quiet for 200 ms.
class SerialCommands : public qrv::TCommands {
public:
    SerialCommands(qrv::TCoreContext& context, qrv::TCommNode* node, pcomm::TPortLibrary& library, int port)
        : qrv::TCommands(context, 0, node), library_(library), port_(port) {}

    int SendAndReceive(const uint8_t* request, int requestLength, uint8_t* answer, int answerCapacity,
                       const std::string&, int*) override {
        const int sent = requestLength < 0 ? -requestLength : requestLength;
        if (library_.Write(port_, request, sent) < 0) return -1;
        int count = 0;
        for (int quiet = 0; count < answerCapacity && quiet < 20;) {
            const int byte = library_.ReadByte(port_);
            if (byte < 0) {
                ++quiet;
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
                continue;
            }
            answer[count++] = uint8_t(byte);
            quiet = 0;
        }
        return answerCapacity > 0 ? count : sent;
    }

private:
    pcomm::TPortLibrary& library_;
    const int port_;
};
