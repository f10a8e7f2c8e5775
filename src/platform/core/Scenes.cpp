#include "platform/core/Scenes.h"

#include "platform/core/Log.h"

#include <algorithm>
#include <cctype>

namespace engine {

std::string SceneManager::Fold(const std::string& name) {
  std::string folded = name;
  std::transform(folded.begin(), folded.end(), folded.begin(),
                 [](unsigned char c) { return char(std::tolower(c)); });
  return folded;
}

void SceneManager::Register(const std::string& name, Builder builder) {
  scenes_[Fold(name)] = {name, std::move(builder)};
}

bool SceneManager::Has(const std::string& name) const { return scenes_.count(Fold(name)) != 0; }

void SceneManager::LoadScene(const std::string& name) {
  if (!Has(name)) {
    LOG_ERROR("scene \"{}\" is not registered", name);
    return;
  }
  pending_ = name;
  pendingSet_ = true;
}

std::shared_ptr<AsyncLoad> SceneManager::LoadSceneAsync(const std::string& name) {
  if (!Has(name)) {
    LOG_ERROR("scene \"{}\" is not registered", name);
    return nullptr;
  }
  async_ = std::make_shared<AsyncLoad>();
  asyncName_ = name;
  return async_;
}

void SceneManager::AdvanceBackgroundLoad() {
  if (!async_) return;
  // Building a scene is quick; the progress still rises over a few frames as a real load would.
  async_->progress = std::min(0.9f, async_->progress + 0.3f);
  if (async_->progress >= 0.9f && async_->allowSceneActivation) {
    async_->progress = 1.0f;
    async_->isDone = true;
    pending_ = asyncName_;
    pendingSet_ = true;
    async_.reset();
  }
}

}  // namespace engine
