#pragma once
// Multicast event with the semantics of a C# delegate: adding a handler twice calls it twice,
// Remove takes away one subscription (the latest with that key), removing an absent one does
// nothing, and a raise works on the subscriptions as they were when it began, so handlers may
// add or remove (themselves included) while the event is being raised.
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace nuxa {

template <typename... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;
    // An opaque subscription handle; 0 is never used.
    using Token = unsigned long;

    // Subscribes under a key (usually the subscriber's `this`) so it can be removed by key.
    Token Add(const void* key, Handler handler) {
        subscriptions.push_back({++lastToken, key, std::make_shared<Handler>(std::move(handler))});
        return lastToken;
    }
    Token Add(Handler handler) { return Add(nullptr, std::move(handler)); }
    Event& operator+=(Handler handler) {
        Add(std::move(handler));
        return *this;
    }

    // Removes the latest subscription made under this key (C# removes the last occurrence).
    void Remove(const void* key) {
        for (auto it = subscriptions.rbegin(); it != subscriptions.rend(); ++it) {
            if (it->key == key) {
                subscriptions.erase(std::next(it).base());
                return;
            }
        }
    }
    void RemoveToken(Token token) {
        std::erase_if(subscriptions, [token](const Subscription& s) { return s.token == token; });
    }
    // Removes every subscription made under this key.
    void RemoveAll(const void* key) {
        std::erase_if(subscriptions, [key](const Subscription& s) { return s.key == key; });
    }
    void Clear() { subscriptions.clear(); }

    size_t Count() const { return subscriptions.size(); }
    bool Empty() const { return subscriptions.empty(); }

    void Invoke(Args... args) const {
        if (subscriptions.empty()) return;
        std::vector<std::shared_ptr<Handler>> snapshot;
        snapshot.reserve(subscriptions.size());
        for (const auto& s : subscriptions) snapshot.push_back(s.handler);
        for (const auto& handler : snapshot) (*handler)(args...);
    }
    void operator()(Args... args) const { Invoke(args...); }

private:
    struct Subscription {
        Token token;
        const void* key;
        std::shared_ptr<Handler> handler;
    };
    std::vector<Subscription> subscriptions;
    Token lastToken = 0;
};

}  // namespace nuxa
