#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "addin_loader.h"
#include "temp_folder.h"

// A freshly started simulated host with one add-in loaded from the build's
// add-in folders, working in an empty temporary folder as its running build.
class AddinTest : public ::testing::Test {
 protected:
  explicit AddinTest(std::string name) : name_(std::move(name)) {}
  void SetUp() override;
  void TearDown() override;

  // The lines of a kind ("message box", "control added", ...) the host recorded.
  std::vector<std::string> effectsOf(const std::string& kind) const;
  // The texts of the message boxes shown so far.
  std::vector<std::string> messageTexts() const;

  TempFolder build;
  std::unique_ptr<fusionsim::LoadedAddin> addin;

 private:
  std::string name_, previousDirectory_;
};

std::string addinFolder(const std::string& name);
