/*
 * Runs HTTP requests side by side on one curl multi handle, without threads of its own. start sets
 * up a Transfer and makes sure a main loop timer calls tick; tick lets curl work, during which
 * onHeader and onBody fill the Transfer, and then passes status, progress and the result to the
 * URLLoader. Loader calls may start or cancel transfers, so code that goes on after one looks the
 * transfer up again by id or owns it already. The timer stops when no transfer is left.
 */
#include "platform/net/HttpTransfers.h"

#include <curl/curl.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/MainLoop.h"
#include "platform/net/URLLoader.h"
#include "platform/net/URLRequest.h"

namespace platform::net {
namespace {

// Curl holds the address of this struct for its callbacks, so it lives behind a unique_ptr and
// stays put when the list grows. The easy handle must be out of the multi handle before the
// destructor cleans it up.
struct Transfer {
    uint32_t id = 0;
    CURL* easy = nullptr;
    curl_slist* requestHeaders = nullptr;
    Ref<URLLoader> loader;
    std::string url;
    std::vector<uint8_t> body;
    std::vector<URLRequestHeader> headers;
    size_t maxBytes = 0;
    int status = 0;
    bool statusSent = false;
    // Below any real size, so that an empty reply still reports progress once at its end.
    double reported = -1;
    char error[CURL_ERROR_SIZE] = {};

