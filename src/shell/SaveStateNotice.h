#pragma once
// Tells the player when the game cannot save (a full or read-only data dir) and when it
// saves again. The store keeps unsaved changes and every later save tries again, so the
// game simply runs on; the player only needs to know that progress is at risk.
#include <string>

class SaveStateNotice {
public:
    // The tips in the current language. They are the shell's own texts, kept apart from
    // the game's text table whose ids the tables fix.
    static const std::string& CannotSaveText();
    static const std::string& SavedAgainText();

    // Listens to the shared store from now on.
    static void Install();
    static void Remove();

    // What the player is shown for a change of the saving state (a floating tip).
    static void Show(bool saving, const std::string& why);
};
