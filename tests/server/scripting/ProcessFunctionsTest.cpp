/*
 * Checks, through Lua chunks run in a fresh state, the script functions that start and end child
 * processes, write messages, and open and close a node's connection. The fixture creates the state
 * over the shared object model and puts a recording router into the core, so a test runs a chunk
 * and then compares its joined results, the routed lines or the state of a real process. Globals
 * of a chunk last until the state is closed, which lets one Run start a child and a later one end
 * it.
 */
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "ObjectScriptFixture.h"
#include "core/Commands.h"
#include "core/DoubleTexts.h"
#include "core/MessageRouter.h"
#include "scripting/LuaStateFactory.h"
#include "scripting/NodeMessageFunctions.h"
#include "scripting/ScriptBinding.h"

namespace {

// Keeps tag, device and node messages in order of arrival, each as one line of kind, level, source
// and text, so a whole exchange compares with a single vector. The object pointer is not recorded.
class RecordingRouter : public qrv::IMessageRouter {
public:
    void LogTagMessage(const std::string& text, const std::string& level, const std::string& source,
                       qrv::TTeg*) override {
        Lines.push_back("tag " + level + " " + source + " " + text);
    }
    void LogDeviceMessage(const std::string& text, const std::string& level, const std::string& source,
                          qrv::INodeDevice*) override {
        Lines.push_back("device " + level + " " + source + " " + text);
    }
    void LogNodeMessage(const std::string& text, const std::string& level, const std::string& source,
                        qrv::TCommNode*) override {
        Lines.push_back("node " + level + " " + source + " " + text);
    }
    // Server messages are dropped, so that they cannot upset the exact comparisons of Lines.
    void LogServerMessage(const std::string&, const std::string&, const std::string&) override {}
    std::vector<std::string> Lines;
};

// Takes the place of a node's thread object and counts connection calls instead of acting on a
// connection.
class CountingCommands : public qrv::TCommands {
public:
    using qrv::TCommands::TCommands;
    void OpenConnection() override { ++Opens; }
    void CloseConnection() override { ++Closes; }
    int Opens = 0, Closes = 0;
};

class ProcessFunctions : public ObjectScriptTest {
protected:
    void SetUp() override {
        L = qrv::CreateLuaState(context_);
        ASSERT_NE(L, nullptr);
        core_.Router = &router_;
    }
    void TearDown() override { qrv::CloseLuaState(L); }

    // Needs an empty stack, because results are read from index 1 to the top; both ways out empty
    // it again. Values pass through Lua's tostring, so nil and booleans have a text too: "return
    // 0, true" gives "0|true", and a chunk without results gives an empty string.
    std::string Run(const std::string& code) {
        if (luaL_loadstring(L, code.c_str()) != 0 || lua_pcall(L, 0, LUA_MULTRET, 0) != 0) {
            std::string message = std::string("error: ") + lua_tostring(L, -1);
            lua_settop(L, 0);
            return message;
        }
        std::string joined;
        for (int i = 1; i <= lua_gettop(L); ++i) {
            lua_getglobal(L, "tostring");
            lua_pushvalue(L, i);
            lua_call(L, 1, 1);
            joined += (i > 1 ? "|" : "") + std::string(lua_tostring(L, -1));
            lua_pop(L, 1);
        }
        lua_settop(L, 0);
        return joined;
    }
    // Signal 0 only asks whether the pid exists. A child that has ended but was not waited for
    // still counts as existing.
    static bool Alive(pid_t pid) { return kill(pid, 0) == 0; }
    // std::stoi throws on an "error: ..." text, so a failed chunk cannot pass for a number.
    int Number(const std::string& code) { return std::stoi(Run(code)); }

