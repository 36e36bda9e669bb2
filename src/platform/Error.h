#pragma once

#include <exception>
#include <string>

namespace platform {

// The runtime's error hierarchy. Library failures (GL, curl, zlib, XML, JSON) are turned into
// these at the platform boundary; nothing above the platform sees another exception type.
class Error : public std::exception {
public:
    explicit Error(std::string message = "", int id = 0) : mMessage(std::move(message)), mId(id) {}

    const std::string& message() const noexcept { return mMessage; }
    int errorID() const noexcept { return mId; }
    virtual const char* name() const noexcept { return "Error"; }
    // "Name: message", or the name alone for an empty message.
    std::string toString() const;
    const char* what() const noexcept override { return mMessage.c_str(); }

private:
    std::string mMessage;
    int mId;
};

#define PLATFORM_ERROR_KIND(Kind, Base)                                             \
    class Kind : public Base {                                                      \
    public:                                                                         \
        explicit Kind(std::string message = "", int id = 0)                         \
            : Base(std::move(message), id) {}                                       \
        const char* name() const noexcept override { return #Kind; }                \
    };

PLATFORM_ERROR_KIND(ArgumentError, Error)
PLATFORM_ERROR_KIND(RangeError, Error)
PLATFORM_ERROR_KIND(TypeError, Error)
PLATFORM_ERROR_KIND(IllegalOperationError, Error)
PLATFORM_ERROR_KIND(IOError, Error)
PLATFORM_ERROR_KIND(ReferenceError, Error)

class EOFError : public IOError {
public:
    explicit EOFError(std::string message = "Error #2030: End of file was encountered.",
                      int id = 2030)
        : IOError(std::move(message), id) {}
    const char* name() const noexcept override { return "EOFError"; }
};

// A null object used where an object was required.
class NullReferenceError : public TypeError {
public:
    NullReferenceError()
        : TypeError("Error #1009: Cannot access a property or method of a null object reference.",
                    1009) {}
};

}  // namespace platform
