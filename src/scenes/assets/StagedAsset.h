#pragma once
// An asset made over several pieces of work, so that the warm-up can spread a big one over several
// frames. Whoever asks for the asset first gets it finished there and then (the pieces left run at once);
// either way the pieces run in the same order and the asset comes out the same.
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace assets {

// One step of the warm-up's list: `run` does one piece of work and returns true while the same step has
// more to do.
struct AssetStep {
  std::string name;  // the asset's accessor, for measurements
  std::function<bool()> run;
};

// The work of making one asset: `next` does the next piece and returns true while pieces are left;
// `finish` makes the asset from what the pieces made.
template <typename T>
struct AssetWork {
  std::function<bool()> next;
  std::function<std::shared_ptr<const T>()> finish;

  // Every piece, then the asset: the whole work in one go.
  std::shared_ptr<const T> RunAll() {
    while (next && next()) {
    }
    return finish();
  }
};

// One asset for the run, made from the work its `plan` sets out (the plan runs at the first piece).
template <typename T>
class StagedAsset {
 public:
  explicit StagedAsset(std::function<AssetWork<T>()> plan) : plan_(std::move(plan)) {}
  StagedAsset(const StagedAsset&) = delete;
  StagedAsset& operator=(const StagedAsset&) = delete;

  // Does the next piece of work (after the last piece, the finish); true while work is left.
  bool Advance() {
    std::lock_guard lock(mutex_);
    return AdvanceLocked();
  }

  // The asset, made now if it is not made yet.
  std::shared_ptr<const T> Get() {
    std::lock_guard lock(mutex_);
    while (AdvanceLocked()) {
    }
    return asset_;
  }

 private:
  bool AdvanceLocked() {
    if (asset_) return false;
    if (!work_) work_.emplace(plan_());
    if (piecesLeft_) {
      piecesLeft_ = work_->next && work_->next();
      return true;
    }
    asset_ = work_->finish();
    work_.reset();  // the pieces' scratch (canvas, mix buffer) goes with it
    return false;
  }

  std::mutex mutex_;
  std::function<AssetWork<T>()> plan_;
  std::optional<AssetWork<T>> work_;
  bool piecesLeft_ = true;
  std::shared_ptr<const T> asset_;
};

}  // namespace assets

namespace assets {

// Several staged assets made one after the other (a clip's variants): a piece of the first unfinished
// one at a time.
template <typename T>
class StagedSet {
 public:
  void Add(std::function<AssetWork<T>()> plan) { members_.push_back(std::make_unique<StagedAsset<T>>(std::move(plan))); }

  // Does the next piece of the first unfinished member; true while work is left in any member.
  bool Advance() {
    if (next_ >= members_.size()) return false;
    if (!members_[next_]->Advance()) ++next_;
    return next_ < members_.size();
  }

  std::vector<std::shared_ptr<const T>> Get() {
    std::vector<std::shared_ptr<const T>> all;
    for (auto& m : members_) all.push_back(m->Get());
    return all;
  }

 private:
  std::vector<std::unique_ptr<StagedAsset<T>>> members_;
  std::size_t next_ = 0;
};

}  // namespace assets
