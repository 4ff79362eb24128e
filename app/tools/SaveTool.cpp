// pawlor-tools save: look into, back up and restore the player's save.
#include "engine/core/Settings.h"
#include "engine/store/KeyValueStore.h"
#include "player/SaveCodec.h"
#include "player/UserDataJson.h"
#include "player/UserDataStore.h"
#include "tools/ToolRegistry.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>

namespace {

namespace fs = std::filesystem;

// Shows, converts, backs up and restores the encrypted save without running the game. Options are
// parsed into one shared object, from which LoadSettings and Cipher derive the data dir and a
// checked key pair for whichever command was chosen. Decode and encode work from stdin to stdout
// alone, while show, export and import also open the store. Results go to stdout and messages to
// stderr, so the output can be redirected into a file. Any failure leaves through Fail, which
// throws the exit code.
struct Options {
    // Empty: as the settings say (environment, pawlor.ini, built-in default).
    std::string key;
    std::string iv;
    std::string dataDir;
    std::string file;
    // 0 means not given; the option itself accepts 1 and up, so the two cannot be confused.
    int broken = 0;  // export: a quarantined save instead of the current one
};

[[noreturn]] void Fail(const std::string& message, int code) {
    std::cerr << "save: " << message << '\n';
    throw CLI::RuntimeError(code);
}

// The game's own settings resolution: flags over PAWLOR_* variables over pawlor.ini in the
// data dir over the built-in defaults.
Settings LoadSettings(const Options& o) {
    Settings::Flags flags;
    if (!o.dataDir.empty()) flags[Settings::kDataDirKey] = o.dataDir;
    if (!o.key.empty()) flags["save.key"] = o.key;
    if (!o.iv.empty()) flags["save.iv"] = o.iv;
    return Settings::Load(flags);
}

// Returns only a pair that the codec accepts. The commands call it before reading stdin or opening
// the store, so a key of the wrong form is reported as bad input first.
SaveCipher Cipher(const Settings& settings) {
    SaveCipher cipher{settings.GetString("save.key"), settings.GetString("save.iv")};
    if (auto problem = SaveCodec(cipher).CipherProblem()) Fail(*problem, kToolExitBadInput);
    return cipher;
}

std::string ReadAll(std::istream& in) { return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()}; }

// Strips blanks at both ends and gives an empty text when there is nothing else. For "  {}\n" the
// first kept position is 2 and the last is 3, so 3 - 2 + 1 = 2 characters remain.
std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// Opens the data dir's store; `mustExist` keeps read-only commands from creating one.
void OpenStore(KeyValueStore& store, const Settings& settings, bool mustExist) {
    const std::string& dir = settings.DataDir();
    // Looks for the file itself, because opening the store could create it and a mistyped data dir
    // would then look like an empty game.
    if (mustExist && !fs::exists(fs::path(dir) / "pawlor.db")) Fail("there is no saved record in " + dir, kToolExitFailure);
    std::string error;
    if (!store.Open(dir, &error)) Fail(error, kToolExitFailure);
}

// Indentation is added only for reading; decode prints the text as it was saved.
void Show(const Options& o) {
    const Settings settings = LoadSettings(o);
    const SaveCipher cipher = Cipher(settings);
    KeyValueStore store;
    OpenStore(store, settings, true);
    const auto json = UserDataStore(store, cipher).ReadStoredJson();
    if (!json.Ok()) Fail(json.message, kToolExitFailure);
    const auto indented = UserDataJson::Indent(*json.value);
    if (!indented.Ok()) Fail(indented.message, kToolExitFailure);
    std::cout << *indented.value << '\n';
}

void Decode(const Options& o) {
    const auto json = SaveCodec(Cipher(LoadSettings(o))).Decode(ReadAll(std::cin));
    if (!json.Ok()) Fail(json.message, kToolExitBadInput);
    // The record is parsed only as a check. What gets printed is the decoded text itself, so
    // nothing is lost or reordered by writing the record anew.
    if (const auto record = UserDataJson::Read(*json.value); !record.Ok()) Fail(record.message, kToolExitBadInput);
    std::cout << *json.value << '\n';
}

void Encode(const Options& o) {
    const SaveCipher cipher = Cipher(LoadSettings(o));
    // Trimmed before encoding, since the line break that an editor or echo adds would otherwise
    // become part of the encrypted text.
    const std::string json = Trimmed(ReadAll(std::cin));
    if (const auto record = UserDataJson::Read(json); !record.Ok()) Fail(record.message, kToolExitBadInput);
    const auto encoded = SaveCodec(cipher).Encode(json);
    if (!encoded.Ok()) Fail(encoded.message, kToolExitFailure);
    std::cout << *encoded.value << '\n';
}