    lua_State* L = nullptr;
    RecordingRouter router_;
};

TEST_F(ProcessFunctions, StartAndEndAChild) {
    // code and p are globals because the chunks below still need p; locals would vanish with this
    // one. The child sleeps far longer than the checks take, so it cannot end by itself in
    // between.
    ASSERT_EQ(Run("code, p = server.CreateProcess('', 'sleep 30', '', 1) return code, p[1] > 0, p[2] == p[3]"),
              "0|true|true");
    const pid_t pid = Number("return p[2]");
    EXPECT_TRUE(Alive(pid));
    EXPECT_EQ(Run("return others.TerminateProcess(p)"), "");
    // A zombie would still answer signal 0, so TerminateProcess must have reaped the child by the
    // time it returns.
    EXPECT_FALSE(Alive(pid));
    EXPECT_EQ(Run("return server.TerminateProcess(p)"), "");  // once ended, nothing more
}

TEST_F(ProcessFunctions, MissingProgramGivesItsErrorCode) {
    // One case names the program by path, the other only in the command line. Both must report the
    // failure as the call's own result, 2, with zeros in the table and no Lua error.
    EXPECT_EQ(Run("local code, p = server.CreateProcess('/nonexistent/program', 'program', '') "
                  "return code, p[1], p[2], p[3]"),
              "2|0|0|0");
    EXPECT_EQ(Run("local code, p = server.CreateProcess('', 'no-such-program-here', '') return code, p[1]"), "2|0");
}

TEST_F(ProcessFunctions, FolderIsTheChildsOnly) {
    // The pid in the name keeps test runs that go on at the same time out of each other's folder.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("qrv-serial-process-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::filesystem::path before = std::filesystem::current_path();
    ASSERT_EQ(Run("code, p = server.CreateProcess('/bin/sh', 'sh -c \"pwd > here.txt\"', '" + folder.string() +
                  "') return code"),
              "0");
    // CreateProcess does not wait for the child, so the file is polled for, up to 100 times 20 ms,
    // about two seconds.
    for (int i = 0; i < 100 && !std::filesystem::exists(folder / "here.txt"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // The shell creates the file before pwd writes to it, so existence alone does not mean that
    // the line is there.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::ifstream file(folder / "here.txt");
    std::string line;
    std::getline(file, line);
    // The temporary folder may be reached through a symbolic link; canonical resolves it to the
    // form that pwd prints here.
    EXPECT_EQ(std::filesystem::path(line), std::filesystem::canonical(folder));
    EXPECT_EQ(std::filesystem::current_path(), before);
    std::filesystem::remove_all(folder);
}

TEST_F(ProcessFunctions, NumbersNotStartedHereAreLeftAlone) {
    // This child comes from a plain fork, so CreateProcess has no knowledge of it. Its pid is then
    // passed where a real result table holds the process number.
    const pid_t other = fork();
    if (other == 0) {
        // The child sleeps until a signal ends it; _exit keeps it from running the test program's
        // exit handlers.
        pause();
        _exit(0);
    }
    Run("server.TerminateProcess({1, " + std::to_string(other) + ", " + std::to_string(other) + "})");
    Run("server.TerminateProcess({999, " + std::to_string(other) + ", 0})");
    EXPECT_TRUE(Alive(other));
    kill(other, SIGKILL);
    // Reaps the killed child, so that no zombie stays behind for later tests.
    waitpid(other, nullptr, 0);
}

TEST_F(ProcessFunctions, Refusals) {
    const std::pair<const char*, const char*> cases[] = {
        {"server.CreateProcess(1, '', '')", "CreatePocess : первый аргумент должен быть строкой"},
        {"server.CreateProcess('', nil, '')", "CreatePocess : второй аргумент должен быть строкой"},
        {"others.CreateProcess('', '', {})", "CreatePocess : третий аргумент должен быть строкой"},
        {"server.TerminateProcess({1, 'x', 3})",
         "TerminateProcess Function : параметры в таблице доджны быть числовыми"},
        {"server.TerminateProcess(5)", "TerminateProcesss Function : первый аргумент должен быть table or nil"},
    };
    // The whole text is compared, so these errors must come without a chunk name or line number in
    // front. The numbers 1 and 5 show that the type itself is checked, not whether Lua could
    // convert the value.
    for (const auto& [call, message] : cases) EXPECT_EQ(Run(call), std::string("error: ") + message) << call;
}

using ProcessFunctionsDeathTest = ProcessFunctions;

TEST_F(ProcessFunctionsDeathTest, WithoutArgumentTheServerEnds) {
    // EXPECT_EXIT runs the call in a child process, since it ends the process it runs in; the
    // empty pattern accepts whatever is on stderr.
    EXPECT_EXIT(Run("server.TerminateProcess()"), ::testing::ExitedWithCode(247), "");
}

TEST_F(ProcessFunctions, MessageJoinsItsValuesForTheBoundObject) {
    const std::string number = qrv::FormatDoubleByPrecision(1.5, core_.Settings.FPPrecisionKoefficient);
    node_.NameInTree = "N1";
    Run("server.Message(1.5, true, nil, 'x')");
    EXPECT_TRUE(router_.Lines.empty());  // nothing bound
    // Bindings add up from here on: node, device, subdevice and tag are set without clearing the
    // earlier ones, and the innermost bound object becomes the source of the message.
    qrv::SetScriptNode(L, &node_);
    Run("server.Message(1.5, true, nil, 'x')");
    qrv::SetScriptDevice(L, &device_);
    Run("server.Message('d')");
    qrv::SetScriptSubDevice(L, &subdevice_);
    Run("server.Message('s')");
    tag_.FullName = u"N1.D1.S1.T1";
    qrv::SetScriptTag(L, &tag_);
    Run("server.Message('t')");
    EXPECT_EQ(router_.Lines, (std::vector<std::string>{"node script N1 " + number + "truenilx",
                                                        "device script N1.D1 d", "device script N1.D1.S1 s",
                                                        "tag script N1.D1.S1.T1 t"}));
    // A table is no error: its address text is logged and the chunk goes on to return 1.
    EXPECT_EQ(Run("server.Message({}) return 1"), "1");
    EXPECT_NE(router_.Lines.back().find("table: 0x"), std::string::npos);
}

TEST_F(ProcessFunctions, DeviceScriptMessages) {
    node_.NameInTree = "N1";
    // Without a device the message is dropped, so only the second call leaves a line.
    qrv::LogDeviceScriptMessage(nullptr, "lost");
    qrv::LogDeviceScriptMessage(&device_, "from the plug-in");
    EXPECT_EQ(router_.Lines, std::vector<std::string>{"device script N1.D1 from the plug-in"});
}

TEST_F(ProcessFunctions, ConnectionFunctions) {
    // Constructing the object over node_ is all that links the two here; the script functions then
    // reach it through the bound node.
    CountingCommands thread(core_, 0, &node_);
    EXPECT_EQ(Run("server.OpenConnection()"), "error: OpenConnection : функция доджна быть вызвана на уровне узла");
    qrv::SetScriptNode(L, &node_);
    EXPECT_EQ(Run("server.OpenConnection() server.CloseConnection() server.CloseConnection()"), "");
    EXPECT_EQ(thread.Opens, 1);
    EXPECT_EQ(thread.Closes, 2);
    // With a tag bound, IsProtocolTag decides: 1 is refused even though the node is still bound, 0
    // is let through.
    tag_.IsProtocolTag = 1;
    qrv::SetScriptTag(L, &tag_);
    EXPECT_EQ(Run("server.CloseConnection()"),
              "error: CloseConnection : функция доджна быть вызвана на уровне тега SERVER_ONLY");
    tag_.IsProtocolTag = 0;
    EXPECT_EQ(Run("server.OpenConnection()"), "");
    EXPECT_EQ(thread.Opens, 2);
}

}  // namespace
