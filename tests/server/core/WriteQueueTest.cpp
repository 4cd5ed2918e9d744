/*
 * Exercises the queue of pending tag writes by itself, with no driver, device or plug-in. The
 * queue holds one entry per tag in order of arrival and finds a tag's entry through an index, so
 * the tests check that entries and index stay in step through replacing, removing, moving and
 * clearing. A second group of checks covers who may replace whom when a script and another writer
 * want the same tag.
 */
#include "core/WriteQueue.h"

#include <gtest/gtest.h>

#include <string>

using namespace qrv;

namespace {

// Tags are only compared as pointers here.
TTeg* TagAt(uintptr_t n) { return reinterpret_cast<TTeg*>(n * 16); }

// Fields not set here keep their defaults; tests that depend on the stamp or the writer set those
// themselves.
TWriteEntry Entry(uintptr_t tag, const std::string& value) {
    TWriteEntry entry;
    entry.Tag = TagAt(tag);
    entry.ValueText = value;
    return entry;
}

}  // namespace

TEST(WriteQueue, LatestValueForATagWinsAndKeepsItsPlace) {
    TWriteQueue queue;
    TWriteEntry first = Entry(1, "10");
    // Both writes of tag 1 come from a script, so the later one is allowed to replace the earlier.
    first.FromScript = true;
    queue.AddOrReplace(first);
    queue.AddOrReplace(Entry(2, "20"));
    TWriteEntry stamped = Entry(1, "11");
    stamped.Stamped = true;
    stamped.Quality = 24;
    stamped.TimeStamp = win::FILETIME{1000, 30000000};
    stamped.FromScript = true;
    queue.AddOrReplace(stamped);

    ASSERT_EQ(queue.Size(), 2u);
    // The replaced entry stays first, ahead of tag 2, and takes over the whole new entry, stamp
    // included.
    EXPECT_EQ(queue[0].Tag, TagAt(1));
    EXPECT_EQ(queue[0].ValueText, "11");
    EXPECT_TRUE(queue[0].Stamped);
    EXPECT_EQ(queue[0].Quality, 24);
    EXPECT_EQ(queue[0].TimeStamp.dwHighDateTime, 30000000u);
    EXPECT_EQ(queue[0].TimeStamp.dwLowDateTime, 1000u);
    EXPECT_TRUE(queue[0].FromScript);
    EXPECT_EQ(queue[1].ValueText, "20");
}

// A client's (or the operator's) pending write is never displaced by a
// script's: a script device's script reports every poll through writes of
// its tags, and the client's write would be lost.
TEST(WriteQueue, AScriptsWriteNeverDisplacesAPendingWriteOfAnotherWriter) {
    struct TCase {
        bool pendingFromScript;
        bool newFromScript;
        bool newWins;
    };
    // Only the last case keeps the pending entry: it came from another writer and the new one
    // comes from a script.
    for (const TCase& c : {TCase{false, false, true}, TCase{true, true, true}, TCase{true, false, true},
                           TCase{false, true, false}}) {
        SCOPED_TRACE(std::string("pending from a script: ") + (c.pendingFromScript ? "yes" : "no") +
                     ", new from a script: " + (c.newFromScript ? "yes" : "no"));
        TWriteQueue queue;
        TWriteEntry pending = Entry(1, "pending");
        pending.FromScript = c.pendingFromScript;
        TWriteEntry later = Entry(1, "new");
        later.FromScript = c.newFromScript;
        queue.AddOrReplace(pending);
        queue.AddOrReplace(later);
        ASSERT_EQ(queue.Size(), 1u);
        EXPECT_EQ(queue[0].ValueText, c.newWins ? "new" : "pending");
        // The flag stays with its value, so a kept entry is still known as a client's write for
        // the next comparison.
        EXPECT_EQ(queue[0].FromScript, c.newWins ? c.newFromScript : c.pendingFromScript);
    }
}

TEST(WriteQueue, ReplaceAfterRemovalFindsTheMovedEntry) {
    TWriteQueue queue;
    queue.AddOrReplace(Entry(1, "a"));
    queue.AddOrReplace(Entry(2, "b"));
    queue.AddOrReplace(Entry(3, "c"));
    // Removing the first entry moves "b" to place 0 and "c" to place 1, so the index must be
    // adjusted for the replacement of tag 3 to hit the right entry.
    EXPECT_EQ(queue.RemoveIf([](const TWriteEntry& e) { return e.Tag == TagAt(1); }), 1u);
    queue.AddOrReplace(Entry(3, "c2"));
    // Tag 1 was removed, so this is a new entry and goes to the end, not to its old place.
    queue.AddOrReplace(Entry(1, "a2"));
    ASSERT_EQ(queue.Size(), 3u);
    EXPECT_EQ(queue[0].ValueText, "b");
    EXPECT_EQ(queue[1].ValueText, "c2");
    EXPECT_EQ(queue[2].ValueText, "a2");
}

TEST(WriteQueue, TakeFromMovesEverythingAndEmptiesTheSource) {
    TWriteQueue incoming;
    TWriteQueue working;
    // Present beforehand to show that TakeFrom replaces the target's contents: afterwards the size
    // is 2, not 3.
    working.AddOrReplace(Entry(9, "old"));
    incoming.AddOrReplace(Entry(1, "x"));
    incoming.AddOrReplace(Entry(2, "y"));
    working.TakeFrom(incoming);
    EXPECT_TRUE(incoming.Empty());
    ASSERT_EQ(working.Size(), 2u);
    EXPECT_EQ(working[0].ValueText, "x");
    incoming.AddOrReplace(Entry(1, "z"));
    EXPECT_EQ(incoming.Size(), 1u);  // the moved index does not linger
    working.AddOrReplace(Entry(2, "y2"));
    ASSERT_EQ(working.Size(), 2u) << "the index moved with the entries";
    EXPECT_EQ(working[1].ValueText, "y2");
    working.Clear();
    // Clear has to empty the index too, or this write would look for an entry that is gone.
    working.AddOrReplace(Entry(2, "w"));
    ASSERT_EQ(working.Size(), 1u);
    EXPECT_EQ(working[0].ValueText, "w");
}
