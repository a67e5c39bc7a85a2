/*
 * Registers the camera, renderer and camera pose types by calling each one's own RegisterType in
 * turn.
 */
#include "engine/render/RenderComponents.h"

#include "engine/render/Camera.h"
#include "engine/render/CameraPose.h"
#include "engine/render/Renderer.h"

namespace engine {

void RegisterRenderComponents() {
    Camera::RegisterType();
    Renderer::RegisterType();
    CameraPose::RegisterType();
}

}  // namespace engine
