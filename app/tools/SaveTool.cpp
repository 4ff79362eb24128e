// pawlor-tools save: look into, back up and restore the player's save.
#include "engine/core/Debuger.h"
#include "engine/core/Settings.h"
#include "engine/store/KeyValueStore.h"
#include "player/SaveCodec.h"
#include "player/UserDataJson.h"
#include "player/UserDataStore.h"
#include "tools/SaveSummary.h"
#include "tools/ToolRegistry.h"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>

namespace {

namespace fs = std::filesystem;

// Setup shares one instance among the subcommands, so a field for which a subcommand offers no
// option keeps its default: encode, for one, sees an empty dataDir.
struct Options {
    // Empty: as the settings say (environment, pawlor.ini, built-in default).
    std::string key;
    std::string iv;
    std::string dataDir;
    std::string file;
    // 0 means not asked for; the option's range starts at 1, so the command line cannot give 0.
    int broken = 0;         // export: a quarantined save instead of the current one
    bool previous = false;  // export: the save the last import replaced
    bool summary = false;   // show: the facts support asks first, not the whole record
};

// Throws rather than exits, so locals such as an open store are destroyed on the way out, and the
// exit status travels in the exception. The message goes to standard error, which keeps it out of
// a record or backup piped from standard output.
[[noreturn]] void Fail(const std::string& message, int code) {
    std::cerr << "save: " << message << '\n';
    throw CLI::RuntimeError(code);
}

// The game's own settings resolution: flags over PAWLOR_* variables over pawlor.ini in the
// data dir over the built-in defaults.
Settings LoadSettings(const Options& o) {
    // Only options that were given become flags. Flags rank highest, so an empty one has to stay
    // out for a lower source to supply the value.
    Settings::Flags flags;
    if (!o.dataDir.empty()) flags[Settings::kDataDirKey] = o.dataDir;
    if (!o.key.empty()) flags["save.key"] = o.key;
    if (!o.iv.empty()) flags["save.iv"] = o.iv;
    return Settings::Load(flags);
}

// Builds a codec just to ask it about the key and vector, so a wrong one ends the command here
// with the codec's own message. Callers do this before they open a store or read their input.
SaveCipher Cipher(const Settings& settings) {
    SaveCipher cipher{settings.GetString("save.key"), settings.GetString("save.iv")};
    if (auto problem = SaveCodec(cipher).CipherProblem()) Fail(*problem, kToolExitBadInput);
    return cipher;
}

// Stream-buffer iterators take the bytes as they are, white space and line ends included; empty
// input gives an empty string.
std::string ReadAll(std::istream& in) { return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()}; }

// For "  {}\n" first is 2 and the last kept position is 3, so the length is 3 - 2 + 1 = 2. Text of
// white space alone returns early, because npos cannot serve as a start.
std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// Opens the data dir's store only to read it: no lock (a running game holds it), nothing
// created or written. Import opens it to write, with the lock, so it fails while the game runs.
void OpenStoreToRead(KeyValueStore& store, const Settings& settings) {
    const std::string& dir = settings.DataDir();
    // Looked up before opening, so that a data dir without a store gets this plain message and not
    // the one of a failed open.
    if (!fs::exists(fs::path(dir) / "pawlor.db")) Fail("there is no saved record in " + dir, kToolExitFailure);
    std::string error;
    if (!store.OpenReadOnly(dir, &error)) Fail(error, kToolExitFailure);
}

