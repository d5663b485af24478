#pragma once

#include <cstdint>
#include <string>
#include <string_view>

/// The field text of a report the host bridge sends to the game server: fields joined with "::",
/// every space removed, and its payload (Base64 of the text, enciphered with the request cipher).
class ReportFields {
public:
    /// Appends a text field (an empty one leaves an empty field).
    ReportFields& add(std::string_view text);

    /// Appends a decimal integer field.
    ReportFields& add(std::int64_t number);

    /// The joined fields with every space character removed.
    std::string text() const;

    /// The enciphered payload of text(): upper-case hexadecimal.
    std::string payload() const;

private:
    std::string joined_;
    bool empty_ = true;
};
