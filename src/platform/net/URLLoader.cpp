/*
 * Loads one URL at a time, from the network through HttpTransfers or from a local file through a
 * task posted to the main loop. Both routes are tracked by an id in mTransfer: load() sets it,
 * close() zeroes it, and local results come back through the same transfer methods that serve the
 * network. Each of those drops a call whose id is not the current one, which is how a replaced or
 * closed download falls silent.
 */
#include "platform/net/URLLoader.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "platform/Error.h"
#include "platform/MainLoop.h"
#include "platform/events/HTTPStatusEvent.h"
#include "platform/events/IOErrorEvent.h"
#include "platform/events/ProgressEvent.h"
#include "platform/filesystem/File.h"
#include "platform/net/HttpTransfers.h"
#include "platform/net/URLLoaderDataFormat.h"
#include "platform/filesystem/ReadStream.h"

namespace platform::net {
namespace {

uint32_t nextLocalId() {
    // Local reads take ids from the top of the range, far from the network transfers' ids.
    static uint32_t id = 0x80000000u;
    return ++id;
}

// The colon must come before any slash: "app:/a" has a scheme, "cdn/a:b" has none.
bool hasScheme(const std::string& url) {
    auto colon = url.find(':');
    return colon != std::string::npos && colon > 0 && url.find('/') > colon;
}

bool startsWith(const std::string& s, const char* prefix) {
    return s.rfind(prefix, 0) == 0;
}

// Prefix of relative URLs -> the base they are resolved against.
std::map<std::string, std::string>& relativeBases() {
    static std::map<std::string, std::string> bases;
    return bases;
}

}  // namespace

URLLoader::URLLoader(URLRequest* request) {
    if (request) load(request);
}

// Local ids mean nothing to HttpTransfers, so only a network transfer is cancelled there.
URLLoader::~URLLoader() {
    if (mTransfer && !mLocal) HttpTransfers::cancel(mTransfer);
}

void URLLoader::setDataFormat(const std::string& format) {
    if (format != URLLoaderDataFormat::BINARY && format != URLLoaderDataFormat::TEXT)
        throw ArgumentError("Error #2008: Parameter dataFormat must be one of the accepted values.",
                            2008);
    mDataFormat = format;
}

void URLLoader::setRelativeBase(const std::string& prefix, const std::string& baseUrl) {
    if (baseUrl.empty())
        relativeBases().erase(prefix);
    else
        relativeBases()[prefix] = baseUrl;
}

std::string URLLoader::resolveRelative(const std::string& url) {
    if (hasScheme(url)) return url;
    const std::pair<const std::string, std::string>* best = nullptr;
    // With rules for "cdn/" and "cdn/img/", the URL "cdn/img/a.png" takes the second, whatever
    // order they were added in.
    for (const auto& rule : relativeBases()) {
        if (startsWith(url, rule.first.c_str()) &&
            (!best || rule.first.size() > best->first.size()))
            best = &rule;
    }
    if (!best) return url;
    std::string base = best->second;
    // Exactly one slash joins the two parts: base "b" and "/cdn/a.png" give "b/cdn/a.png".
    if (!base.empty() && base.back() != '/') base += '/';
    std::string_view rest(url);
    while (!rest.empty() && rest.front() == '/') rest.remove_prefix(1);
    return base + std::string(rest);
}

void URLLoader::resetForTesting() {
    relativeBases().clear();
}

void URLLoader::load(URLRequest* request) {
    if (!request) throw TypeError("Error #2007: Parameter request must be non-null.", 2007);
    // The null check comes first, so a bad call leaves the running download alone.
    close();
    mBytesLoaded = mBytesTotal = 0;
    const std::string url = resolveRelative(request->url());
    if (startsWith(url, "http://") || startsWith(url, "https://")) {
        mLocal = false;
        if (url == request->url()) {
            mTransfer = HttpTransfers::start(this, *request);
        } else {
            // The URL is changed on a copy, so the caller's request keeps its relative one and can
            // be resolved anew under other rules.
            auto resolved = make<URLRequest>(*request);
            resolved->setUrl(url);
            mTransfer = HttpTransfers::start(this, *resolved);
        }
        return;
    }
    // A URL without a scheme is relative to the application folder.
    std::string full = hasScheme(url) ? url : "app:/" + url;
    postLocal(url, filesystem::File::nativePathFromUrl(full));
}

// The id is drawn now but the file is read on a later turn. A close() or load() in between changes
// mTransfer, and the task then returns without an event. The captured reference keeps the loader
// alive until the task has run.
void URLLoader::postLocal(std::string url, std::optional<std::string> path) {
    mLocal = true;
    mTransfer = nextLocalId();
    uint32_t id = mTransfer;
    Ref<URLLoader> self(this);
    MainLoop::current().post([self, id, url = std::move(url), path = std::move(path)] {
        if (self->mTransfer != id) return;
        std::vector<uint8_t> body;
        bool ok = false;
        if (path) {
            std::ifstream in(*path, std::ios::binary);
            std::error_code ec;
            // Some platforms let a directory be opened as a stream, so it is ruled out explicitly
            // and ends as an ioError.
            if (in && !std::filesystem::is_directory(*path, ec)) {
                ok = filesystem::readRest(in, body);
            }
        }
        if (!ok) {
            self->transferFailed(id, "Error #2032: Stream Error. URL: " + url);
            return;
        }
        double size = static_cast<double>(body.size());
        // A progress listener may call close() or load(); the id then no longer matches and the
        // completion below does nothing.
        self->transferProgress(id, size, size);
        self->transferComplete(id, std::move(body));
    });
}

// The id is zeroed before the cancel, so a call arriving for the old transfer is already stale.
void URLLoader::close() {
    uint32_t id = std::exchange(mTransfer, 0);
    if (id && !mLocal) HttpTransfers::cancel(id);
}

void URLLoader::transferStatus(uint32_t id, int status, std::vector<URLRequestHeader> headers,
                               std::string url) {
    if (id != mTransfer) return;
    // A listener may drop the last outside reference to the loader; this one holds it until the
    // dispatch returns.
    Ref<URLLoader> keep(this);
    auto event = make<events::HTTPStatusEvent>(events::HTTPStatusEvent::HTTP_RESPONSE_STATUS, false,
                                               false, status);
    event->setResponseHeaders(std::move(headers));
    event->setResponseURL(std::move(url));
    dispatchEvent(event.get());
}

void URLLoader::transferProgress(uint32_t id, double loaded, double total) {
    if (id != mTransfer) return;
    Ref<URLLoader> keep(this);
    // The counts are stored before the dispatch, so listeners see the new values on the loader as
    // well.
    mBytesLoaded = loaded;
    mBytesTotal = total;
    auto event =
        make<events::ProgressEvent>(events::ProgressEvent::PROGRESS, false, false, loaded, total);
    dispatchEvent(event.get());
}

void URLLoader::transferComplete(uint32_t id, std::vector<uint8_t> body) {
    if (id != mTransfer) return;
    Ref<URLLoader> keep(this);
    // Cleared before the dispatch, so a listener can start the next load() without its new id
    // being overwritten afterwards.
    mTransfer = 0;
    // The format is read only here, so a change made during the download still counts. Text takes
    // the body's bytes as they are, with no character set conversion.
    if (mDataFormat == URLLoaderDataFormat::TEXT)
        mData = Value(std::string(body.begin(), body.end()));
    else
        mData = Value(make<utils::ByteArray>(std::move(body)));
    dispatchEventType(events::Event::COMPLETE);
}

// The data and byte counts keep their last values; only the id is cleared.
void URLLoader::transferFailed(uint32_t id, std::string text) {
    if (id != mTransfer) return;
    Ref<URLLoader> keep(this);
    mTransfer = 0;
    auto event = make<events::IOErrorEvent>(events::IOErrorEvent::IO_ERROR, false, false,
                                            std::move(text), 2032);
    dispatchEvent(event.get());
}

}  // namespace platform::net
