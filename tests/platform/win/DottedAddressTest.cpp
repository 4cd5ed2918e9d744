#include "win/DottedAddress.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>

namespace {

// A host name, a number past 255 and anything around the four numbers are
// no address.
TEST(DottedAddressTest, FourNumbersUpTo255AndNothingElse) {
    const struct {
        const char* text;
        std::optional<uint32_t> hostOrder;
    } cases[] = {
        {"127.0.0.1", 0x7F000001},   {"010.000.001.005", 0x0A000105}, {"255.255.255.255", 0xFFFFFFFF},
        {"0.0.0.0", 0},              {"plc.local", {}},               {"999.1.1.1", {}},
        {"192.168.1.300", {}},       {"1.2.3.256", {}},               {"10.0.0", {}},
        {"1.2.3.4.5", {}},           {"1.2.3.-1", {}},                {"1.2.3.+4", {}},
        {" 1.2.3.4", {}},            {"1.2.3.4 ", {}},                {"1.2.3.4x", {}},
        {"1..3.4", {}},              {"0001.2.3.4", {}},              {"", {}},
    };
    for (const auto& c : cases) {
        const auto address = win::ParseDottedAddress(c.text);
        ASSERT_EQ(address.has_value(), c.hostOrder.has_value()) << c.text;
        if (address) {
            EXPECT_EQ(ntohl(*address), *c.hostOrder) << c.text;
        }
    }
}

}  // namespace
