// Prints every error number that the program has a message for, one per
// line, so that check_error_numbers.cmake can compare the code's message
// table with the manual page's DIAGNOSTICS.
#include <iostream>

#include "convert/error_messages.h"
#include "textio/error_stop.h"

int main() {
  // The runtime's numbers are all between 6000 and 6999.
  for (int number = 6000; number <= 6999; ++number) {
    if (!convert::errorMessage(static_cast<textio::ErrorNumber>(number)).empty())
      std::cout << number << '\n';
  }
}
