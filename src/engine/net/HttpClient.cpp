/*
 * Runs each accepted GET on a thread of its own and hands the answer back through the main-thread
 * dispatcher. Get checks the address, then starts a thread that calls Perform, posts the response
 * with Deliver and raises its finished flag last. The worker list, guarded by one mutex, keeps
 * thread, call and flag together, so that Reap can join ended threads at the next Get and Shutdown
 * can cancel and join the rest. libcurl is opened at run time by the first worker to need it, and
 * a failed load becomes the error text of the transfers tried.
 */
#include "engine/net/HttpClient.h"

#include <curl/curl.h>

#include <dlfcn.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "engine/platform/MainThreadDispatcher.h"
#include "engine/platform/WebUrl.h"

namespace engine {
namespace {

struct Worker {
    std::thread thread;
    std::shared_ptr<HttpCall> call;
    // Set by the thread as its last act, so a join after reading true hardly waits. Shared,
    // because the entry moves about as the list changes while the thread still writes the flag.
    std::shared_ptr<std::atomic<bool>> finished;
};

struct Workers {
    std::mutex mutex;
    std::vector<Worker> list;
    // Raised by the exit hook and not lowered again; a worker that sees it drops its response
    // instead of posting it.
    std::atomic<bool> exiting{false};
};

Workers& W() {
    static Workers* workers = new Workers();  // outlives every static destructor; emptied at exit
    return *workers;
}

// Joins the workers that have ended. Main thread, with the lock held.
void Reap(Workers& w) {
    // The flag is read before the join, so a running transfer is not waited for here. Erasing an
    // entry whose thread is still joinable would terminate the process.
    std::erase_if(w.list, [](Worker& worker) {
        if (!worker.finished->load()) return false;
        worker.thread.join();
        return true;
    });
}

// libcurl and what it pulls in (TLS, HTTP/2, ...) are two dozen shared libraries: loading them with the
// executable would slow every start, so they are loaded by the first request's worker instead.
struct CurlApi {
    decltype(&curl_global_init) global_init = nullptr;
    decltype(&curl_easy_init) easy_init = nullptr;
    decltype(&curl_easy_setopt) easy_setopt = nullptr;
    decltype(&curl_easy_perform) easy_perform = nullptr;
    decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&curl_easy_strerror) easy_strerror = nullptr;
    decltype(&curl_slist_append) slist_append = nullptr;
    decltype(&curl_slist_free_all) slist_free_all = nullptr;
    std::string error;  // empty when loaded
};

// A missing symbol leaves `out` null and returns false, which ends the && chain in LoadCurl.
template <class F>
bool Bind(void* lib, const char* name, F& out) {
    out = reinterpret_cast<F>(dlsym(lib, name));
    return out != nullptr;
}

CurlApi LoadCurl() {
    CurlApi api;
    // RTLD_NOW resolves the symbols at load, so a broken library fails here and not in the middle
    // of a transfer.
    void* lib = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
        const char* why = dlerror();
        api.error = std::string("the HTTP library libcurl.so.4 could not be loaded: ") + (why ? why : "?");
        return api;
    }
    bool ok = Bind(lib, "curl_global_init", api.global_init) && Bind(lib, "curl_easy_init", api.easy_init) &&
              Bind(lib, "curl_easy_setopt", api.easy_setopt) &&
              Bind(lib, "curl_easy_perform", api.easy_perform) &&
              Bind(lib, "curl_easy_getinfo", api.easy_getinfo) &&
              Bind(lib, "curl_easy_cleanup", api.easy_cleanup) &&
              Bind(lib, "curl_easy_strerror", api.easy_strerror) &&
              Bind(lib, "curl_slist_append", api.slist_append) &&
              Bind(lib, "curl_slist_free_all", api.slist_free_all);
    if (!ok) {
        api.error = "the HTTP library libcurl.so.4 lacks a function this game needs";
        return api;
    }
    if (api.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) api.error = "the HTTP library could not start";
    return api;  // the library stays loaded for the life of the process
}

