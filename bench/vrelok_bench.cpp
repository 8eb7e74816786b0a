// vrelok-bench: runs one installer operation of Vrelok on a corpus, so that it
// can be timed from outside against the usual tools (bench/run.sh).
#include <sys/resource.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "copy_folder.h"
#include "extract_archive.h"
#include "fs.h"
#include "fusionsim/Simulator.h"
#include "removal_walk.h"
#include "splash_record.h"
#include "splash_screen.h"

namespace {

namespace record = vrelok::splash::record;

int usage() {
  std::fprintf(stderr,
               "usage: vrelok-bench [--peak] extract ARCHIVE TARGET\n"
               "       vrelok-bench [--peak] copy SOURCE TARGET\n"
               "       vrelok-bench paints SOURCE TARGET\n"
               "       vrelok-bench [--peak] walk PRODUCTION KEEPNAME\n"
               "extract: ExtractArchive into TARGET; copy: CopyFolderWithProgress; paints: the\n"
               "copy, then the progress window's repaints per folder; walk:\n"
               "removeTranslationFiles (deletes).\n"
               "--peak: the peak resident set size at the end, on stderr.\n");
  return 2;
}

// One folder's share of the paints, worked out from the detail lines.
struct FolderPaints {
  int files = 0;        // the count the folder's texts give
  int lastPercent = 0;  // its latest stage
  int paints = 0;
};

// Each paint records the detail line it drew, "... N souborů. Hotovo P %". A
// folder's stages start at 5 %, only rise and end at 100 %, and a subfolder's
// run lies wholly inside its parent's, so the lines alone tell which folder
// each paint belongs to. Folders come out in the order their copies started.
struct PaintReport {
  std::vector<FolderPaints> folders;
  int unattributed = 0;  // lines that fit no running folder (should stay 0)
};

bool parseDetail(const std::string& line, int* files, int* percent) {
  const std::string head = "Kopíruje se ", mid = " souborů. Hotovo ";
  if (line.compare(0, head.size(), head) != 0) return false;
  size_t m = line.find(mid, head.size());
  if (m == std::string::npos) return false;
  return std::sscanf(line.c_str() + head.size(), "%d", files) == 1 &&
         std::sscanf(line.c_str() + m + mid.size(), "%d", percent) == 1;
}

PaintReport attributePaints(const std::vector<std::string>& details) {
  PaintReport report;
  std::vector<size_t> running;  // indexes into report.folders, innermost last
  const std::string* previous = nullptr;
  for (const std::string& line : details) {
    const bool repaint = previous && *previous == line && !running.empty();
    previous = &line;
    if (repaint) {  // the same stage drawn again: still its folder's paint
      ++report.folders[running.back()].paints;
      continue;
    }
    int files = 0, percent = 0;
    if (!parseDetail(line, &files, &percent)) {
      ++report.unattributed;
      continue;
    }
    while (!running.empty() && report.folders[running.back()].lastPercent == 100) running.pop_back();
    if (percent == 5) {
      running.push_back(report.folders.size());
      report.folders.push_back({files, 0, 0});
    }
    // Any other stage is the next one of the innermost folder still running.
    while (!running.empty() &&
           !(report.folders[running.back()].files == files && report.folders[running.back()].lastPercent < percent))
      running.pop_back();
    if (running.empty()) {
      ++report.unattributed;
      continue;
    }
    FolderPaints& f = report.folders[running.back()];
    ++f.paints;
    f.lastPercent = percent;
  }
  return report;
}

// The folders whose copy shows progress (20 files or more), in the order the
// copy meets them, with their depth below the copied folder: names the
// folders of the paint report, and checks it, by a walk of our own.
struct SourceFolder {
  std::string path;
  int depth = 0, files = 0;
};
void foldersWithProgress(const std::string& folder, int depth, std::vector<SourceFolder>& out) {
  auto entries = platform::listDirectory(folder);
  if (!entries) return;
  int files = 0;
  for (const auto& e : *entries)
    if (!e.isDirectory && !e.isLink && platform::isRegularFile(folder + "/" + e.name)) ++files;
  if (files >= 20) out.push_back({folder, depth, files});
  for (const auto& e : *entries)
    if (e.isDirectory && !e.name.empty() && e.name[0] != '.')
      foldersWithProgress(folder + "/" + e.name, depth + 1, out);
}

// The copy as the installation makes it: the window is already on the screen
// with its texts, so that only the copy's own repaints are recorded.
void copy(const std::string& source, const std::string& target) {
  fusionsim::setProfile("");
  fusionsim::reset();
  static const char* const kTitle = "STRPENÍ PROSÍM";
  static const char* const kStep = "Doplnění obrázků nápovědy ...";
  vrelok::CSplashScreen::SetTitleText(kTitle);
  vrelok::CSplashScreen::SetStepText(3, kStep);
  vrelok::CSplashScreen::ShowDetail("  ");
  record::clear();
  vrelok::CopyFolderWithProgress(source, target);
}

// The copy, then its repaints per folder. Not timed: it walks the source again.
int paints(const std::string& source, const std::string& target) {
  copy(source, target);
  const record::Screen& screen = record::screen();
  const int paints = screen.paints;
  const PaintReport report = attributePaints(screen.detailsShown);
  const size_t lines = screen.detailsShown.size();
  vrelok::CSplashScreen::Hide();

  std::vector<SourceFolder> folders;
  foldersWithProgress(source, 0, folders);
  bool matches = folders.size() == report.folders.size();
  for (size_t i = 0; matches && i < folders.size(); ++i) matches = folders[i].files == report.folders[i].files;

  std::printf("paints: %d in all, %zu folders with progress\n", paints, report.folders.size());
  if (matches) {
    std::map<int, std::pair<int, size_t>> byDepth;  // depth -> {folders, the one with the most paints}
    for (size_t i = 0; i < folders.size(); ++i) {
      auto [it, added] = byDepth.try_emplace(folders[i].depth, 0, i);
      ++it->second.first;
      if (report.folders[i].paints > report.folders[it->second.second].paints) it->second.second = i;
    }
    for (const auto& [depth, d] : byDepth)
      std::printf("  folder level %d: %d folders with progress, at most %d paints (%s, %d files)\n", depth, d.first,
                  report.folders[d.second].paints, folders[d.second].path.c_str(), folders[d.second].files);
  } else {
    std::printf("  the detail lines do not match the source's folders\n");
  }
  int most = 0;
  for (const FolderPaints& f : report.folders) most = f.paints > most ? f.paints : most;
  std::printf("at most %d paints in one folder\n", most);
  if (report.unattributed) std::printf("  %d detail lines fit no folder\n", report.unattributed);
  if (static_cast<size_t>(paints) != lines) std::printf("  %zu detail lines for %d paints\n", lines, paints);
  for (const std::string& e : fusionsim::effects())
    if (e.rfind("message box:", 0) == 0) std::printf("  host: %s\n", e.c_str());
  return matches && report.unattributed == 0 && static_cast<size_t>(paints) == lines ? 0 : 1;
}

int walk(const std::string& production, const std::string& keepName) {
  int failures = 0;
  vrelok::removeTranslationFiles(production, keepName, [&](const vrelok::RemovalFailure& f) {
    std::fprintf(stderr, "vrelok-bench: cannot delete %s: %s\n", f.path.c_str(), f.error.reason.c_str());
    ++failures;
    return true;
  });
  return failures ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  int i = 1;
  bool peak = false;
  if (i < argc && !std::strcmp(argv[i], "--peak")) {
    peak = true;
    ++i;
  }
  if (argc - i != 3) return usage();
  const std::string command = argv[i], a = argv[i + 1], b = argv[i + 2];
  int rc = 0;
  if (command == "extract") {
    vrelok::ExtractArchive(a, b);
  } else if (command == "copy") {
    copy(a, b);
  } else if (command == "paints") {
    rc = paints(a, b);
  } else if (command == "walk") {
    rc = walk(a, b);
  } else {
    return usage();
  }
  if (peak) {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::fprintf(stderr, "peak RSS: %ld KiB\n", usage.ru_maxrss);
  }
  return rc;
}
