#pragma once
// Plays the click sound of the button on its node. The sound layer installs the hooks:
// whether sound effects are on, and how an effect is played by key. Without hooks, or
// with effects off, a click plays nothing.
#include "engine/ui/UiComponent.h"

#include <functional>
#include <memory>
#include <string>

class ButtonSoundEffect : public UiComponent {
public:
    enum class ButtonType : int { Nomal = 0 };
    static constexpr const char* kClickSound = "Common:sound_button";

    using IsVoiceOnHook = std::function<bool()>;
    using PlayEffectHook = std::function<void(const std::string& key)>;
    static void SetSoundHooks(IsVoiceOnHook isVoiceOn, PlayEffectHook playEffect);

    ~ButtonSoundEffect() override;

    ButtonType Type() const { return m_type; }
    void SetType(ButtonType type) { m_type = type; }

    void Awake() override;
    void Start() override;
    void OnClick() const;

    std::unique_ptr<UiComponent> Clone() const override;

private:
    ButtonType m_type = ButtonType::Nomal;
    int m_listener = 0;
};
