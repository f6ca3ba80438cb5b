// The user's settings store: keys with typed values, kept in one file in the configuration folder.
#include "platform/Registry.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <utility>

#include "platform/Paths.h"

namespace {

// File layout, one item per line ending in LF:
//   "CurvellaSettings 1"            header
//   "K " path                       a key, and every key on its way from the root; components
//                                   separated by "\", the root is the empty path
//   "S " name "=" text              a string value of the key above
//   "I " name "=" decimal           an integer value
//   "B " name "=" hex digits        a binary value
// A text escapes as %XX only the bytes that would end its place in the line: "%" itself and LF everywhere,
// "=" in value names, "\" in key components; every other byte stands as it is. No text written is longer
// than the text it was read from, so that a store read is written back in no more room than it took.
// Files of earlier versions escaped "=", "\", DEL and every control character as well: reading
// unescapes %XX anywhere. They also gave every key a line of its own, the root and the keys on the way
// included, which reads as the same store.
constexpr std::string_view kHeader = "CurvellaSettings 1";

// The deepest key the file holds: the program's own key paths are a few levels deep. A deeper key line
// is damaged (or hostile) and is dropped on reading; keys deeper than this, which calls can still
// create, are left out of the file, which could not give them back.
constexpr std::size_t kMaxKeyDepth = 64;

struct Value {
  std::string name;
  TRegDataType type = rdString;
  std::string data;  // string text or binary bytes
  std::int32_t integer = 0;

  bool operator==(const Value&) const = default;
};

struct Node {
  std::string name;
  std::vector<Value> values;
  using Keys = std::map<std::string, std::unique_ptr<Node>>;
  Keys keys;  // by case-folded name

  Node() = default;

  // Frees the keys below one at a time instead of through nested destructors, whose depth would be
  // the key's depth.
  ~Node() {
    std::vector<std::unique_ptr<Node>> doomed;
    const auto detach = [&doomed](Node& node) {
      for (auto& [folded, child] : node.keys) doomed.push_back(std::move(child));
      node.keys.clear();
    };
    detach(*this);
    while (!doomed.empty()) {
      const std::unique_ptr<Node> node = std::move(doomed.back());
      doomed.pop_back();
      detach(*node);
    }
  }

  Value* FindValue(std::string_view valueName) {
    for (Value& value : values)
      if (AnsiSameText(value.name, valueName)) return &value;
    return nullptr;
  }
};

// Appends the text with "%", LF and the one separator of its place (none: 0) escaped as %XX. A text
// that ends its line has a CR at its end escaped too: the reader takes a CR before the line feed for
// part of the line's end (a store edited on another system ends its lines in CR LF).
void AppendEscaped(std::string& out, std::string_view text, char separator, bool endsLine = false) {
  static const char* const kHex = "0123456789ABCDEF";
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '%' || c == '\n' || (separator != 0 && c == separator) ||
        (c == '\r' && endsLine && i + 1 == text.size())) {
      const auto byte = static_cast<unsigned char>(c);
      out += '%';
      out += kHex[byte >> 4];
      out += kHex[byte & 15];
    } else {
      out += c;
    }
  }
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

bool Unescape(std::string_view text, std::string& result) {
  result.clear();
  result.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      result += text[i];
      continue;
    }
    if (i + 2 >= text.size()) return false;
    const int high = HexDigit(text[i + 1]);
    const int low = HexDigit(text[i + 2]);
    if (high < 0 || low < 0) return false;
    result += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return true;
}

class Store {
 public:
  static Store& Instance() {
    Store& store = Unloaded();
    store.EnsureLoaded();
    return store;
  }

  // The one store of the process, as it is, read or not.
  static Store& Unloaded() {
    static Store store;
    return store;
  }

  // Forgets everything held, so that the next use reads the file again.
  void Reset() {
    FRoot.values.clear();
    FRoot.keys.clear();
    FLoaded = false;
    FDirty = false;
    FUnreadable = false;
    FFileName.clear();
    FHolds = 0;
    ++FGeneration;
  }

  // Counts the resets: a hold made before one is forgotten with it.
  unsigned Generation() const { return FGeneration; }

  void Hold() { ++FHolds; }

  // Ends a hold; once none is left, writes what changed meanwhile. False when changes are lost: the
  // store could not be written, and the file is not one kept because it could not be read.
  bool EndHold() {
    if (FHolds > 0) --FHolds;
    return Save() || FUnreadable;
  }

