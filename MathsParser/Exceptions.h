#pragma once
// The failures the evaluator raises. The names follow the component library the
// evaluator was first written for: one general class and a few kinds below it,
// so that a caller can catch everything at once (as the bracket pass does) or
// tell the kinds apart (as the tests do).

#include <stdexcept>
#include <string>

namespace mathsparser {

class Exception : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Unbalanced brackets in an expression.
class EMissMatchingBracket : public Exception {
public:
    using Exception::Exception;
};

// An expression text outside the language.
class ESyntaxError : public Exception {
public:
    using Exception::Exception;
};

// A text that should be a number or a slot reference and is not one.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

// Floating-point failures raised while an expression is evaluated.
class EMathError : public Exception {
public:
    using Exception::Exception;
};

class EZeroDivide : public EMathError {
public:
    using EMathError::EMathError;
};

class EInvalidOp : public EMathError {
public:
    using EMathError::EMathError;
};

class EOverflow : public EMathError {
public:
    using EMathError::EMathError;
};

} // namespace mathsparser
