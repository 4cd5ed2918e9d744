// The install script and InstallService against a temporary unit folder and
// recording tools, and the removal of a service over systemctl.
#include <fcntl.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sstream>

#include "ServiceTools.h"
#include "core/UninstallService.h"
#include "service/ServiceInstall.h"
#include "win/Process.h"
#include "win/UniqueFd.h"

namespace qrv::service {
namespace {

namespace fs = std::filesystem;

// Runs the real install script against recording tools and a unit folder of the test's own.
// Install and Uninstall give back the printed text, and the logs of the tools show which commands
// were called and in what order.
class ServiceInstall : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip in SetUp also keeps the test body from running, so the tests below can rely on
        // user qrv reaching the temporary folder.
        if (const std::string why = testing::NoServiceUserTempReason(); !why.empty()) GTEST_SKIP() << why;
        // The script finds the recording tools and the unit folder through the environment, so
        // this has to come before any run of it.
        fake.Export();
        // User qrv must reach the program through the test's own folder.
        fs::permissions(fake.folder.Path(), fs::perms(0755));
        tools.InstallScript = QRV_INSTALL_SCRIPT;
        tools.Systemctl = fake.Path("systemctl");
        // The script refuses a program that does not exist or that user qrv cannot execute, so a
        // small one is made, open to all.
        WriteWholeFile(program, "#!/bin/sh\n");
        chmod(program.c_str(), 0755);
    }
    // The line it printed; why it failed, if it did, in `told`.
    std::string Install(const std::string& name, const std::string& display = "My Service") {
        std::ostringstream out;
        std::ostringstream reasons;
        // Both results are overwritten by the next call, so a test checks them before it installs
        // again.
        installed = InstallService(name, display, program, tools, out, reasons);
        told = reasons.str();
        return out.str();
    }
    std::string Uninstall(const std::string& name) {
        std::ostringstream out;
        // The manager is made anew from the tools on each call, so a test can change their paths
        // between two removals.
        TSystemctlServiceManager manager(tools);
        UninstallService(manager, name, out, 10);
        return out.str();
    }
    std::string Unit(const std::string& name = "MySvc") const { return ReadWholeFile(fake.Units() + "/" + name + ".service"); }

    testing::TFakeServiceTools fake;
    TServiceTools tools;
    bool installed = false;
    std::string told;
    // The blank and the percent sign are there to test the quoting in the unit. Members are
    // initialized in the order of their declaration, so the recording tools have to stand above
    // this line.
    const std::string program = fake.folder / "bin dir/qrv%svc";
    // Its initializer creates the folder, before SetUp writes the program into it.
    const bool made = fs::create_directories(fake.folder / "bin dir");
};

TEST_F(ServiceInstall, WritesTheUnitReloadsAndMakesTheUserOnce) {
    EXPECT_EQ(Install("MySvc"), "MySvc is installed.\n");
    const std::string unit = Unit();
    for (const char* line : {"Description=My Service\n", "Type=notify\n", "NotifyAccess=main\n", "User=qrv\n",
                             "Group=qrv\n", "SupplementaryGroups=dialout\n", "Environment=PROGRAMDATA=/var/lib\n",
                             "StateDirectory=Kavro\n", "SyslogIdentifier=MySvc\n", "TimeoutStopSec=60\n"})
        EXPECT_NE(unit.find(line), std::string::npos) << line << unit;
    // The specifier character is doubled inside the quotes.
    EXPECT_NE(unit.find("ExecStart=\"" + fake.folder.Path() + "/bin dir/qrv%%svc\" /RUN\n"), std::string::npos) << unit;
    // Enabling it is left to the administrator: the installer only reloads.
    EXPECT_NE(unit.find("\n[Install]\nWantedBy=multi-user.target\n"), std::string::npos) << unit;
    EXPECT_TRUE(installed);
    // The script asks for the state of systemd first and reloads after the unit is written. The
    // whole log is compared, so an added enable or start would fail here.
    EXPECT_EQ(fake.Read("systemctl.log"), "is-system-running\ndaemon-reload\n");
    EXPECT_EQ(fake.Read("useradd.log"),
              "--system --user-group --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin "
              "--groups dialout qrv\n");
    // Only the unit stays in the folder: it was written under a temporary name and renamed.
    EXPECT_EQ(std::distance(fs::directory_iterator(fake.Units()), fs::directory_iterator()), 1);

    // Installing under a name already in use replaces the unit and succeeds, here with another
    // display name.
    EXPECT_EQ(Install("MySvc", "Other"), "MySvc is installed.\n");
    EXPECT_NE(Unit().find("Description=Other\n"), std::string::npos);
    // The log is as long as after one call of useradd, so the second installation found the user
    // and did not make it again.
    EXPECT_EQ(fake.Read("useradd.log").size(), std::string("--system --user-group --no-create-home --home-dir "
                                                           "/nonexistent --shell /usr/sbin/nologin --groups dialout qrv\n")
                                                   .size());
}

