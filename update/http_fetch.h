#pragma once
// Requests to the maker's web services over HTTPS only (redirects included)
// with libcurl, synchronously.
// Certificates and host names are verified as libcurl does by default; a test
// build (VRELOK_TEST_HOOKS) trusts instead the authority whose PEM file the
// environment variable VRELOK_TEST_AUTHORITY names, when it is set.
#include <string>

namespace vrelok {

struct FetchResult {
  bool ok = false;   // the transfer completed with an HTTP success status (2xx) and at most 64 KiB
  std::string body;  // up to its first zero byte; empty on failure
};

// A GET of a text. A failure is logged: the URL, then libcurl's reason, the
// HTTP status ("HTTP status 500"), or that the body exceeded 64 KiB (the
// transfer ends there). An error page is a failure, not a body.
// Bounded: 10 s to connect, 30 s in all, so a stalled server cannot freeze the host.
FetchResult FetchText(const std::string& url);

// Downloads into path, through a temporary file beside it that replaces path
// only when the transfer succeeded with an HTTP success status and a body that
// is not empty; otherwise nothing is left behind. HTTPS only, from the first
// address to the last redirect. 10 s to connect; abandoned when it moves less
// than 1 kB/s for 30 s. A failure is logged like FetchText's: the URL, then
// the reason ("the body was empty" for nothing at all).
bool FetchToFile(const std::string& url, const std::string& path);

// The download service's answer for the offered installer ("" on failure).
std::string GetDownloadLink();

}  // namespace vrelok
