/*
 * Keeps one process-wide pointer to the installed services and falls back to a static default
 * object whenever that pointer is null.
 */
#include "game/widgets/GShellServices.h"

namespace plimova {

namespace {

GShellServices*& installed() {
  static GShellServices* services = nullptr;
  return services;
}

}  // namespace

GShellServices& GShellServices::get() {
  static GShellServices defaults;
  GShellServices* services = installed();
  return services ? *services : defaults;
}

void GShellServices::install(GShellServices* services) { installed() = services; }

}  // namespace plimova
