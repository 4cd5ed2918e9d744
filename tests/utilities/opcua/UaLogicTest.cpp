// What the OPC UA utility decides without its windows: data types and
// pictures, status names, URL checks, endpoint searches, connection-test
// messages, and the rows of the ticked tags.
#include <gtest/gtest.h>

#include "ImportTree.h"
#include "TPStringList.h"
#include "UaDataTypes.h"
#include "UaEndpointSelection.h"
#include "UaImportRows.h"
#include "UaStatusNames.h"
#include "support/TempFolder.h"

namespace {

using namespace qrv::opcuaimport;
using qrv::util::TCheckState;
using qrv::util::TCheckType;
using qrv::util::TImportNode;

// Checks the plain functions behind the OPC UA utility by giving them fixed inputs and comparing
// the results, with no window opened and no server started. Type texts, node classes and status
// codes come first, then URL and endpoint texts, the outcomes of searches and connection tests,
// and last the way from ticked tree nodes through tag records to rows of the CSV file. The
// functions that build messages take a translator; this one hands its argument back, so the
// expected texts below are the untranslated ones.
const TTranslate kAsWritten = [](const char* l) { return std::string(l); };

// Bracketed dimensions are cut off the type text and joined with commas: float[2][3] gives float,
// an array, size "2,3"; a scalar gets size "0". Types without a counterpart become string and keep
// their own name in typeInServer, where an unchanged type says "same". The comparison is
// case-sensitive: "Double" is not taken for double and ends as a string.
TEST(UaDataTypes, MapUaDataType) {
    struct Case {
        const char* text;
        const char* dataType;
        const char* typeInServer;
        bool isArray;
        const char* size;
    };
    for (const Case& c : {Case{"int32[10]", "int32", "same", true, "10"}, Case{"float[2][3]", "float", "same", true, "2,3"},
                          Case{"localizedtext", "string", "localizedtext", false, "0"},
                          Case{"double", "double", "same", false, "0"},
                          Case{"qualifiedname[4]", "string", "qualifiedname", true, "4"},
                          Case{"Double", "string", "Double", false, "0"}}) {
        const TUaDataTypeMap m = MapUaDataType(c.text);
        EXPECT_EQ(m.dataType, c.dataType) << c.text;
        EXPECT_EQ(m.typeInServer, c.typeInServer) << c.text;
        EXPECT_EQ(m.isArray, c.isArray) << c.text;
        EXPECT_EQ(m.sizeText, c.size) << c.text;
    }
}

// The picture and the right to be ticked depend on the parent as well as on the node: the same
// string variable under a Variable gets 29 when the parent's type is double and 20 when it is
// "none". One dimension can be ticked; two dimensions or a structure cannot.
TEST(UaDataTypes, TagImagesAndTickability) {
    struct Case {
        const char *parentType, *parentClass, *nodeClass, *dataType;
        int image;
        bool tickable;
    };
    for (const Case& c : {Case{"none", "Object", "Variable", "int32[10]", 20, true},
                          Case{"none", "Object", "Variable", "int32[2][3]", 27, false},
                          Case{"none", "Object", "Variable", "structure", 27, false},
                          Case{"double", "Variable", "Variable", "string", 29, true},
                          Case{"none", "Variable", "Variable", "string", 20, true},
                          Case{"none", "Object", "Variable", "none", 20, true},
                          Case{"double", "Variable", "Variable", "enumvalue", 29, true},
                          Case{"none", "Object", "Variable", "enumvalue", 20, true},
                          Case{"none", "Object", "Object", "enumvalue", 29, true},
                          Case{"none", "Object", "Object", "none", 27, false}}) {
        const TUaTagImage got = UaTagImage(c.parentType, c.parentClass, c.nodeClass, c.dataType);
        EXPECT_EQ(got.imageIndex, c.image) << c.nodeClass << " " << c.dataType;
        EXPECT_EQ(got.tickable, c.tickable) << c.nodeClass << " " << c.dataType;
    }
    // By class alone, without parent or data type. A text that is no OPC UA node class still gets
    // a picture, here 3.
    EXPECT_EQ(UaClassImage("Object"), 26);
    EXPECT_EQ(UaClassImage("Method"), 21);
    EXPECT_EQ(UaClassImage("DataType"), 25);
    EXPECT_EQ(UaClassImage("Unknown"), 3);
}

// The name lookup does not cover every code. One without an entry comes back as 0x and eight hex
// digits, so callers must accept a text that is not a symbolic name.
TEST(UaStatusNames, ByNameElseHex) {
    EXPECT_EQ(UaStatusName(0x801F0000), "OpcUa_BadUserAccessDenied");
    EXPECT_EQ(UaStatusName(0x81080000), "OpcUa_BadSecurityConfig");
    EXPECT_EQ(UaStatusName(0x80000000), "0x80000000");
    EXPECT_EQ(UaStatusName(0x800D0000), "0x800D0000");
    // Padded with zeros to eight upper-case digits and without the 0x, which the caller has to
    // add.
    EXPECT_EQ(Hex8(0xabc), "00000ABC");
}

TEST(UaEndpointSelection, UrlFunctions) {
    // A valid URL needs both a host and a numeric port. Refused are a missing port, a port with a
    // letter in it and an empty host, while a single character for each is enough.
    EXPECT_FALSE(IsValidUaUrl("opc.tcp://host"));
    EXPECT_FALSE(IsValidUaUrl("opc.tcp://host:x1"));
    EXPECT_TRUE(IsValidUaUrl("opc.tcp://h:4"));
    EXPECT_FALSE(IsValidUaUrl("opc.tcp://:4840"));
    EXPECT_FALSE(IsValidUaUrl("opc.tcp://"));
    EXPECT_TRUE(IsValidUaUrl("opc.tcp://127.0.0.1:4840"));
    EXPECT_EQ(HostOfUrl("opc.tcp://srv:4840/ua"), "srv");
    // The new host is the first argument and the URL the second; port and path stay as they were.
    EXPECT_EQ(ReplaceHostInUrl("10.0.0.5", "opc.tcp://srv:4840/ua"), "opc.tcp://10.0.0.5:4840/ua");
    // Policy and mode are made to agree: policy None forces mode None even when Sign is passed,
    // and a real policy with mode None is written as Sign.
    EXPECT_EQ(EndpointPolicyText("None", "Sign"), "[None,None,Binary]");
    EXPECT_EQ(EndpointPolicyText("Basic256", "None"), "[Basic256,Sign,Binary]");
    EXPECT_EQ(EndpointPolicyText("Basic256", "Sign & Encrypt"), "[Basic256,Sign & Encrypt,Binary]");
    // An unknown mode is dropped, leaving two parts between the brackets instead of three.
    EXPECT_EQ(EndpointPolicyText("Basic256", "Odd"), "[Basic256,Binary]");
}

TEST(UaEndpointSelection, StartTextAndIdentityKinds) {
    // "None" is what a command file holds before a server is chosen. It gives the bare scheme,
    // which IsValidUaUrl refuses, so the user still has to type a host and port. A missing policy
    // part is likewise filled with [None,None,Binary].
    EXPECT_EQ(SplitServerText("None").url, "opc.tcp://");
    EXPECT_EQ(SplitServerText("").policy, "[None,None,Binary]");
    const TEndpointText t = SplitServerText("opc.tcp://h:4840 - [Basic256,Sign,Binary]");
    EXPECT_EQ(t.url, "opc.tcp://h:4840");
    EXPECT_EQ(t.policy, "[Basic256,Sign,Binary]");
    EXPECT_EQ(SplitServerText("opc.tcp://h:4840").policy, "[None,None,Binary]");
    // The argument is a bit mask of accepted identity kinds: 6 is 4 + 2, without bit 1 for
    // anonymous. The preselected kind is the first one offered, anonymous before password: 7 gives
    // Anonymous, 6 gives Password, and 0 leaves the choice empty.
    const TIdentityChoice six = IdentityChoiceOf(6);
    EXPECT_FALSE(six.anonymous);
    EXPECT_TRUE(six.userName);
    EXPECT_TRUE(six.certificate);
    EXPECT_EQ(six.chosen, "Password");
    EXPECT_EQ(IdentityChoiceOf(0).chosen, "");
    EXPECT_EQ(IdentityChoiceOf(7).chosen, "Anonymous");
}

TEST(UaEndpointSelection, SearchOutcomes) {
    TPStringList list;
    // Three consecutive entries make one row. The number stored with the URL entry is the mask of
    // identity kinds, and it arrives in the row as tokenMask.
    list.Add("opc.tcp://srv:4840/ua", 3);
    list.Add("None", 0);
    list.Add("None", 0);
    const TSearchOutcome found = EvaluateEndpointSearch(2, &list, "10.0.0.5", kAsWritten);
    ASSERT_EQ(found.rows.size(), 1u);
    EXPECT_EQ(found.rows[0].tokenMask, 3);
    EXPECT_TRUE(found.listFilled);
    // The server names itself srv while the search went to 10.0.0.5. The mismatch is reported
    // beside the rows and does not discard them; searching for srv itself clears it.
    EXPECT_TRUE(found.hostMismatch);
    EXPECT_FALSE(EvaluateEndpointSearch(2, &list, "srv", kAsWritten).hostMismatch);

    TPStringList failed;
    failed.Add("Server not reached", 0);
    // On a negative result the first list entry carries the reason and becomes the message.
    // Without a list there is only the general text.
    EXPECT_EQ(EvaluateEndpointSearch(-1, &failed, "h", kAsWritten).message, "Server not reached");
    EXPECT_EQ(EvaluateEndpointSearch(-1, nullptr, "h", kAsWritten).message, "Точки подключения не найдены");
    // With result 0 a null list and an empty one mean different things: null says that the server
    // was not found, empty that it was found but offered no endpoints.
    EXPECT_EQ(EvaluateEndpointSearch(0, nullptr, "h", kAsWritten).message, "C" "ервер не найден");
    TPStringList empty;
    EXPECT_EQ(EvaluateEndpointSearch(0, &empty, "h", kAsWritten).message, "Точки подключения не найдены");
    EXPECT_FALSE(EvaluateEndpointSearch(0, &empty, "h", kAsWritten).listFilled);
    EXPECT_EQ(EvaluateServerSearch(-1, &empty, kAsWritten).message, "C" "ерверы не найдены");
    EXPECT_EQ(EvaluateServerSearch(1, &list, kAsWritten).rows.size(), 1u);
}

TEST(UaEndpointSelection, ConnectionTestMessages) {
    const std::string confirm = "Подтверждаете выбор подключения?";
    // The question is appended after success and failure alike, so a connection that failed its
    // test can still be chosen.
    EXPECT_EQ(TestConnectionMessage(0, kAsWritten).text, "Подключение проверено ( 0x00000000 )." + confirm);
    // Status codes travel as a signed int, hence the cast: 0x801F0000 does not fit a positive int.
    // The message shows the name without its OpcUa_ prefix, or the number alone when no name is
    // known, as for 0x80AB0000 below.
    EXPECT_EQ(TestConnectionMessage(int(0x801F0000), kAsWritten).text,
              "Ошибка подключения ( 0x801F0000 (BadUserAccessDenied) )." + confirm);
    EXPECT_EQ(TestConnectionMessage(int(0x80130000), kAsWritten).text,
              "Ошибка подключения ( 0x80130000 (BadSecurityChecksFailed) )." + confirm);
    EXPECT_EQ(TestConnectionMessage(int(0x80AB0000), kAsWritten).text,
              "Ошибка подключения ( 0x80AB0000 )." + confirm);
    // The small negative numbers are results of the utility's own and not OPC UA statuses. -1
    // still asks for confirmation, whereas -2 is a plain statement with question false, leaving
    // nothing to confirm.
    EXPECT_EQ(TestConnectionMessage(-1, kAsWritten).text, "C" "ервер не найден." + confirm);
    const TTestMessage certificate = TestConnectionMessage(-2, kAsWritten);
    EXPECT_EQ(certificate.text, "Этот тип соединения пока не поддерживается");
    EXPECT_FALSE(certificate.question);
}

// Builds small import trees by hand. The nodes are given pointers to records held in records_,
// which is declared before tree_ and so is destroyed after it.
class UaRows : public ::testing::Test {
protected:
    // A null parent makes a root. Groups get a check box too, so a test can tick anything and the
    // collecting function has to do the filtering.
    TImportNode* Add(TImportNode* parent, const std::string& name, const std::string& category,
                     const std::string& dataType = "double", const std::string& id = "ns=1;s=x") {
        auto* r = records_.Add({"Category=" + category, "NameInTree=" + name, "TypeNode=" + id,
                                "Description=d;" + name, "DataType=" + dataType, "AccessLevel=ReadWrite",
                                "Historizing=HistoryNo"},
                               20);
        TImportNode* n = tree_.AddChild(parent, r);
        tree_.SetCheckType(n, TCheckType::CheckBox);
        return n;
    }
    void Tick(TImportNode* n) { tree_.SetCheckState(n, TCheckState::Checked); }
    qrv::util::TImportRecordList records_;
    qrv::util::TImportTree tree_;
};

TEST_F(UaRows, FullNamesStopAtObjectsAndCollectionTakesTickedTagsOnly) {
    TImportNode* root = Add(nullptr, "Root", "Main");
    TImportNode* objects = Add(root, "Objects", "Group");
    TImportNode* pump = Add(Add(objects, "Boiler", "Group"), "Pump", "Group");
    TImportNode* speed = Add(pump, "Speed", "Tag", "double", "ns=1;s=Boiler.Pump.Speed");
    // This Speed has a child of its own, unlike the one under Boiler. Its collected name therefore
    // repeats the last part, Pump.Speed.Speed, which keeps the value beside Pump.Speed.Units
    // instead of making it the prefix of its child.
    TImportNode* withChild = Add(Add(objects, "Pump", "Group"), "Speed", "Tag", "double", "ns=1;s=P.Speed");
    Add(withChild, "Units", "Tag", "string", "ns=1;s=P.Speed.Units");
    TImportNode* method = Add(pump, "Start", "Group", "none", "ns=1;s=Start");
    TImportNode* noId = Add(pump, "NoId", "Tag", "double", "");
    TImportNode* types = Add(Add(root, "Types", "Group"), "T", "Tag", "double", "i=1");
    // The name is built upwards from the tag and stops below Objects, which is itself left out. A
    // branch that does not pass through Objects keeps its whole path, Root included.
    EXPECT_EQ(BuildFullTagName(speed), "Boiler.Pump.Speed");
    EXPECT_EQ(BuildFullTagName(types), "Root.Types.T");
    // Six nodes are ticked and three come out: Pump and Start are groups, and NoId has no node id
    // to read. Units is not ticked and stays out although its parent is ticked.
    for (TImportNode* n : {pump, speed, withChild, method, noId, types}) Tick(n);
    const auto tags = CollectCheckedTags(tree_);
    ASSERT_EQ(tags.size(), 3u);
    EXPECT_EQ(tags[0].fullName, "Boiler.Pump.Speed");
    EXPECT_EQ(tags[0].typeNode, "ns=1;s=Boiler.Pump.Speed");
    EXPECT_EQ(tags[1].fullName, "Pump.Speed.Speed");
    EXPECT_EQ(tags[2].fullName, "Root.Types.T");
}

// A scalar gives one row, an array one row per element. For int32[3] the names end in 1 to 3 while
// the index column runs from 0 to 2, and the node id is the same in all three rows. The type
// "none" and an array of length 0 give no row and raise no error.
TEST(UaImportRowsTest, RowsByDataType) {
    const auto rows = BuildUaImportRows({
        {"ns=2;s=Tank.Level", "Tank.Level", "level; main", "double", "ReadWrite", "HistoryNo"},
        {"ns=1;s=Line1.Speed", "Line1.Speed", "", "int32[3]", "ReadOnly", "HistoryYes"},
        {"ns=1;s=Label", "Line1.Label", "", "localizedtext", "ReadOnly", "HistoryNo"},
        {"ns=1;s=Obj", "Obj", "", "none", "", ""},
        {"ns=1;s=Empty", "Empty", "", "int32[0]", "ReadOnly", "HistoryNo"},
    });
    ASSERT_FALSE(rows.error);
    using Row = qrv::util::TImportRow;
    EXPECT_EQ(rows.rows,
              (std::vector<Row>{
                  {"Tank.Level", "double", "ReadWrite", "level; main", "ns=2;s=Tank.Level", "same", "false", "0", "0",
                   "false"},
                  {"Line1.Speed.1", "int32", "ReadOnly", "", "ns=1;s=Line1.Speed", "same", "true", "3", "0", "true"},
                  {"Line1.Speed.2", "int32", "ReadOnly", "", "ns=1;s=Line1.Speed", "same", "true", "3", "1", "true"},
                  {"Line1.Speed.3", "int32", "ReadOnly", "", "ns=1;s=Line1.Speed", "same", "true", "3", "2", "true"},
                  {"Line1.Label", "string", "ReadOnly", "", "ns=1;s=Label", "localizedtext", "false", "0", "0",
                   "false"},
              }));
}

TEST(UaImportRowsTest, IdsWindows1251CannotHoldAreLeftOutAndSeveralDimensionsAreAnError) {
    // The ids are UTF-8 and must be expressible in Windows-1251. The tag whose id is not is named
    // in leftOut, and the other one still gets its row.
    const auto rows = BuildUaImportRows({
        {"ns=1;s=\xE2\x84\x96\xD0\x9D", "Cyrillic", "", "double", "", "HistoryNo"},
        {"ns=1;s=\xE4\xB8\xAD", "Chinese", "", "double", "", "HistoryNo"},
    });
    ASSERT_EQ(rows.rows.size(), 1u);
    EXPECT_EQ(rows.rows[0][0], "Cyrillic");
    EXPECT_EQ(rows.leftOut, std::vector<std::string>{"Chinese"});
    // The joined size "2,3" is read as one integer and fails, so the error quotes it and no rows
    // are returned.
    const auto matrix = BuildUaImportRows({{"ns=1;s=M", "M", "", "int32[2][3]", "", "HistoryNo"}});
    EXPECT_TRUE(matrix.rows.empty());
    ASSERT_TRUE(matrix.error);
    EXPECT_EQ(*matrix.error, "'2,3' is not a valid integer value");
}

// The limit itself is accepted and one more is refused. The sizes are derived from the constant,
// so the test follows when it changes.
TEST(UaImportRowsTest, ArraysBeyondTheLimitAreRefusedByName) {
    const std::string limit = std::to_string(kMaxUaArrayElements);
    const std::string beyond = std::to_string(kMaxUaArrayElements + 1);
    const auto atLimit = BuildUaImportRows({{"ns=1;s=A", "A", "", "int32[" + limit + "]", "", "HistoryNo"}});
    EXPECT_FALSE(atLimit.tooLarge);
    ASSERT_EQ(atLimit.rows.size(), size_t(kMaxUaArrayElements));
    EXPECT_EQ(atLimit.rows.back()[0], "A." + limit);
    // One oversized array refuses the whole import: the valid tag T in front of it gets no row
    // either. The size has to be checked before expansion, since 2000000000 would otherwise ask
    // for two billion rows.
    for (const std::string& size : {beyond, std::string("2000000000")}) {
        const auto rows = BuildUaImportRows({{"ns=1;s=T", "T", "", "double", "", "HistoryNo"},
                                             {"ns=1;s=B", "Line.B", "", "int32[" + size + "]", "", "HistoryNo"}});
        EXPECT_TRUE(rows.rows.empty()) << size;
        ASSERT_TRUE(rows.tooLarge) << size;
        EXPECT_EQ(rows.tooLarge->first, "Line.B");
        EXPECT_EQ(std::to_string(rows.tooLarge->second), size);
    }
}

TEST(UaImportRowsTest, WrittenWithTheOpcUaHeader) {
    TTempFolder dir;
    const auto rows = BuildUaImportRows({{"ns=2;s=Tank.Level", "Tank.Level", "", "double", "ReadWrite", "HistoryNo"}});
    // The first text is shown when there is no file name, the second is put before the path that
    // could not be written.
    const auto policy = UaResultFilePolicy("Не определен файл для сохранения", "Не удвлось сохранить в");
    std::vector<std::string> shown;
    const auto show = [&](const std::string& t) { shown.push_back(t); };
    EXPECT_EQ(qrv::util::WriteImportResultFile(dir / "qrvimport.csv", rows.rows, policy, show),
              qrv::util::TResultWrite::Written);
    // Data rows end with a semicolon, the header does not. The node id is quoted because it
    // contains the separator itself, and an empty comment leaves two semicolons side by side.
    EXPECT_EQ(ReadWholeFile(dir / "qrvimport.csv"),
              "Name;DataType;Access;Comment;NameOpcTag;TypeInServer;Array;ArraySize;IndexInArray;Historizing\r\n"
              "Tank.Level;double;ReadWrite;;\"ns=2;s=Tank.Level\";same;false;0;0;false;\r\n");
    qrv::util::WriteImportResultFile("", rows.rows, policy, show);
    qrv::util::WriteImportResultFile(dir / "no/such/qrvimport.csv", rows.rows, policy, show);
    // The slash binds tighter than the plus, so the path is joined first and then appended to the
    // message. The missing folders are not created; the write is reported instead.
    EXPECT_EQ(shown, (std::vector<std::string>{"Не определен файл для сохранения",
                                               "Не удвлось сохранить в " + dir / "no/such/qrvimport.csv"}));
}

}  // namespace
