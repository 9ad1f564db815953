// Not built: the number check must find this file's read through the C library.
#include <string>

double readsByLocale(const std::string& text) {
    // std::stod in a comment is no read.
    return std::stod(text);
}
