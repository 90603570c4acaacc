/*
 * Answers from the Input's current gyro state, falling back when the pointer is null.
 */
#include "platform/input/GyroHandle.h"

#include "platform/input/Input.h"

namespace rc {

bool GyroHandle::supported() const { return input_ && input_->gyroSupported(); }

Quat GyroHandle::attitude() const { return input_ ? input_->gyroAttitude() : Quat::identity(); }

}  // namespace rc
