// The object model (objects, persistent objects, owned components), string lists and streams.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/SysUtils.h"

template <class T>
class TGuardedPtr;

// Root of the class hierarchy; objects are not copyable.
class TObject {
 public:
  TObject() = default;
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;
  virtual ~TObject();

  // The name of the object's class, without namespaces ("TButton").
  std::string ClassName() const;

 protected:
  // Guarded pointers to the object become null from now on (called early in a component's
  // destruction; the destructor of TObject does it at the latest).
  void EndLife() const;

 private:
  template <class T>
  friend class TGuardedPtr;
  // Shared with the guarded pointers: they see it expire when the object's life ends.
  std::weak_ptr<const bool> LifeToken() const;

  mutable std::shared_ptr<const bool> FLife;
  mutable bool FLifeEnded = false;
};

// A pointer to an object that becomes null when the object's life ends, so that code that ran
// handlers or nested message loops can check that what it points to still exists.
template <class T>
class TGuardedPtr {
 public:
  TGuardedPtr() = default;
  TGuardedPtr(T* object) { Reset(object); }  // NOLINT: converts like a plain pointer

  TGuardedPtr& operator=(T* object) {
    Reset(object);
    return *this;
  }
  void Reset(T* object = nullptr) {
    FObject = object;
    FLife = object ? static_cast<const TObject*>(object)->LifeToken() : std::weak_ptr<const bool>();
  }
  T* Get() const { return FObject && !FLife.expired() ? FObject : nullptr; }
  operator T*() const { return Get(); }  // NOLINT: reads like a plain pointer
  T* operator->() const { return Get(); }
  explicit operator bool() const { return Get() != nullptr; }

 private:
  T* FObject = nullptr;
  std::weak_ptr<const bool> FLife;
};

using TNotifyEvent = std::function<void(TObject* sender)>;

// An object whose state can be copied from another of a compatible class.
class TPersistent : public TObject {
 public:
  // Copies the state of source; raises EConvertError when neither class knows how.
  virtual void Assign(const TPersistent* source);

 protected:
  // Called by Assign when this class does not know the source: dest copies from this object.
  virtual void AssignTo(TPersistent* dest) const;
};

class EComponentError : public Exception {
 public:
  using Exception::Exception;
};

enum TOperation { opInsert, opRemove };

enum TComponentStateFlag : unsigned { csLoading = 1, csDestroying = 2 };

// A component has an owner that frees it, a name unique among its owner's components, a tag, and
// the components it owns. Other components that keep a pointer to it ask for free notification and
// are told by Notification(it, opRemove) before it goes.
//
// A component made while its owner loads (inside a form's constructor) loads too.
//
// Free() ends a component: BeforeDestruction runs while the object is still whole (a window
// control's window is destroyed there, so its handlers and hooks see the destroy message of the
// complete object), then it is deleted. Owners free what they own the same way. A plain delete
// skips BeforeDestruction; components with windows should be freed with Free().
class TComponent : public TPersistent {
 public:
  explicit TComponent(TComponent* owner);
  ~TComponent() override;

  // BeforeDestruction, then delete.
  void Free();
  // Marks the component as being destroyed and ends its guarded pointers; derived classes release
  // what needs the whole object (call the base first).
  virtual void BeforeDestruction();

  TComponent* Owner() const { return FOwner; }
  int ComponentCount() const { return static_cast<int>(FComponents.size()); }
  // The owned component at index, in order of insertion; EListError outside 0..count-1.
  TComponent* Components(int index) const;
  // Position in the owner's list, -1 without owner.
  int ComponentIndex() const;

  const std::string& Name() const { return FName; }
  // Raises EComponentError for a name that is not an identifier or that another component of the
  // same owner already has (compared without regard to case). An empty name is allowed.
  virtual void SetName(const std::string& name);
  int Tag() const { return FTag; }
  void SetTag(int tag) { FTag = tag; }
  unsigned ComponentState() const { return FComponentState; }

  // The owned component of that name (without regard to case), or nullptr.
  TComponent* FindComponent(std::string_view name) const;
  void InsertComponent(TComponent* component);
  void RemoveComponent(TComponent* component);
  // Frees every owned component, the most recently inserted first.
  void DestroyComponents();

