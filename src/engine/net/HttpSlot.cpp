/*
 * Numbers each request and lets an answer through only if its number is still the latest: after
 * two sends, the first answer carries 1, finds 2 and is dropped.
 */
#include "engine/net/HttpSlot.h"

HttpSlot::HttpSlot(HttpClient& client) : m_client(client) {}

void HttpSlot::Send(HttpRequest request, HttpClient::Callback done) {
    const std::uint64_t generation = ++m_state->generation;
    m_state->waiting = true;
    std::weak_ptr<State> weak = m_state;
    m_client.Send(std::move(request), [weak, generation, done = std::move(done)](const HttpResponse& response) {
        auto state = weak.lock();
        if (!state || state->generation != generation) return;  // replaced or gone
        // Cleared before the callback, which may send through this slot again.
        state->waiting = false;
        if (done) done(response);
    });
}
