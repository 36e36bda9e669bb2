#include "vex/VexRootClass.h"

namespace vex {

VexRootClass::VexRootClass() = default;
VexRootClass::~VexRootClass() = default;

void VexRootClass::start(const MainClass& clazz) {
    _root = clazz.gi();
    addChild(_root.get());
    // Weakly bound: the main object is this root's child and must not keep it alive. The
    // virtual call runs a subclass's override.
    clazz.setLoadOverFun(_root.get(), platform::Function::weak(this, &VexRootClass::onLoadOver));
}

void VexRootClass::onLoadOver() {}

}  // namespace vex
