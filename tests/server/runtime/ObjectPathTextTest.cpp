// The core's object path text against the cases the builder's side relies
// on.
#include "core/ObjectPathText.h"

#include <gtest/gtest.h>

#include "core/CommNode.h"
#include "core/Device.h"
#include "core/Teg.h"
#include "RuntimeFixture.h"

namespace qrv {
namespace {

class ObjectPathTextTest : public testing::RuntimeTest {
protected:
    ObjectPathTextTest() {
        node.NameInTree = "N1";
        device.Name = u"D1";
        tag.Name = u"T";
    }
    // Declaration order matters: the device takes the node's address and the tag takes both.
    TCommNode node{Core};
    TDevice device{Devices, &node, nullptr};
    TTeg tag{&node, &device};
};

TEST_F(ObjectPathTextTest, Cases) {
    EXPECT_EQ(MakeObjectPathText(&node, &device, nullptr, nullptr, "OnBeforeReading"),
              "(node)N1:(device)D1:(OnBeforeReading)");
    // Null elements add no part and no colon, while the closing pair of brackets stays even for an
    // empty event name. A tag alone therefore gives "(teg)T:()".
    EXPECT_EQ(MakeObjectPathText(nullptr, nullptr, nullptr, nullptr, ""), "()");
    EXPECT_EQ(MakeObjectPathText(nullptr, nullptr, nullptr, &tag, ""), "(teg)T:()");
}

}  // namespace
}  // namespace qrv
