// The errors of the board library: what() is the text a user is shown, worded as the system words its own errors.
#pragma once

#include <stdexcept>

namespace board {

class BoardError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace board
