#include "http_fetch.h"

#include <curl/curl.h>

#include <cstring>

#include "fs.h"
#include "log.h"
#include "platform.h"
#include "service_hosts.h"
#include "unique_handle.h"
#include "version_check.h"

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

// The settings every request shares, in the order the service has always seen them.
void commonSettings(CURL* c, const std::string& url, curl_slist* headers) {
  curl_easy_setopt(c, CURLOPT_URL, url.c_str());
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(c, CURLOPT_DEFAULT_PROTOCOL, "https");
  curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers);
}

size_t textSink(char* data, size_t size, size_t count, void* buffer) {
  static_cast<std::string*>(buffer)->append(data, size * count);
  return size * count;
}

size_t fileSink(char* data, size_t size, size_t count, void* file) {
  return static_cast<platform::NewFile*>(file)->write(data, size * count) ? size * count : 0;
}

}  // namespace

FetchResult FetchText(const std::string& url) {
  UniqueCurl c(curl_easy_init());
  UniqueSlist headers = requestHeaders();
  if (!c || !headers) {
    logError(url);
    logError("the transfer could not be set up");
    return {};
  }
  std::string body;
  curl_easy_setopt(c.get(), CURLOPT_CUSTOMREQUEST, "GET");
  commonSettings(c.get(), url, headers.get());
  curl_easy_setopt(c.get(), CURLOPT_WRITEFUNCTION, textSink);
  curl_easy_setopt(c.get(), CURLOPT_WRITEDATA, &body);
  curl_easy_setopt(c.get(), CURLOPT_CONNECTTIMEOUT, 10L);
  curl_easy_setopt(c.get(), CURLOPT_TIMEOUT, 30L);
  const CURLcode rc = curl_easy_perform(c.get());
  if (rc != CURLE_OK) {
    logError(url);
    logError(curl_easy_strerror(rc));
    return {};
  }
  body.resize(std::strlen(body.c_str()));  // up to the first zero byte
  return {true, body};
}

bool FetchToFile(const std::string& url, const std::string& path) {
  UniqueCurl c(curl_easy_init());
  UniqueSlist headers = requestHeaders();
  if (!c || !headers) return false;
  const std::string partial = path + ".part";
  long status = 0;
  CURLcode rc = CURLE_WRITE_ERROR;
  {
    auto file = platform::NewFile::create(partial);
    if (!file) return false;
    commonSettings(c.get(), url, headers.get());
    curl_easy_setopt(c.get(), CURLOPT_WRITEFUNCTION, fileSink);
    curl_easy_setopt(c.get(), CURLOPT_WRITEDATA, &*file);
    curl_easy_setopt(c.get(), CURLOPT_LOW_SPEED_LIMIT, 1024L);
    curl_easy_setopt(c.get(), CURLOPT_LOW_SPEED_TIME, 30L);
    rc = curl_easy_perform(c.get());
    curl_easy_getinfo(c.get(), CURLINFO_RESPONSE_CODE, &status);
    if (!file->close()) rc = CURLE_WRITE_ERROR;
  }
  // An error page or a broken transfer is not an installer: nothing is kept.
  if (rc == CURLE_OK && status >= 200 && status < 300 && platform::replaceFile(partial, path)) return true;
  platform::removeItem(partial);
  return false;
}

std::string GetDownloadLink() {
  VRELOK_LOG_SCOPE_FUNCTION();
  const std::string url = "https://" + serviceHost(Service::Downloads) + "/dl_file.asp?ID=" + downloadId;
  return FetchText(url).body;
}

}  // namespace vrelok