TEST_F(ServiceInstall, TheUnitPassesTheVerifierOfSystemdWithoutAWord) {
    ASSERT_EQ(Install("MySvc"), "MySvc is installed.\n");
    const std::string said = fake.folder / "verify.txt";
    // Both outputs of the verifier go into one file, so an empty file means that it had no warning
    // on either.
    win::TUniqueFd output(open(said.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    win::TProcess verify;
    win::ProcessStart start{"/usr/bin/systemd-analyze", {"systemd-analyze", "verify", fake.Units() + "/MySvc.service"}, "", std::nullopt};
    start.stdoutFd = output.Get();
    start.stderrFd = output.Get();
    ASSERT_EQ(verify.Start(start), 0);
    const auto exit = verify.Wait(30000);
    // The wait gives no value if the verifier has not ended in time, so this is checked before the
    // code is read.
    ASSERT_TRUE(exit);
    EXPECT_EQ(exit->code, 0);
    EXPECT_EQ(ReadWholeFile(said), "");
}

TEST_F(ServiceInstall, ANameThatIsNoUnitNameIsRefusedBeforeAnythingIsWritten) {
    // The longest name follows from the usual limit of 255 bytes for a file name: 247 letters and
    // the 8 of ".service" make 255, so 248 are one too many. The others hold a character outside
    // the allowed set, are empty, or are the folder names "." and "..".
    for (const std::string& name : std::vector<std::string>{"../x", "", "a b", "x/y", ".", "..", "a\nb", std::string(248, 'a')}) {
        EXPECT_EQ(Install(name), "CreateService failed w/err 0x0000007b\n") << name;
        EXPECT_FALSE(installed) << name;
        EXPECT_EQ(told, "install-service: \"" + name + "\" is no service name: 1 to 247 letters, digits, ':', '_', '.' or '-'\n");
    }
    EXPECT_TRUE(fs::is_empty(fake.Units()));
    // The log does not exist, so the name was refused before systemctl was called at all.
    EXPECT_FALSE(fs::exists(fake.Path("systemctl.log")));
    // The longest name and every allowed character go through.
    EXPECT_EQ(Install(std::string(247, 'a')), std::string(247, 'a') + " is installed.\n");
    EXPECT_EQ(Install("Az09:_.-x"), "Az09:_.-x is installed.\n");
}

// What one run of the script left behind. The code stays -1 if bash could not be started or did
// not end in time.
struct TScriptRun {
    int code = -1;
    std::string out;
    std::string err;
};

// The script run by itself on the arguments, in this process's environment
// with the variables given changed.
TScriptRun RunScript(const std::string& folder, const std::vector<std::string>& arguments,
                     const win::Environment& changes = {}) {
    // The same two files are truncated by each run, so their texts are read into the result before
    // the function returns.
    const std::string outputs[] = {folder + "/install-out.txt", folder + "/install-errors.txt"};
    win::TUniqueFd outFd(::open(outputs[0].c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
    win::TUniqueFd errFd(::open(outputs[1].c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
    // The changes are made in a copy, so they reach this one script and not the test process or
    // later runs.
    win::Environment environment = win::CurrentEnvironment();
    for (const auto& [name, value] : changes) environment[name] = value;
    // The script is handed to bash as an argument, so it needs no execute right of its own. The
    // caller's arguments are appended after it.
    win::ProcessStart start{"/bin/bash", {"bash", QRV_INSTALL_SCRIPT}, "", environment};
    start.arguments.insert(start.arguments.end(), arguments.begin(), arguments.end());
    start.stdoutFd = outFd.Get();
    start.stderrFd = errFd.Get();
    win::TProcess script;
    if (script.Start(start) != 0) return {};
    const auto exit = script.Wait(30000);
    // A script still running after the wait is ended, and what it had written so far is returned
    // with code -1.
    if (!exit) script.Terminate();
    return {exit ? exit->code : -1, ReadWholeFile(outputs[0]), ReadWholeFile(outputs[1])};
}

// Its exit status and what it told on stderr.
std::pair<int, std::string> RunInstallScript(const std::string& folder, const std::string& programPath) {
    const TScriptRun run = RunScript(folder, {"MySvc", "My Service", programPath});
    return {run.code, run.err};
}

TEST_F(ServiceInstall, AProgramPathThatUserQrvOrSystemdCannotTakeIsRefusedBeforeAnythingIsWritten) {
    const std::string open = fake.folder / "open";
    fs::create_directories(open);
    // Makes a program and sets both modes explicitly, because the modes at creation depend on the
    // umask. Returns the path.
    const auto made = [&](const std::string& folder, const std::string& name, int folderMode, int fileMode) {
        fs::create_directories(folder);
        WriteWholeFile(folder + "/" + name, "#!/bin/sh\n");
        fs::permissions(folder + "/" + name, fs::perms(fileMode));
        fs::permissions(folder, fs::perms(folderMode));
        return folder + "/" + name;
    };
    const std::string plainPath = "systemd cannot start a program whose path holds";
    // The second text is what the script has to say after its own name. The table covers
    // characters that mean something in a unit's command line, the same path spelled with a double
    // slash or "..", a closed folder, a closed program and an absent one. For a closed path the
    // message names the very part that shuts qrv out.
    const struct {
        std::string path;
        std::string told;
    } cases[] = {
        {made(open, "qrv$svc", 0755, 0755), plainPath},
        {made(open, "qrv\"svc", 0755, 0755), plainPath},
        {made(open, "qrv\\svc", 0755, 0755), plainPath},
        {made(open, "qrv'svc", 0755, 0755), plainPath},
        {made(open, "qrv\tsvc", 0755, 0755), plainPath},
        {open + "//qrv$svc", plainPath},
        {open + "/../open/qrv$svc", plainPath},
        {made(fake.folder / "home", "qrvsvc", 0700, 0755),
         "user qrv cannot execute " + fake.folder / "home" + "/qrvsvc: " + fake.folder / "home" + " (mode 700) is closed to it"},
        {made(fake.folder / "group", "qrvsvc", 0750, 0755),
         "user qrv cannot execute " + fake.folder / "group" + "/qrvsvc: " + fake.folder / "group" + " (mode 750) is closed to it"},
        {made(open, "private", 0755, 0700),
         "user qrv cannot execute " + open + "/private: " + open + "/private (mode 700) is closed to it"},
        {open + "/missing", "the program " + open + "/missing does not exist"},
    };
    for (const auto& c : cases) {
        const auto [code, told] = RunInstallScript(fake.folder.Path(), c.path);
        EXPECT_EQ(code, 2) << c.path;
        EXPECT_NE(told.find("install-service: " + c.told), std::string::npos) << c.path << "\n" << told;
        // The advice on where to put the program belongs to each refusal but the one of an absent
        // program, which no other place would help. The comparison checks both directions.
        const bool found = told.find("does not exist") != std::string::npos;
        EXPECT_EQ(told.find("for example under /opt\n") != std::string::npos, !found) << c.path << "\n" << told;
    }
    // Checked after the whole table: one unit or one call of a tool in any of the cases would show
    // here.
    EXPECT_TRUE(fs::is_empty(fake.Units()));
    EXPECT_FALSE(fs::exists(fake.Path("systemctl.log")));
    EXPECT_FALSE(fs::exists(fake.Path("useradd.log")));

    // Search rights alone are enough on the way, and execute rights on the program.
    const std::string searchable = made(fake.folder / "searchable", "qrvsvc", 0711, 0711);
    // The empty second value means that the script also printed no warning.
    EXPECT_EQ(RunInstallScript(fake.folder.Path(), searchable), std::make_pair(0, std::string()));
    EXPECT_NE(Unit().find("ExecStart=\"" + searchable + "\" /RUN\n"), std::string::npos) << Unit();
}

// Each failure prints its line, tells why on stderr, installs nothing and
// is no success.
TEST_F(ServiceInstall, AnInstallationThatCannotBeDoneSaysWhyAndIsNoSuccess) {
    using TTools = testing::TFakeServiceTools;
    // Each case breaks one thing in a fresh set of tools. The line is what InstallService prints,
    // with the failing step's status as its error code where a tool failed: status 9 of useradd
    // gives 0x00000009. The last text is the script's own reason.
    const struct {
        const char* name;
        std::function<void(const TTools&)> make;
        std::string line;
        std::string why;
    } cases[] = {
        {"systemd not running", [](const TTools& t) { t.SetSystem("offline"); },
         "OpenSCManager failed w/err 0x000006ba\n",
         "install-service: systemd is not running on this machine (systemctl is-system-running: offline), so a "
         "service can be neither installed nor removed here\n"},
        {"no systemctl", [](const TTools& t) { setenv("QRV_SYSTEMCTL", t.Path("absent").c_str(), 1); },
         "OpenSCManager failed w/err 0x000006ba\n",
         "install-service: systemd is not running on this machine (systemctl is-system-running: no answer), so "
         "a service can be neither installed nor removed here\n"},
        {"no unit folder", [](const TTools& t) { setenv("QRV_UNIT_DIR", t.Path("none").c_str(), 1); },
         "OpenSCManager failed w/err 0x00000005\n", "install-service: the unit folder {} does not exist\n"},
        {"user not made", [](const TTools& t) { WriteWholeFile(t.Path("useradd"), "#!/bin/bash\nexit 9\n"); },
         "CreateService failed w/err 0x00000009\n", "install-service: user qrv cannot be made: {} ended with status 9\n"},
        {"reload failed",
         [](const TTools& t) {
             // Fails for the reload alone and answers "running" to anything else, so the script
             // gets past its first check and reaches the step under test.
             WriteWholeFile(t.Path("systemctl"), "#!/bin/bash\n[ \"$1\" = daemon-reload ] && exit 3\necho running\n");
         },
         "CreateService failed w/err 0x00000003\n", "install-service: systemctl daemon-reload failed with status 3\n"},
    };
    for (const auto& c : cases) {
        // The cases change variables of this process and overwrite tools, so each one exports a
        // new set. Otherwise the absent systemctl of one case would still fail the next.
        TTools each;
        each.Export();
        c.make(each);
        // The script tells on the program's stderr; {} stands for the path it names.
        std::string why = c.why;
        // The path is known only at run time, as each set of tools has its own folder. A text
        // without the braces is left as it is.
        if (const size_t at = why.find("{}"); at != std::string::npos)
            why.replace(at, 2, each.Path(c.name == std::string("no unit folder") ? "none" : "useradd"));
        ::testing::internal::CaptureStderr();
        // The capture works on the descriptor, which the script inherits, so its output is caught
        // as well.
        const std::string line = Install("MySvc");
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), why) << c.name;
        EXPECT_EQ(line, c.line) << c.name;
        EXPECT_FALSE(installed) << c.name;
    }
}

// Its usage on --help, and with it the bad arguments; the documented dry run
// writes the unit into a scratch folder and prints the commands it stands in
// for.
TEST_F(ServiceInstall, TheScriptTellsItsUsageAndHasADryRun) {
    const TScriptRun help = RunScript(fake.folder.Path(), {"--help"});
    EXPECT_EQ(help.code, 0);
    // Searching backwards from position 0 can match at the very start alone, so this tests a
    // prefix.
    EXPECT_EQ(help.out.rfind("Usage: install-service.sh NAME \"DISPLAY NAME\" /absolute/path/to/qrvsvc\n", 0), 0u)
        << help.out;
    EXPECT_NE(help.out.find("QRV_UNIT_DIR=/tmp/units QRV_SYSTEMCTL=echo QRV_USERADD=echo"), std::string::npos);
    // No arguments, too few of them, and an option that the script does not have.
    for (const std::vector<std::string>& arguments : {std::vector<std::string>{}, {"MySvc"}, {"--remove"}}) {
        const TScriptRun bad = RunScript(fake.folder.Path(), arguments);
        EXPECT_EQ(bad.code, 2);
        // The error line is followed by the same usage text that --help prints, here on stderr.
        EXPECT_EQ(bad.err, "install-service: bad arguments\n" + help.out);
    }

    const std::string scratch = fake.folder / "scratch";
    fs::create_directories(scratch);
    // These variables win over the ones the fixture exported. With echo in place of systemctl and
    // useradd, their commands are printed and not run.
    const TScriptRun dry = RunScript(fake.folder.Path(), {"MySvc", "My Service", program},
                                     {{"QRV_UNIT_DIR", scratch}, {"QRV_SYSTEMCTL", "echo"}, {"QRV_USERADD", "echo"},
                                      {"QRV_ID", "id"}});
    EXPECT_EQ(dry.code, 0) << dry.err;
    EXPECT_NE(ReadWholeFile(scratch + "/MySvc.service").find("Description=My Service\n"), std::string::npos);
    EXPECT_NE(dry.out.find("daemon-reload\n"), std::string::npos) << dry.out;
    // The unit went to the scratch folder and not to the one of the fixture.
    EXPECT_TRUE(fs::is_empty(fake.Units()));
}

TEST_F(ServiceInstall, RemovingAnActiveServiceStopsItAndDeletesItsUnit) {
    ASSERT_EQ(Install("MySvc"), "MySvc is installed.\n");
    // The recording systemctl now reports the service as active, which makes the removal stop it
    // first.
    fake.SetState("active");
    const std::string out = Uninstall("MySvc");
    // The beginning and the end are checked apart, because the progress text between them depends
    // on how long the stop takes.
    EXPECT_EQ(out.rfind("Stopping MySvc.", 0), 0u) << out;
    EXPECT_NE(out.find("\nMySvc is stopped.\nMySvc is removed.\n"), std::string::npos) << out;
    EXPECT_FALSE(fs::exists(fake.Units() + "/MySvc.service"));
    const std::string calls = fake.Read("systemctl.log");
    // With --no-block systemctl returns before the service has stopped, so the removal has to wait
    // for the state itself. The "--" keeps a name from being read as an option.
    EXPECT_NE(calls.find("stop --no-block -- MySvc.service\n"), std::string::npos) << calls;
    // "daemon-reload" and its line break are 14 characters, so this compares the last call:
    // systemd is reloaded after the unit is gone.
    EXPECT_EQ(calls.substr(calls.size() - 14), "daemon-reload\n");
    // The user stays.
    EXPECT_TRUE(fs::exists(fake.Path("user")));
}

TEST_F(ServiceInstall, RemovingAnInactiveServiceOnlyDeletesIt) {
    ASSERT_EQ(Install("MySvc"), "MySvc is installed.\n");
    // The whole output is compared, so a line about stopping would fail the test.
    EXPECT_EQ(Uninstall("MySvc"), "MySvc is removed.\n");
}

TEST_F(ServiceInstall, AMissingServiceOrManagerGivesTheirFailureLines) {
    // Nothing was installed in this test, so the name is valid but has no unit.
    EXPECT_EQ(Uninstall("MySvc"), "OpenService failed w/err 0x00000424\n");
    // An invalid name gets the same code as at the installation, not the one for an unknown
    // service.
    EXPECT_EQ(Uninstall("../x"), "OpenService failed w/err 0x0000007b\n");
    // Without a systemctl to run, the failure is that of the manager, and it comes ahead of the
    // one for the absent service.
    tools.Systemctl = fake.Path("absent");
    EXPECT_EQ(Uninstall("MySvc"), "OpenSCManager failed w/err 0x000006ba\n");
}

}  // namespace
}  // namespace qrv::service
