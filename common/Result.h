#pragma once

#include <QString>

#include <utility>
#include <variant>

namespace larkpost {

// The reason an operation failed, written for the person who asked for it.
struct Failure {
    QString reason;
};

// What an operation that can fail gives back: its value, or why it failed.
// The one way to report failure outside the evaluator (which keeps its
// exceptions, the form its callers in other programs expect).
//
//     Result<QByteArray> bytes = readFileBytes(path);
//     if (!bytes) return Failure{bytes.error()};
//     use(*bytes);
//
// A failure that each front end words in its own language is a value of its
// own type `Error` (a code and its data), read with failure().
template <typename T, typename Error = Failure>
class [[nodiscard]] Result {
public:
    Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    Result(Error failure) : state_(std::in_place_index<1>, std::move(failure)) {}

    bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }

    // Only when ok().
    const T& value() const& { return std::get<0>(state_); }
    T& value() & { return std::get<0>(state_); }
    T&& value() && { return std::get<0>(std::move(state_)); }
    const T& operator*() const& { return value(); }
    T& operator*() & { return value(); }
    T&& operator*() && { return std::move(*this).value(); }
    const T* operator->() const { return &value(); }
    T* operator->() { return &value(); }

    // Empty when ok(); only for a Failure.
    QString error() const { return ok() ? QString() : std::get<1>(state_).reason; }
    // Only when !ok().
    const Error& failure() const { return std::get<1>(state_); }

private:
    std::variant<T, Error> state_;
};

// An operation that gives nothing back but can fail.
template <>
class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Failure failure) : failed_(true), reason_(std::move(failure.reason)) {}

    bool ok() const { return !failed_; }
    explicit operator bool() const { return ok(); }
    QString error() const { return reason_; }

private:
    bool failed_ = false;
    QString reason_;
};

} // namespace larkpost
