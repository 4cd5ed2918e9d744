#pragma once
// What a program test reads back of a project the program saved.
#include <string>

#include "FieldTestSupport.h"
#include "config/ConfigContext.h"
#include "config/ProjectFile.h"
#include "support/RecordingWindow.h"

// The property lines of every element of the project file, one text; empty
// when it cannot be read.
inline std::string SavedProjectLines(const std::string& path) {
    qrv::config::testing::IdentityTranslator translator;
    TRecordingWindow window;
    qrv::config::ConfigContext project(translator, window);
    if (!qrv::config::LoadConfigFile(project, path)) return {};
    std::string lines;
    qrv::config::ObjectTree& tree = project.MainTree;
    for (qrv::config::TreeNode* n = tree.GetFirst(); n; n = tree.GetNext(n))
        for (const std::string& line : n->Properties().Lines()) lines += line + "\n";
    return lines;
}
