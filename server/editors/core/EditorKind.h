#pragma once
// The two script editors, the program editor of node, device and tag
// scripts and the conversion editor of import templates, are one window;
// what sets them apart is this table.
namespace qrv::editors {

enum class TEditorKind { Program, Conversion };

struct TEditorKindTraits {
    TEditorKind Kind;
    const char* ObjectName;
    int ClientWidth;
    int ClientHeight;
    const char* MessageBoxName;
    int MessageBoxHeight;
    const char* LeftPanelName;
    // The tag tree's root until the first mouse press fills it.
    const char* TagRootPlaceholder;
    // A search that finds nothing says so, keeps the selection and focuses
    // the text; otherwise it puts the caret at the top, silently.
    bool ReportsNotFound;
    // A match takes the keyboard focus to the text.
    bool FocusesMatch;
    // Enter in the find field searches downwards.
    bool EnterInFindFieldSearches;
    // The search button loads the find bar from the search state and
    // searches at once; otherwise it only opens the bar.
    bool SearchButtonSearches;
    // Ctrl+F opens the bar again while it is open.
    bool FindKeyWhileBarOpen;
    // F1 with the focus in the text opens help.
    bool HelpKeyInText;
    // The compile writes the text to SCRIPTFILES/TEMPLUA and compiles that.
    bool CompilesThroughFile;
    // An empty script opens the default conversion script.
    bool EmptyOpensDefault;
};

const TEditorKindTraits& EditorKindTraits(TEditorKind kind);

// Offered when a stored conversion script is empty; the lines keep their
// final blanks.
inline constexpr const char* kDefaultConversionScript =
    "-- convert the field of CSV File \r\n"
    "-- return error code (false if no error ) and new content \r\n"
    "function ConvertContent(Content) \r\n"
    "return false,Content \r\n"
    "end \r\n";

}  // namespace qrv::editors
