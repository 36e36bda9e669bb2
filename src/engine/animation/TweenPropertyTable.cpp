/*
 * Describes the tween's scriptable properties as a table from name to getter and setter, so that
 * they can be read and written as generic values. The helpers build the entries whose types need
 * converting, namely callbacks, argument lists and the transition function, while makeTable()
 * binds the plain ones straight to member functions. Tween::propertyTable() builds the table on
 * first use and hands out that same table afterwards. Setters convert first and call the tween
 * last, so a value refused by a conversion leaves the tween as it was.
 */
#include "engine/animation/TransitionFunction.h"
#include "engine/animation/Tween.h"
#include "platform/Convert.h"
#include "platform/Error.h"
#include "platform/FunctionObject.h"

// The tween's own properties by name: what the juggler's option records set on a tween before
// they fall back to the target's properties.
namespace engine::animation {

namespace {

// Callbacks travel as function values.
platform::Property callbackProperty(const platform::Function& (Tween::*getter)() const,
                                    void (Tween::*setter)(platform::Function)) {
    platform::Property p;
    // The downcast is unchecked: the table must only be applied to objects that really are Tweens.
    p.get = [getter](const platform::Object& o) {
        return platform::functionValue((static_cast<const Tween&>(o).*getter)());
    };
    p.set = [setter](platform::Object& o, const platform::Value& v) {
        (static_cast<Tween&>(o).*setter)(platform::toFunction(v));
    };
    return p;
}

// Argument lists travel as JSON arrays; null clears them.
platform::Property argumentsProperty(const std::vector<platform::Value>& (Tween::*getter)() const,
                                     void (Tween::*setter)(std::vector<platform::Value>)) {
    platform::Property p;
    // Builds a new array on every read, so changing the returned list does not change the tween's
    // arguments.
    p.get = [getter](const platform::Object& o) {
        platform::Json array = platform::Json::array();
        for (const platform::Value& v : (static_cast<const Tween&>(o).*getter)()) {
            array.push_back(platform::toJson(v));
        }
        return platform::Value::fromJson(std::move(array));
    };
    // The list is replaced as a whole, not appended to. For example [1, "a"] gives two arguments,
    // null gives an empty list, and a plain number such as 42 raises error 1034 before the setter
    // is reached.
    p.set = [setter](platform::Object& o, const platform::Value& v) {
        std::vector<platform::Value> args;
        if (v.isJson() && v.asJson()->is_array()) {
            for (const platform::Json& element : *v.asJson()) {
                args.push_back(platform::fromJson(element));
            }
        } else if (!v.isNullish()) {
            throw platform::TypeError("Error #1034: Type Coercion failed: cannot convert " +
                                          platform::toString(v) + " to Array.",
                                      1034);
        }
        (static_cast<Tween&>(o).*setter)(std::move(args));
    };
    return p;
}

// A transition travels as a TransitionFunction; anything else is refused as the runtime refuses
// a value that is not a function.
platform::Property transitionFuncProperty() {
    platform::Property p;
    // Wraps the tween's transition in a new TransitionFunction object on each read.
    p.get = [](const platform::Object& o) {
        return platform::Value(
            platform::make<TransitionFunction>(static_cast<const Tween&>(o).transitionFunc()));
    };
    p.set = [](platform::Object& o, const platform::Value& v) {
        // Two cases are refused: a value of another type, for which the cast gives null, and a
        // TransitionFunction that holds no callable. The tween therefore does not receive an empty
        // transition from here.
        auto* fn = v.as<TransitionFunction>();
        if (!fn || !fn->function()) {
            throw platform::TypeError("Error #1034: Type Coercion failed: cannot convert " +
                                          platform::toString(v) + " to Function.",
                                      1034);
        }
        static_cast<Tween&>(o).setTransitionFunc(fn->function());
    };
    return p;
}

// Entries given only a getter, such as "progress" or "totalTime", have no setter bound and are
// meant for reading. A name added here becomes one of the tween's own, ahead of a target property
// with the same name.
platform::PropertyTable makeTable() {
    platform::PropertyTable t;
    t.add<Tween>("target", &Tween::target)
        .add<Tween>("transition", &Tween::transition, &Tween::setTransition)
        .add("transitionFunc", transitionFuncProperty())
        .add<Tween>("totalTime", &Tween::totalTime)
        .add<Tween>("currentTime", &Tween::currentTime)
        .add<Tween>("progress", &Tween::progress)
        .add<Tween>("isComplete", &Tween::isComplete)
        .add<Tween>("delay", &Tween::delay, &Tween::setDelay)
        .add<Tween>("repeatCount", &Tween::repeatCount, &Tween::setRepeatCount)
        .add<Tween>("repeatDelay", &Tween::repeatDelay, &Tween::setRepeatDelay)
        .add<Tween>("reverse", &Tween::reverse, &Tween::setReverse)
        .add<Tween>("roundToInt", &Tween::roundToInt, &Tween::setRoundToInt)
        .add<Tween>("nextTween", &Tween::nextTween, &Tween::setNextTween)
        .add("onStart", callbackProperty(&Tween::onStart, &Tween::setOnStart))
        .add("onUpdate", callbackProperty(&Tween::onUpdate, &Tween::setOnUpdate))
        .add("onRepeat", callbackProperty(&Tween::onRepeat, &Tween::setOnRepeat))
        .add("onComplete", callbackProperty(&Tween::onComplete, &Tween::setOnComplete))
        .add("onStartArgs", argumentsProperty(&Tween::onStartArgs, &Tween::setOnStartArgs))
        .add("onUpdateArgs", argumentsProperty(&Tween::onUpdateArgs, &Tween::setOnUpdateArgs))
        .add("onRepeatArgs", argumentsProperty(&Tween::onRepeatArgs, &Tween::setOnRepeatArgs))
        .add("onCompleteArgs",
             argumentsProperty(&Tween::onCompleteArgs, &Tween::setOnCompleteArgs));
    return t;
}

}  // namespace

const platform::PropertyTable& Tween::propertyTable() {
    // A function-local static is initialised once, at the first call, even if several threads
    // arrive together.
    static const platform::PropertyTable sTable = makeTable();
    return sTable;
}

}  // namespace engine::animation
