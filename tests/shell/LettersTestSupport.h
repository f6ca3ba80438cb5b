// The underlined letters of one place a person chooses from with the keyboard (a menu, a list of the
// bars, a dialog or one page of it): the entries that share one, and the pairs of the program's English
// texts that share one as they are given.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/KeyCodes.h"

namespace curvella::test {

// Two English texts of one place that share their letter: the program's own texts, kept as they are.
// A text stands also for the captions that follow it with a blank and an action's name, as Undo and
// Redo name the step they would take back or again ("&Redo Add graph").
struct LetterPair {
  const char* place;
  const char* first;
  const char* second;
  const char* reason;
};

inline constexpr LetterPair kEnglishLetterPairs[] = {
    {"ViewMenu", "&Flat Interface", "&Full Screen",
     "the two commands' texts as given, each on its first letter"},
    {"StandardBar: Add or Remove Buttons", "&Redo", "&Reset Toolbar",
     "the Edit menu's command and the framework's own entry, each on its first letter"},
    {"CalculusBar: Add or Remove Buttons", "&Regression...", "&Reset Toolbar",
     "the Calculus menu's command and the framework's own entry, each on its first letter"},
};

// The key of a caption's underlined letter (the key a letter lies on on either layout), or the
// letter itself where no key is known; 0 without one.
inline char32_t LetterKey(const std::string& caption) {
  bool upperChanged = false;
  const char32_t c = AcceleratorChar(caption, upperChanged);
  unsigned key = 0, shift = 0;
  if (c != 0 && CharToKey(c, key, shift)) return key;
  return c;
}

// Whether a caption is a pair's text, or that text followed by an action's name.
inline bool IsPairText(const std::string& caption, const char* text) {
  return caption == text || caption.starts_with(std::string(text) + " ");
}

// Reports each pair of the captions of one place that share a letter, unless the place is English
// and the pair is one of kEnglishLetterPairs. Returns the number of captions with a letter.
inline int ExpectLettersOfTheirOwn(const std::string& place, const std::vector<std::string>& captions,
                                   bool english) {
  int lettered = 0;
  for (std::size_t a = 0; a < captions.size(); ++a) {
    const char32_t key = LetterKey(captions[a]);
    if (key == 0) continue;
    ++lettered;
    for (std::size_t b = a + 1; b < captions.size(); ++b) {
      if (LetterKey(captions[b]) != key) continue;
      bool named = false;
      for (const LetterPair& pair : kEnglishLetterPairs)
        named = named || (english && place == pair.place &&
                          ((IsPairText(captions[a], pair.first) && IsPairText(captions[b], pair.second)) ||
                           (IsPairText(captions[a], pair.second) && IsPairText(captions[b], pair.first))));
      EXPECT_TRUE(named) << place << (english ? " (English)" : " (Russian)") << ": \"" << captions[a]
                         << "\" and \"" << captions[b] << "\" share their letter";
    }
  }
  return lettered;
}

}  // namespace curvella::test
