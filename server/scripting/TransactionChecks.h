#pragma once
// The check sums a script transaction can add to its request and verify on
// its answer: 0 none, 1 DCON (8-bit sum as two hex digits and CR), 2 Modbus
// CRC (low byte first), 3 Modbus LRC (one raw byte, then CR LF).
#include <cstdint>
#include <string>

namespace qrv {

class MyMBBuf;

enum TCheckKind { CheckNone = 0, CheckDcon = 1, CheckCrc = 2, CheckLrc = 3 };

// Answer results of a failed check.
constexpr int AnswerTooShort = -10;
constexpr int AnswerCheckFailed = -11;

// "0"-"9", "A"-"F" for 0..15.
char HexDigitChar(int value);
// The 8-bit sum of the bytes as two upper-case hex digits.
std::string CalcDconChecksum(const uint8_t* bytes, int count);
// The two's complement of the bytes' 8-bit sum.
uint8_t CalcLrc(const uint8_t* bytes, int count);

// Adds the kind's check to the request. DCON drops the last byte and LRC the
// last two first; a shorter request loses only what it has.
void AddRequestCheck(int kind, MyMBBuf& request);
// The answer's length without its check bytes, or AnswerTooShort /
// AnswerCheckFailed.
int CheckAnswer(int kind, const uint8_t* answer, int length);

}  // namespace qrv
