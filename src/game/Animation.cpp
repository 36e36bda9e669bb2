#include "game/Animation.h"
