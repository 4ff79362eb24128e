#pragma once
// A single-slot completion: the game's services keep one callback per kind of request and
// the last request wins. Sending through the slot again replaces the callback, and the
// answer of any earlier request still under way is dropped. A slot destroyed before its
// answer arrives is simply not called.
#include "engine/net/HttpClient.h"

#include <cstdint>
#include <memory>

class HttpSlot {
public:
    explicit HttpSlot(HttpClient& client = HttpClient::Shared());

    void Send(HttpRequest request, HttpClient::Callback done);
    // A request was sent and its answer has not been delivered yet.
    bool Busy() const { return m_state->waiting; }

private:
    struct State {
        std::uint64_t generation = 0;
        bool waiting = false;
    };
    HttpClient& m_client;
    std::shared_ptr<State> m_state = std::make_shared<State>();
};
