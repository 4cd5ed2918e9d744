/*
 * Checks how one JSON property definition becomes a TPluginPropertyDef, with its bounds read
 * either as numbers or as texts, and how the chosen value of a combodata property hides other
 * properties of its set. The JSON is put together from string pieces, parsed, and handed to the
 * readers as a cJSON member, from which they also take the property's name. Errors go to a
 * callback that the fixture collects in `reported`, so a test can check the outputs and the number
 * of messages side by side.
 */
#include "config/PluginPropertyDefs.h"

#include <gtest/gtest.h>

#include "FakeHooks.h"
#include "config/JsonDocument.h"

namespace qrv::config {
namespace {

// One definition named "p" with the given members (a JSON object body).
JsonPtr Definition(const std::string& members) {
    // The readers get root->child, the member "p" itself, so the returned root must stay alive
    // while they use it. The check is an EXPECT because an ASSERT cannot be used in a function
    // that returns a value.
    JsonPtr root = ParseJson(R"({"p":{)" + members + "}}");
    EXPECT_NE(root, nullptr) << members;
    return root;
}

std::string Members(const std::string& type, const std::string& inival, const std::string& minval,
                    const std::string& maxval) {
    // The texts go in unescaped, so a quote or backslash in a case would change or break the JSON.
    return R"("type":")" + type + R"(","inival":")" + inival + R"(","minval":")" + minval +
           R"(","maxval":")" + maxval + R"(","comboval":"c","description":"d")";
}

class PluginPropertyDefsTest : public ::testing::Test {
protected:
    PluginPropertyErrorReport Report() {
        // The literal arrives as a view and is copied into a string before the call ends. The
        // callback holds the fixture's pointer, so it must not outlive the test.
        return [this](std::string_view literal) { reported.emplace_back(literal); };
    }
    std::vector<std::string> reported;
};

// One definition is read by both readers: minRead and maxRead are the bounds as numbers, minText
// and maxText the bounds as texts, while inivalRead holds for both.
struct NumberCase {
    std::string type, inival, minval, maxval;
    std::string inivalRead;
    double minRead, maxRead;
    std::string minText, maxText;
};

TEST_F(PluginPropertyDefsTest, NumericTypesNormaliseAndOthersKeepTheirTexts) {
    // In the first five types a comma becomes a point, so "2,5" reads as "2.5", and a text that is
    // no finite decimal number becomes 0: "abc", "1,2,3", "inf", "1e999" and "0x10" alike. A good
    // bound keeps its spelling in the text reader, as " 7 " and "1e3" show. The other types keep
    // their texts unchanged, and their numeric bounds are 0 even for "1,5".
    const NumberCase cases[] = {
        {"int32", "2,5", "1,5", "abc", "2.5", 1.5, 0, "1.5", "0"},
        {"double", "", "-3", "1e3", "0", -3, 1000, "-3", "1e3"},
        {"", "x", " 7 ", "1,2,3", "0", 7, 0, " 7 ", "0"},
        {"float", "inf", "nan", "+.5", "0", 0, 0.5, "0", "+.5"},
        {"uint32", "1e999", "--1", "0x10", "0", 0, 0, "0", "0"},
        {"string", "a,b", "1,5", "abc", "a,b", 0, 0, "1,5", "abc"},
        {"password", "", "x", "y", "", 0, 0, "x", "y"},
        {"combodata", "a", "", "x#p1#", "a", 0, 0, "", "x#p1#"},
        {"combo", "first", "1,5", "x", "first", 0, 0, "1,5", "x"},
        {"bool", "true", "", "", "true", 0, 0, "", ""},
    };
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(c.type + " " + c.inival);
        const JsonPtr root = Definition(Members(c.type, c.inival, c.minval, c.maxval));
        TPluginPropertyDef def;
        // The bounds start at 9, so an expected 0 proves that the reader wrote it.
        TPluginPropertyBounds bounds{9, 9};
        ASSERT_TRUE(ReadPluginPropertyDef(root->child, def, bounds, Report()));
        EXPECT_EQ(def.Name, "p");
        EXPECT_EQ(def.Type, c.type);
        EXPECT_EQ(def.Inival, c.inivalRead);
        EXPECT_DOUBLE_EQ(bounds.MinVal, c.minRead);
        EXPECT_DOUBLE_EQ(bounds.MaxVal, c.maxRead);
        EXPECT_EQ(def.Comboval, "c");
        EXPECT_EQ(def.Description, "d");

        TPluginPropertyDef text;
        TPluginPropertyBoundTexts texts;
        ASSERT_TRUE(ReadPluginPropertyDefText(root->child, text, texts, Report()));
        EXPECT_EQ(text.Inival, c.inivalRead);
        EXPECT_EQ(texts.MinVal, c.minText);
        EXPECT_EQ(texts.MaxVal, c.maxText);
    }
    // A text that is no number is not an error: it is replaced by 0 and nothing is reported.
    EXPECT_TRUE(reported.empty());
}