// Workers only; the first call loads the library, the others wait for it.
const CurlApi& Curl() {
    // Initialised once even when several workers arrive together. A failed load is kept as well
    // and not tried again.
    static const CurlApi api = LoadCurl();
    return api;
}

void StartUp() {
    static std::once_flag once;
    std::call_once(once, [] {
        // The dispatcher's own state must outlive the exit hook that stops the workers, so create it
        // first (an empty item is skipped by Drain).
        MainThreadDispatcher::Post({});
        // Exit handlers and static destructors run in reverse order of registration, so what was
        // built before this line is still alive when the hook joins the workers.
        std::atexit([] {
            W().exiting = true;
            HttpClient::Shutdown();
        });
    });
}

// Shared by Perform and the two curl callbacks. It lives on Perform's stack, which is enough
// because easy_perform blocks until the transfer ends.
struct Transfer {
    std::string body;
    size_t cap = 0;
    bool overCap = false;
    const std::atomic<bool>* cancelled = nullptr;
};

size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    // Tested before appending, so the body never outgrows the cap: with a cap of 10 and 8 bytes
    // held, a chunk of 2 fits and a chunk of 3 is refused whole.
    if (t->body.size() + n > t->cap) {
        t->overCap = true;
        return 0;  // makes curl stop with a write error
    }
    t->body.append(data, n);
    return n;
}

// Curl polls this during the transfer; a non-zero return ends easy_perform with
// CURLE_ABORTED_BY_CALLBACK, which is how Cancel reaches a running request.
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(user);
    return t->cancelled->load() ? 1 : 0;
}

HttpResponse Perform(const HttpRequest& request, const std::atomic<bool>& cancelled) {
    HttpResponse out;
    const CurlApi& api = Curl();
    if (!api.error.empty()) {
        out.error = api.error;
        return out;
    }
    CURL* curl = api.easy_init();
    if (!curl) {
        out.error = "the HTTP library could not start a transfer";
        return out;
    }
    Transfer t;
    t.cap = request.maxBodyBytes;
    t.cancelled = &cancelled;
    char detail[CURL_ERROR_SIZE] = {0};
    curl_slist* headers = nullptr;
    // Curl copies each string into the list, so the temporary may die at once, but the handle only
    // points to the list: it must live until the transfer is over.
    for (const auto& [name, value] : request.headers)
        headers = api.slist_append(headers, (name + ": " + value).c_str());

    // Curl takes 0 as no limit at all, hence the floor of 1 ms; 10 s becomes 10000.
    long timeoutMs = static_cast<long>(std::clamp(request.timeoutSeconds, 0.001, 3600.0) * 1000);
    api.easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    api.easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    api.easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    api.easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    api.easy_setopt(curl, CURLOPT_FOLLOWLOCATION, request.maxRedirects > 0 ? 1L : 0L);
    api.easy_setopt(curl, CURLOPT_MAXREDIRS, static_cast<long>(std::max(0, request.maxRedirects)));
    api.easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs);
    api.easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    api.easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    api.easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // signals and threads do not mix
    // Stops early when the server announces too long a body; OnBody catches one that comes without
    // a length.
    api.easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxBodyBytes));
    api.easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnBody);
    api.easy_setopt(curl, CURLOPT_WRITEDATA, &t);
    // Curl calls the progress function only while this is off.
    api.easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    api.easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
    api.easy_setopt(curl, CURLOPT_XFERINFODATA, &t);
    api.easy_setopt(curl, CURLOPT_ERRORBUFFER, detail);
    if (headers) api.easy_setopt(curl, CURLOPT_HTTPHEADER, headers);

    CURLcode code = api.easy_perform(curl);
    api.easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &out.status);
    // Tested first, because a chunk refused by OnBody comes back as a plain write error.
    if (t.overCap || code == CURLE_FILESIZE_EXCEEDED) {
        out.error = "the answer is longer than " + std::to_string(request.maxBodyBytes) + " bytes";
    } else if (code == CURLE_ABORTED_BY_CALLBACK) {
        out.error = "cancelled";
    } else if (code == CURLE_OPERATION_TIMEDOUT) {
        out.error = "no complete answer within " + std::to_string(timeoutMs / 1000.0).substr(0, 5) + " s";
    } else if (code != CURLE_OK) {
        out.error = detail[0] ? detail : api.easy_strerror(code);
    } else if (out.status < 200 || out.status >= 300) {
        // A redirect that is not followed ends here too: with maxRedirects 0, a 302 gives "HTTP
        // 302".
        out.error = "HTTP " + std::to_string(out.status);
    } else {
        out.ok = true;
        out.body = std::move(t.body);
    }
    api.slist_free_all(headers);
    api.easy_cleanup(curl);
    return out;
}

