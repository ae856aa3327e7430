#pragma once
// Haptics on an SDL haptic device (a gamepad's rumble on the desktop). Only the app links this.
namespace engine {

// Rumbles the first SDL haptic device that can rumble. Without one, logs that it is missing,
// installs the logging backend and returns false.
bool InstallSdlHaptics();

}  // namespace engine
