/*
 * Checks how the JSON property sets of plug-in devices and tags become the objects that the
 * plug-in library reads. A set travels as a PluginProperties line in the project tree; Build turns
 * it into properties on the device's PluginRecord, while tag objects come from
 * TTagPluginProperties and reach the record through RegisterTags. Definitions with errors leave
 * messages waiting in Runtime.BuildMessages until message lists exist and they are flushed, so the
 * order of build, list creation and flush decides what the tests see. The two paths differ on
 * purpose in the expected results: layouts accepted, and decimal commas converted or kept.
 */
#include <gtest/gtest.h>

#include "BuilderFixture.h"
#include "config/PluginPropertyDefs.h"
#include "core/CommNode.h"
#include "core/Device.h"
#include "core/SubDevice.h"
#include "core/Teg.h"
#include "runtime/DevicePluginProperties.h"
#include "runtime/RunMode.h"
#include "runtime/TagPluginProperties.h"
#include "win/TextCodec.h"

namespace qrv {
namespace {

using config::TreeNode;

// "name=value;" per member, read through the plug-in library.
std::string Members(qrv_Object* object) {
    std::string text;
    for (int i = 0; i < qrv_getArraySize(object); ++i) {
        qrv_Object* item = qrv_getArrayItem(object, i);
        const char* name = qrv_getNameItem(item);
        const char* value = qrv_getValueItem(item);
        text += std::string(name ? name : "<none>") + "=" + (value ? value : "<none>") + ";";
    }
    return text;
}

std::string Property(const std::string& name, const std::string& type, const std::string& inival,
                     const std::string& rest = R"(,"comboval":"","description":"d")") {
    // The rest argument must be empty or start with a comma, because it is pasted before the
    // closing brace. With an empty rest, Property("Bad", "int32", "7", "") ends in "maxval":"9"}
    // and so has neither comboval nor description.
    return "\"" + name + R"(":{"type":")" + type + R"(","inival":")" + inival +
           R"(","minval":"0","maxval":"9")" + rest + "}";
}

// A string property, a numeric one with a comma, one without description
// (reported, passed on as read), one without type (its value stays "0").
const std::string kProperties =
    "{" + Property("{#sff:u#}Port", "string", "COM1") + "," + Property("Rate", "double", "2,5") +
    "," + Property("Bad", "int32", "7", "") + "," +
    R"("NoType":{"inival":"5","minval":"0","maxval":"9","comboval":"","description":"d"},)" +
    Property("Name", "string", "Имя") + "}";

// Both layouts hold the same properties; here they sit one level down under a named member, in
// kAtRoot directly at the top. kProperties must be defined above, since these constants are
// initialised in order of definition within the file.
const std::string kWrapped = R"({"Dev":{"name":"Dev","properties":)" + kProperties + "}}";
const std::string kAtRoot = R"({"name":"Dev","properties":)" + kProperties + "}";

class DevicePluginPropertiesTest : public testing::BuilderTest {
protected:
    TreeNode* PluginDevice(TreeNode* node, const std::string& properties) {
        return Add(node, {"Category=Device", "NameInTree=D", "Enabled=true", "TypeDevice=PLUGIN",
                          "SubTypeDevice=X", "PluginProperties=" + properties});
    }
    TreeNode* Node() {
        return Add(Main(), {"Category=Bus", "NameInTree=N", "TypeNode=TCPIP", "Enabled=true"});
    }
    // Use only after a successful Build: at(0) throws when there is no node or device. It returns
    // the first device of the first node, so the tests clear the tree before they build another.
    TDevice& BuiltDevice() {
        return dynamic_cast<TDevice&>(*Runtime.Model->Nodes.at(0)->Devices.at(0));
    }
};

TEST_F(DevicePluginPropertiesTest, BothLayoutsReachThePlugin) {
    for (const std::string& set : {kWrapped, kAtRoot}) {
        SCOPED_TRACE(set.substr(0, 12));
        Tree.Clear();
        PluginDevice(Node(), set);
        ASSERT_EQ(Build(), "");
        // The double's "2,5" arrives as 2.5. "Bad" is passed on although it is reported, and
        // "NoType" shows 0 instead of its 5 because reading stops at the absent type.
        EXPECT_EQ(Members(qrv_getDeviceProperties(BuiltDevice().PluginRecord)),
                  "{#sff:u#}Port=COM1;Rate=2.5;Bad=7;NoType=0;Name=Имя;");
    }
}

TEST_F(DevicePluginPropertiesTest, SetsWithoutPropertiesPassNothing) {
    // Three ways to have no properties: an empty set, text that is not JSON, and valid JSON
    // without a properties member. Each must build without error and without a waiting message.
    for (const std::string& set : {std::string(), std::string("no json"),
                                   std::string(R"({"Dev":{"name":"Dev"}})")}) {
        SCOPED_TRACE(set);
        Tree.Clear();
        PluginDevice(Node(), set);
        ASSERT_EQ(Build(), "");
        EXPECT_EQ(qrv_getNumberDeviceProperties(BuiltDevice().PluginRecord), 0);
        EXPECT_EQ(Runtime.BuildMessages.WaitingCount(), 0u);
    }
}

TEST_F(DevicePluginPropertiesTest, PluginSubdevicesGetTheirOwnAndPlainDevicesNone) {
    TreeNode* device = PluginDevice(Node(), kWrapped);
    Add(device, {"Category=SubDevice", "NameInTree=S", "Level=3", "Enabled=true",
                 "TypeDevice=PLUGIN", "SubTypeDevice=X",
                 std::string("PluginProperties=") + R"({"name":"S","properties":{)" +
                     Property("Address", "double", "7") + "}}"});
    ASSERT_EQ(Build(), "");
    TDevice& sub = *BuiltDevice().SubDevices.at(0);
    ASSERT_NE(sub.PluginRecord, nullptr);
    EXPECT_EQ(Members(qrv_getDeviceProperties(sub.PluginRecord)), "Address=7;");
    // Still the parent's own five: the subdevice's Address was not added to them.
    EXPECT_EQ(qrv_getNumberDeviceProperties(BuiltDevice().PluginRecord), 5);

    // This device never went through a build and has no plug-in record, so loading must return
    // before it parses anything. The callback fails the test if any definition is reported.
    TDevice plain(Devices, nullptr, nullptr);
    LoadPluginProperties(plain, config::TPropertyList({"PluginProperties=" + kAtRoot}),
                         [](std::string_view) { FAIL() << "nothing to read"; });
    EXPECT_EQ(plain.PluginRecord, nullptr);
}

TEST_F(DevicePluginPropertiesTest, ABadDefinitionIsLoggedOnceRunModeHasItsLists) {
    PluginDevice(Node(), kWrapped);
    ASSERT_EQ(Build(), "");
    // "Bad" and "NoType".
    EXPECT_EQ(Runtime.BuildMessages.WaitingCount(), 2u);
    // Until now there were no lists, so the two messages waited. Flush moves them into the Main
    // list and empties the queue, which the last count confirms.
    Runtime.Router.CreateMessageLists();
    Runtime.BuildMessages.Flush(Runtime.Router);
    const auto lines = Runtime.Router.IncomingLines(MessageListKind::Main);
    ASSERT_EQ(lines.size(), 2u);
    for (const auto& line : lines)
        EXPECT_TRUE(line.Text.ends_with(" N.D:В свойствах устройства обнаружена ошибка"))
            << line.Text;
    EXPECT_EQ(Runtime.BuildMessages.WaitingCount(), 0u);

    // With the lists there a message goes out at once; a new build forgets
    // what an earlier one left waiting.
    LogPluginPropertyErrors(Runtime, BuiltDevice())(config::kPluginPropertyError);
    // Two flushed lines plus the one just logged directly.
    EXPECT_EQ(Runtime.Router.IncomingLines(MessageListKind::Main).size(), 3u);
    // Without lists the messages wait again. Two builds in a row must leave 2 waiting, not 4,
    // since the second build drops what the first one queued.
    Runtime.Router.FreeMessageLists();
    ASSERT_EQ(Build(), "");
    ASSERT_EQ(Build(), "");
    EXPECT_EQ(Runtime.BuildMessages.WaitingCount(), 2u);
}

// Serves no node at all, so a run start can be tested for its messages without a node thread
// working alongside.
class NoNodeThreads : public INodeThreadFactory {
public:
    std::unique_ptr<TCommands> CreateNodeThread(TCoreContext&, int, TCommNode&) override {
        return nullptr;
    }
};

TEST_F(DevicePluginPropertiesTest, RunStartLogsTheMessagesOfItsBuild) {
    PluginDevice(Node(), kWrapped);
    NoNodeThreads factory;
    TRunMode run(Runtime, factory);
    ASSERT_EQ(run.StartRunMode(Tree), "");
    // Nothing is flushed by hand here: StartRunMode itself has to create the lists and then pass
    // on the messages of the build it made.
    EXPECT_EQ(Runtime.Router.IncomingLines(MessageListKind::Main).size(), 2u);
    EXPECT_EQ(Runtime.BuildMessages.WaitingCount(), 0u);
    run.StopRunMode();
}

class TagPluginPropertiesTest : public ::testing::Test {
protected:
    // The members of the tag's object, or "none" when it gets none.
    std::string Built(const std::string& set) {
        tag.PluginProperties = win::Utf8ToUtf16(set);
        qrv_Object* object = properties.BuildTagPluginProperties(tag);
        // Null is reported as "none" to keep it apart from an object without members, which gives
        // an empty text.
        if (!object) return "none";
        std::string members = Members(object);
        // The caller owns the returned object. Its members are copied into a string first, because
        // the names and values read from it belong to the object.
        qrv_DeleteObject(object);
        return members;
    }
    TTeg tag{nullptr, nullptr};
    TTagPluginProperties properties;
};

TEST_F(TagPluginPropertiesTest, OnlyTheWrappedLayoutIsReadAndValuesStayAsWritten) {
    // Compared with the device path, the comma in "2,5" stays, and the root layout is not read.
    // Text that parses gives at least an empty object; an empty set or text that is not JSON gives
    // no object.
    const std::pair<std::string, std::string> cases[] = {
        {R"({"tag":{"name":"tag","properties":)" + kProperties + "}}",
         "{#sff:u#}Port=COM1;Rate=2,5;Bad=7;NoType=0;Name=Имя;"},
        {kAtRoot, ""},
        {"{}", ""},
        {R"({"tag":{"properties":{}}})", ""},
        {R"({"tag":"text"})", ""},
        {"", "none"},
        {"no json", "none"},
    };
    for (const auto& [set, members] : cases) EXPECT_EQ(Built(set), members) << set;
}

TEST_F(TagPluginPropertiesTest, ReadingOneDefinition) {
    // One row holds the JSON members of a definition, the result of the read, and the fields
    // expected afterwards. Failed reads are checked too, since they leave the fields read so far
    // filled in.
    struct Case {
        std::string members;
        bool read;
        std::string type, inival;
        double minval, maxval;
        bool visible, visibleInTable;
    };
    const std::string tail = R"(,"comboval":"c","description":"d")";
    // Bounds that don't parse as numbers become 0, so "1,5" and "abc" both give 0. For string,
    // combo, combodata and bool the bounds stay 0 whatever is written, while password does read
    // its -2. Visibility counts only as the text "true": a JSON true without quotes gives false.
    // Without a type the defaults "double" and "0" remain; without comboval and description the
    // read fails, yet type, inival and the minimum of 3 are already set.
    const Case cases[] = {
        {R"("type":"int32","inival":"2,5","minval":"1,5","maxval":"10")" + tail, true, "int32",
         "2,5", 0, 10, true, false},
        {R"("type":"password","inival":"x","minval":"-2","maxval":"abc")" + tail, true,
         "password", "x", -2, 0, true, false},
        {R"("type":"string","inival":"x","minval":"5","maxval":"6")" + tail, true, "string", "x",
         0, 0, true, false},
        {R"("type":"combo","inival":"x","minval":"5","maxval":"6")" + tail, true, "combo", "x", 0,
         0, true, false},
        {R"("type":"combodata","inival":"x","minval":"5","maxval":"6")" + tail, true, "combodata",
         "x", 0, 0, true, false},
        {R"("type":"bool","inival":"x","minval":"5","maxval":"6")" + tail, true, "bool", "x", 0, 0,
         true, false},
        {R"("type":"int32","inival":"1")" + tail +
             R"(,"visible":"false","visibleintable":"true")",
         true, "int32", "1", 0, 0, false, true},
        {R"("type":"int32","inival":"1")" + tail + R"(,"visible":"true","visibleintable":"false")",
         true, "int32", "1", 0, 0, true, false},
        {R"("type":"int32","inival":"1","visible":true,"visibleintable":true)" + tail, true,
         "int32", "1", 0, 0, false, false},
        {R"("inival":"1")" + tail, false, "double", "0", 0, 0, true, false},
        {R"("type":"int32","inival":"1","minval":"3")", false, "int32", "1", 3, 0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.members);
        qrv_Object* root = qrv_ParseObject(("{\"p\":{" + c.members + "}}").c_str());
        ASSERT_NE(root, nullptr);
        config::TPluginPropertyDef def;
        // Cleared beforehand, so a true in the result can only come from the definition.
        def.VisibleInTable = false;
        config::TPluginPropertyBounds bounds;
        EXPECT_EQ(ReadTagPropertyDef(qrv_getArrayItem(root, 0), def, bounds), c.read);
        EXPECT_EQ(def.Name, "p");
        EXPECT_EQ(def.Type, c.type);
        EXPECT_EQ(def.Inival, c.inival);
        EXPECT_DOUBLE_EQ(bounds.MinVal, c.minval);
        EXPECT_DOUBLE_EQ(bounds.MaxVal, c.maxval);
        EXPECT_EQ(def.Visible, c.visible);
        EXPECT_EQ(def.VisibleInTable, c.visibleInTable);
        // A failed read leaves Comboval at its default "0", even in the row whose tail does
        // contain "c": the absent type ended the read before it.
        EXPECT_EQ(def.Comboval, c.read ? "c" : "0");
        qrv_DeleteObject(root);
    }
}

// The run's device context builds the objects unless the services name
// another builder; the record receives them in tag order.
TEST_F(DevicePluginPropertiesTest, RegisteredTagsHandTheirObjectsToTheRecord) {
    TreeNode* device = PluginDevice(Node(), kWrapped);
    // The values "A,5" and "B,5" are no integers although the type is int32. They show that tag
    // values pass through as text, and they tell the two tags apart when their order is checked.
    for (const std::string name : {"A", "B"})
        Add(device, {"Category=Teg", "NameInTree=" + name, "Level=3", "Enabled=true",
                     "Type=int32",
                     "PluginProperties=" + std::string(R"({"tag":{"properties":{)") +
                         Property("Addr", "int32", name + ",5") + "}}}"});
    ASSERT_EQ(Build(), "");
    TDevice& built = BuiltDevice();
    // Registering is the step that hands the tag objects to the record, so it must come before the
    // count and the lookups by index.
    built.RegisterTags();
    ASSERT_EQ(qrv_getNumberTagsProperties(built.PluginRecord), 2);
    EXPECT_EQ(Members(qrv_getTagProperties(built.PluginRecord, 0)), "Addr=A,5;");
    EXPECT_EQ(Members(qrv_getTagProperties(built.PluginRecord, 1)), "Addr=B,5;");
}

}  // namespace
}  // namespace qrv
