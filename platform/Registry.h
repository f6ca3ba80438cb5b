// The user's settings store: keys with typed values, kept in one file in the configuration folder.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Classes.h"

// The store is a tree of keys (names compared without regard to case; paths separated by "\") whose
// values are strings, 32-bit integers or binary blocks. All TRegistry objects of the process share
// one store, read from the file at first use. A TRegistry that changed something writes the whole
// store to the file (atomically) when it is freed, and also when it closes a key unless LazyWrite is
// on. A file that exists but cannot be read (no permission, no regular file, a link to none) is read as
// an empty store and is never written over: its settings stay for a start that can read them. A file
// larger than any store the program writes is damaged and not read, and a store written at exit takes
// its place; in a damaged one of a possible size, each line that cannot be read is dropped on its own and
// every other value is kept. A key more than 64 levels deep is such a line; calls may make deeper keys,
// but the file keeps only the 64 levels it can give back. The store is never written larger than the
// largest file that is read: such a write fails and the file stays as it was. While writes are held
// (BeginRegistryUpdate), changes are written once, when the last hold ends.

// The largest store file that is read; a larger one is damaged (or hostile) and is not read at all, as
// if it could not be read. The program's own store is about 20 KB: options, recent files, window
// placements and docked panels, and the toolbar layout (about 100 links of bars and menus, some 150
// bytes each). The layout may also carry a user glyph per link, up to 256 x 256 pixels, written back as
// a 24-bit bitmap file of 196,662 bytes, twice that in hex digits: about 40 MB with a glyph of that size
// on every link of the program's layout. A layout of as many bars, sub-items and links as the layout
// reader takes (256 bars and a dozen menus of 1024 links), without glyphs, comes to under 50 MB. The
// limit stands well above both together.
inline constexpr std::uintmax_t MaxRegistryFileSize = std::uintmax_t{128} << 20;

class ERegistryException : public Exception {
 public:
  using Exception::Exception;
};

enum TRegDataType { rdUnknown, rdString, rdExpandString, rdInteger, rdBinary };

struct TRegDataInfo {
  TRegDataType RegData = rdUnknown;
  int DataSize = 0;
};

// Access to the keys of the current user. A key path beginning with "\" starts at the root; any
// other path is relative to the open key (or to the root when none is open).
class TRegistry : public TObject {
 public:
  TRegistry();
  ~TRegistry() override;

  // Makes the key the open one; false (nothing changed) when it does not exist and may not be created.
  bool OpenKey(const std::string& key, bool canCreate);
  bool OpenKeyReadOnly(const std::string& key);
  void CloseKey();
  bool CreateKey(const std::string& key);
  // Deletes the key with everything below it; false when it does not exist.
  bool DeleteKey(const std::string& key);
  bool KeyExists(const std::string& key);
  // Names of the subkeys of the open key, respectively of its values; the list is cleared first.
  void GetKeyNames(TStrings& list);
  void GetValueNames(TStrings& list);
  bool HasSubKeys();

  bool ValueExists(const std::string& name);
  bool DeleteValue(const std::string& name);
  bool GetDataInfo(const std::string& name, TRegDataInfo& info);
  // Bytes of the value (a string counts its terminator), -1 when it does not exist.
  int GetDataSize(const std::string& name);
  TRegDataType GetDataType(const std::string& name);

  // A missing value reads as ""; a value of another type raises ERegistryException.
  std::string ReadString(const std::string& name);
  // A missing value or one of another type raises ERegistryException.
  int ReadInteger(const std::string& name);
  bool ReadBool(const std::string& name);
  // Copies the binary value into buffer and returns its size; 0 when it does not exist;
  // ERegistryException when it is not binary or larger than bufferSize.
  int ReadBinaryData(const std::string& name, void* buffer, int bufferSize);

  // Writing without an open key, or to a key opened read-only or deleted meanwhile, raises
  // ERegistryException.
  void WriteString(const std::string& name, const std::string& value);
  void WriteInteger(const std::string& name, int value);
  void WriteBool(const std::string& name, bool value);
  void WriteBinaryData(const std::string& name, const void* buffer, int bufferSize);

