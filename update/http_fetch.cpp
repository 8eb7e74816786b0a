#include "http_fetch.h"

#include <curl/curl.h>

#include <cstring>

#include "fs.h"
#include "log.h"
#include "offered_version.h"
#include "platform.h"
#include "service_hosts.h"
#include "unique_handle.h"

namespace vrelok {
namespace {

struct CurlTraits {
  using Handle = CURL*;
  static CURL* none() { return nullptr; }
  static void close(CURL* c) { curl_easy_cleanup(c); }
};
using UniqueCurl = platform::Unique<CurlTraits>;

struct SlistTraits {
  using Handle = curl_slist*;
  static curl_slist* none() { return nullptr; }
  static void close(curl_slist* l) { curl_slist_free_all(l); }
};
using UniqueSlist = platform::Unique<SlistTraits>;

UniqueSlist requestHeaders() {
  UniqueSlist headers(curl_slist_append(nullptr, "Accept:*/*"));
  if (headers)
    curl_slist_append(headers.get(),
                      "User-Agent:Mozilla/5.0 (Windows NT 10.0; Win64; x64; rv:107.0) Gecko/20100101 Firefox/107.0");
  return headers;
}

#ifdef VRELOK_TEST_HOOKS
// Test builds only. Where the system's store decides whom to trust (Schannel
// on Windows), the tests name the stand-in's test authority here, and libcurl
// then trusts that authority alone. With a CA file, libcurl's Schannel code
// checks revocation along the whole chain; a test authority publishes no
// revocation lists, so every check ends "revocation status unknown, offline".
// Best effort lets exactly that pass, while a certificate listed as revoked
// still fails (no revocation check at all would be more than the tests need).
// OpenSSL checks no revocation unless asked: the bit changes nothing there.
void trustTestAuthority(CURL* c) {
  const std::string authority = platform::environment("VRELOK_TEST_AUTHORITY");
  if (authority.empty()) return;
  curl_easy_setopt(c, CURLOPT_CAINFO, authority.c_str());
  curl_easy_setopt(c, CURLOPT_SSL_OPTIONS, static_cast<long>(CURLSSLOPT_REVOKE_BEST_EFFORT));
}
#endif

// The settings every request shares, in the order the service has always seen them.
void commonSettings(CURL* c, const std::string& url, curl_slist* headers) {
  curl_easy_setopt(c, CURLOPT_URL, url.c_str());
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(c, CURLOPT_DEFAULT_PROTOCOL, "https");
  curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers);
#ifdef VRELOK_TEST_HOOKS
  trustTestAuthority(c);
#endif
}

// The services' answers are a line or two: anything larger is not one of them.
constexpr size_t kTextLimit = 64 * 1024;

struct TextBuffer {
  std::string bytes;
  bool overLimit = false;
};

// Refusing the chunk that passes the limit ends the transfer there, instead of
// holding whatever the server goes on sending.
size_t textSink(char* data, size_t size, size_t count, void* buffer) {
  auto* text = static_cast<TextBuffer*>(buffer);
  if (size * count > kTextLimit - text->bytes.size()) {
    text->overLimit = true;
    return 0;
  }
  text->bytes.append(data, size * count);
  return size * count;
}

// What a download's transfer writes into, and how much it wrote.
struct FileSink {
  platform::NewFile* file;
  unsigned long long bytes = 0;
};

size_t fileSink(char* data, size_t size, size_t count, void* sink) {
  auto* to = static_cast<FileSink*>(sink);
  if (!to->file->write(data, size * count)) return 0;
  to->bytes += size * count;
  return size * count;
}

// "" for a success status, else the status as the log gives it.
std::string statusFailure(CURL* c) {
  long status = 0;
  curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
  return status >= 200 && status < 300 ? std::string() : "HTTP status " + std::to_string(status);
}

void logFailure(const std::string& url, const std::string& reason) {
  logError(url);
  logError(reason);
}

// Refused addresses end in libcurl's "Unsupported protocol".
bool httpsOnly(CURL* c) {
  return curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "https") == CURLE_OK &&
         curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "https") == CURLE_OK;
}

}  // namespace

