/*
 * Plays the external utility: reads the command file, records the call, then edits the JSON by
 * command name and writes it back. The records come before parsing, so they exist even when the
 * text is not valid JSON and the result is 1.
 */
#include "FakeUtility.h"

#include <unistd.h>

#include <cjson/cJSON.h>

#include <climits>
#include <fstream>
#include <iterator>

int FakeUtilityServe(const std::string& argv0, const std::string& commandFile) {
    // For /tmp/x/cmd.json this gives /tmp/x, where both records go.
    const std::string folder = commandFile.substr(0, commandFile.rfind('/'));
    char cwd[PATH_MAX] = {};
    if (!getcwd(cwd, sizeof cwd)) cwd[0] = 0;
    std::ofstream(folder + "/fakeutil.seen") << argv0 << "\n" << commandFile << "\n" << cwd << "\n";

    std::ifstream in(commandFile, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    std::ofstream(folder + "/fakeutil.received", std::ios::binary) << text;
    cJSON* root = cJSON_Parse(text.c_str());
    if (!root) return 1;
    cJSON* command = cJSON_GetObjectItem(root, "Command");
    cJSON* params = cJSON_GetObjectItem(command, "Parameters");
    cJSON* properties = cJSON_GetObjectItem(root, "Properties");
    const std::string name = cJSON_GetStringValue(cJSON_GetObjectItem(command, "Name"));
    if (name == "getopcuatags") {
        // Replacing works on a key that is already there, while Nope is added as a new one.
        cJSON_ReplaceItemInObject(properties, "Timeout", cJSON_CreateString("30"));
        cJSON_AddStringToObject(properties, "Nope", "1");
        const char* csv = cJSON_GetStringValue(cJSON_GetObjectItem(params, "CSVFile"));
        if (csv) std::ofstream(csv, std::ios::binary) << "Name;DataType;Access;Comment\r\nT1;int16;ReadWrite;x\r\n";
    } else if (name == "pick") {
        // The blanks and line break around the text let a test see how its reader treats them.
        cJSON_ReplaceItemInObject(params, "Property", cJSON_CreateString(" \tchosen one\r\n"));
    } else if (name == "drop") {
        cJSON_DeleteItemFromObject(params, "Property");
    }
    // For nocsv and same the command file stays byte for byte as it came; other names get it
    // reprinted by cJSON.
    if (name != "nocsv" && name != "same") {
        char* printed = cJSON_Print(root);
        std::ofstream(commandFile, std::ios::binary) << printed;
        cJSON_free(printed);
    }
    cJSON_Delete(root);
    return 0;
}
