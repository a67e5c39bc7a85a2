/*
 * Copies the pose node's world position and rotation, and optionally a field of view, to the main
 * camera once per Apply(), so moving the pose node later has no effect until Apply() runs again.
 */
#include "engine/render/CameraPose.h"

#include <functional>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/runtime/ComponentRegistry.h"
#include "engine/runtime/Node.h"

namespace engine {

bool CameraPose::Apply() const {
    Camera* camera = Camera::Main();
    if (!camera) {
        Log::Warning("Camera pose '{}' found no camera to move", GetNode().Name());
        return false;
    }
    camera->GetNode().SetPositionAndRotation(GetNode().Position(), GetNode().Rotation());
    // SetFieldOfView() checks the range itself; if it refuses, the move still stands and the
    // result is still true.
    if (fieldOfView_ > 0) camera->SetFieldOfView(fieldOfView_);
    return true;
}

void CameraPose::Start() {
    Apply();
}

void CameraPose::RegisterType() {
    using Reader = std::function<void(CameraPose&, const JsonView&, BuildContext&)>;
    ComponentRegistry::Instance()
        .Register<CameraPose>("CameraPose")
        .Field("_fieldOfView", Reader([](CameraPose& p, const JsonView& v, BuildContext&) {
                   const float fov = v.Float();
                   // Written as a negated condition so that NaN, which fails both comparisons, is
                   // rejected as well.
                   if (!(fov > 0 && fov <= 179)) v.Fail("expected a field of view in (0, 179] degrees");
                   p.fieldOfView_ = fov;
               }));
}

}  // namespace engine
