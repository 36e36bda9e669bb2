#include "json/Json.h"

// The one compiled copy of what json/Json.h declares.
GAME_JSON_INSTANCES()