  // Both components are told when the other one is freed.
  void FreeNotification(TComponent* component);
  void RemoveFreeNotification(TComponent* component);

  // Marks this component and everything it owns as loading; EndLoading then calls Loaded on each,
  // this component first and the owned ones in order of insertion.
  void BeginLoading();
  void EndLoading();

 protected:
  // Called on the owner and, through it, on every component it owns when a component is inserted or
  // removed, and on the components that asked for free notification when one is freed.
  virtual void Notification(TComponent* component, TOperation operation);
  // The end of loading; clears csLoading.
  virtual void Loaded();

 private:
  void Remove(TComponent* component);
  void CollectForLoading(std::vector<TComponent*>& list);

  TComponent* FOwner = nullptr;
  std::vector<TComponent*> FComponents;
  std::vector<TComponent*> FFreeNotifies;
  std::string FName;
  int FTag = 0;
  unsigned FComponentState = 0;
};

enum TDuplicates { dupIgnore, dupAccept, dupError };

// A list of texts, each with an associated object pointer (not owned). Derived classes store the
// texts (TStringList, or the items of a control).
class TStrings : public TPersistent {
 public:
  virtual int Count() const = 0;
  virtual std::string Strings(int index) const = 0;
  virtual void SetStrings(int index, const std::string& text);
  virtual TObject* Objects(int index) const;
  virtual void SetObjects(int index, TObject* object);
  virtual int Add(const std::string& text);
  int AddObject(const std::string& text, TObject* object);
  virtual void Insert(int index, const std::string& text) = 0;
  void InsertObject(int index, const std::string& text, TObject* object);
  virtual void Delete(int index) = 0;
  virtual void Clear() = 0;
  virtual void Exchange(int index1, int index2);
  virtual void Move(int currentIndex, int newIndex);
  virtual int IndexOf(const std::string& text) const;
  int IndexOfObject(const TObject* object) const;
  void AddStrings(const TStrings& strings);

  // "Name=Value" entries.
  int IndexOfName(std::string_view name) const;
  std::string Names(int index) const;
  std::string Values(std::string_view name) const;
  // Replaces the value of the entry, adds one, or deletes it when value is empty.
  void SetValues(std::string_view name, const std::string& value);

  // All entries, each followed by CR LF; SetText splits at CR LF, CR or LF.
  std::string Text() const;
  void SetText(std::string_view text);

  // Reads a text file (UTF-8, else Windows-1251); EFOpenError when it cannot be read.
  void LoadFromFile(const std::string& fileName);
  // Writes UTF-8 lines ending in CR LF, replacing the file only after a complete write;
  // EFCreateError on failure.
  void SaveToFile(const std::string& fileName) const;

  void BeginUpdate();
  void EndUpdate();
  int UpdateCount() const { return FUpdateCount; }

  void Assign(const TPersistent* source) override;

 protected:
  virtual void SetUpdateState(bool /*updating*/) {}
  // Texts are compared without regard to case unless a derived class says otherwise.
  virtual int CompareStrings(const std::string& a, const std::string& b) const;
  [[noreturn]] static void IndexError(int index);

 private:
  int FUpdateCount = 0;
};

class TStringList : public TStrings {
 public:
  using TStringListSortCompare = std::function<int(TStringList& list, int index1, int index2)>;

  int Count() const override { return static_cast<int>(FItems.size()); }
  std::string Strings(int index) const override;
  void SetStrings(int index, const std::string& text) override;
  TObject* Objects(int index) const override;
  void SetObjects(int index, TObject* object) override;
  // In a sorted list the text goes to its sorted place; an equal text is then ignored (its index is
  // returned), accepted, or refused with EStringListError, as Duplicates says.
  int Add(const std::string& text) override;
  // EStringListError in a sorted list.
  void Insert(int index, const std::string& text) override;
  void Delete(int index) override;
  void Clear() override;
  void Exchange(int index1, int index2) override;
  int IndexOf(const std::string& text) const override;

  // Bisection in a sorted list: true when found; index is the match or the insertion place.
  bool Find(const std::string& text, int& index) const;
  virtual void Sort();
  void CustomSort(const TStringListSortCompare& compare);

