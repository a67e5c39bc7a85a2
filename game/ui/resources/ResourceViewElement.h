#pragma once
// One counter of the money view: the number shown (which may lag behind the real count while
// coins fly) and the icon the coins fly to, which bounces on each change.
#include "engine/core/Vector2.h"
#include "engine/runtime/Component.h"
#include "game/ui/resources/ResourceData.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace UI {

class ResourceViewElement : public engine::Component {
public:
    void Init(const ResourceData& resourceData, bool autoHide);
    Enums::ResourceType Type() const { return _resourceData._type; }
    int Count() const { return _currentResourceCount; }
    const std::string& IconSprite() const { return _resourceData._resourceIcon; }
    // The icon's centre in screen pixels (last layout).
    engine::Vector2 ResourceIconPosition() const;

    // Active when auto-hide is off, `force` is set or the count is above 0.
    void SetCanvasShow(bool force);
    void RefreshText();
    void ScaleIcon();
    void AddResource(int value);
    void SubtractResource(int value);
    void SetResourceCount(int value);

    // Editor-set.
    engine::Ref<engine::Text> _resourceCountText;
    engine::Ref<engine::Image> _resourceIcon;

private:
    int _currentResourceCount = 0;
    ResourceData _resourceData;
    bool _autoHide = false;
};

}  // namespace UI
