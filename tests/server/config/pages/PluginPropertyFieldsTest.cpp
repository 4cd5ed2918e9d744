/*
 * Checks the rows made from the JSON set under PluginProperties: how Show presents each property
 * type, how Store writes the inival values back, and how a chosen item limits the type, access and
 * history of a tag or hides other properties. Most tests build a Teg list, show it, edit by
 * caption and read the values from the list again. Failures while filling or storing end as texts
 * in window.serverMessages and not as exceptions in the test. The host also records marks for
 * changed keys and calls about the archive state.
 */
#include "PageTestSupport.h"
#include "config/PluginPropertySets.h"

namespace qrv::config::testing {
namespace {

// One property definition of a set.
std::string Prop(const std::string& name, const std::string& type, const std::string& inival,
                 const std::string& comboval = "", const std::string& maxval = "0",
                 const std::string& visible = "true", const std::string& minval = "0") {
    // The caption is the name followed by " caption", so Count is found in the grid as "Count
    // caption" and a test cannot mix up key and caption. The values are not escaped.
    return "\"" + name + "\": {\"type\": \"" + type + "\", \"inival\": \"" + inival +
           "\", \"minval\": \"" + minval + "\", \"maxval\": \"" + maxval + "\", \"comboval\": \"" +
           comboval + "\", \"description\": \"" + name + " caption\", \"visible\": \"" + visible +
           "\"}";
}

// Builds the shape with an outer element, here tag, around the properties. They keep the order
// given, which matters where a hidden one shifts the rows.
std::string WrappedSet(const std::vector<std::string>& props) {
    std::string text = "{\"tag\": {\"name\": \"tag\", \"properties\": {";
    for (size_t i = 0; i < props.size(); ++i) text += (i ? ", " : "") + props[i];
    return text + "}}}";
}

class PluginPropertyFieldsTest : public PageTest {
protected:
    PluginPropertyFieldsTest() {
        host.node = &node;
        host.device = &device;
    }

    TPropertyList Tag(const std::vector<std::string>& props, const std::string& type = "int32") {
        return TPropertyList({"Category=Teg", "Type=" + type, "Access=ReadWrite",
                              "PluginProperties=" + WrappedSet(props)});
    }
    // Reads from the list and not from the grid, so it tells what has really been stored.
    std::string Inival(const TPropertyList& list, const std::string& name) {
        return GetPluginPropertyValue(list.Value("PluginProperties"), name, nullptr);
    }

