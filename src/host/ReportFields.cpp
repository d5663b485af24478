#include "host/ReportFields.h"

#include "protocol/EncryptUtil.h"

#include <algorithm>

ReportFields& ReportFields::add(std::string_view text)
{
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
    std::string text = joined_;
    text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
    return text;
}

std::string ReportFields::payload() const
{
    return EncryptUtil::Encrypt(EncryptUtil::base64_encode(text()));
}
