/*
 * Each call makes a platform loader, ties it to a small record that waits for its end, and starts
 * it. Record and loader hold each other through the listeners, so both outlive the starting call;
 * finishing breaks that ring. Text takes one step. A picture by URL takes two: a binary read, then
 * the same decoder that raw bytes go to directly, whose final event is passed back to the first
 * record.
 */
#include "game/managers/LoaderManager.h"

#include "platform/display/Loader.h"
#include "platform/events/Event.h"
#include "platform/events/IOErrorEvent.h"
#include "platform/net/URLLoader.h"
#include "platform/net/URLLoaderDataFormat.h"
#include "platform/net/URLRequest.h"
#include "platform/system/LoaderContext.h"
#include "platform/utils/ByteArray.h"

namespace game::managers {
namespace {

using platform::events::Event;
using platform::events::EventDispatcher;

// One call in progress: keeps its dispatcher alive through the listeners it adds (removed when
// the call ends) and calls back once.
class PendingLoad : public platform::Object {
public:
    // A null source means the caller adds its own listeners and ends the call through finish. Any
    // other source must live as long as the owner, since only a raw pointer to it is kept.
    PendingLoad(platform::Ref<platform::Object> owner, EventDispatcher* source,
                platform::Function callback)
        : mOwner(std::move(owner)), mSource(source), mCallback(std::move(callback)) {}
    PLATFORM_CLASS_NAME("game.managers::PendingLoad")

    void listen() {
        mSource->addEventListener(Event::COMPLETE,
                                  platform::Function::bind(this, &PendingLoad::done));
        mSource->addEventListener(platform::events::IOErrorEvent::IO_ERROR,
                                  platform::Function::bind(this, &PendingLoad::done));
    }

    // A step in between (the bytes of a picture read by URL) may end the call too.
    void finish(Event* event) {
        // The listeners removed below may hold the last references to this object, which could
        // then be destroyed halfway through the method.
        platform::Ref<PendingLoad> keep(this);
        if (mSource) {
            // The bind here makes a new Function, so removal relies on two binds of the same
            // object and method comparing equal.
            mSource->removeEventListener(Event::COMPLETE,
                                         platform::Function::bind(this, &PendingLoad::done));
            mSource->removeEventListener(platform::events::IOErrorEvent::IO_ERROR,
                                         platform::Function::bind(this, &PendingLoad::done));
        }
        if (mDone) return;
        // Set before the callback runs, so a finish reached from inside it cannot call back a
        // second time.
        mDone = true;
        if (mCallback) mCallback(platform::Value(event));
        mCallback = nullptr;
        // Dropped only after the callback, which may still read the loader through the event's
        // target. For load, whose own listeners stay attached, this is what breaks the ring.
        mOwner = nullptr;
    }

private:
    void done(Event* event) { finish(event); }

    platform::Ref<platform::Object> mOwner;
    EventDispatcher* mSource;  // owned by mOwner
    platform::Function mCallback;
    bool mDone = false;
};

platform::Ref<platform::system::LoaderContext> pictureContext() {
    return platform::make<platform::system::LoaderContext>(false);
}

void decodeBytes(platform::utils::ByteArray* bytes, platform::Function callback) {
    auto loader = platform::make<platform::display::Loader>();
    // The LoaderInfo sends the events but belongs to the loader, so the loader is passed as owner
    // and the info as source.
    auto pending =
        platform::make<PendingLoad>(loader, loader->contentLoaderInfo(), std::move(callback));
    pending->listen();
    loader->loadBytes(bytes, pictureContext().get());
}

}  // namespace

void LoaderManager::loadByte(const std::string& url, platform::Function callback) {
    auto request = platform::make<platform::net::URLRequest>(url);
    auto loader = platform::make<platform::net::URLLoader>();
    loader->setDataFormat(platform::net::URLLoaderDataFormat::TEXT);
    auto pending = platform::make<PendingLoad>(loader, loader.get(), std::move(callback));
    pending->listen();
    loader->load(request.get());
}

void LoaderManager::load(const std::string& url, platform::Function callback) {
    auto request = platform::make<platform::net::URLRequest>(url);
    auto loader = platform::make<platform::net::URLLoader>();
    loader->setDataFormat(platform::net::URLLoaderDataFormat::BINARY);
    // The bytes arrive first; a failed read ends the call, read bytes go on to the decoder.
    auto pending = platform::make<PendingLoad>(loader, nullptr, std::move(callback));
    // A strong reference held by the loader's own listener would form a ring that finish could not
    // break, because these two listeners are not removed.
    platform::WeakRef<platform::net::URLLoader> weakLoader(loader.get());
    loader->addEventListener(
        platform::events::IOErrorEvent::IO_ERROR,
        platform::Function([pending](Event* event) { pending->finish(event); }));
    loader->addEventListener(
        Event::COMPLETE, platform::Function([pending, weakLoader](Event* event) {
            auto source = weakLoader.lock();
            auto* bytes = source ? source->data().as<platform::utils::ByteArray>() : nullptr;
            // Covers a loader that is gone as well as data that is no byte array. The event made
            // here goes straight to finish, so the caller sees an ordinary ioError.
            if (!bytes) {
                auto fault = platform::make<platform::events::IOErrorEvent>(
                    platform::events::IOErrorEvent::IO_ERROR, false, false,
                    "Error #2124: Loaded file is an unknown type.", 2124);
                pending->finish(fault.get());
                return;
            }
            (void)event;
            // The decoder has its own record, whose callback finishes this one: the caller
            // receives the decoder's event, success or failure.
            decodeBytes(bytes,
                        platform::Function([pending](Event* done) { pending->finish(done); }));
        }));
    loader->load(request.get());
}

void LoaderManager::loadFileByte(platform::utils::ByteArray* bytes, platform::Function callback) {
    if (!bytes) {
        // Nothing to decode: the call still ends with its one callback, on a later turn.
        auto empty = platform::make<platform::utils::ByteArray>();
        decodeBytes(empty.get(), std::move(callback));
        return;
    }
    decodeBytes(bytes, std::move(callback));
}

}  // namespace game::managers
