#include "engine/animation/AnimationSystem.h"

#include "engine/animation/Animator.h"
#include "engine/render/RenderSystem.h"
#include "engine/runtime/Time.h"

namespace engine {

AnimationSystem::AnimationSystem() {
    signals_.reserve(64);
    animators_.reserve(128);  // a fight's worth, so the first animators joining allocate nothing
    if (Runtime::HasCurrent()) {
        runtime_ = &Runtime::Current();
        hook_ = runtime_->AddHook(
            FramePhase::Animation, [this] { Update(Time::DeltaTime()); }, kHookOrder);
    }
}

AnimationSystem::~AnimationSystem() {
    // The runtime drops its hooks with itself; only detach animators that might still point here.
    for (Animator* a : animators_)
        if (a) {
            a->system_ = nullptr;
            a->slot_ = -1;
        }
}

void AnimationSystem::Add(Animator& animator) {
    if (animator.slot_ >= 0) return;
    animator.slot_ = static_cast<int>(animators_.size());
    animators_.push_back(&animator);
    ++count_;
}

void AnimationSystem::Remove(Animator& animator) {
    if (animator.slot_ < 0) return;
    std::size_t slot = static_cast<std::size_t>(animator.slot_);
    animator.slot_ = -1;
    --count_;
    if (updating_) {
        animators_[slot] = nullptr;
        holes_ = true;
        return;
    }
    // Keep the enable order: it is the update order.
    animators_.erase(animators_.begin() + static_cast<std::ptrdiff_t>(slot));
    for (std::size_t i = slot; i < animators_.size(); ++i) animators_[i]->slot_ = static_cast<int>(i);
}

void AnimationSystem::Compact() {
    std::size_t w = 0;
    for (std::size_t r = 0; r < animators_.size(); ++r) {
        if (!animators_[r]) continue;
        animators_[w] = animators_[r];
        animators_[w]->slot_ = static_cast<int>(w);
        ++w;
    }
    animators_.resize(w);
    holes_ = false;
}

bool AnimationSystem::Poses() const {
    if (posesAlways_) return true;
    const RenderSystem* render = runtime_ ? runtime_->FindService<RenderSystem>() : nullptr;
    return render && render->Backend().DrawsAnything();
}

void AnimationSystem::Update(float seconds) {
    if (updating_) return;  // no nested passes (a receiver cannot re-run the phase)
    updating_ = true;
    PoseScratch* pose = Poses() ? &pose_ : nullptr;
    const std::size_t n = animators_.size();
    for (std::size_t i = 0; i < n; ++i)
        if (Animator* a = animators_[i]) a->Advance(seconds, signals_, pose);
    updating_ = false;
    if (holes_) Compact();
}

}  // namespace engine
