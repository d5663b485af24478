#pragma once

#include "RequestFeed.h"

#include <openssl/ssl.h>

#include <netinet/in.h>
#include <string>

// Where one connection sends its requests and how it judges the replies.
struct LoadTarget {
    SSL_CTX* context = nullptr;
    sockaddr_in address {};
    std::string host; // checked against the server's certificate, sent as Host
    int port = 0;
    RequestFeed* feed = nullptr;
    bool checkStatus = true; // game replies must carry "status":0; a static picture only HTTP 200
};
