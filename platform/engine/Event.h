#pragma once
// Event<Args...>: a list of handlers raised together. Handlers may add or remove handlers
// (themselves included) while the event is being raised: a removed handler is not called
// from then on, an added one joins at the next raise.
#include <cstdint>
#include <functional>
#include <vector>

namespace runemarch::platform::engine {

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;
    using Token = uint64_t;

    // Returns a token for Remove. An optional owner key lets RemoveAll(owner) drop
    // every handler a component added.
    Token Add(Handler h, const void* owner = nullptr) {
        Token t = ++lastToken_;
        entries_.push_back({t, owner, std::move(h), true});
        return t;
    }
    Token operator+=(Handler h) { return Add(std::move(h)); }

    void Remove(Token t) {
        for (auto& e : entries_)
            if (e.token == t) e.live = false;
        Compact();
    }
    void RemoveAll(const void* owner) {
        for (auto& e : entries_)
            if (owner && e.owner == owner) e.live = false;
        Compact();
    }
    void Clear() {
        for (auto& e : entries_) e.live = false;
        Compact();
    }

    void Raise(Args... args) {
        ++raising_;
        const size_t n = entries_.size();
        for (size_t i = 0; i < n && i < entries_.size(); ++i) {
            if (!entries_[i].live) continue;
            Handler h = entries_[i].handler;  // a copy: the handler may remove itself
            h(args...);
        }
        --raising_;
        Compact();
    }
    void operator()(Args... args) { Raise(args...); }

    size_t Count() const {
        size_t n = 0;
        for (const auto& e : entries_)
            if (e.live) ++n;
        return n;
    }
    bool Empty() const { return Count() == 0; }

private:
    struct Entry {
        Token token;
        const void* owner;
        Handler handler;
        bool live;
    };
    void Compact() {
        if (raising_ > 0) return;
        std::erase_if(entries_, [](const Entry& e) { return !e.live; });
    }
    std::vector<Entry> entries_;
    Token lastToken_ = 0;
    int raising_ = 0;
};

}  // namespace runemarch::platform::engine
