/*
 * Wraps the httplib client so that its types stay out of the header. Each request goes through the
 * client held in State, and resultOf copies the outcome into plain HttpReply data that no longer
 * depends on the library. Header lookups on that copy ignore case by scanning, since its map
 * orders names case-sensitively.
 */
#include "support/TestHttpClient.h"

#include <httplib.h>

#include <algorithm>
#include <cctype>

namespace testing_support {

namespace {

bool sameName(const std::string& a, const std::string& b) {
    // The sizes are compared first because std::equal reads as many characters of b as a has. The
    // casts are needed since tolower is undefined for negative char values.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

HttpResult resultOf(const httplib::Result& res) {
    // Only a missing response gives an empty result; a 404, say, is still a reply with its status
    // and body.
    if (!res) return HttpResult();
    HttpReply reply;
    reply.status = res->status;
    reply.body = res->body;
    for (const auto& [name, value] : res->headers) reply.headers.emplace(name, value);
    return HttpResult(std::move(reply));
}

}  // namespace

std::string HttpReply::get_header_value(const std::string& name) const {
    for (const auto& [key, value] : headers)
        if (sameName(key, name)) return value;
    return "";
}

bool HttpReply::has_header(const std::string& name) const {
    return std::any_of(headers.begin(), headers.end(),
                       [&](const auto& header) { return sameName(header.first, name); });
}

struct TestHttpClient::State {
    State(const std::string& host, int port) : client(host, port) {}
    httplib::Client client;
};

TestHttpClient::TestHttpClient(const std::string& host, int port)
    : mState(std::make_unique<State>(host, port)) {}

// Defined here, where State is complete, because unique_ptr needs the full type to delete it.
TestHttpClient::~TestHttpClient() = default;

HttpResult TestHttpClient::Get(const std::string& target) {
    return resultOf(mState->client.Get(target));
}

HttpResult TestHttpClient::Post(const std::string& target, const std::string& body,
                                const std::string& contentType) {
    return resultOf(mState->client.Post(target, body, contentType));
}

HttpResult TestHttpClient::Post(const std::string& target, const HttpHeaders& headers,
                                const std::string& body, const std::string& contentType) {
    // The two multimap types order their keys differently, so the entries are copied one by one;
    // repeated names are kept.
    httplib::Headers sent;
    for (const auto& [name, value] : headers) sent.emplace(name, value);
    return resultOf(mState->client.Post(target, sent, body, contentType));
}

void TestHttpClient::set_read_timeout(int seconds, int microseconds) {
    // The two parts add up: 1 and 500000 make one and a half seconds.
    mState->client.set_read_timeout(seconds, microseconds);
}

void TestHttpClient::set_connection_timeout(int seconds, int microseconds) {
    mState->client.set_connection_timeout(seconds, microseconds);
}

void TestHttpClient::set_tcp_nodelay(bool on) { mState->client.set_tcp_nodelay(on); }

}  // namespace testing_support
