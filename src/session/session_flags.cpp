/*
 * Gives the session's flags their storage, starting as not won with zero counts.
 */
#include "session/session_flags.h"

namespace nq {

bool SessionFlags::LevelCompleted = false;
int SessionFlags::levelCheckPoint = 0;
int SessionFlags::TotalCheckPoints = 0;
int SessionFlags::LevelScore = 0;

}  // namespace nq
