#pragma once
// Everything the tool keeps of the protocol being edited, in one object:
// the tree with its records, the five package texts, the connection
// defaults, the undo ring and the template-attribute list, with the
// program's translation and message port. Tests make a fresh one.
#include <cstdint>

#include "config/PackageEntryLimit.h"
#include "config/TemplateFieldList.h"
#include "model/DescriptionPages.h"
#include "model/ProgramServices.h"
#include "model/ProtocolConnectionDefaults.h"
#include "model/ProtocolTree.h"
#include "package/ProtocolUndo.h"

namespace qrv::drivercraft {

struct ProtocolDocument {
    explicit ProtocolDocument(ProgramServices services) : Services(services) {}
    ProtocolDocument(const ProtocolDocument&) = delete;
    ProtocolDocument& operator=(const ProtocolDocument&) = delete;

    ProgramServices Services;
    ProtocolTree Tree;
    PackageTexts Pages;
    ProtocolConnectionDefaults ConnectionDefaults;
    ProtocolUndoRing Undo;
    config::TemplateFieldList TemplateAttributes;
    // No package entry larger than this is written or read (the server reads
    // none larger either).
    uint64_t MaxPackageEntryBytes = config::kMaxPackageEntryBytes;
};

}  // namespace qrv::drivercraft
