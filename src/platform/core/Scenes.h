#pragma once
// Scenes by name. A scene is built by a function that creates its objects; names are matched without
// regard to letter case. Loads take effect at the end of the frame that asked for them.
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

namespace engine {

class Runtime;

// Progress of a background load: rises to 0.9 and holds there until activation is allowed.
struct AsyncLoad {
  float progress = 0;
  bool allowSceneActivation = true;
  bool isDone = false;
};

class SceneManager {
 public:
  using Builder = std::function<void(Runtime&)>;

  void Register(const std::string& name, Builder builder);
  bool Has(const std::string& name) const;
  // Single load: every object of the current scene (but the persistent ones) is destroyed first.
  void LoadScene(const std::string& name);
  std::shared_ptr<AsyncLoad> LoadSceneAsync(const std::string& name);
  const std::string& ActiveSceneName() const { return active_; }
  int ActiveSceneId() const { return activeId_; }

 private:
  friend class Runtime;
  static std::string Fold(const std::string& name);
  // Runs at the end of a frame; returns the builder to run, if a switch is due.
  void AdvanceBackgroundLoad();

  std::unordered_map<std::string, std::pair<std::string, Builder>> scenes_;  // folded -> (name, builder)
  std::string active_;
  int activeId_ = 0;
  std::string pending_;
  bool pendingSet_ = false;
  std::shared_ptr<AsyncLoad> async_;
  std::string asyncName_;
};

}  // namespace engine
