// Settings files of sections and "Name=Value" entries, read whole and written back whole.
#include "platform/IniFiles.h"

#include <algorithm>

#include "platform/Paths.h"

// Blank lines and lines starting with ';' are skipped, and so are entries before the first header.
// A header repeated, in any case, reuses the earlier section, so the entries of both merge. Within
// a section the first entry of a name wins and later ones are dropped. The value is everything
// after the first '=', trimmed: "a = b=c" gives name "a" and value "b=c".
TIniFile::TIniFile(std::string fileName) : FFileName(std::move(fileName)) {
  std::string bytes;
  // When the file cannot be read, no sections are held and FModified stays false.
  if (!platform::ReadWholeFile(FFileName, bytes)) return;
  TStringList lines;
  lines.SetText(DecodeFileText(bytes));
  Section* current = nullptr;
  for (int i = 0; i < lines.Count(); ++i) {
    const std::string line = Trim(lines.Strings(i));
    if (line.empty() || line[0] == ';') continue;
    if (line.front() == '[' && line.back() == ']') {
      // AddSection may grow FSections; current is set to what it returns each time, so it never
      // points into storage from before the growth.
      current = &AddSection(Trim(line.substr(1, line.size() - 2)));
      continue;
    }
    if (!current) continue;
    const std::size_t equals = line.find('=');
    if (equals == std::string::npos) continue;
    const std::string name = Trim(line.substr(0, equals));
    if (name.empty() || FindEntry(*current, name)) continue;
    current->entries.push_back(Entry{name, Trim(line.substr(equals + 1))});
  }
}

TIniFile::~TIniFile() {
  // Only a change since the last write makes the destructor write; a failure of type Exception is
  // swallowed.
  if (!FModified) return;
  try {
    UpdateFile();
  } catch (const Exception&) {
    // A destructor cannot report; callers that care call UpdateFile themselves.
  }
}

const TIniFile::Section* TIniFile::FindSection(const std::string& name) const {
  for (const Section& section : FSections)
    if (AnsiSameText(section.name, name)) return &section;
  return nullptr;
}

TIniFile::Section& TIniFile::AddSection(const std::string& name) {
  // Case does not matter: after "main" exists, "Main" returns that section, which keeps its first
  // spelling. The const_cast only undoes FindSection's const, since the section belongs to this
  // object.
  if (const Section* found = FindSection(name)) return const_cast<Section&>(*found);
  FSections.push_back(Section{name, {}});
  return FSections.back();
}

const TIniFile::Entry* TIniFile::FindEntry(const Section& section, const std::string& name) {
  for (const Entry& entry : section.entries)
    if (AnsiSameText(entry.name, name)) return &entry;
  return nullptr;
}

std::string TIniFile::ReadString(const std::string& section, const std::string& ident,
                                 const std::string& defaultValue) const {
  const Section* found = FindSection(section);
  const Entry* entry = found ? FindEntry(*found, ident) : nullptr;
  return entry ? entry->value : defaultValue;
}

int TIniFile::ReadInteger(const std::string& section, const std::string& ident, int defaultValue) const {
  const std::string text = ReadString(section, ident, std::string());
  // A missing or empty entry gives the default, and text that is no integer gives it through
  // StrToIntDef.
  return text.empty() ? defaultValue : StrToIntDef(text, defaultValue);
}

bool TIniFile::ReadBool(const std::string& section, const std::string& ident, bool defaultValue) const {
  // Any nonzero integer is true: "2" is true, "0" false, and "x" the default.
  return ReadInteger(section, ident, defaultValue ? 1 : 0) != 0;
}

// A missing section is added at the end and a missing name at the end of its section. An existing
// entry keeps the spelling of its name. Writing the value an entry already has leaves FModified as
// it is, so the destructor then writes nothing.
void TIniFile::WriteString(const std::string& section, const std::string& ident, const std::string& value) {
  Section& target = AddSection(section);
  if (const Entry* entry = FindEntry(target, ident)) {
    if (entry->value == value) return;
    const_cast<Entry*>(entry)->value = value;
  } else {
    target.entries.push_back(Entry{ident, value});
  }
  FModified = true;
}

void TIniFile::WriteInteger(const std::string& section, const std::string& ident, int value) {
  WriteString(section, ident, IntToStr(value));
}

void TIniFile::WriteBool(const std::string& section, const std::string& ident, bool value) {
  // Writes "1" or "0", which ReadBool reads back as the same value.
  WriteString(section, ident, value ? "1" : "0");
}

bool TIniFile::SectionExists(const std::string& section) const {
  return FindSection(section) != nullptr;
}

bool TIniFile::ValueExists(const std::string& section, const std::string& ident) const {
  const Section* found = FindSection(section);
  return found && FindEntry(*found, ident);
}

void TIniFile::ReadSection(const std::string& section, TStrings& names) const {
  names.BeginUpdate();
  // The list is emptied even when the section does not exist, so a missing section gives an empty
  // list.
  names.Clear();
  if (const Section* found = FindSection(section))
    for (const Entry& entry : found->entries) names.Add(entry.name);
  names.EndUpdate();
}

void TIniFile::ReadSections(TStrings& sections) const {
  sections.BeginUpdate();
  sections.Clear();
  for (const Section& section : FSections) sections.Add(section.name);
  sections.EndUpdate();
}

void TIniFile::ReadSectionValues(const std::string& section, TStrings& values) const {
  values.BeginUpdate();
  values.Clear();
  if (const Section* found = FindSection(section))
    for (const Entry& entry : found->entries) values.Add(entry.name + "=" + entry.value);
  values.EndUpdate();
}

void TIniFile::EraseSection(const std::string& section) {
  // Every section whose name matches in any case is removed; only a removal marks the file as
  // changed.
  const auto removed =
      std::erase_if(FSections, [&](const Section& s) { return AnsiSameText(s.name, section); });
  if (removed > 0) FModified = true;
}

void TIniFile::DeleteKey(const std::string& section, const std::string& ident) {
  // Every section is checked, although AddSection keeps section names apart without regard to
  // case, both when reading and when writing, so at most one can match.
  for (Section& s : FSections) {
    if (!AnsiSameText(s.name, section)) continue;
    if (std::erase_if(s.entries, [&](const Entry& e) { return AnsiSameText(e.name, ident); }) > 0)
      FModified = true;
  }
}

void TIniFile::UpdateFile() {
  std::string text;
  // Sections and entries are written in the order they are held. Comment and blank lines of the
  // file read were dropped by the constructor, so they are not written back; each section ends
  // with an empty line.
  for (const Section& section : FSections) {
    text += "[" + section.name + "]\r\n";
    for (const Entry& entry : section.entries) text += entry.name + "=" + entry.value + "\r\n";
    text += "\r\n";
  }
  // On failure FModified stays set, so the destructor tries to write again.
  if (!platform::WriteFileAtomically(FFileName, text))
    throw EFCreateError("Cannot create file \"" + FFileName + "\"");
  FModified = false;
}
