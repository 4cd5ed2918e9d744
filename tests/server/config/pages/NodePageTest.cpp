/*
 * Checks the page of a Bus list, whose rows depend on TypeNode: address rows for a network node,
 * port and modem rows for a serial one, and little more than the general rows for a program node.
 * Show writes defaults into the list while it builds the rows. Store writes edits back and
 * rebuilds the rows, so a switch turned on in one store makes its dependent rows available for the
 * next edit.
 */
#include "PageTestSupport.h"

namespace qrv::config::testing {
namespace {

using NodePageTest = PageTest;

TEST_F(NodePageTest, NetworkNodeGetsItsDefaults) {
    // Both network kinds must give the same rows and the same defaults, 10 and 100, which Show
    // puts into the list.
    for (const char* kind : {"TCPIP", "UDP"}) {
        TPropertyList node({"Category=Bus", std::string("TypeNode=") + kind, "IPPort=502"});
        Show(node);
        EXPECT_EQ(node.Value("TimeOutConnection"), "10") << kind;
        EXPECT_EQ(node.Value("CharacterInterval"), "100") << kind;
        EXPECT_EQ(Captions(), (std::vector<std::string>{
                                  "Комментарий", "Включен в работу", "IP адрес", "IP порт",
                                  "Время ожидания соединения (с)", "Межсимвольный таймаут (мс)"}));
        EXPECT_EQ(Categories(), (std::vector<std::string>{"Общие настройки", "Настройки TCP/IP"}));
    }
}

TEST_F(NodePageTest, SlaveNodeHasNoConnectionTimeout) {
    TPropertyList node({"Category=Bus", "TypeNode=TCPIP", "IPPort=502", "ConnectOfSlave=true",
                        "TimeOutConnection=77"});
    Show(node);
    EXPECT_FALSE(HasField("Время ожидания соединения (с)"));
    Edit("IP порт", "503");
    Store(node);
    EXPECT_EQ(node.Value("IPPort"), "503");
    // The value has no row on a slave node, and Store keeps 77 instead of dropping it or putting a
    // default in its place.
    EXPECT_EQ(node.Value("TimeOutConnection"), "77");

    TPropertyList fresh({"Category=Bus", "TypeNode=TCPIP", "IPPort=1", "ConnectOfSlave=true"});
    Show(fresh);
    // A slave node without the key does not get the default of 10 that other network nodes get.
    EXPECT_EQ(fresh.IndexOfName("TimeOutConnection"), -1);
}

TEST_F(NodePageTest, CommentQuotesAndBlank) {
    TPropertyList node({"Category=Bus", "TypeNode=PROGRAM"});
    Show(node);
    // A missing comment is shown and stored as one blank. An emptied comment ends the same way
    // below, so the line never becomes empty in this test.
    EXPECT_EQ(Shown("Комментарий"), " ");
    Store(node);
    EXPECT_EQ(node.Value("Comment"), " ");
    Edit("Комментарий", "say \"hi\"");
    Store(node);
    // Quotes go into the list as entities and come back as plain quotes at the next Show.
    EXPECT_EQ(node.Value("Comment"), "say &quot;hi&quot;");
    Show(node);
    EXPECT_EQ(Shown("Комментарий"), "say \"hi\"");
    Edit("Комментарий", "");
    Store(node);
    EXPECT_EQ(node.Value("Comment"), " ");
}

TEST_F(NodePageTest, ProgramNodeWithScriptAndLogSwitch) {
    // Set before Show, which builds the rows: with the server's log on, this page has the row
    // Разрешение записи.
    host.serverLog = true;
    TPropertyList node({"Category=Bus", "TypeNode=PROGRAM", "TypePlugin=SCRIPT",
                        "EnableScript=false", "SourceCodeScript=abc"});
    Show(node);
    EXPECT_EQ(Captions(), (std::vector<std::string>{"Комментарий", "Включен в работу",
                                                    "Разрешение записи", "Выполнение скрипта"}));
    Edit("Выполнение скрипта", "true");
    Store(node);
    EXPECT_EQ(node.Value("EnableScript"), "true");
    // The code row depends on the script switch and appears with the store that turned it on,
    // without another Show.
    ASSERT_TRUE(HasField("Редактирование кода скрипта"));
    EXPECT_EQ(Field("Редактирование кода скрипта").DataType, dtEditScript);
    Edit("Редактирование кода скрипта", "encoded");
    Store(node);
    EXPECT_EQ(node.Value("SourceCodeScript"), "encoded");
    // The log switch was neither given nor edited; the store writes it as the number 0, not as
    // false.
    EXPECT_EQ(node.Value("CreateLogFile"), "0");
}

TEST_F(NodePageTest, ModemFieldsFollowTheirSwitchesWithinOneStore) {
    TPropertyList node({"Category=Bus", "TypeNode=COM", "COMPort=2", "COMSpeed=9600",
                        "GSMModem=false", "ModemWaitConnect=30", "ModemBreakTimeOut=60"});
    Show(node);
    EXPECT_FALSE(HasField("Номер телефона"));
    // Defaults are written for these two keys although the modem is off and its rows are hidden.
    EXPECT_EQ(node.Value("SupportEchoMode"), "false");
    EXPECT_EQ(node.Value("EnableBreakingConnection"), "false");
    Edit("Использовать модем", "true");
    Store(node);
    EXPECT_EQ(node.Value("GSMModem"), "true");
    EXPECT_TRUE(HasField("Номер телефона"));
    // The holding time hangs on a second switch, which has just got its default of false. It stays
    // hidden although ModemBreakTimeOut=60 is stored, and needs one more store to appear.
    EXPECT_FALSE(HasField("Время удержания соединения (с)"));
    EXPECT_EQ(node.Value("ModemConnectionMode"), "rs232");
    EXPECT_EQ(node.Value("ModemBreakTimeOutEnable"), "false");
    Edit("Удерживать соединение при отсутствии данных", "true");
    Store(node);
    EXPECT_TRUE(HasField("Время удержания соединения (с)"));
    Edit("Время удержания соединения (с)", "90");
    Edit("Принудительный разрыв соединения в каждом цикле", "true");
    Store(node);
    EXPECT_EQ(node.Value("ModemBreakTimeOut"), "90");
    EXPECT_EQ(node.Value("EnableBreakingConnection"), "true");
    // Three stores and two changes of the rows have left the unedited speed as it was.
    EXPECT_EQ(node.Value("COMSpeed"), "9600");
}

TEST_F(NodePageTest, NodeKindOfferedOnlyWhileAdding) {
    TPropertyList node({"Category=Bus", "TypeNode=PROGRAM"});
    Show(node);
    EXPECT_FALSE(HasField("Тип узла"));
    context.AddingNode = true;
    Show(node);
    // The program node has no port line. One is added by hand, so that the TCPIP page built during
    // the store finds a number.
    node.SetValue("IPPort", "1");
    Edit("Тип узла", "TCPIP");
    Store(node);
    EXPECT_EQ(node.Value("TypeNode"), "TCPIP");
    EXPECT_TRUE(HasField("IP адрес"));
}

TEST_F(NodePageTest, ANonNumericPortIsNamedAndTheShowGoesOn) {
    TPropertyList node({"Category=Bus", "TypeNode=COM", "COMPort=one"});
    Show(node);
    // The serial port falls back to 1, the last row is still reached, and exactly one message
    // names the bad text and its key.
    EXPECT_EQ(Shown("Порт"), "1");
    EXPECT_EQ(Captions().back(), "Принудительный разрыв соединения в каждом цикле");
    ASSERT_EQ(notifier.messages.size(), 1u);
    EXPECT_NE(notifier.messages[0].find("\"one\" не правильное значение ключа COMPort: показано значение 1"),
              std::string::npos)
        << notifier.messages[0];
}

}  // namespace
}  // namespace qrv::config::testing
