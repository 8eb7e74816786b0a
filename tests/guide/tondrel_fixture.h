#pragma once
// Tondrel as the host loads it, from an add-in folder of the test's own: the
// start counter beside the module is the test's to prepare and to read.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "addin_loader.h"
#include "temp_folder.h"

// The line end the module writes into its counter file.
extern const char* const kEol;
// Where the fixture points every web service of the maker.
extern const char* const kServices;

class TondrelTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Puts a copy of the built module into folder (below the test's root) and
  // loads it from there, into the running host.
  void installAt(const std::string& folder);
  // The host's next start: the add-in unloaded, a fresh host, the add-in
  // loaded again from the same folder (its counter file stays).
  void restartHost();

  std::string counterFile() const { return addinDir + "/Tondrel_Info.txt"; }
  void writeCounter(const std::string& content) const;
  std::string counter() const { return readFile(counterFile()); }

  // What the host recorded, by kind ("palette added", "shell open", ...).
  std::vector<std::string> effectsOf(const std::string& kind) const;
  // The addresses the shell was asked to open.
  std::vector<std::string> shellOpens() const;
  std::string resourcesOf(const std::string& commandId) const;
  bool guideShown() const;
  // The user closes the palette with its close button.
  void closeGuide() const;
  void setUserLanguage(int language) const;

  TempFolder root;
  std::string addinDir;
  std::unique_ptr<fusionsim::LoadedAddin> addin;

 private:
  std::string previousDirectory_, previousServices_;
};
