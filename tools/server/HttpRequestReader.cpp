/*
 * Turns a connection's byte stream into HTTP requests, whatever the sizes of the pieces it arrives
 * in. feed() appends to _in, and next() drives _phase from Head through the body phases to Done,
 * resuming where it stopped when bytes were lacking. _pos marks how far _in is consumed, and the
 * consumed part is cut off at the end of next(). After Ready the caller must take() the request
 * before the next one can be read; bytes behind it stay buffered. A failure is final for the
 * reader.
 */
#include "HttpRequestReader.h"

#include <algorithm>
#include <charconv>

namespace tools::server {
namespace {

bool tokenChar(char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    return std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

// An empty text is no token, which is what refuses a header line starting with a colon.
bool token(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), tokenChar);
}

// Visible characters, spaces and tabs (and bytes above 127, as header values may carry).
bool fieldValue(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u == '\t' || (u >= 0x20 && u != 0x7F);
    });
}

// Changes ASCII letters only, so the result does not depend on the locale and bytes above 127 pass
// through unchanged.
std::string lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::string_view trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// The longest chunk-size line read (hexadecimal size and extensions).
constexpr size_t maxChunkLine = 256;

}  // namespace

// Compares exactly, so the argument must be in lower case, as readHead() stores the names. The
// pointer goes into headers and lasts only as long as they are unchanged.
const std::string* HttpRequest::header(std::string_view lowerName) const {
    for (const auto& [name, value] : headers)
        if (name == lowerName) return &value;
    return nullptr;
}

HttpRequestReader::HttpRequestReader(HttpLimits limits) : _limits(limits) {}

void HttpRequestReader::feed(std::string_view bytes) {
    // After a failure the bytes are dropped, so a refused client cannot make the buffer grow.
    if (_failure == 0) _in.append(bytes);
}

bool HttpRequestReader::started() const {
    // Once the head is consumed _in may be empty while the body is still awaited; the phase then
    // shows that a request is under way.
    return _in.size() > _pos || _phase != Phase::Head;
}

bool HttpRequestReader::takeContinue() {
    return std::exchange(_continue, false);
}

HttpRequestReader::State HttpRequestReader::fail(int status, std::string text) {
    _failure = status;
    _failureText = std::move(text);
    // Views into _in end here, so callers return straight after failing.
    _in.clear();
    _pos = 0;
    return State::Failed;
}

// The limit counts the bytes before the line feed, a carriage return included: "5\r\n" has length
// 2 and yields "5". On false _pos stays put, so the same line is tried again after more bytes;
// tooLong tells a refusal from a mere wait. The view holds only until _in changes.
bool HttpRequestReader::line(std::string_view& out, size_t limit, bool& tooLong) {
    tooLong = false;
    const size_t end = _in.find('\n', _pos);
    if (end == std::string::npos) {
        tooLong = _in.size() - _pos > limit;
        return false;
    }
    size_t length = end - _pos;
    if (length > limit) {
        tooLong = true;
        return false;
    }
    out = std::string_view(_in).substr(_pos, length);
    if (!out.empty() && out.back() == '\r') out.remove_suffix(1);
    _pos = end + 1;
    return true;
}

HttpRequestReader::State HttpRequestReader::next() {
    if (_failure != 0) return State::Failed;
    if (_phase == Phase::Done) return State::Ready;
    // readHead() answers NeedMore even when the head is complete. The changed phase tells the two
    // cases apart, and the body is then read in the same call, since its bytes may already be
    // here.
    State state = _phase == Phase::Head ? readHead() : State::NeedMore;
    if (state == State::NeedMore && _phase != Phase::Head) state = readBody();
    if (_pos > 0 && (state != State::Failed)) {
        _in.erase(0, _pos);
        _pos = 0;
    }
    return state;
}

