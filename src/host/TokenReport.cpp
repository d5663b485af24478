/*
 * Joins the device, token and language fields once at construction and wraps them in a fresh
 * request on demand.
 */
#include "host/TokenReport.h"

#include "app/ServerRequest.h"
#include "host/ReportFields.h"

TokenReport::TokenReport(const Input& input)
{
    ReportFields fields;
    // The order is the format, as the fields carry no names.
    fields.add(input.deviceId)
        .add(input.androidId)
        .add(input.token)
        .add(input.bundleId)
        .add(input.languageCode);
    fields_ = fields.text();
}

engine::RefPtr<engine::HttpRequest> TokenReport::request() const
{
    return ServerRequest::create(ServerEndpoint::SetNotificationToken, fields_);
}
