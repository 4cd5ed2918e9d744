/*
 * Maps three command names to handlers that read values out of a command, open a window through
 * IUaWindows and put the results back. Numbers travel as text and get a default when they do not
 * parse. The table captures the windows and the client by reference, so both must outlive the
 * returned profile.
 */
#include "OpcUaCommands.h"

#include <charconv>

namespace qrv::opcuaimport {
namespace {

using util::TCommandSection;
using util::TImportCommand;

constexpr TCommandSection kParameters = TCommandSection::Parameters;
constexpr TCommandSection kProperties = TCommandSection::Properties;

// The window returns nothing to test, so the options are written back whatever the operator did.
// Server, connection type, login and password are read but not replaced.
void GetOpcUaTags(TImportCommand& c, IUaWindows& windows) {
    TUaImportArgs args;
    args.csvFile = c.Text(kParameters, "CSVFile");
    args.server = c.Text(kParameters, "Property");
    // Compared exactly: "True" or "1" counts as false.
    args.extOption = c.Text(kProperties, "ExtOption") == "true";
    args.groupSize = StrToIntDef(c.Text(kProperties, "MaxGroupSizeRead"), 100);
    args.maxReferences = StrToIntDef(c.Text(kProperties, "MaxReferences"), 100);
    args.timeout = StrToIntDef(c.Text(kProperties, "Timeout"), 30);
    args.typeConnection = c.Text(kProperties, "TypeConnection");
    args.login = c.Text(kProperties, "Login");
    args.password = c.Text(kProperties, "Password");
    windows.RunOpcUaImportForm(args);
    c.Replace(kProperties, "ExtOption", args.extOption ? "true" : "false");
    c.Replace(kProperties, "MaxGroupSizeRead", std::to_string(args.groupSize));
    // One size serves both directions: a group size of 50 is stored for reading and for writing,
    // and the command's own write size is not read.
    c.Replace(kProperties, "MaxGroupSizeWrite", std::to_string(args.groupSize));
    c.Replace(kProperties, "MaxReferences", std::to_string(args.maxReferences));
    c.Replace(kProperties, "Timeout", std::to_string(args.timeout));
    c.WriteBack();
}

void GetOpcUaServer(TImportCommand& c, IUaWindows& windows) {
    // Filled by position, so the order must follow the fields of TUaServerChoice. All six are
    // strings, and a swapped pair would still compile.
    TUaServerChoice choice{c.Text(kParameters, "Property"),  c.Text(kProperties, "TypeConnection"),
                           c.Text(kProperties, "Login"),     c.Text(kProperties, "Password"),
                           c.Text(kProperties, "Certificate"), c.Text(kProperties, "PrivateKey")};
    if (windows.RunUaServerSelectDialog(choice)) {
        c.Replace(kParameters, "Property", choice.server);
        c.Replace(kProperties, "TypeConnection", choice.typeConnection);
        c.Replace(kProperties, "Password", choice.password);
        c.Replace(kProperties, "Login", choice.login);
        c.Replace(kProperties, "Certificate", choice.certificate);
        c.Replace(kProperties, "PrivateKey", choice.privateKey);
    }
    // Also runs after a cancel, with the values left as they came.
    c.WriteBack();
}

}  // namespace

int StrToIntDef(const std::string& text, int fallback) {
    const size_t start = text.find_first_not_of(' ');
    if (start == std::string::npos) return fallback;
    const char* first = text.data() + start;
    const char* last = text.data() + text.size();
    // from_chars takes a minus sign but no plus, so the plus is stepped over here.
    if (*first == '+') ++first;
    int value = 0;
    const auto [end, error] = std::from_chars(first, last, value);
    // The number must reach the end of the text: " 42" gives 42, while "42x", "42 " and a value
    // too large for int give the fallback.
    return error == std::errc() && end == last ? value : fallback;
}

util::TUtilityProfile OpcUaUtilityProfile(IUaWindows& windows, IUaClient& client) {
    util::TUtilityProfile profile;
    profile.noArgumentExit = -1;
    profile.fullChecks = true;
    profile.writeBackInReadEncoding = true;
    // The client is initialised when this callback runs, not while the profile is built.
    profile.started = [&client] { client.GlobalInit(); };
    profile.commands = {
        {"getopcuatags",
         {{kParameters, "CSVFile"},
          {kParameters, "Property"},
          {kProperties, "ExtOption"},
          {kProperties, "MaxGroupSizeRead"},
          {kProperties, "MaxReferences"},
          {kProperties, "Timeout"},
          {kProperties, "TypeConnection"},
          {kProperties, "Login"},
          {kProperties, "Password"}},
         [&windows](TImportCommand& c) { GetOpcUaTags(c, windows); }},
        {"getopcuaserver",
         {{kProperties, "TypeConnection"},
          {kProperties, "Password"},
          {kProperties, "Login"},
          {kProperties, "Certificate"},
          {kProperties, "PrivateKey"},
          {kParameters, "Property"}},
         [&windows](TImportCommand& c) { GetOpcUaServer(c, windows); }},
        {"editoptions", {}, [&windows](TImportCommand& c) { windows.RunOptionsDialog(c.Properties()); }},
    };
    return profile;
}

}  // namespace qrv::opcuaimport
