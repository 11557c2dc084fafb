/*
 * Carries the outcome of a call that can fail: Result keeps a value or an error in one variant,
 * Status a flag and a text. Callers test ok() first and then read the side that is there.
 */
#pragma once

#include <string>
#include <utility>
#include <variant>

namespace tiko {

// Either a value or one human-readable error text.
template <typename T>
class Result {
public:
    Result(T v) : v_(std::in_place_index<0>, std::move(v)) {}
    static Result failure(std::string error) { return Result(Error{std::move(error)}); }

    bool ok() const { return v_.index() == 0; }
    explicit operator bool() const { return ok(); }
    const T& value() const& { return std::get<0>(v_); }
    T& value() & { return std::get<0>(v_); }
    T&& value() && { return std::get<0>(std::move(v_)); }
    const T& operator*() const& { return value(); }
    T& operator*() & { return value(); }
    const T* operator->() const { return &value(); }
    T* operator->() { return &value(); }
    // Throws std::bad_variant_access on a success, as value() does on a failure.
    const std::string& error() const { return std::get<1>(v_).text; }

private:
    // A type of its own, so that in a Result<std::string> an error stays distinct from a value.
    struct Error {
        std::string text;
    };
    explicit Result(Error e) : v_(std::in_place_index<1>, std::move(e)) {}
    std::variant<T, Error> v_;
};

// Success or one error text.
class Status {
public:
    Status() = default;
    static Status failure(std::string error) {
        Status s;
        // The flag decides, so a failure with an empty text is still one.
        s.failed_ = true;
        s.error_ = std::move(error);
        return s;
    }
    bool ok() const { return !failed_; }
    explicit operator bool() const { return ok(); }
    const std::string& error() const { return error_; }

private:
    bool failed_ = false;
    std::string error_;
};

} // namespace tiko