  bool Unreadable() const { return FUnreadable; }

  Node* Find(const std::vector<std::string>& path) {
    Node* node = &FRoot;
    for (const std::string& component : path) {
      const auto found = node->keys.find(AnsiFoldCase(component));
      if (found == node->keys.end()) return nullptr;
      node = found->second.get();
    }
    return node;
  }

  Node* Create(const std::vector<std::string>& path, bool& created) {
    created = false;
    Node* node = &FRoot;
    for (const std::string& component : path) {
      auto& slot = node->keys[AnsiFoldCase(component)];
      if (!slot) {
        slot = std::make_unique<Node>();
        slot->name = component;
        created = true;
      }
      node = slot.get();
    }
    if (created) FDirty = true;
    return node;
  }

  bool Remove(const std::vector<std::string>& path) {
    if (path.empty()) return false;
    Node* parent = Find(std::vector<std::string>(path.begin(), path.end() - 1));
    if (!parent || parent->keys.erase(AnsiFoldCase(path.back())) == 0) return false;
    FDirty = true;
    return true;
  }

  void MarkDirty() { FDirty = true; }

  // Writes the store to its file; false when it was not written. While writes are held the changes
  // wait for the end of the last hold. A file that could not be read keeps the settings it holds:
  // nothing is written over it. A store larger than the largest file that is read would not be read
  // back: it is not written either.
  bool Save() {
    if (!FDirty || FHolds > 0) return true;
    if (FUnreadable) return false;
    std::string text(kHeader);
    text += '\n';
    if (!Write(FRoot, text) || !platform::WriteFileAtomically(FFileName, text)) return false;
    FDirty = false;
    return true;
  }

 private:
  void EnsureLoaded() {
    if (FLoaded) return;
    FLoaded = true;
    FFileName = RegistryFileName();
    std::string text;
    const FileRead read = ReadStoreFile(FFileName, text);
    FUnreadable = read == FileRead::Unreadable;
    if (read != FileRead::Read) return;
    Parse(text);
    FDirty = false;
  }

  enum class FileRead { Read, Missing, TooLarge, Unreadable };

  // Reads the text of the store file. A file too large by its size is not read; one that grew after its
  // size was taken is read only one byte beyond the limit. Missing means no entry of that name: an
  // entry that cannot be opened as a regular file for reading (no permission, a folder, a device, a
  // link to none) or read to its end is unreadable, whatever its size.
  static FileRead ReadStoreFile(const std::string& fileName, std::string& text) {
    const int fd = platform::OpenRegularFile(fileName, O_RDONLY);
    if (fd < 0) {
      struct stat entry;
      return ::lstat(fileName.c_str(), &entry) != 0 && (errno == ENOENT || errno == ENOTDIR)
                 ? FileRead::Missing
                 : FileRead::Unreadable;
    }
    struct stat info;
    const bool tooLarge =
        ::fstat(fd, &info) == 0 && static_cast<std::uintmax_t>(info.st_size) > MaxRegistryFileSize;
    ::close(fd);
    if (tooLarge) return FileRead::TooLarge;
    if (!platform::ReadFilePrefix(fileName, static_cast<std::size_t>(MaxRegistryFileSize) + 1, text))
      return FileRead::Unreadable;
    return text.size() <= MaxRegistryFileSize ? FileRead::Read : FileRead::TooLarge;
  }

  // A key on the way down from the root, and the subkey of it to write next.
  struct Visit {
    const Node* node;
    Node::Keys::const_iterator next;
  };

  // Writes the key and the keys below it, each before its subkeys in name order, down to the deepest
  // key the file holds. The walk keeps its own stack: a key can be as deep as calls made it. False,
  // with the text left part-way, once the text is larger than the largest file that is read.
  //
  // A key line names its whole path and reading it makes every key on the way, so only the keys that
  // carry values or end a chain in the file get a line: a key read was named whole by a line of its
  // own, and the store is written back in no more room than it took.
  static bool Write(const Node& root, std::string& text) {
    std::vector<Visit> stack{{&root, root.keys.begin()}};
    WriteKey(root, stack, text);
    while (!stack.empty() && text.size() <= MaxRegistryFileSize) {
      Visit& top = stack.back();
      if (top.next == top.node->keys.end() || stack.size() > kMaxKeyDepth) {
        stack.pop_back();
        continue;
      }
      const Node& child = *(top.next++)->second;
      stack.push_back({&child, child.keys.begin()});
      WriteKey(child, stack, text);
    }
    return text.size() <= MaxRegistryFileSize;
  }