  // The open key's path from the root without a leading "\"; empty when no key is open.
  std::string CurrentPath() const;
  bool HasCurrentKey() const { return FHasKey; }
  bool LazyWrite() const { return FLazyWrite; }
  void SetLazyWrite(bool lazyWrite) { FLazyWrite = lazyWrite; }

 protected:
  // Resolves a key text against the open key.
  std::vector<std::string> KeyPath(const std::string& key) const;

  std::vector<std::string> FCurrentKey;
  bool FHasKey = false;

 private:
  void CheckWritable(const std::string& name) const;
  void Flush();

  bool FReadOnly = false;
  bool FLazyWrite = true;
  bool FChanged = false;
};

// The key as a file of sections: each section is a subkey of the key given at creation (opened,
// and created when missing) and each entry a value in it. Integers and Booleans are stored as text.
class TRegIniFile : public TRegistry {
 public:
  explicit TRegIniFile(const std::string& fileName);

  const std::string& FileName() const { return FFileName; }

  // The default when the section or the value is missing; ERegistryException when the value is
  // not a string. An empty section means the key itself.
  std::string ReadString(const std::string& section, const std::string& ident,
                         const std::string& defaultValue);
  // The text read as an integer ("0x" hex allowed), the default when it is none.
  int ReadInteger(const std::string& section, const std::string& ident, int defaultValue);
  bool ReadBool(const std::string& section, const std::string& ident, bool defaultValue);
  // Create the section when it is missing.
  void WriteString(const std::string& section, const std::string& ident, const std::string& value);
  void WriteInteger(const std::string& section, const std::string& ident, int value);
  void WriteBool(const std::string& section, const std::string& ident, bool value);

  void ReadSection(const std::string& section, TStrings& names);
  void ReadSections(TStrings& sections);
  // "Name=Value" for every string value of the section.
  void ReadSectionValues(const std::string& section, TStrings& values);
  void EraseSection(const std::string& section);
  // Deletes one value of a section.
  void DeleteKey(const std::string& section, const std::string& ident);

  using TRegistry::DeleteKey;
  using TRegistry::ReadBool;
  using TRegistry::ReadInteger;
  using TRegistry::ReadString;
  using TRegistry::WriteBool;
  using TRegistry::WriteInteger;
  using TRegistry::WriteString;

 private:
  // Makes the section's key current for the duration of one call and restores the previous one.
  class SectionScope;

  std::string FFileName;
};

// The file the store lives in (in the user's configuration folder).
std::string RegistryFileName();

// True when the store's file exists but could not be read, so that the store started empty and will not
// write over it. Reads the store when it has not been read yet.
bool RegistryFileUnreadable();

// Holds back the writing of the store's file while the program stores several parts of its settings in
// a row (at its end: the options, the bars and the docked windows), each of which would write the whole
// store: what changes meanwhile stays in memory. Holds nest.
void BeginRegistryUpdate();
// Ends a hold; once none is left, writes the store when it changed. False when changes are lost: the
// store could not be written (larger than the largest file that is read, or its folder or file not
// writable). A file that could not be read is never written over, and is no failure here.
bool EndRegistryUpdate();

// A hold on the writing of the store's file (BeginRegistryUpdate) for the object's life, or until End.
// A scope left by an exception ends the hold too, so that what was stored meanwhile is written; only End
// tells whether it was lost. The hold moves with the object; ResetRegistryStore forgets it.
class TRegistryUpdate {
 public:
  TRegistryUpdate();
  TRegistryUpdate(TRegistryUpdate&& other) noexcept;
  TRegistryUpdate& operator=(TRegistryUpdate&&) = delete;
  ~TRegistryUpdate();

  // Ends the hold (EndRegistryUpdate) unless it has ended: false when changes are lost.
  bool End();

 private:
  bool FHeld = true;
  unsigned FGeneration;  // of the store the hold was made on
};

// Forgets the store read into this process, unsaved changes and holds included: the next use reads the
// file of the configuration folder then in effect. Tests that give each test a folder of its own call it.
void ResetRegistryStore();
