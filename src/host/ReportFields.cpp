/*
 * Joins report fields into one text, keeping their positions even when some are empty.
 */
#include "host/ReportFields.h"

#include "app/ServerRequest.h"

ReportFields& ReportFields::add(std::string_view text)
{
    // The flag, not the text's length, tells whether a field came before: "" then "a" must give
    // "::a".
    if (!empty_) {
        joined_ += "::";
    }
    joined_ += text;
    empty_ = false;
    return *this;
}

ReportFields& ReportFields::add(std::int64_t number)
{
    return add(std::to_string(number));
}

std::string ReportFields::text() const
{
    return ServerRequest::withoutSpaces(joined_);
}
