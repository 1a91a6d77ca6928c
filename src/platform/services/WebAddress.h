#pragma once
// A web address with a value appended percent-encoded (everything but
// A-Z a-z 0-9 - _ . ~), as share addresses take the link they share.
#include <string>
#include <string_view>

namespace furrow {

std::string AppendEncoded(std::string_view address, std::string_view value);

} // namespace furrow
