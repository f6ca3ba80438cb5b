// Settings files of sections and "Name=Value" entries, read whole and written back whole.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/Classes.h"

// The file is read when the object is created (a missing or unreadable file is an empty one; text is
// UTF-8, else Windows-1251); sections and names are compared without regard to case. UpdateFile
// writes the whole file (CR LF lines) and replaces the old one only after a complete write; the
// destructor does the same when something changed, ignoring failures.
class TIniFile : public TObject {
 public:
  explicit TIniFile(std::string fileName);
  ~TIniFile() override;

  const std::string& FileName() const { return FFileName; }

  std::string ReadString(const std::string& section, const std::string& ident,
                         const std::string& defaultValue) const;
  // The text read as an integer ("0x" or "$" hex allowed), the default when it is none.
  int ReadInteger(const std::string& section, const std::string& ident, int defaultValue) const;
  bool ReadBool(const std::string& section, const std::string& ident, bool defaultValue) const;
  void WriteString(const std::string& section, const std::string& ident, const std::string& value);
  void WriteInteger(const std::string& section, const std::string& ident, int value);
  void WriteBool(const std::string& section, const std::string& ident, bool value);

  bool SectionExists(const std::string& section) const;
  bool ValueExists(const std::string& section, const std::string& ident) const;
  // Names of the entries of a section, respectively the sections; the list is cleared first.
  void ReadSection(const std::string& section, TStrings& names) const;
  void ReadSections(TStrings& sections) const;
  // "Name=Value" for every entry of the section.
  void ReadSectionValues(const std::string& section, TStrings& values) const;
  void EraseSection(const std::string& section);
  void DeleteKey(const std::string& section, const std::string& ident);

  // Writes the file; EFCreateError when it cannot be written.
  void UpdateFile();

 private:
  struct Entry {
    std::string name;
    std::string value;
  };
  struct Section {
    std::string name;
    std::vector<Entry> entries;
  };
  const Section* FindSection(const std::string& name) const;
  Section& AddSection(const std::string& name);
  static const Entry* FindEntry(const Section& section, const std::string& name);

  std::string FFileName;
  std::vector<Section> FSections;
  bool FModified = false;
};
