/*
 * Checks the bytes that are added to a request for each check kind and the verdict on an answer
 * that carries them. The two directions are not mirror images: a request gets its LRC as one raw
 * byte, while an answer must bring it as two hex characters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drivers/MyMBBuf.h"
#include "scripting/TransactionChecks.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A literal passed here ends at its first zero byte, so frames containing zeros are written as
// byte lists instead.
Bytes Of(const std::string& text) { return Bytes(text.begin(), text.end()); }

struct RequestCase {
    int kind;
    Bytes request;
    Bytes sent;
};

TEST(TransactionChecks, RequestChecks) {
    Bytes dcon = Of("$01MD2");
    dcon.push_back(13);
    // DCON drops the last byte and adds the sum as two hex digits and CR: "$01M" sums to 0xD2. CRC
    // drops nothing and puts its low byte first. LRC drops the last two bytes and adds the negated
    // sum, here -(1 + 3) = 0xFC, then CR LF.
    const RequestCase cases[] = {
        {qrv::CheckNone, {1, 2}, {1, 2}},
        {qrv::CheckDcon, [] { Bytes b = Of("$01M"); b.push_back(13); return b; }(), dcon},
        {qrv::CheckCrc, {1, 3, 0, 0, 0, 1}, {1, 3, 0, 0, 0, 1, 0x84, 0x0A}},
        {qrv::CheckLrc, {1, 3, 13, 10}, {1, 3, 0xFC, 13, 10}},
        {qrv::CheckDcon, {}, {'0', '0', 13}},   // nothing to drop
        {qrv::CheckLrc, {7}, {0x00, 13, 10}},   // drops only the one byte there
    };
    for (const RequestCase& c : cases) {
        qrv::MyMBBuf buffer(8);
        buffer.Append(c.request.data(), int(c.request.size()));
        qrv::AddRequestCheck(c.kind, buffer);
        EXPECT_EQ(Bytes(buffer.data, buffer.data + buffer.length), c.sent) << c.kind;
    }
}

struct AnswerCase {
    int kind;
    Bytes answer;
    int result;
};

TEST(TransactionChecks, AnswerChecks) {
    const auto withTail = [](std::string text, Bytes tail) {
        Bytes b = Of(text);
        b.insert(b.end(), tail.begin(), tail.end());
        return b;
    };
    // A good answer gives its length without the check bytes. The shortest accepted lengths are 4
    // for DCON, 3 for CRC and 5 for LRC; below that the result is AnswerTooShort, whatever the
    // bytes are.
    const AnswerCase cases[] = {
        {qrv::CheckNone, {1}, 1},
        {qrv::CheckDcon, withTail("!01", {}), qrv::AnswerTooShort},
        {qrv::CheckDcon, withTail("!21", {13}), 1},  // the shortest answer: one byte, its sum, CR
        {qrv::CheckDcon, withTail("!0182", {13}), 3},  // sum of "!01" = 0x82
        {qrv::CheckDcon, withTail("!01A", {0x5A, 0x47, 13}), qrv::AnswerCheckFailed},
        {qrv::CheckDcon, withTail("!01AC3", {13}), 4},
        {qrv::CheckCrc, {1, 3}, qrv::AnswerTooShort},
        {qrv::CheckCrc, {1, 0x7E, 0x80}, 1},
        {qrv::CheckCrc, {1, 3, 0, 0, 0, 1, 0x84, 0x0A}, 6},
        {qrv::CheckCrc, {1, 3, 0, 0, 0, 1, 0x0A, 0x84}, qrv::AnswerCheckFailed},
        {qrv::CheckLrc, {1, 2, 3, 4}, qrv::AnswerTooShort},
        {qrv::CheckLrc, {1, 'F', 'F', 13, 10}, 1},
        {qrv::CheckLrc, withTail("\x01\x03", {'F', 'C', 13, 10}), 2},
        {qrv::CheckLrc, withTail("\x01\x03", {'F', 'D', 13, 10}), qrv::AnswerCheckFailed},
    };
    for (const AnswerCase& c : cases)
        EXPECT_EQ(qrv::CheckAnswer(c.kind, c.answer.data(), int(c.answer.size())), c.result) << c.kind;
}

TEST(TransactionChecks, Digits) {
    EXPECT_EQ(qrv::HexDigitChar(0), '0');
    EXPECT_EQ(qrv::HexDigitChar(9), '9');
    EXPECT_EQ(qrv::HexDigitChar(10), 'A');
    EXPECT_EQ(qrv::HexDigitChar(15), 'F');
    const uint8_t bytes[] = {0xFF, 0x02};
    // Only the low byte of a sum counts: 0xFF + 0x02 = 0x101 gives "01", and the LRC is its
    // negative, 0xFF.
    EXPECT_EQ(qrv::CalcDconChecksum(bytes, 2), "01");
    EXPECT_EQ(qrv::CalcLrc(bytes, 2), 0xFF);
}

}  // namespace
