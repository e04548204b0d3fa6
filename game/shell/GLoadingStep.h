#pragma once

namespace plimova {

// One entry of a loading scene's step table: the work of the step and its share of the bar.
template <typename Scene>
struct GLoadingStep {
  void (Scene::*run)();
  float weight;
};

}  // namespace plimova
