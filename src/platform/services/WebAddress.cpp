/*
 * Copies the address as given and escapes only the value, byte by byte.
 */
#include "platform/services/WebAddress.h"

namespace furrow {

std::string AppendEncoded(std::string_view address, std::string_view value) {
    static const char* hex = "0123456789ABCDEF";
    std::string out(address);
    // Unsigned, so that c >> 4 stays within 0 to 15: byte 0xE9 becomes %E9.
    for (unsigned char c : value) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
            c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

} // namespace furrow
