/*
 * Keeps one fixed row of traits for each editor kind and hands out the row asked for by reference.
 * The rows are function-local statics, so a caller may keep the reference for the rest of the run,
 * and both editors read their differences from here.
 */
#include "editors/core/EditorKind.h"

namespace qrv::editors {

const TEditorKindTraits& EditorKindTraits(TEditorKind kind) {
    // Filled by position, so the values must stand in the order of the struct's fields. The labels
    // in comments are not checked: two neighbouring flags swapped by mistake still compile.
    static const TEditorKindTraits kProgram{TEditorKind::Program,
                                            "FORMProgramsyn",
                                            962,
                                            638,
                                            "grbMessage",
                                            41,
                                            "pnlPrgLeft",
                                            "Теги",
                                            /*ReportsNotFound=*/true,
                                            /*FocusesMatch=*/true,
                                            /*EnterInFindFieldSearches=*/true,
                                            /*SearchButtonSearches=*/false,
                                            /*FindKeyWhileBarOpen=*/true,
                                            /*HelpKeyInText=*/true,
                                            /*CompilesThroughFile=*/false,
                                            /*EmptyOpensDefault=*/false};
    // Here the search button starts the search and Enter in the find field does not, the reverse
    // of the program row.
    static const TEditorKindTraits kConversion{TEditorKind::Conversion,
                                               "FORMScript",
                                               962,
                                               547,
                                               "GroupBox4",
                                               43,
                                               "pnlLeft",
                                               "Поле CSV файла",
                                               /*ReportsNotFound=*/false,
                                               /*FocusesMatch=*/false,
                                               /*EnterInFindFieldSearches=*/false,
                                               /*SearchButtonSearches=*/true,
                                               /*FindKeyWhileBarOpen=*/false,
                                               /*HelpKeyInText=*/false,
                                               /*CompilesThroughFile=*/true,
                                               /*EmptyOpensDefault=*/true};
    // Any kind other than Program gets the conversion row, so a third kind would need its own
    // branch.
    return kind == TEditorKind::Program ? kProgram : kConversion;
}

}  // namespace qrv::editors