void Show(const Options& o) {
    const Settings settings = LoadSettings(o);
    const SaveCipher cipher = Cipher(settings);
    KeyValueStore store;
    OpenStoreToRead(store, settings);
    const UserDataStore saves(store, cipher);
    if (o.summary) {
        Debuger::EnableLog = false;  // the summary lists what loading would repair itself
        UserDataJson::Report report;
        const auto record = saves.ReadStored(&report);
        // The values follow the field order of SaveSummaryFacts. Both counts are int, so swapping
        // those fields in the header would swap them here without a compile error.
        SaveSummaryFacts facts{saves.QuarantinedCount(), saves.ReplacedCount(), report.ignored};
        if (!report.missing.empty()) {
            // At most 8 missing keys are named and the rest counted: with 11 missing, the line
            // lists 8 and ends in "and 3 more".
            const std::size_t shown = std::min<std::size_t>(report.missing.size(), 8);
            std::string keys;
            for (std::size_t i = 0; i < shown; ++i) keys += (i ? ", " : "") + report.missing[i];
            if (shown < report.missing.size()) keys += fmt::format(" and {} more", report.missing.size() - shown);
            facts.repairs.push_back("the record has no " + keys + "; they start afresh");
        }
        // Judged only after the facts are gathered, because the quarantine count is printed even
        // when no record can be read.
        if (!record.Ok()) {
            // What support needs most then: that there is no record to read and what is kept.
            std::cout << "save: " << record.message << '\n'
                      << (facts.quarantined == 0 ? std::string("quarantined save: none")
                                                 : fmt::format("quarantined save: yes, {} kept", facts.quarantined))
                      << '\n';
            // Thrown directly instead of through Fail: the message is already part of the summary
            // on standard output and would otherwise appear twice.
            throw CLI::RuntimeError(kToolExitFailure);
        }
        std::cout << SaveSummaryText(*record.value, facts);
        return;
    }
    const auto json = saves.ReadStoredJson();
    if (!json.Ok()) Fail(json.message, kToolExitFailure);
    // Works on the stored JSON text itself; no UserData is built on this path, so nothing is
    // filled in or repaired in what is printed.
    const auto indented = UserDataJson::Indent(*json.value);
    if (!indented.Ok()) Fail(indented.message, kToolExitFailure);
    std::cout << *indented.value << '\n';
}

void Decode(const Options& o) {
    const auto json = SaveCodec(Cipher(LoadSettings(o))).Decode(ReadAll(std::cin));
    if (!json.Ok()) Fail(json.message, kToolExitBadInput);
    // Parsed only to refuse text that is not a record. The parsed value is dropped and the decoded
    // text printed, so the output is not a rewritten form of it.
    if (const auto record = UserDataJson::Read(*json.value); !record.Ok()) Fail(record.message, kToolExitBadInput);
    std::cout << *json.value << '\n';
}

void Encode(const Options& o) {
    const SaveCipher cipher = Cipher(LoadSettings(o));
    // Decode ends its output with a newline; trimming takes it off again, so piping decode into
    // encode does not put the newline inside the save.
    const std::string json = Trimmed(ReadAll(std::cin));
    if (const auto record = UserDataJson::Read(json); !record.Ok()) Fail(record.message, kToolExitBadInput);
    const auto encoded = SaveCodec(cipher).Encode(json);
    if (!encoded.Ok()) Fail(encoded.message, kToolExitFailure);
    std::cout << *encoded.value << '\n';
}

// Prints one of three saves: the replaced one, a quarantined one or the current one. Setup makes
// --previous and --broken exclude each other, so the order of the checks never has to settle a
// conflict.
void Export(const Options& o) {
    const Settings settings = LoadSettings(o);
    const SaveCipher cipher = Cipher(settings);
    KeyValueStore store;
    OpenStoreToRead(store, settings);
    const UserDataStore saves(store, cipher);
    if (o.previous) {
        const auto previous = saves.PreviousBackup();
        if (!previous.Ok()) Fail(previous.message, kToolExitFailure);
        std::cout << *previous.value << '\n';
        return;
    }
    if (o.broken > 0) {
        // A number without a quarantined save counts as bad input, since the caller chose it; the
        // text found is printed without decoding it.
        const auto text = saves.QuarantinedText(o.broken);
        if (!text) Fail("there is no quarantined save " + std::to_string(o.broken), kToolExitBadInput);
        std::cout << *text << '\n';
        return;
    }
    const auto backup = saves.ExportBackup();
    if (!backup.Ok()) Fail(backup.message, kToolExitFailure);
    std::cout << *backup.value << '\n';
}

