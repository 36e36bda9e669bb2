#include "game/Global.h"