  bool Sorted() const { return FSorted; }
  void SetSorted(bool sorted);
  TDuplicates Duplicates() const { return FDuplicates; }
  void SetDuplicates(TDuplicates duplicates) { FDuplicates = duplicates; }
  bool CaseSensitive() const { return FCaseSensitive; }
  void SetCaseSensitive(bool caseSensitive);

  std::function<void(TObject* sender)> OnChange;
  std::function<void(TObject* sender)> OnChanging;

 protected:
  void SetUpdateState(bool updating) override;
  int CompareStrings(const std::string& a, const std::string& b) const override;
  virtual void Changed();
  virtual void Changing();

 private:
  struct Item {
    std::string text;
    TObject* object = nullptr;
  };
  void InsertItem(int index, const std::string& text, TObject* object);
  void CheckIndex(int index) const;

  std::vector<Item> FItems;
  bool FSorted = false;
  bool FCaseSensitive = false;
  TDuplicates FDuplicates = dupIgnore;
};

enum TSeekOrigin { soBeginning, soCurrent, soEnd };

// A sequence of bytes with a position.
class TStream : public TObject {
 public:
  // Reads or writes up to count bytes at the position and moves it; returns the bytes transferred.
  virtual std::int64_t Read(void* buffer, std::int64_t count) = 0;
  virtual std::int64_t Write(const void* buffer, std::int64_t count) = 0;
  // Returns the new position.
  virtual std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) = 0;
  virtual std::int64_t Size();
  virtual void SetSize(std::int64_t size) = 0;

  std::int64_t Position() { return Seek(0, soCurrent); }
  void SetPosition(std::int64_t position) { Seek(position, soBeginning); }
  // Exactly count bytes or EReadError / EWriteError.
  void ReadBuffer(void* buffer, std::int64_t count);
  void WriteBuffer(const void* buffer, std::int64_t count);
  // Copies count bytes from source's position; count 0 copies all of source from its beginning.
  std::int64_t CopyFrom(TStream& source, std::int64_t count);
};

// A stream over a block of memory that grows as it is written.
class TMemoryStream : public TStream {
 public:
  std::int64_t Read(void* buffer, std::int64_t count) override;
  std::int64_t Write(const void* buffer, std::int64_t count) override;
  std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override;
  std::int64_t Size() override { return static_cast<std::int64_t>(FData.size()); }
  void SetSize(std::int64_t size) override;

  const unsigned char* Memory() const { return FData.data(); }
  unsigned char* Memory() { return FData.data(); }
  void Clear();
  // Replaces the contents by all of stream (from its beginning), respectively the file; position 0.
  void LoadFromStream(TStream& stream);
  void LoadFromFile(const std::string& fileName);  // EFOpenError
  void SaveToStream(TStream& stream) const;
  // Replaces the file only after a complete write; EFCreateError on failure.
  void SaveToFile(const std::string& fileName) const;

 private:
  std::vector<unsigned char> FData;
  std::int64_t FPosition = 0;
};

// File open modes; the share modes are accepted and have no effect.
enum : unsigned {
  fmOpenRead = 0x0000,
  fmOpenWrite = 0x0001,
  fmOpenReadWrite = 0x0002,
  fmShareCompat = 0x0000,
  fmShareExclusive = 0x0010,
  fmShareDenyWrite = 0x0020,
  fmShareDenyRead = 0x0030,
  fmShareDenyNone = 0x0040,
  fmCreate = 0xFFFF,
};

// A stream over an open file. fmCreate creates or empties the file for writing and reading.
class TFileStream : public TStream {
 public:
  // EFOpenError or EFCreateError when the file cannot be opened or created.
  TFileStream(const std::string& fileName, unsigned mode);
  ~TFileStream() override;

  std::int64_t Read(void* buffer, std::int64_t count) override;
  std::int64_t Write(const void* buffer, std::int64_t count) override;
  std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override;
  void SetSize(std::int64_t size) override;
  const std::string& FileName() const { return FFileName; }

 private:
  std::string FFileName;
  int FHandle = -1;
};