// The queued item owns both call and response, so the caller may have dropped its pointer by the
// time it runs.
void Deliver(std::shared_ptr<HttpCall> call, HttpResponse response,
             void (*finish)(HttpCall&, HttpResponse&&)) {
    MainThreadDispatcher::Post(
        [call = std::move(call), r = std::move(response), finish]() mutable { finish(*call, std::move(r)); });
}

}  // namespace

bool HttpClient::IsWebUrl(const std::string& url) { return engine::IsWebUrl(url); }

std::string HttpClient::EscapeQueryValue(const std::string& value) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(value.size());
    // Goes byte by byte, unsigned so that isalnum and the shift get no negative value: a space
    // (0x20) has halves 2 and 0 and becomes %20.
    for (unsigned char c : value) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 15]);
        }
    }
    return out;
}

std::shared_ptr<HttpCall> HttpClient::Get(HttpRequest request) {
    StartUp();
    auto call = std::make_shared<HttpCall>();
    // Defined inside a member because the fields it sets are private to HttpCall and its friend;
    // without captures it converts to the plain function pointer Deliver takes.
    auto finish = [](HttpCall& c, HttpResponse&& r) {
        c.response_ = std::move(r);
        c.done_ = true;
    };
    if (request.url.empty() || !IsWebUrl(request.url)) {
        HttpResponse r;
        r.error = request.url.empty() ? "no address is set" : "not an http(s) address: " + request.url;
        Deliver(call, std::move(r), finish);
        return call;
    }
    Workers& w = W();
    // Held until the new entry is listed, so Shutdown cannot miss a thread that has already
    // started.
    std::lock_guard lock(w.mutex);
    Reap(w);
    auto finished = std::make_shared<std::atomic<bool>>(false);
    std::thread thread([call, finished, request = std::move(request), finish]() {
        HttpResponse r = Perform(request, call->cancelled_);
        // Posted before the flag is raised: once the thread has been joined, its response is
        // already queued.
        if (!W().exiting) Deliver(call, std::move(r), finish);
        finished->store(true);
    });
    w.list.push_back(Worker{std::move(thread), call, finished});
    return call;
}

void HttpClient::Shutdown() {
    Workers& w = W();
    std::vector<Worker> all;
    {
        std::lock_guard lock(w.mutex);
        // Taken out under the lock and joined after its release, so the mutex is not held during
        // the waits.
        all.swap(w.list);
    }
    // All are cancelled before the first join, so the workers wind down side by side and the waits
    // do not add up.
    for (auto& worker : all) worker.call->Cancel();
    for (auto& worker : all) worker.thread.join();
}

size_t HttpClient::InFlight() {
    Workers& w = W();
    std::lock_guard lock(w.mutex);
    // Counts flags and not entries, since ended workers stay listed until the next Get or
    // Shutdown.
    return static_cast<size_t>(
        std::count_if(w.list.begin(), w.list.end(), [](const Worker& x) { return !x.finished->load(); }));
}

}  // namespace engine