  // The key line of the last key of the walk (the names of the keys below the root) and its values;
  // nothing for a key without values that has subkeys in the file, or for the root without values.
  static void WriteKey(const Node& node, const std::vector<Visit>& walk, std::string& text) {
    const std::size_t depth = walk.size() - 1;
    const bool endsChain = depth > 0 && (node.keys.empty() || depth == kMaxKeyDepth);
    if (node.values.empty() && !endsChain) return;
    text += "K ";
    for (std::size_t i = 1; i < walk.size(); ++i) {
      if (i > 1) text += '\\';
      AppendEscaped(text, walk[i].node->name, '\\', i + 1 == walk.size());
    }
    text += '\n';
    for (const Value& value : node.values) {
      switch (value.type) {
        case rdInteger:
          text += "I ";
          AppendEscaped(text, value.name, '=');
          text += "=" + IntToStr(value.integer);
          break;
        case rdBinary: {
          static const char* const kHex = "0123456789ABCDEF";
          text += "B ";
          AppendEscaped(text, value.name, '=');
          text += '=';
          for (char c : value.data) {
            const auto byte = static_cast<unsigned char>(c);
            text += kHex[byte >> 4];
            text += kHex[byte & 15];
          }
          break;
        }
        default:
          text += "S ";
          AppendEscaped(text, value.name, '=');
          text += '=';
          AppendEscaped(text, value.data, 0, true);
          break;
      }
      text += '\n';
    }
  }

  // Reads the lines of the file into the tree. A line that cannot be read is dropped on its own and
  // every other value is kept: a bad header, a line cut short at the end of the file, a value of an
  // unknown type, a value before any key or a duplicate of an earlier one. A key line that cannot be
  // read drops the values below it, which belong to no key that can be named.
  void Parse(std::string_view text) {
    Node* current = nullptr;
    // The folded value names seen in each key, so that a duplicate is found without a search.
    std::map<const Node*, std::set<std::string>> names;
    bool first = true;
    while (!text.empty()) {
      const std::size_t end = text.find('\n');
      if (end == std::string_view::npos) break;  // cut short: the last line may have lost its end
      // A line may end in CR LF (a store edited on another system): the CR belongs to the line's end.
      const std::string_view line = text.substr(0, end > 0 && text[end - 1] == '\r' ? end - 1 : end);
      text.remove_prefix(end + 1);
      if (first) {
        first = false;
        if (line == kHeader) continue;
      }
      if (line.size() < 2 || line[1] != ' ') continue;
      const std::string_view body = line.substr(2);
      if (line[0] == 'K') {
        std::optional<std::vector<std::string>> path = ParseKeyPath(body);
        current = nullptr;
        if (!path) continue;
        bool created = false;
        current = Create(*path, created);
        continue;
      }
      if (!current) continue;
      std::optional<Value> value = ParseValue(line[0], body);
      if (!value || !names[current].insert(AnsiFoldCase(value->name)).second) continue;
      current->values.push_back(std::move(*value));
    }
  }

  // The components of a key line's path; none when a component is empty or badly escaped, or when
  // the path is deeper than the file may hold.
  static std::optional<std::vector<std::string>> ParseKeyPath(std::string_view body) {
    std::vector<std::string> path;
    std::size_t start = 0;
    while (!body.empty() && start <= body.size()) {
      if (path.size() == kMaxKeyDepth) return std::nullopt;
      std::size_t slash = body.find('\\', start);
      if (slash == std::string_view::npos) slash = body.size();
      std::string component;
      if (slash == start || !Unescape(body.substr(start, slash - start), component)) return std::nullopt;
      path.push_back(std::move(component));
      start = slash + 1;
    }
    return path;
  }

  // A value line of the given type letter; none when it cannot be read.
  static std::optional<Value> ParseValue(char type, std::string_view body) {
    const std::size_t equals = body.find('=');
    if (equals == std::string_view::npos) return std::nullopt;
    Value value;
    if (!Unescape(body.substr(0, equals), value.name)) return std::nullopt;
    const std::string_view data = body.substr(equals + 1);
    switch (type) {
      case 'S':
        value.type = rdString;
        if (!Unescape(data, value.data)) return std::nullopt;
        break;
      case 'I': {
        value.type = rdInteger;
        const auto result = std::from_chars(data.data(), data.data() + data.size(), value.integer);
        if (data.empty() || result.ec != std::errc() || result.ptr != data.data() + data.size())
          return std::nullopt;
        break;
      }
      case 'B':
        value.type = rdBinary;
        if (data.size() % 2 != 0) return std::nullopt;
        value.data.reserve(data.size() / 2);
        for (std::size_t i = 0; i < data.size(); i += 2) {
          const int high = HexDigit(data[i]);
          const int low = HexDigit(data[i + 1]);
          if (high < 0 || low < 0) return std::nullopt;
          value.data += static_cast<char>(high * 16 + low);
        }
        break;
      default:
        return std::nullopt;
    }
    return value;
  }