void Export(const Options& o) {
    const Settings settings = LoadSettings(o);
    const SaveCipher cipher = Cipher(settings);
    KeyValueStore store;
    OpenStore(store, settings, true);
    const UserDataStore saves(store, cipher);
    // A quarantined save is printed as stored, without decoding, because it was set aside as
    // unreadable. An unknown number counts as bad input, not as a failure of the store.
    if (o.broken > 0) {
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
    const Settings settings = LoadSettings(o);
    const SaveCipher cipher = Cipher(settings);
    std::ifstream in(o.file, std::ios::binary);
    if (!in) Fail("cannot read " + o.file, kToolExitBadInput);
    const std::string backup = ReadAll(in);
    // Checked before the store is opened, so a bad backup never touches the data dir.
    const auto json = SaveCodec(cipher).Decode(backup);
    if (!json.Ok()) Fail(o.file + ": " + json.message + "; the save was not changed", kToolExitBadInput);
    if (const auto record = UserDataJson::Read(*json.value); !record.Ok()) {
        Fail(o.file + ": " + record.message + "; the save was not changed", kToolExitBadInput);
    }
    KeyValueStore store;
    // Import may create the store, so a backup can be restored on a machine where the game has not
    // run yet.
    OpenStore(store, settings, false);
    // Takes the original backup text, not the JSON decoded above, which served only for the
    // checks.
    const auto imported = UserDataStore(store, cipher).ImportBackup(backup);
    if (!imported.Ok()) {
        // Only a failing store gives the general failure code; any other error is blamed on the
        // backup file.
        const bool badInput = imported.error != SaveError::StoreFailed;
        Fail(imported.message + "; the save was not changed", badInput ? kToolExitBadInput : kToolExitFailure);
    }
    std::cerr << "save: imported " << o.file << '\n';
}

void Setup(CLI::App& app) {
    // The callbacks run after Setup has returned, so each of them holds a share of the options.
    auto o = std::make_shared<Options>();
    app.require_subcommand(1);
    // No envname: the settings read PAWLOR_SAVE_KEY / PAWLOR_SAVE_IV and pawlor.ini.
    app.add_option("--key", o->key, "cipher key of the save, 24 characters (else $PAWLOR_SAVE_KEY, save.key)")->type_name("KEY");
    app.add_option("--iv", o->iv, "cipher vector of the save, 8 characters (else $PAWLOR_SAVE_IV, save.iv)")->type_name("IV");
    // Used for the three commands that open the store. Decode and encode do not offer --data-dir
    // and get their settings from the usual data dir.
    const auto addDataDir = [o](CLI::App* sub) {
        sub->add_option("--data-dir", o->dataDir,
                        "data dir of the game (default: $PAWLOR_DATA_DIR, else $XDG_DATA_HOME/pawlor, "
                        "else ~/.local/share/pawlor)")
            ->type_name("DIR");
    };

    CLI::App* show = app.add_subcommand("show", "print the stored record as indented JSON");
    addDataDir(show);
    show->callback([o] { Show(*o); });

    app.add_subcommand("decode", "read a stored Base64 save text on stdin, print the record's JSON text as saved")
        ->callback([o] { Decode(*o); });
    app.add_subcommand("encode", "read a record's JSON text on stdin, print its Base64 save text")
        ->callback([o] { Encode(*o); });

    CLI::App* exp = app.add_subcommand("export", "print the Base64 text of the current save (a backup)");
    addDataDir(exp);
    exp->add_option("--broken", o->broken,
                    "print instead the unreadable save the game set aside as number N (1 is the oldest), as it was "
                    "stored")
        ->check(CLI::Range(1, 1000000).description(""))
        ->type_name("N");
    exp->callback([o] { Export(*o); });

    CLI::App* imp = app.add_subcommand("import", "replace the save by a backup, only when it holds a valid record");
    imp->add_option("FILE", o->file, "backup file: a Base64 save text as export prints it")->required()->type_name("");
    addDataDir(imp);
    imp->callback([o] { Import(*o); });
}

const ToolRegistry::Add kSaveTool("save", "inspect, back up and restore the player's save", Setup);

}  // namespace