HttpRequestReader::State HttpRequestReader::readHead() {
    // Empty lines before a request line are skipped, as keep-alive clients may send them.
    while (_headBytes == 0 && _pos < _in.size() && (_in[_pos] == '\r' || _in[_pos] == '\n')) ++_pos;
    // Finds the earliest blank line, whether lines end in CR LF or in a bare LF. The result is the
    // line feed that ends the last header line.
    const size_t end = _in.find("\n\r\n", _pos) == std::string::npos
                           ? _in.find("\n\n", _pos)
                           : std::min(_in.find("\n\r\n", _pos), _in.find("\n\n", _pos));
    if (end == std::string::npos) {
        if (_in.size() - _pos > _limits.maxHeadBytes)
            return fail(431, "the request's header block is too large");
        return State::NeedMore;
    }
    // Steps over that line feed and the blank line. In "GET / HTTP/1.1\r\n\r\n" the match is at 15
    // and the head ends at 18.
    const size_t headEnd = end + (_in[end + 1] == '\r' ? 3 : 2);
    if (headEnd - _pos > _limits.maxHeadBytes)
        return fail(431, "the request's header block is too large");
    _headBytes = headEnd - _pos;

    HttpRequest request;
    bool tooLong = false;
    std::string_view requestLine;
    // The results of line() are not checked in this method: the whole head is known to be buffered
    // and within the limit.
    line(requestLine, _limits.maxHeadBytes, tooLong);
    const size_t first = requestLine.find(' ');
    const size_t second = first == std::string_view::npos ? first : requestLine.find(' ', first + 1);
    // Exactly two spaces are accepted, so a doubled space or a request line without a version is
    // refused.
    if (second == std::string_view::npos ||
        requestLine.find(' ', second + 1) != std::string_view::npos)
        return fail(400, "malformed request line");
    const std::string_view method = requestLine.substr(0, first);
    const std::string_view target = requestLine.substr(first + 1, second - first - 1);
    const std::string_view version = requestLine.substr(second + 1);
    if (!token(method)) return fail(400, "malformed request method");
    // Only the path form is served; "*" and absolute URLs do not start with a slash.
    if (target.empty() || target.front() != '/' ||
        !std::all_of(target.begin(), target.end(), [](char c) {
            const auto u = static_cast<unsigned char>(c);
            return u > 0x20 && u < 0x7F;
        }))
        return fail(400, "malformed request target");
    if (version != "HTTP/1.1" && version != "HTTP/1.0") {
        if (version.rfind("HTTP/", 0) == 0) return fail(505, "HTTP version not supported");
        return fail(400, "malformed request line");
    }
    request.method = method;
    request.target = target;
    request.version = version;

    while (_pos < headEnd) {
        std::string_view field;
        line(field, _limits.maxHeadBytes, tooLong);
        if (field.empty()) break;
        if (field.front() == ' ' || field.front() == '\t')
            return fail(400, "folded header lines are not accepted");
        const size_t colon = field.find(':');
        // The token test also refuses a space between name and colon, as in "Host : a".
        if (colon == std::string_view::npos || !token(field.substr(0, colon)))
            return fail(400, "malformed header line");
        const std::string_view value = trim(field.substr(colon + 1));
        if (!fieldValue(value)) return fail(400, "control characters in a header");
        if (request.headers.size() >= _limits.maxHeaders)
            return fail(431, "the request has too many headers");
        request.headers.emplace_back(lower(field.substr(0, colon)), std::string(value));
    }
    _pos = headEnd;

    const std::string* connection = request.header("connection");
    const std::string connectionValue = connection ? lower(*connection) : "";
    // HTTP/1.1 connections persist unless told to close; HTTP/1.0 ones close unless asked to
    // persist.
    request.keepAlive = version == "HTTP/1.1"
                            ? connectionValue.find("close") == std::string::npos
                            : connectionValue.find("keep-alive") != std::string::npos;

    const std::string* coding = nullptr;
    const std::string* length = nullptr;
    for (const auto& [name, value] : request.headers) {
        if (name == "transfer-encoding") {
            if (coding) return fail(400, "more than one Transfer-Encoding");
            coding = &value;
        } else if (name == "content-length") {
            // A repeated length passes only if the text is identical: "5" with "5" does, "5" with
            // "05" does not.
            if (length && *length != value) return fail(400, "Content-Length values differ");
            length = &value;
        }
    }
    if (coding && length) return fail(400, "Content-Length beside Transfer-Encoding");
    if (coding) {
        if (lower(*coding) != "chunked") return fail(501, "only chunked transfers are accepted");
        _phase = Phase::ChunkSize;
    } else if (length) {
        uint64_t bytes = 0;
        const auto [end2, ec] = std::from_chars(length->data(), length->data() + length->size(), bytes);
        // from_chars accepts neither sign nor leading blank and stops at the first other
        // character, so the end must be reached: "12x" is refused, as is a number beyond 64 bits.
        if (length->empty() || ec != std::errc() || end2 != length->data() + length->size())
            return fail(400, "malformed Content-Length");
        if (bytes > _limits.maxBodyBytes) return fail(413, "the request's body is too large");
        _remaining = static_cast<size_t>(bytes);
        _phase = Phase::Length;
    } else {
        // Without either header the body is empty: with 0 remaining, readBody() finishes the
        // request at once.
        _remaining = 0;
        _phase = Phase::Length;
    }
    const std::string* expect = request.header("expect");
    _continue = expect && lower(*expect) == "100-continue" &&
                (_phase == Phase::ChunkSize || _remaining > 0);
    _request = std::move(request);
    return State::NeedMore;
}

