// Every text literal the program's sources hand to the translator, or keep as a named message text,
// has its entry in the built-in Russian text. The sources are read from the source tree at test time,
// so a message added anywhere without its translation fails here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "localization/TransUnit.h"

namespace {

namespace fs = std::filesystem;

// The folders of the program (tests and tools stay out: they may show texts that nobody translates).
const char* const kProgramFolders[] = {"bars",         "calculus", "controls", "document",
                                       "localization", "platform", "shell"};

// Literals that read the same in every language.
const std::set<std::string> kSameInEveryLanguage = {"", "OK"};

struct SourceText {
  std::string Text;
  std::string Where;
};

// The C++ escapes that message texts use.
std::string Unescape(const std::string& literal) {
  std::string text;
  for (std::size_t i = 0; i < literal.size(); ++i) {
    if (literal[i] != '\\' || i + 1 == literal.size()) {
      text += literal[i];
      continue;
    }
    const char c = literal[++i];
    text += c == 'n' ? '\n' : c == 'r' ? '\r' : c == 't' ? '\t' : c;
  }
  return text;
}

// The calls that translate their text argument.
const char* const kTranslatingCalls[] = {"TranslateString(",     "Translated(",     "ExtMessageDlg(",
                                         "ExtMessageDlgPosVar(", "ToolMessageDlg(", "ToolMessageDlgPos("};

bool IsNameCharacter(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// The string literal that begins at or after pos past blanks, adjacent literals joined; false when
// something else comes first.
bool ReadLiteral(const std::string& source, std::size_t pos, std::string& literal) {
  auto skipBlanks = [&] {
    while (pos < source.size() && std::isspace(static_cast<unsigned char>(source[pos]))) ++pos;
  };
  skipBlanks();
  if (pos >= source.size() || source[pos] != '"') return false;
  literal.clear();
  while (pos < source.size() && source[pos] == '"') {
    for (++pos; pos < source.size() && source[pos] != '"'; ++pos) {
      if (source[pos] == '\\' && pos + 1 < source.size()) literal += source[pos++];
      literal += source[pos];
    }
    if (pos >= source.size()) return false;
    ++pos;
    skipBlanks();
  }
  return true;
}

// The literals passed straight to a call that translates its text, and the named message texts
// ("constexpr const char* SomethingText = ...").
std::vector<SourceText> TranslatedLiterals(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream buffer;
  buffer << in.rdbuf();
  const std::string source = buffer.str();
  std::vector<SourceText> texts;
  auto add = [&](std::size_t at, const std::string& literal) {
    const auto line = 1 + std::count(source.begin(), source.begin() + static_cast<std::ptrdiff_t>(at), '\n');
    texts.push_back({Unescape(literal), file.string() + ":" + std::to_string(line)});
  };
  std::string literal;
  for (const char* call : kTranslatingCalls) {
    const std::string name = call;
    for (auto at = source.find(name); at != std::string::npos; at = source.find(name, at + 1))
      if ((at == 0 || !IsNameCharacter(source[at - 1])) && ReadLiteral(source, at + name.size(), literal))
        add(at, literal);
  }
  const std::string declaration = "constexpr const char* ";
  for (auto at = source.find(declaration); at != std::string::npos; at = source.find(declaration, at + 1)) {
    auto pos = at + declaration.size();
    const auto nameStart = pos;
    while (pos < source.size() && IsNameCharacter(source[pos])) ++pos;
    const std::string name = source.substr(nameStart, pos - nameStart);
    if (name.size() < 4 || name.compare(name.size() - 4, 4, "Text") != 0) continue;
    while (pos < source.size() && (source[pos] == ' ' || source[pos] == '=')) ++pos;
    if (ReadLiteral(source, pos, literal)) add(at, literal);
  }
  return texts;
}

std::vector<SourceText> ProgramTexts() {
  std::vector<SourceText> texts;
  for (const char* folder : kProgramFolders)
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(CURVELLA_SOURCE_DIR) / folder)) {
      const auto extension = entry.path().extension();
      if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h")) continue;
      for (auto& text : TranslatedLiterals(entry.path())) texts.push_back(std::move(text));
    }
  return texts;
}

class SourceTextsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitTranslator();
    LoadBuiltInLanguage(*Translator());
  }
  void TearDown() override { FreeTranslator(); }
};

TEST_F(SourceTextsTest, EveryTranslatedLiteralHasItsRussianText) {
  const auto texts = ProgramTexts();
  // The scan sees the sources: the document's read and write warnings are among them.
  std::set<std::string> seen;
  for (const auto& text : texts) seen.insert(text.Text);
  for (const char* known :
       {"Cannot load file", "Incorrect format of the file", "Cannot save file", "Save changes to %s?"})
    EXPECT_TRUE(seen.count(known)) << known << " was not found in the sources";
  for (const auto& text : texts) {
    if (kSameInEveryLanguage.count(text.Text)) continue;
    EXPECT_NE(Translator()->Translate(text.Text), text.Text)
        << "no Russian text for \"" << text.Text << "\" (" << text.Where << ")";
  }
}

}  // namespace