    TPropertyList node{{"Category=Bus", "TypeNode=COM"}};
    TPropertyList device{{"Category=Device", "NameDevice=PROTO"}};
};

TEST_F(PluginPropertyFieldsTest, UntouchedPageWritesNothing) {
    // Most of these values do not fit their fields: the word true for a bool, 12x for a number,
    // zzz outside the choices, and int64, a type that gets no row.
    TPropertyList tag = Tag({Prop("Flag", "bool", "true"), Prop("Count", "int32", "12x", "", "100"),
                             Prop("Mode", "combo", "zzz", "fast,slow"), Prop("Wide", "int64", "5"),
                             Prop("Gain", "double", "0.123456789", "", "10")});
    Show(tag);
    Store(tag);
    const TPropertyList stored = tag;
    // A stored word true is shown as false; a switch edited to true is stored as 1, as the next
    // test shows.
    EXPECT_EQ(Shown("Flag caption"), "false");
    EXPECT_EQ(Shown("Count caption"), "0");
    EXPECT_EQ(Shown("Mode caption"), "fast");
    EXPECT_FALSE(HasField("Wide caption"));
    EXPECT_EQ(Field("Count caption").Category, "Cвойства протокола");
    Store(tag);
    EXPECT_EQ(tag, stored);
    // The row shows false, yet the list keeps true: without an edit, what the grid shows is not
    // written into the set.
    EXPECT_EQ(Inival(tag, "Flag"), "true");
}

TEST_F(PluginPropertyFieldsTest, EditedValuesRewriteTheSet) {
    TPropertyList tag = Tag({Prop("Flag", "bool", "true"), Prop("Count", "int32", "12x", "", "100"),
                             Prop("Mode", "combo", "zzz", "fast,slow"), Prop("Wide", "int64", "5"),
                             Prop("Gain", "double", "1", "", "10"), Prop("Name", "string", "a"),
                             Prop("Key", "password", "p")});
    Show(tag);
    Edit("Flag caption", "true");
    Edit("Count caption", "5");
    Edit("Gain caption", "2.5");
    Edit("Name caption", "b");
    Edit("Key caption", "q");
    Store(tag);
    EXPECT_EQ(Inival(tag, "Flag"), "1");
    EXPECT_EQ(Inival(tag, "Count"), "5");
    // Mode was not edited, but once something is, the set is rewritten from the rows, so zzz gives
    // way to the shown fast. Wide has no row and keeps its 5, and Gain is written with six
    // decimals.
    EXPECT_EQ(Inival(tag, "Mode"), "fast");
    EXPECT_EQ(Inival(tag, "Wide"), "5");
    EXPECT_EQ(Inival(tag, "Gain"), "2.500000");
    EXPECT_EQ(Inival(tag, "Name"), "b");
    EXPECT_EQ(Inival(tag, "Key"), "q");
    EXPECT_EQ(Shown("Count caption"), "5");
}

TEST_F(PluginPropertyFieldsTest, ChoiceDataNarrowsAccessAndType) {
    // Choice a of Kind takes the first item of "int32;float$ReadOnly$#Offset#,x": the allowed
    // types, then the allowed access, then between the # signs the property to hide.
    TPropertyList tag =
        Tag({Prop("_type_", "combo", "int32", "int32,float,double"),
             Prop("_access_", "combo", "ReadWrite", "ReadWrite,ReadOnly,WriteOnly"),
             Prop("Kind", "combodata", "a", "a,b", "int32;float$ReadOnly$#Offset#,x"),
             Prop("Offset", "int32", "3", "", "100")});
    Show(tag);
    // int32 is among the allowed types, so Type stays and is not marked. ReadWrite is not allowed,
    // so ReadOnly replaces it both in the tag and in the _access_ property, and both changes are
    // marked.
    EXPECT_EQ(tag.Value("Type"), "int32");
    EXPECT_EQ(tag.Value("Access"), "ReadOnly");
    EXPECT_EQ(Inival(tag, "_access_"), "ReadOnly");
    EXPECT_TRUE(host.marks.PluginProperties);
    EXPECT_TRUE(host.marks.Access);
    EXPECT_FALSE(host.marks.Type);
    // The three access choices shrink to one, and double drops out of the types.
    EXPECT_EQ(Field("Тип доступа").ComboData, (std::vector<std::string>{"ReadOnly"}));
    EXPECT_EQ(Field("Тип данных в сервере").ComboData,
              (std::vector<std::string>{"int32", "float"}));
    EXPECT_EQ(Field("Тип доступа").Category, "Общие настройки");
    EXPECT_FALSE(HasField("Offset caption"));
    EXPECT_TRUE(HasField("Kind caption"));

    // The restrictions live from a filling to the next store.
    Store(tag);
    TPropertyList lower = Tag({Prop("Kind", "combodata", "a", "a", "int32$readonly$")});
    lower.SetValue("Access", "ReadOnly");
    Show(lower);
    // ReadOnly was already set and differs only in letter case, but the tag takes the spelling of
    // the item data.
    EXPECT_EQ(lower.Value("Access"), "readonly");
}

TEST_F(PluginPropertyFieldsTest, ItemDataWithoutDollarRestrictsOnlyTheAccess) {
    // With no $ in the item, the part before the first # is read as the access, and the type is
    // left alone.
    TPropertyList tag = Tag({Prop("Kind", "combodata", "a", "a", "ReadOnly#Offset#")});
    Show(tag);
    EXPECT_EQ(tag.Value("Access"), "ReadOnly");
    EXPECT_EQ(tag.Value("Type"), "int32");
    EXPECT_FALSE(host.marks.Type);
}

TEST_F(PluginPropertyFieldsTest, HistoryEntriesOnlyWithoutAutomaticSaving) {
    // The two leading $ signs leave type and access empty, so the item limits only the history
    // switch, to true or false.
    TPropertyList tag = Tag({Prop("Kind", "combodata", "a", "a", "$$true;false#")});
    tag.SetValue("IsHDA", "maybe");
    tag.SetValue("HDACountRecords", "100");
    Show(tag);
    // Automatic saving has not been switched off here, so the limit is not applied and even a
    // value outside it stays.
    EXPECT_EQ(tag.Value("IsHDA"), "maybe");
    tag.SetValue("HDASaveAutomatic", "False");
    Show(tag);
    // With automatic saving off, maybe is not one of the allowed values and the first of them,
    // true, takes its place.
    EXPECT_EQ(tag.Value("IsHDA"), "true");
    EXPECT_TRUE(host.marks.IsHDA);
}

TEST_F(PluginPropertyFieldsTest, ContradictingHistoryChoicesDoNotShowForever) {
    // A allows only true and B only false, so no value of IsHDA can satisfy both. Show must still
    // come to an end and present both rows.
    TPropertyList tag = Tag({Prop("A", "combodata", "a", "a", "$$true#"),
                             Prop("B", "combodata", "b", "b", "$$false#")});
    tag.SetValue("HDASaveAutomatic", "false");
    tag.SetValue("HDACountRecords", "100");
    tag.SetValue("IsHDA", "x");
    Show(tag);
    EXPECT_TRUE(HasField("A caption"));
    EXPECT_TRUE(HasField("B caption"));
}

TEST_F(PluginPropertyFieldsTest, HiddenPropertyKeepsPositionsAligned) {
    TPropertyList tag =
        Tag({Prop("First", "int32", "1", "", "100"),
             Prop("Kind", "combodata", "a", "a,b", "#Middle#,x"),
             Prop("Middle", "int32", "2", "", "100"), Prop("Last", "int32", "3", "", "100")});
    Show(tag);
    EXPECT_FALSE(HasField("Middle caption"));
    Edit("Last caption", "9");
    Store(tag);
    EXPECT_EQ(Inival(tag, "Last"), "9");
    EXPECT_EQ(Inival(tag, "Middle"), "2");
    EXPECT_EQ(Inival(tag, "First"), "1");
}

TEST_F(PluginPropertyFieldsTest, ReservedNamesSetTheElementKeys) {
    TPropertyList tag = Tag(
        {Prop("_Comment_", "string", "old"), Prop("_type_", "combo", "int32", "int32,Int32,Word")});
    Show(tag);
    // Reserved names appear under the element's own captions and category, not among the protocol
    // properties.
    EXPECT_EQ(Field("Комментарий").Category, "Общие настройки");
    Edit("Комментарий", "new comment");
    Edit("Тип данных в сервере", "Int32");
    Store(tag);
    EXPECT_EQ(tag.Value("Comment"), "new comment");
    EXPECT_EQ(tag.Value("Type"), "Int32");
    Edit("Тип данных в сервере", "Word");
    Store(tag);
    // Word can be chosen in the property and is stored there, but it does not become the tag's
    // type, which keeps Int32.
    EXPECT_EQ(tag.Value("Type"), "Int32");
    EXPECT_EQ(Inival(tag, "_type_"), "Word");
}

TEST_F(PluginPropertyFieldsTest, ArchiveStateReachesTheWindow) {
    TPropertyList tag = Tag({Prop("_needreadarchive_", "combo", "true", "true,false", "0", "false"),
                             Prop("Source", "combodata", "a", "a,b", "x,y")});
    Show(tag);
    // The archive property is marked as not visible, and its value is reported to the host all the
    // same, before that of Source.
    EXPECT_EQ(host.calls,
              (std::vector<std::string>{"Note _needreadarchive_=true", "Note Source=a"}));
    host.calls.clear();
    Edit("Source caption", "b");
    Store(tag);
    // Storing a changed choice applies it to the host before any other call; what follows is left
    // open.
    EXPECT_EQ(host.calls.front(), "Apply Source=b");
}

TEST_F(PluginPropertyFieldsTest, CaptionsFromTheLocalisationAndUtilityFields) {
    host.localization = R"({"dt": {"ls": {"msgid": "Port of the device", "msgstr": "Порт"}}})";
    // The prefix between {# and #} is split at the colons into the first three parameters, and the
    // rest of the name becomes the fourth. The property has no visible key and still gets a row.
    const std::string portProperty =
        R"("{#sff:exportutil:getlist#}Port": {"type": "string", "inival": "COM1", "minval": "0",)"
        R"( "maxval": "0", "comboval": "", "description": "Port of the device"})";
    TPropertyList tag =
        Tag({portProperty, Prop("Big", "uint32", "4000000000", "", "4294967295", "true", "-5")});
    Show(tag);
    // One filling loads the localisation once, although the set has more than one caption to
    // translate.
    EXPECT_EQ(host.localizationLoads, 1);
    const TField& port = Field("Порт");
    EXPECT_EQ(port.DataType, dtGetString);
    EXPECT_EQ(port.Param1, "sff");
    EXPECT_EQ(port.Param2, "exportutil");
    EXPECT_EQ(port.Param3, "getlist");
    EXPECT_EQ(port.Param4, "Port");
    // The definition gives -5 as the minimum; for an unsigned type it is raised to 0, while the
    // maximum of 2^32 - 1 is kept whole.
    EXPECT_EQ(Field("Big caption").MinIntValue, 0);
    EXPECT_EQ(Field("Big caption").MaxIntValue, INT64_C(4294967295));
    EXPECT_EQ(Shown("Big caption"), "4000000000");
    Edit("Big caption", "4294967295");
    Store(tag);
    EXPECT_EQ(Inival(tag, "Big"), "4294967295");
}

TEST_F(PluginPropertyFieldsTest, SubdeviceSetOfTheBareShape) {
    TPropertyList sub({"Category=SubDevice", "ReadingIntervalTakt=1",
                       "PluginProperties={\"name\": \"s\", \"properties\": {" +
                           Prop("Addr", "int32", "4", "", "10") + "}}"});
    Show(sub);
    EXPECT_EQ(Shown("Addr caption"), "4");
    Edit("Addr caption", "6");
    Store(sub);
    // The quoted 6 can only be the new value, as the limits in this definition are 0 and 10.
    EXPECT_NE(sub.Value("PluginProperties").find("\"6\""), std::string::npos);
}

TEST_F(PluginPropertyFieldsTest, FailureWhileStoringDropsTheSetAndShowsAgain) {
    TPropertyList tag = Tag({Prop("A", "int32", "1", "", "10"), Prop("B", "bool", "0")});
    Show(tag);
    const std::string before = tag.Value("PluginProperties");
    Edit("A caption", "7");
    // The last field, a switch shown as a combo, gets a wrong type so that the store fails after
    // the edit of A has been made.
    grid.Fields.back().DataType = dtString;
    Store(tag);
    EXPECT_EQ(window.serverMessages,
              (std::vector<std::string>{"Непредвиденное исключение при обработке свойств"}));
    // The set is kept or replaced as a whole: the 7 entered for A is lost together with the failed
    // field.
    EXPECT_EQ(tag.Value("PluginProperties"), before);
    // B is a combo again, so the page was filled anew after the failure.
    EXPECT_EQ(Field("B caption").DataType, dtCombo);
}

TEST_F(PluginPropertyFieldsTest, FailureWhileFillingIsReportedAndKeepsThePageFields) {
    host.localizationFails = true;
    TPropertyList tag = Tag({Prop("A", "int32", "1", "", "10")});
    Show(tag);
    EXPECT_EQ(window.serverMessages,
              (std::vector<std::string>{"Непредвиденное исключение при обработке свойств"}));
    // The rows of the tag itself stay usable; only those of the plugin set are missing.
    EXPECT_TRUE(HasField("HDA доступ"));
    EXPECT_FALSE(HasField("A caption"));
}

TEST_F(PluginPropertyFieldsTest, ProtocolThenExtraFieldsOnADevicePage) {
    node.SetValue("TypeNode", "PROGRAM");
    TPropertyList dev(
        {"Category=Device", "SubTypeDevice=PROTO", "ReadingInterval=1", "BReadingInterval=1",
         "PluginProperties={\"d\": {\"properties\": {" + Prop("P", "int32", "1", "", "9") + "}}}",
         "Property{:}0=e{:}Extra{:}Integer{:}2{:}0{:}9"});
    Show(dev);
    const std::vector<std::string> captions = Captions();
    ASSERT_GE(captions.size(), 2u);
    // Rows of the protocol set come first and the extra entries after them, so the two last
    // captions tell their order.
    EXPECT_EQ(captions[captions.size() - 2], "P caption");
    EXPECT_EQ(captions.back(), "Extra");
    Edit("Extra", "5");
    Store(dev);
    // Only the value part changes, from 2 to 5; caption, type and limits are written back as they
    // were.
    EXPECT_EQ(dev.Value("Property{:}0"), "e{:}Extra{:}Integer{:}5{:}0{:}9");
    Edit("P caption", "8");
    Store(dev);
    EXPECT_NE(dev.Value("PluginProperties").find("\"8\""), std::string::npos);
    // The second store rewrites the protocol set and leaves the extra value of the first one in
    // place.
    EXPECT_EQ(dev.Value("Property{:}0"), "e{:}Extra{:}Integer{:}5{:}0{:}9");
}

TEST_F(PluginPropertyFieldsTest, BrokenDefinitionIsReported) {
    // The property P has a type but none of the other parts, such as inival or description.
    TPropertyList tag(
        {"Category=Teg", "Type=int32",
         "PluginProperties={\"tag\": {\"properties\": {\"P\": {\"type\": \"int32\"}}}}"});
    Show(tag);
    EXPECT_FALSE(window.serverMessages.empty());
    EXPECT_EQ(window.serverMessages.front(), "В свойствах устройства обнаружена ошибка");
}

}  // namespace
}  // namespace qrv::config::testing
