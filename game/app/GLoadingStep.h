#pragma once

namespace plimova {

// One entry of a loading scene's step table: the work of the step and its share of the bar.
// A step that can fail returns a result (false aborts the loading).
template <typename Scene, typename Result = void>
struct GLoadingStep {
  Result (Scene::*run)();
  float weight;
};

}  // namespace plimova