TEST_F(PluginPropertyDefsTest, VisibilityFlagsNeedTheExactStringTrue) {
    struct Case {
        std::string flags;
        bool visible, visibleInTable;
    };
    // Without the members a property is visible but not in the table. A member that is there
    // counts as true just for the string "true": "True" and the JSON value true both give false.
    // In the third case the names differ in case and are still found, since a member not found
    // would have left Visible true.
    const Case cases[] = {
        {"", true, false},
        {R"(,"visible":"true","visibleintable":"true")", true, true},
        {R"(,"Visible":"True","VisibleInTable":"True")", false, false},
        {R"(,"visible":true,"visibleintable":true)", false, false},
        {R"(,"visible":"false")", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        const JsonPtr root = Definition(Members("int32", "1", "0", "9") + c.flags);
        // Both starting values are tried, so a flag that the reader left untouched would fail in
        // one of the two rounds.
        for (bool preset : {false, true}) {
            TPluginPropertyDef def;
            def.Visible = def.VisibleInTable = preset;
            TPluginPropertyBounds bounds;
            ASSERT_TRUE(ReadPluginPropertyDef(root->child, def, bounds, Report()));
            EXPECT_EQ(def.Visible, c.visible);
            EXPECT_EQ(def.VisibleInTable, c.visibleInTable);
            TPluginPropertyBoundTexts texts;
            // The first reader has already set the flags, so they go back to the starting value
            // before the second one runs.
            def.Visible = def.VisibleInTable = preset;
            ASSERT_TRUE(ReadPluginPropertyDefText(root->child, def, texts, Report()));
            EXPECT_EQ(def.Visible, c.visible);
            EXPECT_EQ(def.VisibleInTable, c.visibleInTable);
        }
    }
}

TEST_F(PluginPropertyDefsTest, AMissingMemberIsReportedOnceWithTheEarlierOutputsSet) {
    struct Case {
        std::string missing;
        std::string type, inival, comboval;
        double minval;
    };
    // Read in the order type, maxval, minval, inival; the numbers are taken
    // once all four are there.
    const Case cases[] = {
        {"type", "preset", "preset", "preset", 99},
        {"maxval", "int32", "preset", "preset", 99},
        {"inival", "int32", "preset", "preset", 99},
        {"comboval", "int32", "2.5", "preset", 1.5},
        {"description", "int32", "2.5", "x,y", 1.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.missing);
        const JsonPtr root = Definition(R"("type":"int32","maxval":"9","minval":"1,5",)"
                                        R"("inival":"2,5","comboval":"x,y","description":"d")");
        cJSON_DeleteItemFromObject(root->child, c.missing.c_str());
        reported.clear();
        // The name starts empty and the other texts as "preset", so the checks below tell an
        // output that was written from one that was left alone.
        TPluginPropertyDef def{"", "preset", "preset", "preset", "preset", true, true};
        TPluginPropertyBounds bounds{99, 99};
        EXPECT_FALSE(ReadPluginPropertyDef(root->child, def, bounds, Report()));
        EXPECT_EQ(reported, std::vector<std::string>{kPluginPropertyError});
        EXPECT_EQ(def.Name, "p");
        EXPECT_EQ(def.Type, c.type);
        EXPECT_EQ(def.Inival, c.inival);
        EXPECT_EQ(def.Comboval, c.comboval);
        EXPECT_DOUBLE_EQ(bounds.MinVal, c.minval);
        EXPECT_EQ(def.Description, "preset");
    }
}

TEST_F(PluginPropertyDefsTest, TheTextReaderFailsLikewise) {
    // Here minval is missing. This reader has stored inival by then, still with its comma, since
    // the change to "2.5" belongs to a later step that is not reached. The maxval "9" is present
    // but not handed out, so MaxVal stays "preset".
    const JsonPtr root = Definition(R"("type":"int32","inival":"2,5","maxval":"9")");
    TPluginPropertyDef def;
    TPluginPropertyBoundTexts texts{"preset", "preset"};
    EXPECT_FALSE(ReadPluginPropertyDefText(root->child, def, texts, Report()));
    EXPECT_EQ(reported, std::vector<std::string>{kPluginPropertyError});
    EXPECT_EQ(def.Type, "int32");
    EXPECT_EQ(def.Inival, "2,5");
    EXPECT_EQ(texts.MaxVal, "preset");
}

TEST_F(PluginPropertyDefsTest, TheWindowShowsTheTranslatedMessage) {
    testing::FakeTranslator translator;
    testing::RecordingWindow window;
    const JsonPtr root = Definition(R"("type":"int32")");
    TPluginPropertyDef def;
    TPluginPropertyBounds bounds;
    // ShowPluginPropertyErrors makes a report callback out of the translator and the window. The
    // brackets in the expected text are added by FakeTranslator and show that the message went
    // through translation.
    EXPECT_FALSE(ReadPluginPropertyDef(root->child, def, bounds,
                                       ShowPluginPropertyErrors(translator, window)));
    EXPECT_EQ(window.serverMessages,
              std::vector<std::string>{"[В свойствах устройства обнаружена ошибка]"});
}

// Properties of a set: each is (name, type, inival, comboval, maxval,
// visible).
std::string Property(const std::string& name, const std::string& type, const std::string& inival,
                     const std::string& comboval, const std::string& maxval,
                     const std::string& visible = "true") {
    return "\"" + name + R"(":{"type":")" + type + R"(","inival":")" + inival +
           R"(","minval":"","maxval":")" + maxval + R"(","comboval":")" + comboval +
           R"(","description":"d","visible":")" + visible + "\"}";
}

TEST_F(PluginPropertyDefsTest, CombodataChoicesHideTheNamesOfTheirDescriptors) {
    struct Case {
        std::string what;
        std::vector<std::string> properties;
        std::vector<std::string> hidden, shown;
    };
    // The choices in comboval and the descriptors in maxval are comma lists matched by position.
    // With inival "b" in "a,b" the second descriptor "y#p3#" applies, so p3 is hidden while p1 and
    // p2 stay. Names stand after the first # and are separated by semicolons. The set is walked in
    // order: c1 hides c2 and p1, so their own descriptors no longer count and p9 and p6 stay
    // shown, while c3 adds p5 to what is already hidden.
    const Case cases[] = {
        {"choice b", {Property("k", "combodata", "b", "a,b", "x#p1;p2#,y#p3#")}, {"p3"},
         {"p1", "p2", "k"}},
        {"choice a", {Property("k", "combodata", "a", "a,b", "x#p1;p2#,y#p3#")}, {"p1", "p2"},
         {"p3"}},
        {"no # hides the whole descriptor", {Property("k", "combodata", "a", "a", "q1;q2")},
         {"q1", "q2"}, {}},
        {"one # hides what follows", {Property("k", "combodata", "a", "a", "int32$readonly#q3")},
         {"q3"}, {"int32$readonly"}},
        {"a hidden combodata hides nothing, a later one unhides nothing",
         {Property("c1", "combodata", "a", "a", "#c2;p1#"),
          Property("c2", "combodata", "a", "a", "#p9#"),
          Property("c3", "combodata", "a", "a", "#p5#"),
          Property("p1", "combodata", "a", "a", "#p6#")},
         {"c2", "p1", "p5"}, {"p9", "p6", "c1", "c3"}},
        {"invisible and other types hide nothing",
         {Property("k", "combodata", "a", "a", "#p1#", "false"),
          Property("m", "combo", "a", "a", "#p2#"), Property("n", "Combodata", "a", "a", "#p3#")},
         {}, {"p1", "p2", "p3"}},
        {"names compare in full", {Property("k", "combodata", "a", "a", "#Port#")}, {"Port"},
         {"{#sff:u#}Port", "port"}},
        {"a choice without descriptor", {Property("k", "combodata", "b", "a,b", "#p1#")}, {},
         {"p1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string set = "{";
        // A size above 1 means that something follows the opening brace, so the first property
        // gets no comma before it.
        for (const std::string& property : c.properties)
            set += (set.size() > 1 ? "," : "") + property;
        const JsonPtr root = ParseJson(set + "}");
        ASSERT_NE(root, nullptr);
        THiddenPluginProperties hidden;
        hidden.Collect(root.get(), Report());
        for (const std::string& name : c.hidden) EXPECT_TRUE(hidden.IsHidden(name)) << name;
        for (const std::string& name : c.shown) EXPECT_FALSE(hidden.IsHidden(name)) << name;
    }
    EXPECT_TRUE(reported.empty());
}

TEST_F(PluginPropertyDefsTest, EachCollectionStartsAnew) {
    const JsonPtr first = ParseJson("{" + Property("k", "combodata", "a", "a", "#p1#") + "}");
    THiddenPluginProperties hidden;
    // Before the first collection nothing is hidden.
    EXPECT_FALSE(hidden.IsHidden("p1"));
    hidden.Collect(first.get(), Report());
    EXPECT_EQ(hidden.Text(), "p1");
    const JsonPtr second = ParseJson("{" + Property("k", "combodata", "a", "a", "#p2#") + "}");
    hidden.Collect(second.get(), Report());
    EXPECT_EQ(hidden.Text(), "p2");
    // A null set is accepted and empties the list, just as a new set replaces the names of the one
    // before.
    hidden.Collect(nullptr, Report());
    EXPECT_EQ(hidden.Text(), "");
}

TEST_F(PluginPropertyDefsTest, ABadDefinitionIsReportedAndStillHidesByWhatItRead) {
    // The description is missing, and it is read after the members that hiding depends on. The
    // error is therefore reported once, yet p1 is still hidden.
    const JsonPtr root = ParseJson(
        R"({"k":{"type":"combodata","inival":"a","minval":"","maxval":"#p1#","comboval":"a"}})");
    THiddenPluginProperties hidden;
    hidden.Collect(root.get(), Report());
    EXPECT_EQ(reported, std::vector<std::string>{kPluginPropertyError});
    EXPECT_TRUE(hidden.IsHidden("p1"));
}

}  // namespace
}  // namespace qrv::config
