// Any bytes as a data-block source, answered like an operator who enters
// sizes and a DB number: parsed or refused, and the source tree built from
// whatever the lists hold, never a crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "SiemensTestSupport.h"
#include "SourceTree.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace qrv::siemens;
    TParseRunState run;
    TTypeSizeTable sizes("/nonexistent/qrvsiemensservice_datatype.cfg");
    sizes.LoadTypeSizeTable();
    test::TScriptedAsker asker;
    asker.dbAnswer = "1";
    asker.sizeAnswers = {"4", "1000000", "-3"};
    Readscl parser(run, sizes, asker);
    TElementLists lists;
    parser.ParseDataBlockSource(std::string(reinterpret_cast<const char*>(data), size), "fuzz", lists);
    TSiemensTrees trees;
    FillSourceTree(trees, lists, true);
    return 0;
}
