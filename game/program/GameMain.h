#pragma once

#include "engine/device/core/CYVODeviceWin32.h"

namespace plimova {

// The program body: one instance, one application, frames until the window closes. The OpenGL
// driver creator is the program's (a test hands in a stand-in). 0 after a normal end or when
// another instance runs, 1 when the game cannot start.
int runGame(int argc, char** argv, yvo::CYVODeviceWin32::OpenGLDriverCreator openGL);

}  // namespace plimova
