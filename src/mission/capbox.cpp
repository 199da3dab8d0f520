#include "mission/capbox.h"