FetchResult FetchText(const std::string& url) {
  UniqueCurl c(curl_easy_init());
  UniqueSlist headers = requestHeaders();
  if (!c || !headers) {
    logFailure(url, "the transfer could not be set up");
    return {};
  }
  TextBuffer text;
  curl_easy_setopt(c.get(), CURLOPT_CUSTOMREQUEST, "GET");
  commonSettings(c.get(), url, headers.get());
  // The answers decide which installer is fetched: a redirect down to plain
  // HTTP would let anybody on the way name another one.
  if (!httpsOnly(c.get())) {
    logFailure(url, "the transfer could not be set up");
    return {};
  }
  curl_easy_setopt(c.get(), CURLOPT_WRITEFUNCTION, textSink);
  curl_easy_setopt(c.get(), CURLOPT_WRITEDATA, &text);
  curl_easy_setopt(c.get(), CURLOPT_CONNECTTIMEOUT, 10L);
  curl_easy_setopt(c.get(), CURLOPT_TIMEOUT, 30L);
  const CURLcode rc = curl_easy_perform(c.get());
  // An error page is no answer of the service and must not pass for one.
  const std::string failure = text.overLimit   ? "the body exceeded 64 KiB"
                              : rc != CURLE_OK ? curl_easy_strerror(rc)
                                               : statusFailure(c.get());
  if (!failure.empty()) {
    logFailure(url, failure);
    return {};
  }
  text.bytes.resize(std::strlen(text.bytes.c_str()));  // up to the first zero byte
  return {true, text.bytes};
}

bool FetchToFile(const std::string& url, const std::string& path) {
  UniqueCurl c(curl_easy_init());
  UniqueSlist headers = requestHeaders();
  if (!c || !headers) {
    logFailure(url, "the transfer could not be set up");
    return false;
  }
  commonSettings(c.get(), url, headers.get());
  // The address comes from the service's answer: HTTPS from the first address
  // to the last, so nobody on the way can swap the installer.
  if (!httpsOnly(c.get())) {
    logFailure(url, "the transfer could not be set up");
    return false;
  }
  const std::string partial = path + ".part";
  CURLcode rc = CURLE_WRITE_ERROR;
  unsigned long long received = 0;
  {
    auto file = platform::NewFile::create(partial);
    if (!file) {
      logFailure(url, partial + ": " + platform::lastSystemError().reason);
      return false;
    }
    FileSink sink{&*file};
    curl_easy_setopt(c.get(), CURLOPT_WRITEFUNCTION, fileSink);
    curl_easy_setopt(c.get(), CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(c.get(), CURLOPT_CONNECTTIMEOUT, 10L);
    curl_easy_setopt(c.get(), CURLOPT_LOW_SPEED_LIMIT, 1024L);
    curl_easy_setopt(c.get(), CURLOPT_LOW_SPEED_TIME, 30L);
    rc = curl_easy_perform(c.get());
    if (!file->close()) rc = CURLE_WRITE_ERROR;
    received = sink.bytes;
  }
  // An error page, a broken transfer or nothing at all is not an installer:
  // nothing is kept.
  std::string failure = rc != CURLE_OK ? curl_easy_strerror(rc) : statusFailure(c.get());
  if (failure.empty() && received == 0) failure = "the body was empty";
  if (failure.empty() && !platform::replaceFile(partial, path))
    failure = path + ": " + platform::lastSystemError().reason;
  if (failure.empty()) return true;
  platform::removeItem(partial);
  logFailure(url, failure);
  return false;
}

std::string GetDownloadLink() {
  VRELOK_LOG_SCOPE_FUNCTION();
  const std::string url = "https://" + serviceHost(Service::Downloads) + "/dl_file.asp?ID=" + downloadId;
  return FetchText(url).body;
}

}  // namespace vrelok