void Import(const Options& o) {
    Debuger::EnableLog = false;  // a refusal names every value itself; the loader's log would repeat it
    const Settings settings = LoadSettings(o);
    const SaveCipher cipher = Cipher(settings);
    std::ifstream in(o.file, std::ios::binary);
    if (!in) Fail("cannot read " + o.file, kToolExitBadInput);
    const std::string backup = ReadAll(in);
    // Still closed while the backup is checked below: UserDataStore takes a store to be built, so
    // that ReadBackup call must not depend on stored data.
    KeyValueStore store;
    // Checked before the store is opened, so a refused backup never touches the data dir.
    if (const auto record = UserDataStore(store, cipher).ReadBackup(backup); !record.Ok()) {
        Fail(o.file + ": " + record.message + "; the save was not changed", kToolExitBadInput);
    }
    std::string error;
    if (!store.Open(settings.DataDir(), &error)) Fail(error + "; the save was not changed", kToolExitFailure);
    // Takes the same text that was checked above, now with the store open for writing.
    const auto imported = UserDataStore(store, cipher).ImportBackup(backup);
    if (!imported.Ok()) {
        // Only a failing store is blamed on the environment; for other errors the backup itself is
        // at fault, which gives the exit status for bad input.
        const bool badInput = imported.error != SaveError::StoreFailed;
        Fail(o.file + ": " + imported.message + "; the save was not changed",
             badInput ? kToolExitBadInput : kToolExitFailure);
    }
    std::cerr << "save: imported " << o.file << '\n';
    // An empty key stands for an import into a store that held no save, so there is nothing to
    // point the player to.
    if (imported.value->replacedKey.empty()) {
        std::cerr << "save: there was no save to replace\n";
    } else {
        std::cerr << "save: the replaced save is kept in " << (fs::path(settings.DataDir()) / "pawlor.db").string()
                  << " under \"" << imported.value->replacedKey
                  << "\"; \"pawlor-tools save export --previous\" prints it as a backup\n";
    }
}

void Setup(CLI::App& app) {
    // Parsing happens after Setup has returned. The options write into this object by reference,
    // and the callbacks each hold a shared_ptr that keeps it alive until then.
    auto o = std::make_shared<Options>();
    app.require_subcommand(1);
    // No envname: the settings read PAWLOR_SAVE_KEY / PAWLOR_SAVE_IV and pawlor.ini.
    app.add_option("--key", o->key, "cipher key of the save, 24 characters (else $PAWLOR_SAVE_KEY, save.key)")->type_name("KEY");
    app.add_option("--iv", o->iv, "cipher vector of the save, 8 characters (else $PAWLOR_SAVE_IV, save.iv)")->type_name("IV");
    // Added per subcommand, and only to those that open the store; decode and encode work on
    // standard input alone.
    const auto addDataDir = [o](CLI::App* sub) {
        sub->add_option("--data-dir", o->dataDir,
                        "data dir of the game (default: $PAWLOR_DATA_DIR, else $XDG_DATA_HOME/pawlor, "
                        "else ~/.local/share/pawlor)")
            ->type_name("DIR");
    };

    CLI::App* show =
        app.add_subcommand("show", "print the stored record as indented JSON; works while the game runs");
    addDataDir(show);
    show->add_flag("--summary", o->summary,
                   "print instead what support asks first: rooms and their levels, coins, diamonds, tutorial, "
                   "cards, last leave time, quarantined saves");
    show->callback([o] { Show(*o); });

    app.add_subcommand("decode", "read a stored Base64 save text on stdin, print the record's JSON text as saved")
        ->callback([o] { Decode(*o); });
    app.add_subcommand("encode", "read a record's JSON text on stdin, print its Base64 save text")
        ->callback([o] { Encode(*o); });

    CLI::App* exp = app.add_subcommand(
        "export", "print the Base64 text of the current save (a backup); works while the game runs");
    addDataDir(exp);
    CLI::Option* broken =
        exp->add_option("--broken", o->broken,
                        "print instead the unreadable save the game set aside as number N (1 is the oldest), as "
                        "it was stored")
            ->check(CLI::Range(1, 1000000).description(""))
            ->type_name("N");
    // Keeps a command line with both options from reaching Export, which would otherwise quietly
    // answer only --previous.
    exp->add_flag("--previous", o->previous, "print instead the save the last import replaced, as a backup")
        ->excludes(broken);
    exp->callback([o] { Export(*o); });

    CLI::App* imp = app.add_subcommand(
        "import", "replace the save by a backup, only when the game would load it as it stands; the replaced save "
                  "is kept (export --previous)");
    imp->add_option("FILE", o->file, "backup file: a Base64 save text as export prints it")->required()->type_name("");
    addDataDir(imp);
    imp->callback([o] { Import(*o); });
}

// Exists for its constructor, which hands Setup to the registry; nothing else in this file refers
// to the object or calls Setup.
const ToolRegistry::Add kSaveTool("save", "inspect, back up and restore the player's save", Setup);

}  // namespace
