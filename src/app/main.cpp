#include <cstdio>

#include "platform/MainLoop.h"
#include "platform/Trace.h"

int main(int argc, char** argv) {
    platform::trace("The engine's window is not built yet; nothing to show.");
    return 0;
}
