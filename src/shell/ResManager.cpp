/*
 * Fetches resource files over HTTP, caches them on disk and hands the bytes to callbacks. LoadRes
 * checks the name, then serves the cached copy or passes the item to Enqueue, which starts it or
 * parks it behind the running download. OnDownloaded writes the cache and delivers; OnFailed sets
 * up a retry that Update starts once its wait is over. IsLoading stays set from the first try to
 * the final outcome, which keeps downloads to one at a time. Create must run before LoadRes can
 * succeed.
 */
#include "shell/ResManager.h"

#include "engine/core/Debuger.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/core/Utf8.h"
#include "engine/net/HttpClient.h"
#include "engine/net/Reachability.h"
#include "engine/net/UriEscape.h"
#include "shell/ResVersionManager.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

std::unique_ptr<ResManager>& Downloader() {
    static std::unique_ptr<ResManager> downloader;
    return downloader;
}

// Each segment of the name is escaped, so a name cannot add a query or a fragment.
std::string UrlPath(const std::string& name) {
    std::string out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t slash = name.find('/', start);
        // For "ui/icons/a" the passes take 2 characters from 0, 5 from 3, and then the rest from
        // 9, where no slash is found and npos means up to the end.
        const std::size_t length = slash == std::string::npos ? std::string::npos : slash - start;
        out += UriEscape::Escape(std::string_view(name).substr(start, length));
        if (slash == std::string::npos) break;
        out += '/';
        start = slash + 1;
    }
    return out;
}

bool ReadFile(const std::string& path, std::string* out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    // An empty file is not an error: it sets the fail state on the string stream and not on the
    // input, so the result is true with empty text.
    if (in.bad()) return false;
    *out = bytes.str();
    return true;
}

}  // namespace

ResManager::ResManager(std::string dataDir, std::string downPath)
    : m_resFolder(std::move(dataDir) + "/Res"), m_downPath(std::move(downPath)) {
    m_frameHook = FrameLoop::Main().Add(FramePhase::Update, [this] { Update(Time::unscaledDeltaTime); });
}

ResManager::~ResManager() {
    if (m_frameHook) FrameLoop::Main().Remove(m_frameHook);
}

void ResManager::Init(const Settings& settings) {
    const std::string url = settings.GetString("resources.url");
    if (url.empty()) return;  // no download base: the downloader stays dormant
    Create(settings.DataDir(), url);
    ResVersionManager::Create();
}

// Later calls return the existing downloader and ignore their arguments. A base that is not empty
// gets a closing '/', because names are appended to it directly.
ResManager* ResManager::Create(const std::string& dataDir, const std::string& downPath) {
    if (!Downloader()) {
        std::string base = downPath;
        if (!base.empty() && base.back() != '/') base += '/';
        Downloader().reset(new ResManager(dataDir, base));
    }
    return Downloader().get();
}

ResManager* ResManager::Inst() { return Downloader().get(); }

void ResManager::Destroy() {
    ResVersionManager::Destroy();
    Downloader().reset();
}

const char* ResManager::Extension(ResType type) {
    switch (type) {
        case ResType::Assetbundle: return ".assetbundle";
        case ResType::Text: return ".txt";
        case ResType::Bytes: return ".bytes";
    }
    return ".bytes";
}

