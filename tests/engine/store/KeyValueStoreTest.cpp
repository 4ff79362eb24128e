/*
 * Tests a string, int and float store backed by an SQLite file in a data directory. Setters and
 * deletions go into a buffer that reads consult first, and Save commits that buffer to the file.
 * Most cases therefore write, save or skip saving, then open the directory again to see what
 * reached the disk. Other cases fork a child process that holds the directory, or break the file
 * system underneath, to check locking, read-only access and retries after a failed Save. An
 * unopened store works in memory, and a failed Open falls back to that state.
 */
#include "engine/store/KeyValueStore.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Gives each test a data directory of its own, plus helpers for a second process that keeps the
// store busy.
class KeyValueStoreTest : public ::testing::Test {
protected:
    // The directory is removed but not created, because Open is expected to create it. A test that
    // needs files there beforehand creates the directory itself.
    void SetUp() override {
        // The process id and the test name keep tests that run at the same time out of each
        // other's directories.
        m_dir = fs::temp_directory_path() / ("pawlor-kv-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_dir);
    }
    void TearDown() override {
        // A test may have taken the write permission away and stopped at a failed ASSERT before
        // restoring it. Without the owner's permissions the files inside could not be removed.
        fs::permissions(m_dir, fs::perms::owner_all, fs::perm_options::add, m_ec);
        // The error_code overloads do not throw, so a directory that was never created does not
        // fail the test here.
        fs::remove_all(m_dir, m_ec);
    }
    std::string Dir() const { return m_dir.string(); }

    // Runs `body` in a child that reports readiness through a pipe, then waits in pause().
    pid_t SpawnHolder(void (*body)(const std::string&)) {
        // The child inherits both ends of the pipe. Each side closes the end it does not use, and
        // the parent must close its write end, or its read could never see end-of-file.
        int fds[2];
        EXPECT_EQ(::pipe(fds), 0);
        pid_t pid = ::fork();
        if (pid == 0) {
            ::close(fds[0]);
            // The body is a plain function pointer, so it can capture nothing and receives the
            // directory as its argument. It calls _exit when its setup fails, which skips the
            // parent's test framework code that the fork copied.
            body(Dir());
            char ok = 'k';
            (void)!::write(fds[1], &ok, 1);
            // The child must never return from here, or it would go on running the rest of the
            // test as a second copy.
            for (;;) ::pause();
        }
        ::close(fds[1]);
        char got = 0;
        // Blocks until the child has finished its body. If the child exits early, its write end
        // closes, read returns 0 instead of 1, and the test fails rather than hangs.
        EXPECT_EQ(::read(fds[0], &got, 1), 1);
        ::close(fds[0]);
        return pid;
    }
    // SIGKILL gives the child no chance to run destructors or to save. Waiting for it ensures that
    // the process is gone, and its file locks with it, before the caller opens the directory
    // again.
    static void Kill(pid_t pid) {
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
    }

    fs::path m_dir;
    std::error_code m_ec;
};

TEST_F(KeyValueStoreTest, ReadsSeeBufferedWritesAndOnlySaveCommits) {
    {
        KeyValueStore store;
        ASSERT_TRUE(store.Open(Dir(), nullptr));
        // Quotes and SQL text in a value have to come back unchanged, which shows that the value
        // is handled as data and not as part of a statement.
        store.SetString("name", "it's \"quoted\"; DROP TABLE kv; --");
        store.SetInt("coins", -42);
        store.SetFloat("volume", 0.75f);
        EXPECT_EQ(store.GetInt("coins"), -42);
        ASSERT_TRUE(store.Save());
        store.SetInt("unsaved", 1);
        // A buffered deletion is lost without Save just like a buffered write, so volume must
        // still read 0.75 after the reopen.
        store.DeleteKey("volume");
    }  // no Save: the last two changes are dropped
    KeyValueStore store;
    ASSERT_TRUE(store.Open(Dir(), nullptr));
    EXPECT_EQ(store.GetString("name"), "it's \"quoted\"; DROP TABLE kv; --");
    EXPECT_EQ(store.GetInt("coins"), -42);
    EXPECT_FLOAT_EQ(store.GetFloat("volume"), 0.75f);
    EXPECT_FALSE(store.HasKey("unsaved"));
}

TEST_F(KeyValueStoreTest, DeleteKeyAndDeleteAllAreBufferedToo) {
    KeyValueStore store;
    ASSERT_TRUE(store.Open(Dir(), nullptr));
    store.SetInt("a", 1);
    store.SetInt("b", 2);
    ASSERT_TRUE(store.Save());
    // The buffered DeleteAll hides the committed a and b at once, so b falls back to the default 9
    // before anything is saved.
    store.DeleteAll();
    store.SetInt("c", 3);
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_EQ(store.GetInt("b", 9), 9);
    ASSERT_TRUE(store.Save());
    // By now c is on file, so this deletion has to reach the file through the next Save. The
    // reopen below would show c again if it did not.
    store.DeleteKey("c");
    EXPECT_FALSE(store.HasKey("c"));
    ASSERT_TRUE(store.Save());
    store.Close();
    ASSERT_TRUE(store.Open(Dir(), nullptr));
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_FALSE(store.HasKey("b"));
    EXPECT_FALSE(store.HasKey("c"));
}

TEST_F(KeyValueStoreTest, KeysWithPrefixSeeCommittedAndBufferedWrites) {
    KeyValueStore store;
    ASSERT_TRUE(store.Open(Dir(), nullptr));
    // Two of these are near misses for the prefix "q.": the key q has no dot, and qq.1 has another
    // q where the dot should be.
    for (const char* key : {"q.1", "q.2", "q.10", "q", "qq.1", "p.1"}) store.SetString(key, "x");
    EXPECT_TRUE(store.HasUnsavedWrites());
    ASSERT_TRUE(store.Save());
    EXPECT_FALSE(store.HasUnsavedWrites());
    store.DeleteKey("q.2");
    store.SetString("q.3", "y");  // buffered only
    EXPECT_TRUE(store.HasUnsavedWrites());
    // The order is that of the text, not of the numbers: q.10 comes before q.3. The deleted q.2 is
    // gone and the buffered q.3 is merged into its place among the committed keys.
    const std::vector<std::string> expected{"q.1", "q.10", "q.3"};
    EXPECT_EQ(store.KeysWithPrefix("q."), expected);
    ASSERT_TRUE(store.Save());
    store.Close();
    ASSERT_TRUE(store.Open(Dir(), nullptr));
    EXPECT_EQ(store.KeysWithPrefix("q."), expected);
    // An empty prefix matches every key: the six from the start, less q.2, plus q.3.
    EXPECT_EQ(store.KeysWithPrefix("").size(), 6u);
    store.DeleteAll();
    store.SetString("q.4", "z");
    // DeleteAll covers the committed keys, while a write made after it still shows.
    EXPECT_EQ(store.KeysWithPrefix("q."), std::vector<std::string>{"q.4"});
}

// Checks how a deletion combines with an earlier buffered write, which depends on whether the key
// is already on file.
TEST_F(KeyValueStoreTest, AKeyWrittenAndDeletedBetweenSavesLeavesNothingToSave) {
    KeyValueStore store;
    ASSERT_TRUE(store.Open(Dir(), nullptr));
    store.SetString("kept", "1");
    ASSERT_TRUE(store.Save());
    store.SetString("brief", "2");
    // This key never reached the file, so its deletion cancels the buffered write and leaves the
    // buffer empty.
    store.DeleteKey("brief");
    EXPECT_FALSE(store.HasUnsavedWrites());
    store.DeleteKey("kept");  // on file: a real deletion
    EXPECT_TRUE(store.HasUnsavedWrites());
    EXPECT_FALSE(store.HasKey("kept"));
    store.SetString("kept", "3");
    // Dropping the buffered write alone would bring back the committed "1". The deletion itself
    // has to stay pending.
    store.DeleteKey("kept");
    EXPECT_FALSE(store.HasKey("kept")) << "still deleted after a write in between";
    ASSERT_TRUE(store.Save());
    store.Close();
    ASSERT_TRUE(store.Open(Dir(), nullptr));
    EXPECT_FALSE(store.HasKey("kept"));
    EXPECT_FALSE(store.HasKey("brief"));
}

// Reads each stored value through all three getters. A value that does not convert exactly and
// completely to an int yields the caller's default, here -1.
TEST(KeyValueStoreTypes, ValueReadAsAnotherType) {
    KeyValueStore store;
    store.OpenInMemory();
    store.SetString("intText", "123");
    store.SetString("floatText", "2.5");
    store.SetString("word", "abc");
    store.SetString("partial", "12abc");
    // Too large for a 32-bit int, so GetInt gives the default, while GetFloat can still represent
    // it approximately.
    store.SetString("huge", "99999999999");
    store.SetInt("int", 7);
    store.SetFloat("whole", 4.0f);
    store.SetFloat("half", 4.5f);
    // The float nearest to 0.1 is not exactly 0.1, yet as text it has to read "0.1" without the
    // extra digits.
    store.SetFloat("tenth", 0.1f);
    // Each row holds the expected result of all three getters. The missing key shows the defaults
    // themselves: -1, -1.0 and "dflt".
    struct Case { const char* key; int asInt; float asFloat; const char* asText; };
    const Case cases[] = {
        {"intText", 123, 123.0f, "123"},  {"floatText", -1, 2.5f, "2.5"}, {"word", -1, -1.0f, "abc"},
        {"partial", -1, -1.0f, "12abc"},  {"huge", -1, 99999999999.0f, "99999999999"},
        {"int", 7, 7.0f, "7"},            {"whole", 4, 4.0f, "4"},        {"half", -1, 4.5f, "4.5"},
        {"tenth", -1, 0.1f, "0.1"},
        {"missing", -1, -1.0f, "dflt"},
    };
    for (const auto& c : cases) {
        // Adds the key to a failure message, since the checks in the loop share the same lines.
        SCOPED_TRACE(c.key);
        EXPECT_EQ(store.GetInt(c.key, -1), c.asInt);
        EXPECT_FLOAT_EQ(store.GetFloat(c.key, -1.0f), c.asFloat);
        EXPECT_EQ(store.GetString(c.key, "dflt"), c.asText);
    }
}

// Values set before Open are laid over what the file holds: the earlier "ch" wins over the stored
// "en", and the untouched key kept still comes from the file.
TEST(KeyValueStoreShared, WorksInMemoryBeforeOpenAndCarriesValuesOver) {
    const fs::path dir = fs::temp_directory_path() / ("pawlor-kv-shared-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    {
        KeyValueStore seed;
        ASSERT_TRUE(seed.Open(dir.string(), nullptr));
        seed.SetString("Language", "en");
        seed.SetInt("kept", 5);
        ASSERT_TRUE(seed.Save());
    }
    KeyValueStore store;  // as the shared store is before the shell opens it
    EXPECT_FALSE(store.IsOpen());
    store.SetString("Language", "ch");
    EXPECT_EQ(store.GetString("Language"), "ch");
    // Without a file, Save reports success, so callers need not check whether the store has been
    // opened.
    EXPECT_TRUE(store.Save());
    ASSERT_TRUE(store.Open(dir.string(), nullptr));
    EXPECT_EQ(store.GetString("Language"), "ch");
    EXPECT_EQ(store.GetInt("kept"), 5);
    // The carried-over value is still only buffered after Open. This Save puts it on file, and the
    // reopen below proves it.
    ASSERT_TRUE(store.Save());
    store.Close();
    ASSERT_TRUE(store.Open(dir.string(), nullptr));
    EXPECT_EQ(store.GetString("Language"), "ch");
    store.Close();
    fs::remove_all(dir);
}

TEST_F(KeyValueStoreTest, KilledProcessKeepsSavedValuesOnly) {
    pid_t pid = SpawnHolder([](const std::string& dir) {
        KeyValueStore store;
        if (!store.Open(dir, nullptr)) ::_exit(3);
        store.SetString("saved", "yes");
        store.SetInt("n", 1);
        if (!store.Save()) ::_exit(4);
        // Overwrites a saved key and adds a new one, so the test can tell an old value that
        // survives (n stays 1) from a key that must not appear at all.
        store.SetInt("n", 2);
        store.SetString("unsaved", "lost");
    });
    Kill(pid);
    KeyValueStore store;
    std::string error;
    ASSERT_TRUE(store.Open(Dir(), &error)) << error;
    EXPECT_EQ(store.GetString("saved"), "yes");
    EXPECT_EQ(store.GetInt("n"), 1);
    EXPECT_FALSE(store.HasKey("unsaved"));
}

TEST_F(KeyValueStoreTest, SecondProcessIsRefusedWithAClearError) {
    pid_t pid = SpawnHolder([](const std::string& dir) {
        // Static, so the store outlives this function and keeps its lock while the child sits in
        // pause().
        static KeyValueStore store;
        if (!store.Open(dir, nullptr)) ::_exit(3);
    });
    LogCapture log;
    KeyValueStore store;
    store.SetString("Language", "en");  // set before the shell opens the store
    std::string error;
    EXPECT_FALSE(store.Open(Dir(), &error));
    EXPECT_EQ(store.GetString("Language"), "en");  // the refused open keeps the in-memory values
    EXPECT_NE(error.find("in use by another Pawlor process"), std::string::npos) << error;
    EXPECT_TRUE(log.Contains("in use by another Pawlor process"));
    EXPECT_FALSE(store.IsOpen());
    Kill(pid);
    EXPECT_TRUE(store.Open(Dir(), &error)) << error;  // the kernel released the dead holder's lock
}

TEST_F(KeyValueStoreTest, ReadOnlyOpenReadsWhatARunningProcessSavedAndWritesNothing) {
    pid_t pid = SpawnHolder([](const std::string& dir) {
        static KeyValueStore store;
        if (!store.Open(dir, nullptr)) ::_exit(3);
        store.SetString("saved", "yes");
        if (!store.Save()) ::_exit(4);
        store.SetString("unsaved", "not yet");
    });
    // Lists names and sizes so that a new, removed or resized file shows up. Directory iteration
    // has no fixed order, hence the sort before two listings are compared.
    const auto listing = [this] {
        std::vector<std::pair<std::string, std::uintmax_t>> files;
        for (const auto& entry : fs::directory_iterator(m_dir)) {
            // The -shm file is SQLite's shared memory; a WAL reader marks what it reads there.
            if (entry.path().extension() != ".db-shm") files.emplace_back(entry.path().filename(), entry.file_size());
        }
        std::sort(files.begin(), files.end());
        return files;
    };
    const auto before = listing();
    KeyValueStore reader;
    std::string error;
    ASSERT_TRUE(reader.OpenReadOnly(Dir(), &error)) << error;
    EXPECT_TRUE(reader.IsReadOnly());
    EXPECT_EQ(reader.GetString("saved"), "yes");  // from the holder's WAL, not yet in the main file
    EXPECT_FALSE(reader.HasKey("unsaved"));
    reader.SetString("saved", "changed");
    // Setting a value on a read-only store is not refused by the setter. The refusal comes from
    // Save, with the reason in LastError.
    EXPECT_FALSE(reader.Save());
    EXPECT_NE(reader.LastError().find("read-only"), std::string::npos);
    reader.Close();
    EXPECT_EQ(listing(), before);
    Kill(pid);

    // A closed data dir: read without leaving a WAL or anything else behind.
    {
        // The killed holder never closed its store, so a writer opens and closes it once to bring
        // the directory into its closed state.
        KeyValueStore writer;
        ASSERT_TRUE(writer.Open(Dir(), &error)) << error;
    }
    const auto closed = listing();
    ASSERT_TRUE(reader.OpenReadOnly(Dir(), &error)) << error;
    EXPECT_EQ(reader.GetString("saved"), "yes");
    KeyValueStore writer;  // the lock is free: nobody took it
    // The reader is still open here, so this also shows that a read-only open does not lock out a
    // writer.
    EXPECT_TRUE(writer.Open(Dir(), &error)) << error;
    writer.Close();
    reader.Close();
    EXPECT_EQ(listing(), closed);

    // A read-only open of a missing directory fails with its own message and must not create the
    // directory, unlike a normal Open.
    EXPECT_FALSE(reader.OpenReadOnly((m_dir / "nothing").string(), &error));
    EXPECT_NE(error.find("there is no store"), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(m_dir / "nothing"));
}

TEST_F(KeyValueStoreTest, ReadOnlyDirFailsSaveKeepsWritesAndRetries) {
    if (::geteuid() == 0) GTEST_SKIP() << "chmod does not restrict root";
    {
        KeyValueStore store;
        ASSERT_TRUE(store.Open(Dir(), nullptr));
        store.SetInt("before", 1);
        ASSERT_TRUE(store.Save());
    }
    for (const auto& entry : fs::directory_iterator(m_dir)) fs::permissions(entry.path(), fs::perms::owner_read);
    // Read and search permission remain, so the files can still be found and opened, but no new
    // file can be created beside them. Open therefore succeeds and the trouble shows at Save.
    fs::permissions(m_dir, fs::perms::owner_read | fs::perms::owner_exec);

    KeyValueStore store;
    std::string error;
    ASSERT_TRUE(store.Open(Dir(), &error)) << error;
    EXPECT_EQ(store.GetInt("before"), 1);
    store.SetInt("after", 2);
    LogCapture log;
    EXPECT_FALSE(store.Save());
    EXPECT_NE(store.LastError().find("Save failed"), std::string::npos);
    EXPECT_TRUE(log.Contains("Save failed"));
    EXPECT_EQ(store.GetInt("after"), 2);

    // The directory and the files in it both need their write permission back before the retry can
    // work.
    fs::permissions(m_dir, fs::perms::owner_all);
    for (const auto& entry : fs::directory_iterator(m_dir))
        fs::permissions(entry.path(), fs::perms::owner_read | fs::perms::owner_write);
    // No value is set again before this: the retry commits the write that the failed Save left in
    // the buffer.
    EXPECT_TRUE(store.Save()) << store.LastError();
    store.Close();
    ASSERT_TRUE(store.Open(Dir(), nullptr));
    EXPECT_EQ(store.GetInt("before"), 1);
    EXPECT_EQ(store.GetInt("after"), 2);
}

TEST_F(KeyValueStoreTest, FullDiskFailsSaveKeepsWritesAndRetries) {
    {
        KeyValueStore store;
        ASSERT_TRUE(store.Open(Dir(), nullptr));
        store.SetInt("before", 1);
        ASSERT_TRUE(store.Save());
    }
    // Every write to the journal now fails with "no space left", even for root.
    const fs::path wal = m_dir / "pawlor.db-wal";
    // A symlink cannot be created over an existing name, so a leftover journal has to go first.
    // Removing a file that does not exist is no error.
    fs::remove(wal);
    fs::create_symlink("/dev/full", wal);
    KeyValueStore store;
    std::vector<std::pair<bool, std::string>> changes;
    store.SetSaveStateListener([&](bool saving, const std::string& why) { changes.emplace_back(saving, why); });
    std::string error;
    ASSERT_TRUE(store.Open(Dir(), &error)) << error;
    store.SetInt("after", 2);
    LogCapture log;
    EXPECT_FALSE(store.Save());
    EXPECT_TRUE(log.Contains("Save failed, the changes stay unsaved"));
    EXPECT_TRUE(store.SaveFailing());
    EXPECT_EQ(store.GetInt("after"), 2);
    log.Clear();
    EXPECT_FALSE(store.Save());  // still full: still buffered
    // The third failed attempt: one before the log was cleared and two after it. The message about
    // the recovery below counts all three.
    EXPECT_FALSE(store.Save());
    EXPECT_TRUE(log.Lines().empty()) << "the same failure is logged once, not at every attempt";
    ASSERT_EQ(changes.size(), 1u) << "the listener hears of the failure once";
    EXPECT_FALSE(changes[0].first);
    EXPECT_NE(changes[0].second.find("Save failed"), std::string::npos);

    // Removes the symlink and not the device it points to, so the next Save can create a real
    // journal file.
    fs::remove(wal);
    EXPECT_TRUE(store.Save()) << store.LastError();
    EXPECT_FALSE(store.SaveFailing());
    EXPECT_TRUE(log.Contains("saved again after 3 failed attempt(s)"));
    ASSERT_EQ(changes.size(), 2u);
    // The listener hears changes of state: one false when saving starts to fail and one true when
    // it works again.
    EXPECT_TRUE(changes[1].first);
    store.SetInt("later", 3);
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(changes.size(), 2u) << "saves that keep working are not news";
    store.Close();
    ASSERT_TRUE(store.Open(Dir(), nullptr));
    EXPECT_EQ(store.GetInt("before"), 1);
    EXPECT_EQ(store.GetInt("after"), 2);
}

// The commit listener (the web edition copies the file to IndexedDB there) hears each
// commit that reached the file, and nothing else: not a Save with nothing to write, not a
// failed one.
TEST_F(KeyValueStoreTest, CommitListenerHearsEveryCommitThatReachedTheFile) {
    KeyValueStore store;
    int commits = 0;
    store.SetCommitListener([&] { ++commits; });
    ASSERT_TRUE(store.Open(Dir(), nullptr));
    // Save succeeds with an empty buffer but does not call the listener, and opening the store has
    // not called it either.
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(commits, 0) << "nothing to commit";
    store.SetInt("a", 1);
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(commits, 1);
    // The store has to be closed before its journal is swapped, so that the next Open picks up the
    // symlink.
    store.Close();

    const fs::path wal = m_dir / "pawlor.db-wal";
    fs::remove(wal);
    fs::create_symlink("/dev/full", wal);
    ASSERT_TRUE(store.Open(Dir(), nullptr));
    store.SetInt("b", 2);
    LogCapture log;
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(commits, 1) << "a failed save is no commit";
    fs::remove(wal);
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(commits, 2);
}

TEST_F(KeyValueStoreTest, NotADatabaseIsAClearError) {
    fs::create_directories(m_dir);
    { std::FILE* f = std::fopen((m_dir / "pawlor.db").c_str(), "w"); std::fputs("this is not sqlite, just text of some length.........", f); std::fclose(f); }
    KeyValueStore store;
    std::string error;
    EXPECT_FALSE(store.Open(Dir(), &error));
    // The message has to name the file, so that a user can tell which one is damaged.
    EXPECT_NE(error.find("pawlor.db"), std::string::npos) << error;
    // The failed open leaves a usable in-memory store behind.
    store.SetInt("x", 1);
    EXPECT_EQ(store.GetInt("x"), 1);
}

}  // namespace
