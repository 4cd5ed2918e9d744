/*
 * Reads a server's data sets and report control blocks into two tables and marks the tree's tags
 * from them. Structured data set members are expanded to their leaves, written as reference[FC],
 * because Mark looks each tag up by exactly that text. TMemberIndex turns the tables round, from
 * member text to sets, positions and reporting blocks. Both tables have to be read before
 * AnnotateDataSetMembership is called and kept until it returns.
 */
#include "IecDataSets.h"

#include <cstdio>
#include <unordered_map>

#include "IecNames.h"
#include "ImportTreeDepth.h"

namespace qrv::iecimport {

// What the client leaves out is told as the import trees tell it.
static_assert(iec61850::kMaxTypeNesting == util::kMaxImportTreeDepth);

namespace {

using iec61850::AcsiClass;
using iec61850::IedError;
using iec61850::MmsType;
using util::TImportNode;

bool Connected(const iec61850::IIedConnection& connection) {
    if (connection.State() == iec61850::kIedStateConnected) return true;
    std::puts("Not connected");
    return false;
}

bool IsComposite(MmsType type) { return type == MmsType::Array || type == MmsType::Structure; }

// The first "$" turned into ".".
std::string DotFirstDollar(std::string reference) {
    const size_t dollar = reference.find('$');
    if (dollar != std::string::npos) reference[dollar] = '.';
    return reference;
}

void Append(std::string& list, const std::string& separator, const std::string& text) {
    if (!list.empty()) list += separator;
    list += text;
}

struct TMembership {
    std::string ds, dsn, rcb;
};

// Where each member text stands: its data sets and positions in table
// order, and for each data set the blocks that report it.
class TMemberIndex {
public:
    TMemberIndex(const std::vector<TDataSetEntry>& sets, const std::vector<TReportBlockEntry>& blocks) : sets_(sets) {
        for (size_t s = 0; s < sets.size(); ++s) {
            // A member may stand in several sets, or twice in one, so each text keeps a list of
            // places, in table order.
            for (size_t j = 0; j < sets[s].members.size(); ++j) places_[sets[s].members[j]].push_back({s, j});
            std::string reporting;
            // Only the block's first data set reference counts. Its first "$" becomes ".", so
            // "LD0/LLN0$ds1" matches the set named "LD0/LLN0.ds1".
            for (const auto& b : blocks)
                if (!b.dataSets.empty() && DotFirstDollar(b.dataSets.front()) == sets[s].name)
                    Append(reporting, ",", b.name);
            blocks_.push_back(std::move(reporting));
        }
    }

