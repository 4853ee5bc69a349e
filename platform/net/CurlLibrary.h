#pragma once
// libcurl, opened on the first request rather than with the game. The library and the TLS, name
// and compression libraries it pulls in (some 25 of them) cost start-up time before the first
// frame and a few megabytes of memory, for a game that makes its first request seconds later or
// never. The game is not linked to it: the first call of Curl() opens it (thread-safe, once) and
// runs curl_global_init.
//
// The entry points are libcurl's own, with its types; <curl/curl.h> still gives the constants.
#include <curl/curl.h>

#include <string>

namespace runemarch::platform::net {

struct CurlApi {
    CURLcode (*global_init)(long flags);
    CURL* (*easy_init)();
    CURLcode (*easy_setopt)(CURL* handle, CURLoption option, ...);
    CURLcode (*easy_perform)(CURL* handle);
    CURLcode (*easy_getinfo)(CURL* handle, CURLINFO info, ...);
    const char* (*easy_strerror)(CURLcode code);
    void (*easy_cleanup)(CURL* handle);
    CURLU* (*url)();
    CURLUcode (*url_set)(CURLU* handle, CURLUPart part, const char* content, unsigned int flags);
    CURLUcode (*url_get)(const CURLU* handle, CURLUPart part, char** content, unsigned int flags);
    void (*url_cleanup)(CURLU* handle);
    void (*free)(void* p);
};

// libcurl's entry points, opened on the first call; null when the library cannot be opened or
// lacks one of them (every request then fails with HttpError::Failed, CurlFailure() as its text).
// Logs nothing: it may run on a request's worker thread.
const CurlApi* Curl();
// Why Curl() is null, empty when it is not.
const std::string& CurlFailure();

// Whether Curl() has opened the library in this process (for the start-up figures and tests).
bool CurlOpened();

}  // namespace runemarch::platform::net
