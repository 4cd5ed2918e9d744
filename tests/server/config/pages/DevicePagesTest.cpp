/*
 * Checks the property pages for devices and subdevices: which fields they show, which defaults
 * they write and what a store puts back. The fixture links a bus node and a device to the page
 * host, and the tests change these lists before Show, since the page is chosen and filled from
 * them. Edit changes a field in the grid, and Store carries the grid into the property list, after
 * which the page may be shown again with other fields. Captions are compared in full and in order,
 * so a field that is added or moved has to be entered here as well.
 */
#include "PageTestSupport.h"

namespace qrv::config::testing {
namespace {

class DevicePagesTest : public PageTest {
protected:
    DevicePagesTest() {
        // The host keeps plain pointers to the fixture's lists, so a value set on node or device
        // in a test is what the next Show reads.
        host.node = &node;
        host.device = &device;
    }

    TPropertyList node{{"Category=Bus", "TypeNode=COM", "GSMModem=false"}};
    // Both intervals hold numbers, because a missing or unreadable one would bring up a message
    // box.
    TPropertyList device{{"Category=Device", "SubTypeDevice=MODBUS", "ReadingInterval=5",
                          "TReadingInterval=с", "BReadingInterval=0", "TBReadingInterval=мс"}};
};

TEST_F(DevicePagesTest, ShowWritesTheDeviceDefaults) {
    device.SetValue("TypeDevice", "OLD");
    Show(device);
    // Show itself writes to the list: the type is replaced and the defaults below are present
    // before any Store.
    EXPECT_EQ(device.Value("TypeDevice"), "PLUGIN");
    const std::pair<const char*, const char*> defaults[] = {
        {"AnswerTimeOut", "1000"},  {"RepeatCount", "3"},         {"RepeatCountForWrite", "3"},
        {"RepeatConnection", "10"}, {"ReinitNode", "false"},      {"EnableDebugMessages", "true"},
        {"WaitingTimeout", "0"},    {"OwnerPhoneEnable", "false"}};
    for (const auto& [key, value] : defaults) EXPECT_EQ(device.Value(key), value) << key;
    EXPECT_EQ(
        Captions(),
        (std::vector<std::string>{
            "Комментарий", "Включено в работу", "Время ответа (мс)", "Повторы при ошибке",
            "Повторы при ошибке записи", "Повторное соединение после ошибки через (с)",
            "Реинициализация узла при ошибке", "Период опроса", "Размерность периода опроса",
            "Начальная фаза", "Размерность фазы", "Старт после запуска",
            "Разрешение отладочных сообщений", "Задержка запроса после получения ответа (мс)"}));
    EXPECT_EQ(Shown("Размерность периода опроса"), "с");
    EXPECT_EQ(Shown("Включено в работу"), "false");
    Store(device);
    // The list had no such key; the field showed false for it, and Store writes what is shown.
    EXPECT_EQ(device.Value("Enabled"), "false");
    EXPECT_EQ(device.Value("TReadingInterval"), "с");
}

TEST_F(DevicePagesTest, OwnerPhoneOnlyWithAModem) {
    node.SetValue("GSMModem", "true");
    device.SetValue("OwnerPhoneEnable", "false");
    device.SetValue("OwnerPhone", "123");
    Show(device);
    EXPECT_FALSE(HasField("Номер телефона"));
    // The edit alone adds no field. The phone number appears once Store has written the switch and
    // the page is shown again.
    Edit("Наличие собственного номера телефона", "true");
    Store(device);
    EXPECT_EQ(Shown("Номер телефона"), "123");
    Edit("Наличие собственного номера телефона", "false");
    Store(device);
    EXPECT_FALSE(HasField("Номер телефона"));
    // Hiding the field does not erase its value, so switching back on finds the old number.
    EXPECT_EQ(device.Value("OwnerPhone"), "123");
}

TEST_F(DevicePagesTest, ScriptFieldsForAnyCaseOfScript) {
    // EnableScript is true in each pass and stays true below, where a MODBUS subtype alone is
    // enough to hide the fields.
    for (const char* subtype : {"script", "Script", "SCRIPT"}) {
        device.SetValue("SubTypeDevice", subtype);
        device.SetValue("EnableScript", "true");
        Show(device);
        EXPECT_TRUE(HasField("Выполнение скрипта")) << subtype;
        EXPECT_TRUE(HasField("Редактирование кода скрипта")) << subtype;
    }
    device.SetValue("SubTypeDevice", "MODBUS");
    Show(device);
    EXPECT_FALSE(HasField("Выполнение скрипта"));
}

TEST_F(DevicePagesTest, ChangedSubtypeShowsThePageAgain) {
    Show(device);
    // The subtype changes behind the page that is on display, so the grid no longer fits the
    // device.
    device.SetValue("SubTypeDevice", "script");
    Edit("Повторы при ошибке", "7");
    Store(device);
    // The store drops the edit of 7 and keeps the 3 that Show wrote as the default; it only shows
    // the page for the new subtype.
    EXPECT_EQ(device.Value("RepeatCount"), "3");
    EXPECT_TRUE(HasField("Выполнение скрипта"));
}

TEST_F(DevicePagesTest, DebugMessagesOfOtherTextsAndMissingInterval) {
    device.SetValue("EnableDebugMessages", "yes");
    Show(device);
    // The text "yes" is neither true nor false; it is shown as true, and Store then writes it in
    // that form.
    EXPECT_EQ(Shown("Разрешение отладочных сообщений"), "true");
    Store(device);
    EXPECT_EQ(device.Value("EnableDebugMessages"), "true");

}

// Keys a page reads as numbers, missing or holding none: one box names
// each, its field shows the default, the rest of the page follows, and a
// store writes what is shown.
TEST_F(DevicePagesTest, MissingNumbersAreNamedShownAsTheirDefaultsAndThePageGoesOn) {
    device.SetValue("ReadingInterval", "");
    device.SetValue("BReadingInterval", "x");
    Show(device);
    // Two bad keys still make a single box, with one line for each.
    ASSERT_EQ(notifier.messages.size(), 1u);
    EXPECT_TRUE(notifier.messages[0].ends_with(": Нет ключа ReadingInterval: показано значение 1000\n"
                                               "\"x\" не правильное значение ключа BReadingInterval: показано значение 0"))
        << notifier.messages[0];
    EXPECT_EQ(Shown("Период опроса"), "1000");
    EXPECT_EQ(Shown("Начальная фаза"), "0");
    EXPECT_EQ(Captions().back(), "Задержка запроса после получения ответа (мс)");
    Store(device);
    EXPECT_EQ(device.Value("ReadingInterval"), "1000");
    EXPECT_EQ(device.Value("BReadingInterval"), "0");
    notifier.messages.clear();
    Show(device);
    // The store replaced both bad values with numbers, so showing the page again has nothing to
    // report.
    EXPECT_TRUE(notifier.messages.empty());
}

TEST_F(DevicePagesTest, DeviceOfAProgramNodeGetsItsOwnPage) {
    // The type of the parent node picks the page, so it is set before Show.
    node.SetValue("TypeNode", "PROGRAM");
    device.SetValue("SubTypeDevice", "script");
    device.SetValue("EnableScript", "false");
    host.serverLog = true;
    Show(device);
    EXPECT_EQ(Captions(),
              (std::vector<std::string>{"Комментарий", "Включено в работу", "Разрешение записи",
                                        "Период опроса", "Размерность периода опроса",
                                        "Начальная фаза", "Размерность фазы", "Старт после запуска",
                                        "Разрешение отладочных сообщений", "Выполнение скрипта"}));
    EXPECT_EQ(device.Value("TypeDevice"), "PLUGIN");
    EXPECT_EQ(device.Value("EnableDebugMessages"), "true");
    // The defaults for the link to a device, such as AnswerTimeOut, are not written for a program
    // node.
    EXPECT_EQ(device.IndexOfName("AnswerTimeOut"), -1);
    Edit("Выполнение скрипта", "true");
    Edit("Период опроса", "9");
    Store(device);
    EXPECT_EQ(device.Value("EnableScript"), "true");
    EXPECT_EQ(device.Value("ReadingInterval"), "9");
    // Unlike a change of subtype, turning the script on keeps the other edit: the 9 is stored, and
    // then the page is shown with the additional field.
    EXPECT_TRUE(HasField("Редактирование кода скрипта"));
}

TEST_F(DevicePagesTest, SubdevicePage) {
    TPropertyList sub({"Category=SubDevice", "ReadingIntervalTakt=4", "Comment=c"});
    host.serverLog = true;
    Show(sub);
    EXPECT_EQ(Captions(), (std::vector<std::string>{"Комментарий", "Включено в работу",
                                                    "Разрешение записи", "Такт опроса"}));
    EXPECT_EQ(sub.Value("TypeDevice"), "PLUGIN");
    // The default is written even though this page has no field for it.
    EXPECT_EQ(sub.Value("AnswerTimeOut"), "1000");
    Edit("Такт опроса", "8");
    Store(sub);
    EXPECT_EQ(sub.Value("ReadingIntervalTakt"), "8");
}

}  // namespace
}  // namespace qrv::config::testing
