#pragma once

#include <QString>

#include <curl/curl.h>

// What the libcurl clients of the program (HTTP, SMTP) share.
namespace CurlSupport {

// An easy handle, cleaned up with the object; libcurl's global set-up runs once.
class Handle
{
public:
    Handle();
    ~Handle();
    Handle(const Handle &) = delete;
    Handle &operator=(const Handle &) = delete;
    CURL *get() const { return m_curl; }

private:
    CURL *m_curl;
};

// Trusts the authorities of a PEM file besides those of the system's store (set as the
// handle's SSL context function, with the file name as its data).
CURLcode addAuthorities(CURL *curl, void *sslContext, void *file);

// The usual failures in Portuguese, with libcurl's own text after them.
QString explain(CURLcode code, const QString &detail);

} // namespace CurlSupport
