#include <gtest/gtest.h>

#include <string>

#include "core/Base64Decode.h"

namespace {

struct Base64Case {
    std::string text;
    std::string bytes;
};

TEST(Base64Decode, Table) {
    using namespace std::string_literals;
    const Base64Case cases[] = {
        {"", ""},
        {"TWFu", "Man"},
        {"TWE=", "Ma"},
        {"TQ==", "M"},
        {"Zm9vYmFy", "foobar"},
        {"AAEC/w==", "\x00\x01\x02\xff"s},
        {"+/+/", "\xfb\xff\xbf"},
        {"TWFu TWFu", "Man"},     // a blank ends the decoding
        {"TWFu\r\nTWFu", "Man"},  // so does a line break
        {"TWFuT", "Man"},         // a single last character adds nothing
        {"TQ==TWFu", "M"},        // text after "=" is ignored
        {"TWF", "Ma"},            // three characters give two bytes
        {"TW", "M"},
        {"-TWFu", ""},
    };
    for (const Base64Case& c : cases) EXPECT_EQ(qrv::Base64Decode(c.text), c.bytes) << c.text;
}

}  // namespace
