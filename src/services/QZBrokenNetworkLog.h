#pragma once
// The tracker's persistent queue of messages that could not be sent yet: while offline,
// while the endpoint is not configured, and after a failed send. It sends them again in
// their order when the network is back, at most SendNumPer per frame, with a growing wait
// after each failure so a server that is down is not hammered. Everything queued is kept
// in the store, each message under a key of its own ("QZJsonName." and its sequence
// number), written when it is queued and deleted when it is dropped or answered; a save
// only commits the store. A message that goes out at once is stored only if its send fails:
// one still under way when the game quits may have arrived, and must not come twice. A save thus costs what changed since the last one, not
// the whole queue, and any commit holds the queue as it stood at that moment. Older
// versions kept the whole queue as one value under "QZJsonName", every message followed
// by "+++"; Init reads such a value after the keyed messages and moves it to keys once.
//
// Order is kept: a new batch goes out only when the last one has been answered, the batch
// travels in one HTTP lane (a failure stops the rest of it until the next batch resumes
// the lane), and a message that failed returns to its place by its sequence number.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class QZBrokenNetworkLog {
public:
    struct Entry {
        std::uint64_t seq = 0;
        std::string text;
    };
    using ResendHandler = std::function<void(const Entry&)>;

    static constexpr float SaveTimeGap = 1.0f;
    static constexpr const char* QZKeyName = "QZJsonName";   // the single value of older versions
    static constexpr const char* kEntryKeyPrefix = "QZJsonName.";
    static constexpr std::size_t SaveMaxNum = 2000;
    static constexpr std::size_t SendNumPer = 5;
    static constexpr const char* kSeparator = "+++";
    // The wait after the first failure, doubled after each further one up to the maximum.
    static constexpr double kFirstRetryDelay = 1.0;
    static constexpr double kMaxRetryDelay = 60.0;

    static inline bool IsInit = false;
    static inline bool NeedToSave = false;
    static inline float UpdateTime = 0.0f;  // unscaled seconds since the last save
    // Sends one message; without it the queue only waits (endpoint not configured).
    static inline ResendHandler Resend;
    // Called before a batch goes out, when nothing is under way (the sender lets its HTTP
    // lane carry requests again after a failure).
    static inline std::function<void()> BeforeBatch;

    // Once per process: keeps the handler and reads the stored queue behind anything
    // already queued. Stored parts that are not JSON objects are logged and dropped.
    // Messages queued before Init reach the store here; when the stored queue had to be
    // changed (an older version's value moved, messages renumbered behind those queued
    // before, bad ones dropped) the store is committed at once, in one transaction.
    static void Init(ResendHandler resend);

    static void AddNewLog(std::string text);
    // Nothing queued, nothing under way and no wait after a failure: a new message may
    // go out at once instead of through the queue.
    static bool CanSendAtOnce();
    // Records a message that goes out at once; it reaches the store only if its send fails.
    static Entry BeginSend(std::string text);

    // Answers, by sequence number.
    static void OnSendSucceeded(std::uint64_t seq);
    static void OnSendRefused(std::uint64_t seq);                   // dropped for good (400)
    static void OnSendFailed(std::uint64_t seq, bool wasSkipped);   // back to the queue

    // The per-frame step. Reachability is asked only when there is something to send.
    static void Update(float unscaledDt);
    // Commits the store (the queue's keys are already written there).
    static void Save();
    static void OnApplicationPause(bool paused);
    // Saves, then forgets everything (IsInit false).
    static void Destroy();

    static std::size_t Count();          // waiting in the queue
    static std::size_t InFlightCount();  // sent, answer pending
    static double RetryWait();           // seconds until the queue may send again
    static std::vector<std::string> QueuedTexts();  // queued and in flight, in order

    // The key of the message with sequence number `seq`.
    static std::string EntryKey(std::uint64_t seq);
    // What the shared store holds of the queue, in the order Init would read it.
    static std::vector<std::string> StoredTexts();

    // The single value of older versions and its reading.
    static std::string Join(const std::vector<std::string>& texts);
    static std::vector<std::string> Split(std::string_view stored);

    // Back to the state of a new process, without saving (tests).
    static void Reset();
};
