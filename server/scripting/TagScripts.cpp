/*
 * Runs a tag's read and write scripts for an event and takes care of the history step that belongs
 * to a reading or write. Each script has its own Lua state, made when first needed, and its own
 * lock, held during the run. The two runners decide whether the script runs; Run then binds the
 * state to the tag, picks the event's texts and has the script loaded and called. History is
 * stored directly where the script is switched off, empty or barred after a failure, and otherwise
 * only once the event function was called.
 */
#include "scripting/TagScripts.h"

#include "core/BaseDevice.h"
#include "core/Teg.h"
#include "scripting/ScriptBinding.h"
#include "scripting/ScriptContext.h"
#include "win/TextCodec.h"

namespace qrv {

namespace {

constexpr TScriptLoadTexts kReadLoad = {"Script initialization(Read)", "LUA at panic (Script initialization read)"};
constexpr TScriptLoadTexts kWriteLoad = {"Script initialization(Write)",
                                         "LUA at panic (Script initialization(Write))"};

constexpr TScriptEventTexts kReadInit = {"OnInit", "OnInit(Read)", "LUA at panic (OnInit(Read))",
                                         "Function OnInit not found:", true, "OnInit(Read)"};
constexpr TScriptEventTexts kReadClose = {"OnClose", "OnClose(Read)", "LUA at panic (OnClose(Read))",
                                          "Function OnClose not found:", true, "OnClose(Read)"};
constexpr TScriptEventTexts kRead = {"OnRead", "OnRead", "Lua at panic (OnRead)", "Function OnRead not found:",
                                     true, "OnRead"};
// OnInit of the write script keeps the step of the previous call.
constexpr TScriptEventTexts kWriteClose = {"OnClose", "OnClose(Write)", "LUA at panic (OnClose(Write))",
                                           "Function OnClose not found:", true, "OnClose(Write)"};
constexpr TScriptEventTexts kWrite = {"OnWrite", "OnWrite", "Lua at panic (OnWrite)",
                                      "Function OnWrite not found:", true, "OnWrite"};

constexpr const char* kWriteInitNotFound = "Не найдена функция OnInit";

bool IsTagEvent(int event) {
    return event == TagScriptEvent::OnInit || event == TagScriptEvent::OnClose ||
           event == TagScriptEvent::OnReadOrWrite;
}

}  // namespace

bool TTagScripts::CreateScriptStates(bool read, bool write) {
    bool made = true;
    // CreateState stands left of the && so that the write state is still attempted after the read
    // state failed. A state that exists already is kept and only bound again below.
    if (read && !Read.HasState()) made = Read.CreateState(context_) && made;
    if (write && !Write.HasState()) made = Write.CreateState(context_) && made;
    if (Read.HasState()) Bind(Read);
    if (Write.HasState()) Bind(Write);
    return made;
}

void TTagScripts::FreeScriptStates() {
    Read.FreeState();
    Write.FreeState();
}

void TTagScripts::Bind(TObjectScript& script) {
    lua_State* L = script.Lua();
    TBaseDevice* device = tag_.Device;
    script.ChunkName = win::Utf16ToUtf8(tag_.FullName);
    const bool subdevice = device && device->ParentDevice;
    SetScriptNode(L, tag_.Node);
    // A tag on a subdevice gets the top device here and its own device as the subdevice. Otherwise
    // the subdevice is set to null, which also clears one left by an earlier binding.
    SetScriptDevice(L, device ? device->TopDevice() : nullptr);
    SetScriptSubDevice(L, subdevice ? device : nullptr);
    SetScriptTag(L, &tag_);
}

std::string TTagScripts::Run(TObjectScript& script, const std::string& source, bool write, int event,
                             bool& called) {
    win::CriticalSectionLock lock(script.Lock);
    // Binding again before each run lets the script work with the tag's present node, device and
    // full name, even if the state was made earlier.
    Bind(script);
    const std::string name = win::Utf16ToUtf8(tag_.Name);
    const TScriptLoadTexts& load = write ? kWriteLoad : kReadLoad;
    if (event == TagScriptEvent::OnReadOrWrite)
        return script.LoadAndCall(source, load, write ? kWrite : kRead, name, called);
    if (event == TagScriptEvent::OnClose)
        return script.LoadAndCall(source, load, write ? kWriteClose : kReadClose, name, called);
    if (!write) return script.LoadAndCall(source, load, kReadInit, name, called);
    // Unlike the constant tables, this one needs a text translated at run time. It keeps only a
    // pointer into notFound, so that string must live until LoadAndCall returns.
    const std::string notFound = context_.Core.Texts.TranslateTextUtf8(kWriteInitNotFound);
    const TScriptEventTexts init = {"OnInit", nullptr, "LUA at panic (OnInit(Write))", notFound.c_str(), false,
                                    "OnInit(Write)"};
    return script.LoadAndCall(source, load, init, name, called);
}

std::string TTagScripts::RunReadScript(int event) {
    const bool historyStep = event == TagScriptEvent::OnReadOrWrite;
    if (!tag_.EnableProgramAfterTagRead) {
        // With the script switched off, the reading still has to reach the history; OnInit and
        // OnClose have no such step.
        if (historyStep) tag_.StoreHistory();
        return {};
    }
    if (!Read.HasState() && !CreateScriptStates(tag_.EnableProgramAfterTagRead, tag_.EnableProgramBeforeTagWrite))
        return {};
    if (!IsTagEvent(event)) return {};
    if (tag_.SourceCodeRead.empty() || Read.Failed) {
        if (historyStep) tag_.StoreHistory();
        return {};
    }
    try {
        // Starts as false, so a run that does not get as far as calling OnRead stores no history
        // here.
        bool called = false;
        std::string error = Run(Read, tag_.SourceCodeRead, false, event, called);
        if (called && historyStep) tag_.StoreHistory();
        return error;
    } catch (...) {
        // An exception stops here and gives the same empty text as a run without an error.
        return {};
    }
}

std::string TTagScripts::RunWriteScript(int event) {
    const bool historyStep = event == TagScriptEvent::OnReadOrWrite;
    if (!tag_.EnableProgramBeforeTagWrite) {
        if (historyStep) tag_.StoreHistory();
        return {};
    }
    if (!Write.HasState() && !CreateScriptStates(tag_.EnableProgramAfterTagRead, tag_.EnableProgramBeforeTagWrite))
        return {};
    if (!IsTagEvent(event)) return {};
    // The failure mark bars only OnWrite: with Failed set, event 4 goes straight to the history
    // step, while events 0 and 3 still go on to Run.
    if (tag_.SourceCodeWrite.empty() || (Write.Failed && historyStep)) {
        if (historyStep) tag_.StoreHistory();
        return {};
    }
    try {
        bool called = false;
        std::string error = Run(Write, tag_.SourceCodeWrite, true, event, called);
        if (called && historyStep) tag_.StoreHistory();
        return error;
    } catch (...) {
        return {};
    }
}

}  // namespace qrv
