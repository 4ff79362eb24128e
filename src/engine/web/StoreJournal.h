#pragma once
// The whole store as one text for the page's synchronous journal (WebPlatform::WriteJournal),
// and back. The store's file reaches IndexedDB some time after each commit; a page reloaded
// or closed in between would start from the older file, so the journal written at the
// commit is put back over it at the next start.
#include <string>

class KeyValueStore;

namespace StoreJournal {

// Every value of the store, unsaved writes included, by key (a JSON object of texts).
// Empty when a value cannot be written as JSON text (not UTF-8): no journal then.
std::string Snapshot(const KeyValueStore& store);

// Replaces every value of `store` by the snapshot's and commits. Values come back as
// texts, which read back as the same integers and floats. false with `error` filled when
// the text is not a snapshot (the store is then left alone) or the commit fails.
bool Restore(KeyValueStore& store, const std::string& snapshot, std::string* error);

}  // namespace StoreJournal
