/*
 * Makes the weak references' shared block on demand and drops the object's hold.
 */
#include "platform/Object.h"

namespace platform {

Object::~Object() {
    if (mWeak) {
        mWeak->alive = false;
        if (--mWeak->count == 0) delete mWeak;
    }
}

Object::WeakBlock* Object::weakBlock() const {
    // Count 1 is the object's own hold.
    if (!mWeak) mWeak = new WeakBlock{1, true};
    return mWeak;
}

}  // namespace platform
