/*
 * Subscribes to the click event of the button on the same node and passes clicks to two
 * process-wide hooks. The hooks are looked up at each click, so they may be installed after the
 * buttons exist.
 */
#include "engine/ui/ButtonSoundEffect.h"

#include "engine/ui/UiButton.h"
#include "engine/ui/UiNode.h"

namespace {

struct Hooks {
    ButtonSoundEffect::IsVoiceOnHook isVoiceOn;
    ButtonSoundEffect::PlayEffectHook playEffect;
};

Hooks& SoundHooks() {
    static auto* hooks = new Hooks();
    return *hooks;
}

}  // namespace

void ButtonSoundEffect::SetSoundHooks(IsVoiceOnHook isVoiceOn, PlayEffectHook playEffect) {
    SoundHooks() = Hooks{std::move(isVoiceOn), std::move(playEffect)};
}

ButtonSoundEffect::~ButtonSoundEffect() = default;

// Hooked as soon as the button is there, so a click before the first frame is heard too.
void ButtonSoundEffect::Awake() { Start(); }

void ButtonSoundEffect::Start() {
    auto* button = Node().GetComponent<UiButton>();
    // Awake and Start both get here; a nonzero id means already hooked, so one click plays once.
    if (!button || m_listener != 0) return;
    m_listener = button->onClick().AddListener([this] { OnClick(); });
}

void ButtonSoundEffect::OnClick() const {
    const Hooks& hooks = SoundHooks();
    if (m_type != ButtonType::Nomal || !hooks.isVoiceOn || !hooks.playEffect) return;
    if (hooks.isVoiceOn()) hooks.playEffect(kClickSound);
}

std::unique_ptr<UiComponent> ButtonSoundEffect::Clone() const {
    // The listener id is not copied, so the copy hooks its own button.
    auto copy = std::make_unique<ButtonSoundEffect>();
    copy->m_type = m_type;
    return copy;
}
