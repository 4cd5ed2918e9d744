// The C source texts made from a node's extra properties.
#include "properties/PluginCodeGenerator.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "PropertyTestSupport.h"
#include "model/NewProtocolTree.h"
#include "properties/PropertyJson.h"
#include "tree/ProtocolNodeFactories.h"

namespace qrv::drivercraft::testing {
namespace {

// Checks the generated C text itself, line by line, without compiling it. Tag code is made from a
// list of rows alone, while device code is made from the node, because it also walks the
// subdevices below. These tests call the two generators directly and compare whole texts, single
// lines or their order. The last two tests go through the command instead, which checks names
// first, shows the joined texts in the viewer and, for a device, fills the row list again. The
// fixture's list is separate from the text stored in a node, so a test must fill it before running
// the command on stored properties.
class RecordingViewer : public CodeViewer {
public:
    // Only the latest texts are kept, but the calls are counted, so a test can tell a refusal from
    // code shown a second time.
    void ShowGeneratedCode(const std::string& c, const std::string& i, const std::string& x) override {
        common = c;
        init = i;
        close = x;
        ++shown;
    }
    std::string common, init, close;
    int shown = 0;
};

// The whole line has to match, including tabs and spaces.
bool HasLine(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}
// Gives the position of the first equal line, or -1 if there is none. An order check needs one
// test against 0 at the start of its chain, because -1 is less than any real position.
ptrdiff_t LineAt(const std::vector<std::string>& lines, const std::string& line) {
    const auto at = std::find(lines.begin(), lines.end(), line);
    return at == lines.end() ? -1 : at - lines.begin();
}
// Counts the lines that contain the part, not its occurrences: two on one line count once.
size_t Count(const std::vector<std::string>& lines, const std::string& part) {
    return size_t(std::count_if(lines.begin(), lines.end(),
                                [&](const std::string& l) { return l.find(part) != std::string::npos; }));
}

class GeneratorTest : public ::testing::Test {
protected:
    // Every test starts with a new protocol whose device is D1 and has no subdevices and no
    // properties.
    GeneratorTest() {
        BuildNewProtocolTree(tree, services);
        device = tree.Tree.GetFirst()->FirstChild()->FirstChild();
        device->Properties().SetValue("DeviceID", "D1");
    }
    TreeNode* Statics() const { return device->LastChild(); }
    // With the default comment NO, the expected structure members end at the semicolon; another
    // text follows the member behind //.
    PropertyRow Row(const std::string& name, const std::string& type, const std::string& value,
                    const std::string& comment = "NO") {
        return MakeRow(services, name, type, value, "", "", true, 0, comment);
    }
    // Stores the rows as the node's Properties.
    void Give(TreeNode* node, std::vector<PropertyRow> list) {
        PropertyRowList scratch;
        scratch.Rows = std::move(list);
        StorePropertyList(scratch, node->Properties(), services);
    }
    // Returns the new node, so that deeper levels can be hung below it.
    TreeNode* SubDevice(TreeNode* parent, const std::string& id) {
        TreeNode* sub = AddProtocolSubDeviceNode(tree, parent);
        sub->Properties().SetValue("SubDeviceID", id);
        return sub;
    }

