#pragma once
// The data sets and report control blocks of an IEC 61850 server (the
// second and third passes of the browse), and the marking of every tag
// with the data sets that hold it, its positions in them and the blocks
// that report them.
#include <functional>
#include <string>
#include <vector>

#include "ImportTree.h"
#include "iec61850/IedConnection.h"

namespace qrv::iecimport {

struct TDataSetEntry {
    std::string name;  // LD/LN.DS
    std::vector<std::string> members;  // reference[FC], structures expanded to their leaves
};

struct TReportBlockEntry {
    std::string name;  // LD/LN.RP.name or LD/LN.BR.name
    std::vector<std::string> dataSets;  // the block's data set reference, when it could be read
};

// The logical devices of the server, as each pass reads them.
using TDeviceLister = std::function<std::vector<std::string>(iec61850::IIedConnection&)>;

class TIecDataSets {
public:
    // 1, or -1 when not connected ("Not connected" on the standard output).
    int ReadDataSetTable(iec61850::IIedConnection& connection, const TDeviceLister& devices);
    int ReadReportBlockTable(iec61850::IIedConnection& connection, const TDeviceLister& devices);
    std::vector<std::string> ListDataSetMembers(iec61850::IIedConnection& connection, const std::string& dataSet);
    // The leaves of the description; a part the server described deeper
    // than the client reads has none, and `member` is kept as LeftOut.
    void ExpandMemberDescription(const iec61850::MmsVariableDescription& desc, const std::string& prefix, int fc,
                                 std::vector<std::string>& members, const std::string& member);
    // Gives every tag from the node on (its following siblings and
    // everything below them) its DS, DSN and RCB lines.
    void AnnotateDataSetMembership(util::TImportTree& tree, util::TImportNode* first) const;
    void Clear();

    const std::vector<TDataSetEntry>& DataSets() const { return dataSets_; }
    const std::vector<TReportBlockEntry>& ReportBlocks() const { return blocks_; }
    // The first data-set member whose type was described deeper than the
    // client reads, so that its leaves below are not known; empty when none.
    const std::string& LeftOut() const { return leftOut_; }

private:
    std::vector<TDataSetEntry> dataSets_;
    std::vector<TReportBlockEntry> blocks_;
    std::string leftOut_;
};

}  // namespace qrv::iecimport
