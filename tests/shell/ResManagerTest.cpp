// The resource downloader against a file server on loopback: cache, versions, retries,
// and names that cannot reach outside the cache folder.
#include "engine/core/FrameLoop.h"
#include "engine/native/DesktopPlugin.h"
#include "engine/native/NativeBridge.h"
#include "engine/net/HttpClient.h"
#include "engine/store/KeyValueStore.h"
#include "shell/ResManager.h"
#include "shell/ResVersionFile.h"
#include "shell/ResVersionManager.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <thread>

namespace {

namespace fs = std::filesystem;
using Content = ResManager::ResContent;

// Serves files by path; a path can be made to fail its first N requests.
class FileServer {
public:
    FileServer() {
        m_server.Get(R"(/.*)", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(m_mutex);
            // Recorded before the failure check, so Hits also counts requests answered with 503 or
            // 404.
            m_hits.push_back(req.path);
            // operator[] creates a missing entry as 0, so a path without planned failures goes
            // straight to the lookup. A count of 2 gives two 503 answers, then the file.
            int& failures = m_failures[req.path];
            if (failures > 0) {
                --failures;
                res.status = 503;
                return;
            }
            auto it = m_files.find(req.path);
            if (it == m_files.end()) {
                res.status = 404;
                return;
            }
            res.set_content(it->second, "application/octet-stream");
        });
        m_server.set_keep_alive_max_count(1);  // no idle connection holds the stop back
        // Binding happens before the thread starts, so the port is known and Base is valid as soon
        // as the constructor returns.
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        while (!m_server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~FileServer() {
        // stop makes listen_after_bind return; without it the join would wait forever. The thread
        // must end before the members its handler uses are destroyed.
        m_server.stop();
        m_thread.join();
    }
    std::string Base() const { return "http://127.0.0.1:" + std::to_string(m_port) + "/res"; }
    void Put(const std::string& path, std::string body) {
        std::lock_guard lock(m_mutex);
        // Adds the prefix that Base ends with, so Put("aa.txt") is served at /res/aa.txt.
        m_files["/res/" + path] = std::move(body);
    }
    void FailNext(const std::string& path, int times) {
        std::lock_guard lock(m_mutex);
        m_failures["/res/" + path] = times;
    }
    std::vector<std::string> Hits() {
        // Returns a copy under the lock, because the handler appends from the server's threads.
        std::lock_guard lock(m_mutex);
        return m_hits;
    }

private:
    httplib::Server m_server;
    std::thread m_thread;
    int m_port = 0;
    std::mutex m_mutex;
    std::map<std::string, std::string> m_files;
    std::map<std::string, int> m_failures;
    std::vector<std::string> m_hits;
};

class Resources : public ::testing::Test {
protected:
    void SetUp() override {
        // The manager and the verification flag are static, so both are cleared here as well as in
        // TearDown. No manager exists until the test calls Make.
        ResManager::Destroy();
        ResManager::OpenVersionVerify = false;
        KeyValueStore::Shared().DeleteAll();
        // Process id and test name make the folder unique, so no test finds files cached by
        // another.
        dataDir = fs::path(::testing::TempDir()) / ("res_" + std::to_string(::getpid()) + "_" +
                                                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dataDir);
        fs::create_directories(dataDir);
        plugin = std::make_shared<DesktopPlugin>(KeyValueStore::Shared(), DesktopPlugin::Network::Wifi, "");
        NativeBridge::Instance().SetPlugin(plugin);
    }
    void TearDown() override {
        // The manager goes and its requests are cancelled before the folder is removed, so no late
        // answer writes into it.
        ResManager::Destroy();
        ResManager::OpenVersionVerify = false;
        HttpClient::Shared().CancelAll();
        NativeBridge::Instance().SetPlugin(nullptr);
        KeyValueStore::Shared().DeleteAll();
        fs::remove_all(dataDir);
    }
    ResManager& Make() { return *ResManager::Create(dataDir.string(), server.Base()); }