  Node FRoot;
  bool FLoaded = false;
  bool FDirty = false;
  bool FUnreadable = false;  // the file exists but could not be read: it is never written over
  std::string FFileName;
  int FHolds = 0;  // BeginRegistryUpdate calls not yet ended
  unsigned FGeneration = 0;
};

std::vector<std::string> SplitKey(std::string_view key) {
  std::vector<std::string> path;
  std::size_t start = 0;
  while (start < key.size()) {
    std::size_t slash = key.find('\\', start);
    if (slash == std::string_view::npos) slash = key.size();
    if (slash > start) path.emplace_back(key.substr(start, slash - start));
    start = slash + 1;
  }
  return path;
}

}  // namespace

void ResetRegistryStore() {
  Store::Unloaded().Reset();
}

std::string RegistryFileName() {
  return platform::JoinPath(platform::UserConfigDir(), "registry.txt");
}

bool RegistryFileUnreadable() {
  return Store::Instance().Unreadable();
}

void BeginRegistryUpdate() {
  Store::Instance().Hold();
}

bool EndRegistryUpdate() {
  return Store::Instance().EndHold();
}

TRegistryUpdate::TRegistryUpdate() : FGeneration(Store::Unloaded().Generation()) {
  BeginRegistryUpdate();
}

TRegistryUpdate::TRegistryUpdate(TRegistryUpdate&& other) noexcept
    : FHeld(std::exchange(other.FHeld, false)), FGeneration(other.FGeneration) {}

TRegistryUpdate::~TRegistryUpdate() {
  try {
    End();
  } catch (...) {
    // A destructor throws nothing: what could not be written stays in memory for the next write.
  }
}

bool TRegistryUpdate::End() {
  if (!std::exchange(FHeld, false) || FGeneration != Store::Unloaded().Generation()) return true;
  return EndRegistryUpdate();
}

// ---------------------------------------------------------------------------------------------
// TRegistry

TRegistry::TRegistry() = default;

TRegistry::~TRegistry() {
  CloseKey();
  Flush();
}

std::vector<std::string> TRegistry::KeyPath(const std::string& key) const {
  std::vector<std::string> path;
  if (key.empty() || key.front() != '\\') {
    if (FHasKey) path = FCurrentKey;
  }
  for (std::string& component : SplitKey(key)) path.push_back(std::move(component));
  return path;
}

bool TRegistry::OpenKey(const std::string& key, bool canCreate) {
  std::vector<std::string> path = KeyPath(key);
  Store& store = Store::Instance();
  bool created = false;
  Node* node = canCreate ? store.Create(path, created) : store.Find(path);
  if (!node) return false;
  if (created) FChanged = true;
  CloseKey();
  FCurrentKey = std::move(path);
  FHasKey = true;
  return true;
}

bool TRegistry::OpenKeyReadOnly(const std::string& key) {
  std::vector<std::string> path = KeyPath(key);
  if (!Store::Instance().Find(path)) return false;
  CloseKey();
  FCurrentKey = std::move(path);
  FHasKey = true;
  FReadOnly = true;
  return true;
}

void TRegistry::CloseKey() {
  if (!FHasKey) return;
  if (!FLazyWrite) Flush();
  FHasKey = false;
  FReadOnly = false;
  FCurrentKey.clear();
}

void TRegistry::Flush() {
  if (FChanged && Store::Instance().Save()) FChanged = false;
}

bool TRegistry::CreateKey(const std::string& key) {
  bool created = false;
  Store::Instance().Create(KeyPath(key), created);
  if (created) FChanged = true;
  return true;
}

bool TRegistry::DeleteKey(const std::string& key) {
  if (!Store::Instance().Remove(KeyPath(key))) return false;
  FChanged = true;
  return true;
}

bool TRegistry::KeyExists(const std::string& key) {
  return Store::Instance().Find(KeyPath(key)) != nullptr;
}

