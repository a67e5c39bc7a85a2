/*
 * Collects the haptic requests of a frame and plays at most one of them late in that frame.
 * AddVibration only queues; the hook set in OnEnable calls PlayPending, which picks the winner and
 * empties the queue. Instance finds a running handler or creates one in the persistent scene.
 */
#include "game/common/VibrationHandler.h"

#include <algorithm>

#include "engine/runtime/Node.h"
#include "engine/runtime/Runtime.h"

engine::Ref<VibrationHandler> VibrationHandler::_instance;

// Play indexes this table by enum value, so its order has to follow MyHapticTypes: Failure is 6
// and takes the seventh entry.
VibrationHandler::VibrationHandler()
    // Each kind plays the platform preset of the same name.
    : _overrideHapticsType{engine::HapticPreset::LightImpact, engine::HapticPreset::MediumImpact,
                           engine::HapticPreset::HeavyImpact, engine::HapticPreset::RigidImpact,
                           engine::HapticPreset::SoftImpact,  engine::HapticPreset::Selection,
                           engine::HapticPreset::Failure,     engine::HapticPreset::Success,
                           engine::HapticPreset::Warning} {
    _addedVibrationPerFrame.reserve(16);
}

VibrationHandler* VibrationHandler::Existing() {
    // Only a running handler counts: an inactive one plays nothing late in the frame, so handing
    // it the requests would swallow them.
    VibrationHandler* handler = _instance.Get();
    if (handler && handler->IsActiveAndEnabled()) return handler;
    // Forgets a disabled handler too, so that a running one can take its place.
    _instance.Reset();
    if (!engine::Runtime::HasCurrent()) return nullptr;
    VibrationHandler* found =
        engine::Runtime::Current().Scenes().FindFirstObjectOfType<VibrationHandler>(false);
    if (!found || !found->IsActiveAndEnabled()) return nullptr;
    _instance = found;
    return found;
}

VibrationHandler& VibrationHandler::Instance() {
    if (VibrationHandler* handler = Existing()) return *handler;
    auto& scenes = engine::Runtime::Current().Scenes();
    engine::Node& node = scenes.PersistentScene().CreateNode(kNodeName);
    auto& handler = node.AddComponent<VibrationHandler>();
    // Set here as well as in Awake, so the result does not depend on when Awake runs.
    _instance = &handler;
    return handler;
}

void VibrationHandler::Awake() {
    if (!_instance) _instance = this;
}

void VibrationHandler::OnEnable() {
    // Late in the phase: after the hooks of engine modules that may still raise gameplay events.
    _lateHook = engine::Runtime::Current().AddHook(
        engine::FramePhase::LateUpdate, [this] { PlayPending(); }, 1000);
}

// The hook captures this, so it must not outlive the enabled state.
void VibrationHandler::OnDisable() {
    engine::Runtime::Current().RemoveHook(_lateHook);
    _lateHook = 0;
}

void VibrationHandler::OnDestroy() {
    // A handler that is not the registered one leaves the registration alone.
    if (_instance.GetUnchecked() == this) _instance.Reset();
}

void VibrationHandler::AddVibration(MyHapticTypes hapticType) {
    _addedVibrationPerFrame.push_back(hapticType);
    _isCanPlayVibro = true;
}

void VibrationHandler::PlayPending() {
    if (!_isCanPlayVibro) return;
    _isCanPlayVibro = false;
    // Walks from the back of _orderHaptic and stops at the first kind requested, so three requests
    // still give one pulse.
    for (auto kind = _orderHaptic.rbegin(); kind != _orderHaptic.rend(); ++kind) {
        if (std::find(_addedVibrationPerFrame.begin(), _addedVibrationPerFrame.end(), *kind) !=
            _addedVibrationPerFrame.end()) {
            Play(*kind);
            break;
        }
    }
    _addedVibrationPerFrame.clear();
}

void VibrationHandler::Play(MyHapticTypes hapticType) {
    auto& device = engine::HapticsDevice::Instance();
    // Selection skips the table, so changing its entry there has no effect.
    if (hapticType == MyHapticTypes::Selection) {
        device.Play(engine::HapticPreset::Selection);
        return;
    }
    device.Play(_overrideHapticsType[static_cast<std::size_t>(hapticType)]);
}
