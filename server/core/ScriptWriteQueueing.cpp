/*
 * Queues a script's write under WriteTagsLock; a tag without a node is dropped, as the lock is
 * reached through it.
 */
#include "core/ScriptWriteQueueing.h"

#include <utility>

#include "core/CommNode.h"
#include "core/CoreContext.h"
#include "core/TagWriteQueueing.h"
#include "core/Teg.h"

namespace qrv {

void SetWriteTags(TTeg& tag, TWriteEntry entry) {
    if (!tag.Node) return;
    win::CriticalSectionLock lock(tag.Node->Context.WriteTagsLock);
    QueueTagWrite(tag, std::move(entry));
}

}  // namespace qrv