namespace {

Node* OpenNode(bool hasKey, const std::vector<std::string>& path) {
  return hasKey ? Store::Instance().Find(path) : nullptr;
}

}  // namespace

void TRegistry::GetKeyNames(TStrings& list) {
  list.BeginUpdate();
  list.Clear();
  if (Node* node = OpenNode(FHasKey, FCurrentKey))
    for (const auto& [folded, child] : node->keys) list.Add(child->name);
  list.EndUpdate();
}

void TRegistry::GetValueNames(TStrings& list) {
  list.BeginUpdate();
  list.Clear();
  if (Node* node = OpenNode(FHasKey, FCurrentKey))
    for (const Value& value : node->values) list.Add(value.name);
  list.EndUpdate();
}

bool TRegistry::HasSubKeys() {
  Node* node = OpenNode(FHasKey, FCurrentKey);
  return node && !node->keys.empty();
}

bool TRegistry::ValueExists(const std::string& name) {
  Node* node = OpenNode(FHasKey, FCurrentKey);
  return node && node->FindValue(name);
}

bool TRegistry::DeleteValue(const std::string& name) {
  Node* node = OpenNode(FHasKey, FCurrentKey);
  if (!node || FReadOnly) return false;
  for (auto it = node->values.begin(); it != node->values.end(); ++it) {
    if (AnsiSameText(it->name, name)) {
      node->values.erase(it);
      Store::Instance().MarkDirty();
      FChanged = true;
      return true;
    }
  }
  return false;
}

bool TRegistry::GetDataInfo(const std::string& name, TRegDataInfo& info) {
  Node* node = OpenNode(FHasKey, FCurrentKey);
  const Value* value = node ? node->FindValue(name) : nullptr;
  if (!value) {
    info = TRegDataInfo{};
    return false;
  }
  info.RegData = value->type;
  if (value->type == rdInteger)
    info.DataSize = 4;
  else if (value->type == rdBinary)
    info.DataSize = static_cast<int>(value->data.size());
  else
    info.DataSize = static_cast<int>(value->data.size()) + 1;
  return true;
}

int TRegistry::GetDataSize(const std::string& name) {
  TRegDataInfo info;
  return GetDataInfo(name, info) ? info.DataSize : -1;
}

TRegDataType TRegistry::GetDataType(const std::string& name) {
  TRegDataInfo info;
  GetDataInfo(name, info);
  return info.RegData;
}

std::string TRegistry::ReadString(const std::string& name) {
  Node* node = OpenNode(FHasKey, FCurrentKey);
  const Value* value = node ? node->FindValue(name) : nullptr;
  if (!value) return std::string();
  if (value->type != rdString && value->type != rdExpandString)
    throw ERegistryException("Invalid data type for '" + name + "'");
  return value->data;
}

int TRegistry::ReadInteger(const std::string& name) {
  Node* node = OpenNode(FHasKey, FCurrentKey);
  const Value* value = node ? node->FindValue(name) : nullptr;
  if (!value) throw ERegistryException("Failed to get data for '" + name + "'");
  if (value->type != rdInteger) throw ERegistryException("Invalid data type for '" + name + "'");
  return value->integer;
}

bool TRegistry::ReadBool(const std::string& name) {
  return ReadInteger(name) != 0;
}

int TRegistry::ReadBinaryData(const std::string& name, void* buffer, int bufferSize) {
  Node* node = OpenNode(FHasKey, FCurrentKey);
  const Value* value = node ? node->FindValue(name) : nullptr;
  if (!value) return 0;
  if (value->type != rdBinary || static_cast<std::size_t>(std::max(bufferSize, 0)) < value->data.size())
    throw ERegistryException("Invalid data type for '" + name + "'");
  if (!value->data.empty()) std::memcpy(buffer, value->data.data(), value->data.size());
  return static_cast<int>(value->data.size());
}

void TRegistry::CheckWritable(const std::string& name) const {
  if (!FHasKey || FReadOnly || !Store::Instance().Find(FCurrentKey))
    throw ERegistryException("Failed to set data for '" + name + "'");
}

namespace {

void StoreValue(Node& node, Value value, bool& changed) {
  if (Value* existing = node.FindValue(value.name)) {
    value.name = existing->name;
    if (*existing == value) return;
    *existing = std::move(value);
  } else {
    node.values.push_back(std::move(value));
  }
  Store::Instance().MarkDirty();
  changed = true;
}

}  // namespace