bool ResManager::IsSafeName(const std::string& name, std::string* why) {
    auto refuse = [why](const char* reason) {
        if (why) *why = reason;
        return false;
    };
    if (name.empty()) return refuse("the name is empty");
    if (name.size() > kMaxNameLength) return refuse("the name is too long");
    if (name.front() == '/') return refuse("the name is an absolute path");
    if (!Utf8::IsValid(name)) return refuse("the name is not UTF-8 text");
    // Read as unsigned, so the bytes of non-ASCII text, 0x80 and up, cannot turn negative and fall
    // under the 0x20 check.
    for (unsigned char c : name) {
        if (c == '\\') return refuse("the name holds a backslash");
        if (c < 0x20 || c == 0x7f) return refuse("the name holds a control character");
    }
    std::size_t start = 0;
    for (;;) {
        const std::size_t slash = name.find('/', start);
        const std::string segment = name.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        // Catches "a//b" and also a trailing slash, as in "a/", where the last segment is empty.
        if (segment.empty()) return refuse("the name has an empty folder part");
        if (segment == "." || segment == "..") return refuse("the name has a \".\" or \"..\" part");
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return true;
}

std::string ResManager::PackageName(const std::string& name) {
    std::string out = name;
    for (char& c : out) {
        if (c == '/') c = '_';
    }
    return out;
}

std::string ResManager::GetResPath() { return Inst() ? Inst()->m_resFolder : std::string(); }

std::string ResManager::GetResPath(const std::string& name, const std::string& extension) {
    if (!Inst() || !IsSafeName(name)) return {};
    return Inst()->m_resFolder + "/" + PackageName(name) + extension;
}

bool ResManager::IsLoaded(const std::string& name, const std::string& extension) {
    const std::string path = GetResPath(name, extension);
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

void ResManager::LoadRes(const std::string& name, ResType type, SuccessCallback success, Callback loading,
                         Callback failed, bool checkLocal) {
    // Holds failed by reference, so it may be used only until failed is moved into the item below;
    // from there on the item's FailedCall is the one to run.
    auto fail = [&failed] {
        if (failed) failed();
    };
    ResManager* self = Inst();
    if (!self) {
        Debuger::Log("<color=red>资源下载器未初始化</color>");
        return fail();
    }
    std::string why;
    if (!IsSafeName(name, &why)) {
        Debuger::LogError("resource name refused (" + why + "): " + name);
        return fail();
    }
    ResItem item;
    item.name = name;
    item.type = type;
    item.expandedName = Extension(type);
    item.SuccessCall = std::move(success);
    item.LoadingCall = std::move(loading);
    item.FailedCall = std::move(failed);

    // A usable cached copy is read even offline: that is what the cache is for.
    const bool current = !OpenVersionVerify || ResVersionManager::CheakVersion(PackageName(name), name);
    if (checkLocal && current && IsLoaded(name, item.expandedName)) {
        self->LoadLocal(std::move(item));
        return;
    }
    if (!Reachability::IsReachable()) {
        Debuger::Log("<color=red>未连接网络</color>");
        if (item.FailedCall) item.FailedCall();
        return;
    }
    self->Enqueue(std::move(item));
}

void ResManager::Enqueue(ResItem item) {
    if (IsLoading) {
        // Tells the caller that its request has to wait; an item that starts at once does not
        // trigger it.
        if (item.LoadingCall) item.LoadingCall();
        ServerloadList.push_back(std::move(item));
        return;
    }
    StartDownload(std::move(item));
}

void ResManager::StartDownload(ResItem item) {
    IsLoading = true;
    HttpRequest request;
    request.url = m_downPath + UrlPath(item.name) + item.expandedName;
    request.timeoutSeconds = 30.0;
    // A response can arrive after this object is destroyed. The weak pointer expires with m_alive,
    // and the callback then returns without touching the object.
    std::weak_ptr<bool> alive = m_alive;
    // Captures are const inside the lambda, so the item sits behind a shared pointer that lets it
    // be moved out.
    auto shared = std::make_shared<ResItem>(std::move(item));
    HttpClient::Shared().Send(std::move(request), [this, alive, shared](const HttpResponse& response) {
        if (alive.lock()) OnDownloaded(std::move(*shared), response);
    });
}

void ResManager::OnDownloaded(ResItem item, const HttpResponse& response) {
    if (!response.Succeeded()) return OnFailed(std::move(item), response.error);
    // Text that is not UTF-8 is handled like a network error, retries included.
    if (item.type == ResType::Text && !Utf8::IsValid(response.body)) return OnFailed(std::move(item), "the text is not UTF-8");
    std::string error;
    if (!WriteCache(item, response.body, &error)) {
        // The caller still gets what arrived; only the local copy is missing.
        Debuger::LogError("resource " + item.name + " could not be cached: " + error);
    } else if (item.name != ResVsersionName) {  // the version file has no version of its own
        // Saved only after the file was written, so no version is recorded for a copy that failed
        // to reach the disk.
        ResVersionManager::SaveResVersion(PackageName(item.name), item.name);
    }
    IsLoading = false;
    // The next download starts before the callback, so a download requested inside it queues
    // behind those already waiting. Deliver is static and comes last, so a callback that calls
    // Destroy is not followed by any use of this object's members.
    StartNext();
    Deliver(item, response.body);
}

void ResManager::OnFailed(ResItem item, const std::string& why) {
    Debuger::LogWarning("resource " + item.name + item.expandedName + " failed: " + why);
    if (item.loadNum < ReloadNum) {
        ++item.loadNum;
        // The first failure makes loadNum 1 and waits 1 s, the second makes it 2 and waits 2 s. A
        // third finds 2 < 2 false and ends in FailedCall.
        m_retryWait = kFirstRetryDelay * static_cast<double>(1 << (item.loadNum - 1));
        m_retry = std::make_unique<ResItem>(std::move(item));
        return;  // IsLoading stays set: the queue waits behind the retry
    }
    IsLoading = false;
    StartNext();
    if (item.FailedCall) item.FailedCall();
}

void ResManager::StartNext() {
    if (IsLoading || ServerloadList.empty()) return;
    ResItem next = std::move(ServerloadList.front());
    ServerloadList.pop_front();
    StartDownload(std::move(next));
}

void ResManager::Update(float unscaledDt) {
    if (!m_retry) return;
    m_retryWait -= unscaledDt > 0 ? unscaledDt : 0.0f;
    if (m_retryWait > 0) return;
    // The slot is emptied before the new try, which may fail and fill it again. StartDownload is
    // called directly because IsLoading is still set, and Enqueue would put the item into the very
    // queue it is holding up.
    ResItem item = std::move(*m_retry);
    m_retry.reset();
    StartDownload(std::move(item));
}

void ResManager::LoadLocal(ResItem item) {
    std::string data;
    const std::string path = GetResPath(item.name, item.expandedName);
    if (!ReadFile(path, &data) || (item.type == ResType::Text && !Utf8::IsValid(data))) {
        Debuger::LogError("cached resource " + item.name + item.expandedName + " cannot be read");
        if (item.FailedCall) item.FailedCall();
        return;
    }
    Deliver(item, std::move(data));
}

void ResManager::Deliver(const ResItem& item, std::string data) {
    if (item.SuccessCall) item.SuccessCall(ResContent{item.type, std::move(data)});
}

bool ResManager::WriteCache(const ResItem& item, const std::string& data, std::string* error) const {
    namespace fs = std::filesystem;
    std::error_code ec;
    // create_directories also returns false when the folder already exists, so success is judged
    // by the error code alone.
    fs::create_directories(m_resFolder, ec);
    if (ec) {
        *error = ec.message();
        return false;
    }
    // Written beside and renamed over, so a crash never leaves half a file in the cache.
    const std::string path = m_resFolder + "/" + PackageName(item.name) + item.expandedName;
    // The process id keeps two processes from writing to the same temporary file.
    const std::string temp = path + ".part" + std::to_string(::getpid());
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(data.data(), static_cast<std::streamsize>(data.size()));
        // Closed before the check, because buffered bytes may fail only when flushed. The test
        // also catches a failed open or write.
        out.close();
        if (!out) {
            fs::remove(temp, ec);
            *error = "cannot write " + temp;
            return false;
        }
    }
    fs::rename(temp, path, ec);
    if (ec) {
        fs::remove(temp, ec);
        *error = ec.message();
        return false;
    }
    return true;
}
