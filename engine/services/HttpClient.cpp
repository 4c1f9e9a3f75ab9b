/*
 * Performs one blocking libcurl request per call and reports the outcome in an HttpResponse rather
 * than by throwing on a transfer failure. Get and Post both go through Perform, which checks the
 * scheme, sets up a fresh handle, collects the body through the Write callback and sorts the
 * result. A null post body is what marks a GET.
 */
#include "engine/services/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <mutex>

namespace engine::services {

namespace {

// Shared with the write callback during a transfer; tooLarge records that the callback itself
// stopped it.
struct Sink {
    std::string* body;
    size_t limit;
    bool tooLarge = false;
};

// libcurl calls this repeatedly with pieces of the body, and returning fewer bytes than given
// makes it stop. A body of exactly the limit is accepted.
size_t Write(char* data, size_t size, size_t count, void* user) {
    auto* sink = static_cast<Sink*>(user);
    size_t n = size * count;
    if (sink->body->size() + n > sink->limit) {
        sink->tooLarge = true;
        return 0;  // aborts the transfer
    }
    sink->body->append(data, n);
    return n;
}

struct EasyDeleter {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct ListDeleter {
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};

HttpResponse Perform(const std::string& url, const std::string* postBody, const std::string& contentType,
                     const HttpOptions& options) {
    HttpResponse r;
    if (!HttpClient::IsHttpUrl(url)) {
        r.error = "unsupported address scheme";
        return r;
    }
    HttpClient::GlobalInit();
    std::unique_ptr<CURL, EasyDeleter> curl(curl_easy_init());
    if (!curl) {
        r.error = "cannot start an HTTP request";
        return r;
    }
    CURL* c = curl.get();
    Sink sink{&r.body, options.maxBodyBytes};
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    // Keeps libcurl from using signals for time-outs, which is needed when requests run on worker
    // threads.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, options.timeoutMs);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, options.timeoutMs);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, 5L);
    // Stops early when the server announces too large a length; Write enforces the limit when no
    // length is announced.
    curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.maxBodyBytes));
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &Write);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &sink);
    // libcurl copies neither the header list nor the POSTFIELDS data, so both must outlive
    // curl_easy_perform.
    std::unique_ptr<curl_slist, ListDeleter> headers;
    if (postBody) {
        std::string type = "Content-Type: " + contentType;
        headers.reset(curl_slist_append(nullptr, type.c_str()));
        curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
        curl_easy_setopt(c, CURLOPT_POST, 1L);
        curl_easy_setopt(c, CURLOPT_POSTFIELDS, postBody->data());
        curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(postBody->size()));
    }
    CURLcode code = curl_easy_perform(c);
    long status = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    r.status = status;
    // Tested before the general failure because an abort from Write surfaces only as a generic
    // write error. Both failure branches clear the body so that a partial one is never returned.
    if (sink.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        r.error = "the answer is larger than " + std::to_string(options.maxBodyBytes) + " bytes";
        r.body.clear();
    } else if (code != CURLE_OK) {
        r.error = curl_easy_strerror(code);
        r.body.clear();
    } else {
        // Any HTTP status counts as transport success: a 404 keeps its body and sets transportOk,
        // while ok() stays false.
        r.transportOk = true;
    }
    return r;
}

}  // namespace

std::string HttpResponse::Describe() const {
    if (!transportOk) return error.empty() ? "no answer" : error;
    if (!ok()) return "HTTP status " + std::to_string(status);
    return "HTTP status " + std::to_string(status) + " (success)";
}

void HttpClient::GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

HttpResponse HttpClient::Get(const std::string& url, const HttpOptions& options) {
    return Perform(url, nullptr, {}, options);
}

HttpResponse HttpClient::Post(const std::string& url, const std::string& body, const std::string& contentType,
                              const HttpOptions& options) {
    return Perform(url, &body, contentType, options);
}

bool HttpClient::IsHttpUrl(const std::string& url) {
    std::string head = url.substr(0, 8);
    std::transform(head.begin(), head.end(), head.begin(), [](unsigned char ch) { return std::tolower(ch); });
    return head.rfind("http://", 0) == 0 || head.rfind("https://", 0) == 0;
}

}  // namespace engine::services
