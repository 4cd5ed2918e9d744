#include "ElementLists.h"

#include "core/SplitText.h"

namespace qrv::siemens {

std::string ElementRecord(const std::vector<std::string>& pieces) {
    std::string record;
    for (const auto& p : pieces) record += p + kPieceEnd;
    return record;
}

std::vector<std::string> ElementPieces(const std::string& record) { return SplitTextToList(record, kPieceEnd); }

}  // namespace qrv::siemens
