#pragma once
// Shared by the scene tests: a behaviour that writes its life-cycle calls into a journal,
// and one frame of the loop with chosen frame times.
#include "engine/core/Time.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"

#include <functional>
#include <string>
#include <vector>

using Journal = std::vector<std::string>;

class Recorder : public Behaviour {
public:
    Recorder(Journal& journal, std::string tag) : m_journal(journal), m_tag(std::move(tag)) {}

    std::function<void()> onUpdate;  // extra work inside Update, for tests of changes mid-pass
    std::function<void()> onAwake;

protected:
    void Awake() override { Note("Awake"); if (onAwake) onAwake(); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); if (onUpdate) onUpdate(); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationFocus(bool hasFocus) override { Note(hasFocus ? "Focus(true)" : "Focus(false)"); }
    void OnApplicationPause(bool paused) override { Note(paused ? "Pause(true)" : "Pause(false)"); }
    void OnApplicationQuit() override { Note("Quit"); }

private:
    void Note(const char* what) { m_journal.push_back(m_tag + "." + what); }
    Journal& m_journal;
    std::string m_tag;
};

inline void RunFrame(SceneManager& scene, float dt = 1.0f / 60.0f, float timeScale = 1.0f) {
    Time::timeScale = timeScale;
    Time::unscaledDeltaTime = dt;
    Time::deltaTime = dt * timeScale;
    Time::unscaledTime += dt;  // as the game clock's frame does
    Time::time += Time::deltaTime;
    scene.Update();
    scene.LateUpdate();
    scene.EndOfFrame();
}
