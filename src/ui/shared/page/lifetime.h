#pragma once

#include <memory>

namespace tiko::ui {

// Answers from the host, timers and loaders arrive after an unknown time, possibly after the
// object that asked has gone. The object keeps a Lifetime; each callback carries a token from
// `guard()` and does nothing once the token has expired.
class Lifetime {
public:
    class Token {
    public:
        Token() = default;
        bool expired() const {
            const auto flag = flag_.lock();
            return !flag || !*flag;
        }
        explicit operator bool() const { return !expired(); }

    private:
        friend class Lifetime;
        explicit Token(std::weak_ptr<const bool> flag)
            : flag_(std::move(flag)) {}
        std::weak_ptr<const bool> flag_;
    };

    Lifetime() = default;
    Lifetime(const Lifetime&) = delete;
    Lifetime& operator=(const Lifetime&) = delete;
    ~Lifetime() { end(); }

    Token guard() const { return Token(flag_); }

    // Expires every token handed out so far, and those handed out later too: for an owner that
    // is shutting down but whose destructor may still run code that answers synchronously.
    void end() { replace(false); }
    // Expires every token handed out so far; tokens handed out later live. For an owner that
    // stops and may start again, dropping the answers of its earlier run.
    void renew() { replace(true); }
    bool ended() const { return !*flag_; }

private:
    void replace(bool alive) {
        *flag_ = false;
        flag_ = std::make_shared<bool>(alive);
    }

    std::shared_ptr<bool> flag_ = std::make_shared<bool>(true);
};

} // namespace tiko::ui
