#pragma once
// A marker the scene attaches to objects; it does nothing.
#include "platform/core/behaviour.h"

namespace nq {

class capbox final : public Behaviour {};

}  // namespace nq