    ~Transfer() {
        if (easy) curl_easy_cleanup(easy);
        if (requestHeaders) curl_slist_free_all(requestHeaders);
    }
};

HttpTransfers::Limits& currentLimits() {
    static HttpTransfers::Limits limits;
    return limits;
}

struct State {
    CURLM* multi = nullptr;
    // The cookies of every transfer, kept in memory as HTTP clients keep them: by host and
    // path, sent back only where they belong (a session the server sets, for one).
    CURLSH* cookies = nullptr;
    std::vector<std::unique_ptr<Transfer>> transfers;
    uint32_t nextId = 1;
    uint32_t timer = 0;
};

State& httpTransfersState() {
    static State* s = [] {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        auto* st = new State;
        st->multi = curl_multi_init();
        st->cookies = curl_share_init();
        curl_share_setopt(st->cookies, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
        return st;
    }();
    return *s;
}

// Takes a transfer out of both the list and the multi handle and gives it to the caller. From then
// on the id is unknown, so a cancel made from inside a loader call finds nothing to do.
std::unique_ptr<Transfer> take(uint32_t id) {
    auto& list = httpTransfersState().transfers;
    auto it = std::find_if(list.begin(), list.end(), [id](const auto& t) { return t->id == id; });
    if (it == list.end()) return nullptr;
    std::unique_ptr<Transfer> t = std::move(*it);
    list.erase(it);
    curl_multi_remove_handle(httpTransfersState().multi, t->easy);
    return t;
}

Transfer* find(uint32_t id) {
    for (auto& t : httpTransfersState().transfers)
        if (t->id == id) return t.get();
    return nullptr;
}

// Ends every transfer when the loop that drove them is reset (its timer is dropped).
struct LoopToken {
    uint32_t timer;
    ~LoopToken() {
        if (httpTransfersState().timer != timer) return;
        httpTransfersState().timer = 0;
        // The list is emptied before the transfers are destroyed, since letting go of a loader may
        // lead back into this code.
        auto list = std::move(httpTransfersState().transfers);
        httpTransfersState().transfers.clear();
        for (auto& t : list) curl_multi_remove_handle(httpTransfersState().multi, t->easy);
        list.clear();
    }
};

size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    // A short count makes the transfer fail with a write error.
    if (n > t->maxBytes - t->body.size()) return 0;
    // The body never grows past maxBytes, so the subtraction above cannot wrap: with a limit of 10
    // and 8 bytes held, 2 more fit and 3 are refused.
    t->body.insert(t->body.end(), data, data + n);
    return n;
}

size_t onHeader(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    std::string line(data, size * count);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    if (line.rfind("HTTP/", 0) == 0) {
        // A new reply (after a redirect or an interim reply) replaces the previous one.
        auto space = line.find(' ');
        // For "HTTP/1.1 404 Not Found" the number after the first space is read, 404.
        t->status = space == std::string::npos ? 0 : std::atoi(line.c_str() + space + 1);
        t->headers.clear();
    } else if (auto colon = line.find(':'); colon != std::string::npos) {
        std::string value = line.substr(colon + 1);
        value.erase(0, value.find_first_not_of(" \t"));
        t->headers.push_back({line.substr(0, colon), value});
    }
    return size * count;
}

double totalOf(Transfer& t) {
    curl_off_t length = -1;
    // Curl gives -1 when the server named no length; the loader is then told 0.
    curl_easy_getinfo(t.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    return length > 0 ? static_cast<double>(length) : 0;
}

// Tells the loader the status once, and not at all while no status line has come. tick calls it
// only when body bytes are there or the transfer has succeeded, so the status of a followed
// redirect is not reported. The local reference keeps the loader alive if its own handler cancels
// the transfer, after which t is gone.
void sendStatus(Transfer& t) {
    if (t.statusSent || t.status == 0) return;
    t.statusSent = true;
    char* effective = nullptr;
    curl_easy_getinfo(t.easy, CURLINFO_EFFECTIVE_URL, &effective);
    Ref<URLLoader> loader = t.loader;
    loader->transferStatus(t.id, t.status, t.headers, effective ? effective : t.url);
}

void tick() {
    State& s = httpTransfersState();
    int running = 0;
    curl_multi_perform(s.multi, &running);

    // The ids are copied because a loader call may change the list while it is walked.
    std::vector<uint32_t> ids;
    for (auto& t : s.transfers) ids.push_back(t->id);
    for (uint32_t id : ids) {
        Transfer* t = find(id);
        if (!t || t->body.empty()) continue;
        sendStatus(*t);
        if ((t = find(id)) && static_cast<double>(t->body.size()) != t->reported) {
            t->reported = static_cast<double>(t->body.size());
            Ref<URLLoader> loader = t->loader;
            loader->transferProgress(id, t->reported, totalOf(*t));
        }
    }

    // Results are gathered first, because a message from curl does not outlive the removal of its
    // handle, which take does below.
    std::vector<std::pair<uint32_t, CURLcode>> done;
    int queued = 0;
    while (CURLMsg* msg = curl_multi_info_read(s.multi, &queued)) {
        if (msg->msg != CURLMSG_DONE) continue;
        for (auto& t : s.transfers)
            if (t->easy == msg->easy_handle) done.emplace_back(t->id, msg->data.result);
    }
    for (auto [id, result] : done) {
        std::unique_ptr<Transfer> t = take(id);
        if (!t) continue;
        Ref<URLLoader> loader = t->loader;
        // Only transport errors and broken limits end here; a reply such as 404 is a success to
        // curl and completes with its status.
        if (result != CURLE_OK) {
            loader->transferFailed(id, "Error #2032: Stream Error. URL: " + t->url);
            continue;
        }
        sendStatus(*t);
        // Reports the bytes that came since the last report. Without a known length the total is
        // the size itself, so 500 bytes end as 500 of 500.
        if (static_cast<double>(t->body.size()) != t->reported) {
            double total = totalOf(*t);
            loader->transferProgress(id, static_cast<double>(t->body.size()),
                                     total > 0 ? total : static_cast<double>(t->body.size()));
        }
        loader->transferComplete(id, std::move(t->body));
    }

    MainLoop& loop = MainLoop::current();
    if (s.transfers.empty()) {
        // Set to 0 before the cancel, so that the LoopToken dropped with the timer sees another
        // value and leaves the state alone.
        uint32_t timer = std::exchange(s.timer, 0);
        loop.cancel(timer);
    } else if (loop.manualClock()) {
        // Real time does not pass between turns on a manual clock: wait here for the network.
        curl_multi_wait(s.multi, nullptr, 0, 5, nullptr);
    }
}

}  // namespace

uint32_t HttpTransfers::start(URLLoader* loader, const URLRequest& request) {
    State& s = httpTransfersState();
    auto t = std::make_unique<Transfer>();
    t->id = s.nextId++;
    // This reference keeps the loader alive until the transfer is finished or cancelled.
    t->loader = loader;
    t->url = request.url();
    const HttpTransfers::Limits& limits = currentLimits();
    t->maxBytes = limits.maxReplyBytes;
    t->easy = curl_easy_init();
    CURL* e = t->easy;
    curl_easy_setopt(e, CURLOPT_URL, request.url().c_str());
    // Curl knows further schemes, such as file; both the first address and the redirects are held
    // to these two.
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, limits.connectTimeoutMs);
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, limits.totalTimeoutMs);
    // Refuses a reply by the length it declares; onBody holds the same limit for one that declares
    // none.
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxReplyBytes));
    curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, onHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, t.get());
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->error);
    curl_easy_setopt(e, CURLOPT_SHARE, s.cookies);
    curl_easy_setopt(e, CURLOPT_COOKIEFILE, "");  // the cookie engine on, reading no file
    if (request.method() == URLRequestMethod::POST) {
        // The size must be set before the copy: curl copies that many bytes at once, and without
        // it would stop at the first zero byte.
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(request.data().size()));
        curl_easy_setopt(e, CURLOPT_COPYPOSTFIELDS, request.data().c_str());
        t->requestHeaders = curl_slist_append(t->requestHeaders,
                                              ("Content-Type: " + request.contentType()).c_str());
    }
    for (const auto& h : request.requestHeaders())
        t->requestHeaders = curl_slist_append(t->requestHeaders, (h.name + ": " + h.value).c_str());
    // Curl keeps only the pointer, so the Transfer owns the list and frees it after the handle.
    if (t->requestHeaders) curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->requestHeaders);

    // This only queues the request; its network work is done by curl_multi_perform in tick.
    curl_multi_add_handle(s.multi, e);
    uint32_t id = t->id;
    s.transfers.push_back(std::move(t));

    MainLoop& loop = MainLoop::current();
    // After a loop reset the stored id may be stale, and without a new timer nothing would drive
    // the transfer.
    if (s.timer == 0 || !loop.isScheduled(s.timer)) {
        auto token = std::make_shared<LoopToken>();
        s.timer = loop.schedule(1, 1, [token] { tick(); });
        token->timer = s.timer;
    }
    return id;
}

// Applies to transfers started afterwards. Values below 1 are raised to 1, because curl takes 0 as
// no total timeout and no size limit.
void HttpTransfers::setLimits(const Limits& limits) {
    Limits& current = currentLimits();
    current.connectTimeoutMs = std::max(1L, limits.connectTimeoutMs);
    current.totalTimeoutMs = std::max(1L, limits.totalTimeoutMs);
    current.maxReplyBytes = std::max<size_t>(1, limits.maxReplyBytes);
}

const HttpTransfers::Limits& HttpTransfers::limits() {
    return currentLimits();
}

// The loader is not told, and an unknown or finished id does nothing.
void HttpTransfers::cancel(uint32_t id) {
    // The transfer goes first; its loader reference is let go once the list is consistent.
    std::unique_ptr<Transfer> t = take(id);
}

// A transfer whose end is just being reported is no longer counted.
size_t HttpTransfers::activeCount() {
    return httpTransfersState().transfers.size();
}

}  // namespace platform::net
