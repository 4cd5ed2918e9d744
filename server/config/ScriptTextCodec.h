#pragma once
// The 6-bit text codec of scripts and passwords (no cipher: it has no key).
// Texts are UTF-8 in memory; they are encoded as their Windows-1251 bytes,
// and encoded texts are ASCII.
#include <string>
#include <string_view>

namespace qrv::config {

// Padded form: three bytes become four characters, "=" stands for 0.
std::string EncodeOptBytes(std::string_view bytes);
// Bytes up to the first zero byte, which drops the padding.
std::string DecodeOptBytes(std::string_view chars);
std::string EncodeOptText(std::string_view text);
std::string DecodeOptText(std::string_view text);

// Stream form: one character per six bits; the two or four bits left at the
// end go into one final zero-filled character, so no byte is lost.
std::string EncodeScriptText(std::string_view text);
// Stops at the first character outside the alphabet; leftover bits are
// ignored, so texts written without the final character read as before.
std::string DecodeScriptText(std::string_view text);

}  // namespace qrv::config
