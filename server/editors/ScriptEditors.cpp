#include "editors/ScriptEditors.h"

#include <QToolButton>

#include "editors/ScriptEditorForm.h"
#include "editors/core/StoredScriptText.h"

namespace qrv::editors {

namespace {

void RestoreEditorBounds(QWidget& form, const TEditorBounds& bounds) {
    if (bounds.Left != -1) form.move(bounds.Left, bounds.Top != -1 ? bounds.Top : form.y());
    else if (bounds.Top != -1) form.move(form.x(), bounds.Top);
    form.resize(bounds.Width != -1 ? bounds.Width : form.width(), bounds.Height != -1 ? bounds.Height : form.height());
}

void SaveEditorBounds(const QWidget& form, TEditorBounds& bounds) {
    bounds = {form.x(), form.y(), form.width(), form.height()};
}

std::string RunEditor(TEditorsContext& context, TEditorKind kind, const std::string& stored,
                      const std::vector<std::string>& fields, const std::string& column) {
    TStoredScript script = ReadStoredScript(stored);
    if (script.Text.empty() && EditorKindTraits(kind).EmptyOpensDefault) script.Text = kDefaultConversionScript;
    TFORMProgramsyn form(context, kind);
    form.ScriptEditorTextIn = script.Text;
    form.ScriptEditorTextOut = script.Text;
    form.FoldStates = std::move(script.FoldStates);
    form.Fields = fields;
    form.ColumnName = column;
    TEditorBounds& bounds = context.Unit(kind).EditorBounds;
    RestoreEditorBounds(form, bounds);
    form.exec();
    SaveEditorBounds(form, bounds);
    if (!form.ControlMade() || form.tbCompile->isEnabled()) return stored;
    return WriteStoredScript(form.ScriptEditorTextOut, form.FoldStates);
}

}  // namespace

std::string EditProgramScript(TEditorsContext& context, const std::string& stored) {
    return RunEditor(context, TEditorKind::Program, stored, {}, {});
}

std::string EditConvertScript(TEditorsContext& context, const std::string& stored,
                              const std::vector<std::string>& fields, const std::string& column) {
    return RunEditor(context, TEditorKind::Conversion, stored, fields, column);
}

}  // namespace qrv::editors
