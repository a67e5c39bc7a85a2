#pragma once
// Gathers the haptic requests of a frame and plays one pulse late in the frame: the requested
// kind that stands highest in _orderHaptic. One per app run, kept across scene loads, created on
// the first request.
#include <array>
#include <vector>

#include "engine/platform/Haptics.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Runtime.h"
#include "game/common/MyHapticTypes.h"

class VibrationHandler : public engine::Component {
public:
    static constexpr const char* kNodeName = "[Vibration Handler]";

    // Priority, lowest first.
    static constexpr std::array<MyHapticTypes, 9> _orderHaptic = {
        MyHapticTypes::LightImpact, MyHapticTypes::MediumImpact, MyHapticTypes::HeavyImpact,
        MyHapticTypes::RigidImpact, MyHapticTypes::SoftImpact,   MyHapticTypes::Selection,
        MyHapticTypes::Failure,     MyHapticTypes::Success,      MyHapticTypes::Warning,
    };

    VibrationHandler();

    // The existing handler, else one found among the loaded scenes, else a new one on a node
    // kept across loads. Needs a running engine::Runtime.
    static VibrationHandler& Instance();
    // The handler if one exists now, without creating one.
    static VibrationHandler* Existing();

    void AddVibration(MyHapticTypes hapticType);

    // Plays the strongest pulse requested since the last call. Runs from a late-update hook, after
    // every component's LateUpdate, so requests made anywhere in the frame (even by the component
    // that created this handler mid-frame) play in that frame.
    void PlayPending();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    const std::vector<MyHapticTypes>& Pending() const { return _addedVibrationPerFrame; }

private:
    void Play(MyHapticTypes hapticType);

    static engine::Ref<VibrationHandler> _instance;
    std::vector<MyHapticTypes> _addedVibrationPerFrame;
    std::array<engine::HapticPreset, 9> _overrideHapticsType;  // by kind value
    bool _isCanPlayVibro = false;
    engine::HookToken _lateHook = 0;
};
