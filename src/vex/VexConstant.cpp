#include "vex/VexConstant.h"

#include "platform/display/Stage.h"
#include "vex/VexRootClass.h"