    // Frames of `dt` seconds until `done` holds; false when it never did.
    static bool Pump(const std::function<bool()>& done, double seconds = 10, float dt = 0.05f) {
        // The limit counts frame time, not real time: 10 s at 0.05 s a frame is about 200 frames,
        // each followed by a short wait for the network.
        for (double t = 0; t < seconds; t += dt) {
            if (done()) return true;
            FrameLoop::Main().RunFrame(dt);
            HttpClient::Shared().WaitForCompletion(std::chrono::milliseconds(5));
        }
        return done();
    }

    // One request with its outcome.
    struct Outcome {
        std::vector<Content> loaded;
        int loading = 0;
        int failed = 0;
        // Being told to wait does not finish a request; a delivery or a failure does.
        bool Done() const { return !loaded.empty() || failed > 0; }
    };
    static void Load(const std::string& name, ResManager::ResType type, Outcome& o, bool checkLocal) {
        // The callbacks hold a reference to the outcome, so it must live until the request has
        // finished.
        ResManager::LoadRes(
            name, type, [&o](const Content& c) { o.loaded.push_back(c); }, [&o] { ++o.loading; }, [&o] { ++o.failed; },
            checkLocal);
    }

    FileServer server;
    fs::path dataDir;
    std::shared_ptr<DesktopPlugin> plugin;
};

TEST_F(Resources, NamesThatCouldLeaveTheCacheFolderAreRefused) {
    Make();
    for (const char* good : {"aa", "ui/icons/hero.v2", "a b", "深圳"}) {
        EXPECT_TRUE(ResManager::IsSafeName(good)) << good;
    }
    // One character above the limit, the shortest name that is too long.
    const std::string tooLong(ResManager::kMaxNameLength + 1, 'a');
    // The explicit length keeps the zero byte inside "a\0b"; built from the plain literal, the
    // string would end after "a". The bytes ff fe are not valid UTF-8.
    for (const std::string& bad : std::vector<std::string>{"", "/etc/passwd", "..", ".", "../x", "a/../../b", "a/./b",
                                                           "a//b", "a/", "a\\..\\b", "a\nb", std::string("a\0b", 3),
                                                           "\xff\xfe", tooLong}) {
        std::string why;
        EXPECT_FALSE(ResManager::IsSafeName(bad, &why)) << bad;
        EXPECT_FALSE(why.empty());
        EXPECT_EQ(ResManager::GetResPath(bad, ".txt"), "") << bad;
        Outcome o;
        Load(bad, ResManager::ResType::Text, o, true);
        // No frame has run since Load, so the refusal reaches the callback within the call itself.
        EXPECT_EQ(o.failed, 1) << bad;
    }
    EXPECT_TRUE(server.Hits().empty()) << "a refused name never reaches the network";
    // The cache folder is not created for a refused name either.
    EXPECT_FALSE(fs::exists(dataDir / "Res"));
}

TEST_F(Resources, DownloadIsCachedAsOneFileWithItsVersionAndReadLocallyLater) {
    Make();
    server.Put("ui/aa.txt", "hello");
    Outcome first;
    Load("ui/aa", ResManager::ResType::Text, first, true);
    ASSERT_TRUE(Pump([&] { return first.Done(); }));
    ASSERT_EQ(first.loaded.size(), 1u);
    EXPECT_EQ(first.loaded[0].data, "hello");
    EXPECT_EQ(first.loaded[0].type, ResManager::ResType::Text);
    // The slash turns into an underscore, so "ui/aa" with ".txt" is stored flat as ui_aa.txt and
    // needs no subfolder.
    const fs::path cached = dataDir / "Res" / "ui_aa.txt";
    EXPECT_EQ(ResManager::GetResPath("ui/aa", ".txt"), cached.string());
    EXPECT_TRUE(ResManager::IsLoaded("ui/aa", ".txt"));
    std::ifstream in(cached);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "hello");
    // No version file: the shipped row of "ui/aa" does not exist, so nothing is recorded;
    // "aa" has one.
    EXPECT_FALSE(KeyValueStore::Shared().HasKey("ui_aa"));

