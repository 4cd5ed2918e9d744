#pragma once
// The configuration file, node-set file and node lists as the data server
// prepares them for the library.
#include <memory>
#include <string>

#include "USStringList.h"

// Writes "ConfigOPCUA.xml" (nine lines, CR LF) naming the three optional
// node sets and "ServerNodeSet.xml", and "ServerNodeSet.xml" itself (the 50
// fixed lines with a byte-order mark and no closing tag). folder ends in "/".
void WriteServerFiles(const std::string& folder, int port);

// Folder and variable lists: Node1 (ns=1;i=2) below Data, Dev1 (ns=1;i=3)
// below it, and in Dev1 the tags T1 (Double, read-write, historized),
// Flag (Boolean, read-only) and Name (String, read-write).
struct NodeListsFixture {
    std::unique_ptr<USStringList> folders = std::make_unique<USStringList>();
    std::unique_ptr<USStringList> variables = std::make_unique<USStringList>();
    USStringList* folderList = nullptr;
    USStringList* variableList = nullptr;
    NodeListsFixture();
};

int FreePort();