bool HttpRequestReader::takeBodyBytes() {
    // Takes what is there and no more: with 10 bytes remaining and 25 buffered, 15 stay for the
    // next chunk or request.
    const size_t take = std::min(_remaining, _in.size() - _pos);
    _request.body.append(_in, _pos, take);
    _pos += take;
    _remaining -= take;
    return _remaining == 0;
}

// Each case either finishes its part and moves _phase on, or returns NeedMore with the phase kept,
// so that the next call continues there.
HttpRequestReader::State HttpRequestReader::readBody() {
    for (;;) {
        bool tooLong = false;
        std::string_view text;
        switch (_phase) {
            case Phase::Length:
                if (!takeBodyBytes()) return State::NeedMore;
                _phase = Phase::Done;
                return State::Ready;
            case Phase::ChunkSize: {
                if (!line(text, maxChunkLine, tooLong))
                    return tooLong ? fail(400, "malformed chunk size") : State::NeedMore;
                // A chunk extension after the semicolon is ignored: "1A;x=1" means 26 bytes.
                const std::string_view size = trim(text.substr(0, text.find(';')));
                uint64_t bytes = 0;
                const auto [end, ec] =
                    std::from_chars(size.data(), size.data() + size.size(), bytes, 16);
                if (size.empty() || ec != std::errc() || end != size.data() + size.size())
                    return fail(400, "malformed chunk size");
                // Written as a subtraction so that a huge size cannot overflow a sum; the body
                // never exceeds the limit, so the difference is not negative. With 8192 allowed
                // and 8000 held, a chunk of C0 (192) passes and C1 does not.
                if (bytes > _limits.maxBodyBytes - _request.body.size())
                    return fail(413, "the request's body is too large");
                _remaining = static_cast<size_t>(bytes);
                _phase = bytes == 0 ? Phase::Trailer : Phase::ChunkData;
                break;
            }
            case Phase::ChunkData:
                if (!takeBodyBytes()) return State::NeedMore;
                _phase = Phase::ChunkEnd;
                break;
            case Phase::ChunkEnd: {
                // The limit of 1 leaves room for the carriage return alone, so data running past
                // the announced size fails without waiting for a line feed.
                if (!line(text, 1, tooLong))
                    return tooLong ? fail(400, "malformed chunk end") : State::NeedMore;
                if (!text.empty()) return fail(400, "malformed chunk end");
                _phase = Phase::ChunkSize;
                break;
            }
            case Phase::Trailer: {
                // Trailers share the head's allowance: after a head of 16000 bytes, 384 of 16384
                // are left, and each trailer line read lowers that further.
                const size_t room = _limits.maxHeadBytes > _headBytes
                                        ? _limits.maxHeadBytes - _headBytes
                                        : 0;
                const size_t before = _pos;
                if (!line(text, room, tooLong))
                    return tooLong ? fail(431, "the request's trailers are too large")
                                   : State::NeedMore;
                _headBytes += _pos - before;
                if (!text.empty()) {
                    if (text.find(':') == std::string_view::npos)
                        return fail(400, "malformed trailer line");
                    break;  // trailers are read and dropped
                }
                _phase = Phase::Done;
                return State::Ready;
            }
            // next() does not call this method in these phases; the cases only complete the
            // switch.
            case Phase::Head:
            case Phase::Done:
                return State::Ready;
        }
    }
}

// To be called after next() gave Ready. _in is left alone, as it may hold the start of the next
// pipelined request.
HttpRequest HttpRequestReader::take() {
    HttpRequest request = std::move(_request);
    _request = HttpRequest{};
    _phase = Phase::Head;
    _headBytes = 0;
    _remaining = 0;
    _continue = false;
    return request;
}

}  // namespace tools::server
