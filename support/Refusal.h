#pragma once

#include <stdexcept>
#include <string>

namespace orlek {

// Thrown where a gesture asks for more than the program will give it (more
// serial ids than a document can hold, more relations than one stroke may
// record). Whoever delivered the gesture's event puts the drawing back as it
// was before the gesture and shows what() to the user.
class Refusal : public std::runtime_error {
  public:
    explicit Refusal(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace orlek