    // A member at position 2 of set A, reported by R1 and R2, and at position 0 of set B, reported
    // by R3, gives ds "A,B", dsn "2,0" and rcb "R1,R2{:}R3". Positions count from 0. A set without
    // blocks adds nothing to rcb, and an unknown key gives three empty texts.
    TMembership Of(const std::string& key) const {
        TMembership m;
        const auto found = places_.find(key);
        if (found == places_.end()) return m;
        for (const auto& [set, position] : found->second) {
            if (!blocks_[set].empty()) Append(m.rcb, "{:}", blocks_[set]);
            Append(m.ds, ",", sets_[set].name);
            Append(m.dsn, ",", std::to_string(position));
        }
        return m;
    }

private:
    // Held by reference, so the data set table must neither change nor go away while the index is
    // in use.
    const std::vector<TDataSetEntry>& sets_;
    std::unordered_map<std::string, std::vector<std::pair<size_t, size_t>>> places_;
    std::vector<std::string> blocks_;
};

void Mark(util::TImportTree& tree, TImportNode* first, const TMemberIndex& index) {
    for (TImportNode* top = first; top; top = top->NextSibling())
        util::ForEachInSubtree(top, [&](TImportNode* node) {
            const std::string fc = util::NodeValue(node, "FC");
            if (fc.empty() || util::NodeCategory(node) != "Tag") return;
            const TMembership m = index.Of(util::NodeValue(node, "FullNameInServer") + "[" + fc + "]");
            // Empty values write no line; a missing DSN later marks the row as no data set member.
            // Lines are appended, not replaced, so marking the same tree twice would repeat them.
            for (const auto& [key, value] : {std::pair{"DS", m.ds}, {"DSN", m.dsn}, {"RCB", m.rcb}})
                if (!value.empty()) node->Record()->lines.push_back(std::string(key) + "=" + value);
            tree.NodeChanged(node);
        });
}

}  // namespace

int TIecDataSets::ReadDataSetTable(iec61850::IIedConnection& connection, const TDeviceLister& devices) {
    // Emptied before the connection check, so a result of -1 leaves no entries of an earlier
    // server.
    dataSets_.clear();
    leftOut_.clear();
    if (!Connected(connection)) return -1;
    IedError error;
    for (const auto& device : devices(connection)) {
        for (const auto& node : connection.GetLogicalDeviceDirectory(error, device)) {
            const std::string reference = device + "/" + node;
            for (const auto& name : connection.GetLogicalNodeDirectory(error, reference, AcsiClass::DataSet)) {
                const std::string dataSet = reference + "." + name;
                dataSets_.push_back({dataSet, ListDataSetMembers(connection, dataSet)});
            }
        }
    }
    return 1;
}

std::vector<std::string> TIecDataSets::ListDataSetMembers(iec61850::IIedConnection& connection,
                                                          const std::string& dataSet) {
    std::vector<std::string> members;
    IedError error;
    for (const auto& member : connection.GetDataSetDirectory(error, dataSet, nullptr)) {
        // "LD0/MMXU1.TotW[MX]" is split into the reference "LD0/MMXU1.TotW" and the constraint
        // text "MX", which the client calls take separately.
        const size_t open = member.find('[');
        const size_t close = open == std::string::npos ? open : member.find(']', open);
        const bool bracketed = close != std::string::npos;
        const std::string fcText = bracketed ? member.substr(open + 1, close - open - 1) : member;
        const std::string reference = bracketed ? member.substr(0, open) : member;
        const int fc = iec61850::FunctionalConstraintFromText(fcText);
        const auto value = connection.ReadObject(error, reference, fc);
        // A member that cannot be read or is a plain value keeps its own text and its single
        // position.
        if (!value || !IsComposite(value->Type())) {
            members.push_back(member);
            continue;
        }
        const auto desc = connection.GetVariableDescription(error, reference, fc);
        if (!desc) {
            members.push_back(member);
            continue;
        }
        // The walk starts at the components because the reference already names the variable
        // itself.
        for (const auto& component : desc->components)
            ExpandMemberDescription(component, reference, fc, members, member);
    }
    return members;
}

// A structure "mag" with the leaf "f", under the prefix "LD0/MMXU1.TotW" and the constraint MX,
// adds "LD0/MMXU1.TotW.mag.f[MX]". A composite without components adds nothing.
void TIecDataSets::ExpandMemberDescription(const iec61850::MmsVariableDescription& desc, const std::string& prefix, int fc,
                                           std::vector<std::string>& members, const std::string& member) {
    // The server's description walked with a stack of our own, leaves in
    // order.
    std::vector<std::pair<const iec61850::MmsVariableDescription*, std::string>> due{{&desc, prefix}};
    while (!due.empty()) {
        // The entry is moved out before pop_back destroys it; the pushes below may also reallocate
        // the stack.
        auto [current, above] = std::move(due.back());
        due.pop_back();
        const std::string name = above + "." + current->name;
        if (!IsComposite(current->type)) {
            members.push_back(name + "[" + FcName(fc) + "]");
            continue;
        }
        if (current->beyondNesting && leftOut_.empty()) leftOut_ = member;
        // Pushed last to first, so the first component is on top and is expanded next. The order
        // matters: a leaf's index in members becomes its DSN.
        for (auto c = current->components.rbegin(); c != current->components.rend(); ++c) due.emplace_back(&*c, name);
    }
}

int TIecDataSets::ReadReportBlockTable(iec61850::IIedConnection& connection, const TDeviceLister& devices) {
    blocks_.clear();
    if (!Connected(connection)) return -1;
    IedError error;
    for (const auto& device : devices(connection)) {
        for (const auto& node : connection.GetLogicalDeviceDirectory(error, device)) {
            const std::string reference = device + "/" + node;
            // Each logical node gives its unbuffered blocks first, then its buffered ones, named
            // like "LD0/LLN0.RP.rcb1". This order carries over to the RCB text of the tags.
            for (const auto& [acsiClass, fc] : {std::pair{AcsiClass::UnbufferedReportControlBlock, ".RP."},
                                                {AcsiClass::BufferedReportControlBlock, ".BR."}}) {
                for (const auto& name : connection.GetLogicalNodeDirectory(error, reference, acsiClass)) {
                    TReportBlockEntry entry{reference + fc + name, {}};
                    // A block whose values cannot be read stays in the table with no data set, and
                    // TMemberIndex then passes over it.
                    if (const auto values = connection.GetRcbValues(error, entry.name))
                        entry.dataSets.push_back(values->dataSetReference);
                    blocks_.push_back(std::move(entry));
                }
            }
        }
    }
    return 1;
}

void TIecDataSets::AnnotateDataSetMembership(util::TImportTree& tree, TImportNode* first) const {
    Mark(tree, first, TMemberIndex(dataSets_, blocks_));
}

void TIecDataSets::Clear() {
    dataSets_.clear();
    blocks_.clear();
    leftOut_.clear();
}

}  // namespace qrv::iecimport
