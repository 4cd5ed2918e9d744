// qrvdemoproject: turns the demo project, readable JSON in the repository,
// into a project file and makes it the start configuration.
//   qrvdemoproject <project.json> <data folder> [Key=Value ...]
// Each element is an object whose string members are its Name=Value lines,
// in order; "children" holds its child elements; a script ("SourceCodeScript",
// "SourceCodeRead", "SourceCodeWrite") given as an array of lines is joined
// and stored encoded. Key=Value arguments set
// lines of the Main element. Writes SERVERCFG/demo.qxp and the pointer.
#include <cjson/cJSON.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "config/ConfigContext.h"
#include "config/ProjectFile.h"
#include "config/ScriptTextCodec.h"

namespace {

// The context needs a translator; this one hands each literal back unchanged.
class TPlainTranslator : public qrv::config::TextTranslator {
public:
    std::string TranslateText(std::string_view literal) const override { return std::string(literal); }
};

// Nothing of a window exists here; a message goes to stderr.
class TNoWindow : public qrv::config::MainWindowCalls {
public:
    void ShowServerMessage(const std::string& text) override { std::cerr << text << "\n"; }
    void ShowMessageBox(const std::string& text) override { std::cerr << text << "\n"; }
    void ProcessAppMessages() override {}
    void ShowEditControls() override {}
    void HideEditControls() override {}
    void ForgetSelection() override {}
    void ForgetShownElement() override {}
    void ResetSelectionCache() override {}
};

bool IsScriptKey(const std::string& name) {
    return name == "SourceCodeScript" || name == "SourceCodeRead" || name == "SourceCodeWrite";
}

// Adds the element under parent and then its children by recursion, depth first. On failure the
// nodes made so far stay in the tree; main then ends before it writes a file.
bool AddElement(qrv::config::ObjectTree& tree, qrv::config::TreeNode* parent, const cJSON* element,
                std::string& error) {
    if (!cJSON_IsObject(element)) {
        error = "an element is not an object";
        return false;
    }
    qrv::config::TreeNode* node = tree.AddChild(parent);
    const cJSON* children = nullptr;
    for (const cJSON* member = element->child; member; member = member->next) {
        const std::string name = member->string ? member->string : "";
        if (name == "children") {
            // Only remembered here, so the element's own lines are complete before a child is
            // added, wherever "children" stands in the object. If it is given twice, the last one
            // counts.
            children = member;
        } else if (cJSON_IsString(member)) {
            // A script given as one string also ends here and is stored as it stands, without
            // encoding.
            node->Properties().AddLine(name + "=" + member->valuestring);
        } else if (IsScriptKey(name) && cJSON_IsArray(member)) {
            std::string script;
            for (const cJSON* line = member->child; line; line = line->next) {
                if (!cJSON_IsString(line)) {
                    error = "a script line is not a string";
                    return false;
                }
                // Each line gets its own line end, the last one too: ["a", "b"] becomes
                // "a\r\nb\r\n" before it is encoded.
                script += std::string(line->valuestring) + "\r\n";
            }
            node->Properties().AddLine(name + "=" + qrv::config::EncodeScriptText(script));
        } else {
            // Numbers, booleans, nulls and nested objects are refused, so a numeric setting must
            // be written as a string in the JSON.
            error = "member " + name + " is neither a text nor a script";
            return false;
        }
    }
    if (children) {
        if (!cJSON_IsArray(children)) {
            error = "children is not an array";
            return false;
        }
        for (const cJSON* child = children->child; child; child = child->next)
            if (!AddElement(tree, node, child, error)) return false;
    }
    return true;
}

}  // namespace

// Returns 2 for wrong arguments, 1 for a failure with the input or the output, and 0 when both
// files are written. The settings are checked before anything is written, so a bad one leaves the
// data folder as it was.
int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: qrvdemoproject <project.json> <data folder> [Key=Value ...]\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // Catches a file that could not be opened. An empty file passes here and is refused below as
    // no JSON.
    if (!in) {
        std::cerr << "qrvdemoproject: cannot read " << argv[1] << "\n";
        return 1;
    }
    // Frees the whole parsed tree on every return; the children are only reached through the root.
    std::unique_ptr<cJSON, decltype(&cJSON_Delete)> root(cJSON_Parse(text.str().c_str()), cJSON_Delete);
    if (!root) {
        std::cerr << "qrvdemoproject: " << argv[1] << " is no JSON\n";
        return 1;
    }
    TPlainTranslator translator;
    TNoWindow window;
    qrv::config::ConfigContext context(translator, window);
    std::string error;
    // With no parent the JSON's root becomes the tree's first element, which GetFirst returns
    // below for the settings.
    if (!AddElement(context.MainTree, nullptr, root.get(), error)) {
        std::cerr << "qrvdemoproject: " << error << "\n";
        return 1;
    }
    qrv::config::TreeNode* main = context.MainTree.GetFirst();
    for (int i = 3; i < argc; ++i) {
        const std::string setting = argv[i];
        const size_t equals = setting.find('=');
        // Split at the first '=', so "Key=a=b" sets Key to "a=b"; an empty key is refused, an
        // empty value is not.
        if (equals == std::string::npos || equals == 0) {
            std::cerr << "qrvdemoproject: " << setting << " is no Key=Value\n";
            return 2;
        }
        main->Properties().SetValue(setting.substr(0, equals), setting.substr(equals + 1));
    }
    const std::filesystem::path folder = std::filesystem::path(argv[2]) / "SERVERCFG";
    std::error_code made;
    // The error code keeps this call from throwing and is not looked at: a folder that could not
    // be made shows when the save fails.
    std::filesystem::create_directories(folder, made);
    if (!qrv::config::SaveConfigFile(context, (folder / "demo.qxp").string())) {
        std::cerr << "qrvdemoproject: cannot write " << (folder / "demo.qxp").string() << "\n";
        return 1;
    }
    // Written after the project, so that a failed save does not leave a new pointer to it. The
    // content is the bare file name without a line end.
    std::ofstream pointer(folder / "__startconfigqxp__", std::ios::binary | std::ios::trunc);
    pointer << "demo.qxp";
    // Closing flushes the buffer, so the test below also sees a write that fails only then.
    pointer.close();
    if (!pointer) {
        std::cerr << "qrvdemoproject: cannot write the start configuration pointer\n";
        return 1;
    }
    return 0;
}
