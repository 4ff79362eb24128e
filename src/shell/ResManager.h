#pragma once
// The downloader of extra resources (asset bundles, texts, byte files). A file is fetched
// from the download base (setting `resources.url`) + name + extension, kept in the cache
// folder DATA_DIR/Res with the version it had, and handed to the caller; a later request
// that allows the local copy reads the cache instead. Downloads run one at a time in the
// order asked; a failed one is tried again after a growing wait, three tries in all.
//
// A name comes from outside (a caller, a version file), so it is checked before it is
// used: relative, made of non-empty segments separated by '/', no "." or ".." segment, no
// backslash or control character. Its cache file is the name with every '/' turned into
// '_' plus the extension, so it always lies directly in the cache folder.
#include "engine/core/FrameLoop.h"

#include <deque>
#include <functional>
#include <memory>
#include <string>

class Settings;
struct HttpResponse;

class ResManager {
public:
    enum class ResType { Assetbundle = 0, Text = 1, Bytes = 2 };
    // What a load hands to its caller: the bundle's bytes, the text, or the raw bytes.
    struct ResContent {
        ResType type = ResType::Bytes;
        std::string data;
    };
    using SuccessCallback = std::function<void(const ResContent&)>;
    using Callback = std::function<void()>;

    struct ResItem {
        std::string name;
        std::string expandedName;  // the extension
        ResType type = ResType::Bytes;
        SuccessCallback SuccessCall;
        Callback LoadingCall;
        Callback FailedCall;
        int loadNum = 0;  // failed attempts so far
    };

    static constexpr const char* ResVsersionName = "ResVsersion";
    static constexpr int ReloadNum = 2;
    static constexpr double kFirstRetryDelay = 1.0;  // seconds; doubled after each failure
    static constexpr std::size_t kMaxNameLength = 200;
    // A cached file counts only while its recorded version is the current one.
    static inline bool OpenVersionVerify = false;
    static inline bool IsOpenResLoad = false;

    // The shell's start: with `resources.url` set, creates the downloader on the data
    // dir and the version manager (which asks for the version file); without it the
    // downloader stays dormant.
    static void Init(const Settings& settings);
    static ResManager* Create(const std::string& dataDir, const std::string& downPath);
    static ResManager* Inst();
    static void Destroy();

    static void LoadRes(const std::string& name, ResType type, SuccessCallback success, Callback loading,
                        Callback failed, bool checkLocal);

    static bool IsLoaded(const std::string& name, const std::string& extension);
    static std::string GetResPath();
    // The cache file of a name; empty for a name that is refused.
    static std::string GetResPath(const std::string& name, const std::string& extension);
    static std::string PackageName(const std::string& name);
    static const char* Extension(ResType type);
    // Whether a name may be used; `why` says what is wrong with it.
    static bool IsSafeName(const std::string& name, std::string* why = nullptr);

    bool IsLoading = false;  // a download is under way (or waiting to be tried again)
    std::deque<ResItem> ServerloadList;
    const std::string& DownPath() const { return m_downPath; }

    ~ResManager();

private:
    ResManager(std::string dataDir, std::string downPath);
    void Enqueue(ResItem item);
    void StartDownload(ResItem item);
    void OnDownloaded(ResItem item, const HttpResponse& response);
    void OnFailed(ResItem item, const std::string& why);
    void StartNext();
    void LoadLocal(ResItem item);
    void Update(float unscaledDt);
    static void Deliver(const ResItem& item, std::string data);
    bool WriteCache(const ResItem& item, const std::string& data, std::string* error) const;

    std::string m_resFolder;
    std::string m_downPath;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    FrameLoop::Handle m_frameHook = 0;
    // The failed download waiting for its next try.
    std::unique_ptr<ResItem> m_retry;
    double m_retryWait = 0.0;
};