void TRegistry::WriteString(const std::string& name, const std::string& value) {
  CheckWritable(name);
  StoreValue(*Store::Instance().Find(FCurrentKey), Value{name, rdString, value, 0}, FChanged);
}

void TRegistry::WriteInteger(const std::string& name, int value) {
  CheckWritable(name);
  StoreValue(*Store::Instance().Find(FCurrentKey), Value{name, rdInteger, std::string(), value}, FChanged);
}

void TRegistry::WriteBool(const std::string& name, bool value) {
  WriteInteger(name, value ? 1 : 0);
}

void TRegistry::WriteBinaryData(const std::string& name, const void* buffer, int bufferSize) {
  CheckWritable(name);
  if (bufferSize < 0) throw ERegistryException("Failed to set data for '" + name + "'");
  std::string data(static_cast<const char*>(buffer), static_cast<std::size_t>(bufferSize));
  StoreValue(*Store::Instance().Find(FCurrentKey), Value{name, rdBinary, std::move(data), 0}, FChanged);
}

std::string TRegistry::CurrentPath() const {
  std::string path;
  if (!FHasKey) return path;
  for (std::size_t i = 0; i < FCurrentKey.size(); ++i) {
    if (i > 0) path += '\\';
    path += FCurrentKey[i];
  }
  return path;
}

// ---------------------------------------------------------------------------------------------
// TRegIniFile

class TRegIniFile::SectionScope {
 public:
  SectionScope(TRegIniFile& file, const std::string& section)
      : FFile(file), FSavedKey(file.FCurrentKey), FSavedHasKey(file.FHasKey) {
    file.FCurrentKey = file.KeyPath(section);
    file.FHasKey = true;
  }
  ~SectionScope() {
    FFile.FCurrentKey = std::move(FSavedKey);
    FFile.FHasKey = FSavedHasKey;
  }

 private:
  TRegIniFile& FFile;
  std::vector<std::string> FSavedKey;
  bool FSavedHasKey;
};

TRegIniFile::TRegIniFile(const std::string& fileName) : FFileName(fileName) {
  OpenKey(fileName, true);
}

std::string TRegIniFile::ReadString(const std::string& section, const std::string& ident,
                                    const std::string& defaultValue) {
  if (!KeyExists(section)) return defaultValue;
  SectionScope scope(*this, section);
  return ValueExists(ident) ? TRegistry::ReadString(ident) : defaultValue;
}

int TRegIniFile::ReadInteger(const std::string& section, const std::string& ident, int defaultValue) {
  if (!KeyExists(section)) return defaultValue;
  SectionScope scope(*this, section);
  if (!ValueExists(ident)) return defaultValue;
  return StrToIntDef(TRegistry::ReadString(ident), defaultValue);
}

bool TRegIniFile::ReadBool(const std::string& section, const std::string& ident, bool defaultValue) {
  return ReadInteger(section, ident, defaultValue ? 1 : 0) != 0;
}

void TRegIniFile::WriteString(const std::string& section, const std::string& ident,
                              const std::string& value) {
  if (!section.empty()) CreateKey(section);
  SectionScope scope(*this, section);
  TRegistry::WriteString(ident, value);
}

void TRegIniFile::WriteInteger(const std::string& section, const std::string& ident, int value) {
  WriteString(section, ident, IntToStr(value));
}

void TRegIniFile::WriteBool(const std::string& section, const std::string& ident, bool value) {
  WriteString(section, ident, value ? "1" : "0");
}

void TRegIniFile::ReadSection(const std::string& section, TStrings& names) {
  names.Clear();
  if (!KeyExists(section)) return;
  SectionScope scope(*this, section);
  GetValueNames(names);
}

void TRegIniFile::ReadSections(TStrings& sections) {
  GetKeyNames(sections);
}

void TRegIniFile::ReadSectionValues(const std::string& section, TStrings& values) {
  values.Clear();
  if (!KeyExists(section)) return;
  SectionScope scope(*this, section);
  TStringList names;
  GetValueNames(names);
  for (int i = 0; i < names.Count(); ++i)
    values.Add(names.Strings(i) + "=" + TRegistry::ReadString(names.Strings(i)));
}

void TRegIniFile::EraseSection(const std::string& section) {
  TRegistry::DeleteKey(section);
}

void TRegIniFile::DeleteKey(const std::string& section, const std::string& ident) {
  if (!KeyExists(section)) return;
  SectionScope scope(*this, section);
  DeleteValue(ident);
}
