#pragma once
// The server's side of the OPC HDA library: the item set (one item per
// historized tag with the attributes "Data Type" and "Description"), the
// callbacks that answer from the tags' histories, the server status, and
// the registration of the HDA class under its identity. Two sets: in
// design mode browse-only (attribute callbacks, status down), in run mode
// the full one (every history callback, status up).
//
// Threads: the item-set calls come from the shell's thread and once more
// from OPCHDATHREAD as it ends; the callbacks run on the library's threads.
// The library's callbacks take no context, so they answer for the one
// serving object of the process; a second one is refused while it lives.
// They read it under a shared lock; every change of its items takes that
// lock exclusively once the callbacks that could reach the old items are
// withdrawn, so no callback reads a table being freed.
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <string>

#include "runtime/RuntimeContext.h"
#include "serving/da/ServerIdentity.h"
#include "serving/hda/HDAItemTable.h"

namespace qrv::serving {

class THDAServing {
public:
    // Throws std::logic_error while another serving object lives.
    THDAServing(TRuntimeContext& runtime, TServerIdentity& identity);
    // Takes the set down when one is defined.
    ~THDAServing();
    THDAServing(const THDAServing&) = delete;
    THDAServing& operator=(const THDAServing&) = delete;

    // The run-mode set of the current model; a set still defined goes first.
    void StartHDAServer();
    // The design-mode set of the current model; a set still defined goes
    // first.
    void DefineHDAItems();
    // Status down, history callbacks withdrawn, every item deleted, the
    // table freed and the library emptied (its clients dropped).
    void StopHDAServer();

    // Under the identity, with this program's path; with a service name
    // also the AppID's LocalService. They need no serving object.
    static void RegisterHDAServer(const TServerIdentity& identity, const std::optional<std::string>& serviceName);
    static void RemoveHDARegistration(const TServerIdentity& identity);

    TRuntimeContext& Runtime() { return runtime_; }
    const TServerIdentity& Identity() const { return identity_; }
    // Read by the callbacks under the shared lock, by the shell's thread
    // between the item-set calls.
    const THDAItemTable& Items() const { return items_; }
    // The HDATagList line of the item's name: the one at the item's index
    // when it has that name (the items were made from the list in its
    // order), else the first of that name; null when none.
    const THDATagLine* TagLineOf(HDAItemHandle item) const;

    // Runs `answer` with the serving object the callbacks answer for, under
    // the shared lock; false (without running it) when there is none.
    template <class Answer>
    static bool WithCurrent(Answer answer) {
        std::shared_lock lock(CallbackLock());
        if (!Current()) return false;
        answer(*Current());
        return true;
    }

private:
    enum class TItemSet { Design, Run };

    void DefineItemSet(TItemSet set);
    void DefineItems();
    void StopItemSet();

    // Never destroyed: a callback may run while the program ends.
    static std::shared_mutex& CallbackLock();
    static THDAServing*& Current();

    TRuntimeContext& runtime_;
    TServerIdentity& identity_;
    // One item-set call at a time.
    std::mutex setMutex_;
    bool defined_ = false;
    THDAItemTable items_;
};

}  // namespace qrv::serving
