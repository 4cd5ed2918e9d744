#pragma once
// TEditorsContext: what the script editors keep for the program run (each
// kind's last window bounds, maximized state, search settings and help
// topic) and the services they use. Nothing of it is saved; tests make a
// fresh one.
#include <cstdint>
#include <string>

#include "config/WindowSettings.h"
#include "editors/core/EditorKind.h"
#include "editors/core/SearchState.h"

namespace qrv {
class TScriptContext;
}
namespace qrv::config {
class ObjectTree;
class TextTranslator;
}  // namespace qrv::config
namespace qrv::app {
class IMessageBoxes;
class IHelpViewer;
}  // namespace qrv::app

namespace qrv::editors {

// -1 until the first window of the kind has closed.
struct TEditorBounds {
    int32_t Left = -1;
    int32_t Top = -1;
    int32_t Width = -1;
    int32_t Height = -1;
};

struct TEditorUnitState {
    TEditorBounds EditorBounds;
    bool Maximized = false;
    EditorSearchState Search;
    // The topic F1 opens while the function tree has the focus.
    std::string CurrentHelpTopic;
};

class TEditorsContext {
public:
    TEditorsContext(TScriptContext& scripts, const config::TextTranslator& translator, app::IMessageBoxes& boxes)
        : Scripts(scripts), Translator(translator), Boxes(boxes) {}
    TEditorsContext(const TEditorsContext&) = delete;
    TEditorsContext& operator=(const TEditorsContext&) = delete;

    TScriptContext& Scripts;
    const config::TextTranslator& Translator;
    app::IMessageBoxes& Boxes;
    // The main window's help entry; null: F1 says help cannot be shown.
    app::IHelpViewer* Help = nullptr;
    // The configuration the program editor's tag tree shows (the main
    // window's tree); null shows no tags.
    const config::ObjectTree* TagSource = nullptr;
    // The fonts of server.cfg (the scripts font, the tree font).
    config::InterfaceFonts Fonts;

    TEditorUnitState Program;
    TEditorUnitState Conversion;

    TEditorUnitState& Unit(TEditorKind kind) { return kind == TEditorKind::Program ? Program : Conversion; }
    std::string T(const char* literal) const;
};

}  // namespace qrv::editors
