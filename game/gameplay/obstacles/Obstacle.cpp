/*
 * Runs an obstacle's life from its Health: Awake plays the pop-in and subscribes to health
 * changes, and damage then comes back through HealthOnAmountChanged. That handler either shakes
 * the model or, at zero, raises died_ and shrinks the model before deactivating the node.
 * OnDestroy ends the subscription and the three animations.
 */
#include "game/gameplay/obstacles/Obstacle.h"

#include "engine/runtime/Node.h"
#include "engine/tween/TweenManager.h"
#include "game/gameplay/entities/Health.h"
#include "game/progression/GameBalanceConfig.h"

namespace Gameplay::Entities {

engine::Node& Obstacle::CachedTransform() {
    // Filled on first use, so the node can be asked for before Awake has run.
    if (!_transform) _transform = &GetNode();
    return *_transform;
}

void Obstacle::Initialize(ObstacleType type, const GameBalanceConfig& gameBalance) {
    type_ = type;
    const int health = gameBalance.ObstacleSettingsData().GetHealth(type);
    if (Entities::Health* h = _health.Get()) h->SetMaxAmount(health);
}

bool Obstacle::IsDead() const {
    const Entities::Health* h = _health.Get();
    // An obstacle without a Health counts as dead.
    return !h || h->Amount() <= 0;
}

void Obstacle::TakeDamage(int amount) {
    if (Entities::Health* h = _health.Get()) h->Subtract(amount);
}

engine::Vector3 Obstacle::Position() const {
    return GetNode().Position();
}

void Obstacle::Awake() {
    CachedTransform();
    if (engine::Node* model = _modelContainer.Get()) {
        auto& tweens = engine::Tweens();
        // Starts at half size, overshoots to 1.2 in 0.1 s and settles at 1.0 in 0.15 s, a quarter
        // of a second in all.
        model->SetLocalScale(engine::Vector3::One() * 0.5f);
        _appearanceSequence = tweens.CreateSequence()
                                  .Append(tweens.Scale(*model, 1.2f, 0.1f))
                                  .Append(tweens.Scale(*model, 1.0f, 0.15f));
    }
    if (Entities::Health* h = _health.Get()) {
        h->AmountChanged.Subscribe(this, &Obstacle::HealthOnAmountChanged);
        listening_ = true;
    }
}

void Obstacle::StopListening() {
    if (!listening_) return;
    listening_ = false;
    if (Entities::Health* h = _health.Get())
        h->AmountChanged.Unsubscribe(this, &Obstacle::HealthOnAmountChanged);
}

void Obstacle::HealthOnAmountChanged(Entities::Health&, int amount, int) {
    engine::Node* model = _modelContainer.Get();
    if (amount <= 0) {
        // Unsubscribing before the event is raised keeps died_ to one raise, even if the health
        // changes again at zero.
        StopListening();
        if (died_.HasListeners()) died_.Raise(*this);
        // The callback may run 0.25 s later, so it holds a Ref to the node and checks it again
        // instead of capturing this. Without a model it runs at once.
        engine::Ref<engine::Node> self(&CachedTransform());
        auto deactivate = [self] {
            if (engine::Node* node = self.Get()) node->SetActive(false);
        };
        if (model)
            _destroyingTween = engine::Tweens().Scale(*model, 0.0f, 0.25f).OnComplete(deactivate);
        else
            deactivate();
        return;
    }
    if (!model) return;
    // A second hit finishes the running shake first, so shakes restart from rest instead of stacking.
    if (_shakeTween.IsActive()) _shakeTween.Complete();
    _shakeTween = engine::Tweens().PunchPosition(*model, {0.2f, 0.2f, 0.2f}, 0.25f, 10, 1.0f);
}

void Obstacle::OnDestroy() {
    StopListening();
    _destroyingTween.Kill();
    _shakeTween.Kill();
    _appearanceSequence.Kill();
}

}  // namespace Gameplay::Entities