    // The cached copy, even offline, without touching the network.
    plugin->SetNetwork(DesktopPlugin::Network::Offline);
    // The hit count is taken before the second load; an unchanged count afterwards proves that the
    // copy came from disk.
    const auto hits = server.Hits().size();
    Outcome again;
    Load("ui/aa", ResManager::ResType::Text, again, true);
    ASSERT_EQ(again.loaded.size(), 1u) << "delivered at once";
    EXPECT_EQ(again.loaded[0].data, "hello");
    EXPECT_EQ(server.Hits().size(), hits);

    // Without the local check it is fetched, and offline that fails.
    LogCapture log;
    Outcome fetch;
    // With checkLocal false the cached copy is passed over even though it exists, so being offline
    // makes the load fail at once.
    Load("ui/aa", ResManager::ResType::Text, fetch, false);
    EXPECT_EQ(fetch.failed, 1);
    EXPECT_TRUE(log.Contains("<color=red>未连接网络</color>"));
}

TEST_F(Resources, ShippedVersionIsRecordedUnderTheCacheName) {
    Make();
    // The length is given because the data begins with a zero byte, where a plain literal would
    // end.
    server.Put("aa.bytes", std::string("\x00\x01\x02", 3));
    Outcome o;
    Load("aa", ResManager::ResType::Bytes, o, false);
    ASSERT_TRUE(Pump([&] { return o.Done(); }));
    ASSERT_EQ(o.loaded.size(), 1u);
    EXPECT_EQ(o.loaded[0].data, std::string("\x00\x01\x02", 3));
    // The version comes from the shipped table's row for "aa", and the download stores it under
    // the file's cache name without the extension.
    EXPECT_EQ(KeyValueStore::Shared().GetString("aa"), "1.0.1");

    // Characters that mean something in a URL are escaped, so the name reaches the
    // server as one path.
    server.Put("icons/a b#1?x.bytes", "odd");
    // Left unescaped, # would start a fragment and ? a query, and the server would see a shorter
    // path. On disk these characters stay as they are; the slash alone is replaced.
    Outcome odd;
    Load("icons/a b#1?x", ResManager::ResType::Bytes, odd, false);
    ASSERT_TRUE(Pump([&] { return odd.Done(); }));
    ASSERT_EQ(odd.loaded.size(), 1u);
    EXPECT_EQ(odd.loaded[0].data, "odd");
    EXPECT_TRUE(fs::exists(dataDir / "Res" / "icons_a b#1?x.bytes"));
}

TEST_F(Resources, AFileFailingThreeTimesCallsFailedOnceAfterGrowingWaits) {
    Make();
    server.Put("x.txt", "x");
    server.FailNext("x.txt", 3);
    Outcome o;
    Load("x", ResManager::ResType::Text, o, false);
    // Waits until the first answer is in as well, so the timing below starts from the failure and
    // not from the request.
    ASSERT_TRUE(Pump([&] { return server.Hits().size() == 1 && HttpClient::Shared().OutstandingCount() == 0; }));
    // The second try waits a second, the third two more.
    Pump([] { return false; }, 0.8);
    EXPECT_EQ(server.Hits().size(), 1u);
    // 0.8 s fell short of the one-second wait, so there was still one hit; the second try has to
    // come within the next second.
    ASSERT_TRUE(Pump([&] { return server.Hits().size() == 2; }, 1.0));
    // 1.6 s stays below the two-second wait before the third try.
    Pump([] { return false; }, 1.6);
    EXPECT_EQ(server.Hits().size(), 2u);
    ASSERT_TRUE(Pump([&] { return o.Done(); }, 3.0));
    // Three more seconds show that no fourth try follows and that the failure is not reported
    // again.
    Pump([] { return false; }, 3.0);
    EXPECT_EQ(server.Hits().size(), 3u);
    EXPECT_EQ(o.failed, 1);
    EXPECT_TRUE(o.loaded.empty());
    EXPECT_FALSE(ResManager::IsLoaded("x", ".txt"));

    // Failing twice then answering: the third try delivers.
    server.FailNext("x.txt", 2);
    Outcome later;
    Load("x", ResManager::ResType::Text, later, false);
    // The waits of one and two seconds both fit into the 10 s limit.
    ASSERT_TRUE(Pump([&] { return later.Done(); }, 10));
    ASSERT_EQ(later.loaded.size(), 1u);
    EXPECT_EQ(later.failed, 0);
}

TEST_F(Resources, DownloadsRunOneAtATimeInTheOrderAsked) {
    ResManager& manager = Make();
    server.Put("a.txt", "A");
    server.Put("b.txt", "B");
    server.Put("c.txt", "C");
    std::vector<std::string> order;
    Outcome a, b, c;
    // The requests are made back to back with no frame between them, so "a" is still loading when
    // "b" and "c" arrive and have to queue.
    for (auto [name, o] : {std::pair{"a", &a}, std::pair{"b", &b}, std::pair{"c", &c}}) {
        ResManager::LoadRes(
            name, ResManager::ResType::Text,
            [&order, o](const Content& content) {
                order.push_back(content.data);
                o->loaded.push_back(content);
            },
            [o] { ++o->loading; }, nullptr, false);
    }
    EXPECT_TRUE(manager.IsLoading);
    // The running download is not part of the list: of three requests one is active and two wait.
    EXPECT_EQ(manager.ServerloadList.size(), 2u);
    EXPECT_EQ(a.loading + b.loading + c.loading, 2) << "the queued ones are told they wait";
    ASSERT_TRUE(Pump([&] { return order.size() == 3; }));
    EXPECT_EQ(order, (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_FALSE(manager.IsLoading);
}

TEST_F(Resources, MissingDownloaderAndBadAnswers) {
    LogCapture log;
    Outcome none;
    // Make has not been called yet, so there is no downloader and the load fails at once.
    Load("aa", ResManager::ResType::Text, none, true);
    EXPECT_EQ(none.failed, 1);
    EXPECT_TRUE(log.Contains("<color=red>资源下载器未初始化</color>"));

    Make();
    // c3 opens a two-byte UTF-8 sequence, but 28 is a plain "(" and cannot continue it.
    server.Put("bad.txt", "\xc3\x28 not text");
    Outcome o;
    Load("bad", ResManager::ResType::Text, o, false);
    ASSERT_TRUE(Pump([&] { return o.Done(); }, 10));
    EXPECT_EQ(o.failed, 1) << "a text that is not UTF-8 is not delivered as text";
    // The rejected text is not left in the cache, where a later load could take it for a good
    // copy.
    EXPECT_FALSE(ResManager::IsLoaded("bad", ".txt"));
    Outcome missing;
    Load("nothing/here", ResManager::ResType::Bytes, missing, false);
    ASSERT_TRUE(Pump([&] { return missing.Done(); }, 10));
    EXPECT_EQ(missing.failed, 1);
    EXPECT_TRUE(log.Contains("404 Not Found"));
}

TEST_F(Resources, VersionFileReadsBackAndRefusesWhatDoesNotFit) {
    // The pairs cover an ordinary entry, a key too long for a one-byte length, and empty strings,
    // which have to survive as an entry.
    const ResVersionFile::Pairs pairs = {{"aa", "1.0.2"}, {std::string(300, 'k'), "v"}, {"", ""}};
    const std::string bytes = ResVersionFile::Write(pairs);
    // The file opens with the number of pairs as four bytes, lowest first.
    EXPECT_EQ(bytes.substr(0, 4), std::string("\x03\x00\x00\x00", 4));
    // The offset skips the count (4), the length and text of "aa" (1 + 2) and of "1.0.2" (1 + 5),
    // which leads to byte 13. 300 is 2 * 128 + 44, so the first byte is 44 with the top bit set,
    // ac, and the second is 02.
    EXPECT_EQ(bytes.substr(4 + 1 + 2 + 1 + 5, 2), "\xac\x02") << "300 as two 7-bit groups, low first";
    ResVersionFile::Pairs read;
    std::string error;
    ASSERT_TRUE(ResVersionFile::Read(bytes, &read, &error)) << error;
    EXPECT_EQ(read, pairs);

    // Some literals are split before "ab" because a and b are hex digits and would otherwise
    // become part of the escape. The last entry is a valid file without its final byte, the zero
    // length of the empty version.
    const std::vector<std::string> malformed = {
        "",
        std::string("\x01\x00\x00", 3),                          // short count
        std::string("\xff\xff\xff\x7f", 4),                      // count far beyond the file
        std::string("\x01\x00\x00\x00\x05" "ab", 7),             // key cut off
        std::string("\x01\x00\x00\x00\x02" "ab", 7),             // version missing
        std::string("\x01\x00\x00\x00\xff\xff\xff\xff\xff\x01", 10),  // length prefix too long
        std::string("\x01\x00\x00\x00\x01\xff\x00", 7),          // not UTF-8
        bytes.substr(0, bytes.size() - 1),
    };
    for (const auto& m : malformed) {
        EXPECT_FALSE(ResVersionFile::Read(m, &read, &error)) << testing::PrintToString(m);
        EXPECT_FALSE(error.empty());
    }
}

TEST_F(Resources, VersionTableDecidesWhetherACachedFileIsCurrent) {
    // Served before Make and Create, so the table is already there when it is first asked for.
    server.Put("ResVsersion.bytes", ResVersionFile::Write({{"aa", "2.0.0"}}));
    server.Put("aa.txt", "new");
    Make();
    ResVersionManager* versions = ResVersionManager::Create();
    // No frame has run yet, so the table has not arrived and the check has nothing to compare
    // with.
    EXPECT_TRUE(ResVersionManager::CheakVersion("aa", "aa")) << "an empty table accepts every copy";
    ASSERT_TRUE(Pump([&] { return !versions->list.empty(); }));
    EXPECT_EQ(versions->list.at("aa"), "2.0.0");

    // A copy cached at 1.0.1 is stale once verification is on: it is fetched again.
    fs::create_directories(dataDir / "Res");
    std::ofstream(dataDir / "Res" / "aa.txt") << "old";
    KeyValueStore::Shared().SetString("aa", "1.0.1");
    // The stored 1.0.1 differs from the table's 2.0.0. Once the table has entries, a resource it
    // does not list is refused as well.
    EXPECT_FALSE(ResVersionManager::CheakVersion("aa", "aa"));
    EXPECT_FALSE(ResVersionManager::CheakVersion("bb", "no-such-resource"));
    // The fixture leaves verification off. With it on, the load below skips the old copy even
    // though checkLocal is true.
    ResManager::OpenVersionVerify = true;
    Outcome o;
    Load("aa", ResManager::ResType::Text, o, true);
    ASSERT_TRUE(Pump([&] { return o.Done(); }));
    ASSERT_EQ(o.loaded.size(), 1u);
    EXPECT_EQ(o.loaded[0].data, "new");
    // The download records the table's version, so the same check passes afterwards and the file
    // is not fetched on every load.
    EXPECT_EQ(KeyValueStore::Shared().GetString("aa"), "2.0.0");
    EXPECT_TRUE(ResVersionManager::CheakVersion("aa", "aa"));

    // A malformed version file leaves the table as it was.
    LogCapture log;
    // The header promises nine pairs and none follow. The read fails, and the entries loaded
    // earlier stay in use.
    EXPECT_FALSE(versions->ReadVersionFile(std::string("\x09\x00\x00\x00", 4)));
    EXPECT_TRUE(log.Contains("the resource version file is malformed"));
    EXPECT_EQ(versions->list.at("aa"), "2.0.0");
}

}  // namespace
