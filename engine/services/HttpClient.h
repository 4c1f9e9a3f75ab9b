#pragma once
// HttpClient: blocking HTTP(S) requests on libcurl, for worker threads. TLS peers are verified,
// only http and https are spoken (redirects included), the whole request is bounded by a
// time-out, and a body larger than the limit fails the request instead of filling memory.
#include <cstddef>
#include <string>

namespace engine::services {

struct HttpOptions {
    long timeoutMs = 10000;
    size_t maxBodyBytes = 1 << 20;
};

struct HttpResponse {
    bool transportOk = false;  // a complete answer arrived
    long status = 0;           // the HTTP status, when one arrived
    std::string body;
    std::string error;  // why the transport failed (no addresses or keys in it)

    bool ok() const { return transportOk && status >= 200 && status < 300; }
    // A one-line reason for a failed request, for the debug log.
    std::string Describe() const;
};

class HttpClient {
  public:
    // Main thread, before the first request: libcurl's global set-up is not thread-safe.
    static void GlobalInit();

    static HttpResponse Get(const std::string& url, const HttpOptions& options);
    static HttpResponse Post(const std::string& url, const std::string& body, const std::string& contentType,
                             const HttpOptions& options);

    // Whether the address uses a scheme the client speaks (http or https).
    static bool IsHttpUrl(const std::string& url);
};

}  // namespace engine::services
