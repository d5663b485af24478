#pragma once

#include <cstdint>
#include <string>
#include <string_view>

/// The field text of a report the host bridge sends to the game server: fields joined with "::" and
/// every space removed (the request envelope enciphers it).
class ReportFields {
public:
    /// Appends a text field (an empty one leaves an empty field).
    ReportFields& add(std::string_view text);

    /// Appends a decimal integer field.
    ReportFields& add(std::int64_t number);

    /// The joined fields with every space character removed.
    std::string text() const;

private:
    std::string joined_;
    bool empty_ = true;
};