    RecordingMessages messages;
    ProgramServices services{nullptr, &messages};
    ProtocolTree tree;
    TreeNode* device;
    // The list the command works on. Giving rows to a node does not change it.
    PropertyRowList rows;
    RecordingViewer viewer;
};

TEST_F(GeneratorTest, TagCodeForAnIntegerAndAString) {
    rows.Rows = {Row("Speed", "int32", "5"), Row("Mode", "string", "auto")};
    const GeneratedCode code = GenerateTagCode(rows);
    // The whole text is compared, so any change in spacing or in the guiding comments counts as a
    // change of output.
    EXPECT_EQ(code.Common, (std::vector<std::string>{"//", "// Structure of tag (to place in plugin-common.h)", "//",
                                                     "typedef struct{", "\tOpcQX_Int32 Speed;", "\tOpcQX_String Mode;",
                                                     "}my_tagdata;"}));
    // A row's default becomes the last argument of the property call, bare for a number and quoted
    // for a string: 5 for Speed, "auto" for Mode.
    EXPECT_EQ(code.Init,
              (std::vector<std::string>{
                  "//", "// initialize (to place in plugin-init.cpp)", "//",
                  "OpcQX_UInt32 count_tagsproperties = qrv_getNumberTagsProperties(plugin);",
                  "for (OpcQX_Int32 i = 0; i < count_tagsproperties; i++){", "\tOpcQX_tag_t *tag;",
                  "\t//get tag by number", "\ttag = (OpcQX_tag_t *)qrv_getPluginTag(plugin, i);",
                  "\tmy_tagdata *tagdata = (my_tagdata*)qrv_malloc(plugin, sizeof(my_tagdata));",
                  "\tqrv_Object\t*propertiesnode = qrv_getTagProperties(plugin,i);",
                  "\ttagdata->Speed = qrv_property_as_int(propertiesnode,\"Speed\",5);",
                  "\ttagdata->Mode = qrv_property_as_string(propertiesnode,\"Mode\",\"auto\");",
                  "//\tset data to tag", "\tqrv_setTagData(tag, tagdata);", "};"}));
    // Mode is freed because a string member owns memory, and it is freed before tagdata, through
    // which it is reached. Speed needs nothing. The check for NULL covers a tag that never got its
    // data.
    EXPECT_EQ(code.Close,
              (std::vector<std::string>{
                  "//", "//\tclose (to place in plugin-close.cpp)", "//",
                  "int NumberTags = qrv_getPluginNumberTags(plugin);", "for (int i = 0; i < NumberTags; i++){;",
                  "\tOpcQX_tag_t *tag = (OpcQX_tag_t *)qrv_getPluginTag(plugin, i);",
                  "\tmy_tagdata * tagdata = (my_tagdata *)qrv_getTagData(tag);", "\tif (tagdata != NULL){",
                  "\t\tif(tagdata->Mode != NULL){qrv_free(plugin,tagdata->Mode);}", "\t\tqrv_free(plugin,tagdata);",
                  "\t};", "};"}));
}

TEST_F(GeneratorTest, TypeMappingAndTextsMadeSafeForC) {
    // Each value tests one hazard. 4000000000 does not fit a signed 32-bit integer, and a quote, a
    // backslash or a line break would end or change a C string. The value of Q is why followed by
    // two question marks and an exclamation mark, written with an escape here too, since those
    // three characters form a trigraph that older C and C++ replace with a bar.
    rows.Rows = {Row("B", "bool", "true"),       Row("U", "uint32", "4000000000"), Row("F", "float", "1E20"),
                 Row("D", "double", "-2.5"),     Row("C", "combo", "a\"b"),        Row("K", "combodata", "x\\y"),
                 Row("W", "password", "l1\nl2"), Row("Q", "string", "why?\?!"),     Row("X", "int64", "1")};
    const GeneratedCode code = GenerateTagCode(rows);
    for (const char* line : {"\tOpcQX_Boolean B;", "\tOpcQX_UInt32 U;", "\tOpcQX_Float F;", "\tOpcQX_Double D;",
                             "\tOpcQX_String C;", "\tOpcQX_String K;", "\tOpcQX_String W;"})
        EXPECT_TRUE(HasLine(code.Common, line)) << line;
    // int64 has no counterpart among the generated types, so the row is left out of the structure
    // without a refusal.
    EXPECT_EQ(Count(code.Common, " X;"), 0u);
    // The escapes are doubled here because the expected line is itself a C++ literal. For C the
    // generated source contains a, backslash, quote, b.
    for (const char* line : {"\ttagdata->B = qrv_property_as_bool(propertiesnode,\"B\",true);",
                             "\ttagdata->U = qrv_property_as_uint(propertiesnode,\"U\",4000000000);",
                             "\ttagdata->F = qrv_property_as_float(propertiesnode,\"F\",1E20);",
                             "\ttagdata->C = qrv_property_as_string(propertiesnode,\"C\",\"a\\\"b\");",
                             "\ttagdata->K = qrv_property_as_string(propertiesnode,\"K\",\"x\\\\y\");",
                             "\ttagdata->W = qrv_property_as_string(propertiesnode,\"W\",\"l1\\nl2\");",
                             "\ttagdata->Q = qrv_property_as_string(propertiesnode,\"Q\",\"why?\\?!\");"})
        EXPECT_TRUE(HasLine(code.Init, line)) << line;
    // C, K, W and Q become OpcQX_String and are freed; the number and bool members own nothing.
    EXPECT_EQ(Count(code.Close, "qrv_free(plugin,tagdata->"), 4u);
}

TEST_F(GeneratorTest, DeviceCodeWithOneSubdevice) {
    Give(device, {Row("Unit", "int32", "1", "the\nunit"), Row("Name", "string", "n"), Row("Key", "password", "k")});
    TreeNode* s1 = SubDevice(Statics(), "S1");
    Give(s1, {Row("Address", "uint32", "7")});
    const GeneratedCode code = GenerateDeviceCode(device, services);

    // The line break in the row's comment has become a space. Kept as it was, the word unit would
    // stand on a line of its own and be read as code.
    EXPECT_EQ(LineAt(code.Common, "\tOpcQX_Int32 Unit;//the unit"), 5);
    EXPECT_TRUE(HasLine(code.Common, "}device_D1_data;"));
    EXPECT_LT(LineAt(code.Common, "}device_D1_data;"), LineAt(code.Common, "}subdevice_S1_data;"));

    // The prototype and the definition differ just by the semicolon, and whole-line matching keeps
    // them apart. The prototype must come before PLUGIN_INIT, which calls the function ahead of
    // its definition.
    const ptrdiff_t prototype = LineAt(code.Init, " OpcQX_status_t  subdevice_S1_init(OpcQX_plugin_t * plugin);");
    const ptrdiff_t pluginInit = LineAt(code.Init, " OpcQX_status_t  PLUGIN_INIT(OpcQX_plugin_t * plugin)");
    const ptrdiff_t dispatch = LineAt(code.Init, "\t\t\tif(strcmp(ID,\"S1\")==0){");
    const ptrdiff_t own = LineAt(code.Init, " OpcQX_status_t  subdevice_S1_init(OpcQX_plugin_t * plugin)");
    // With the prototype proved present, the rising chain below proves the other three lines
    // present as well.
    EXPECT_GE(prototype, 0);
    EXPECT_LT(prototype, pluginInit);
    EXPECT_LT(pluginInit, dispatch);
    EXPECT_LT(dispatch, own);
    // The lines after the strcmp are checked by distance: the call is two lines on, then come the
    // brace closing the if and the one closing the block around it.
    EXPECT_EQ(code.Init[size_t(dispatch) + 2], "\t\t\tsubdevice_S1_init(subdeviceplugin);");
    EXPECT_EQ(code.Init[size_t(dispatch) + 3], "\t\t\t}");
    EXPECT_EQ(code.Init[size_t(dispatch) + 4], "\t\t}");
    EXPECT_TRUE(HasLine(code.Init, "\tdevicedata->Unit = qrv_property_as_int(propertiesdevicenode,\"Unit\",1);"));
    // Subdevice functions use the same variable name, devicedata, as the device's function, but
    // with their own structure as its type.
    EXPECT_TRUE(HasLine(code.Init,
                        "\tsubdevice_S1_data *devicedata = (subdevice_S1_data*)qrv_malloc(plugin, sizeof(subdevice_S1_data));"));
    EXPECT_TRUE(HasLine(code.Close, "\t\t\tsubdevice_S1_close(subdeviceplugin);"));
    for (const auto* lines : {&code.Init, &code.Close}) {
        // The ID compared in the loop is never freed by the generated code. The lock appears once
        // in each text, although each text holds two functions, the device's and S1's.
        EXPECT_EQ(Count(*lines, "qrv_free(plugin,ID)"), 0u);
        EXPECT_EQ(Count(*lines, "qrv_mutex_lock(plugin);"), 1u);
    }

    // The string and the password are both freed behind a NULL check, but their closing braces
    // have different indents, two tabs for Name and one for Key, and the test fixes both.
    const ptrdiff_t name = LineAt(code.Close, "\tif(devicedata->Name != NULL){");
    EXPECT_EQ(code.Close[size_t(name) + 2], "\t\t}");
    const ptrdiff_t key = LineAt(code.Close, "\tif(devicedata->Key != NULL){");
    EXPECT_EQ(code.Close[size_t(key) + 1], "\t\tqrv_free(plugin,devicedata->Key);");
    EXPECT_EQ(code.Close[size_t(key) + 2], "\t}");
    EXPECT_EQ(code.Close.back(), " }");
}

TEST_F(GeneratorTest, SubdevicesWithoutPropertiesAndThreeLevels) {
    TreeNode* s1 = SubDevice(Statics(), "S1");
    TreeNode* s11 = SubDevice(s1, "S11");
    SubDevice(s11, "S111");
    const GeneratedCode code = GenerateDeviceCode(device, services);
    // Starts just behind the device's structure, so the comparison covers all that follows and an
    // extra structure would fail it.
    const ptrdiff_t start = LineAt(code.Common, "}device_D1_data;") + 1;
    // A subdevice without properties still gets a structure, holding just its ID, so that the init
    // and close functions have a type to allocate and free.
    EXPECT_EQ(std::vector<std::string>(code.Common.begin() + start, code.Common.end()),
              (std::vector<std::string>{"typedef struct{", "\tOpcQX_String ID;//Идентификатор", "}subdevice_S1_data;",
                                        "typedef struct{", "\tOpcQX_String ID;//Идентификатор", "}subdevice_S11_data;"}));
    EXPECT_TRUE(HasLine(code.Init, "\t\t\tif(strcmp(ID,\"S11\")==0){"));
    // Code goes two levels of subdevices deep. S111 lies on the third and leaves no trace in any
    // of the three texts.
    for (const auto* lines : {&code.Init, &code.Close, &code.Common}) EXPECT_EQ(Count(*lines, "S111"), 0u);
    // Every function of the three has the subdevice loop.
    EXPECT_EQ(Count(code.Init, "\tint subdevicesnumber = qrv_getPluginSubDevicesNumber(plugin);"), 3u);
    EXPECT_EQ(Count(code.Close, "\tint subdevicesnumber = qrv_getPluginSubDevicesNumber(plugin);"), 3u);
}

TEST_F(GeneratorTest, ADeviceWithoutSubdevicesStillLoops) {
    const GeneratedCode code = GenerateDeviceCode(device, services);
    const ptrdiff_t loop = LineAt(code.Init, "\tfor (int i = 0; i < subdevicesnumber; i++){");
    ASSERT_GE(loop, 0);
    // The brace directly after the for line shows that the loop body is empty, with no comparison
    // of ids.
    EXPECT_EQ(code.Init[size_t(loop) + 1], "\t}");
    EXPECT_EQ(Count(code.Init, "subdevice_"), 0u);
}

TEST_F(GeneratorTest, NamesThatCannotGoIntoCAreRefusedWithNothingChanged) {
    // The current node is read at the time of the call, so the same lambda serves the tag first
    // and the device after the switch further down.
    auto generate = [&] { GeneratePropertyCode(rows, tree.CurrentNode, services, viewer); };
    TreeNode* tag = AddProtocolTagNode(tree, Statics());
    tree.CurrentNode = tag;
    // Some of these would compile and still be wrong or unclear: 010 is octal in C and would give
    // 8 instead of 10. A name that is a keyword in C++ alone, such as class, is refused as well,
    // because the generated files are built as C++. An empty number would leave the call without
    // its last argument.
    const std::pair<PropertyRow, std::string> refused[] = {
        {Row("my-speed", "int32", "1"), "my-speed"}, {Row("int", "int32", "1"), "int"},
        {Row("ID", "string", "x"), "ID"},           {Row("class", "string", "x"), "class"},
        {Row("Speed", "int32", "abc"), "Speed"},    {Row("Speed", "int32", "010"), "Speed"},
        {Row("Speed", "uint32", "-1"), "Speed"},    {Row("Rate", "float", "1,5"), "Rate"},
        {Row("Rate", "double", ""), "Rate"},       {Row("Ok", "string", "x"), "Ok"},  // a second member Ok
    };
    for (const auto& [row, name] : refused) {
        messages.shown.clear();
        // A good row stands before the bad one, so one bad row is enough to hold back the whole
        // text. It is also the first Ok that the last case repeats.
        rows.Rows = {Row("Ok", "int32", "1"), row};
        const std::vector<PropertyRow> before = rows.Rows;
        generate();
        EXPECT_EQ(messages.shown, (std::vector<std::string>{"Имя <<" + name + ">> не может быть использовано в коде C"}));
        EXPECT_EQ(rows.Rows, before);
    }
    // Checked once after the loop, this covers all the refused cases together.
    EXPECT_EQ(viewer.shown, 0);
    // The name x-y passes because an int64 row produces no code, so its name never reaches C. The
    // second row shows that a sign and an exponent are accepted in a float.
    rows.Rows = {Row("x-y", "int64", "1"), Row("Ok", "float", "-2.5e3")};
    generate();
    EXPECT_EQ(viewer.shown, 1);

    tree.CurrentNode = device;
    // The id starts with a digit and is judged on its own, not as part of device_1D_data.
    device->Properties().SetValue("DeviceID", "1D");
    Give(device, {Row("Unit", "int32", "1")});
    FillPropertyList(rows, services, device->Properties().Value("Properties"));
    // Filling the list again would reset the selection to -1. That it is still 0 after the command
    // shows that a refusal stops before the refill.
    rows.Selected = 0;
    messages.shown.clear();
    generate();
    EXPECT_EQ(messages.shown, (std::vector<std::string>{"Имя <<1D>> не может быть использовано в коде C"}));
    EXPECT_EQ(rows.Selected, 0);
    device->Properties().SetValue("DeviceID", "D1");
    // The device's own id and rows are good again here, so the refusal must come from the walk
    // over the subdevices.
    SubDevice(Statics(), "S-1");
    messages.shown.clear();
    generate();
    EXPECT_EQ(messages.shown, (std::vector<std::string>{"Имя <<S-1>> не может быть использовано в коде C"}));
    // Still the one text shown for the accepted tag rows; neither device refusal added another.
    EXPECT_EQ(viewer.shown, 1);
}

TEST_F(GeneratorTest, TheCommandShowsJoinedTextsAndRefillsAfterDeviceCode) {
    tree.CurrentNode = device;
    GeneratePropertyCode(rows, device, services, viewer);
    EXPECT_EQ(viewer.shown, 0) << "no rows, no code";

    Give(device, {Row("Unit", "int32", "1")});
    // The rows were stored in the node, but the command looks at the list, which is still empty
    // until this fill.
    FillPropertyList(rows, services, device->Properties().Value("Properties"));
    rows.Selected = 0;
    GeneratePropertyCode(rows, device, services, viewer);
    ASSERT_EQ(viewer.shown, 1);
    // The lines are joined with a carriage return and a line feed, and the check of the close text
    // below shows that the last line gets them too.
    EXPECT_EQ(viewer.common.substr(0, 4), "//\r\n");
    EXPECT_EQ(viewer.common, JoinCodeLines(GenerateDeviceCode(device, services).Common));
    EXPECT_EQ(viewer.close.substr(viewer.close.size() - 4), " }\r\n");
    EXPECT_EQ(rows.Selected, -1) << "filled again";
    // Unit appears once, so the refill replaced the rows and did not add to them.
    EXPECT_EQ(Captions(rows), (std::vector<std::string>{"Unit"}));
}

}  // namespace
}  // namespace qrv::drivercraft::testing
