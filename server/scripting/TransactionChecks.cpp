#include "scripting/TransactionChecks.h"

#include <algorithm>

#include "drivers/ModbusCrc.h"
#include "drivers/MyMBBuf.h"

namespace qrv {

namespace {

uint8_t Sum(const uint8_t* bytes, int count) {
    unsigned sum = 0;
    for (int i = 0; i < count; ++i) sum += bytes[i];
    return uint8_t(sum);
}

void AppendBytes(MyMBBuf& request, std::initializer_list<uint8_t> bytes) {
    request.Append(bytes.begin(), int(bytes.size()));
}

void DropLast(MyMBBuf& request, int count) { request.length = std::max(0, request.length - count); }

int CheckDconAnswer(const uint8_t* answer, int n) {
    if (n < 4) return AnswerTooShort;
    const std::string sum = CalcDconChecksum(answer, n - 3);
    if (answer[n - 3] != uint8_t(sum[0]) || answer[n - 2] != uint8_t(sum[1])) return AnswerCheckFailed;
    return n - 3;
}

int CheckCrcAnswer(const uint8_t* answer, int n) {
    if (n < 3) return AnswerTooShort;
    const uint16_t crc = CalcModbusCRC(answer, uint16_t(n - 2));
    if (answer[n - 2] != uint8_t(crc & 0xFF) || answer[n - 1] != uint8_t(crc >> 8)) return AnswerCheckFailed;
    return n - 2;
}

int CheckLrcAnswer(const uint8_t* answer, int n) {
    if (n < 5) return AnswerTooShort;
    const uint8_t lrc = CalcLrc(answer, n - 4);
    if (answer[n - 4] != uint8_t(HexDigitChar(lrc >> 4)) || answer[n - 3] != uint8_t(HexDigitChar(lrc & 0x0F)))
        return AnswerCheckFailed;
    return n - 4;
}

}  // namespace

char HexDigitChar(int value) {
    value &= 0x0F;
    return char(value < 10 ? '0' + value : 'A' + value - 10);
}

std::string CalcDconChecksum(const uint8_t* bytes, int count) {
    const uint8_t sum = Sum(bytes, count);
    return {HexDigitChar(sum >> 4), HexDigitChar(sum)};
}

uint8_t CalcLrc(const uint8_t* bytes, int count) { return uint8_t(-Sum(bytes, count)); }

void AddRequestCheck(int kind, MyMBBuf& request) {
    switch (kind) {
        case CheckDcon: {
            DropLast(request, 1);
            const std::string sum = CalcDconChecksum(request.data, request.length);
            AppendBytes(request, {uint8_t(sum[0]), uint8_t(sum[1]), 13});
            break;
        }
        case CheckCrc: {
            const uint16_t crc = CalcModbusCRC(request.data, uint16_t(std::min(request.length, 65535)));
            AppendBytes(request, {uint8_t(crc & 0xFF), uint8_t(crc >> 8)});
            break;
        }
        case CheckLrc:
            DropLast(request, 2);
            AppendBytes(request, {CalcLrc(request.data, request.length), 13, 10});
            break;
        default: break;
    }
}

int CheckAnswer(int kind, const uint8_t* answer, int length) {
    switch (kind) {
        case CheckDcon: return CheckDconAnswer(answer, length);
        case CheckCrc: return CheckCrcAnswer(answer, length);
        case CheckLrc: return CheckLrcAnswer(answer, length);
        default: return length;
    }
}

}  // namespace qrv
