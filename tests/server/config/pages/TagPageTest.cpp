/*
 * Checks that a tag's property page offers the right fields for the tag's type, access, device and
 * host, and that edits reach the tag's keys. The usual round is to build a tag, Show it, Edit a
 * field by its caption and Store it into the same tag. Show already writes defaults into the tag,
 * and Store also brings the fields up to date, so a switch takes effect on the page without
 * another Show. The host, node and device live in the fixture, so a test changes them before the
 * Show it wants affected.
 */
#include "PageTestSupport.h"

namespace qrv::config::testing {
namespace {

class TagPageTest : public PageTest {
protected:
    TagPageTest() {
        // The constructor body runs after all members are built, so these pointers lead to live
        // lists. A later change to device is seen through the same pointer.
        host.node = &node;
        host.device = &device;
    }

    TPropertyList Tag(const std::string& type, const std::string& access = "ReadWrite") {
        return TPropertyList({"Category=Teg", "Type=" + type, "Access=" + access});
    }

    TPropertyList node{{"Category=Bus", "TypeNode=COM"}};
    TPropertyList device{{"Category=Device", "NameDevice=MODBUS"}};
};

TEST_F(TagPageTest, FieldGroupsByTypeAndSwitches) {
    host.iec104 = true;
    // The host flag alone is not enough: a string tag gets no IEC104 group, while the bool tag
    // below does.
    TPropertyList text = Tag("string");
    Show(text);
    EXPECT_EQ(Categories(),
              (std::vector<std::string>{"Общие настройки", "HDA", "Дополнительные настройки"}));

    TPropertyList flag = Tag("bool");
    Show(flag);
    EXPECT_EQ(Categories(),
              (std::vector<std::string>{"Общие настройки", "HDA", "Дополнительные настройки",
                                        "IEC104 Сервер"}));
    Edit("Отображать в сервере", "true");
    Store(flag);
    EXPECT_TRUE(HasField("МЭК Адрес"));
    EXPECT_TRUE(HasField("Разрешение записи значения"));
    // The command send type also depends on the tag type: with the same switch on, bool lacks it
    // and Int32 has it.
    EXPECT_FALSE(HasField("Тип команды передачи"));

    TPropertyList number = Tag("Int32");
    number.SetValue("IEC104_Connect", "true");
    Show(number);
    EXPECT_TRUE(HasField("Переcчет (A*X + B)"));
    EXPECT_TRUE(HasField("Тип команды передачи"));

    TPropertyList date = Tag("datetime");
    Show(date);
    EXPECT_FALSE(HasField("Отображать в сервере"));
    EXPECT_FALSE(HasField("Переcчет (A*X + B)"));
}

TEST_F(TagPageTest, Iec104DefaultsWrittenWhileHidden) {
    // The defaults go into the tag although this test does not turn on the host's IEC104 flag.
    // IEC104_Write follows the access: ReadOnly gives false, ReadWrite gives true.
    TPropertyList readOnly = Tag("float", "ReadOnly");
    Show(readOnly);
    EXPECT_EQ(readOnly.Value("IEC104_Write"), "false");
    EXPECT_EQ(readOnly.Value("IEC104_Connect"), "false");
    EXPECT_EQ(readOnly.Value("IEC104_Address"), "1");
    EXPECT_EQ(readOnly.Value("IEC104_Reason"), "true");
    EXPECT_EQ(readOnly.Value("IEC104_SendType"), "AS_IN_SERVER");
    EXPECT_EQ(readOnly.Value("ReadAfterWrite"), "false");
    EXPECT_FALSE(HasField("Чтение сразу после записи"));
    TPropertyList readWrite = Tag("float");
    Show(readWrite);
    EXPECT_EQ(readWrite.Value("IEC104_Write"), "true");
    EXPECT_TRUE(HasField("Чтение сразу после записи"));
}

TEST_F(TagPageTest, HistoryFieldsFollowTheirSwitch) {
    TPropertyList tag = Tag("int16");
    tag.SetValue("HDACountRecords", "200");
    Show(tag);
    EXPECT_FALSE(HasField("Автоматическая запись"));
    Edit("HDA доступ", "true");
    Store(tag);
    EXPECT_EQ(tag.Value("HDASaveAutomatic"), "true");
    EXPECT_EQ(tag.Value("HDASaveIfChange"), "false");
    EXPECT_TRUE(HasField("Количество записей в архиве (100 - 4080)"));
    EXPECT_EQ(Field("Автоматическая запись").Category, "HDA");
    Edit("HDA доступ", "false");
    Store(tag);
    EXPECT_FALSE(HasField("Автоматическая запись"));
    // Switching HDA off only hides its fields; this key keeps its value.
    EXPECT_EQ(tag.Value("HDASaveAutomatic"), "true");
}

TEST_F(TagPageTest, ScalingFactorsDefaultsAndTheScaleDialog) {
    TPropertyList tag = Tag("double");
    tag.SetValue("TegCalculation", "true");
    // A factor that is no number falls back as an absent one does: abc becomes 1.0 for A, and the
    // missing B becomes 0.0.
    tag.SetValue("KoffA", "abc");
    Show(tag);
    EXPECT_EQ(tag.Value("KoffA"), "1.0");
    EXPECT_EQ(tag.Value("KoffB"), "0.0");
    EXPECT_EQ(Shown("Коэффициент А"), "1.000000");
    Store(tag);
    // The same number has three spellings: 1.0 as the default from Show, 1.000000 in the grid and
    // 1 after Store. The comparisons are on text, so the form matters.
    EXPECT_EQ(tag.Value("KoffA"), "1");
    EXPECT_EQ(tag.Value("KoffB"), "0");

    // While the dialog is not confirmed its pair is not taken, and KoffA stays 1.
    Edit("Пересчет", "2.50000;-1.00000");
    Store(tag);
    EXPECT_EQ(tag.Value("KoffA"), "1");
    context.ScaleDialogConfirmed = true;
    Edit("Пересчет", "2.50000;-1.00000");
    // This edit shares a Store with the confirmed dialog and is not taken, so IsBoundMin stays
    // false.
    Edit("Ограничение минимального значения", "true");
    Store(tag);
    EXPECT_FALSE(context.ScaleDialogConfirmed);
    EXPECT_EQ(tag.Value("KoffA"), "2.50000");
    EXPECT_EQ(tag.Value("KoffB"), "-1.00000");
    EXPECT_EQ(tag.Value("IsBoundMin"), "false");
    // The confirmation was used up by the Store before, so this one goes through the factor
    // fields, which turn 2.50000 into 2.500000 and -1.00000 into -1.
    Store(tag);
    EXPECT_EQ(tag.Value("KoffA"), "2.500000");
    EXPECT_EQ(tag.Value("KoffB"), "-1");

    Edit("Переcчет (A*X + B)", "false");
    Store(tag);
    EXPECT_FALSE(HasField("Коэффициент А"));
    TPropertyList fresh = Tag("double");
    Show(fresh);
    Edit("Переcчет (A*X + B)", "true");
    Store(fresh);
    EXPECT_EQ(fresh.Value("KoffA"), "1");
    EXPECT_EQ(fresh.Value("KoffB"), "0");
}

TEST_F(TagPageTest, ScriptDeviceTagsHaveScriptsInsteadOfScaling) {
    device.SetValue("NameDevice", "Script");
    TPropertyList writeOnly = Tag("int32", "WriteOnly");
    writeOnly.SetValue("EnableProgramAfterTagRead", "true");
    Show(writeOnly);
    EXPECT_FALSE(HasField("Переcчет (A*X + B)"));
    EXPECT_FALSE(HasField("Разрешение выполнения скрипта после чтения"));
    // Show itself resets the after-read script of a WriteOnly tag. The value is written with a
    // capital F, unlike the other switches, and the comparison is exact.
    EXPECT_EQ(writeOnly.Value("EnableProgramAfterTagRead"), "False");
    Edit("Разрешение выполнения скрипта перед записью", "true");
    Store(writeOnly);
    ASSERT_TRUE(HasField("Редактирование кода скрипта записи"));

    TPropertyList readOnly = Tag("int32", "ReadOnly");
    Show(readOnly);
    // The key is set after Show, so it is Store that has to reset it.
    readOnly.SetValue("EnableProgramBeforeTagWrite", "true");
    Store(readOnly);
    EXPECT_EQ(readOnly.Value("EnableProgramBeforeTagWrite"), "False");

    // The device is still named Script, but without a node the tag gets scaling like an ordinary
    // one.
    host.node = nullptr;
    TPropertyList orphan = Tag("int32");
    Show(orphan);
    EXPECT_TRUE(HasField("Переcчет (A*X + B)"));
}

TEST_F(TagPageTest, MqttFields) {
    host.mqtt = true;
    TPropertyList tag = Tag("string");
    Show(tag);
    EXPECT_EQ(Field("Publish").Category, "MQTT Клиент");
    Edit("Publish", "true");
    Store(tag);
    Edit("Publish topic", "plant/t1");
    Edit("Subscribe", "true");
    Store(tag);
    EXPECT_EQ(tag.Value("MQTT_PublishTopic"), "plant/t1");
    EXPECT_TRUE(HasField("Subscribe topic"));
}

TEST_F(TagPageTest, ANonNumericBoundIsNamedAndTheShowGoesOn) {
    TPropertyList tag = Tag("int32");
    tag.SetValue("IsBoundMax", "true");
    tag.SetValue("BoundMax", "x");
    Show(tag);
    // The last caption of the page is present, so the fields after the bad bound were still built.
    EXPECT_EQ(Captions().back(), "Чтение сразу после записи");
    ASSERT_EQ(notifier.messages.size(), 1u);
    EXPECT_NE(notifier.messages[0].find("\"x\" не правильное значение ключа BoundMax"), std::string::npos)
        << notifier.messages[0];
}

}  // namespace
}  // namespace qrv::config::testing
