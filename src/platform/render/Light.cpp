#include "platform/render/Light.h"

#include "platform/render/RenderServer.h"

namespace engine {

void Light::OnEnable() {
  if (RenderServer* server = RenderServer::CurrentOrWarn(TypeName())) {
    server->Add(*this);
    registered_ = true;
  }
}

void Light::OnDisable() {
  if (*registered_)
    if (RenderServer* server = RenderServer::Current()) server->Remove(*this);
  registered_ = false;
}

}  // namespace engine
