#pragma once
// The two scripts of a tag and their event runners: the read script
// (OnInit, OnRead, OnClose) runs after each reading, the write script
// (OnInit, OnWrite, OnClose) before each write; each is followed by the
// tag's history step. A failed read script never runs again in that run; a
// failed write script still runs OnInit and OnClose. The owner keeps one per
// tag and frees it with the tag.
#include <string>

#include "scripting/ObjectScript.h"

namespace qrv {

class TTeg;
class TScriptContext;

// Event codes of tag scripts.
namespace TagScriptEvent {
inline constexpr int OnInit = 0;
inline constexpr int OnClose = 3;
inline constexpr int OnReadOrWrite = 4;  // OnRead or OnWrite
}  // namespace TagScriptEvent

class TTagScripts {
public:
    TTagScripts(TScriptContext& context, TTeg& tag) : context_(context), tag_(tag) {}

    // The error text (UTF-8), empty when nothing failed or nothing ran. Run on the
    // node thread of the tag's node, each holding its script's lock.
    std::string RunReadScript(int event);
    std::string RunWriteScript(int event);

    // Makes the missing states that are asked for; false when one cannot be
    // made.
    bool CreateScriptStates(bool read, bool write);
    void FreeScriptStates();

    TObjectScript Read;
    TObjectScript Write;

private:
    // Node, the tag's device split into parent device and subdevice, and
    // the tag.
    void Bind(TObjectScript& script);
    std::string Run(TObjectScript& script, const std::string& source, bool write, int event, bool& called);

    TScriptContext& context_;
    TTeg& tag_;
};

}  // namespace qrv
